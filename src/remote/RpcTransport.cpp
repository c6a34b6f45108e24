#include "remote/RpcTransport.h"

#include "platform/core/RpcCodec.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUuid>

#if QT_CONFIG(ssl)
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#endif

Q_LOGGING_CATEGORY(lcRemoteTransport, "orvane.remote.transport")

namespace remote {

QString newRequestId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

namespace {

// An HTTP/1.1 answer read off the connection as its bytes come.
struct Answer {
    int status = -1;  // -1 until the status line and the header are in
    QByteArray contentEncoding;
    bool close = false;     // the server ends the connection after this answer
    qint64 length = -1;     // Content-Length; -1 with neither length nor chunks: the body ends with the connection
    bool chunked = false;
    qint64 chunkLeft = -1;  // bytes left of the current chunk (with its CRLF); -1 before a chunk's size line
    bool trailer = false;   // past the last chunk, reading the trailer lines
    QByteArray body;
    bool complete = false;
};

constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

// Takes what it can of `in` into `a`. False when the bytes are not HTTP (the reason in `error`).
bool readAnswer(QByteArray& in, Answer& a, qsizetype maxBody, QString& error)
{
    while (a.status < 0) {
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) {
            if (in.size() > kMaxHeaderBytes || (in.size() >= 5 && !in.startsWith("HTTP/"))) {
                error = QStringLiteral("the answer is not HTTP");
                return false;
            }
            return true;
        }
        const QList<QByteArray> lines = in.left(end).split('\n');
        in.remove(0, end + 4);
        const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
        bool ok = false;
        const int status = statusLine.size() >= 2 ? statusLine.at(1).toInt(&ok) : 0;
        if (!statusLine.first().startsWith("HTTP/1.") || !ok || status < 100 || status > 999) {
            error = QStringLiteral("the answer is not HTTP");
            return false;
        }
        if (status >= 100 && status < 200)
            continue;  // an interim answer ("100 Continue"): the real one follows
        a.status = status;
        a.close = statusLine.first() == "HTTP/1.0";
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray& line = lines.at(i);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                a.length = value.toLongLong(&ok);
                if (!ok || a.length < 0) {
                    error = QStringLiteral("the answer's length is not a number");
                    return false;
                }
            } else if (name == "transfer-encoding") {
                a.chunked = value.toLower().contains("chunked");
            } else if (name == "content-encoding") {
                a.contentEncoding = value;
            } else if (name == "connection") {
                const QByteArray v = value.toLower();
                a.close = v.contains("close") || (a.close && !v.contains("keep-alive"));
            }
        }
        if (a.chunked)
            a.length = -1;
        if (status == 204 || status == 304) {
            a.complete = true;
            return true;
        }
    }
    if (a.chunked) {
        while (!a.complete) {
            if (a.trailer || a.chunkLeft < 0) {
                const qsizetype eol = in.indexOf("\r\n");
                if (eol < 0)
                    return in.size() <= kMaxHeaderBytes ? true : (error = QStringLiteral("malformed chunk"), false);
                const QByteArray line = in.left(eol);
                in.remove(0, eol + 2);
                if (a.trailer) {
                    a.complete = line.isEmpty();
                    continue;
                }
                bool ok = false;
                const qint64 size = line.split(';').first().trimmed().toLongLong(&ok, 16);
                if (!ok || size < 0 || size > maxBody) {
                    error = QStringLiteral("malformed chunk");
                    return false;
                }
                if (size == 0)
                    a.trailer = true;
                else
                    a.chunkLeft = size + 2;
                continue;
            }
            if (in.isEmpty())
                return true;
            const qsizetype take = qsizetype(qMin<qint64>(a.chunkLeft, in.size()));
            // The chunk's closing CRLF is not part of the body.
            const qsizetype data = qsizetype(qMax<qint64>(0, qMin<qint64>(take, a.chunkLeft - 2)));
            a.body.append(in.constData(), data);
            in.remove(0, take);
            a.chunkLeft -= take;
            if (a.chunkLeft == 0)
                a.chunkLeft = -1;
            if (a.body.size() > maxBody) {
                error = QStringLiteral("the answer is too large");
                return false;
            }
        }
        return true;
    }
    if (a.length > maxBody) {
        error = QStringLiteral("the answer is too large");
        return false;
    }
    const qsizetype take = a.length < 0 ? in.size() : qsizetype(qMin<qint64>(a.length - a.body.size(), in.size()));
    if (a.body.isEmpty() && take == in.size()) {
        // The whole of what came is the body (the usual case): it is taken over, not copied.
        a.body = std::move(in);
        in = QByteArray();
    } else {
        a.body.append(in.constData(), take);
        in.remove(0, take);
    }
    if (a.length < 0 && a.body.size() > maxBody) {
        error = QStringLiteral("the answer is too large");
        return false;
    }
    a.complete = a.length >= 0 && a.body.size() == a.length;
    return true;
}

}  // namespace

// One kept-alive HTTP/1.1 connection to the server, driven on the calling thread while it waits. A request goes
// out in one write on a socket with Nagle's delay off: split into header and body, or held back until the
// peer acknowledged earlier bytes, each call on a kept-alive connection could wait for the peer's delayed
// acknowledgement (tens of milliseconds).
class HttpRpcTransport::Channel {
public:
    enum class End { Complete, Broken, TimedOut, Refused, NotHttp };
    struct Exchange {
        End end = End::Broken;
        Answer answer;
        QString error;
    };

    explicit Channel(const RemoteSettings& settings) : m_settings(settings) {}
    ~Channel() { drop(); }

    bool busy() const { return m_busy; }

    Exchange post(const QUrl& url, const QByteArray& body, int timeoutMs)
    {
        m_busy = true;
        const auto release = qScopeGuard([this] { m_busy = false; });
        const bool reused = m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0;
        if (!reused)
            drop();
        Exchange x = exchange(url, body, timeoutMs);
        // A kept-alive connection the server had closed meanwhile (its idle time ran out) takes the request and
        // breaks without a byte of answer: the request never reached the server, so it goes once more on a new
        // connection, as a fresh one would have carried it in the first place.
        if (reused && x.end == End::Broken && x.answer.status < 0 && !m_gotBytes && !m_stopped)
            x = exchange(url, body, timeoutMs);
        return x;
    }

    void stop()
    {
        m_stopped = true;
        if (m_socket)
            m_socket->abort();
        if (m_loop)
            m_loop->quit();
    }

    qintptr descriptor() const
    {
        return m_socket && m_socket->state() == QAbstractSocket::ConnectedState ? m_socket->socketDescriptor() : -1;
    }

private:
    void connectSocket(const QUrl& url)
    {
#if QT_CONFIG(ssl)
        if (url.scheme() == u"https") {
            auto* ssl = new QSslSocket;
            if (!m_settings.caCertificatesFile.isEmpty()) {
                QSslConfiguration config = QSslConfiguration::defaultConfiguration();
                config.addCaCertificates(QSslCertificate::fromPath(m_settings.caCertificatesFile));
                ssl->setSslConfiguration(config);
            }
            m_socket.reset(ssl);
            m_socket->setProxy(QNetworkProxy::NoProxy);
            QObject::connect(ssl, &QAbstractSocket::connected, ssl, [ssl] { ssl->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
            ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
            return;
        }
#endif
        auto* plain = new QTcpSocket;
        m_socket.reset(plain);
        m_socket->setProxy(QNetworkProxy::NoProxy);
        QObject::connect(plain, &QAbstractSocket::connected, plain, [plain] { plain->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        plain->connectToHost(url.host(), quint16(url.port(80)));
    }

    Exchange exchange(const QUrl& url, const QByteArray& body, int timeoutMs)
    {
        if (!m_socket)
            connectSocket(url);
        QByteArray request;
        request.reserve(body.size() + 256);
        request += "POST " + url.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.1\r\nHost: "
                   + url.authority(QUrl::FullyEncoded).toLatin1() + "\r\nContent-Type: " + rpc::kContentType
                   + "\r\nContent-Encoding: " + rpc::kContentEncoding
                   // Naming the encoding ourselves: the codec inflates the answer with its own size limit.
                   + "\r\nAccept-Encoding: " + rpc::kContentEncoding
                   + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        request += body;

        Exchange x;
        m_gotBytes = false;
        QByteArray in;
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QAbstractSocket* socket = m_socket.get();
        const qsizetype maxBody = rpc::replyLimits().maxBodyBytes;
        bool done = false;
        auto finish = [&](End end, const QString& error = {}) {
            if (done)
                return;
            done = true;
            x.end = end;
            x.error = error;
            loop.quit();
        };
        auto read = [&] {
            if (done)
                return;
            QByteArray got = socket->readAll();
            if (got.isEmpty())
                return;
            m_gotBytes = true;
            if (in.isEmpty())
                in = std::move(got); // taken over, not copied
            else
                in += got;
            QString error;
            if (!readAnswer(in, x.answer, maxBody, error))
                finish(End::NotHttp, error);
            else if (x.answer.complete)
                finish(End::Complete);
        };
        auto broken = [&] {
            if (done)
                return;
            read();
            if (done)
                return;
            // A body without a length ends with the connection.
            if (x.answer.status >= 0 && x.answer.length < 0 && !x.answer.chunked) {
                x.answer.complete = true;
                finish(End::Complete);
                return;
            }
            const QAbstractSocket::SocketError e = socket->error();
            const bool refused = e == QAbstractSocket::HostNotFoundError
#if QT_CONFIG(ssl)
                                 || e == QAbstractSocket::SslHandshakeFailedError
#endif
                ;
            finish(m_stopped ? End::Refused : refused ? End::Refused : End::Broken,
                   m_stopped ? QStringLiteral("the transport was stopped")
                             : e == QAbstractSocket::UnknownSocketError ? QStringLiteral("the connection closed")
                                                                         : socket->errorString());
        };
        QObject::connect(socket, &QIODevice::readyRead, &loop, read);
        QObject::connect(socket, &QAbstractSocket::disconnected, &loop, broken);
        QObject::connect(socket, &QAbstractSocket::errorOccurred, &loop, broken);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            finish(End::TimedOut, QStringLiteral("no answer within %1 ms").arg(timeoutMs));
        });
        if (socket->write(request) != request.size()) {
            broken();
        } else {
            // On a connection that is up the request leaves now rather than on the next turn of the event loop.
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->flush();
            deadline.start(timeoutMs);
            m_loop = &loop;
            if (!done)
                loop.exec();
            m_loop = nullptr;
            deadline.stop();
        }
        if (m_stopped && x.end != End::Complete)
            x = Exchange{End::Refused, {}, QStringLiteral("the transport was stopped")};
        // The connection serves the next call only when this answer ended cleanly and nothing else came with it.
        if (x.end != End::Complete || x.answer.close || !in.isEmpty() || socket->bytesAvailable() > 0
            || socket->state() != QAbstractSocket::ConnectedState)
            drop();
        return x;
    }

    void drop()
    {
        if (!m_socket)
            return;
        m_socket->disconnect();
        m_socket->abort();
        m_socket.reset();
    }

    const RemoteSettings& m_settings;
    std::unique_ptr<QAbstractSocket> m_socket;
    QEventLoop* m_loop = nullptr;
    bool m_gotBytes = false;
    bool m_stopped = false;
    bool m_busy = false;
};

HttpRpcTransport::HttpRpcTransport(RemoteSettings settings)
    : m_settings(std::move(settings))
{
}

HttpRpcTransport::~HttpRpcTransport() = default;

void HttpRpcTransport::abortInFlight()
{
    m_aborted = true;
    if (m_channel)
        m_channel->stop();
    for (Channel* nested : m_nested)
        nested->stop();
}

qintptr HttpRpcTransport::connectionDescriptor() const
{
    return m_channel ? m_channel->descriptor() : -1;
}

RpcOutcome HttpRpcTransport::execute(const RpcCall& call)
{
    if (!m_settings.isChannelAllowed()) {
        // The password and the session key would travel readable through every network on the way.
        qCWarning(lcRemoteTransport) << "refused to send" << call.method << "over plain http to" << m_settings.host
                                     << "- set Server/Scheme to https";
        return RpcOutcome::transportFailure(QStringLiteral("plain http to a remote host is not allowed"));
    }
    if (m_aborted)
        return RpcOutcome::transportFailure(QStringLiteral("the transport was stopped"));
    if (!m_channel)
        m_channel = std::make_unique<Channel>(m_settings);

    rpc::Request request;
    request.id = rpc::Value(call.requestId.isEmpty() ? newRequestId() : call.requestId);
    request.method = call.method;
    request.params = call.params;
    const QByteArray body = rpc::encodeRequestBody(request);

    RpcOutcome outcome = RpcOutcome::transportFailure(QStringLiteral("not sent"));
    for (int post = 0; post <= m_maxReposts; ++post) {
        const PostResult result = postOnce(call, body, outcome);
        if (result != PostResult::Lost || m_aborted)
            break;
        qCDebug(lcRemoteTransport) << call.method << "lost on the way:" << outcome.detail;
    }
    return outcome;
}

HttpRpcTransport::PostResult HttpRpcTransport::postOnce(const RpcCall& call, const QByteArray& body, RpcOutcome& outcome)
{
    ++m_posts;
    Channel::Exchange x;
    if (m_channel->busy()) {
        Channel nested(m_settings);
        m_nested.push_back(&nested);
        const auto unlist = qScopeGuard([&] { std::erase(m_nested, &nested); });
        x = nested.post(m_settings.urlFor(call.modulePath), body, m_timeoutMs);
    } else {
        x = m_channel->post(m_settings.urlFor(call.modulePath), body, m_timeoutMs);
    }
    switch (x.end) {
    case Channel::End::Complete: {
        const bool deflated = x.answer.contentEncoding.compare(rpc::kContentEncoding, Qt::CaseInsensitive) == 0;
        const auto decoded = rpc::decodeReplyBody(x.answer.body, deflated, rpc::replyLimits());
        if (decoded) {
            outcome = RpcOutcome::answered(decoded->isError() ? rpc::Value(*decoded->error) : decoded->result);
            return PostResult::Answered;
        }
        outcome = RpcOutcome::protocolFailure(QStringLiteral("HTTP %1: %2").arg(x.answer.status).arg(decoded.error));
        return PostResult::Answered;
    }
    case Channel::End::NotHttp:
        outcome = RpcOutcome::protocolFailure(x.error);
        return PostResult::Answered;
    case Channel::End::TimedOut:
        outcome = RpcOutcome::transportFailure(x.error);
        return PostResult::TimedOut;
    case Channel::End::Refused:
        // Posting again would fail the same way (or the certificate is not to be trusted).
        outcome = RpcOutcome::transportFailure(x.error);
        return PostResult::Refused;
    case Channel::End::Broken:
        // Refused, reset, or broken half-way through the answer: the call may go again.
        outcome = RpcOutcome::transportFailure(x.error);
        return PostResult::Lost;
    }
    return PostResult::Lost;
}

}  // namespace remote
