#pragma once
// The one scripted stand-in for the server connection: a transport whose answers the test decides, per business
// and DataAction or per call, and that records everything sent.
//
//     testsupport::ScriptedTransport* net = …;           // handed to TdmRemoteAccess (see ScriptedClient)
//     net->on(u"GetUserInfo"_s, 1, ScriptedTransport::withTables({table}));
//     net->on(u"GetUserInfo"_s, 2, ScriptedTransport::errorText(u"E1234"_s));
//     net->on(u"GetUserInfo"_s, 3, ScriptedTransport::dropped());
//     … EXPECT_EQ(net->paramsOf(u"GetUserInfo"_s, 1).value(0).value(u"DocEntry"), u"…"_s);
//
// A login is accepted with a fresh session key unless `onLogin` says otherwise; a call without a script answers
// `fallback` (Result True without tables unless the test changes it). `onCall` takes over every call when set.

#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"
#include "remote/ConnectivityProbe.h"
#include "remote/RpcTransport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>

namespace testsupport {

class ScriptedTransport : public remote::IRpcTransport {
public:
    using Answer = std::function<remote::RpcOutcome(const remote::RpcCall&)>;

    // ---- answers ----------------------------------------------------------------------------------------------
    static remote::RpcOutcome ok() { return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), true}}); }
    static remote::RpcOutcome refused(const QString& message = {})
    {
        return remote::RpcOutcome::answered(
            rpc::Record{{QStringLiteral("Result"), false}, {QStringLiteral("Message"), message}});
    }
    static remote::RpcOutcome withTables(const QList<rpc::Table>& tables)
    {
        rpc::Record r{{QStringLiteral("Result"), true}, {QStringLiteral("ResultCount"), int(tables.size())}};
        for (qsizetype i = 0; i < tables.size(); ++i)
            r.set(QStringLiteral("Dataset") + QString::number(i), tables[i]);
        return remote::RpcOutcome::answered(std::move(r));
    }
    // The MsgID/Msg row some businesses answer in Dataset0.
    static remote::RpcOutcome message(qint64 msgId, const QString& msg)
    {
        rpc::Table t;
        t.fields = {{QStringLiteral("MsgID"), FieldType::Integer, 0}, {QStringLiteral("Msg"), FieldType::String, 500}};
        t.rows = {{rpc::Value(msgId), rpc::Value(msg)}};
        return withTables({t});
    }
    static remote::RpcOutcome errorText(const QString& text) { return remote::RpcOutcome::answered(rpc::ErrorText{text}); }
    static remote::RpcOutcome dropped() { return remote::RpcOutcome::transportFailure(QStringLiteral("connection reset")); }

    // A table from "Name" / "Name:i" (integer) / "Name:b" (Boolean) / "Name:c" (currency) columns.
    static rpc::Table table(const QStringList& columns, const QList<QList<rpc::Value>>& rows);

    // ---- scripts ----------------------------------------------------------------------------------------------
    // Answers every GetData of the business with this DataAction (-1: any DataAction).
    void on(const QString& business, int dataAction, remote::RpcOutcome answer)
    {
        m_scripts[{business, dataAction}] = [answer](const remote::RpcCall&) { return answer; };
    }
    void on(const QString& business, int dataAction, Answer answer) { m_scripts[{business, dataAction}] = std::move(answer); }
    // Answers every call in place of the scripts; it may hand a call on to defaultAnswer().
    std::function<remote::RpcOutcome(const remote::RpcCall&)> onCall;
    // The scripted answer: the login, then the business scripts, then `fallback`.
    remote::RpcOutcome defaultAnswer(const remote::RpcCall& call);
    // Answers the logins; the default accepts with a fresh session key.
    Answer onLogin;
    remote::RpcOutcome fallback = ok();

    // The record of an accepted login (session key "KEY-<n>").
    rpc::Record loginAccepted();
    QString userGuid = QStringLiteral("11111111-2222-4333-8444-555555555555");
    QString corpGuid = QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    QString userName = QStringLiteral("keepr");
    QString userShowName = QStringLiteral("管理员");
    QString corpName = QStringLiteral("示例汽修有限公司");
    QString corpShortName = QStringLiteral("示例汽修");

    // ---- what was sent ----------------------------------------------------------------------------------------
    QList<remote::RpcCall> sent;
    int loginCount = 0;

    QList<remote::RpcCall> sentOf(const QString& method) const;
    // The parameter texts of the GetData calls of a business (and DataAction; -1: any), in order.
    QList<ParamText> paramsOf(const QString& business, int dataAction = -1) const;
    // "Business/DataAction" of every GetData, in order.
    QStringList businessesSent() const;

    remote::RpcOutcome execute(const remote::RpcCall& call) override;

private:
    std::map<std::pair<QString, int>, Answer> m_scripts;
};

// A connection probe whose answer the test decides (reachable unless told otherwise).
class ScriptedProbe : public remote::IConnectivityProbe {
public:
    std::function<bool()> reachable = [] { return true; };
    int probes = 0;
    bool isReachable() override
    {
        ++probes;
        return reachable();
    }
};

}  // namespace testsupport
