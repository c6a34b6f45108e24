#pragma once
// The chat's own connections: each worker thread and the chat window have one, logged in with "binding"="1" (which
// shares the main session instead of displacing it), and every call made after that carries the main session's
// key. The calls go through the session's one executor (attempts, answers, request ids) over this connection,
// under the chat's policy for the answers that concern the session:
// - a worker hands the reconnect dialog to the main thread and waits (waking when it is stopped), and tells the
//   main thread about a session the server ended ("E9999", "E0002") instead of showing anything itself;
// - the chat window calls the reconnect dialog, and the main session's re-login after an ended session, directly;
// - a connection that is stopping makes no further attempt.
// Every call has the chat's time-out. One object serves one thread.

#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"
#include "remote/BusinessCall.h"
#include "remote/CallPolicy.h"
#include "remote/ConnectivityProbe.h"
#include "remote/RpcTransport.h"

#include <QString>

#include <functional>
#include <memory>

class TdmRemoteAccess;

namespace chat {

// The chat's rule, as a policy of the session's executor. A hook left empty does nothing.
class ChatCallPolicy final : public remote::CallPolicy {
public:
    std::function<void()> reconnect;             // the session is logged out: get it back (or give up)
    std::function<void(remote::SessionEnd)> sessionEnd;  // "E9999" / "E0002": the server ended the session
    std::function<bool()> isStopping;            // true: make no further attempt
    std::function<void(const QString&)> debugShow;  // other error texts, in a development run only

    bool stopping() const override { return isStopping && isStopping(); }
    // An expired session gets no silent re-login on a chat connection: the reconnect is asked for at once.
    void sessionExpired() override { run(reconnect); }
    void connectionLost() override { run(reconnect); }
    void sessionEnded(remote::SessionEnd why) override
    {
        if (sessionEnd)
            sessionEnd(why);
    }
    void errorAnswer(const QString& text) override
    {
        if (debugShow)
            debugShow(text);
    }

private:
    static void run(const std::function<void()>& hook)
    {
        if (hook)
            hook();
    }
};

class ChatRpc {
public:
    static constexpr int kTimeoutMs = 30'000;

    ChatRpc(TdmRemoteAccess& session, std::unique_ptr<remote::IRpcTransport> transport,
            std::unique_ptr<remote::IConnectivityProbe> probe, ChatCallPolicy policy);
    // Over HTTP to the main session's server, with the chat's time-out.
    static std::unique_ptr<ChatRpc> overHttp(TdmRemoteAccess& session, ChatCallPolicy policy);
    ~ChatRpc();

    // "Login" on "/$System": binding, corp, user, pass, appkey, code; sent once without a session key. True when
    // the reply is a record with Result True. Takes no session key from the reply.
    bool Login(const QString& corp, const QString& user, const QString& password, rpc::Value& reply);
    // The calls after login, answering like business calls: Accepted for a record with Result True. A call its
    // check kept from being sent is BadArguments with the text the user is shown in `detail`: "业务逻辑名称不能为空！"
    // for a blank business, "输入参数不能为空！" for a blank argument, "找不到准备上传的文件！" for a missing file,
    // "上传文件不能大于5M" for one larger than 5 MiB (exactly 5 MiB is sent).
    remote::BusinessReply business(const QString& business, const ParamText& params);  // "GetData"
    remote::BusinessReply upload(const QString& kind, const QString& title, const QString& fileName,
                                 const QString& content);  // "Upload" of a local file
    remote::BusinessReply download(const QString& fileId);  // "Download" of a file id

    // Ends the call in flight and refuses further ones (from the thread that uses this object).
    void abortInFlight();
    remote::IRpcTransport& transport() { return *m_transport; }

private:
    remote::CallRoute route() { return remote::CallRoute{*m_transport, *m_probe, m_policy}; }

    TdmRemoteAccess& m_session;
    std::unique_ptr<remote::IRpcTransport> m_transport;
    std::unique_ptr<remote::IConnectivityProbe> m_probe;
    ChatCallPolicy m_policy;
};

}  // namespace chat
