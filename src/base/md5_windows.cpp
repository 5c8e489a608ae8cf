// MD5 on Windows' CNG (BCrypt).
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <algorithm>

#include "base/encoding.h"
#include "base/hex_digest.h"

namespace qinghe {

Text md5_hex(std::string_view data) {
    // MD5 always produces 16 bytes, so the buffer needs no size query.
    constexpr ULONG kDigestLength = 16;
    unsigned char digest[kDigestLength];
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(
            BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0))) {
        return {};
    }
    BCRYPT_HASH_HANDLE hash = nullptr;
    // ok carries each step's result: later steps run only while it holds, and both handles are
    // released either way.
    bool ok = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    // BCryptHashData takes a ULONG length: feed long inputs in pieces.
    constexpr size_t kPiece = 1u << 30;
    // Pieces of at most 2^30 bytes fit a ULONG. Empty input feeds nothing and still finishes to
    // the digest of no data.
    for (size_t at = 0; ok && at < data.size(); at += kPiece) {
        const size_t n = std::min(kPiece, data.size() - at);
        ok = BCRYPT_SUCCESS(
            BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data() + at)),
                           static_cast<ULONG>(n), 0));
    }
    ok = ok && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, kDigestLength, 0));
    // hash stays null when BCryptCreateHash failed, so only a created hash is destroyed.
    if (hash) BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!ok) return {};
    return hex_digest(digest, kDigestLength);
}

}  // namespace qinghe
