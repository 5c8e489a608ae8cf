// A loopback web server for the tests of the Windows desktop program under
// Wine: serves the files of one folder on 127.0.0.1 and prints its port.
//
//   picture_server FOLDER     (runs until it is ended)
#include <httplib.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    httplib::Server server;
    if (!server.set_mount_point("/", argv[1])) return 2;
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 1;
    std::printf("%d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
