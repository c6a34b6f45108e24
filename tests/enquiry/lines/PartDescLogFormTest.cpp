// The remark log on a scripted server: captions and the configuration area by kind, the requests exactly as sent,
// adding a remark (blank, several lines, the reminder by kind, a failed add) and the results it closes with.

#include "enquiry/lines/LineDialogRules.h"
#include "enquiry/lines/uPartDescLog.h"
#include "forms/ConfigChoiceGrid.h"
#include "tests/support/ClientFixture.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace linedialogs;
using testsupport::ScriptedTransport;

namespace {

// Drives the part remark log dialog against a scripted transport and checks both what it shows and
// the exact requests it sends. SetUp logs in and scripts the log call: kinds 1 and 2 answer with
// the same two remarks, and kind 5 answers with no tables. open() sets the kind, the add
// permission, the line id and the part name before FormShow, which issues the loading calls, so
// the recorded requests reflect those inputs. answerAdd replaces one kind's reply with one that
// echoes a sent remark as a third row and, optionally, a document table. The reminder takes its
// number and id from that table, and tests read it back through hints().
const QString kLogLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D801"_s;
const QString kLogEnquiry = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D900"_s;
const QString kBrand = u"B0000000-0000-4000-8000-000000000001"_s;
const QString kExtras = u"B0000000-0000-4000-8000-000000000002"_s;
const QString kOther = u"B0000000-0000-4000-8000-000000000003"_s;
// Shown through the client UI whenever a log call fails, whether the call was dropped or answered
// with an error text.
const QString kLogQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

QString opt(int n)
{
    // Zero-pads n to twelve digits in the last group, so opt(6) ends in 000000000006 and each n
    // gives a distinct option id.
    return u"0C000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

rpc::Table log(const QList<QList<rpc::Value>>& rows)
{
    // The log reply carries the three columns the grid displays, so every row must supply three
    // values in this order.
    return ScriptedTransport::table({u"CreDate"_s, u"Name"_s, u"Remark"_s}, rows);
}

rpc::Table document(const QString& id, const QString& number)
{
    // Single-row table; its DocEntry becomes the reminder's OrderID and its DocNum appears in
    // brackets in the reminder text.
    return ScriptedTransport::table({u"DocEntry"_s, u"DocNum"_s}, {{id, number}});
}

// The second remark holds a line break, so the tests can see it kept in the tooltip and in the
// memo. The first remark is what the memo shows on open.
const QList<QList<rpc::Value>> kTwoRemarks{{u"2026-12-10 09:30"_s, u"李华"_s, u"原车为ATE卡钳"_s},
                                           {u"2026-12-11 14:05"_s, u"陈志明"_s, u"请尽快报价\n有现货请注明"_s}};

class PartDescLogForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // The transport is taken from the client only after login has succeeded.
        net = client.net;
        net->on(kLogBusiness, 1, ScriptedTransport::withTables({log(kTwoRemarks)}));
        net->on(kLogBusiness, 2, ScriptedTransport::withTables({log(kTwoRemarks)}));
        // Kind 5 gets no tables, so the configuration area stays hidden unless a test scripts its
        // items.
        net->on(kLogBusiness, 5, ScriptedTransport::withTables({}));
    }

    std::unique_ptr<TfrmPartDescLog> open(const QString& kind, bool canAdd)
    {
        // Every public input is set before FormShow, because FormShow sends the loading requests
        // that the tests inspect.
        auto dlg = std::make_unique<TfrmPartDescLog>(client.context);
        dlg->SearchKind = kind;
        dlg->CanAdd = canAdd;
        dlg->pPartID = kLogLine;
        dlg->pPartName = u"前刹车片"_s;
        dlg->FormShow();
        return dlg;
    }

    // Answers the adding call of a kind with the log plus one remark and, unless told otherwise, the document.
    void answerAdd(int kind, bool withDocument = true)
    {
        // Replaces the SetUp reply for this kind. The load on open therefore also comes through
        // here, with IsEdit=0, and receives only the two remarks.
        net->on(kLogBusiness, kind, [withDocument](const remote::RpcCall& call) {
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            QList<QList<rpc::Value>> rows = kTwoRemarks;
            // The sent remark carries U+000B in place of line breaks; restoreLineBreaks turns them
            // back so the new row reads as typed.
            if (p.value(u"IsEdit") == u"1")
                rows.append({u"2026-12-12 08:00"_s, u"管理员"_s, ParamText::restoreLineBreaks(p.value(u"Remark"))});
            QList<rpc::Table> tables{log(rows)};
            // Without this table the dialog has no number or id to remind with, which the purchase
            // test uses to check that no reminder is sent.
            if (withDocument && p.value(u"IsEdit") == u"1")
                tables.append(document(kLogEnquiry, u"XJ2612120001"_s));
            return ScriptedTransport::withTables(tables);
        });
    }

    // Reminders are recorded as HWX_HintList calls with DataAction 6. The list accumulates across
    // dialogs within one test.
    QList<ParamText> hints() const { return net->paramsOf(u"HWX_HintList"_s, 6); }

    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
};

}  // namespace

TEST_F(PartDescLogForm, CaptionsAndTheConfigurationAreaFollowTheKind)
{
    struct Case {
        QString kind;
        QString form;
        QString column;
        bool asksConfig;
    };
    // Kinds 1 to 3 each set their own caption and remark header, and only kind 1 sends the
    // DataAction 5 request.
    const Case cases[] = {
        {u"1"_s, u"询价配件配置及描述"_s, u"询价配件备注"_s, true},
        {u"2"_s, u"采购配件备注信息"_s, u"采购配件备注"_s, false},
        {u"3"_s, u"详细退货原因"_s, u"详细退货原因"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // Clearing the record keeps each case's counts separate; the previous case's dialog is
        // destroyed when its iteration ends.
        net->sent.clear();
        // Scripted per case because SetUp gives kind 3 no reply.
        net->on(kLogBusiness, c.kind.toInt(), ScriptedTransport::withTables({log(kTwoRemarks)}));
        const auto dlg = open(c.kind, false);
        EXPECT_EQ(dlg->windowTitle(), c.form);
        EXPECT_EQ(dlg->grdLog->model()->headerData(2, Qt::Horizontal).toString(), c.column);
        EXPECT_EQ(dlg->grdLog->model()->headerData(0, Qt::Horizontal).toString(), u"录入时间"_s);
        EXPECT_EQ(dlg->grdLog->model()->headerData(1, Qt::Horizontal).toString(), u"录入人"_s);
        EXPECT_FALSE(dlg->configArea()->isVisibleTo(dlg.get()));  // kind 1 here has no items
        EXPECT_EQ(net->paramsOf(kLogBusiness, 5).size(), c.asksConfig ? 1 : 0);
        if (c.asksConfig) {
            // The configuration request names the line as DocEntry and passes SearchKind=1, with
            // no IsEdit.
            EXPECT_EQ(net->paramsOf(kLogBusiness, 5).value(0).text(),
                      u"DataAction=5\r\nResultDataset=1\r\nDocEntry="_s + kLogLine + u"\r\nSearchKind=1\r\n"_s);
        }
        const QList<ParamText> views = net->paramsOf(kLogBusiness, c.kind.toInt());
        ASSERT_EQ(views.size(), 1);
        // Parameters go out as CRLF-terminated name=value lines in a fixed order; the load names
        // the kind as DataAction and sends IsEdit=0.
        EXPECT_EQ(views[0].text(), u"DataAction="_s + c.kind + u"\r\nResultDataset=1\r\nDocEntry="_s + kLogLine
                                       + u"\r\nIsEdit=0\r\n"_s);
    }

    // A kind of its own keeps the caller's caption.
    auto other = std::make_unique<TfrmPartDescLog>(client.context);
    other->setWindowTitle(u"采购配件描述"_s);
    other->SearchKind = u"7"_s;
    other->FormShow();
    EXPECT_EQ(other->windowTitle(), u"采购配件描述"_s);
    // An unlisted kind keeps the caller's title but still gets a generic remark header.
    EXPECT_EQ(other->grdLog->model()->headerData(2, Qt::Horizontal).toString(), u"配件描述"_s);
}

TEST_F(PartDescLogForm, ShowsTheLogAndTheSelectedRemark)
{
    const auto dlg = open(u"2"_s, false);
    ASSERT_EQ(dlg->grdLog->model()->rowCount(), 2);
    EXPECT_EQ(dlg->grdLog->model()->index(1, 1).data().toString(), u"陈志明"_s);
    // The grid cell shows the remark, and the full text with its line break is available in the
    // tooltip role.
    EXPECT_EQ(dlg->grdLog->model()->index(1, 2).data(Qt::ToolTipRole).toString(), u"请尽快报价\n有现货请注明"_s);
    // On open the memo holds the first remark and stays disabled while only viewing.
    EXPECT_EQ(dlg->mmoRemark->toPlainText(), u"原车为ATE卡钳"_s);
    EXPECT_FALSE(dlg->mmoRemark->isEnabled());
    // Add is disabled because this dialog was opened with canAdd false.
    EXPECT_FALSE(dlg->btnAdd->isEnabled());
    // Selecting another row rewrites the memo with that row's remark.
    dlg->grdLog->selectRow(1);
    EXPECT_EQ(dlg->mmoRemark->toPlainText(), u"请尽快报价\n有现货请注明"_s);
}

TEST_F(PartDescLogForm, TheConfigurationShowsTheLinesChoicesReadOnly)
{
    // The :b and :i suffixes type the columns as bool and integer. SelModel 0 gives a single
    // choice, 1 gives multiple choices and 2 gives a caption-only row.
    const rpc::Table items = ScriptedTransport::table(
        {u"ConfigID"_s, u"name"_s, u"Required:b"_s, u"SelModel:i"_s},
        {{kBrand, u"品牌"_s, true, 0}, {kExtras, u"随附配件"_s, false, 1}, {kOther, u"说明"_s, false, 2}});
    // Values tie to their item through DocEntry and carry their own id in DatarowID; kExtras has
    // four options, in this order.
    const rpc::Table values = ScriptedTransport::table(
        {u"DocEntry"_s, u"value"_s, u"DatarowID"_s},
        {{kBrand, u"原厂"_s, opt(1)}, {kBrand, u"博世"_s, opt(2)}, {kExtras, u"报警线"_s, opt(3)},
         {kExtras, u"螺丝"_s, opt(4)}, {kExtras, u"消音片"_s, opt(5)}, {kExtras, u"卡簧"_s, opt(6)}});
    // The chosen rows are listed out of item order, so the grid must group them by ConfigID and
    // match them by CfgValueID.
    const rpc::Table chosen = ScriptedTransport::table(
        {u"ConfigID"_s, u"CfgValueID"_s, u"ShowOrder:i"_s},
        {{kExtras, opt(6), 3}, {kBrand, opt(2), 0}, {kExtras, opt(4), 1}});
    net->on(kLogBusiness, 5, ScriptedTransport::withTables({items, values, chosen}));

    const auto dlg = open(u"1"_s, false);
    forms::ConfigChoiceGrid* grid = dlg->cxvrtclgrdConfig;
    EXPECT_TRUE(dlg->configArea()->isVisibleTo(dlg.get()));
    EXPECT_TRUE(grid->isReadOnly());
    // The category caption keeps its trailing spaces.
    EXPECT_EQ(grid->categoryCaption(), u"功能配置   "_s);
    ASSERT_EQ(grid->rowCount(), 3);
    // A required item's caption gets a leading asterisk, and both captions end with a full-width
    // colon.
    EXPECT_EQ(grid->row(0).caption, u"*品牌："_s);
    EXPECT_EQ(grid->row(1).caption, u"随附配件："_s);
    // The single-choice row reports the chosen option's id, opt(2), rather than its position.
    EXPECT_EQ(grid->singleValue(0), opt(2));
    // The chosen positions 1 and 3 tick the second and the fourth option.
    EXPECT_EQ(grid->tickedPositions(1), (QList<int>{1, 3}));
    const QList<QAbstractButton*> extras = grid->buttons(1);
    ASSERT_EQ(extras.size(), 4);
    EXPECT_EQ((QList<bool>{extras[0]->isChecked(), extras[1]->isChecked(), extras[2]->isChecked(), extras[3]->isChecked()}),
              (QList<bool>{false, true, false, true}));
    EXPECT_TRUE(grid->buttons(2).isEmpty());  // neither single nor multiple: its caption only
}

TEST_F(PartDescLogForm, AddingSendsTheRemarkAsOneValueAndRemindsTheCounterpart)
{
    answerAdd(1);
    const auto dlg = open(u"1"_s, true);
    // Add is enabled only because open was given canAdd true.
    ASSERT_TRUE(dlg->btnAdd->isEnabled());
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    // The first click only enters adding mode: the button becomes Save, Cancel appears and the
    // memo is cleared and enabled.
    EXPECT_TRUE(dlg->isAdding());
    EXPECT_EQ(dlg->btnAdd->text(), u"保存(&S)"_s);
    EXPECT_TRUE(dlg->btnCancel->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->mmoRemark->isEnabled());
    EXPECT_TRUE(dlg->mmoRemark->toPlainText().isEmpty());

    // A blank remark sends nothing and stays in adding.
    const int sentBefore = int(net->sent.size());
    dlg->mmoRemark->setPlainText(u"  \n  "_s);
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    // Whitespace and line breaks alone count as blank, so no call is recorded.
    EXPECT_EQ(net->sent.size(), sentBefore);
    EXPECT_TRUE(dlg->isAdding());
    // HasAppend stays false while no add call has been sent.
    EXPECT_FALSE(dlg->HasAppend());

    // Leading and trailing spaces are trimmed, and each \n or \r\n becomes one U+000B, which gives
    // the Remark value below.
    dlg->mmoRemark->setPlainText(u"  左前轮\n需带报警线\r\n尽快  "_s);
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    const QList<ParamText> adds = net->paramsOf(kLogBusiness, 1);
    // The first kind-1 call is the load on open; the second is the add.
    ASSERT_EQ(adds.size(), 2);
    // The add repeats the load's layout, with Remark placed before IsEdit=1.
    EXPECT_EQ(adds[1].text(), u"DataAction=1\r\nResultDataset=1\r\nDocEntry="_s + kLogLine
                                  + u"\r\nRemark=左前轮\u000b需带报警线\u000b尽快\r\nIsEdit=1\r\n"_s);
    // Exactly one reminder is sent, because this reply includes the document table.
    ASSERT_EQ(hints().size(), 1);
    EXPECT_EQ(hints()[0].value(u"HintCaption"), u"询价单提醒"_s);
    // The text combines the document number from the reply with the part name that open() set.
    EXPECT_EQ(hints()[0].value(u"Content"), u"示例汽修为询价单【XJ2612120001】【前刹车片】添加了新的备注信息"_s);
    EXPECT_EQ(hints()[0].value(u"OrderID"), kLogEnquiry);
    EXPECT_EQ(hints()[0].value(u"lever"), u"1"_s);
    // HintUser is sent empty.
    EXPECT_EQ(hints()[0].value(u"HintUser"), QString());
    EXPECT_EQ(hints()[0].value(u"ordertype"), u"1"_s);

    EXPECT_FALSE(dlg->isAdding());
    EXPECT_EQ(dlg->btnAdd->text(), u"添加(&A)"_s);
    EXPECT_FALSE(dlg->btnCancel->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->mmoRemark->isEnabled());
    // The grid reloads from the add reply, which holds the new third row.
    EXPECT_EQ(dlg->grdLog->model()->rowCount(), 3);
    EXPECT_TRUE(dlg->HasAppend());
    // Closing after an add returns kLogAppended, so the caller knows to reload.
    QTest::mouseClick(dlg->btnClose, Qt::LeftButton);
    EXPECT_EQ(dlg->result(), kLogAppended);
}

TEST_F(PartDescLogForm, APurchaseRemarkRemindsAtLevelTwoAndAReplyWithoutItsDocumentRemindsNobody)
{
    // This also replaces the kind-2 load reply, and open still sees the two remarks.
    answerAdd(2);
    auto dlg = open(u"2"_s, true);
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    dlg->mmoRemark->setPlainText(u"请发顺丰"_s);
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    ASSERT_EQ(hints().size(), 1);
    // Kind 2 changes the caption and the document word and raises lever to 2, while ordertype
    // stays 1.
    EXPECT_EQ(hints()[0].value(u"HintCaption"), u"采购单提醒"_s);
    EXPECT_EQ(hints()[0].value(u"Content"), u"示例汽修为采购单【XJ2612120001】【前刹车片】添加了新的备注信息"_s);
    EXPECT_EQ(hints()[0].value(u"lever"), u"2"_s);
    EXPECT_EQ(hints()[0].value(u"ordertype"), u"1"_s);

    // The second dialog is opened against a reply that has no document table.
    answerAdd(2, false);
    dlg = open(u"2"_s, true);
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    dlg->mmoRemark->setPlainText(u"第二条"_s);
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    // The count is still one, from the first dialog, so no reminder was sent for this add.
    EXPECT_EQ(hints().size(), 1);
    // The add itself succeeded, and the grid shows the new row.
    EXPECT_EQ(dlg->grdLog->model()->rowCount(), 3);
    // A missing document table is not reported to the user.
    EXPECT_TRUE(client.ui.messages.isEmpty());
}

TEST_F(PartDescLogForm, AFailedAddKeepsTheRemarkAndStillTellsTheCallerToReload)
{
    const auto dlg = open(u"1"_s, true);
    // Scripted after open, so the load succeeds and only the add is dropped.
    net->on(kLogBusiness, 1, ScriptedTransport::dropped());
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    dlg->mmoRemark->setPlainText(u"请报两种价格"_s);
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    // A dropped add shows the same message as a failed load.
    EXPECT_EQ(client.ui.lastText(), kLogQueryError);
    EXPECT_TRUE(hints().isEmpty());
    // The dialog stays in adding mode with the typed text, so the user can try again.
    EXPECT_TRUE(dlg->isAdding());
    EXPECT_EQ(dlg->mmoRemark->toPlainText(), u"请报两种价格"_s);
    EXPECT_EQ(dlg->grdLog->model()->rowCount(), 2);
    // HasAppend is set even though the add failed, so closing still asks the caller to reload.
    EXPECT_TRUE(dlg->HasAppend());
    // reject() closes the dialog as Escape would and still returns kLogAppended.
    dlg->reject();
    EXPECT_EQ(dlg->result(), kLogAppended);
}

TEST_F(PartDescLogForm, CancelPutsTheCurrentRemarkBackAndViewingOnlyClosesWithEight)
{
    const auto dlg = open(u"1"_s, true);
    // Row 1 is selected before adding, so Cancel must restore that row's text rather than the
    // first row's.
    dlg->grdLog->selectRow(1);
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    dlg->mmoRemark->setPlainText(u"不要了"_s);
    QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg->isAdding());
    EXPECT_EQ(dlg->mmoRemark->toPlainText(), u"请尽快报价\n有现货请注明"_s);
    EXPECT_EQ(dlg->btnAdd->text(), u"添加(&A)"_s);
    EXPECT_FALSE(dlg->mmoRemark->isEnabled());
    // No add was made, so closing returns kLogViewed.
    QTest::mouseClick(dlg->btnClose, Qt::LeftButton);
    EXPECT_EQ(dlg->result(), kLogViewed);

    const auto escaped = open(u"2"_s, false);
    // Rejecting a dialog that could not add also returns kLogViewed.
    escaped->reject();
    EXPECT_EQ(escaped->result(), kLogViewed);
}

// "添加" stays under the pointer when it turns into "保存" and "取消" appears beside it.
TEST_F(PartDescLogForm, TheAddButtonDoesNotMoveWhenAddingStarts)
{
    const auto dlg = open(u"1"_s, true);
    dlg->show();
    // The dialog must be shown and its events processed before the layout gives the button a real
    // geometry.
    QCoreApplication::processEvents();
    const QRect add = dlg->btnAdd->geometry();
    QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
    ASSERT_TRUE(dlg->isAdding());
    // Events are processed again so the layout settles after Cancel becomes visible.
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->btnAdd->geometry(), add);
}

TEST_F(PartDescLogForm, AFailedLoadShowsTheQueryError)
{
    // The kind-2 load is answered with an error text instead of tables.
    net->on(kLogBusiness, 2, ScriptedTransport::errorText(u"数据库繁忙"_s));
    const auto dlg = open(u"2"_s, false);
    // Only the generic query message is shown; the server's own text is not passed on.
    EXPECT_EQ(client.ui.texts(), QStringList{kLogQueryError});
    EXPECT_EQ(dlg->grdLog->model()->rowCount(), 0);
    EXPECT_TRUE(dlg->mmoRemark->toPlainText().isEmpty());
}
