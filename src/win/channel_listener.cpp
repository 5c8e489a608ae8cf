#include "win/channel_listener.h"

#include <memory>
#include <thread>

#include "base/instance_channel.h"

namespace qinghe::win {

namespace {

// How long a connected sender may take between two pieces.
constexpr DWORD kSenderPatienceMs = 10000;
constexpr DWORD kPieceBytes = 64 * 1024;

HANDLE make_pipe_instance(const std::wstring& path, bool first) {
    return CreateNamedPipeW(
        path.c_str(),
        PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
        PIPE_UNLIMITED_INSTANCES, 0, kPieceBytes, 0, nullptr);
}

// Waits for the overlapped operation; false (and cancelled) when it failed
// or the wait ran out.
bool finish_io(HANDLE pipe, OVERLAPPED& io, DWORD wait_ms, DWORD& transferred) {
    if (WaitForSingleObject(io.hEvent, wait_ms) != WAIT_OBJECT_0) {
        CancelIo(pipe);
        GetOverlappedResult(pipe, &io, &transferred, TRUE);
        return false;
    }
    return GetOverlappedResult(pipe, &io, &transferred, FALSE) != FALSE;
}

// Waits for a sender; true when one is connected.
bool accept_sender(HANDLE pipe, HANDLE event) {
    OVERLAPPED io{};
    io.hEvent = event;
    if (ConnectNamedPipe(pipe, &io)) return true;
    switch (GetLastError()) {
        case ERROR_PIPE_CONNECTED: return true;
        case ERROR_IO_PENDING: {
            DWORD ignored = 0;
            return finish_io(pipe, io, INFINITE, ignored);
        }
        default: return false;
    }
}

// The bytes the sender wrote until it closed; false when it sent more than
// a message may hold or stalled.
bool read_message(HANDLE pipe, HANDLE event, std::string& bytes) {
    std::string piece(kPieceBytes, '\0');
    for (;;) {
        OVERLAPPED io{};
        io.hEvent = event;
        DWORD got = 0;
        bool ok = ReadFile(pipe, piece.data(), kPieceBytes, &got, &io) != FALSE;
        if (!ok) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE) return true;  // the sender closed
            if (error != ERROR_IO_PENDING && error != ERROR_MORE_DATA) return false;
            if (error == ERROR_IO_PENDING) {
                ok = finish_io(pipe, io, kSenderPatienceMs, got);
                if (!ok) return GetLastError() == ERROR_BROKEN_PIPE;
            }
        }
        bytes.append(piece, 0, got);
        if (bytes.size() > kMaxChannelMessageBytes) return false;
    }
}

// Reads one sender's message on a thread of its own and posts it.
void serve_sender(HANDLE pipe, HWND target) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto bytes = std::make_unique<std::string>();
    if (event && read_message(pipe, event, *bytes) && !bytes->empty() &&
        PostMessageW(target, kChannelMessage, 0, reinterpret_cast<LPARAM>(bytes.get())))
        bytes.release();  // the window owns it now
    if (event) CloseHandle(event);
    CloseHandle(pipe);
}

// Each sender gets a pipe instance and a reader of its own, so that one that
// stalls holds up nobody; the next instance waits at once.
void listen(std::wstring path, HANDLE pipe, HWND target) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    for (;;) {
        if (pipe == INVALID_HANDLE_VALUE) {
            // Only after a failure: wait a little rather than spin.
            Sleep(1000);
            pipe = make_pipe_instance(path, false);
            continue;
        }
        if (accept_sender(pipe, event)) {
            std::thread(serve_sender, pipe, target).detach();
            pipe = make_pipe_instance(path, false);
        } else {
            DisconnectNamedPipe(pipe);
        }
    }
}

}  // namespace

bool start_channel_listener(const std::wstring& channel_name, HWND target) {
    const std::wstring path = L"\\\\.\\pipe\\" + channel_name;
    HANDLE pipe = make_pipe_instance(path, true);
    if (pipe == INVALID_HANDLE_VALUE) return false;
    std::thread(listen, path, pipe, target).detach();
    return true;
}

}  // namespace qinghe::win
