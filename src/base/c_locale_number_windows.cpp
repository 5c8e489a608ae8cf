// _strtod_l with a "C" locale made once (the C runtime's _create_locale).
#include <locale.h>

#include <cstdlib>

#include "base/c_locale_number.h"

namespace qinghe {

double c_locale_strtod(const char* number) {
    static const _locale_t locale = _create_locale(LC_ALL, "C");
    return _strtod_l(number, nullptr, locale);
}

}  // namespace qinghe
