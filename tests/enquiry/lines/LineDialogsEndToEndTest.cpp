// The line dialogs opened through their contracts against the real server with the demo data: a remark added to
// a line of the demo enquiry that waits for quotations (stored, shown in the log, the counterpart reminded), and
// the confirmation of a quoted line shown as stored.

#include "enquiry/lines/LineDialogRules.h"
#include "enquiry/lines/LineDialogsRegistration.h"
#include "enquiry/lines/uPartConfirm.h"
#include "controls/design/kqDesign.Design.h"
#include "enquiry/lines/uPartDescLog.h"
#include "forms/contracts/PartDialogs.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Demo enquiry 2 ("XJ…0002", waiting for quotations), its line 1: the front brake pads.
const QString kPendingEnquiry = u"E1A70000-0000-4000-8000-000000000002"_s;
const QString kPendingLine = u"E1A70001-0000-4000-8000-000000020001"_s;
// Demo enquiry 4 (quoted), its line 1: the front shock absorbers, two wanted, confirmed by the demo data.
const QString kQuotedEnquiry = u"E1A70000-0000-4000-8000-000000000004"_s;
const QString kQuotedLine = u"E1A70001-0000-4000-8000-000000040001"_s;
const QString kShockAbsorber = u"9A4F0C2D-6B1E-4F70-8D3A-000000000032"_s;

class LineDialogsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerLineDialogs(client.registry.contracts);
    }

    testsupport::LoggedInClient client;
};

}  // namespace

TEST_F(LineDialogsEndToEnd, ARemarkAddedToAnEnquiryLineIsStoredShownAndAnnounced)
{
    ASSERT_TRUE(client.registry.contracts.has<contracts::PartRemarkLog>());
    int rowsBefore = -1;
    int rowsAfter = -1;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* log = qobject_cast<TfrmPartDescLog*>(d);
        if (!log)
            return int(QDialog::Rejected);
        rowsBefore = log->grdLog->model()->rowCount();
        QTest::mouseClick(log->btnAdd, Qt::LeftButton);
        log->mmoRemark->setPlainText(u"客户要求原厂件\n周五前到货"_s);
        QTest::mouseClick(log->btnAdd, Qt::LeftButton);
        rowsAfter = log->grdLog->model()->rowCount();
        log->grdLog->selectRow(rowsAfter - 1);
        testsupport::saveScreenshot(log, u"part_desc_log"_s);
        QTest::mouseClick(log->btnClose, Qt::LeftButton);
        return log->result();
    };
    const auto result = client.registry.contracts.open<contracts::PartRemarkLog>(
        client.context, nullptr, {u"询价配件配置及描述"_s, true, u"1"_s, kPendingLine, u"前刹车片"_s});
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->HasAppend);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
    EXPECT_EQ(rowsAfter, rowsBefore + 1);
    EXPECT_GE(rowsBefore, 2);  // the demo's own remarks

    EXPECT_EQ(client.srv.count(u"LineRemarks"_s, u"LineID = ? AND Remark = ?"_s,
                               {kPendingLine, u"客户要求原厂件\n周五前到货"_s}),
              1);
    const QString docNum = client.srv.scalar(u"SELECT DocNum FROM OIDD WHERE DocEntry = ?"_s, {kPendingEnquiry}).toString();
    EXPECT_EQ(client.srv.count(u"HWXHints"_s, u"OrderID = ? AND HintCaption = ? AND lever = 1 AND ordertype = 1 "
                                              u"AND Content LIKE ?"_s,
                               {kPendingEnquiry, u"询价单提醒"_s,
                                QString(u"%为询价单【"_s + docNum + u"】【前刹车片】添加了新的备注信息"_s)}),
              1);
}

TEST_F(LineDialogsEndToEnd, ViewingAnotherCompanysLineShowsTheQueryErrorAndNothingElse)
{
    client.ui.dialogHandler = [](QDialog* d) {
        auto* log = qobject_cast<TfrmPartDescLog*>(d);
        return log ? (log->reject(), log->result()) : int(QDialog::Rejected);
    };
    // Demo enquiry 17 belongs to the other demo company.
    const auto result = client.registry.contracts.open<contracts::PartRemarkLog>(
        client.context, nullptr, {{}, false, u"1"_s, u"E1A70001-0000-4000-8000-000000170001"_s, {}});
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->HasAppend);
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
}

TEST_F(LineDialogsEndToEnd, TheConfirmationShowsWhatTheServerStoredForTheLine)
{
    ASSERT_TRUE(client.registry.contracts.has<contracts::PartConfirm>());
    QList<int> shown;
    QStringList captions;
    bool saving = true;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* confirm = qobject_cast<TFrmPartConfirm*>(d);
        if (!confirm)
            return int(QDialog::Rejected);
        shown = {confirm->pzBtn->Check(), confirm->slBtn->Check()};
        for (const kq::TkqDesignCheckBox* box : confirm->FckBtn) {
            shown << box->Check();
            captions << box->text();
        }
        saving = confirm->btnOK->isVisibleTo(confirm);
        testsupport::saveScreenshot(confirm, u"part_confirm"_s);
        confirm->reject();
        return confirm->result();
    };
    const auto result = client.registry.contracts.open<contracts::PartConfirm>(
        client.context, nullptr,
        {u"原厂件"_s, u"数量(2)"_s, u"左前减震器异响，需成对更换"_s, 0, kQuotedEnquiry, kQuotedLine, kShockAbsorber});
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->confirmed);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
    EXPECT_FALSE(saving);
    EXPECT_EQ(captions, (QStringList{u"安装位置(前左)"_s, u"减震类型(原厂规格)"_s}));
    EXPECT_EQ(shown, (QList<int>{1, 1, 1, 2}));
}

TEST_F(LineDialogsEndToEnd, ConfirmingEveryElementConfirmsTheLineOnTheServer)
{
    auto dlg = std::make_unique<TFrmPartConfirm>(client.context);
    dlg->canCheck = true;
    dlg->pzBtn->setText(u"全新件"_s);
    dlg->slBtn->setText(u"数量(1)"_s);
    dlg->MyCreateData(1, u"E1A70000-0000-4000-8000-000000000002"_s, kPendingLine);
    dlg->GreatePnl(u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s, kPendingLine);
    ASSERT_EQ(dlg->FckBtn.size(), 2);
    EXPECT_FALSE(dlg->FFirstCheck);
    for (kq::TkqDesignCheckBox* box : {dlg->pzBtn, dlg->slBtn, dlg->FckBtn[0], dlg->FckBtn[1]})
        QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(dlg->FckBtn[1], Qt::LeftButton);  // the second value rejected
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
    EXPECT_TRUE(dlg->confirmed());
    EXPECT_EQ(client.srv.scalar(u"SELECT CfgCnfrm FROM OIPD WHERE DocEntry = ?"_s, {kPendingLine}).toInt(), 1);
    EXPECT_EQ(client.srv.count(u"LineBaseConfirms"_s, u"DocEntry = ? AND Status = '1'"_s, {kPendingLine}), 2);
    EXPECT_EQ(client.srv.count(u"LineItemConfirms"_s, u"DocEntry = ? AND Confirmed = 1"_s, {kPendingLine}), 1);
    EXPECT_EQ(client.srv.count(u"LineItemConfirms"_s, u"DocEntry = ? AND Confirmed = 0"_s, {kPendingLine}), 1);

    // Opened again, the line shows the answers it was confirmed with.
    auto again = std::make_unique<TFrmPartConfirm>(client.context);
    again->MyCreateData(0, u"E1A70000-0000-4000-8000-000000000002"_s, kPendingLine);
    EXPECT_TRUE(again->FFirstCheck);
    EXPECT_EQ((QList<int>{again->pzBtn->Check(), again->slBtn->Check(), again->FckBtn[0]->Check(),
                          again->FckBtn[1]->Check()}),
              (QList<int>{1, 1, 1, 2}));
}
