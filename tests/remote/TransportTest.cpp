// The HTTP transport against a tiny scripted HTTP peer on a loopback port, and the server settings.

#include "platform/core/RpcCodec.h"
#include "remote/ConnectivityProbe.h"
#include "remote/RemoteSettings.h"
#include "remote/RpcTransport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TimeScale.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace {

// Accepts connections and answers each complete HTTP request through `respond`; what `respond` returns is
// written back raw (an empty answer closes the connection without a word, a null one leaves it hanging).
class ScriptedHttpPeer : public QObject {
public:
    // head holds the request line and headers without the terminating blank line; body holds
    // exactly Content-Length bytes after it.
    struct Request {
        QByteArray head;
        QByteArray body;
    };
    // Called once per complete request; when it is unset, the answer is a null QByteArray, so the
    // connection is left hanging rather than closed.
    std::function<QByteArray(const Request&)> respond;
    QList<Request> requests;
    // Counts accepted sockets, so tests can tell a reused keep-alive connection from a newly
    // opened one.
    int connections = 0;

    ScriptedHttpPeer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                ++connections;
                // Each socket gets its own buffer, held by shared_ptr so it lives on across
                // readyRead signals after this loop iteration ends.
                auto buffer = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    // Until the blank line that ends the head has arrived, wait for more data.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    // Header names are matched case-insensitively; 15 is the length of
                    // "content-length:", so mid(15) is the value, and without the header the
                    // length stays 0 and the body is empty.
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    // For example, a head ending at offset 100 with Content-Length 50 needs 100 +
                    // 4 + 50 = 154 bytes buffered before the request is handled.
                    if (buffer->size() < end + 4 + length)
                        return;
                    Request r{head, buffer->mid(end + 4, length)};
                    // The buffer is emptied so the next request on this kept-alive connection
                    // starts from its first byte.
                    buffer->clear();
                    requests.append(r);
                    const QByteArray answer = respond ? respond(r) : QByteArray();
                    // A null answer records the request but writes nothing, so the client keeps
                    // waiting until it times out or the test writes an answer itself.
                    if (answer.isNull())
                        return;
                    if (answer.isEmpty()) {
                        // abort drops the connection at once with no answer, which the transport
                        // sees as a lost connection.
                        s->abort();
                        return;
                    }
                    s->write(answer);
                    s->flush();
                });
                // Until they disconnect, the sockets stay children of the QTcpServer, which is how
                // tests reach them through findChildren.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server.serverPort(); }

    // The reason phrase is a bare "X"; each extra header must end in CRLF, since only one CRLF
    // follows before the body, so http(200, "ab") gives "HTTP/1.1 200 X\r\nContent-Length:
    // 2\r\n\r\nab".
    static QByteArray http(int status, const QByteArray& body, const QByteArray& extraHeaders = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
               + "\r\n" + extraHeaders + "\r\n" + body;
    }
    static QByteArray rpcAnswer(const rpc::Reply& reply)
    {
        // Labels the codec's reply body as JSON with deflate content encoding, the shape of a
        // normal RPC answer.
        return http(200, rpc::encodeReplyBody(reply), "Content-Type: application/json\r\nContent-Encoding: deflate\r\n");
    }

    QTcpServer server;
};

// No scheme is set, so the effective scheme for the loopback host is http, as the
// SchemeFollowsTheHostUnlessSet table shows.
remote::RemoteSettings loopback(quint16 port)
{
    remote::RemoteSettings s;
    s.host = u"127.0.0.1"_s;
    s.port = port;
    return s;
}

// A fixed request id lets a test check that the id is sent unchanged.
remote::RpcCall getData()
{
    return remote::RpcCall{remote::kBusinessModule, u"GetData"_s,
                           rpc::Record{{u"BusinessName"_s, u"GetCompanyInfo"_s}, {u"SessionKey"_s, u"K"_s}},
                           u"6A7B8C9D-0E1F-4A2B-9C3D-4E5F6A7B8C9D"_s};
}

TEST(HttpTransport, PostsTheDeflatedCallToTheModulePathAndReadsTheAnswer)
{
    ScriptedHttpPeer peer;
    peer.respond = [](const ScriptedHttpPeer::Request& r) {
        // The decoded request's id is echoed into the reply so the answer matches the call.
        const auto request = rpc::decodeRequestBody(r.body);
        return ScriptedHttpPeer::rpcAnswer(rpc::Reply::success(request->id, rpc::Record{{u"Result"_s, true}}));
    };
    remote::HttpRpcTransport transport(loopback(peer.port()));
    const remote::RpcOutcome out = transport.execute(getData());
    ASSERT_TRUE(out.isReply()) << out.detail.toStdString();
    EXPECT_TRUE(out.reply.record().boolean(u"Result"));

    ASSERT_EQ(peer.requests.size(), 1);
    const QByteArray head = peer.requests[0].head;
    // The module constant becomes the request path "/$Business" of a POST.
    EXPECT_TRUE(head.startsWith("POST /$Business HTTP/1.1")) << head.toStdString();
    EXPECT_TRUE(head.toLower().contains("content-encoding: deflate"));
    const auto request = rpc::decodeRequestBody(peer.requests[0].body);
    ASSERT_TRUE(request) << request.error.toStdString();
    EXPECT_EQ(request->method, u"GetData"_s);
    EXPECT_EQ(request->id.text(), u"6A7B8C9D-0E1F-4A2B-9C3D-4E5F6A7B8C9D"_s);
    // The parameters arrive in the order getData gives them.
    EXPECT_EQ(request->params.names(), (QStringList{u"BusinessName"_s, u"SessionKey"_s}));
}

// Unlike rpcAnswer, this sends no Content-Type header, so these tests also show that the transport
// reads a deflate-encoded answer without one.
QByteArray okAnswer(const ScriptedHttpPeer::Request& r, const QByteArray& extraHeaders = {})
{
    const auto request = rpc::decodeRequestBody(r.body);
    return ScriptedHttpPeer::http(200, rpc::encodeReplyBody(rpc::Reply::success(request->id, rpc::Record{{u"Result"_s, true}})),
                                  "Content-Encoding: deflate\r\n" + extraHeaders);
}

TEST(HttpTransport, CallsShareOneConnectionThatSendsWithoutDelay)
{
    ScriptedHttpPeer peer;
    peer.respond = [](const ScriptedHttpPeer::Request& r) { return okAnswer(r); };
    remote::HttpRpcTransport transport(loopback(peer.port()));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(transport.execute(getData()).isReply());
    // One accepted connection for three calls shows that the transport keeps the connection alive
    // and reuses it.
    EXPECT_EQ(peer.connections, 1);
    EXPECT_EQ(peer.requests.size(), 3);

    // Without TCP_NODELAY a kept-alive call can wait for the server's delayed acknowledgement of the bytes before.
    const qintptr fd = transport.connectionDescriptor();
    ASSERT_GE(fd, 0);
    int nodelay = 0;
    socklen_t len = sizeof nodelay;
    // getsockopt on the descriptor of the kept connection must succeed, and a nonzero value means
    // TCP_NODELAY is on.
    ASSERT_EQ(::getsockopt(int(fd), IPPROTO_TCP, TCP_NODELAY, &nodelay, &len), 0);
    EXPECT_NE(nodelay, 0);
}

TEST(HttpTransport, ConnectionTheServerClosedIsReopenedWithoutCountingAsLost)
{
    ScriptedHttpPeer peer;
    peer.respond = [](const ScriptedHttpPeer::Request& r) { return okAnswer(r); };
    remote::HttpRpcTransport transport(loopback(peer.port()));
    ASSERT_TRUE(transport.execute(getData()).isReply());
    // The server ends the idle connection (its keep-alive time ran out) while the client does not look.
    for (QTcpSocket* s : peer.server.findChildren<QTcpSocket*>())
        s->abort();
    const remote::RpcOutcome out = transport.execute(getData());
    ASSERT_TRUE(out.isReply()) << out.detail.toStdString();
    EXPECT_EQ(transport.postCount(), 2);
    EXPECT_EQ(peer.connections, 2);
}

TEST(HttpTransport, ACallMadeWhileAnotherWaitsLeavesTheWaitingConnectionAlone)
{
    // The first answer is held back; while the first call waits, a timer makes a second call (as a window's
    // timer does in a form). The second goes on its own connection; then the first gets its answer.
    ScriptedHttpPeer peer;
    // respond runs after the request has been appended, so a size of 1 means this is the first
    // request, whose answer is held back.
    peer.respond = [&peer](const ScriptedHttpPeer::Request& r) -> QByteArray {
        if (peer.requests.size() == 1)
            return QByteArray();  // null: no answer yet
        return okAnswer(r);
    };
    remote::HttpRpcTransport transport(loopback(peer.port()));
    remote::RpcOutcome nested;
    // The answer to the first call is only written inside this timer, so the outer execute can
    // only return if it processes events while waiting; the nested call runs during that wait, and
    // afterwards the first socket child, which still holds the first request, gets its answer.
    QTimer::singleShot(30, [&] {
        nested = transport.execute(getData());
        const QList<QTcpSocket*> sockets = peer.server.findChildren<QTcpSocket*>();
        ASSERT_FALSE(sockets.isEmpty());
        sockets.first()->write(okAnswer(peer.requests.first()));
        sockets.first()->flush();
    });
    const remote::RpcOutcome outer = transport.execute(getData());
    ASSERT_TRUE(outer.isReply()) << outer.detail.toStdString();
    ASSERT_TRUE(nested.isReply()) << nested.detail.toStdString();
    // Two requests on two connections with a postCount of 2 mean neither call was posted again.
    EXPECT_EQ(peer.requests.size(), 2);
    EXPECT_EQ(peer.connections, 2);
    EXPECT_EQ(transport.postCount(), 2);
}

TEST(HttpTransport, AnswersInChunksOrEndedByTheServerAreRead)
{
    struct Case {
        const char* name;
        std::function<QByteArray(const QByteArray& body)> frame;  // the deflated reply framed as HTTP
        int connections;                                          // after two calls
    };
    const QList<Case> cases = {
        {"chunked",
         [](const QByteArray& b) -> QByteArray {
             // The body is split after 7 bytes into two chunks with hex sizes; the first size
             // carries an extension ";x=1", and the zero chunk is followed by a trailer header,
             // all of which the reader has to skip.
             const QByteArray a = b.left(7), c = b.mid(7);
             return "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n\r\n"
                    + QByteArray::number(a.size(), 16) + ";x=1\r\n" + a + "\r\n" + QByteArray::number(c.size(), 16)
                    + "\r\n" + c + "\r\n0\r\nX-Trailer: 1\r\n\r\n";
         },
         1},
        {"closed after a length", [](const QByteArray& b) -> QByteArray {
             // Connection: close forces a new connection for the second call, hence 2 connections.
             return ScriptedHttpPeer::http(200, b, "Content-Encoding: deflate\r\nConnection: close\r\n");
         }, 2},
        {"interim answer first", [](const QByteArray& b) -> QByteArray {
             // The interim 100 answer must be skipped before the real one; the connection stays
             // reusable, so 1 connection.
             return QByteArray("HTTP/1.1 100 Continue\r\n\r\n") + ScriptedHttpPeer::http(200, b, "Content-Encoding: deflate\r\n");
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpPeer peer;
        peer.respond = [&](const ScriptedHttpPeer::Request& r) {
            const auto request = rpc::decodeRequestBody(r.body);
            return c.frame(rpc::encodeReplyBody(rpc::Reply::success(request->id, rpc::Record{{u"Result"_s, true}})));
        };
        remote::HttpRpcTransport transport(loopback(peer.port()));
        for (int i = 0; i < 2; ++i) {
            const remote::RpcOutcome out = transport.execute(getData());
            ASSERT_TRUE(out.isReply()) << out.detail.toStdString();
            EXPECT_TRUE(out.reply.record().boolean(u"Result"));
        }
        EXPECT_EQ(peer.connections, c.connections);
        // None of the framings counts as a lost connection, so each call is posted exactly once.
        EXPECT_EQ(transport.postCount(), 2);
    }
}

TEST(HttpTransport, ErrorAnswerIsAReplyNotATransportFailure)
{
    ScriptedHttpPeer peer;
    peer.respond = [](const ScriptedHttpPeer::Request&) {
        // An RPC failure reply is still an answer: it comes back as a reply carrying the error
        // text, not as a transport failure.
        return ScriptedHttpPeer::rpcAnswer(rpc::Reply::failure(rpc::Value(u"x"_s), u"E0001"_s));
    };
    remote::HttpRpcTransport transport(loopback(peer.port()));
    const remote::RpcOutcome out = transport.execute(getData());
    ASSERT_TRUE(out.isReply());
    EXPECT_EQ(out.reply.errorText(), u"E0001"_s);
}

TEST(HttpTransport, LostConnectionIsPostedAgainWithTheSameBody)
{
    ScriptedHttpPeer peer;
    int seen = 0;
    peer.respond = [&](const ScriptedHttpPeer::Request& r) {
        // The first two requests are hung up on and only the third is answered, so this passes
        // only if the transport allows at least two reposts; equal bodies show that a repost
        // resends the same bytes, id included.
        if (++seen < 3)
            return QByteArray("");  // hang up without an answer
        const auto request = rpc::decodeRequestBody(r.body);
        return ScriptedHttpPeer::rpcAnswer(rpc::Reply::success(request->id, rpc::Record{{u"Result"_s, true}}));
    };
    remote::HttpRpcTransport transport(loopback(peer.port()));
    const remote::RpcOutcome out = transport.execute(getData());
    ASSERT_TRUE(out.isReply()) << out.detail.toStdString();
    ASSERT_GE(peer.requests.size(), 3);
    for (const auto& r : peer.requests)
        EXPECT_EQ(r.body, peer.requests[0].body);
}

TEST(HttpTransport, ConnectionLostEveryTimeEndsAsTransportFailure)
{
    ScriptedHttpPeer peer;
    peer.respond = [](const ScriptedHttpPeer::Request&) { return QByteArray(""); };
    remote::HttpRpcTransport transport(loopback(peer.port()));
    const remote::RpcOutcome out = transport.execute(getData());
    EXPECT_TRUE(out.isTransportFailure());
    // The total is one first post plus every allowed repost, after which the lost connection ends
    // the call.
    EXPECT_EQ(transport.postCount(), 1 + remote::HttpRpcTransport::kDefaultMaxReposts);
}

TEST(HttpTransport, SilentPeerTimesOutAsTransportFailureWithoutRepost)
{
    ScriptedHttpPeer peer;
    // A silent peer is not a lost connection, so the 300 ms timeout ends the call after a single
    // post.
    peer.respond = [](const ScriptedHttpPeer::Request&) { return QByteArray(); };  // never answers
    remote::HttpRpcTransport transport(loopback(peer.port()));
    transport.setTimeoutMs(300);
    QElapsedTimer clock;
    clock.start();
    const remote::RpcOutcome out = transport.execute(getData());
    EXPECT_TRUE(out.isTransportFailure());
    EXPECT_EQ(transport.postCount(), 1);
    EXPECT_LT(clock.elapsed(), testsupport::scaledMs(5000));
}

TEST(HttpTransport, DefaultTimeOutIsAboutTwoMinutes)
{
    // Port 1 is never contacted here; only the configured timeout is read.
    remote::HttpRpcTransport transport(loopback(1));
    EXPECT_EQ(transport.timeoutMs(), 120000);
}

TEST(HttpTransport, RefusedConnectionIsATransportFailure)
{
    // RefusingPort provides a port where connection attempts are refused, so no peer ever answers.
    const testsupport::RefusingPort refusing;
    ASSERT_GT(refusing.port(), 0);
    remote::HttpRpcTransport transport(loopback(refusing.port()));
    EXPECT_TRUE(transport.execute(getData()).isTransportFailure());
}

TEST(HttpTransport, SomethingElseAnsweringIsNeitherReplyNorLostConnection)
{
    ScriptedHttpPeer peer;
    peer.respond = [](const ScriptedHttpPeer::Request&) {
        // A non-RPC answer such as a 502 HTML page is classed as a protocol failure and is not
        // posted again.
        return ScriptedHttpPeer::http(502, "<html>Bad Gateway</html>", "Content-Type: text/html\r\n");
    };
    remote::HttpRpcTransport transport(loopback(peer.port()));
    const remote::RpcOutcome out = transport.execute(getData());
    EXPECT_EQ(out.kind, remote::RpcOutcome::Kind::ProtocolFailure);
    EXPECT_EQ(transport.postCount(), 1);
}

TEST(HttpTransport, PlainHttpToAnotherMachineIsNotSent)
{
    remote::RemoteSettings s;
    // An explicit http scheme to a non-loopback host is not an allowed channel, so the call fails
    // before anything is sent and postCount stays 0.
    s.host = u"192.0.2.10"_s;
    s.scheme = u"http"_s;
    remote::HttpRpcTransport transport(s);
    const remote::RpcOutcome out = transport.execute(remote::RpcCall{
        remote::kSystemModule, u"Login"_s, rpc::Record{{u"pass"_s, u"secret-1"_s}}, remote::newRequestId()});
    EXPECT_TRUE(out.isTransportFailure());
    EXPECT_EQ(transport.postCount(), 0);
}

TEST(ConnectivityProbe, ReachableOnlyWhileSomethingListens)
{
    auto server = std::make_unique<QTcpServer>();
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    const quint16 port = server->serverPort();
    remote::TcpConnectivityProbe probe(u"127.0.0.1"_s, port, 2000);
    EXPECT_TRUE(probe.isReachable());
    // After the listener is destroyed, the same probe reports unreachable, so each isReachable
    // call checks anew rather than remembering the last result.
    server.reset();
    EXPECT_FALSE(probe.isReachable());
}

// ---- Settings ------------------------------------------------------------------------------------------

TEST(RemoteSettings, DefaultsAreThePlatformsValues)
{
    const remote::RemoteSettings s;
    EXPECT_EQ(s.port, 7890);
    EXPECT_EQ(s.appKey, u"7C3B5A90-4E18-4B7D-8F26-1A5C9E07B34D"_s);
    EXPECT_EQ(s.edition, u"KH"_s);
    EXPECT_EQ(s.urlFor(remote::kSystemModule).toString(), u"http://127.0.0.1:7890/$System"_s);
}

TEST(RemoteSettings, SchemeFollowsTheHostUnlessSet)
{
    struct Row {
        QString host, scheme, effective;
        bool allowed;
    };
    // Loopback names default to http and other hosts to https; an explicit scheme wins and is
    // lower-cased; plain http to a non-loopback host is refused, while https is allowed to any
    // host.
    const QList<Row> rows{
        {u"127.0.0.1"_s, QString(), u"http"_s, true},
        {u"localhost"_s, QString(), u"http"_s, true},
        {u"::1"_s, QString(), u"http"_s, true},
        {u"platform.example.net"_s, QString(), u"https"_s, true},
        {u"platform.example.net"_s, u"http"_s, u"http"_s, false},
        {u"10.0.0.5"_s, u"HTTPS"_s, u"https"_s, true},
        {u"127.0.0.1"_s, u"https"_s, u"https"_s, true},
    };
    for (const Row& r : rows) {
        remote::RemoteSettings s;
        s.host = r.host;
        s.scheme = r.scheme;
        EXPECT_EQ(s.effectiveScheme(), r.effective) << r.host.toStdString();
        EXPECT_EQ(s.isChannelAllowed(), r.allowed) << r.host.toStdString();
    }
}

TEST(RemoteSettings, FileValuesAndEnvironmentOverrides)
{
    QTemporaryDir dir;
    QSettings file(dir.filePath(u"orvane.ini"_s), QSettings::IniFormat);
    file.setValue(u"Server/Host"_s, u"platform.example.net"_s);
    file.setValue(u"Server/Port"_s, 9443);
    file.setValue(u"Server/AppKey"_s, u"11111111-2222-4333-8444-555555555555"_s);

    // The environment variables are cleared first so the values come only from the file; the
    // edition, absent from the file, keeps its default, and the non-loopback host makes the URL
    // https.
    qunsetenv("ORVANE_SERVER_HOST");
    qunsetenv("ORVANE_SERVER_PORT");
    auto s = remote::RemoteSettings::load(file);
    EXPECT_EQ(s.host, u"platform.example.net"_s);
    EXPECT_EQ(s.port, 9443);
    EXPECT_EQ(s.appKey, u"11111111-2222-4333-8444-555555555555"_s);
    EXPECT_EQ(s.edition, u"KH"_s);
    EXPECT_EQ(s.urlFor(remote::kBusinessModule).toString(), u"https://platform.example.net:9443/$Business"_s);

    // The environment overrides the file and is unset right after the load so later tests see no
    // override; the loopback host brings the effective scheme back to http.
    qputenv("ORVANE_SERVER_HOST", "127.0.0.1");
    qputenv("ORVANE_SERVER_PORT", "7891");
    s = remote::RemoteSettings::load(file);
    qunsetenv("ORVANE_SERVER_HOST");
    qunsetenv("ORVANE_SERVER_PORT");
    EXPECT_EQ(s.host, u"127.0.0.1"_s);
    EXPECT_EQ(s.port, 7891);
    EXPECT_EQ(s.effectiveScheme(), u"http"_s);
}

}  // namespace
