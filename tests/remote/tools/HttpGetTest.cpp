// HttpGetToStream against a small loopback HTTP responder running in the test's own event loop.
#include "remote/uTools.h"
#include "tests/support/RefusingPort.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Answers every request with a canned response, or not at all when `silent` is set.
class CannedHttpServer {
public:
    // The server listens on the loopback address. With no port given, the port is chosen by the
    // system and read back by url().
    explicit CannedHttpServer(QByteArray response, bool silent = false)
        : m_response(std::move(response))
        , m_silent(silent)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Bytes from every readyRead accumulate in m_request, a single buffer shared by
                // all connections. The reply goes out only after the blank line that ends the
                // headers.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // A silent server keeps reading but never answers, which forces the client
                    // into its time-out.
                    if (m_silent || !m_request.contains("\r\n\r\n"))
                        return;
                    socket->write(m_response);
                    socket->disconnectFromHost();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString& path = QStringLiteral("/update/version.ini")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    const QByteArray& request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_response;
    bool m_silent;
    QByteArray m_request;
};

QByteArray httpResponse(const QByteArray& status, const QByteArray& body)
{
    // Content-Length and "Connection: close" let the client know where the body ends.
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

TEST(HttpGetToStream, FetchesTheBodyWithAPlainGet)
{
    const QByteArray body = "[Update]\r\nVersion=2016.2\r\n";
    CannedHttpServer server(httpResponse("200 OK", body));

    // A QBuffer opened for writing stands in for the stream the body is written to.
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    EXPECT_TRUE(HttpGetToStream(server.url(), stream, 5000));
    EXPECT_EQ(stream.data(), body);
    EXPECT_TRUE(server.request().startsWith("GET /update/version.ini HTTP/1.1\r\n")) << server.request().constData();

    // In the overload that takes a QByteArray, the previous "old" content is replaced by the body,
    // not appended to.
    QByteArray bytes = "old";
    EXPECT_TRUE(HttpGetToStream(server.url(), bytes, 5000));
    EXPECT_EQ(bytes, body);
}

TEST(HttpGetToStream, FailuresWriteNothing)
{
    struct Case {
        const char* name;
        QByteArray response;
        bool silent;
        int timeoutMs;
    };
    // The error replies carry bodies, and none of them may reach the stream. The silent case gets
    // only 300 ms, so the time-out path finishes quickly.
    const Case cases[] = {
        {"not_found", httpResponse("404 Not Found", "missing"), false, 5000},
        {"server_error", httpResponse("500 Internal Server Error", "oops"), false, 5000},
        {"no_answer_within_the_time_out", QByteArray(), true, 300},
    };
    for (const auto& c : cases) {
        CannedHttpServer server(c.response, c.silent);
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        EXPECT_FALSE(HttpGetToStream(server.url(), stream, c.timeoutMs)) << c.name;
        EXPECT_TRUE(stream.data().isEmpty()) << c.name;
    }
}

TEST(HttpGetToStream, RefusedConnectionAndBadUrl)
{
    const testsupport::RefusingPort refusing;
    ASSERT_GT(refusing.port(), 0);
    // On a refused connection "kept" must survive, so the byte array is only written when the
    // fetch succeeds.
    QByteArray bytes = "kept";
    EXPECT_FALSE(HttpGetToStream(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(refusing.port())), bytes, 5000));
    EXPECT_EQ(bytes, "kept");
    // An empty URL fails without touching the bytes.
    EXPECT_FALSE(HttpGetToStream(QUrl(), bytes, 5000));
}
