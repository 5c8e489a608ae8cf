#include "win/help_file.h"

// Generated at build time from the compiled help file.
extern const unsigned char qinghe_help_chm_data[];
extern const unsigned long qinghe_help_chm_size;

namespace qinghe::win {

std::string_view embedded_help_file() {
    return {reinterpret_cast<const char*>(qinghe_help_chm_data), qinghe_help_chm_size};
}

}  // namespace qinghe::win
