// Conversion between the character sets the program meets, by the system's
// own converter (one file per platform: charset_converter_posix.cpp,
// charset_converter_windows.cpp).
//
// Names: "GBK" (code page 936, whose byte 0x80 is the euro sign; "CP936" is
// the same), "UTF-8", "UCS-2BE", "UCS-2LE", "UTF-16BE", "UTF-16LE",
// "UCS-4BE", "UCS-4LE", "UTF-32BE", "UTF-32LE", in any letter case.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qinghe {

class CharsetConverter {
public:
    CharsetConverter(std::string_view from, std::string_view to);
    ~CharsetConverter();
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    // Both character sets are known.
    bool ok() const;

    // Converts `in`, appending to `out`. True when all of it converted.
    // Otherwise `in` starts at the first character that is invalid, cut off
    // at the end, or missing from the target set, and `out` holds the
    // conversion of everything before it; the converter stays usable.
    bool convert(std::string_view& in, std::string& out);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace qinghe
