// The help file the program carries inside itself.
#pragma once

#include <string_view>

namespace qinghe::win {

// The compiled help file (an ITSF container), built from resources/help.
std::string_view embedded_help_file();

}  // namespace qinghe::win
