// The channel on POSIX: a Unix domain socket in the temporary folder, where
// QLocalServer puts a socket of a plain name (QDir::tempPath(): $TMPDIR, or
// /tmp).
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/instance_channel.h"

namespace qinghe {

namespace {

std::string temporary_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

bool send_to_running_copy(std::string_view name, std::string_view message) {
    const std::string path = temporary_folder() + "/" + std::string(name);
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    size_t done = 0;
    while (sent && done < message.size()) {
        const ssize_t n = ::send(fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            sent = false;
        else
            done += static_cast<size_t>(n);
    }
    ::close(fd);
    return sent;
}

}  // namespace qinghe
