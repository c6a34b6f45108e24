#pragma once
// The floor of a server's answer: an httplib server on loopback that answers every POST with the same stored
// bytes, with no decoding, no work and no encoding. What a real server costs above it is its own doing.

#include "platform/core/RpcCodec.h"

#include <httplib.h>
#include <sys/socket.h>

#include <memory>

#include <string>
#include <thread>

namespace bench {

// The Content-Encoding of a reply's bytes as the server sent them: small replies come uncompressed.
inline std::string encodingOf(const std::string& body)
{
    return rpc::isZlibStream(QByteArray::fromRawData(body.data(), qsizetype(body.size()))) ? rpc::kContentEncoding
                                                                                           : "";
}

class FloorServer {
public:
    // `body` is sent as it is, with `encoding` as its Content-Encoding (empty: none).
    FloorServer(std::string body, std::string encoding, int workers)
        : m_body(std::move(body)), m_encoding(std::move(encoding))
    {
        m_http.new_task_queue = [workers] { return new httplib::ThreadPool(size_t(workers)); };
        m_http.set_tcp_nodelay(true);
        m_http.set_keep_alive_max_count(1'000'000);
        m_http.set_keep_alive_timeout(5);
        // The library listens with a backlog of 5; a floor that resets clients connecting together is no floor.
        auto listening = std::make_shared<int>(-1);
        m_http.set_socket_options([listening](socket_t s) {
            httplib::default_socket_options(s);
            *listening = int(s);
        });
        m_http.Post(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
            if (!m_encoding.empty())
                res.set_header("Content-Encoding", m_encoding);
            res.set_content(m_body, "application/octet-stream");
        });
        m_port = m_http.bind_to_any_port("127.0.0.1");
        if (*listening >= 0)
            ::listen(*listening, SOMAXCONN);
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        while (!m_http.is_running())
            std::this_thread::yield();
    }
    ~FloorServer()
    {
        m_http.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    std::string m_body;
    std::string m_encoding;
    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace bench
