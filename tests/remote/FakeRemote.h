#pragma once
// Scripted stand-ins for the server connection, the connection probe and the chat client, and a fixture that
// wires them into a TdmRemoteAccess with the fake UI services.

#include "tests/support/FakeUiServices.h"
#include "tests/support/ScriptedTransport.h"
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

// The account that login() uses, so tests and scripted answers can match on these exact strings.
inline const QString kCorp = QStringLiteral("8800000001");
inline const QString kUser = QStringLiteral("keepr");
inline const QString kPassword = QStringLiteral("secret-1");

// The scripted transport and probe of the test support, under the names these tests know.
using FakeTransport = testsupport::ScriptedTransport;
using FakeProbe = testsupport::ScriptedProbe;

// A successful answer whose record carries Result = true.
inline remote::RpcOutcome ok()
{
    return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), true}});
}
// An answer that did arrive but carries an error text, unlike dropped(), which has no answer at
// all.
inline remote::RpcOutcome errorText(const QString& text)
{
    return remote::RpcOutcome::answered(rpc::ErrorText{text});
}
// A transport failure, as if the connection had been reset before any reply came.
inline remote::RpcOutcome dropped()
{
    return remote::RpcOutcome::transportFailure(QStringLiteral("connection reset"));
}

class FakeChat : public IChatFacade {
public:
    // Guards calls; note() takes it because chat methods may be called from a thread other than
    // the test's.
    mutable QMutex lock;
    QStringList calls;
    // When set, ChatThreadClose still records its call first and then throws, so a test can check
    // both the attempt and how the caller copes with the failure.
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

    int Chat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID, const QString& order,
             int lever, int chattype, const QString& chatCropGUID, const QString& orderCaption) override
    {
        note(QStringLiteral("Chat:%1/%2/%3/%4/%5/%6/%7/%8")
                 .arg(chatguid, CorpGUID, DesUserGUID, order, QString::number(lever), QString::number(chattype),
                      chatCropGUID, orderCaption));
        return 0;
    }
    remote::BusinessReply HWXOutSend(const QString& caption, const QString& content, const QString& orderId,
                                     int lever, const QString& hintUser, int ordertype) override
    {
        note(QStringLiteral("HWXOutSend:%1/%2/%3/%4/%5/%6")
                 .arg(caption, content, orderId, QString::number(lever), hintUser, QString::number(ordertype)));
        return {remote::BusinessReply::Status::Accepted, {}, {}};
    }
    // Returns serviceStaff, which stays empty unless a test sets it.
    QString GetSievID(int kind) override
    {
        note(QStringLiteral("GetSievID:%1").arg(kind));
        return serviceStaff;
    }
    // Records the action and always reports failure.
    bool OpenUserData(MemTable&, MemTable&, const QString& action) override
    {
        note(QStringLiteral("OpenUserData:%1").arg(action));
        return false;
    }
    void ShowFrmMsgList() override { note(QStringLiteral("ShowFrmMsgList")); }

    QString serviceStaff;
};

class RemoteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset both before and after each test so one test's terminate request is never seen by
        // the next.
        ResetTerminateRequest();
        auto transport = std::make_unique<FakeTransport>();
        auto probe = std::make_unique<FakeProbe>();
        net = transport.get();
        connectivity = probe.get();
        // With withChat false the context gets no chat at all, rather than a chat that does
        // nothing.
        context.setChat(withChat ? &chat : nullptr);
        remote = std::make_unique<TdmRemoteAccess>(context, std::move(transport), std::move(probe),
                                                   remote::RemoteSettings{});
        context.setServices(ui);
        context.setRemote(*remote);
    }
    void TearDown() override { ResetTerminateRequest(); }

    // Logs in through the scripted server and forgets what that sent and showed.
    void login()
    {
        ASSERT_TRUE(remote->UserLoginOperate(kCorp, kUser, kPassword));
        // Clears what login sent and showed, so a test's counts and texts cover only the calls
        // that follow.
        net->sent.clear();
        ui.clear();
    }

    // One SessionKey per sent call of the given method, taken from that call's parameters.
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
