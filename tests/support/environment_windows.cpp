// The environment through the "W" functions, so that UTF-8 values reach the
// programs started by CreateProcessW whole; the C library's copy is kept in
// step for code that reads it with getenv.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "base/wide_text.h"
#include "support/environment.h"

namespace qinghe::test_support {

void set_environment_variable(const std::string& name, const std::optional<std::string>& value) {
    const std::wstring wide_name = utf8_to_wide(name);
    const std::wstring wide_value = value ? utf8_to_wide(*value) : std::wstring();
    SetEnvironmentVariableW(wide_name.c_str(), value ? wide_value.c_str() : nullptr);
    _wputenv_s(wide_name.c_str(), wide_value.c_str());
}

std::optional<std::string> environment_variable(const std::string& name) {
    const std::wstring wide_name = utf8_to_wide(name);
    const DWORD needed = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), needed);
    if (length == 0 || length >= needed) return std::nullopt;
    return wide_to_utf8(std::wstring_view(buffer.data(), length));
}

}  // namespace qinghe::test_support
