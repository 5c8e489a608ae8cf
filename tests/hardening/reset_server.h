// A loopback TCP server that answers every request with the start of a
// response and then resets the connection (SO_LINGER 0), which an HTTP
// server library cannot be made to do.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "support/test_platform.h"

namespace qinghe::hardening {

class ResetServer {
public:
    ResetServer() {
        int port = -1;
        m_listener = test_support::listen_on_loopback(port, 8);
        if (m_listener == test_support::kNoSocket) return;
        m_port = port;
        m_thread = std::thread([this] { serve(); });
    }
    ~ResetServer() {
        m_stopping = true;
        if (m_thread.joinable()) m_thread.join();
        test_support::close_socket(m_listener);
    }
    ResetServer(const ResetServer&) = delete;
    ResetServer& operator=(const ResetServer&) = delete;

    int port() const { return m_port; }
    int resets() const { return m_resets; }

private:
    void serve() {
        while (!m_stopping) {
            if (!test_support::wait_readable(m_listener, 50)) continue;
            const test_support::SocketHandle connection =
                test_support::accept_connection(m_listener);
            if (connection == test_support::kNoSocket) continue;
            read_request(connection);
            const std::string start =
                "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 1000000\r\n\r\n" +
                std::string(4096, '\xFF');
            (void)test_support::send_bytes(connection, start.data(), start.size());
            test_support::reset_socket(connection);
            m_resets += 1;
        }
    }

    // Reads up to the blank line that ends the request head (or gives up).
    void read_request(test_support::SocketHandle connection) {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            if (!test_support::wait_readable(connection, 2000)) return;
            const long n = test_support::receive_bytes(connection, buffer, sizeof buffer);
            if (n <= 0) return;
            head.append(buffer, static_cast<size_t>(n));
        }
    }

    test_support::SocketHandle m_listener = test_support::kNoSocket;
    int m_port = -1;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_resets{0};
};

}  // namespace qinghe::hardening
