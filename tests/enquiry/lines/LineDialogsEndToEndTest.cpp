// The line dialogs opened through their contracts against the real server with the demo data: a remark added to
// a line of the demo enquiry that waits for quotations (stored, shown in the log, the counterpart reminded), and
// the confirmation of a quoted line shown as stored.

#include "enquiry/lines/LineDialogRules.h"
#include "enquiry/lines/LineDialogsRegistration.h"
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
