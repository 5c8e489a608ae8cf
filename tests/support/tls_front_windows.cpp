// The https front on Windows, where the tests have no TLS server library:
// the front runs on the Linux side of the Wine test run
// (tls_front_service, started by scripts/test-windows.sh, whose control port
// is in QINGHE_TLS_FRONT_SERVICE). start() asks it for a front to the
// backend port over a control connection; the front lives until that
// connection closes. The certificates and the authority file are the same.
#include <cstdlib>
#include <string>

#include "support/test_platform.h"
#include "support/tls_front.h"

namespace qinghe::test_support {

namespace {

std::string tls_file(const char* name) { return std::string(QINGHE_TLS_DIR) + "/" + name; }

// A connection to the service's control port; kNoSocket without one.
SocketHandle connect_to_service();

}  // namespace

std::string test_authority_file() { return tls_file("ca.pem"); }

TlsFront::TlsFront(int backend_port) : m_backend_port(backend_port) {}

TlsFront::~TlsFront() { stop(); }

bool TlsFront::start() {
    if (m_listener >= 0) return true;
    const SocketHandle control = connect_to_service();
    if (control == kNoSocket) return false;
    const std::string request = std::to_string(m_backend_port) + "\n";
    std::string answer;
    char c = 0;
    if (send_bytes(control, request.data(), request.size()) != static_cast<long>(request.size())) {
        close_socket(control);
        return false;
    }
    while (wait_readable(control, 10000) && receive_bytes(control, &c, 1) == 1 && c != '\n') {
        answer.push_back(c);
    }
    const int port = std::atoi(answer.c_str());
    if (c != '\n' || port <= 0) {
        close_socket(control);
        return false;
    }
    m_listener = static_cast<int>(control);
    m_port = port;
    return true;
}

void TlsFront::stop() {
    if (m_listener < 0) return;
    // The service ends the front, and every connection through it, when the
    // control connection closes; it answers with its own close.
    close_socket(static_cast<SocketHandle>(m_listener));
    m_listener = -1;
}

std::string TlsFront::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

std::vector<std::string> TlsFront::routes(const std::vector<std::string>& hosts) const {
    std::vector<std::string> out;
    for (const std::string& host : hosts) {
        out.push_back(host + ":443:127.0.0.1:" + std::to_string(m_port));
    }
    return out;
}

void TlsFront::accept_loop() {}
void TlsFront::serve(int) {}

namespace {

SocketHandle connect_to_service() {
    const char* port = std::getenv("QINGHE_TLS_FRONT_SERVICE");
    if (!port || std::atoi(port) <= 0) return kNoSocket;
    return connect_to_loopback(std::atoi(port));
}

}  // namespace

}  // namespace qinghe::test_support
