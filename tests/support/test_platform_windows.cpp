/*
 * Gives the tests the same services on Windows. Programs start with CreateProcessW from a command
 * line quoted argument by argument, sockets go through Winsock started once on first use, and
 * temporary folders are named from the process id, the tick count and a counter. ChildProcess
 * holds the process handle from construction to destruction and uses the process id as the group
 * that a Ctrl+Break targets; a kill is recognised by the exit code TerminateProcess was given. A
 * Wine check turns off the two abilities it lacks, while the file-size limit and the foreign
 * listener are absent altogether.
 */
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h before windows.h.
#include <windows.h>
// windows.h before psapi.h.
#include <psapi.h>

#include <atomic>
#include <mutex>

#include "support/test_platform.h"

namespace qinghe::test_support {

namespace fs = std::filesystem;

namespace {

// One argument quoted as CommandLineToArgvW and the C runtime read it back.
std::wstring quoted_argument(const std::wstring& argument) {
    // A plain argument passes bare; an empty one must become "" or it would vanish from the
    // command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    // Trailing backslashes are doubled so the closing quote stays a quote.
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

HANDLE inheritable_file(const fs::path& path, bool write) {
    // Inheritable, so CreateProcessW with inheritance on hands the handle to the child as a
    // standard stream.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // Writing truncates or creates the file, reading requires it to exist, and sharing lets the
    // tests read a file while the child writes it.
    return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void start_winsock() {
    static std::once_flag once;
    // Every socket function calls this first; call_once runs the start once even when several
    // server threads reach it together.
    std::call_once(once, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

SOCKET raw(SocketHandle socket) { return static_cast<SOCKET>(socket); }

}  // namespace

namespace {
bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // ntdll exports wine_get_version only under Wine.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
}  // namespace

bool rejects_unknown_server_certificates() { return !under_wine(); }
bool can_send_console_stop_requests() { return !under_wine(); }
const char* const kUnknownCertificateSkip =
    "Wine's Schannel accepts a server certificate of an unknown authority when no authority file "
    "is given (Windows checks it against its own authorities)";
const char* const kConsoleStopSkip =
    "a Ctrl+Break goes to a console the child shares, and test runs under Wine have no console";

bool limit_file_size(long long) { return false; }
void restore_file_size_limit() {}

int process_id() { return static_cast<int>(GetCurrentProcessId()); }

fs::path make_temporary_folder(std::string_view prefix) {
    static std::atomic<unsigned> counter{0};
    const fs::path base = fs::temp_directory_path();
    // Up to 100 names are tried, as CreateDirectoryW fails on one that exists; e.g. prefix qh, pid
    // 4120, tick 1234567 and counter 1 give qh-4120-34567-1.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            base / (std::string(prefix) + "-" + std::to_string(process_id()) + "-" +
                    std::to_string(GetTickCount() % 100000) + "-" + std::to_string(++counter));
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    }
    return {};
}

int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const fs::path& cwd, const fs::path& in, const fs::path& out, const fs::path& err) {
    // fs::u8path reads the UTF-8 name; the same path starts the command line, which the child
    // parses from argv[0] on.
    const fs::path program_path = fs::u8path(program);
    std::wstring command_line = quoted_argument(program_path.wstring());
    for (const std::string& argument : arguments) {
        command_line += L" " + quoted_argument(fs::u8path(argument).wstring());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable_file(in, false);
    startup.hStdOutput = inheritable_file(out, true);
    startup.hStdError = inheritable_file(err, true);
    PROCESS_INFORMATION process{};
    // If any file failed to open, && skips CreateProcessW and started is false.
    const BOOL started =
        startup.hStdInput != INVALID_HANDLE_VALUE && startup.hStdOutput != INVALID_HANDLE_VALUE &&
        startup.hStdError != INVALID_HANDLE_VALUE &&
        CreateProcessW(program_path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, cwd.empty() ? nullptr : cwd.c_str(), &startup, &process);
    // The parent closes its copies; the child keeps the inherited ones.
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    if (!started) return -1;
    // No time limit here, unlike ChildProcess::wait.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Exit codes above 255 give -1.
    return status <= 255 ? static_cast<int>(status) : -1;
}

// The exit status TerminateProcess gives a killed child.
constexpr UINT kKilledStatus = 0xDEAD;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const fs::path& log_path, const fs::path& cwd) {
    // Command line quoted as in run_program.
    const fs::path program_path = fs::u8path(program);
    std::wstring command_line = quoted_argument(program_path.wstring());
    for (const std::string& argument : arguments) {
        command_line += L" " + quoted_argument(fs::u8path(argument).wstring());
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE log = inheritable_file(log_path, true);
    // The NUL device as input, so a read by the child sees end of file at once.
    const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = log;
    startup.hStdError = log;
    PROCESS_INFORMATION process{};
    // Its own console group, so that a Ctrl+Break reaches it alone.
    if (log != INVALID_HANDLE_VALUE &&
        CreateProcessW(program_path.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_NEW_PROCESS_GROUP, nullptr, cwd.c_str(), &startup, &process)) {
        // Only the process handle is kept; the destructor closes it.
        CloseHandle(process.hThread);
        m_id = reinterpret_cast<std::intptr_t>(process.hProcess);
        // CREATE_NEW_PROCESS_GROUP makes the child's own process id the id of its new group.
        m_group = static_cast<std::intptr_t>(process.dwProcessId);
    }
    // Once CreateProcessW returns, the child holds its own copies of these handles.
    if (log != INVALID_HANDLE_VALUE) CloseHandle(log);
    if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
}

ChildProcess::~ChildProcess() {
    if (m_id != -1 && !m_waited) {
        kill_now();
        wait(std::chrono::minutes(5));
    }
    // The handle is closed after a wait as well.
    if (m_id != -1) CloseHandle(reinterpret_cast<HANDLE>(m_id));
}

bool ChildProcess::started() const { return m_id != -1; }

void ChildProcess::kill_now() {
    // kKilledStatus marks the end as a kill for wait to recognise.
    if (m_id != -1 && !m_waited) TerminateProcess(reinterpret_cast<HANDLE>(m_id), kKilledStatus);
}

void ChildProcess::request_stop(StopRequest) {
    if (m_id != -1 && !m_waited) {
        // Both kinds of request send Ctrl+Break, because Ctrl+C is disabled in a process started
        // in a new group.
        GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, static_cast<DWORD>(m_group));
    }
}

ChildResult ChildProcess::wait(std::chrono::milliseconds timeout) {
    ChildResult result;
    if (m_id == -1 || m_waited) return result;
    const HANDLE process = reinterpret_cast<HANDLE>(m_id);
    // Any result besides WAIT_OBJECT_0, a timeout or a failed wait, leads to the kill.
    if (WaitForSingleObject(process, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        m_timed_out = true;
        TerminateProcess(process, kKilledStatus);
        WaitForSingleObject(process, INFINITE);
    }
    m_waited = true;
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(process, &memory, sizeof memory)) {
        // PeakWorkingSetSize is in bytes; dividing by 1024 gives kilobytes.
        result.peak_rss_kb = static_cast<long>(memory.PeakWorkingSetSize / 1024);
    }
    // Any end with kKilledStatus counts as a kill, whether from kill_now, a timeout or the
    // program's own exit; signal stays 0.
    result.killed = status == kKilledStatus;
    result.exited = !result.killed;
    result.exit_status = result.exited ? static_cast<int>(status) : -1;
    return result;
}

SocketHandle listen_on_fixed_or_free_port(int& port, int backlog) {
    start_winsock();
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    int length = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(s, backlog) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::closesocket(s);
        return kNoSocket;
    }
    // Port 0 in gives the port the system chose out.
    port = ntohs(address.sin_port);
    return static_cast<SocketHandle>(s);
}

SocketHandle listen_on_loopback(int& port, int backlog) {
    // Always 0, so a free port is chosen.
    port = 0;
    return listen_on_fixed_or_free_port(port, backlog);
}

SocketHandle connect_to_loopback(int port) {
    start_winsock();
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::closesocket(s);
        return kNoSocket;
    }
    return static_cast<SocketHandle>(s);
}

int unused_loopback_port() {
    // When listening fails, 0 is returned and close_socket ignores kNoSocket.
    int port = 0;
    const SocketHandle s = listen_on_loopback(port);
    close_socket(s);
    return port;
}

SocketHandle accept_connection(SocketHandle listener) {
    const SOCKET s = ::accept(raw(listener), nullptr, nullptr);
    return s == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(s);
}

bool wait_readable(SocketHandle socket, int milliseconds) {
    // POLLRDNORM also reports a peer that closed, as recv then returns 0.
    WSAPOLLFD p{raw(socket), POLLRDNORM, 0};
    return WSAPoll(&p, 1, milliseconds) > 0;
}

long send_bytes(SocketHandle socket, const char* data, size_t size) {
    // Winsock raises no signal on a closed connection, so no flag is needed; size is narrowed to
    // int.
    return ::send(raw(socket), data, static_cast<int>(size), 0);
}

long receive_bytes(SocketHandle socket, char* buffer, size_t size) {
    return ::recv(raw(socket), buffer, static_cast<int>(size), 0);
}

void close_socket(SocketHandle socket) {
    if (socket != kNoSocket) ::closesocket(raw(socket));
}

void reset_socket(SocketHandle socket) {
    if (socket == kNoSocket) return;
    // Lingering on with a zero time makes closesocket send a reset instead of an orderly end.
    const linger reset{1, 0};
    ::setsockopt(raw(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset),
                 sizeof reset);
    ::closesocket(raw(socket));
}

// Tests under Wine run as one user only.
std::unique_ptr<ForeignChannelListener> ForeignChannelListener::start(const std::string&) {
    // Always null: no other user is available here.
    return nullptr;
}
// No listener ever exists here, so -1 is the only answer.
long ForeignChannelListener::bytes_received() { return -1; }
ForeignChannelListener::~ForeignChannelListener() = default;

}  // namespace qinghe::test_support
