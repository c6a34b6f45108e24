#include "server/TlsHttpServer.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::http {

namespace {

int serverIndex()
{
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// After an answer that says "Connection: close" (a refusal that left the rest of a body unread, or a client that
// asked for it) the connection ends here: what the client still sends is dropped unread, never taken for a request
// of its own. Our side of the session is closed first so the answer is complete for the client; the socket is
// drained until the client closes, goes quiet or has sent for too long, so that closing it does not reset the
// connection under an answer the client has not read yet.
void endConnectionAfterClosingAnswer(SSL* ssl)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kQuiet = std::chrono::seconds(2);
    constexpr auto kLongest = std::chrono::seconds(10);
    const int fd = SSL_get_fd(ssl);
    if (fd < 0)
        return;
    SSL_shutdown(ssl);
    const auto end = Clock::now() + kLongest;
    char drop[4096];
    for (;;) {
        const auto now = Clock::now();
        if (now >= end)
            break;
        const auto wait = std::min<Clock::duration>(kQuiet, end - now);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count())) <= 0)
            break;
        const ssize_t n = ::recv(fd, drop, sizeof(drop), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            break;
    }
    // The next read of the HTTP layer finds the end and the connection is closed.
    ::shutdown(fd, SHUT_RDWR);
}

} // namespace

TlsHttpServer::TlsHttpServer(const char* certFile, const char* keyFile, std::chrono::milliseconds handshakeDeadline)
    : httplib::SSLServer(certFile, keyFile), m_deadline(handshakeDeadline)
{
    if (SSL_CTX* ctx = ssl_context()) {
        SSL_CTX_set_ex_data(ctx, serverIndex(), this);
        SSL_CTX_set_info_callback(ctx, &TlsHttpServer::onHandshakeEvent);
    }
    // Called on the connection's worker once an answer has gone out.
    set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (req.ssl && res.get_header_value("Connection") == "close")
            endConnectionAfterClosingAnswer(const_cast<SSL*>(req.ssl));
    });
    m_watchdog = std::thread([this] { watch(); });
}

TlsHttpServer::~TlsHttpServer()
{
    if (SSL_CTX* ctx = ssl_context())
        SSL_CTX_set_info_callback(ctx, nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_watchdog.join();
    for (auto& [ssl, h] : m_handshakes)
        ::close(h.fd);
}

// A failed handshake leaves its entry until the deadline: the worker has shut the connection down already, and
// the shut-down through the duplicate then changes nothing.
void TlsHttpServer::onHandshakeEvent(const SSL* ssl, int where, int /*ret*/)
{
    auto* self = static_cast<TlsHttpServer*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), serverIndex()));
    if (!self)
        return;
    if (where & SSL_CB_HANDSHAKE_START)
        self->handshakeStarted(ssl);
    else if (where & SSL_CB_HANDSHAKE_DONE)
        self->handshakeEnded(ssl);
}

void TlsHttpServer::handshakeStarted(const SSL* ssl)
{
    const int fd = ::dup(SSL_get_fd(ssl));
    if (fd < 0)
        return;
    std::lock_guard lock(m_mutex);
    // An entry left by a connection that ended without a word (the same address reused) is replaced.
    auto [it, fresh] = m_handshakes.try_emplace(ssl);
    if (!fresh)
        ::close(it->second.fd);
    it->second = {fd, std::chrono::steady_clock::now() + m_deadline};
    m_changed.notify_all();
}

void TlsHttpServer::handshakeEnded(const SSL* ssl)
{
    std::lock_guard lock(m_mutex);
    auto it = m_handshakes.find(ssl);
    if (it == m_handshakes.end())
        return;
    ::close(it->second.fd);
    m_handshakes.erase(it);
}

void TlsHttpServer::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        auto next = std::chrono::steady_clock::time_point::max();
        const auto now = std::chrono::steady_clock::now();
        for (auto it = m_handshakes.begin(); it != m_handshakes.end();) {
            if (it->second.deadline <= now) {
                // The worker's read fails at once; it then closes its own descriptor.
                ::shutdown(it->second.fd, SHUT_RDWR);
                ::close(it->second.fd);
                it = m_handshakes.erase(it);
            } else {
                next = std::min(next, it->second.deadline);
                ++it;
            }
        }
        if (next == std::chrono::steady_clock::time_point::max())
            m_changed.wait(lock);
        else
            m_changed.wait_until(lock, next);
    }
}

} // namespace server::http
