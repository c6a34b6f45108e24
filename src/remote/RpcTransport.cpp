#include "remote/RpcTransport.h"

#include "platform/core/RpcCodec.h"

#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUuid>

#if QT_CONFIG(ssl)
#include <QSslCertificate>
#include <QSslConfiguration>
#endif

Q_LOGGING_CATEGORY(lcRemoteTransport, "orvane.remote.transport")

namespace remote {

QString newRequestId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

HttpRpcTransport::HttpRpcTransport(RemoteSettings settings)
    : m_settings(std::move(settings))
{
}

HttpRpcTransport::~HttpRpcTransport() = default;

void HttpRpcTransport::abortInFlight()
{
    m_aborted = true;
    if (!m_nam)
        return;
    for (QNetworkReply* reply : m_nam->findChildren<QNetworkReply*>())
        reply->abort();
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
    if (!m_nam) {
        m_nam = std::make_unique<QNetworkAccessManager>();
        m_nam->setProxy(QNetworkProxy::NoProxy);
    }
    Q_ASSERT(m_nam->thread() == QThread::currentThread());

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
    QNetworkRequest request(m_settings.urlFor(call.modulePath));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(rpc::kContentType));
    request.setRawHeader("Content-Encoding", rpc::kContentEncoding);
    // Naming the encoding ourselves keeps the network stack from inflating the answer behind our back: the
    // codec inflates it with its own size limit.
    request.setRawHeader("Accept-Encoding", rpc::kContentEncoding);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
#if QT_CONFIG(ssl)
    if (!m_settings.caCertificatesFile.isEmpty() && m_settings.effectiveScheme() == u"https") {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromPath(m_settings.caCertificatesFile));
        request.setSslConfiguration(ssl);
    }
#endif

    ++m_posts;
    QPointer<QNetworkReply> reply = m_nam->post(request, body);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        if (reply)
            reply->abort();
        loop.quit();
    });
    deadline.start(m_timeoutMs);
    if (reply && !reply->isFinished())
        loop.exec();
    deadline.stop();
    if (!reply) {
        outcome = RpcOutcome::transportFailure(QStringLiteral("request vanished"));
        return PostResult::Refused;
    }
    reply->deleteLater();

    if (timedOut) {
        outcome = RpcOutcome::transportFailure(QStringLiteral("no answer within %1 ms").arg(m_timeoutMs));
        return PostResult::TimedOut;
    }

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const QByteArray data = reply->readAll();
        const bool deflated = reply->rawHeader("Content-Encoding").trimmed().compare(rpc::kContentEncoding, Qt::CaseInsensitive) == 0;
        const auto decoded = rpc::decodeReplyBody(data, deflated);
        if (decoded) {
            outcome = RpcOutcome::answered(decoded->isError() ? rpc::Value(*decoded->error) : decoded->result);
            return PostResult::Answered;
        }
        // A network error after the status line means the connection broke half-way through the answer.
        if (error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError) {
            outcome = RpcOutcome::transportFailure(reply->errorString());
            return PostResult::Lost;
        }
        outcome = RpcOutcome::protocolFailure(QStringLiteral("HTTP %1: %2").arg(status.toInt()).arg(decoded.error));
        return PostResult::Answered;
    }

    outcome = RpcOutcome::transportFailure(reply->errorString());
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::OperationCanceledError:
        // Posting again would fail the same way (or the certificate is not to be trusted).
        return PostResult::Refused;
    default:
        return PostResult::Lost;
    }
}

}  // namespace remote
