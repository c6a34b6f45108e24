// The one business-call path and its error policy, against the scripted transport: what each kind of answer
// gives the caller, what the user is shown, what goes to the debug log (never the parameter text), and the
// guarded call of a form that is closed while its call waits.

#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/CaptureStderr.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/ScopedEnv.h"

#include <QWidget>

#include <gtest/gtest.h>


using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;
using Status = remote::BusinessReply::Status;

namespace {

const QString kBusiness = u"GetThings"_s;
const QString kSecretValue = u"Pw-secret-9"_s;

// What the debug log received while `action` ran (it writes to stderr).
QByteArray debugLogOf(const std::function<void()>& action)
{
    testsupport::ScopedEnv debug("ORVANE_DEBUG", "1");
    return testsupport::captureStderr(action);
}

ParamText thingParams()
{
    ParamText p;
    p.add(u"DataAction"_s, 3);
    p.add(u"Token"_s, kSecretValue);
    p.add(u"ResultDataset"_s, 1);
    return p;
}

struct PolicyRow {
    const char* name;
    std::function<remote::RpcOutcome()> answer;
    QString business;
    Status status;
    bool replyHandedBack;       // the guarded call answers a reply
    QStringList shown;          // texts the user sees
    QString logged;             // a piece of the debug log line ("" when nothing is logged)
};

class BusinessCallTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.login()); }
    testsupport::ScriptedClient client;
};

TEST_F(BusinessCallTest, ErrorPolicyPerKindOfAnswer)
{
    const QString queryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;
    const rpc::Table rows = ScriptedTransport::table({u"DocEntry"_s, u"Name"_s}, {{u"A-1"_s, u"甲"_s}});
    const QList<PolicyRow> table = {
        {"AcceptedWithTables", [&] { return ScriptedTransport::withTables({rows}); }, kBusiness, Status::Accepted, true,
         {}, {}},
        {"MsgIdAndMsgAnswer", [] { return ScriptedTransport::message(2, u"余额不足"_s); }, kBusiness,
         Status::Accepted, true, {}, {}},
        {"ErrorValue", [] { return ScriptedTransport::errorText(u"table locked"_s); }, kBusiness,
         Status::ErrorAnswer, false, {queryError}, u"business GetThings: error answer (table locked)"_s},
        {"TransportFailure", [] { return ScriptedTransport::dropped(); }, kBusiness, Status::NoAnswer, false,
         {queryError}, u"business GetThings: no answer"_s},
        {"ResultFalse", [] { return ScriptedTransport::refused(u"not yours"_s); }, kBusiness, Status::Refused, false,
         {queryError}, u"business GetThings: refused (not yours)"_s},
        {"BlankBusinessName", [] { return ScriptedTransport::ok(); }, u"  "_s, Status::BadArguments, false,
         {queryError}, u"not sent"_s},
    };
    for (const PolicyRow& row : table) {
        SCOPED_TRACE(row.name);
        client.ui.clear();
        client.net->sent.clear();
        client.net->on(kBusiness, 3, [&](const remote::RpcCall&) { return row.answer(); });

        // The plain call classifies and shows nothing.
        const remote::BusinessReply plain = remote::callBusiness(*client.remote, row.business, thingParams());
        EXPECT_EQ(plain.status, row.status);
        EXPECT_TRUE(client.ui.messages.isEmpty());

        // The guarded call applies the policy.
        QWidget form;
        std::optional<remote::BusinessReply> reply;
        const QByteArray log = debugLogOf(
            [&] { reply = remote::callForForm(&form, client.context, row.business, thingParams()); });
        EXPECT_EQ(reply.has_value(), row.replyHandedBack);
        EXPECT_EQ(client.ui.texts(), row.shown);
        if (row.logged.isEmpty()) {
            EXPECT_TRUE(log.isEmpty()) << log.constData();
        } else {
            EXPECT_TRUE(log.contains(row.logged.toUtf8())) << log.constData();
        }
        EXPECT_FALSE(log.contains(kSecretValue.toUtf8())) << "the parameter text never reaches the log";
    }
}

TEST_F(BusinessCallTest, AcceptedReplyHandsOverItsTablesAndMessageRow)
{
    client.net->on(kBusiness, 3, ScriptedTransport::withTables(
                                     {ScriptedTransport::table({u"MsgID:i"_s, u"Msg"_s}, {{qint64(1), u"完成"_s}}),
                                      ScriptedTransport::table({u"Name"_s}, {{u"甲"_s}, {u"乙"_s}})}));
    const auto reply = remote::callForForm(nullptr, client.context, kBusiness, thingParams());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->datasetCount(), 2);
    EXPECT_TRUE(reply->hasMessage());
    EXPECT_EQ(reply->msgId(), 1);
    EXPECT_EQ(reply->msg(), u"完成"_s);
    EXPECT_EQ(reply->dataset(1).rows.size(), 2);
    EXPECT_TRUE(reply->dataset(5).rows.isEmpty()) << "a table the reply does not carry reads as an empty one";

    // What crossed the wire: the business name and the parameter text as built.
    ASSERT_EQ(client.net->paramsOf(kBusiness, 3).size(), 1);
    EXPECT_EQ(client.net->paramsOf(kBusiness, 3).first(), thingParams());
}

TEST_F(BusinessCallTest, UpdateCallAsksForResultOnly)
{
    ParamText p = thingParams();
    const auto reply = remote::updateForForm(nullptr, client.context, kBusiness, p);
    ASSERT_TRUE(reply);
    EXPECT_EQ(client.net->paramsOf(kBusiness, 3).value(0).value(u"ResultDataset"), u"0"_s);
}

TEST_F(BusinessCallTest, FormClosedWhileTheCallWaitsGetsNothingAndNothingIsShown)
{
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failed call" : "accepted call");
        client.ui.clear();
        auto* form = new QWidget;
        client.net->on(kBusiness, 3, [&](const remote::RpcCall&) {
            delete form;  // the user closed the form while the answer was on its way
            return failing ? ScriptedTransport::errorText(u"late"_s) : ScriptedTransport::ok();
        });
        EXPECT_FALSE(remote::callForForm(form, client.context, kBusiness, thingParams()));
        EXPECT_TRUE(client.ui.messages.isEmpty());
    }
}

TEST_F(BusinessCallTest, CallerNamesItsOwnFailureText)
{
    client.net->on(kBusiness, 3, ScriptedTransport::refused());
    QWidget form;
    EXPECT_FALSE(remote::updateForForm(&form, client.context, kBusiness, thingParams(),
                                       remote::FailureNotice::infoBox(u"保存失败！"_s)));
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages.first().text, u"保存失败！"_s);
    EXPECT_EQ(client.ui.messages.first().caption, u"提示"_s);

    client.ui.clear();
    EXPECT_FALSE(remote::callForForm(&form, client.context, kBusiness, thingParams(), remote::FailureNotice::silent()));
    EXPECT_TRUE(client.ui.messages.isEmpty());
}

}  // namespace
