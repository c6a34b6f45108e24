#pragma once
// Scripted stand-ins for the server connection, the connection probe and the chat client, and a fixture that
// wires them into a TdmRemoteAccess with the fake UI services.

#include "tests/support/FakeUiServices.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMutex>
#include <QStringList>

#include <functional>

namespace remotetest {

inline const QString kCorp = QStringLiteral("8800000001");
inline const QString kUser = QStringLiteral("keepr");
inline const QString kPassword = QStringLiteral("secret-1");

// A transport whose answers the test decides: `onCall` answers every call (the default plays a server that
// accepts every login with a fresh session key and answers every other call with Result True).
class FakeTransport : public remote::IRpcTransport {
public:
    QList<remote::RpcCall> sent;
    std::function<remote::RpcOutcome(const remote::RpcCall&)> onCall;
    int loginCount = 0;

    remote::RpcOutcome execute(const remote::RpcCall& call) override
    {
        sent.append(call);
        if (onCall)
            return onCall(call);
        return defaultAnswer(call);
    }

    remote::RpcOutcome defaultAnswer(const remote::RpcCall& call)
    {
        if (call.method == u"Login")
            return remote::RpcOutcome::answered(loginAccepted());
        return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), true}});
    }

    rpc::Value loginAccepted()
    {
        ++loginCount;
        return rpc::Record{{QStringLiteral("Result"), true},
                           {QStringLiteral("SessionKey"), QStringLiteral("KEY-%1").arg(loginCount)},
                           {QStringLiteral("UserGUID"), QStringLiteral("11111111-2222-4333-8444-555555555555")},
                           {QStringLiteral("UserName"), QStringLiteral("keepr")},
                           {QStringLiteral("UserShowName"), QStringLiteral("管理员")},
                           {QStringLiteral("CorpGUID"), QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE")},
                           {QStringLiteral("CorpName"), QStringLiteral("示例汽修有限公司")},
                           {QStringLiteral("CorpShortName"), QStringLiteral("示例汽修")},
                           {QStringLiteral("DefImeName"), QString()}};
    }

    QList<remote::RpcCall> sentOf(const QString& method) const
    {
        QList<remote::RpcCall> out;
        for (const auto& c : sent)
            if (c.method == method)
                out << c;
        return out;
    }
};

inline remote::RpcOutcome ok()
{
    return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), true}});
}
inline remote::RpcOutcome errorText(const QString& text)
{
    return remote::RpcOutcome::answered(rpc::ErrorText{text});
}
inline remote::RpcOutcome dropped()
{
    return remote::RpcOutcome::transportFailure(QStringLiteral("connection reset"));
}

class FakeProbe : public remote::IConnectivityProbe {
public:
    std::function<bool()> reachable = [] { return true; };
    int probes = 0;
    bool isReachable() override
    {
        ++probes;
        return reachable();
    }
};

class FakeChat : public IChatFacade {
public:
    mutable QMutex lock;
    QStringList calls;
    bool closeFails = false;

    void note(const QString& c)
    {
        QMutexLocker l(&lock);
        calls << c;
    }
    bool ThreadLogin(const QString& corp, const QString& user, const QString&) override
    {
        note(QStringLiteral("ThreadLogin:%1/%2").arg(corp, user));
        return true;
    }
    bool ChatLogin(const QString& corp, const QString& user, const QString&) override
    {
        note(QStringLiteral("ChatLogin:%1/%2").arg(corp, user));
        return true;
    }
    void ChatThreadRelogin() override { note(QStringLiteral("ChatThreadRelogin")); }
    void ChatThreadClose() override
    {
        note(QStringLiteral("ChatThreadClose"));
        if (closeFails)
            throw std::runtime_error("stuck");
    }
    void SuspendThreads() override { note(QStringLiteral("Suspend")); }
    void ResumeThreads() override { note(QStringLiteral("Resume")); }
};

class RemoteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        auto transport = std::make_unique<FakeTransport>();
        auto probe = std::make_unique<FakeProbe>();
        net = transport.get();
        connectivity = probe.get();
        context.chat = withChat ? &chat : nullptr;
        remote = std::make_unique<TdmRemoteAccess>(context, std::move(transport), std::move(probe),
                                                   remote::RemoteSettings{});
        context.remoteAccess = remote.get();
    }
    void TearDown() override { ResetTerminateRequest(); }

    // Logs in through the scripted server and forgets what that sent and showed.
    void login()
    {
        ASSERT_TRUE(remote->UserLoginOperate(kCorp, kUser, kPassword));
        net->sent.clear();
        ui.clear();
    }

    QStringList sessionKeysSent(const QString& method) const
    {
        QStringList out;
        for (const auto& c : net->sentOf(method))
            out << c.params.text(u"SessionKey");
        return out;
    }

    bool withChat = true;
    testsupport::FakeUiServices ui;
    FakeChat chat;
    AppContext context;
    FakeTransport* net = nullptr;
    FakeProbe* connectivity = nullptr;
    std::unique_ptr<TdmRemoteAccess> remote;
};

}  // namespace remotetest
