// What a client without a login can make the server do with HTTP alone: no memory beyond the caps for bodies
// (announced, chunked or compressed), values and ranges, and no body read at all for a path the server lacks.

#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <gtest/gtest.h>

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

TEST_F(HostileHttp, ACompressedBodyInflatesOnlyToTheCap)
{
    // 1.5 MB of zeros compress to a few kB; the suggestion route takes 64 kB of text at most.
    const QByteArray bomb = rpc::deflateBody(QByteArray(1536 * 1024, '0'));
    ASSERT_LT(bomb.size(), 8192);
    const Raw r = send("POST /Autocomplete.svc HTTP/1.1\r\nHost: x\r\nContent-Encoding: deflate\r\nContent-Length: "
                       + QByteArray::number(bomb.size()) + "\r\n\r\n" + bomb);
    EXPECT_EQ(r.statusLine, "HTTP/1.1 413 Payload Too Large");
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
