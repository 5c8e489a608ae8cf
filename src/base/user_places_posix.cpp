// Per-user places and detached program starts on POSIX.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/user_places.h"

namespace qinghe {

// HOME wins when set and not empty; otherwise the password entry of the real user id gives the
// folder, and empty when neither does.
std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

std::string user_data_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when absolute; otherwise home "/home/a" gives
    // "/home/a/.local/share/qinghe-taotu".
    if (data && *data == '/') return native_child(data, "qinghe-taotu");
    const std::string home = home_folder();
    if (home.empty()) return {};
    return native_child(native_child(native_child(home, ".local"), "share"), "qinghe-taotu");
}

std::string own_program_folder() {
    char path[PATH_MAX];
    // readlink writes no closing zero, so the path is taken as exactly n bytes.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return {};
    const std::string file(path, static_cast<size_t>(n));
    const size_t slash = file.rfind('/');
    // For "/prog" the slash is at 0, which gives "/" rather than an empty folder.
    return slash == std::string::npos ? std::string{} : file.substr(0, slash == 0 ? 1 : slash);
}

std::string native_child(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // A slash is added only when missing: "a/" or "a" with "b" give "a/b", and an empty folder
    // gives "/b".
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string program_file(std::string_view folder, std::string_view name) {
    return native_child(folder, name);
}

bool start_detached_program(const std::string& program, const std::string& working_folder) {
    // The middle child's exit status only tells whether the second fork worked, so a failing execv
    // is never seen here; this check is the caller's only test of the file.
    if (::access(program.c_str(), X_OK) != 0) return false;
    // Two forks: the middle child starts a new session and ends at once, so
    // the program is nobody's child here and no zombie is left behind.
    const pid_t middle = ::fork();
    if (middle < 0) return false;
    if (middle == 0) {
        ::setsid();
        const pid_t program_pid = ::fork();
        if (program_pid == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
                if (null > 2) ::close(null);
            }
            // A failed chdir starts the program in "/" instead; it ends with 127 only when that
            // fails too.
            if (!working_folder.empty() && ::chdir(working_folder.c_str()) != 0) {
                if (::chdir("/") != 0) ::_exit(127);
            }
            char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(program_pid < 0 ? 1 : 0);
    }
    int status = 0;
    // True only when the middle child exited with 0, that is, when the second fork succeeded.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool make_private_folders(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    // Each prefix before a slash is made, then the whole path: "/a/b" tries "/a", then "/a/b".
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // EEXIST also covers a file of that name, hence the final check for a folder.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool write_native_file(const std::string& path, std::string_view bytes) {
    // The process id keeps two processes from sharing a temporary name, and the same folder lets
    // rename replace the file in one step.
    const std::string temporary = path + ".part" + std::to_string(::getpid());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A short write goes round again with the rest; zero or an error other than EINTR stops.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // Errors reported only at close also fail the write.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// POSIX streams translate no line ends, so nothing is needed.
void use_binary_standard_streams() {}

}  // namespace qinghe
