// tls_front_service: https fronts on request, for test programs that run
// where no TLS server library is at hand (the Windows tests under Wine).
// Listens on 127.0.0.1:PORT (the argument; 0 picks one and prints it). A
// client sends "BACKEND_PORT\n" and reads "FRONT_PORT\n"; the front forwards
// to the backend until the client closes the connection.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "support/test_platform.h"
#include "support/tls_front.h"

using namespace qinghe::test_support;

namespace {

void serve_client(SocketHandle client) {
    std::string request;
    char c = 0;
    while (wait_readable(client, 10000) && receive_bytes(client, &c, 1) == 1 && c != '\n') {
        request.push_back(c);
    }
    const int backend = std::atoi(request.c_str());
    auto front = std::make_unique<TlsFront>(backend);
    if (c == '\n' && backend > 0 && front->start()) {
        const std::string answer = std::to_string(front->port()) + "\n";
        send_bytes(client, answer.data(), answer.size());
        char ignored[64];
        // Until the client closes its end.
        while (!wait_readable(client, 1000) || receive_bytes(client, ignored, sizeof ignored) > 0) {
        }
        front->stop();
    }
    close_socket(client);
}

}  // namespace

int main(int argc, char** argv) {
    int port = argc > 1 ? std::atoi(argv[1]) : 0;
    const SocketHandle listener = listen_on_fixed_or_free_port(port);
    if (listener == kNoSocket) {
        std::fprintf(stderr, "tls_front_service: cannot listen\n");
        return 1;
    }
    std::printf("%d\n", port);
    std::fflush(stdout);
    for (;;) {
        const SocketHandle client = accept_connection(listener);
        if (client == kNoSocket) continue;
        std::thread(serve_client, client).detach();
    }
}
