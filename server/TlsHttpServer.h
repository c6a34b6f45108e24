#pragma once
// The HTTPS server with a deadline on the TLS handshake. A worker reads the handshake, and each read has its own
// time-out, so a client that sends its handshake a byte at a time could hold a worker for as long as it likes. Here
// a watchdog shuts the connection down when its handshake has not finished within the deadline. After the
// handshake the per-read and keep-alive time-outs hold, as for every request.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace server::http {

class TlsHttpServer : public httplib::SSLServer {
public:
    TlsHttpServer(const char* certFile, const char* keyFile, std::chrono::milliseconds handshakeDeadline);
    ~TlsHttpServer() override;

private:
    static void onHandshakeEvent(const SSL* ssl, int where, int ret);
    void handshakeStarted(const SSL* ssl);
    void handshakeEnded(const SSL* ssl);
    void watch();

    const std::chrono::milliseconds m_deadline;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Handshakes under way: a duplicate of the connection's socket (a shut-down through it never reaches a
    // descriptor number that was closed meanwhile and handed to another connection) and their deadline.
    struct Handshake {
        int fd = -1;
        std::chrono::steady_clock::time_point deadline;
    };
    std::map<const SSL*, Handshake> m_handshakes;
    bool m_stopping = false;
    std::thread m_watchdog;
};

} // namespace server::http
