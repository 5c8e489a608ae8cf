// UTF-8 and the UTF-16 of Windows' "W" functions (Windows only: the
// platform files of base use it).
#pragma once

#include <string>
#include <string_view>

namespace qinghe {

// Empty when the input is not UTF-8.
std::wstring utf8_to_wide(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string wide_to_utf8(std::wstring_view wide);

}  // namespace qinghe
