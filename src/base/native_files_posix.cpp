// Files by native name on POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "base/native_files.h"

namespace qinghe {
namespace {

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    // Takes ownership of fd; -1 means nothing is held.
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { close_now(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Returns close's result, because a failed close can mean written data was not stored. Setting
    // -1 keeps the destructor from closing the same number twice.
    bool close_now() {
        if (m_fd < 0) {
            return true;
        }
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0;
    }

private:
    int m_fd;
};

// write may store fewer bytes than asked, so the loop drops what was written and retries the rest;
// a call interrupted by a signal (EINTR) is repeated.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Shared by every thread; the atomic increment gives each replace_native_file call its own number.
std::atomic<unsigned long> g_temporary_counter{0};

}  // namespace

char native_separator() { return '/'; }

std::optional<std::string> read_native_file(const std::string& path) {
    // O_CLOEXEC keeps the descriptor out of programs started later by this process.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // On POSIX a folder can be opened for reading, so fstat is used to refuse it here.
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    std::string data;
    // The size only reserves memory; the loop reads until read returns 0, so a file that reports
    // size 0, or that grows meanwhile, is still read whole.
    if (st.st_size > 0) {
        data.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

bool replace_native_file(const std::string& folder, const std::string& path,
                         std::initializer_list<std::string_view> parts) {
    // A short temporary name in the same folder (so the rename stays on one
    // file system), unique per process and call, hidden from wildcard users
    // who skip dot files.
    const std::string temporary = folder + "/.qinghe-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(++g_temporary_counter) + ".part";
    // O_EXCL makes the open fail if the name already exists instead of reusing it; the mode 0666
    // is further limited by the umask.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        return false;
    }
    bool ok = true;
    for (std::string_view part : parts) {
        if (!write_all(fd.get(), part)) {
            ok = false;
            break;
        }
    }
    // The descriptor is closed even after a failed write, and a failing close also makes the call
    // fail.
    ok = fd.close_now() && ok;
    // Both names are in one folder, so rename swaps the file in one step. Readers see either the
    // old file or the whole new one, such as "/d/.qinghe-4321-7.part" becoming "/d/x".
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

bool append_native_file(const std::string& path, std::string_view data, bool undo_on_failure) {
    // Without O_CREAT a missing file fails here. O_APPEND puts every write at the current end of
    // the file.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    struct stat st {};
    // st.st_size, taken before writing, is the length that truncate restores on failure.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    // A failed close also counts as a failed append and triggers the undo.
    if (write_all(fd.get(), data) && fd.close_now()) {
        return true;
    }
    // Leave the file as it was rather than with half an addition.
    if (undo_on_failure) (void)::truncate(path.c_str(), st.st_size);
    return false;
}

bool native_path_exists(const std::string& path) {
    struct stat st {};
    // lstat catches a symbolic link whose target is missing, where stat fails.
    return ::stat(path.c_str(), &st) == 0 || ::lstat(path.c_str(), &st) == 0;
}

bool is_native_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir fails when the name exists or the parent is missing; 0777 is limited by the umask.
bool create_native_folder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

std::optional<std::vector<std::string>> native_folder_entries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    // Names come in the order readdir gives them, with no sorting.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace qinghe
