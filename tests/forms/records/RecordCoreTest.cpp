// The shared record-dialog, list and picker mechanics against the scripted server: what GetDetail asks, that a
// load leaves no change, that a save sends only the tables with changes (and nothing when none changed), that a
// failed save keeps its changes and a retried append stays one insert, the number request, the ordered checks,
// the delete command and the picker's search kinds.

#include "forms/records/ManageListCore.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/MemTable.h"
#include "tests/support/ClientFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// The business that every scripted call here goes to.
const QString kBusiness = u"GetCarOwnCompanyKH"_s;

// An empty company table by default, which is enough to give a MemTable its fields.
rpc::Table companyTable(const QList<QList<rpc::Value>>& rows = {})
{
    return ScriptedTransport::table({u"DocEntry"_s, u"Name"_s, u"AcctType:i"_s}, rows);
}

rpc::Table personTable(const QList<QList<rpc::Value>>& rows = {})
{
    return ScriptedTransport::table({u"DatarowID"_s, u"DocEntry"_s, u"DirtName"_s}, rows);
}

// The change logs an UpdateData call carried, by table name.
QStringList tablesOf(const remote::RpcCall& call)
{
    QStringList names;
    // UpdateCount gives how many TableName entries follow, numbered from 0.
    const qint64 n = call.params.value(u"UpdateCount"_s).toInteger();
    for (qint64 i = 0; i < n; ++i)
        names << call.params.text(QString(u"TableName"_s + QString::number(i)));
    return names;
}

// A logged-in client and a dialog core watching two tables: MCOC keyed on DocEntry and MCOC1 keyed
// on DatarowID.
struct Fixture {
    testsupport::ScriptedClient client;
    QWidget dialog;
    MemTable company;
    MemTable persons;
    // Declared after the tables it watches, so it is destroyed before them.
    records::RecordDialogCore core{client.context, &dialog, kBusiness};

    Fixture()
    {
        // Every scripted call below needs the login.
        EXPECT_TRUE(client.login());
        core.monitor(u"MCOC"_s, u"DocEntry"_s, &company);
        core.monitor(u"MCOC1"_s, u"DatarowID"_s, &persons);
    }
};

}  // namespace

TEST(RecordDialogCore, GetDetailAsksEditOrTemplateAndLoadingIsNoChange)
{
    Fixture f;
    // DataAction 2 of the business answers with one company row and one person row.
    f.client.net->on(kBusiness, 2,
                     ScriptedTransport::withTables({companyTable({{u"ID-1"_s, u"运通车队"_s, qint64(0)}}),
                                                    personTable({{u"P-1"_s, u"ID-1"_s, u"李四"_s}})}));
    // Editing asks for the record with action 2 and the given keys.
    f.core.TableAction = taEdit;
    ParamText keys;
    keys.add(u"DocEntry"_s, u"ID-1"_s);
    const auto reply = f.core.GetDetail(keys);
    ASSERT_TRUE(reply);
    EXPECT_EQ(f.client.net->paramsOf(kBusiness).value(0).text(), u"DataAction=2\r\nDocEntry=ID-1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(records::resultCount(*reply), 2);
    // Loading the two answer tables into watched tables records no change.
    records::loadDataset(*reply, 0, f.company);
    records::loadDataset(*reply, 1, f.persons);
    EXPECT_EQ(f.persons.recordCount(), 1);
    EXPECT_FALSE(f.core.hasChanges());
    // Nothing changed: saved without a call.
    EXPECT_TRUE(f.core.SaveChanges());
    EXPECT_TRUE(f.client.net->sentOf(u"UpdateData"_s).isEmpty());

    f.core.TableAction = taAppend;
    // Appending asks with action 1 and drops the keys.
    EXPECT_EQ(f.core.detailParams(keys).text(), u"DataAction=1\r\nResultDataset=1\r\n"_s);
}

TEST(RecordDialogCore, FailedLoadShowsTheQueryErrorInTheMessageDialog)
{
    Fixture f;
    // GetDetail here goes out as action 1, and the script refuses that request.
    f.client.net->on(kBusiness, 1, ScriptedTransport::refused());
    EXPECT_FALSE(f.core.GetDetail({}));
    // The failure shows the fixed query-error text in the message dialog.
    EXPECT_EQ(f.client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
}

TEST(RecordDialogCore, SendsOnlyChangedTablesInOrderAndKeepsAFailedSaveForTheRetry)
{
    Fixture f;
    // An empty company answer gives the company table its fields; the persons table gets its
    // fields by hand below.
    f.client.net->on(kBusiness, 1, ScriptedTransport::withTables({companyTable()}));
    const auto reply = f.core.GetDetail({});
    ASSERT_TRUE(reply);
    records::loadDataset(*reply, 0, f.company);
    f.persons.setFieldDefs(FieldDefs{{u"DatarowID"_s, FieldType::String, 36}, {u"DocEntry"_s, FieldType::String, 36}});
    f.persons.open();

    // On the still empty table, this begins a row whose DocEntry, read next, is the id the retry
    // must keep.
    ASSERT_TRUE(f.core.beginWrite(f.company, u"DocEntry"_s));
    const QString id = f.company.value(0, u"DocEntry"_s).toString();
    f.company.setValue(u"Name"_s, u"运通车队"_s);
    ASSERT_TRUE(f.company.post());
    // Only the changed table and its key are pending.
    EXPECT_EQ(f.core.pendingTables(), u"MCOC"_s);
    EXPECT_EQ(f.core.pendingKeys(), u"DocEntry"_s);

    // The first save fails with an error answer: its text is shown as it stands and the change stays.
    int updates = 0;
    // Only the first UpdateData is answered with an error text; every other call gets the default
    // answer.
    f.client.net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"UpdateData"_s && ++updates == 1)
            return ScriptedTransport::errorText(u"字段内容超过长度限制：Name"_s);
        return f.client.net->defaultAnswer(call);
    };
    EXPECT_FALSE(f.core.SaveChanges());
    EXPECT_EQ(f.client.ui.lastText(), u"字段内容超过长度限制：Name"_s);
    // The failed save keeps its pending change.
    EXPECT_TRUE(f.core.hasChanges());

    // The user saves again: the same row is written again, not a second one.
    EXPECT_FALSE(f.core.beginWrite(f.company, u"DocEntry"_s));
    f.company.setValue(u"Name"_s, u"运通"_s);
    ASSERT_TRUE(f.company.post());
    EXPECT_EQ(f.company.recordCount(), 1);
    EXPECT_TRUE(f.core.SaveChanges());
    const auto sent = f.client.net->sentOf(u"UpdateData"_s);
    ASSERT_EQ(sent.size(), 2);
    // The second save carries MCOC alone.
    EXPECT_EQ(tablesOf(sent[1]), QStringList{u"MCOC"_s});
    const auto log = rpc::deltaFromValue(sent[1].params.value(u"Delta0"_s));
    ASSERT_TRUE(log);
    // Both edits go as one insert of the same id with the latest name.
    EXPECT_EQ(log->actions, QList<int>{rpc::Delta::Insert});
    ASSERT_EQ(log->images.rows.size(), 1);
    EXPECT_EQ(log->images.rows[0][log->images.fieldIndex(u"DocEntry")].toText(), id);
    EXPECT_EQ(log->images.rows[0][log->images.fieldIndex(u"Name")].toText(), u"运通"_s);
    // A successful save leaves nothing pending.
    EXPECT_FALSE(f.core.hasChanges());

    // A person added afterwards goes alone.
    f.persons.append();
    f.persons.setValue(u"DatarowID"_s, u"P-9"_s);
    f.persons.setValue(u"DocEntry"_s, id);
    f.persons.post();
    EXPECT_EQ(f.core.pendingTables(), u"MCOC1"_s);
    EXPECT_EQ(f.core.pendingKeys(), u"DatarowID"_s);
}

TEST(RecordDialogCore, SaveFailuresReachTheUserAsTheyCameAndTheChangesStay)
{
    struct Case {
        const char* name;
        QString serverTable;  // blank: the save's own check refuses it before sending
        bool showRefusal;
        std::function<remote::RpcOutcome()> answer;
        QStringList shown;
        QString kept;  // lastErrorAnswer()
        int sent;
    };
    // Each case shows what a failed save displays and keeps in lastErrorAnswer. A blank table name
    // is refused before anything is sent, and an error answer is shown as it came. A refusal is
    // shown only with showRefusal on, yet it is kept either way.
    const Case cases[] = {
        {"blank_table_refused_before_sending", u" "_s, false, {}, {u"传入参数不能为空。"_s}, u"传入参数不能为空。"_s, 0},
        {"error_answer", u"MCOC"_s, false, [] { return ScriptedTransport::errorText(u"数据库写入失败"_s); },
         {u"数据库写入失败"_s}, u"数据库写入失败"_s, 1},
        {"refusal_kept_quiet", u"MCOC"_s, false, [] { return ScriptedTransport::refused(u"单位名称已存在。"_s); }, {},
         u"单位名称已存在。"_s, 1},
        {"refusal_shown", u"MCOC"_s, true, [] { return ScriptedTransport::refused(u"单位名称已存在。"_s); },
         {u"单位名称已存在。"_s}, u"单位名称已存在。"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedClient client;
        ASSERT_TRUE(client.login());
        QWidget dialog;
        MemTable company;
        records::RecordDialogCore core{client.context, &dialog, kBusiness};
        // The case's table name; a blank one trips the save's own check.
        core.monitor(c.serverTable, u"DocEntry"_s, &company);
        core.setShowRefusalReason(c.showRefusal);
        company.setFieldDefs(FieldDefs{{u"DocEntry"_s, FieldType::String, 36}, {u"Name"_s, FieldType::String, 60}});
        company.open();
        ASSERT_TRUE(core.beginWrite(company, u"DocEntry"_s));
        company.setValue(u"Name"_s, u"运通车队"_s);
        ASSERT_TRUE(company.post());
        // Every call of this client gets the case's answer. The first case has no answer and fails
        // before sending.
        if (c.answer)
            client.net->onCall = [&](const remote::RpcCall&) { return c.answer(); };
        // Messages from setup do not count.
        client.ui.clear();

        EXPECT_FALSE(core.SaveChanges());
        EXPECT_EQ(client.ui.texts(), c.shown);
        EXPECT_EQ(core.lastErrorAnswer(), c.kept);
        EXPECT_EQ(client.net->sentOf(u"UpdateData"_s).size(), c.sent);
        // Every failure keeps the change for another save.
        EXPECT_TRUE(core.hasChanges());
    }
}

TEST(RecordDialogCore, NumberRequestAndItsRefusal)
{
    Fixture f;
    // Action 6 goes out with the id as DocEntry and ResultDataset=0. The default answer passes and
    // shows nothing.
    EXPECT_TRUE(f.core.requestNumber(6, u"ID-1"_s, u"生成车辆单位编码失败，请联系青枫鹿：400-613-2870"_s));
    EXPECT_EQ(f.client.net->paramsOf(kBusiness, 6).value(0).text(), u"DataAction=6\r\nDocEntry=ID-1\r\nResultDataset=0\r\n"_s);
    EXPECT_TRUE(f.client.ui.messages.isEmpty());
    f.client.net->on(kBusiness, 6, ScriptedTransport::refused());
    // A refusal shows the failure text given to the call.
    EXPECT_FALSE(f.core.requestNumber(6, u"ID-1"_s, u"生成车辆单位编码失败，请联系青枫鹿：400-613-2870"_s));
    EXPECT_EQ(f.client.ui.lastText(), u"生成车辆单位编码失败，请联系青枫鹿：400-613-2870"_s);
}

TEST(RecordChecks, FirstFailureIsShownFocusedAndFollowedUp)
{
    testsupport::ScriptedClient client;
    QWidget dialog;
    auto* name = new QLineEdit(&dialog);
    auto* mail = new QLineEdit(&dialog);
    dialog.show();
    int followUps = 0;
    int laterChecks = 0;
    // Checks run in order and stop at the first failure. Its text is shown with the InfoBox
    // caption, its follow-up runs, and the third check never runs.
    const bool passed = records::runChecks(
        client.ui, &dialog, records::Notice::InfoBox,
        {[] { return std::optional<records::Failure>(); },
         [&]() -> std::optional<records::Failure> { return records::Failure{u"请输入车辆单位名称"_s, mail, [&] { ++followUps; }}; },
         [&]() -> std::optional<records::Failure> { ++laterChecks; return records::Failure{u"later"_s, name}; }});
    EXPECT_FALSE(passed);
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"请输入车辆单位名称"_s);
    EXPECT_EQ(client.ui.messages[0].caption, u"提示"_s);
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(laterChecks, 0);
    // An empty list of checks passes.
    EXPECT_TRUE(records::runChecks(client.ui, &dialog, records::Notice::MessageBox, {}));
}

// A check that waits for the server may see its dialog closed meanwhile (its failure then says the call failed):
// nothing is shown over the gone dialog and no later check runs.
TEST(RecordChecks, ADialogClosedDuringACheckShowsNothingMore)
{
    testsupport::ScriptedClient client;
    auto* dialog = new QWidget;
    auto* name = new QLineEdit(dialog);
    int laterChecks = 0;
    // The first check deletes the dialog, and its name field with it, then fails naming that
    // field. Nothing may be shown or focused, and the next check must not run.
    const bool passed = records::runChecks(
        client.ui, dialog, records::Notice::MessageBox,
        {[&]() -> std::optional<records::Failure> {
             delete dialog;
             return records::Failure{u"保存失败！"_s, name};
         },
         [&]() -> std::optional<records::Failure> {
             ++laterChecks;
             return std::nullopt;
         }});
    EXPECT_FALSE(passed);
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_EQ(laterChecks, 0);
}

// A required field fails while blank after trimming, on that field, with its follow-up; it reads the field when it
// runs, not when it was made.
TEST(RecordChecks, RequiredFieldReadsTheFieldWhenItRuns)
{
    QLineEdit street;
    int followUps = 0;
    // The check is built once and reads the field each time it is called.
    const records::Check check = records::required(&street, u"请输入详细地址"_s, [&] { ++followUps; });
    // Null and blank text both fail, and each failure's follow-up is run here by hand.
    for (const QString& blank : {QString(), u"   "_s}) {
        street.setText(blank);
        const std::optional<records::Failure> failure = check();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->text, u"请输入详细地址"_s);
        EXPECT_EQ(failure->focus, &street);
        ASSERT_TRUE(failure->then);
        failure->then();
    }
    EXPECT_EQ(followUps, 2);
    // Any text with something besides spaces passes.
    street.setText(u" 中山路 1 号"_s);
    EXPECT_FALSE(check());
}

// A failed contact check lands on the control its field maps to, on the fallback for a field without one.
TEST(RecordChecks, ContactFailureFocusesTheControlOfItsField)
{
    QWidget areaCode;
    QWidget mobile;
    QWidget fallback;
    using contactchecks::Field;
    // Only AreaCode and Mobile1 have controls, so Email and None fall back.
    const records::ContactControls controls = {{Field::AreaCode, &areaCode}, {Field::Mobile1, &mobile}};
    struct Case {
        Field field;
        QWidget* focus;
    };
    for (const Case& c : {Case{Field::AreaCode, &areaCode}, Case{Field::Mobile1, &mobile},
                          Case{Field::Email, &fallback}, Case{Field::None, &fallback}}) {
        const std::optional<records::Failure> failure =
            records::contactFailure(contactchecks::Failure{u"请输入有效的手机号码！"_s, c.field}, controls, &fallback);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->text, u"请输入有效的手机号码！"_s);
        EXPECT_EQ(failure->focus, c.focus);
    }
    // No contact failure means no record failure.
    EXPECT_FALSE(records::contactFailure(std::nullopt, controls, &fallback));
}

TEST(ManageListCore, DeleteAsksFirstAndRemovesTheRowOnlyWhenTheServerAccepted)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    QWidget form;
    MemTable list;
    records::ManageListCore core(client.context, &form, kBusiness, list);
    QPushButton refresh;
    // Action 3 lists two companies.
    client.net->on(kBusiness, 3,
                   ScriptedTransport::withTables({companyTable({{u"A"_s, u"甲"_s, qint64(0)}, {u"B"_s, u"乙"_s, qint64(1)}})}));
    ParamText listParams;
    listParams.add(u"DataAction"_s, 3).setResultDataset(true);
    // Loading fills the list and leaves the refresh button enabled.
    ASSERT_TRUE(core.load(listParams, &refresh));
    EXPECT_TRUE(refresh.isEnabled());
    // The current row becomes company B, the one the deletes aim at.
    ASSERT_TRUE(core.focus(u"B"_s));
    const QString question = u"是否确定删除该单位及其负责人信息？"_s;
    const QString failText = u"删除单位信息失败，请稍后重试或者联系青枫鹿：400-613-2870"_s;

    // Only the first question is answered No; the later deletes go on to the server.
    client.ui.answers = {ui::No};
    // Declined: the call returns false, and no action 5 request is sent.
    EXPECT_FALSE(core.deleteCurrent(question, 5, failText));
    EXPECT_EQ(client.ui.messages.last().caption, u"信息"_s);
    EXPECT_TRUE(client.net->paramsOf(kBusiness, 5).isEmpty());

    client.net->on(kBusiness, 5, ScriptedTransport::refused());
    // Refused by the server: the failure text shows and both rows stay.
    EXPECT_FALSE(core.deleteCurrent(question, 5, failText));
    EXPECT_EQ(client.ui.lastText(), failText);
    EXPECT_EQ(list.recordCount(), 2);

    client.net->on(kBusiness, 5, ScriptedTransport::ok());
    // Accepted: the request names B, B's row is removed locally, and the list is not asked for
    // again.
    EXPECT_TRUE(core.deleteCurrent(question, 5, failText));
    EXPECT_EQ(client.net->paramsOf(kBusiness, 5).last().value(u"DocEntry"), u"B"_s);
    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.value(0, u"DocEntry"_s).toString(), u"A"_s);
    EXPECT_EQ(client.net->paramsOf(kBusiness, 3).size(), 1);  // no reload

    // An answer without rows empties the list.
    client.net->on(kBusiness, 3, ScriptedTransport::withTables({companyTable()}));
    // An answer without rows leaves the list empty, and deleting with no row returns false.
    ASSERT_TRUE(core.load(listParams));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(core.deleteCurrent(question, 5, failText));
}

TEST(PickerCore, SearchKindsAndTheirKeys)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    QWidget form;
    MemTable rows;
    // A picker that asks with action 4 and fills the rows table.
    records::PickerCore picker(client.context, &form, kBusiness, 4, rows);
    client.net->on(kBusiness, 4, ScriptedTransport::withTables({companyTable({{u"A"_s, u"运通车队"_s, qint64(0)}})}));
    EXPECT_TRUE(picker.datasel());
    // The search text is trimmed and sent with SelKind=2. A blank search asks for SelKind=1, like
    // datasel.
    EXPECT_TRUE(picker.search(u"  运通 "_s));
    EXPECT_TRUE(picker.search(u"   "_s));
    // showOnly asks with SelKind=3 for that one DocEntry.
    EXPECT_TRUE(picker.showOnly(u"NEW-ID"_s));
    const QList<ParamText> sent = client.net->paramsOf(kBusiness, 4);
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].text(), u"DataAction=4\r\nSelKind=1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(sent[1].text(), u"DataAction=4\r\nSelKind=2\r\nSearchText=运通\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(sent[2].text(), u"DataAction=4\r\nSelKind=1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(sent[3].text(), u"DataAction=4\r\nSelKind=3\r\nDocEntry=NEW-ID\r\nResultDataset=1\r\n"_s);

    client.net->on(kBusiness, 4, ScriptedTransport::withTables({companyTable()}));
    // A search whose answer has no rows returns false and leaves no rows.
    EXPECT_FALSE(picker.search(u"无此单位"_s));
    EXPECT_FALSE(picker.hasRows());
}
