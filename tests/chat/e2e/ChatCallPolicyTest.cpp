// A chat connection's calls against the real server go through the session's executor under the chat's policy: an
// expired session or a lost server asks for the reconnect once and sends again, a login elsewhere tells the chat
// and stops, and a connection that is stopping makes no further attempt and asks for nothing.

#include "chat/kqChat.Rpc.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The chat connection's transport as the executor uses it: every attempt of a business call is noted with the
// session key it carried, then sent over HTTP.
class PolicyAttempts final : public remote::IRpcTransport {
public:
    explicit PolicyAttempts(std::unique_ptr<remote::IRpcTransport> http)
        : m_http(std::move(http))
    {
    }
    remote::RpcOutcome execute(const remote::RpcCall& call) override
    {
        if (call.method == u"GetData")
            keys.append(call.params.text(u"SessionKey"));
        return m_http->execute(call);
    }
    QStringList keys;

private:
    std::unique_ptr<remote::IRpcTransport> m_http;
};

enum class PolicyBefore { ExpireSession, LoginElsewhere, StopServer };

struct PolicyCase {
    const char* name;
    PolicyBefore before;
    bool stopping;
    int attempts;
    int reconnects;
    int offline;
    remote::BusinessReply::Status status;
    QString detail;
    bool loggedInAfter;
};

using Status = remote::BusinessReply::Status;

}  // namespace

TEST(ChatCallPolicyEndToEnd, SessionAnswersFollowTheChatRuleThroughTheSessionsExecutor)
{
    const PolicyCase cases[] = {
        {"expired_reconnects_then_retries_once", PolicyBefore::ExpireSession, false, 2, 1, 0, Status::Accepted, {},
         true},
        {"server_lost_reconnects_then_retries_once", PolicyBefore::StopServer, false, 2, 1, 0, Status::Accepted, {},
         true},
        {"logged_in_elsewhere_goes_offline_without_retry", PolicyBefore::LoginElsewhere, false, 1, 0, 1,
         Status::ErrorAnswer, u"E9999"_s, false},
        {"stopping_expired_no_reconnect_no_retry", PolicyBefore::ExpireSession, true, 1, 0, 0, Status::ErrorAnswer,
         u"E0001"_s, false},
        {"stopping_server_lost_no_reconnect_no_retry", PolicyBefore::StopServer, true, 1, 0, 0, Status::NoAnswer, {},
         true},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LoggedInClient client;
        ASSERT_TRUE(client.start(testsupport::demo::kCorp, testsupport::demo::kUser,
                                 testsupport::demo::kUserPassword))
            << qPrintable(client.ui.lastText());
        TdmRemoteAccess& session = *client.remote;

        int reconnects = 0;
        int offline = 0;
        chat::ChatCallPolicy policy;
        policy.isStopping = [&] { return c.stopping; };
        policy.reconnect = [&] {
            ++reconnects;
            // What the reconnect dialog's "重新登录" does once the server is there again.
            if (!client.srv.isRunning()) {
                ASSERT_TRUE(client.srv.start());
            }
            EXPECT_EQ(session.ReloginDialog(), remote::ReloginResult::Accepted);
        };
        policy.sessionEnd = [&](remote::SessionEnd) { ++offline; };
        const remote::RemoteSettings& settings = session.settings();
        auto attempts = std::make_unique<PolicyAttempts>(std::make_unique<remote::HttpRpcTransport>(settings));
        PolicyAttempts& sent = *attempts;
        chat::ChatRpc rpc(session, std::move(attempts),
                          std::make_unique<remote::TcpConnectivityProbe>(settings.host, settings.port), policy);
        rpc::Value login;
        ASSERT_TRUE(rpc.Login(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword,
                              login));

        const QString keyBefore = session.SessionKey();
        switch (c.before) {
        case PolicyBefore::ExpireSession:
            client.srv.sessions().expire(keyBefore);
            break;
        case PolicyBefore::LoginElsewhere:
            ASSERT_FALSE(client.srv.loginDemoUser().isEmpty());
            break;
        case PolicyBefore::StopServer:
            client.srv.stop();
            break;
        }

        ParamText params;
        params.add(u"MyUserGUID"_s, session.UserGUID())
            .add(u"MyCropGUID"_s, session.CorpGUID())
            .setResultDataset(true);
        const remote::BusinessReply reply = rpc.business(u"HWX_QryMsg"_s, params);

        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.detail, c.detail);
        EXPECT_EQ(sent.keys.size(), c.attempts);
        EXPECT_EQ(reconnects, c.reconnects);
        EXPECT_EQ(offline, c.offline);
        EXPECT_EQ(session.UserLogin(), c.loggedInAfter);
        ASSERT_FALSE(sent.keys.isEmpty());
        EXPECT_EQ(sent.keys.first(), keyBefore);
        if (c.attempts > 1) {
            EXPECT_EQ(sent.keys.last(), session.SessionKey()) << "the retry carries the session as it is now";
        }
        // The chat's connection shows nothing itself: the reconnect and the notice are its hooks' business.
        EXPECT_TRUE(client.ui.messages.isEmpty()) << qPrintable(client.ui.lastText());
        EXPECT_TRUE(client.ui.dialogsRun.isEmpty());
    }
}
