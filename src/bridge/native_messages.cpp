#include "bridge/native_messages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qinghe {

namespace {

// Fills the buffer whole; the number of bytes read tells how far it got.
size_t read_fully(ByteSource& source, char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const size_t n = source.read(buffer + done, size - done);
        if (n == 0) break;
        done += n;
    }
    return done;
}

}  // namespace

size_t TextSource::read(char* buffer, size_t size) {
    const size_t n = std::min(size, m_rest.size());
    std::memcpy(buffer, m_rest.data(), n);
    m_rest.remove_prefix(n);
    return n;
}

FrameRead read_frame(ByteSource& source, std::string& body, size_t max_bytes) {
    body.clear();
    char prefix[sizeof(uint32_t)];
    const size_t got = read_fully(source, prefix, sizeof(prefix));
    if (got == 0) return FrameRead::End;
    if (got < sizeof(prefix)) return FrameRead::CutOff;
    uint32_t length = 0;
    std::memcpy(&length, prefix, sizeof(length));
    if (length == 0) return FrameRead::Empty;
    if (length > max_bytes) return FrameRead::TooLarge;
    // Grown as bytes arrive, so that a length the input never delivers does
    // not reserve its memory up front.
    constexpr size_t kChunk = 64 * 1024;
    while (body.size() < length) {
        const size_t want = std::min<size_t>(kChunk, length - body.size());
        const size_t old = body.size();
        body.resize(old + want);
        const size_t n = read_fully(source, body.data() + old, want);
        body.resize(old + n);
        if (n < want) return FrameRead::CutOff;
    }
    return FrameRead::Message;
}

std::string frame(std::string_view json) {
    const auto length = static_cast<uint32_t>(json.size());
    std::string out(sizeof(length), '\0');
    std::memcpy(out.data(), &length, sizeof(length));
    out += json;
    return out;
}

}  // namespace qinghe
