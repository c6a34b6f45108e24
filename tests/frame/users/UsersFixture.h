#pragma once
// Forms of the login users and rights against a scripted server: the session logged in through a fake
// transport whose GetData answers the test decides per business and DataAction; every parameter text sent is
// kept for exact comparison.

#include "frame/UserFormsCommon.h"
#include "platform/widgets/UiServices.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Staff.h"
#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ScriptedTransport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace userstest {

inline const QString kUserGuid = QStringLiteral("11111111-2222-4333-8444-555555555555");
inline const QString kCorpGuid = QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
inline const QString kPassword = QStringLiteral("old123");

inline rpc::Value okAnswer(const QList<rpc::Table>& tables = {})
{
    rpc::Record r{{QStringLiteral("Result"), true}};
    for (int i = 0; i < tables.size(); ++i)
        r.set(QStringLiteral("Dataset") + QString::number(i), tables[i]);
    return r;
}
inline rpc::Value failAnswer()
{
    return rpc::Record{{QStringLiteral("Result"), false}, {QStringLiteral("Message"), QStringLiteral("refused")}};
}

// A table of text columns ("name" or "name:type" with type b for Boolean, i for integer).
inline rpc::Table table(const QStringList& columns, const QList<QList<rpc::Value>>& rows)
{
    return testsupport::ScriptedTransport::table(columns, rows);
}

// The scripted transport of the test support, with what these tests read: the GetData calls by business and
// DataAction, the passwords of the logins, and answers as plain reply values.
class ScriptedServer : public testsupport::ScriptedTransport {
public:
    struct Sent {
        QString business;
        int action = -1;
        QString params;
    };
    QList<Sent> getData;
    QStringList loginPasswords;
    // Answers of (business, DataAction); missing: Result True without tables.
    std::map<std::pair<QString, int>, std::function<rpc::Value(const QString& params)>> answers;

    ScriptedServer()
    {
        userGuid = kUserGuid;
        corpGuid = kCorpGuid;
        userName = QStringLiteral("wang5");
        userShowName = QStringLiteral("王五");
        corpName = QStringLiteral("示例汽修");
        corpShortName = QStringLiteral("示例");
        onCall = [this](const remote::RpcCall& call) { return answer(call); };
    }

    using testsupport::ScriptedTransport::on;
    void on(const QString& business, int action, rpc::Value answer)
    {
        answers[{business, action}] = [answer](const QString&) { return answer; };
    }

    QStringList paramsOf(const QString& business, int action) const
    {
        QStringList out;
        for (const Sent& s : getData)
            if (s.business == business && s.action == action)
                out << s.params;
        return out;
    }

private:
    remote::RpcOutcome answer(const remote::RpcCall& call)
    {
        if (call.method == u"Login")
            loginPasswords << call.params.text(u"pass");
        if (call.method != u"GetData")
            return defaultAnswer(call);
        const QString params = call.params.text(u"Params");
        const QRegularExpression re(QStringLiteral("(?:^|\r\n)DataAction=(\\d+)"));
        const auto m = re.match(params);
        Sent s{call.params.text(u"BusinessName"), m.hasMatch() ? m.captured(1).toInt() : -1, params};
        getData.append(s);
        const auto it = answers.find({s.business, s.action});
        return remote::RpcOutcome::answered(it == answers.end() ? okAnswer() : it->second(params));
    }
};

class AlwaysReachable : public remote::IConnectivityProbe {
public:
    bool isReachable() override { return true; }
};

class UsersFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        context.setServices(ui);
        context.setForms(registry);
        auto transport = std::make_unique<ScriptedServer>();
        net = transport.get();
        remote = std::make_unique<TdmRemoteAccess>(context, std::move(transport), std::make_unique<AlwaysReachable>(),
                                                   remote::RemoteSettings{});
        context.setRemote(*remote);
        ASSERT_TRUE(remote->UserLoginOperate(QStringLiteral("8800000001"), QStringLiteral("wang5"), kPassword));
        net->getData.clear();
        net->loginPasswords.clear();
        ui.clear();
    }
    void TearDown() override
    {
        ResetTerminateRequest();
    }

    // The staff picker of the company administration, as the test plays it.
    void provideStaffPicker(std::function<std::optional<contracts::StaffPicker::Result>()> pick)
    {
        registry.contracts.provide<contracts::StaffPicker>(
            [pick](AppContext&, QWidget*, const contracts::StaffPicker::Input&) { return pick(); });
    }

    QStringList infoBoxes() const
    {
        QStringList out;
        for (const auto& m : ui.messages)
            out << m.caption + u'|' + m.text;
        return out;
    }

    testsupport::FakeUiServices ui;
    forms::FormRegistry registry;
    AppContext context;
    ScriptedServer* net = nullptr;
    std::unique_ptr<TdmRemoteAccess> remote;
};

// Captions as shown: ShowInfoBox is "提示", the standard message dialog has the application title (empty here).
inline QString info(const QString& text)
{
    return QStringLiteral("提示|") + text;
}
inline QString standard(const QString& text)
{
    return QStringLiteral("|") + text;
}

}  // namespace userstest
