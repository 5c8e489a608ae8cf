// The current folder on POSIX (getcwd).
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/current_directory.h"

namespace qinghe {

// getcwd reports ERANGE when the buffer is too short, so the buffer doubles from 4096 bytes until
// the path fits; any other error gives nullopt.
std::optional<std::string> current_directory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

// Only a leading "/" marks an absolute path; an empty path gives the folder itself.
std::optional<std::string> absolute_native_path(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    auto folder = current_directory();
    if (!folder) return std::nullopt;
    if (path.empty()) return folder;
    if (folder->back() != '/') *folder += '/';
    return *folder + std::string(path);
}

}  // namespace qinghe
