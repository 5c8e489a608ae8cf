// strtod_l with a "C" locale made once (POSIX newlocale).
#include <locale.h>

#include <cstdlib>

#include "base/c_locale_number.h"

namespace qinghe {

double c_locale_strtod(const char* number) {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(number, nullptr, locale);
}

}  // namespace qinghe
