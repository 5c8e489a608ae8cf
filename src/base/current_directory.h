// The process's current folder, and native paths made absolute against it
// (one file per platform: current_directory_posix.cpp, current_directory_windows.cpp).
// Native paths are UTF-8 here as everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qinghe {

std::optional<std::string> current_directory();
// A relative path joined to the current folder; an absolute one as it is.
// "." and ".." elements are left to the system.
std::optional<std::string> absolute_native_path(std::string_view path);

}  // namespace qinghe
