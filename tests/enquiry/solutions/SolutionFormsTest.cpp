// The platform's solution of an enquiry and the view of the enquiry behind a made one, on the scripted server:
// what they load and show (link kinds, merged cells, descriptions keyed as each form keys them), following a link
// between the grids, the reason of a line that cannot be quoted, and the buyer's decisions with their exact
// requests, questions and messages.

#include "enquiry/solutions/SolutionFormsRegistration.h"
#include "enquiry/solutions/SolutionLinesModel.h"
#include "enquiry/solutions/SolutionRules.h"
#include "enquiry/solutions/uEnquirySLShow.h"
#include "enquiry/solutions/uEnquirySolution.h"
#include "forms/contracts/Enquiries.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/core/Guid.h"
#include "remote/uTools.h"
#include "remote/IChatFacade.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace enquirysolution;
using testsupport::ScriptedTransport;

namespace {

// kOrder is the loaded enquiry, kMadeOrder the one made from it (used by the view), and kChat the
// header's ChatGUID.
const QString kOrder = u"E0000000-0000-4000-8000-000000000003"_s;
const QString kMadeOrder = u"E0000000-0000-4000-8000-000000000006"_s;
const QString kChat = u"E0000002-0000-4000-8000-000000000003"_s;
const QString kSplit = u"A1000000-0000-4000-8000-000000000001"_s;
const QString kMerge = u"A1000000-0000-4000-8000-000000000002"_s;
const QString kOdd = u"A1000000-0000-4000-8000-000000000003"_s;
const QString kGone = u"A1000000-0000-4000-8000-000000000004"_s;
using domain::codes::invVat;
const QString kReason = u"该车型前挡风玻璃暂无货源，建议到4S店采购。"_s;
// 28 characters is the longest description shown whole; one more character gets cut.
const QString k28 = QString(28, u'描');

// Pads n to 12 digits, so line(1) ends in 000000000001. The three families differ in their first
// block, keeping old-line, proposed and datarow ids apart.
QString line(int n)
{
    return u"B1000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString proposed(int n)
{
    return u"B2000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString datarow(int n)
{
    return u"B3000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// One header row. The solution form is loaded with InputKind 1, which shows the agent mark, and
// the view with 0.
rpc::Table header(int inputKind = 1)
{
    return ScriptedTransport::table({u"DocEntry"_s, u"DocNum"_s, u"CmplDate"_s, u"VIN"_s, u"InputKind:i"_s, u"BillType"_s,
                                     u"ChatGUID"_s},
                                    QList<QList<rpc::Value>>{QList<rpc::Value>{kOrder, u"XJ2612100003"_s,
                                                                               u"2026-12-10T17:30:00"_s, u"LGBH52E05DY123456"_s,
                                                                               inputKind, invVat, kChat}});
}

// Old lines of kinds 2, 1, 1, 7 and 0. Row 5 has no link, and rows 2 and 3 carry a 28- and a
// 29-character remark.
rpc::Table oldLines()
{
    const QStringList cols{u"NextKind:i"_s, u"DocEntry"_s, u"NextLkID"_s, u"SerialNo:i"_s, u"PartName"_s,
                           u"CstPartNO"_s,  u"CstQlt"_s,   u"Remark"_s};
    return ScriptedTransport::table(cols, {{2, line(1), kSplit, 1, u"发动机盖"_s, u""_s, pqGenuine, u""_s},
                                           {1, line(2), kMerge, 2, u"左前叶子板"_s, u""_s, u""_s, k28},
                                           {1, line(3), kMerge, 3, u"右前叶子板"_s, u""_s, u""_s, QString(k28 + u'尾')},
                                           {7, line(4), kOdd, 4, u"前挡风玻璃"_s, u""_s, u""_s, u""_s},
                                           {0, line(5), u""_s, 5, u"雨刮片"_s, u""_s, u""_s, u""_s}});
}

// Solution lines of the given kinds; the first two split the first old line, the third merges two.
rpc::Table solutionLines(QList<int> kinds = {2, 2, 1, 7, 4}, bool withRowIds = true)
{
    // datarowid is added only when withRowIds is true; the view's reply is scripted without it.
    QStringList cols{u"LastKind:i"_s, u"DocEntry"_s, u"LastLkID"_s, u"SerialNo:i"_s, u"PartName"_s,
                     u"CstPartNO"_s,  u"CstQlt"_s,   u"Remark"_s,   u"BrkReson"_s};
    if (withRowIds)
        cols << u"datarowid"_s;
    // value(i) gives an empty string past index 4, so extra kinds produce lines without a link or
    // a name.
    const QStringList links{kSplit, kSplit, kMerge, kOdd, kGone};
    const QStringList names{u"发动机盖"_s, u"发动机盖铰链"_s, u"前叶子板（左右一对）"_s, u"前挡风玻璃"_s, u"后挡风玻璃"_s};
    QList<QList<rpc::Value>> rows;
    for (int i = 0; i < kinds.size(); ++i) {
        // Each line carries the remark shown after ";" in its description, and only lines from the
        // fourth on carry a reason.
        QList<rpc::Value> r{kinds[i], proposed(i + 1), links.value(i), i + 1, names.value(i), u""_s, u""_s, u"加急"_s,
                            i >= 3 ? kReason : u""_s};
        if (withRowIds)
            r << datarow(i + 1);
        rows << r;
    }
    return ScriptedTransport::table(cols, rows);
}

// Configuration rows: the old first line's by its DocEntry, the first solution line's both by its datarowid and
// by its DocEntry (with different values, so each form's key shows).
rpc::Table config()
{
    // The blank colour value must be left out of descriptions. datarow(1) and proposed(1) hold
    // different values, so the key each form uses shows in the text.
    return ScriptedTransport::table({u"DocEntry"_s, u"Name"_s, u"CfgValue"_s},
                                    {{line(1), u"颜色"_s, u"  "_s},
                                     {line(1), u"材质"_s, u"钢制"_s},
                                     {datarow(1), u"安装位置"_s, u"前"_s},
                                     {proposed(1), u"安装位置"_s, u"后"_s}});
}

// A chat facade whose logins succeed and whose Chat calls are recorded as strings, in argument
// order.
class FakeChat : public IdleChatFacade {
public:
    bool ThreadLogin(const QString&, const QString&, const QString&) override { return true; }
    bool ChatLogin(const QString&, const QString&, const QString&) override { return true; }
    int Chat(const QString& chatguid, const QString& corp, const QString& user, const QString& order, int lever,
             int chatType, const QString& chatCorp, const QString& caption) override
    {
        chats << QStringList{chatguid, corp, user, order, QString::number(lever), QString::number(chatType), chatCorp, caption};
        return 0;
    }
    remote::BusinessReply HWXOutSend(const QString&, const QString&, const QString&, int, const QString&,
                                     int) override
    {
        return {};
    }
    QList<QStringList> chats;
};

class SolutionForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Action 16 is answered with five tables, the fourth empty. Action 17 gets InputKind 0 and
        // solution lines without datarowid.
        ASSERT_TRUE(client.login());
        answer16({header(), oldLines(), config(), rpc::Table(), solutionLines()});
        client.net->on(u"GetInquiryDocumentsNew"_s, 17,
                       ScriptedTransport::withTables({header(0), oldLines(), config(), solutionLines({2, 2, 1, 7, 4}, false)}));
        // The remark-log contract records each input and returns no result, so tests can check
        // what would have been opened.
        client.registry.contracts.provide<contracts::PartRemarkLog>(
            [this](AppContext&, QWidget*, const contracts::PartRemarkLog::Input& in)
                -> std::optional<contracts::PartRemarkLog::Result> {
                logs << in;
                return std::nullopt;
            });
    }
    // Replaces the scripted reply to action 16; tests call it before loaded() to change what the
    // form loads.
    void answer16(const QList<rpc::Table>& tables)
    {
        client.net->on(u"GetInquiryDocumentsNew"_s, 16, ScriptedTransport::withTables(tables));
    }
    std::unique_ptr<TFrmEnquirySolution> loaded()
    {
        auto f = std::make_unique<TFrmEnquirySolution>(client.context);
        f->EOrderID = kOrder;
        f->lblCarType->setText(u"KQ车型简称：江汉星途 轩舟 2013款 1.6XL CVT豪华版"_s);
        f->lblKQOwnName->setText(u"车辆称呼：王师傅(浙B5M778)"_s);
        f->GetInquirySL();
        return f;
    }
    // The text the grid's model gives for a cell in DisplayRole.
    static QString shown(QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }
    // A row counts as highlighted when its part-name cell has the active palette's highlight
    // colour as background.
    static bool highlighted(QTableView* grid, int row)
    {
        return grid->model()->index(row, ColPartName).data(Qt::BackgroundRole).value<QColor>()
               == QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    }
    static QList<int> highlightedRows(QTableView* grid)
    {
        QList<int> rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (highlighted(grid, r))
                rows << r;
        return rows;
    }

    testsupport::ScriptedClient client;
    QList<contracts::PartRemarkLog::Input> logs;
};

}  // namespace

TEST(SolutionRules, KindsInvoicesAndMergedRuns)
{
    // Kinds 4, 7 and any unknown kind, such as -1, all read as unquotable.
    const std::pair<int, const char16_t*> kinds[] = {{0, u"正常"}, {1, u"合并"}, {2, u"拆分"}, {3, u"替换"},
                                                     {4, u"无法报价"}, {7, u"无法报价"}, {-1, u"无法报价"}};
    for (const auto& [kind, text] : kinds)
        EXPECT_EQ(linkKindText(kind), QString::fromUtf16(text)) << kind;
    EXPECT_EQ(invoiceText(domain::codes::invOrdinary), u"开票要求：普通发票"_s);
    EXPECT_EQ(invoiceText(invVat), u"开票要求：增值税发票"_s);
    // The lower-cased code is not recognised, so the code comparison is case-sensitive.
    EXPECT_EQ(invoiceText(invVat.toLower()), u"开票要求：无"_s);
    EXPECT_EQ(invoiceText(QString()), u"开票要求：无"_s);

    // Accepting needs at least one line of a kind other than 4 or 7; an empty list cannot be
    // accepted.
    EXPECT_FALSE(mayAccept({4, 4, 7}));
    EXPECT_FALSE(mayAccept({}));
    EXPECT_TRUE(mayAccept({4, 3}));
    EXPECT_TRUE(mayAccept({0}));

    // Runs are {first row, length} of two or more equal, non-empty neighbours: A,A gives {0,2} and
    // C,C,C gives {5,3}.
    EXPECT_EQ(linkRuns({u"A"_s, u"A"_s, u"B"_s, u""_s, u""_s, u"C"_s, u"C"_s, u"C"_s}),
              (QList<enquirysolution::Run>{{0, 2}, {5, 3}}))
        << "equal neighbours merge; empty links never do";
    // Equal links that are not neighbours form no run.
    EXPECT_TRUE(linkRuns({u"A"_s, u"B"_s, u"A"_s}).isEmpty());
}

TEST_F(SolutionForms, TheSolutionStandsBesideTheOldLinesWithItsHeader)
{
    auto f = loaded();
    // The exact request text: parameters in this order, each ending in CRLF, and ResultDataset=1
    // because tables are wanted back.
    EXPECT_EQ(client.net->paramsOf(u"GetInquiryDocumentsNew"_s, 16).value(0).text(),
              u"DataAction=16\r\nDocEntry="_s + kOrder + u"\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(f->findChild<QLabel*>(u"lblDocNum"_s)->text(), u"询价单号：XJ2612100003"_s);
    // The completion time is shown to the minute, without seconds.
    EXPECT_EQ(f->findChild<QLabel*>(u"lblCmplDate"_s)->text(), u"提交时间：2026-12-10 17:30"_s);
    EXPECT_EQ(f->findChild<QLineEdit*>(u"edtVIN"_s)->text(), u"LGBH52E05DY123456"_s);
    EXPECT_TRUE(f->findChild<QLineEdit*>(u"edtVIN"_s)->isReadOnly());
    EXPECT_FALSE(f->agentMark()->isHidden());
    EXPECT_EQ(f->agentMark()->toolTip(), u"供应商代录入"_s);
    EXPECT_EQ(f->findChild<QLabel*>(u"lblBillType"_s)->text(), u"开票要求：增值税发票"_s);
    EXPECT_FALSE(f->findChild<QLabel*>(u"lblState"_s)->isHidden());
    // All five solution lines start selected. The count label already holds its text while hidden.
    EXPECT_EQ(f->FNowSelCount, 5);
    EXPECT_EQ(f->lblCount->text(), u"选中 5 个配件"_s);
    EXPECT_TRUE(f->lblCount->isHidden());
    EXPECT_FALSE(f->acceptButton()->isHidden());
    EXPECT_EQ(f->findChild<QGroupBox*>(u"grpSolution"_s)->title(), u"  解 决 方 案 信 息   "_s);

    QTableView* sl = f->solutionGrid();
    QTableView* old = f->oldGrid();
    EXPECT_EQ(shown(sl, 0, ColKind), u"拆分"_s);
    EXPECT_EQ(shown(sl, 3, ColKind), u"无法报价"_s) << "kind 7";
    EXPECT_EQ(shown(old, 1, ColKind), u"合并"_s);
    // The split's two solution lines share one kind cell, as do the merge's two old lines. A line
    // with no run spans only itself.
    EXPECT_EQ(sl->rowSpan(0, ColKind), 2) << "a split's lines share one cell";
    EXPECT_EQ(old->rowSpan(1, ColKind), 2) << "so do a merge's old lines";
    EXPECT_EQ(old->rowSpan(4, ColKind), 1);
    EXPECT_EQ(shown(old, 0, ColQuality), u"原厂品质"_s);
    EXPECT_EQ(shown(old, 1, ColQuality), QString());
    // Quality is centred, while descriptions are left-aligned and vertically centred.
    EXPECT_EQ(old->model()->index(0, ColQuality).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(old->model()->index(0, ColDescription).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));

    // Descriptions: values that are not blank, then ";" and the remark; 28 characters whole, 29 cut.
    EXPECT_EQ(shown(old, 0, ColDescription), u"  材质：钢制;"_s);
    EXPECT_EQ(shown(old, 1, ColDescription), k28);
    // 29 characters are cut to the first 28 followed by "...".
    EXPECT_EQ(shown(old, 2, ColDescription), k28 + u"..."_s);
    // The solution form reads solution row 0's configuration under datarow(1), giving "前" rather
    // than proposed(1)'s "后".
    EXPECT_EQ(shown(sl, 0, ColDescription), u"  安装位置：前;加急"_s) << "the solution form keys by datarowid";
    // "序号" white on red in the old grid only.
    EXPECT_EQ(old->model()->index(0, ColSerialNo).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(sl->model()->index(0, ColSerialNo).data(Qt::BackgroundRole).isValid());

    f->show();
    f->clickOldLine(0);
    testsupport::saveScreenshot(f.get(), u"enquiry_solution"_s);
}

TEST_F(SolutionForms, AClickFollowsTheLinkIntoTheOtherGridAndShowsWhyALineCannotBeQuoted)
{
    auto f = loaded();
    QTableView* sl = f->solutionGrid();
    QTableView* old = f->oldGrid();
    // Nothing is highlighted until the first click.
    EXPECT_TRUE(highlightedRows(sl).isEmpty()) << "nothing is highlighted before a click";
    EXPECT_TRUE(highlightedRows(old).isEmpty()) << "not even the line without a link";

    // Old row 0 carries kSplit, so both split lines are highlighted and the solution grid's
    // current row moves to the first one.
    f->clickOldLine(0);
    EXPECT_EQ(f->FSeleLinkID, kSplit);
    EXPECT_EQ(highlightedRows(sl), (QList<int>{0, 1})) << "both lines of the split";
    EXPECT_EQ(highlightedRows(old), QList<int>{0});
    EXPECT_EQ(sl->currentIndex().row(), 0);
    EXPECT_TRUE(f->reasonPanel()->isHidden());

    // Solution row 2 carries kMerge, so old rows 1 and 2 light up and the first becomes current.
    f->clickSolutionLine(2);
    EXPECT_EQ(highlightedRows(old), (QList<int>{1, 2})) << "both merged old lines";
    EXPECT_EQ(old->currentIndex().row(), 1);

    // Row 4 is kind 4 with a reason, so the panel shows it; the kind-7 row 3 hides it again.
    f->clickSolutionLine(4);
    EXPECT_FALSE(f->reasonPanel()->isHidden());
    EXPECT_EQ(f->findChild<QPlainTextEdit*>(u"memReason"_s)->toPlainText(), kReason);
    f->clickSolutionLine(3);
    EXPECT_TRUE(f->reasonPanel()->isHidden()) << "only kind 4 gives its reason";
    f->clickSolutionLine(4);
    // Old row 3 links through kOdd to a kind-7 line, so clicking it hides the panel shown a moment
    // before.
    f->clickOldLine(3);
    EXPECT_TRUE(f->reasonPanel()->isHidden()) << "the old line's solution line is of kind 7";
    // A click on the linkless old row clears the highlights in both grids.
    f->clickOldLine(4);
    EXPECT_TRUE(highlightedRows(old).isEmpty()) << "a line without a link highlights nothing";
    EXPECT_TRUE(highlightedRows(sl).isEmpty());
}

TEST_F(SolutionForms, ASolutionOfUnquotableLinesOnlyCannotBeAccepted)
{
    // With only kinds 4 and 7 the accept button is hidden, but cancelling is still offered.
    answer16({header(), oldLines(), config(), rpc::Table(), solutionLines({4, 4, 7})});
    auto f = loaded();
    EXPECT_TRUE(f->acceptButton()->isHidden());
    EXPECT_FALSE(f->cancelButton()->isHidden());
}

TEST_F(SolutionForms, AReplyWithoutOldLinesLeavesEverythingEmptyAndNothingToAccept)
{
    // Without old lines neither grid is filled, even though solution lines were sent, and the
    // document number label stays empty after its colon.
    rpc::Table noOld = oldLines();
    noOld.rows.clear();
    answer16({header(), noOld, config(), rpc::Table(), solutionLines()});
    auto f = loaded();
    EXPECT_EQ(f->oldGrid()->model()->rowCount(), 0);
    EXPECT_EQ(f->solutionGrid()->model()->rowCount(), 0);
    EXPECT_EQ(f->findChild<QLabel*>(u"lblDocNum"_s)->text(), u"询价单号："_s);
    client.ui.clear();
    // Accepting with nothing selected only shows a message and sends no post.
    f->acceptButton()->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"您没有选中任何解决方案配件，无法继续询价"_s});
    EXPECT_TRUE(client.net->paramsOf(u"GetEnquirySolutionPost"_s).isEmpty());
}

TEST_F(SolutionForms, EachAcceptSendsFreshIdsAndOnlyASuccessCloses)
{
    auto f = loaded();
    client.ui.clear();
    // Answering No sends nothing.
    client.ui.answers = {ui::No};
    f->acceptButton()->click();
    EXPECT_EQ(client.ui.messages.value(0).text, u"确定接受解决方案，并继续询价吗"_s);
    EXPECT_EQ(client.ui.messages.value(0).caption, u"信息"_s);
    EXPECT_TRUE(client.net->paramsOf(u"GetEnquirySolutionPost"_s).isEmpty());

    // On a refused post the form stays open with result 0 and the accept button enabled, so the
    // user can try again.
    client.net->on(u"GetEnquirySolutionPost"_s, 1, ScriptedTransport::refused());
    client.ui.clear();
    f->acceptButton()->click();
    EXPECT_EQ(client.ui.texts(), (QStringList{u"确定接受解决方案，并继续询价吗"_s,
                                              u"数据更新失败，请稍后重试或者联系青枫鹿：400-613-2870"_s}));
    EXPECT_EQ(client.ui.messages.last().caption, u"提示"_s);
    EXPECT_EQ(f->result(), 0);
    EXPECT_TRUE(f->acceptButton()->isEnabled());

    client.net->on(u"GetEnquirySolutionPost"_s, 1, ScriptedTransport::ok());
    f->acceptButton()->click();
    EXPECT_EQ(f->result(), ui::modal::Ok);
    // Both posts are recorded, the refused one and the successful one. Each has PartCount 0 as its
    // first line and two different new GUIDs, and neither GUID is reused between the tries.
    const QList<ParamText> sent = client.net->paramsOf(u"GetEnquirySolutionPost"_s, 1);
    ASSERT_EQ(sent.size(), 2);
    for (const ParamText& p : sent) {
        EXPECT_EQ(p.value(u"PartCount"), u"0"_s);
        EXPECT_EQ(p.value(u"OldOrderID"), kOrder);
        EXPECT_EQ(p.value(u"SesAprDst"), domain::codes::sesAccept);
        EXPECT_EQ(p.value(u"ResultDataset"), u"0"_s);
        EXPECT_TRUE(guid::isGuidText(p.value(u"NewOrderID")));
        EXPECT_TRUE(guid::isGuidText(p.value(u"LinkID")));
        EXPECT_NE(p.value(u"NewOrderID"), p.value(u"LinkID"));
    }
    EXPECT_EQ(sent[0].lines().at(0).first, u"PartCount"_s);
    EXPECT_NE(sent[0].value(u"NewOrderID"), sent[1].value(u"NewOrderID"));
    EXPECT_NE(sent[0].value(u"LinkID"), sent[1].value(u"LinkID"));
}

TEST_F(SolutionForms, CancellingVoidsTheEnquiryAndSaysWhereToFindIt)
{
    auto f = loaded();
    // A refused cancel shows its failure message and keeps the form open; the accepted one sends
    // action 6 with ResultDataset=0 and closes with Ok.
    client.net->on(u"GetInquiryDocumentsNew"_s, 6, ScriptedTransport::refused());
    client.ui.clear();
    f->cancelButton()->click();
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消此单配件的询价吗"_s,
                                              u"取消询价失败，请稍后重试或者联系青枫鹿：400-613-2870"_s}));
    EXPECT_EQ(f->result(), 0);

    client.net->on(u"GetInquiryDocumentsNew"_s, 6, ScriptedTransport::ok());
    client.ui.clear();
    f->cancelButton()->click();
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消此单配件的询价吗"_s, u"此单已取消询价，如需查看，请点击“已作废询价单”"_s}));
    EXPECT_EQ(client.net->paramsOf(u"GetInquiryDocumentsNew"_s, 6).last().text(),
              u"DataAction=6\r\nDocEntry="_s + kOrder + u"\r\nResultDataset=0\r\n"_s);
    EXPECT_EQ(f->result(), ui::modal::Ok);

    auto later = loaded();
    // "Later" closes with Cancel and sends nothing scripted.
    later->laterButton()->click();
    EXPECT_EQ(later->result(), ui::modal::Cancel);
}

TEST_F(SolutionForms, TheChatIconOpensTheWholeEnquirysConversationWithThePlatform)
{
    FakeChat chat;
    // The previous facade is taken out and put back by the scope guard, even when an assertion
    // ends the test early.
    IChatFacade* before = client.context.takeChat();
    client.context.setChat(&chat);
    const auto restore = qScopeGuard([&] { client.context.setChat(before); });
    auto f = loaded();
    f->findChild<QToolButton*>(u"btnChat"_s)->click();
    ASSERT_EQ(chat.chats.size(), 1);
    // Arguments in order: ChatGUID, the platform's corp code, empty user and order, 2, 2, an empty
    // chat corp, and the document number as caption.
    EXPECT_EQ(chat.chats[0], (QStringList{kChat, domain::codes::corpPlatform, u""_s, u""_s, u"2"_s, u"2"_s,
                                          u""_s, u"XJ2612100003"_s}));
}

TEST_F(SolutionForms, TheRemarkLogOpensReadOnlyForOldLinesInTheSolutionForm)
{
    auto f = loaded();
    // Solution lines in this form open no log. On old lines only the description cell opens one,
    // read-only and keyed by the line's DocEntry.
    emit f->solutionGrid()->doubleClicked(f->solutionGrid()->model()->index(0, ColDescription));
    EXPECT_TRUE(logs.isEmpty()) << "a proposed line has no log yet";
    emit f->oldGrid()->doubleClicked(f->oldGrid()->model()->index(1, ColPartName));
    EXPECT_TRUE(logs.isEmpty()) << "only the description cell";
    emit f->oldGrid()->doubleClicked(f->oldGrid()->model()->index(1, ColDescription));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].caption, u"询价配件配置及描述"_s);
    EXPECT_FALSE(logs[0].CanAdd);
    EXPECT_EQ(logs[0].SearchKind, u"1"_s);
    EXPECT_EQ(logs[0].pPartID, line(2));
}

TEST_F(SolutionForms, TheSourceViewShowsTheMadeEnquirysLinesBesideTheirSource)
{
    TFrmEnquirySLShow f(client.context);
    // EOrderID starts empty, so the caller has to set it before GetInquirySL.
    EXPECT_TRUE(f.EOrderID.isEmpty());
    f.EOrderID = kMadeOrder;
    f.ELastLkID = kOrder;
    f.lblCarType->setText(u"KQ车型简称：江汉星途 轩舟 2013款 1.6XL CVT豪华版"_s);
    f.lblKQOwnName->setText(u"车辆称呼：王师傅(浙B5M778)"_s);
    f.GetInquirySL();
    // The view's request also carries LastLkID, the enquiry the made one came from.
    EXPECT_EQ(client.net->paramsOf(u"GetInquiryDocumentsNew"_s, 17).value(0).text(),
              u"DataAction=17\r\nDocEntry="_s + kMadeOrder + u"\r\nLastLkID="_s + kOrder + u"\r\nResultDataset=1\r\n"_s);
    // The view marks its group title as the new enquiry and hides the state label, the chat button
    // and the agent mark.
    EXPECT_EQ(f.findChild<QGroupBox*>(u"grpSolution"_s)->title(), u"  解 决 方 案 信 息  (新单) "_s);
    EXPECT_TRUE(f.findChild<QLabel*>(u"lblState"_s)->isHidden());
    EXPECT_TRUE(f.findChild<QToolButton*>(u"btnChat"_s)->isHidden());
    EXPECT_TRUE(f.agentMark()->isHidden());
    EXPECT_EQ(f.solutionGrid()->model()->rowCount(), 5);
    // The view looks up configuration by DocEntry, so proposed(1)'s value appears.
    EXPECT_EQ(shown(f.solutionGrid(), 0, ColDescription), u"  安装位置：后;加急"_s) << "keyed by DocEntry here";
    EXPECT_EQ(f.solutionGrid()->model()->index(0, ColSerialNo).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));

    // In the view the solution lines are real lines, so their description opens the log with the
    // proposed line's id.
    emit f.solutionGrid()->doubleClicked(f.solutionGrid()->model()->index(1, ColDescription));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].pPartID, proposed(2));

    f.show();
    f.clickSolutionLine(2);
    testsupport::saveScreenshot(&f, u"enquiry_solution_source"_s);
    f.closeButton()->click();
    EXPECT_EQ(f.result(), ui::modal::Cancel);
}

TEST_F(SolutionForms, TheContractOpensTheFormTheCallerAsksFor)
{
    registerSolutionForms(client.registry.contracts);
    QStringList run;
    // The handler records each dialog's objectName. It cancels the solution form with a scripted
    // success and lets the view close with Ok.
    client.ui.dialogHandler = [&](QDialog* d) -> int {
        run << d->objectName();
        if (auto* s = qobject_cast<TFrmEnquirySolution*>(d)) {
            EXPECT_EQ(s->EOrderID, kOrder);
            EXPECT_EQ(s->lblKQOwnName->text(), u"车辆称呼：王师傅"_s);
            client.net->on(u"GetInquiryDocumentsNew"_s, 6, ScriptedTransport::ok());
            s->cancelButton()->click();
            return s->result();
        }
        if (auto* v = qobject_cast<TFrmEnquirySLShow*>(d)) {
            EXPECT_EQ(v->ELastLkID, kOrder);
        }
        return int(ui::modal::Ok);
    };
    // false opens the solution form, whose successful cancel reports changed; true opens the
    // source view, which returns no result.
    contracts::EnquirySolution::Input in{false, kOrder, {}, u"KQ车型简称：轩舟"_s, u"车辆称呼：王师傅"_s};
    const auto changed = client.registry.contracts.open<contracts::EnquirySolution>(client.context, nullptr, in);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->changed);
    in = {true, kMadeOrder, kOrder, u"KQ车型简称：轩舟"_s, u"车辆称呼：王师傅"_s};
    EXPECT_FALSE(client.registry.contracts.open<contracts::EnquirySolution>(client.context, nullptr, in))
        << "the view never asks for a reload";
    EXPECT_EQ(run, (QStringList{u"FrmEnquirySolution"_s, u"FrmEnquirySLShow"_s}));
}

TEST_F(SolutionForms, AFailedLoadShowsTheQueryErrorAndLeavesTheGridsEmpty)
{
    // A dropped reply shows the query-error message once and leaves both grids empty and the agent
    // mark hidden.
    client.net->on(u"GetInquiryDocumentsNew"_s, 16, ScriptedTransport::dropped());
    client.ui.clear();
    auto f = loaded();
    EXPECT_EQ(client.ui.texts(), QStringList{u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s});
    EXPECT_EQ(f->oldGrid()->model()->rowCount(), 0);
    EXPECT_EQ(f->solutionGrid()->model()->rowCount(), 0);
    EXPECT_TRUE(f->agentMark()->isHidden());
}
