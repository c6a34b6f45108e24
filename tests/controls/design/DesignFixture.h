/*
 * Gives the designer tests a logged-in remote access and builders for template and value tables.
 * RemoteFixture::SetUp creates the ScriptedTransport below and hands it to the remote access while
 * keeping a raw pointer in net. It then wires the context to the fake UI and the remote, and logs
 * in, so tests only set net->onGetData and read net->params(). templateTable turns TplRow lists
 * into an rpc::Table with a fixed column set, which fillTemplate copies into a MemTable.
 * fillValues writes value rows, and flushDeletes and controlAt are shared helpers.
 */
#pragma once
// A remote access whose server the test scripts (every GetData recorded, answers chosen per call), and helpers
// to build template and value tables.

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <memory>

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace designtest {

// kPart goes into the PartGUID column of every template row built here and is the default part of
// fillValues rows; kLine is the record id the panel tests give the panel and their value rows.
inline const QString kPart = QStringLiteral("6B1F0C3A-5D2E-4A7B-9C8D-0E1F2A3B4C5D");
inline const QString kLine = QStringLiteral("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");

// The scripted transport of the test support, answering GetData by its parameter text; the logins are not
// recorded, so `sent` holds the design calls alone.
class ScriptedTransport : public testsupport::ScriptedTransport {
public:
    // Answers GetData; the default is Result True without tables.
    std::function<remote::RpcOutcome(const QString& params)> onGetData;

    // Login calls get the base default answer and are never recorded, so the login in
    // RemoteFixture::SetUp leaves sent empty; every other call is appended before it is answered,
    // and GetData goes to onGetData only when one is set.
    remote::RpcOutcome execute(const remote::RpcCall& call) override
    {
        if (call.method == u"Login")
            return defaultAnswer(call);
        sent.append(call);
        if (call.method == u"GetData" && onGetData)
            return onGetData(call.params.text(u"Params"));
        return defaultAnswer(call);
    }

    // The Params texts of the GetData calls, in order.
    QStringList params() const
    {
        QStringList out;
        for (const auto& c : sent)
            if (c.method == u"GetData")
                out << c.params.text(u"Params");
        return out;
    }

    // Wraps a single table as a one-table answer for onGetData callbacks.
    static remote::RpcOutcome withTable(const rpc::Table& t) { return withTables({t}); }
};

// Reports the server reachable on every check the remote access makes.
class AlwaysReachable : public remote::IConnectivityProbe {
public:
    bool isReachable() override { return true; }
};

class RemoteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ownership of the transport moves into the remote access; net keeps a raw pointer that
        // stays valid only while remote lives.
        auto transport = std::make_unique<ScriptedTransport>();
        net = transport.get();
        remote = std::make_unique<TdmRemoteAccess>(context, std::move(transport), std::make_unique<AlwaysReachable>(),
                                                   remote::RemoteSettings{});
        context.setServices(ui);
        context.setRemote(*remote);
        // A fatal assertion in SetUp skips the test body, so no test runs against a remote whose
        // login failed.
        ASSERT_TRUE(remote->UserLoginOperate(QStringLiteral("3100000001"), QStringLiteral("keepr"),
                                             QStringLiteral("pw-1")));
        // Clears the fake UI after the login so tests see only what their own steps cause.
        ui.clear();
    }

    testsupport::FakeUiServices ui;
    AppContext context;
    ScriptedTransport* net = nullptr;
    // Declared after ui and context, remote is destroyed before them, so the objects it was given
    // outlive it.
    std::unique_ptr<TdmRemoteAccess> remote;
};

// One template row.
struct TplRow {
    QString guid;
    int l = 0, t = 0, w = 100, h = 20;
    QVariant type = 1;
    QString caption;
    QString values;
    QVariant sValue;
    QString info;
};

// Each row's cells follow the order of the field list, and PartGUID is always kPart, so all rows
// belong to one part.
inline rpc::Table templateTable(const QList<TplRow>& rows)
{
    rpc::Table t;
    const auto I = FieldType::Integer;
    t.fields = {{QStringLiteral("GUID"), FieldType::Guid, 36}, {QStringLiteral("PartGUID"), FieldType::Guid, 36},
                {QStringLiteral("l"), I, 0},  {QStringLiteral("t"), I, 0},
                {QStringLiteral("w"), I, 0},  {QStringLiteral("h"), I, 0},
                {QStringLiteral("c_type"), I, 0}, {QStringLiteral("c_caption"), FieldType::String, 200},
                {QStringLiteral("c_values"), FieldType::Memo, 0}, {QStringLiteral("c_sValue"), I, 0},
                {QStringLiteral("info"), FieldType::String, 10}};
    for (const TplRow& r : rows) {
        const rpc::Value sValue = r.sValue.isValid() ? rpc::Value(qint64(r.sValue.toInt())) : rpc::Value();
        t.rows.append({r.guid, kPart, r.l, r.t, r.w, r.h, qint64(r.type.toInt()), r.caption, r.values, sValue, r.info});
    }
    return t;
}

inline void fillTemplate(MemTable& table, const QList<TplRow>& rows)
{
    rpc::tableToMemTable(templateTable(rows), table);
}

// n is zero-padded to three digits, so id(7) ends in F007 and id(12) in F012; the ids differ only
// in that tail.
inline QString id(int n)
{
    return QStringLiteral("3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A value table with one row per record: (record id, {field number: value}).
inline void fillValues(MemTable& table, const QList<std::pair<QString, QMap<int, QString>>>& rows,
                       const QString& partId = kPart)
{
    kq::CreateRecordValuesTable(table);
    for (const auto& [record, values] : rows) {
        table.append();
        table.setValue(u"PartGuid", partId);
        table.setValue(u"RecordGUID", record);
        // Each map key n becomes the field named by valueFieldName(n); fields with no key are left
        // unset.
        for (auto it = values.begin(); it != values.end(); ++it)
            table.setValue(kq::valueFieldName(it.key()), it.value());
        table.post();
    }
}

// No event loop runs in these tests, so objects released with deleteLater are deleted only when
// this is called.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns nullptr when index is past the end or the control at that place is not a T.
template <typename T>
T* controlAt(kq::TDesginPanel& panel, int index)
{
    const auto list = panel.designControls();
    return index < list.size() ? dynamic_cast<T*>(list[index].ctl) : nullptr;
}

}  // namespace designtest
