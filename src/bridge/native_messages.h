// The browser's native messaging frames: each message is a 4-byte length in
// the machine's own byte order, then that many bytes of UTF-8 JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qinghe {

// The largest message taken from the browser. A rendered item page is a few
// megabytes; the browser itself sends up to 64 MB.
inline constexpr size_t kMaxBrowserMessageBytes = 16 * 1024 * 1024;

// Where the frames come from: read() fills up to size bytes and returns how
// many it gave, 0 at the end of the input.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual size_t read(char* buffer, size_t size) = 0;
};

// Bytes held in memory (tests and the fuzz target).
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view bytes) : m_rest(bytes) {}
    size_t read(char* buffer, size_t size) override;

private:
    std::string_view m_rest;
};

enum class FrameRead {
    Message,   // body holds one whole message
    End,       // the input ended between messages
    Empty,     // a length of 0
    TooLarge,  // the length passes the cap; the body was not read
    CutOff,    // the input ended inside the length or the body
};

// Reads the next frame. After TooLarge or CutOff the input is out of step and
// must not be read further.
FrameRead read_frame(ByteSource& source, std::string& body, size_t max_bytes);

// The frame of a message to the browser.
std::string frame(std::string_view json);

}  // namespace qinghe
