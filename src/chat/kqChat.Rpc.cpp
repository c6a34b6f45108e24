/*
 * Binds one chat connection to the main session: each call builds a route from this object's
 * transport, probe and policy and hands it, with the session, to the shared remote functions. The
 * session's executor then runs the attempts. overHttp reads host and port from the session
 * settings, for both an HTTP transport with the 30-second time-out and a TCP probe to the same
 * server.
 */
#include "chat/kqChat.Rpc.h"

#include "remote/kqPublic.Remote.Access.h"

namespace chat {

ChatRpc::ChatRpc(TdmRemoteAccess& session, std::unique_ptr<remote::IRpcTransport> transport,
                 std::unique_ptr<remote::IConnectivityProbe> probe, ChatCallPolicy policy)
    : m_session(session)
    , m_transport(std::move(transport))
    , m_probe(std::move(probe))
    , m_policy(std::move(policy))
{
}

ChatRpc::~ChatRpc() = default;

std::unique_ptr<ChatRpc> ChatRpc::overHttp(TdmRemoteAccess& session, ChatCallPolicy policy)
{
    const remote::RemoteSettings& s = session.settings();
    auto transport = std::make_unique<remote::HttpRpcTransport>(s);
    transport->setTimeoutMs(kTimeoutMs);
    return std::make_unique<ChatRpc>(session, std::move(transport),
                                     std::make_unique<remote::TcpConnectivityProbe>(s.host, s.port), std::move(policy));
}

void ChatRpc::abortInFlight()
{
    // Only an HTTP transport can be aborted; any other transport is left to finish its call.
    if (auto* http = dynamic_cast<remote::HttpRpcTransport*>(m_transport.get()))
        http->abortInFlight();
}

bool ChatRpc::Login(const QString& corp, const QString& user, const QString& password, rpc::Value& reply)
{
    // The route carries this connection's policy, so a failing login reaches the hooks given in
    // its ChatCallPolicy.
    return m_session.BindingLogin(route(), corp, user, password, reply);
}

remote::BusinessReply ChatRpc::business(const QString& business, const ParamText& params)
{
    return remote::callBusiness(m_session, route(), business, params);
}

remote::BusinessReply ChatRpc::upload(const QString& kind, const QString& title, const QString& fileName,
                                      const QString& content)
{
    return remote::uploadFile(m_session, route(), kind, title, fileName, content);
}

remote::BusinessReply ChatRpc::download(const QString& fileId)
{
    return remote::downloadFile(m_session, route(), fileId);
}

}  // namespace chat
