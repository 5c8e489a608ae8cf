// The system calls behind base/files.h, on native names: UTF-8 with the
// system's separators, as to_native_path makes them (one file per platform:
// native_files_posix.cpp, native_files_windows.cpp). On Windows the names
// reach the system as UTF-16, and a path too long for the classic limit of
// 260 characters goes through the "\\?\" form.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qinghe {

// The separator to_native_path writes for the program's "\\".
char native_separator();

// The whole file; nothing for a folder or a file that cannot be read.
std::optional<std::string> read_native_file(const std::string& path);
// Writes every part to a temporary name in the same folder, then renames it
// over `path` (replacing a file there), so a file under its final name is
// always complete. `folder` is the folder part of `path`.
bool replace_native_file(const std::string& folder, const std::string& path,
                         std::initializer_list<std::string_view> parts);
// Adds data at the end of an existing regular file. With undo_on_failure a
// write that fails or falls short is cut off again.
bool append_native_file(const std::string& path, std::string_view data, bool undo_on_failure);
// A file, folder or link by that name exists.
bool native_path_exists(const std::string& path);
bool is_native_folder(const std::string& path);
// Creates exactly the last element; false when it exists or the parent is missing.
bool create_native_folder(const std::string& path);
// The names (UTF-8) of the entries of a folder, without "." and "..";
// nothing when the folder cannot be read.
std::optional<std::vector<std::string>> native_folder_entries(const std::string& folder);

}  // namespace qinghe
