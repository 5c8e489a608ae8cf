// The channel on Windows: the named pipe \\.\pipe\<name>, where QLocalServer
// listens for a plain name. Pipe names are shared by every user of the
// machine: a message goes only to a pipe that a process of this user serves.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/instance_channel.h"
#include "base/wide_text.h"

namespace qinghe {

namespace {

// The user a process runs as, as the bytes of its security identifier.
std::vector<BYTE> process_user(HANDLE process) {
    std::vector<BYTE> sid;
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return sid;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        if (IsValidSid(user)) {
            const auto* bytes = static_cast<const BYTE*>(user);
            sid.assign(bytes, bytes + GetLengthSid(user));
        }
    }
    CloseHandle(token);
    return sid;
}

bool server_is_this_user(HANDLE pipe) {
    ULONG server = 0;
    if (!GetNamedPipeServerProcessId(pipe, &server)) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, server);
    if (!process) return false;
    const std::vector<BYTE> theirs = process_user(process);
    CloseHandle(process);
    return !theirs.empty() && theirs == process_user(GetCurrentProcess());
}

}  // namespace

bool send_to_running_copy(std::string_view name, std::string_view message) {
    const std::wstring pipe = L"\\\\.\\pipe\\" + utf8_to_wide(name);
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Every instance of the pipe may be busy with another sender for a moment.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Reading its attributes tells whose process serves it.
        handle = CreateFileW(pipe.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY) break;
        if (!WaitNamedPipeW(pipe.c_str(), 2000)) break;
    }
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool sent = server_is_this_user(handle);
    while (sent && !message.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(message.size(), 1u << 20));
        DWORD written = 0;
        sent = WriteFile(handle, message.data(), piece, &written, nullptr) && written > 0;
        message.remove_prefix(written);
    }
    if (sent) FlushFileBuffers(handle);
    CloseHandle(handle);
    return sent;
}

}  // namespace qinghe
