/*
 * Gives the tests their system services on POSIX. It caps file sizes with RLIMIT_FSIZE, makes
 * temporary folders with mkdtemp, and starts programs with fork and execv, either waiting at once
 * (run_program) or tracking them in ChildProcess. It also offers loopback TCP sockets over the
 * plain BSD calls and a Unix-socket listener running as another user. The two file-size functions
 * share one saved limit and handler, so restore_file_size_limit pairs with the last
 * limit_file_size. ForeignChannelListener's child reports through a pipe: one byte once it
 * listens, then the count of bytes it read.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/test_platform.h"

namespace qinghe::test_support {

namespace fs = std::filesystem;

namespace {
// Written by limit_file_size and read back by restore_file_size_limit; a second limit_file_size
// before a restore saves the already lowered limit.
rlimit g_saved_limit{};
void (*g_saved_handler)(int) = SIG_DFL;
}  // namespace

bool limit_file_size(long long bytes) {
    // Nothing has changed yet when the current limit cannot be read.
    if (::getrlimit(RLIMIT_FSIZE, &g_saved_limit) != 0) return false;
    // The write then fails with EFBIG instead of ending the process.
    g_saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops, so restore can raise it again up to the untouched hard limit;
    // with bytes 4096, a write past 4096 bytes into a file fails.
    rlimit limited = g_saved_limit;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

void restore_file_size_limit() {
    ::setrlimit(RLIMIT_FSIZE, &g_saved_limit);
    std::signal(SIGXFSZ, g_saved_handler);
}

bool rejects_unknown_server_certificates() { return true; }
bool can_send_console_stop_requests() { return true; }
const char* const kUnknownCertificateSkip = "";
const char* const kConsoleStopSkip = "";

int process_id() { return static_cast<int>(::getpid()); }

// mkdtemp replaces the trailing six X in the buffer itself, so pattern names the created folder
// after the call.
fs::path make_temporary_folder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // An empty path is the failure result the callers check for.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const fs::path& cwd, const fs::path& in, const fs::path& out, const fs::path& err) {
    // Everything the child needs is made before the fork: the test process
    // runs server threads, and an allocation in the child could wait for ever
    // on a lock one of them held at the fork.
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers aim into the strings of all, which live in this frame until execv has copied
    // them.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string in_path = in.string(), out_path = out.string(), err_path = err.string();
    const std::string cwd_path = cwd.string();
    const pid_t pid = ::fork();
    // A failed fork gives the same -1 as a child that did not end by itself.
    if (pid < 0) return -1;
    if (pid == 0) {
        // Status 127 reports that a stream file would not open, cwd could not be entered or execv
        // failed; a program that exits with 127 itself looks the same.
        const int in_fd = ::open(in_path.c_str(), O_RDONLY);
        const int out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0) ::_exit(127);
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        if (!cwd_path.empty() && ::chdir(cwd_path.c_str()) != 0) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    // waitpid is retried while it fails, for instance when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0) {}
    // Only the low 8 bits of an exit code survive: exit(300) reads as 44; a child ended by a
    // signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const fs::path& log_path, const fs::path& cwd) {
    // Made before the fork, as in run_program.
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log_name = log_path.string(), cwd_name = cwd.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // One log file is duplicated onto both output streams, so stdout and stderr interleave in
        // it; if it will not open, the child keeps the test's own streams.
        const int log = ::open(log_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        // Input from /dev/null, so a read by the child sees end of file at once.
        const int null_input = ::open("/dev/null", O_RDONLY);
        if (null_input >= 0) ::dup2(null_input, 0);
        // Unlike run_program, cwd is always entered: an empty cwd makes chdir fail, and the child
        // ends with 126.
        if (::chdir(cwd_name.c_str()) != 0) ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // A failed fork stores -1, so started() is false; a child whose execv fails still counts as
    // started and ends with 127.
    m_id = pid;
}

// A child left running is killed and reaped here; the five-minute bound only covers reaping after
// SIGKILL.
ChildProcess::~ChildProcess() {
    if (m_id > 0 && !m_waited) {
        kill_now();
        wait(std::chrono::minutes(5));
    }
}

bool ChildProcess::started() const { return m_id > 0; }

void ChildProcess::kill_now() {
    // Skipped once reaped, since the pid may by then belong to another process.
    if (m_id > 0 && !m_waited) ::kill(static_cast<pid_t>(m_id), SIGKILL);
}

void ChildProcess::request_stop(StopRequest request) {
    if (m_id > 0 && !m_waited) {
        ::kill(static_cast<pid_t>(m_id), request == StopRequest::Interrupt ? SIGINT : SIGTERM);
    }
}

// Polls wait4 with WNOHANG every 10 ms until the child ends or the deadline passes, then kills and
// reaps it with a blocking wait4. With 50 ms against a child that keeps running: about five polls,
// then SIGKILL, giving killed true, signal 9 and timed_out true.
ChildResult ChildProcess::wait(std::chrono::milliseconds timeout) {
    ChildResult result;
    if (m_id <= 0 || m_waited) return result;
    const pid_t pid = static_cast<pid_t>(m_id);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        // When wait4 fails, the default result comes back and m_waited stays false.
        if (done < 0) return result;
        if (std::chrono::steady_clock::now() >= deadline) {
            m_timed_out = true;
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_waited = true;
    result.exited = WIFEXITED(status);
    result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
    result.killed = WIFSIGNALED(status);
    result.signal = result.killed ? WTERMSIG(status) : 0;
    // ru_maxrss is in kilobytes on Linux.
    result.peak_rss_kb = usage.ru_maxrss;
    return result;
}

SocketHandle listen_on_fixed_or_free_port(int& port, int backlog) {
    // SOCK_CLOEXEC keeps children started by execv from inheriting the socket and holding the port
    // open.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return kNoSocket;
    // SO_REUSEADDR lets a fixed port be bound again while an earlier socket on it lingers in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(s, backlog) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(s);
        return kNoSocket;
    }
    // getsockname reads back the bound port, which is the kernel's choice when 0 was asked: 0 in,
    // for example 41235 out.
    port = ntohs(address.sin_port);
    return s;
}

SocketHandle listen_on_loopback(int& port, int backlog) {
    port = 0;
    return listen_on_fixed_or_free_port(port, backlog);
}

SocketHandle connect_to_loopback(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return kNoSocket;
    }
    return s;
}

int unused_loopback_port() {
    // When listening fails, port stays 0, close_socket ignores kNoSocket and 0 is returned.
    int port = 0;
    const SocketHandle s = listen_on_loopback(port);
    close_socket(s);
    return port;
}

SocketHandle accept_connection(SocketHandle listener) {
    const int s = ::accept(static_cast<int>(listener), nullptr, nullptr);
    return s < 0 ? kNoSocket : s;
}

bool wait_readable(SocketHandle socket, int milliseconds) {
    pollfd p{static_cast<int>(socket), POLLIN, 0};
    // A peer that closed also counts as readable, as recv then returns 0.
    return ::poll(&p, 1, milliseconds) > 0;
}

long send_bytes(SocketHandle socket, const char* data, size_t size) {
    // MSG_NOSIGNAL makes a send to a closed connection fail with EPIPE rather than raise SIGPIPE.
    return static_cast<long>(::send(static_cast<int>(socket), data, size, MSG_NOSIGNAL));
}

long receive_bytes(SocketHandle socket, char* buffer, size_t size) {
    return static_cast<long>(::recv(static_cast<int>(socket), buffer, size, 0));
}

void close_socket(SocketHandle socket) {
    if (socket != kNoSocket) ::close(static_cast<int>(socket));
}

void reset_socket(SocketHandle socket) {
    if (socket == kNoSocket) return;
    // Lingering on with a zero time makes close discard unsent data and send a reset, so the
    // peer's next read or write fails.
    const linger reset{1, 0};
    ::setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(static_cast<int>(socket));
}

std::unique_ptr<ForeignChannelListener> ForeignChannelListener::start(const std::string& name) {
    // Only root can switch the child to another user.
    if (::geteuid() != 0) return nullptr;
    // As the program's channel names the place: $TMPDIR, or /tmp.
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string path = tmp && *tmp ? tmp : "/tmp";
    path += "/" + name;
    sockaddr_un address{};
    // sun_path must also hold the terminating NUL, so a path as long as the array is refused.
    if (path.size() >= sizeof(address.sun_path)) return nullptr;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    int report[2];
    if (::pipe(report) != 0) return nullptr;
    // The child does nothing that allocates: see run_program.
    const pid_t pid = ::fork();
    if (pid < 0) return nullptr;
    if (pid == 0) {
        ::close(report[0]);
        constexpr uid_t kNobody = 65534;
        long received = -1;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // setgid goes first, because after setuid the process no longer has the right to change
        // its group; binding after both makes the socket file belong to that user.
        if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && fd >= 0 &&
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(fd, 4) == 0) {
            const char ready = 'R';
            if (::write(report[1], &ready, 1) != 1) ::_exit(1);
            pollfd waiting{fd, POLLIN, 0};
            // Waits up to 10 s for one connection, then counts bytes until the peer closes, a read
            // fails or 5 s pass with nothing new.
            if (::poll(&waiting, 1, 10000) == 1) {
                const int connection = ::accept(fd, nullptr, nullptr);
                received = 0;
                char buffer[4096];
                pollfd reading{connection, POLLIN, 0};
                while (::poll(&reading, 1, 5000) == 1) {
                    const ssize_t n = ::read(connection, buffer, sizeof buffer);
                    if (n <= 0) break;
                    received += n;
                }
            }
        }
        // Sent even when setup failed, with -1 as the count; the parent reads exactly sizeof(long)
        // bytes.
        if (::write(report[1], &received, sizeof received) != sizeof received) ::_exit(1);
        ::_exit(0);
    }
    ::close(report[1]);
    std::unique_ptr<ForeignChannelListener> listener(new ForeignChannelListener);
    listener->m_process = pid;
    listener->m_answer = report[0];
    listener->m_path = path;
    pollfd waiting{report[0], POLLIN, 0};
    char ready = 0;
    // If setup failed, the first byte read comes from the count -1 and is not 'R', so start gives
    // null.
    if (::poll(&waiting, 1, 10000) != 1 || ::read(report[0], &ready, 1) != 1 || ready != 'R')
        return nullptr;  // the destructor ends the child
    return listener;
}

// Waits up to 20 s for the count; no answer in time, or a short read, gives -1.
long ForeignChannelListener::bytes_received() {
    long received = -1;
    pollfd waiting{m_answer, POLLIN, 0};
    if (::poll(&waiting, 1, 20000) == 1 &&
        ::read(m_answer, &received, sizeof received) != sizeof received)
        received = -1;
    return received;
}

// SIGKILL does no harm to a child that already exited; waitpid then reaps it in either case.
ForeignChannelListener::~ForeignChannelListener() {
    if (m_process > 0) {
        ::kill(static_cast<pid_t>(m_process), SIGKILL);
        int status = 0;
        ::waitpid(static_cast<pid_t>(m_process), &status, 0);
    }
    if (m_answer >= 0) ::close(m_answer);
    if (!m_path.empty()) ::unlink(m_path.c_str());
}

}  // namespace qinghe::test_support
