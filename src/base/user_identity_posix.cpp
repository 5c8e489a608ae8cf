/*
 * Takes the real numeric user id of the process as its text.
 */
#include <unistd.h>

#include "base/user_identity.h"

namespace qinghe {

std::string user_identity() { return std::to_string(::getuid()); }

}  // namespace qinghe
