#include "chat/kqChat.Rpc.h"

#include "remote/BusinessCall.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatRpc, "orvane.chat.rpc")

namespace chat {

namespace {
const QString kBlankInput = QStringLiteral("输入参数不能为空！");
const QString kUploadMissing = QStringLiteral("找不到准备上传的文件！");
const QString kUploadTooLarge = QStringLiteral("上传文件不能大于5M");
}  // namespace

ChatRpc::ChatRpc(TdmRemoteAccess& session, std::unique_ptr<remote::IRpcTransport> transport,
                 std::unique_ptr<remote::IConnectivityProbe> probe, RpcHooks hooks)
    : m_session(session)
    , m_transport(std::move(transport))
    , m_probe(std::move(probe))
    , m_hooks(std::move(hooks))
{
}

ChatRpc::~ChatRpc() = default;

std::unique_ptr<ChatRpc> ChatRpc::overHttp(TdmRemoteAccess& session, RpcHooks hooks)
{
    const remote::RemoteSettings& s = session.settings();
    auto transport = std::make_unique<remote::HttpRpcTransport>(s);
    transport->setTimeoutMs(kTimeoutMs);
    return std::make_unique<ChatRpc>(session, std::move(transport),
                                     std::make_unique<remote::TcpConnectivityProbe>(s.host, s.port), std::move(hooks));
}

void ChatRpc::abortInFlight()
{
    if (auto* http = dynamic_cast<remote::HttpRpcTransport*>(m_transport.get()))
        http->abortInFlight();
}

bool ChatRpc::Login(const QString& corp, const QString& user, const QString& password, rpc::Value& reply)
{
    reply = rpc::Value();
    const remote::RemoteSettings& s = m_session.settings();
    remote::RpcCall call{remote::kSystemModule,
                         QStringLiteral("Login"),
                         rpc::Record{{QStringLiteral("binding"), QStringLiteral("1")},
                                     {QStringLiteral("corp"), corp},
                                     {QStringLiteral("user"), user},
                                     {QStringLiteral("pass"), password},
                                     {QStringLiteral("appkey"), s.appKey},
                                     {QStringLiteral("code"), s.edition}},
                         remote::newRequestId()};
    const remote::RpcOutcome outcome = m_transport->execute(call);
    if (!outcome.isReply())
        return false;
    reply = outcome.reply;
    return reply.isRecord() && reply.record().boolean(u"Result");
}

bool ChatRpc::execute(remote::RpcCall& call, rpc::Value& reply, bool& retry)
{
    retry = false;
    if (!m_session.UserLogin())
        return false;
    call.params.set(QStringLiteral("SessionKey"), m_session.SessionKey());
    const remote::RpcOutcome outcome = m_transport->execute(call);
    const bool stopping = m_hooks.stopping && m_hooks.stopping();
    if (outcome.isReply()) {
        reply = outcome.reply;
        if (!reply.isError())
            return true;
        const QString code = reply.errorText();
        if (code == TdmRemoteAccess::kSessionExpired) {
            m_session.setUserLogin(false);
            if (!stopping && m_hooks.reconnect)
                m_hooks.reconnect();
            retry = !stopping;
        } else if (code == TdmRemoteAccess::kSessionDisplaced) {
            m_session.setUserLogin(false);
            if (m_hooks.forcedOffline)
                m_hooks.forcedOffline();
        } else {
            qCDebug(lcChatRpc) << call.method << "answered with an error text";
            if (m_hooks.debugShow)
                m_hooks.debugShow(code);
        }
        return false;
    }
    qCInfo(lcChatRpc) << call.method << "got no answer:" << outcome.detail;
    if (stopping)
        return false;
    if (outcome.isTransportFailure()) {
        m_session.setUserLogin(m_probe && m_probe->isReachable());
        if (!m_session.UserLogin() && m_hooks.reconnect)
            m_hooks.reconnect();
        retry = !(m_hooks.stopping && m_hooks.stopping());
    }
    return false;
}

bool ChatRpc::callWithSession(const QString& module, const QString& method, const rpc::Record& params,
                              rpc::Value& reply)
{
    reply = rpc::Value();
    remote::RpcCall call{module, method, {}, remote::newRequestId()};
    bool result = false;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        call.params = params;
        rpc::Value answer;
        bool retry = false;
        const bool answered = execute(call, answer, retry);
        if (!answer.isNull())
            reply = answer;
        result = answered && answer.isRecord() && answer.record().boolean(u"Result");
        if (!retry)
            break;
    }
    return result;
}

remote::BusinessReply ChatRpc::business(const QString& business, const ParamText& params)
{
    if (business.trimmed().isEmpty())
        return remote::notSent(remote::BusinessReply::Status::BadArguments, QStringLiteral("业务逻辑名称不能为空！"));
    rpc::Value reply;
    const bool accepted = callWithSession(remote::kBusinessModule, QStringLiteral("GetData"),
                                          rpc::Record{{QStringLiteral("BusinessName"), business},
                                                      {QStringLiteral("Params"), params.text()}},
                                          reply);
    return remote::answered(accepted, std::move(reply));
}

remote::BusinessReply ChatRpc::upload(const QString& kind, const QString& title, const QString& fileName,
                                      const QString& content)
{
    const auto refused = [](const QString& text) {
        return remote::notSent(remote::BusinessReply::Status::BadArguments, text);
    };
    if (kind.trimmed().isEmpty() || title.trimmed().isEmpty() || fileName.trimmed().isEmpty())
        return refused(kBlankInput);
    const QFileInfo info(fileName);
    if (!info.isFile())
        return refused(kUploadMissing);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refused(kUploadMissing);
    if (info.size() > kMaxUploadBytes)
        return refused(kUploadTooLarge);
    const QByteArray bytes = file.read(kMaxUploadBytes + 1);
    if (bytes.size() > kMaxUploadBytes)  // grew after the size check
        return refused(kUploadTooLarge);
    rpc::Value reply;
    const bool accepted = callWithSession(remote::kSystemModule, QStringLiteral("Upload"),
                                          rpc::Record{{QStringLiteral("KindID"), kind},
                                                      {QStringLiteral("Title"), title},
                                                      {QStringLiteral("FileName"), info.fileName()},
                                                      {QStringLiteral("PostContent"), content},
                                                      {QStringLiteral("FileStream"), bytes}},
                                          reply);
    return remote::answered(accepted, std::move(reply));
}

remote::BusinessReply ChatRpc::download(const QString& fileId)
{
    if (fileId.trimmed().isEmpty())
        return remote::notSent(remote::BusinessReply::Status::BadArguments, kBlankInput);
    rpc::Value reply;
    const bool accepted = callWithSession(remote::kSystemModule, QStringLiteral("Download"),
                                          rpc::Record{{QStringLiteral("FileID"), fileId}}, reply);
    return remote::answered(accepted, std::move(reply));
}

namespace {

// The raising form of an answer, for the callers that still take the argument checks as an exception.
bool raisedOrRead(remote::BusinessReply answer, rpc::Value& reply)
{
    if (answer.status == remote::BusinessReply::Status::BadArguments)
        throw remote::RemoteError(answer.detail);
    reply = std::move(answer.value);
    return answer.ok();
}

}  // namespace

bool ChatRpc::CallBusiness(const QString& business, const ParamText& params, rpc::Value& reply)
{
    return raisedOrRead(this->business(business, params), reply);
}

bool ChatRpc::UploadFile(const QString& kind, const QString& title, const QString& fileName, const QString& content,
                         rpc::Value& reply)
{
    reply = rpc::Value();
    return raisedOrRead(upload(kind, title, fileName, content), reply);
}

bool ChatRpc::DownloadFile(const QString& fileId, rpc::Value& reply)
{
    reply = rpc::Value();
    return raisedOrRead(download(fileId), reply);
}

}  // namespace chat
