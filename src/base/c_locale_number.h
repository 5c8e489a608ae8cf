// Reading a decimal number the way the "C" locale writes it, whatever locale
// the process has (one file per platform: c_locale_number_posix.cpp,
// c_locale_number_windows.cpp).
#pragma once

namespace qinghe {

// strtod in the "C" locale: overflow gives +-HUGE_VAL, underflow 0.
double c_locale_strtod(const char* number);

}  // namespace qinghe
