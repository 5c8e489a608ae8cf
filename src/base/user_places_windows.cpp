// Per-user places and detached program starts on Windows. Paths are UTF-8
// with "\" separators, as the other native files of base take them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h first: shlobj.h needs its types.
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/native_files.h"
#include "base/user_places.h"
#include "base/wide_text.h"

namespace qinghe {

namespace {

// The place the environment variable names (so that a test or a portable
// set-up may move it), else the folder the shell knows.
std::string known_folder(const KNOWNFOLDERID& id, const wchar_t* variable) {
    const wchar_t* value = _wgetenv(variable);
    if (value && *value) return wide_to_utf8(value);
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK && path) folder = wide_to_utf8(path);
    CoTaskMemFree(path);
    return folder;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string home_folder() { return known_folder(FOLDERID_Profile, L"USERPROFILE"); }

// Local, not roaming: saved pages are large and belong to this machine.
std::string user_data_folder() {
    const std::string local = known_folder(FOLDERID_LocalAppData, L"LOCALAPPDATA");
    return local.empty() ? std::string{} : native_child(local, "qinghe-taotu");
}

std::string own_program_folder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            const std::string file = wide_to_utf8(std::wstring_view(buffer.data(), n));
            const size_t separator = file.find_last_of("\\/");
            return separator == std::string::npos ? std::string{} : file.substr(0, separator);
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string native_child(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || !is_separator(path.back())) path += '\\';
    path += name;
    return path;
}

std::string program_file(std::string_view folder, std::string_view name) {
    return native_child(folder, std::string(name) + ".exe");
}

bool start_detached_program(const std::string& program, const std::string& working_folder) {
    const std::wstring file = utf8_to_wide(program);
    if (file.empty()) return false;
    std::wstring command_line = L"\"" + file + L"\"";
    const std::wstring folder = utf8_to_wide(working_folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // No console, no handles of ours and a process group of its own, so that
    // it lives on when the caller's console or parent ends.
    if (!CreateProcessW(file.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The folder inherits the access of its parent: under the user's profile
// only the user (and the system's administrators) may open it.
bool make_private_folders(const std::string& folder) {
    if (folder.size() < 3 || folder[1] != ':' || !is_separator(folder[2])) return false;
    for (size_t separator = folder.find_first_of("\\/", 3);;
         separator = folder.find_first_of("\\/", separator + 1)) {
        const std::string part =
            separator == std::string::npos ? folder : folder.substr(0, separator);
        if (!is_native_folder(part) && !create_native_folder(part) && !is_native_folder(part))
            return false;
        if (separator == std::string::npos) break;
    }
    return is_native_folder(folder);
}

bool write_native_file(const std::string& path, std::string_view bytes) {
    const size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return false;
    return replace_native_file(path.substr(0, separator), path, {bytes});
}

void use_binary_standard_streams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace qinghe
