// The channel on POSIX: a Unix domain socket in the temporary folder, where
// QLocalServer puts a socket of a plain name (QDir::tempPath(): $TMPDIR, or
// /tmp). The temporary folder may be shared with other users: a message goes
// only to a socket that a process of this user listens on.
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

// Whether the process listening at the other end runs as this user (the
// credentials it had when it began to listen).
bool listener_is_this_user(int fd) {
    ucred peer{};
    socklen_t length = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof(peer) && peer.uid == ::geteuid();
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
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                listener_is_this_user(fd);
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
