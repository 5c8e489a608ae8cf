// Files by native name on Windows: UTF-16 names through the "W" functions,
// long paths through the "\\?\" form, and a replacing rename (MoveFileExW)
// for whole writes.
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "base/native_files.h"
#include "base/wide_text.h"

namespace qinghe {
namespace {

// Below this length the classic form works everywhere (CreateDirectoryW
// stops at MAX_PATH less room for an 8.3 name).
constexpr size_t kClassicPathLimit = MAX_PATH - 12;

// Closes a handle on every path out of a function.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() { close_now(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool close_now() {
        if (!valid()) return true;
        const BOOL ok = CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return ok != 0;
    }

private:
    HANDLE m_handle;
};

// The name as the "W" functions take it: UTF-16; a long one made absolute
// and normalized (the "\\?\" form takes no "/", "." or "..") and prefixed.
std::wstring system_name(const std::string& path) {
    std::wstring wide = utf8_to_wide(path);
    if (wide.empty() || wide.size() < kClassicPathLimit || wide.rfind(L"\\\\?\\", 0) == 0) {
        return wide;
    }
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return wide;
    full.resize(length);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool write_all(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data.data(), piece, &written, nullptr) || written == 0) return false;
        data.remove_prefix(written);
    }
    return true;
}

std::atomic<unsigned long> g_temporary_counter{0};

// How long a replacing rename waits for a reader of the old file: Windows
// refuses to replace a file while someone has it open (a picture viewer, a
// virus scanner, a reader of the program's own), and such opens are short.
constexpr int kRenameAttempts = 100;
constexpr DWORD kRenamePauseMilliseconds = 5;

bool replace_by_rename(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
        Sleep(kRenamePauseMilliseconds);
    }
    return false;
}

}  // namespace

char native_separator() { return '\\'; }

std::optional<std::string> read_native_file(const std::string& path) {
    // Opening a folder fails without FILE_FLAG_BACKUP_SEMANTICS.
    FileHandle file(CreateFileW(system_name(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    std::string data;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
        data.reserve(static_cast<size_t>(size.QuadPart));
    }
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) return std::nullopt;
        if (n == 0) break;
        data.append(buffer, n);
    }
    return data;
}

bool replace_native_file(const std::string& folder, const std::string& path,
                         std::initializer_list<std::string_view> parts) {
    // A temporary name in the same folder (so that the rename stays on one
    // volume), unique per process and call.
    const std::string temporary = folder + "\\.qinghe-" + std::to_string(GetCurrentProcessId()) +
                                  "-" + std::to_string(++g_temporary_counter) + ".part";
    const std::wstring temporary_name = system_name(temporary);
    FileHandle file(CreateFileW(temporary_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    bool ok = true;
    for (std::string_view part : parts) {
        if (!write_all(file.get(), part)) {
            ok = false;
            break;
        }
    }
    ok = file.close_now() && ok;
    if (ok && replace_by_rename(temporary_name, system_name(path))) return true;
    DeleteFileW(temporary_name.c_str());
    return false;
}

bool append_native_file(const std::string& path, std::string_view data, bool undo_on_failure) {
    FileHandle file(CreateFileW(system_name(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER size{};
    const LARGE_INTEGER zero{};
    if (!GetFileSizeEx(file.get(), &size) ||
        !SetFilePointerEx(file.get(), zero, nullptr, FILE_END)) {
        return false;
    }
    if (write_all(file.get(), data)) return file.close_now();
    // Leave the file as it was rather than with half an addition.
    if (undo_on_failure && SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN)) {
        SetEndOfFile(file.get());
    }
    return false;
}

bool native_path_exists(const std::string& path) {
    return GetFileAttributesW(system_name(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool is_native_folder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(system_name(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool create_native_folder(const std::string& path) {
    return CreateDirectoryW(system_name(path).c_str(), nullptr) != 0;
}

std::optional<std::vector<std::string>> native_folder_entries(const std::string& folder) {
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(system_name(pattern).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<std::string>{};
        return std::nullopt;
    }
    std::vector<std::string> names;
    do {
        const std::wstring_view name(entry.cFileName);
        if (name != L"." && name != L"..") names.push_back(wide_to_utf8(name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

}  // namespace qinghe
