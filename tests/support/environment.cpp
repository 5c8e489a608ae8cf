/*
 * ScopedEnvironment saves each variable's earlier value before changing it; its destructor
 * restores them newest first, so a name set twice regains its first saved value.
 */
#include "support/environment.h"

namespace qinghe::test_support {

ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        set_environment_variable(it->first, it->second);
}

void ScopedEnvironment::set(const std::string& name, const std::optional<std::string>& value) {
    m_saved.emplace_back(name, environment_variable(name));
    set_environment_variable(name, value);
}

}  // namespace qinghe::test_support
