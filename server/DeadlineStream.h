#pragma once
// The stream a worker of the gate reads a request from and writes its answer to: reads end at the request's
// deadline however the client spaces its bytes, and a small answer is held to leave in one send. Only the gate
// (GatedHttpServer.cpp) uses it.

#include "server/GatedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace server::http::gate {

using Clock = std::chrono::steady_clock;

// The longest request header the gate reads (and answer header the stream looks at).
constexpr size_t kMaxHeaderBytes = 16 * 1024;

inline int msUntil(Clock::time_point t)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return int(std::max<long long>(0, std::min<long long>(left, 60000)));
}

inline void addressOf(socket_t sock, bool peer, std::string& ip, int& port)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof(addr);
    const int rc = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                        : getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    if (rc != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &a->sin_addr, text, sizeof(text));
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof(text));
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

// A socket stream whose reads end at the request's deadline, however the client spaces its bytes.
class DeadlineStream : public httplib::Stream {
public:
    // `early`: the bytes of the request the gate read already (its header at least).
    DeadlineStream(socket_t sock, Clock::time_point readDeadline, int writeSeconds, ConnectionAddresses addresses,
                   std::uint64_t sentBefore, std::string early)
        : m_sock(sock)
        , m_deadline(readDeadline)
        , m_writeSeconds(writeSeconds)
        , m_early(std::move(early))
        , m_sent(sentBefore)
        , m_addresses(std::move(addresses))
    {
    }

    bool is_readable() const override
    {
        return hasBuffered() || (flush() && pollFor(POLLIN, msUntil(m_deadline)));
    }
    bool is_writable() const override { return pollFor(POLLOUT, m_writeSeconds * 1000); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (m_earlyOff < m_early.size()) {
            const size_t n = std::min(size, m_early.size() - m_earlyOff);
            std::memcpy(ptr, m_early.data() + m_earlyOff, n);
            m_earlyOff += n;
            return ssize_t(n);
        }
        if (m_off == m_size) {
            // The peer may be waiting for what we hold back ("100 Continue") before it sends more.
            if (!flush())
                return -1;
            // What has come is taken at once; the wait is only for what has not.
            ssize_t n = ::recv(m_sock, m_buffer, sizeof(m_buffer), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!pollFor(POLLIN, msUntil(m_deadline)))
                    return -1;
                n = ::recv(m_sock, m_buffer, sizeof(m_buffer), MSG_DONTWAIT);
            }
            if (n <= 0)
                return n;
            m_off = 0;
            m_size = size_t(n);
        }
        const size_t n = std::min(size, m_size - m_off);
        std::memcpy(ptr, m_buffer + m_off, n);
        m_off += n;
        return ssize_t(n);
    }

    // The header of an answer is held back and leaves with the body, so an answer goes out in one send
    // (with TCP_NODELAY each write is a packet of its own, and the client wakes for each). serve() sends what is
    // held once the answer is complete.
    ssize_t write(const char* ptr, size_t size) override
    {
        if (!m_headEnded)
            lookAtHead(ptr, size);
        // A large body goes out at once behind the held header, in the same send, rather than copied behind it.
        if (m_headEnded && !m_pending.empty() && size >= kDirectBytes && m_pending.size() + size <= kHoldBytes) {
            if (!sendHeldWith(ptr, size))
                return -1;
            return ssize_t(size);
        }
        if (m_pending.size() + size <= kHoldBytes) {
            m_pending.append(ptr, size);
            return ssize_t(size);
        }
        if (!flush())
            return -1;
        const ssize_t n = sendSome(ptr, size);
        m_answered = m_answered || n > 0;
        return n;
    }

    bool flush() const
    {
        size_t sent = 0;
        while (sent < m_pending.size()) {
            const ssize_t n = sendSome(m_pending.data() + sent, m_pending.size() - sent);
            if (n <= 0)
                return false;
            m_answered = true;
            sent += size_t(n);
        }
        m_pending.clear();
        return true;
    }

    // The addresses of the connection, asked of the system once per connection rather than once per request.
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        if (m_addresses.remotePort < 0)
            addressOf(m_sock, true, m_addresses.remoteIp, m_addresses.remotePort);
        ip = m_addresses.remoteIp;
        port = m_addresses.remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        if (m_addresses.localPort < 0)
            addressOf(m_sock, false, m_addresses.localIp, m_addresses.localPort);
        ip = m_addresses.localIp;
        port = m_addresses.localPort;
    }
    // What was learnt of the addresses, for the connection's next request.
    ConnectionAddresses takeAddresses() { return std::move(m_addresses); }
    socket_t socket() const override { return m_sock; }

    // Bytes read ahead that belong to the next request: the connection cannot go back to the gate then.
    bool hasBuffered() const { return m_earlyOff < m_early.size() || m_off < m_size; }
    // Some of an answer went out (a refusal of a request that failed half-way included).
    bool answered() const { return m_answered; }
    // The whole answer is held, none of it sent: flush() sends all of it.
    bool holdsWholeAnswer() const { return m_headEnded && !m_answered && !m_pending.empty(); }
    // Bytes sent on the connection since it was accepted, and once what is held went out too.
    std::uint64_t sentBytes() const { return m_sent; }
    std::uint64_t sentBytesOnceFlushed() const { return m_sent + m_pending.size(); }
    // The answer ends the connection ("Connection: close"): a refusal that left the rest of a body unread says so,
    // and that rest must not be taken for the next request.
    bool closesConnection() const { return m_closes; }

private:
    // Sends what is held and then `size` bytes at `ptr`, all of them, as one stream of sends. Nothing is held after
    // it either way: an answer cut off half-way is not sent again.
    bool sendHeldWith(const char* ptr, size_t size)
    {
        const bool sent = sendAll(ptr, size);
        m_pending.clear();
        return sent;
    }

    bool sendAll(const char* ptr, size_t size)
    {
        iovec parts[2] = {{m_pending.data(), m_pending.size()}, {const_cast<char*>(ptr), size}};
        iovec* next = parts;
        int left = 2;
        while (left > 0) {
            msghdr msg{};
            msg.msg_iov = next;
            msg.msg_iovlen = size_t(left);
            const ssize_t n = ::sendmsg(m_sock, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || !is_writable())
                    return false;
                continue;
            }
            if (n == 0)
                return false;
            m_answered = true;
            m_sent += std::uint64_t(n);
            size_t sent = size_t(n);
            while (left > 0 && sent >= next->iov_len) {
                sent -= next->iov_len;
                ++next;
                --left;
            }
            if (left > 0) {
                next->iov_base = static_cast<char*>(next->iov_base) + sent;
                next->iov_len -= sent;
            }
        }
        return true;
    }

    // Sends what the socket takes now, waiting (within the write time) only when it takes nothing: an answer to a
    // client that reads goes out without a look at the socket first.
    ssize_t sendSome(const char* ptr, size_t size) const
    {
        while (true) {
            const ssize_t n = ::send(m_sock, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0) {
                m_sent += std::uint64_t(n);
                return n;
            }
            if (errno == EINTR)
                continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !is_writable())
                return -1;
        }
    }

    bool pollFor(short events, int ms) const
    {
        pollfd p{m_sock, events, 0};
        return ::poll(&p, 1, ms) > 0 && (p.revents & (events | POLLHUP | POLLERR));
    }

    // The answer's header is the server's own, written as the HTTP layer writes it.
    void lookAtHead(const char* ptr, size_t size)
    {
        m_head.append(ptr, std::min(size, kMaxHeaderBytes - m_head.size()));
        const size_t end = m_head.find("\r\n\r\n");
        if (end == std::string::npos && m_head.size() < kMaxHeaderBytes)
            return;
        const std::string_view head = std::string_view(m_head).substr(0, end == std::string::npos ? end : end + 2);
        m_closes = head.find("\r\nConnection: close\r\n") != std::string_view::npos;
        m_headEnded = true;
        m_head = {};
    }

    socket_t m_sock;
    Clock::time_point m_deadline;
    int m_writeSeconds;
    static constexpr size_t kHoldBytes = 256 * 1024;
    static constexpr size_t kDirectBytes = 8 * 1024;
    std::string m_early;
    size_t m_earlyOff = 0;
    mutable std::uint64_t m_sent;
    char m_buffer[4096];
    size_t m_off = 0;
    size_t m_size = 0;
    mutable std::string m_pending;  // written, not sent yet
    mutable bool m_answered = false;
    std::string m_head;  // the answer's header as far as it was written
    bool m_headEnded = false;
    bool m_closes = false;
    mutable ConnectionAddresses m_addresses;
};

} // namespace server::http::gate
