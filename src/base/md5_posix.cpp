// MD5 on OpenSSL's EVP interface.
#include <openssl/evp.h>

#include "base/encoding.h"
#include "base/hex_digest.h"

namespace qinghe {

Text md5_hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest yields empty Text; on success, length bytes (16 for MD5) are returned as
    // hex.
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    return hex_digest(digest, length);
}

}  // namespace qinghe
