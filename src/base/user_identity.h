// Who runs the program, as a name that tells users of one machine apart
// (one file per platform: user_identity_posix.cpp, user_identity_windows.cpp).
#pragma once

#include <string>

namespace qinghe {

// POSIX: the numeric user id; Windows: the user name (UTF-8).
std::string user_identity();

}  // namespace qinghe
