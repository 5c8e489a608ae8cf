// The test process's own environment, which the programs it starts inherit
// (one file per platform: environment_posix.cpp, environment_windows.cpp).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qinghe::test_support {

// Sets the variable (UTF-8) to the value, or removes it when there is none.
void set_environment_variable(const std::string& name, const std::optional<std::string>& value);

// Sets variables for as long as it lives and gives the old values back.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::optional<std::string>& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

std::optional<std::string> environment_variable(const std::string& name);

}  // namespace qinghe::test_support
