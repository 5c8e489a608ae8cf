// The channel on Windows: the named pipe \\.\pipe\<name>, where QLocalServer
// listens for a plain name.
#include <windows.h>

#include <algorithm>

#include "base/instance_channel.h"
#include "base/wide_text.h"

namespace qinghe {

bool send_to_running_copy(std::string_view name, std::string_view message) {
    const std::wstring pipe = L"\\\\.\\pipe\\" + utf8_to_wide(name);
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Every instance of the pipe may be busy with another sender for a moment.
    for (int attempt = 0; attempt < 2; ++attempt) {
        handle = CreateFileW(pipe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY) break;
        if (!WaitNamedPipeW(pipe.c_str(), 2000)) break;
    }
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool sent = true;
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
