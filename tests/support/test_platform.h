// What the test programs need from the system beyond the program's own
// platform layer (one file per platform: test_platform_posix.cpp,
// test_platform_windows.cpp): temporary folders, the process id, running
// the headless runner with files for its streams, and raw loopback sockets
// for servers that misbehave on purpose.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qinghe::test_support {

int process_id();

// A new folder under the system's temporary folder named prefix-XXXXXX; an
// empty path when none could be made.
std::filesystem::path make_temporary_folder(std::string_view prefix);

// Runs program with the arguments (UTF-8) in the folder cwd (the current
// one when empty), its standard input read from the file in and its
// standard output and error written to the files out and err. The exit
// status, or -1 when the program did not end by itself.
int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& cwd, const std::filesystem::path& in,
                const std::filesystem::path& out, const std::filesystem::path& err);

// A limit on the size of files this process writes, so that a write falls
// short: false where the system has no such limit (Windows). The previous
// limit comes back with restore_file_size_limit.
bool limit_file_size(long long bytes);
void restore_file_size_limit();

// What the system the tests run on cannot show. Each is false where the
// tests run under Wine, whose Schannel takes any server certificate unless
// an authority file is given (Windows' own checks it against the system's
// authorities), and whose test runs have no console to carry a Ctrl+Break.
bool rejects_unknown_server_certificates();
bool can_send_console_stop_requests();
extern const char* const kUnknownCertificateSkip;
extern const char* const kConsoleStopSkip;

// How a running child is asked to stop: the interrupt (SIGINT, Ctrl+C) or
// the termination request (SIGTERM; on Windows also a console control
// event, Ctrl+Break, as there is no other).
enum class StopRequest { Interrupt, Terminate };

struct ChildResult {
    bool exited = false;   // ended by itself
    int exit_status = -1;  // when exited
    bool killed = false;   // ended by kill_now or a signal
    int signal = 0;        // POSIX: the signal that ended it
    long peak_rss_kb = 0;  // the child's own peak resident set
};

// A program started with its standard output and error going to log_path
// and nothing on its standard input, in the folder cwd.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& log_path, const std::filesystem::path& cwd);
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const;
    void kill_now();
    void request_stop(StopRequest request);
    // Waits for the end; a child still running after timeout is killed.
    ChildResult wait(std::chrono::milliseconds timeout);
    bool timed_out() const { return m_timed_out; }

private:
    std::intptr_t m_id = -1;     // POSIX: the pid; Windows: the process handle
    std::intptr_t m_group = -1;  // Windows: the process id, its console group
    bool m_waited = false;
    bool m_timed_out = false;
};

// Raw TCP sockets on 127.0.0.1.
using SocketHandle = std::intptr_t;
constexpr SocketHandle kNoSocket = -1;

// A listening socket on 127.0.0.1 and a free port, which `port` receives.
SocketHandle listen_on_loopback(int& port, int backlog = 16);
// The same on the given port when it is not 0.
SocketHandle listen_on_fixed_or_free_port(int& port, int backlog = 16);
// A connection to 127.0.0.1:port.
SocketHandle connect_to_loopback(int port);
// A port nothing listens on (bound once, then released).
int unused_loopback_port();
SocketHandle accept_connection(SocketHandle listener);
// True when the socket has something to read (or was closed) within the time.
bool wait_readable(SocketHandle socket, int milliseconds);
// Bytes sent or received; 0 or less when the connection is gone. Sending to
// a closed connection never raises a signal.
long send_bytes(SocketHandle socket, const char* data, size_t size);
long receive_bytes(SocketHandle socket, char* buffer, size_t size);
void close_socket(SocketHandle socket);
// Closes with a reset (SO_LINGER 0) instead of an orderly end.
void reset_socket(SocketHandle socket);

// A process of another user (nobody) listening on the single-instance
// channel's local socket of that name, in the temporary folder, as another
// user on a shared machine could. Null where the tests cannot switch users
// (not root, or Windows) or the socket could not be made.
class ForeignChannelListener {
public:
    static std::unique_ptr<ForeignChannelListener> start(const std::string& name);
    ~ForeignChannelListener();
    // Ends the listener (after at most one connection) and gives the number
    // of bytes it was sent; -1 when it gave no answer.
    long bytes_received();

private:
    ForeignChannelListener() = default;
    long m_process = -1;
    int m_answer = -1;
    std::string m_path;
};

}  // namespace qinghe::test_support
