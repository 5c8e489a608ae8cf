/*
 * Reads and writes this process's environment through the C library: a value is set with
 * overwrite, no value removes the variable, and an unset variable reads back as nullopt.
 */
#include <stdlib.h>

#include "support/environment.h"

namespace qinghe::test_support {

void set_environment_variable(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

std::optional<std::string> environment_variable(const std::string& name) {
    const char* value = ::getenv(name.c_str());
    if (!value) return std::nullopt;
    // Copied at once, because a later setenv or unsetenv may invalidate the pointer getenv gave.
    return std::string(value);
}

}  // namespace qinghe::test_support
