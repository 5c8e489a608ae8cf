// File system paths from UTF-8 text and back, alike on every system:
// std::filesystem reads and writes a narrow string in the C library's
// code page on Windows, so UTF-8 names go through char8_t there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qinghe::test_support {

inline std::filesystem::path u8path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8_string(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

// UTF-8 with "/" separators: relative paths compared alike on every system.
inline std::string generic_utf8_string(const std::filesystem::path& path) {
    const std::u8string name = path.generic_u8string();
    return std::string(name.begin(), name.end());
}

// The file:// link of an absolute path: "file:///home/u/x", "file:///C:/u/x".
inline std::string file_link(const std::filesystem::path& path) {
    const std::u8string generic = path.generic_u8string();
    const std::string text(generic.begin(), generic.end());
    return "file://" + std::string(text.empty() || text[0] != '/' ? "/" : "") + text;
}

}  // namespace qinghe::test_support
