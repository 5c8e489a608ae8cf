// The current folder on Windows (GetCurrentDirectoryW, GetFullPathNameW).
#include <windows.h>

#include "base/current_directory.h"
#include "base/wide_text.h"

namespace qinghe {

std::optional<std::string> current_directory() {
    // Asked with no buffer, the call returns the size needed including the terminating null; the
    // second call then returns the length without it, which resize keeps.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring folder(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, folder.data());
    // A length of at least needed means the buffer was too small, as when the folder changed
    // between the two calls; that gives nullopt rather than a cut path.
    if (length == 0 || length >= needed) return std::nullopt;
    folder.resize(length);
    return wide_to_utf8(folder);
}

std::optional<std::string> absolute_native_path(std::string_view path) {
    if (path.empty()) return current_directory();
    const std::wstring wide = utf8_to_wide(path);
    if (wide.empty()) return std::nullopt;
    // Also resolves a drive-relative "C:x" and "\x" against the current folder.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return std::nullopt;
    full.resize(length);
    return wide_to_utf8(full);
}

}  // namespace qinghe
