// What a client without a login can make the server do with HTTP alone: no memory beyond the caps for bodies
// (announced, chunked or compressed), values and ranges, and no body read at all for a path the server lacks.

#include "server/GatedHttpServer.h"
#include "server/HttpGuards.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>
#include <zlib.h>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

class HostileHttp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(srv.start()); }

    // Sends raw bytes on a new connection and reads until the server closes it or `ms` pass; the answer's
    // status line and whether the server closed the connection.
    struct Raw {
        QByteArray statusLine;
        QByteArray all;
        bool closed = false;
        qint64 sent = 0;
    };
    Raw send(const QByteArray& head, const std::function<QByteArray(int)>& chunk = {}, int chunks = 0, int ms = 10000)
    {
        Raw r;
        QTcpSocket s;
        s.connectToHost(u"127.0.0.1"_s, quint16(srv.port()));
        if (!s.waitForConnected(5000))
            return r;
        s.write(head);
        s.waitForBytesWritten(5000);
        r.sent = head.size();
        for (int i = 0; i < chunks && s.state() == QAbstractSocket::ConnectedState; ++i) {
            const QByteArray c = chunk(i);
            if (s.write(c) < 0)
                break;
            s.waitForBytesWritten(1000);
            r.sent += c.size();
            // As a client that watches for an early answer while it sends: once the refusal is read it is kept,
            // whatever the server's close does to what is still in flight.
            if (s.bytesAvailable() || s.waitForReadyRead(0))
                break; // answered already
        }
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (!s.waitForReadyRead(200) && s.state() != QAbstractSocket::ConnectedState)
                break;
            r.all += s.readAll();
            if (s.state() != QAbstractSocket::ConnectedState)
                break;
        }
        r.all += s.readAll();
        r.closed = s.state() != QAbstractSocket::ConnectedState;
        r.statusLine = r.all.left(r.all.indexOf("\r\n"));
        return r;
    }

    ServerFixture srv;
};

QByteArray chunkOf(const QByteArray& data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

// A plain socket, for clients that go on sending after the server shut its side (a QTcpSocket stops at that point).
class RawClient {
public:
    explicit RawClient(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A server that neither reads nor closes fails the send instead of hanging the test.
        const timeval limit{testsupport::scaledMs(30000) / 1000, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(quint16(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    }
    ~RawClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_connected; }
    // False once the connection refuses more (the server reset it).
    bool send(const QByteArray& data)
    {
        for (qsizetype sent = 0; sent < data.size();) {
            const ssize_t n = ::send(m_fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    // Waits until bytes of an answer are there (not reading them) or `ms` passed.
    bool waitReadable(int ms)
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
    }
    // Waits up to `ms` for the connection to be reset; true if it was.
    bool waitReset(int ms)
    {
        pollfd p{m_fd, 0, 0};
        return ::poll(&p, 1, ms) > 0 && (p.revents & POLLERR);
    }
    // The answer's status line as far as it came, without reading it.
    QByteArray peekStatusLine()
    {
        char buf[256];
        const ssize_t n = ::recv(m_fd, buf, sizeof(buf), MSG_PEEK | MSG_DONTWAIT);
        const QByteArray got(buf, n > 0 ? qsizetype(n) : 0);
        return got.left(got.indexOf("\r\n"));
    }
    // Reads until the server closed the connection or `ms` passed.
    QByteArray readToEnd(int ms)
    {
        QByteArray all;
        QElapsedTimer t;
        t.start();
        char buf[16 * 1024];
        for (pollfd p{m_fd, POLLIN, 0}; t.elapsed() < ms && ::poll(&p, 1, 200) >= 0;) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(m_fd, buf, sizeof(buf), MSG_DONTWAIT);
            if (n <= 0)
                break;
            all.append(buf, n);
        }
        return all;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

TEST_F(HostileHttp, AnUnknownPathIsRefusedBeforeItsBodyIsRead)
{
    QElapsedTimer t;
    t.start();
    const Raw r = send("POST /nowhere HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\nabc");
    EXPECT_EQ(r.statusLine, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(r.closed);
    EXPECT_LT(t.elapsed(), testsupport::scaledMs(5000));
}

TEST_F(HostileHttp, AnAnnouncedBodyBeyondTheCapIsRefusedUnread)
{
    for (const char* path : {"/Autocomplete.svc", "/$Business"}) {
        const Raw r = send("POST " + QByteArray(path) + " HTTP/1.1\r\nHost: x\r\nContent-Length: 900000000\r\n\r\n");
        EXPECT_EQ(r.statusLine, "HTTP/1.1 413 Payload Too Large") << path;
        EXPECT_TRUE(r.closed) << path;
    }
}

TEST_F(HostileHttp, AChunkedBodyIsCutOffAtTheCap)
{
    const QByteArray piece(16 * 1024, 'a');
    const Raw r = send("POST /Autocomplete.svc HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                       "SOAPAction: \"x\"\r\n\r\n",
                       [&](int) { return chunkOf(piece); }, 200);
    EXPECT_EQ(r.statusLine, "HTTP/1.1 413 Payload Too Large");
    EXPECT_TRUE(r.closed);
}

TEST_F(HostileHttp, AClientThatSendsItsWholeBodyBeforeReadingGetsTheRefusal)
{
    // A client on a slow link: the refusal of its first 128 kB is there while the rest of the body is still on its
    // way, after a pause. Each send must go through (a reset of the connection would end the client with a send
    // error and lose the answer), and the answer is read at the end.
    constexpr auto kSlowLinkPause = std::chrono::milliseconds(600);
    RawClient c(srv.port());
    ASSERT_TRUE(c.connected());
    const QByteArray piece = chunkOf(QByteArray(16 * 1024, 'a'));
    ASSERT_TRUE(c.send("POST /Autocomplete.svc HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                       "SOAPAction: \"x\"\r\n\r\n" + piece.repeated(8)));
    ASSERT_TRUE(c.waitReadable(testsupport::scaledMs(10000)));
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(kSlowLinkPause);
        ASSERT_TRUE(c.send(piece)) << i;
    }
    ASSERT_TRUE(c.send("0\r\n\r\n"));
    const QByteArray answer = c.readToEnd(testsupport::scaledMs(10000));
    EXPECT_EQ(answer.left(answer.indexOf("\r\n")), "HTTP/1.1 413 Payload Too Large");
}

TEST(HostileHttpGate, AClientThatNeverStopsSendingAfterARefusalHoldsNoWorkerAndIsCutOff)
{
    // One worker only: while the refused client goes on sending, another client's request is still answered.
    server::http::GatedHttpServer gate(1, {}, 1);
    gate.Post("/echo", [](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
        std::string body;
        if (const server::http::BodyRead read = server::http::readBody(reader, 1024, &body);
            read != server::http::BodyRead::Ok) {
            server::http::refuseBody(res, read);
            return;
        }
        res.set_content(body, "text/plain");
    });
    const int port = gate.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { gate.listen_after_bind(); });
    while (!gate.is_running())
        std::this_thread::yield();

    RawClient hostile(port);
    ASSERT_TRUE(hostile.connected());
    const QByteArray piece(1024, 'a');
    ASSERT_TRUE(hostile.send("POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                             + chunkOf(piece).repeated(4)));
    ASSERT_TRUE(hostile.waitReadable(testsupport::scaledMs(10000)));
    EXPECT_EQ(hostile.peekStatusLine(), "HTTP/1.1 413 Payload Too Large");

    std::atomic<bool> answered{false};
    std::thread other([&] {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(std::chrono::seconds(60));
        const auto res = client.Post("/echo", "hello", "text/plain");
        answered = res && res->status == 200 && res->body == "hello";
    });
    // The hostile client sends a piece every few milliseconds and never reads; the server drops what it sends until
    // the bound of its close, then resets the connection. The other answer counts as served beside it when a piece
    // sent after it still went through: once the server closed the hostile connection, the next piece meets a reset.
    QElapsedTimer t;
    t.start();
    bool reset = false;
    bool answeredBesideIt = false;
    while (!reset && t.elapsed() < testsupport::scaledMs(60000)) {
        const bool answeredBefore = answered;
        reset = !hostile.send(piece) || hostile.waitReset(20);
        answeredBesideIt = answeredBesideIt || (answeredBefore && !reset);
    }
    other.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(answeredBesideIt);
    EXPECT_TRUE(reset);
    gate.stop();
    listener.join();
    gate.closeGate();
}

TEST_F(HostileHttp, ACompressedBodyInflatesOnlyToTheCap)
{
    // 1.5 MB of zeros compress to a few kB; the suggestion route takes 64 kB of text at most.
    const QByteArray bomb = rpc::deflateBody(QByteArray(1536 * 1024, '0'));
    ASSERT_LT(bomb.size(), 8192);
    const Raw r = send("POST /Autocomplete.svc HTTP/1.1\r\nHost: x\r\nContent-Encoding: deflate\r\nContent-Length: "
                       + QByteArray::number(bomb.size()) + "\r\n\r\n" + bomb);
    EXPECT_EQ(r.statusLine, "HTTP/1.1 413 Payload Too Large");
}

// A call's compressed body, as every form of it was answered while the HTTP layer inflated it: a zlib or gzip stream
// under "deflate" (or a gzip one under "gzip"), one that ends early but holds the whole call, one that breaks off
// (400, read as far as it came), one that inflates beyond the cap (413, and the connection closed).
TEST_F(HostileHttp, ACompressedCallIsReadAsTheHttpLayerReadsIt)
{
    const rpc::Request req{rpc::Value(u"P1"_s), u"CheckUpdate"_s, rpc::Record{{u"Code"_s, u"KH"}}};
    const QByteArray zlibBody = rpc::encodeRequestBody(req);
    const QByteArray json = rpc::encodeRequestJson(req);
    auto gzipOf = [](const QByteArray& plain) {
        z_stream zs{};
        deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))) + 32, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
        zs.avail_in = uInt(plain.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, Z_FINISH);
        out.truncate(qsizetype(zs.total_out));
        deflateEnd(&zs);
        return out;
    };
    QByteArray broken = zlibBody;
    broken[10] = char(broken[10] ^ 0x55);
    broken[11] = char(broken[11] ^ 0x55);
    const QByteArray answered = R"({"jsonrpc":"2.0","id":"P1","result":{"Result":true,)";
    const QByteArray unreadable =
        R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"parse error: truncated body"}})";
    const struct {
        const char* name;
        QByteArray encoding;
        QByteArray body;
        QByteArray statusLine;
        QByteArray answerStart;
    } cases[] = {
        {"zlib", "deflate", zlibBody, "HTTP/1.1 200 OK", answered},
        {"zlib_in_capitals", "DEFLATE", zlibBody, "HTTP/1.1 200 OK", answered},
        {"gzip_as_deflate", "deflate", gzipOf(json), "HTTP/1.1 200 OK", answered},
        {"gzip", "gzip", gzipOf(json), "HTTP/1.1 200 OK", answered},
        {"without_its_checksum", "deflate", zlibBody.left(zlibBody.size() - 5), "HTTP/1.1 200 OK", answered},
        {"broken", "deflate", broken, "HTTP/1.1 400 Bad Request", unreadable},
        {"plain_as_deflate", "deflate", json, "HTTP/1.1 400 Bad Request", unreadable},
        {"beyond_the_cap", "deflate", rpc::deflateBody(QByteArray(17 * 1024 * 1024, ' ')),
         "HTTP/1.1 413 Payload Too Large", ""},
    };
    for (const auto& c : cases) {
        const Raw r = send("POST /$System HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Encoding: " + c.encoding
                           + "\r\nContent-Length: " + QByteArray::number(c.body.size()) + "\r\n\r\n" + c.body);
        EXPECT_EQ(r.statusLine, c.statusLine) << c.name;
        EXPECT_TRUE(r.closed) << c.name;
        const QByteArray answer = r.all.mid(r.all.indexOf("\r\n\r\n") + 4);
        EXPECT_TRUE(answer.startsWith(c.answerStart)) << c.name << ": " << answer.left(200).constData();
        if (c.answerStart.isEmpty()) {
            EXPECT_TRUE(answer.isEmpty()) << c.name;
        }
    }
}

TEST_F(HostileHttp, ADocumentOfManyTinyValuesIsRefused)
{
    // 3.6 MB of "[]," are 1.2 million values; each would cost far more memory than its three bytes.
    QByteArray body = R"({"jsonrpc":"2.0","id":"V1","method":"CheckUpdate","params":{"Code":"KH","x":[)";
    body += QByteArray("[],").repeated(1200 * 1000);
    body += R"([]]}})";
    const testsupport::RawResult r = testsupport::postBody(srv.baseUrl(), u"/$System"_s, body, false);
    ASSERT_TRUE(r.reply) << r.transportError.toStdString();
    ASSERT_TRUE(r.reply->isError());
    EXPECT_EQ(r.reply->error->text, u"parse error: too many values");
    EXPECT_EQ(r.reply->errorCode, -32700);
    EXPECT_TRUE(srv.faults().calls().isEmpty());
}

TEST_F(HostileHttp, OneRangeOfAnUpdateFileButNotMany)
{
    const QByteArray get = "GET /update/KH/Update.inf HTTP/1.1\r\nHost: x\r\nConnection: close\r\nRange: bytes=";
    EXPECT_EQ(send(get + "0-9\r\n\r\n").statusLine, "HTTP/1.1 206 Partial Content");
    QByteArrayList ranges;
    for (int i = 0; i < 50; ++i)
        ranges << "0-" + QByteArray::number(40 + i);
    EXPECT_EQ(send(get + ranges.join(',') + "\r\n\r\n").statusLine, "HTTP/1.1 416 Range Not Satisfiable");
}

} // namespace
