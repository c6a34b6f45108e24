// HTTPS: given a certificate and key the server speaks TLS; a client that trusts the certificate logs in, one
// that does not gets a transport failure instead of an unverified connection.

#include "TestArea.h"
#include "server/Passwords.h"
#include "server/PlatformServer.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TimeScale.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct HttpsAnswer {
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

HttpsAnswer post(const QUrl& url, const QByteArray& body, const QList<QSslCertificate>& trusted)
{
    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    req.setTransferTimeout(15000);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(rpc::kContentType));
    req.setRawHeader("Content-Encoding", rpc::kContentEncoding);
    req.setRawHeader("Accept-Encoding", rpc::kContentEncoding);
    if (!trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(trusted);
        req.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = nam.post(req, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    HttpsAnswer a{reply->readAll(), reply->error()};
    delete reply;
    return a;
}

// A certificate and key made for the test, and the options of a server that answers with them on a free port.
class ServerTls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS backend";
        made = testsupport::makeTestCertificate(dir.path());
        if (made.skipped)
            GTEST_SKIP() << made.error.toStdString();
        ASSERT_TRUE(made.error.isEmpty()) << made.error.toStdString();
    }

    server::ServerOptions options() const
    {
        server::ServerOptions o;
        o.dbPath = dir.filePath(u"tls.db"_s);
        o.port = 0;
        o.quiet = true;
        o.certFile = made.cert;
        o.keyFile = made.key;
        return o;
    }

    QTemporaryDir dir;
    testsupport::TestCertificate made;
};

} // namespace

TEST_F(ServerTls, HttpsWithAVerifiedCertificate)
{
    server::ServerOptions o = options();
    o.passwordIterations = 1000;
    server::PlatformServer srv(o);
    QString error;
    ASSERT_TRUE(srv.start(&error)) << error.toStdString();
    ASSERT_TRUE(srv.isTls());
    const server::SeedScope seeding;
    server::exec(srv.store().db(),
                 u"INSERT INTO Corps (CorpGUID, CorpAccount, CorpName, CorpShortName, Enabled) "
                 u"VALUES ('C0000000-0000-4000-8000-000000000001', '3100000001', 'T', 'T', 1)"_s);
    server::exec(srv.store().db(),
                 u"INSERT INTO Users (UserGUID, CorpGUID, UserAccount, PasswordHash, Enabled) "
                 u"VALUES ('U0000000-0000-4000-8000-000000000001', 'C0000000-0000-4000-8000-000000000001', 'keepr', ?, 1)"_s,
                 {server::hashPassword(u"Pw-tls"_s, 1000)});

    const QByteArray body = rpc::encodeRequestBody(
        rpc::Request{rpc::Value(u"T1"), u"Login"_s,
                     rpc::Record{{u"corp"_s, u"3100000001"}, {u"user"_s, u"keepr"}, {u"pass"_s, u"Pw-tls"},
                                 {u"appkey"_s, o.appKey}, {u"code"_s, u"KH"}}});
    const QUrl url(u"https://127.0.0.1:"_s + QString::number(srv.port()) + u"/$System"_s);

    QFile certFile(made.cert);
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly));
    const HttpsAnswer trusted = post(url, body, QSslCertificate::fromData(certFile.readAll()));
    ASSERT_EQ(trusted.error, QNetworkReply::NoError);
    auto reply = rpc::decodeReplyBody(trusted.body, rpc::isZlibStream(trusted.body));
    ASSERT_TRUE(reply) << reply.error.toStdString();
    EXPECT_TRUE(reply->result.record().boolean(u"Result"));

    // Without trusting the certificate the connection is refused by the client, nothing is answered.
    const HttpsAnswer unverified = post(url, body, {});
    EXPECT_EQ(unverified.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(unverified.body.isEmpty());

    // Plain HTTP to the TLS port gets no answer either.
    const HttpsAnswer plain = post(QUrl(u"http://127.0.0.1:"_s + QString::number(srv.port()) + u"/$System"_s), body, {});
    EXPECT_NE(plain.error, QNetworkReply::NoError);
    srv.stop();
}

// A client that sends its handshake a byte at a time, each byte well within the per-read time-out, is cut off at
// the handshake's deadline instead of holding a worker for as long as it keeps sending.
TEST_F(ServerTls, AHandshakeDribbledByteByByteIsCutOffAtItsDeadline)
{

    server::ServerOptions o = options();
    o.tlsHandshakeMilliseconds = 1500;
    server::PlatformServer srv(o);
    QString error;
    ASSERT_TRUE(srv.start(&error)) << error.toStdString();

    QTcpSocket slow;
    slow.connectToHost(u"127.0.0.1"_s, quint16(srv.port()));
    ASSERT_TRUE(slow.waitForConnected(5000));
    // A TLS handshake record announcing 512 bytes of which only a few ever come.
    const QByteArray hello = QByteArray::fromHex("160301020001") + QByteArray(506, '\x03');
    QElapsedTimer clock;
    clock.start();
    qint64 cutAt = -1;
    for (int i = 0; i < hello.size() && clock.elapsed() < testsupport::scaledMs(20000); ++i) {
        slow.write(hello.mid(i, 1));
        slow.flush();
        slow.waitForBytesWritten(200);
        if (slow.waitForDisconnected(300) || slow.state() != QAbstractSocket::ConnectedState) {
            cutAt = clock.elapsed();
            break;
        }
    }
    ASSERT_GE(cutAt, 0) << "the dribbling client was never cut off";
    EXPECT_GE(cutAt, 1000);
    EXPECT_LT(cutAt, 8000);
    srv.stop();
}

// A refusal over HTTPS says "Connection: close" and ends the connection: the rest of the refused body is never read
// as a request of its own.
TEST_F(ServerTls, ARefusalEndsTheConnectionAndTheRefusedBodyIsNeverServed)
{

    server::ServerOptions o = options();
    server::PlatformServer srv(o);
    QString error;
    ASSERT_TRUE(srv.start(&error)) << error.toStdString();

    QFile certFile(made.cert);
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly));
    QSslSocket socket;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromData(certFile.readAll()));
    socket.setSslConfiguration(ssl);
    socket.setPeerVerifyName(u"127.0.0.1"_s);
    socket.connectToHostEncrypted(u"127.0.0.1"_s, quint16(srv.port()));
    ASSERT_TRUE(socket.waitForEncrypted(10000)) << socket.errorString().toStdString();

    // The refused call's body holds what looks like a request of its own.
    const QByteArray smuggled = "GET /update/none HTTP/1.1\r\nHost: a\r\n\r\n";
    const QByteArray head = "POST /$System HTTP/1.1\r\nHost: a\r\nContent-Length: " + QByteArray::number(1 << 30)
                            + "\r\n\r\n";
    socket.write(head);
    socket.flush();

    // The refusal comes before the body; the client sends the body on, as a client that writes before it reads does.
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (!received.contains("\r\n\r\n") && socket.state() == QAbstractSocket::ConnectedState
           && clock.elapsed() < testsupport::scaledMs(10000)) {
        if (socket.waitForReadyRead(200))
            received += socket.readAll();
    }
    ASSERT_TRUE(received.startsWith("HTTP/1.1 413")) << received.toStdString();
    EXPECT_TRUE(received.contains("Connection: close")) << received.toStdString();
    if (socket.state() == QAbstractSocket::ConnectedState) {
        socket.write(smuggled);
        socket.flush();
    }
    clock.restart();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < testsupport::scaledMs(10000)) {
        if (socket.waitForReadyRead(200))
            received += socket.readAll();
    }
    received += socket.readAll();
    EXPECT_TRUE(received.startsWith("HTTP/1.1 413")) << received.toStdString();
    EXPECT_EQ(received.count("HTTP/1.1 "), 1) << received.toStdString();
    EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState) << "the connection stayed open after the refusal";
    srv.stop();
}
