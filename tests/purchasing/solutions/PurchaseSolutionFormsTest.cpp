// The platform's solution of a purchase order and the view of the order behind a made one, on the scripted server:
// what they load and show (kind words, merged cells, the header), following a link between the grids, the reason
// of a cancelled line, and the buyer's decisions with their exact requests, questions and messages.

#include "forms/contracts/Orders.h"
#include "platform/core/Guid.h"
#include "purchasing/solutions/PurchaseSolutionModel.h"
#include "purchasing/solutions/PurchaseSolutionRegistration.h"
#include "purchasing/solutions/PurchaseSolutionRules.h"
#include "purchasing/solutions/uPurchaseSLShow.h"
#include "purchasing/solutions/uPurchaseSolution.h"
#include "remote/uTools.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchasesolution;
using testsupport::ScriptedTransport;

namespace {

// kOrder is the pending order that the dialog loads, sent as DocEntry with DataAction 16.
// kMadeOrder and kFormsMadeLink are the made order and the link the view sends with DataAction 17.
const QString kOrder = u"D0000000-0000-4000-8000-000000000002"_s;
const QString kMadeOrder = u"D0000000-0000-4000-8000-000000000003"_s;
const QString kFormsMadeLink = u"D0000002-0000-4000-8000-000000000020"_s;
const QString kSplit = u"A1000000-0000-4000-8000-000000000001"_s;
const QString kMerge = u"A1000000-0000-4000-8000-000000000002"_s;
const QString kKept = u"A1000000-0000-4000-8000-000000000003"_s;
const QString kGone = u"A1000000-0000-4000-8000-000000000004"_s;
using domain::codes::invOrdinary;
// Only solution lines of kind "4" get this text in BrkReson, so the reason panel has something to
// show only for a cancelled line.
const QString kReason = u"该配件厂家已停产，暂无替代品。"_s;
const QString kCar = u"江汉星途 轩舟 2013款"_s;
// Every failed load, accept or cancel in these tests shows this exact text, so it is compared
// whole.
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// Builds old line n's DocEntry by padding n with zeros to twelve digits, so line(1) ends in
// 000000000001.
QString line(int n)
{
    return u"B1000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
// Same padding as line(), with a different prefix, so a solution line's DatarowID never equals an
// old line's DocEntry.
QString proposed(int n)
{
    return u"B2000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// One header row. An inputKind of 1 is what makes the agent mark visible, and 0 hides it. The bill
// type shows as 普通发票 for invOrdinary, 增值税发票 for invVat and 无 when empty.
rpc::Table header(int inputKind = 1, const QString& billType = invOrdinary)
{
    return ScriptedTransport::table({u"DocNum"_s, u"CmplDate"_s, u"InputKind:i"_s, u"BillType"_s},
                                    QList<QList<rpc::Value>>{QList<rpc::Value>{
                                        u"CG2612109000002"_s, u"2026-12-10T17:30:00"_s, inputKind, billType}});
}

// Old lines: one split, two merged, one kept, one cancelled.
rpc::Table oldLines()
{
    // The ":i" columns get integer values in the rows below. NextKind holds the old line's kind as
    // a number, and Sele starts at 0 on each row.
    const QStringList cols{u"NextKind:i"_s, u"NextLkID"_s, u"SerialNo:i"_s, u"CarTypeName"_s, u"PartName"_s,
                           u"PartNO"_s,     u"Num:i"_s,    u"Price"_s,      u"Quality"_s,     u"QltBak"_s,
                           u"Remark"_s,     u"DocEntry"_s, u"Sele:i"_s};
    // The first four rows share kCar, so the car-model cell spans four rows. The price texts
    // "320.0000" and "38.5" check that the grid shows prices with two decimals.
    return ScriptedTransport::table(
        cols, {{2, kSplit, 1, kCar, u"前刹车片"_s, u"PT-1001"_s, 1, u"320.0000"_s, pqGenuine, u"原厂包装"_s, u""_s, line(1), 0},
               {1, kMerge, 2, kCar, u"左前叶子板"_s, u"PT-1002"_s, 1, u"450"_s, u""_s, u""_s, u""_s, line(2), 0},
               {1, kMerge, 3, kCar, u"右前叶子板"_s, u"PT-1003"_s, 1, u"450"_s, u""_s, u""_s, u""_s, line(3), 0},
               {0, kKept, 4, kCar, u"机油滤清器"_s, u"PT-1004"_s, 2, u"38.5"_s, u""_s, u""_s, u"加急"_s, line(4), 0},
               {4, kGone, 5, u"别克 英朗"_s, u"后视镜"_s, u"PT-1005"_s, 1, u"260"_s, u""_s, u""_s, u""_s, line(5), 0}});
}

// Solution lines with the given kind texts; the first two split the first old line, the third merges two.
rpc::Table solutionLines(const QStringList& kinds = {u"2"_s, u"2"_s, u"1"_s, u"0"_s, u"4"_s})
{
    // LastKind has no ":i" suffix, so kinds arrive as text. This lets the tests feed "" and "x" to
    // see how unknown kinds read.
    const QStringList cols{u"LastKind"_s, u"LastLkID"_s, u"SerialNo:i"_s, u"CarTypeName"_s, u"PartName"_s,
                           u"PartNO"_s,   u"Num:i"_s,    u"Price"_s,      u"Quality"_s,     u"QltBak"_s,
                           u"Remark"_s,   u"BrkReson"_s, u"DatarowID"_s,  u"Sele:i"_s};
    // Links and names go by position. A call with fewer kinds builds only that many rows, so
    // {"4","3"} gives two rows that both point at kSplit.
    const QStringList links{kSplit, kSplit, kMerge, kKept, kGone};
    const QStringList names{u"前刹车片（左）"_s, u"前刹车片（右）"_s, u"前叶子板（左右一对）"_s, u"机油滤清器"_s, u"后视镜"_s};
    QList<QList<rpc::Value>> rows;
    // Row i gets serial i+1. Row 4 gets a different car model from the rest, and a row gets
    // kReason only when its kind is "4".
    for (int i = 0; i < kinds.size(); ++i)
        rows << QList<rpc::Value>{kinds[i], links.value(i), i + 1, i == 4 ? u"别克 英朗"_s : kCar, names.value(i),
                                  u"PT-20%1"_s.arg(i), 1, u"160"_s, u""_s, u""_s, u""_s, kinds[i] == u"4" ? kReason : u""_s,
                                  proposed(i + 1), 0};
    return ScriptedTransport::table(cols, rows);
}

// The one-row MsgID/Msg table that the accept and cancel replies carry.
rpc::Table message(int id, const QString& text)
{
    return ScriptedTransport::table({u"MsgID:i"_s, u"Msg"_s}, QList<QList<rpc::Value>>{QList<rpc::Value>{id, text}});
}

class PurchaseSolutionForms : public ::testing::Test {
protected:
    // Scripts both loads up front. DataAction 16 feeds the solution dialog, and 17 feeds the
    // read-only view with a header of input kind 0.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        answer16({header(), solutionLines(), oldLines()});
        client.net->on(u"GetPurchaseDocumentsNew"_s, 17, ScriptedTransport::withTables({header(0), solutionLines(), oldLines()}));
    }
    // Re-scripts the DataAction 16 answer. Tests call it before loaded() so the next form loads
    // different tables.
    void answer16(const QList<rpc::Table>& tables)
    {
        client.net->on(u"GetPurchaseDocumentsNew"_s, 16, ScriptedTransport::withTables(tables));
    }
    // EOrderID must be set before GetPurchaseSL, because the load request carries it as DocEntry.
    std::unique_ptr<TFrmPurchaseSolution> loaded()
    {
        auto f = std::make_unique<TFrmPurchaseSolution>(client.context);
        f->EOrderID = kOrder;
        f->GetPurchaseSL();
        return f;
    }
    static QString shown(QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }
    // A row counts as highlighted when its part-name cell's background equals the palette's active
    // Highlight colour. Only ColPartName is checked.
    static QList<int> highlightedRows(QTableView* grid)
    {
        QList<int> rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, ColPartName).data(Qt::BackgroundRole).value<QColor>()
                == QApplication::palette().color(QPalette::Active, QPalette::Highlight))
                rows << r;
        return rows;
    }

    testsupport::ScriptedClient client;
};

}  // namespace

// Codes 0 to 3 map to their own words. Anything else, empty or unknown included, reads as 取消采购.
// sourceParams picks DataAction 17 for 1 and 16 for 0, and cancelParams puts ResultDataset first
// in its text.
TEST(PurchaseSolutionRules, KindWordsAndRequests)
{
    const std::pair<const char16_t*, const char16_t*> kinds[] = {
        {u"0", u"正常"}, {u"1", u"合并"}, {u"2", u"拆分"}, {u"3", u"替换"}, {u"4", u"取消采购"}, {u"", u"取消采购"}, {u"x", u"取消采购"}};
    for (const auto& [kind, text] : kinds)
        EXPECT_EQ(linkKindText(QString::fromUtf16(kind)), QString::fromUtf16(text)) << QString::fromUtf16(kind).toStdString();

    EXPECT_EQ(sourceParams(1, kMadeOrder, kFormsMadeLink).text(),
              u"DataAction=17\r\nDocEntry="_s + kMadeOrder + u"\r\nLastLkID="_s + kFormsMadeLink + u"\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(sourceParams(0, kMadeOrder, kFormsMadeLink).value(u"DataAction"), u"16"_s);
    EXPECT_EQ(cancelParams(kOrder).text(), u"ResultDataset=1\r\nDataAction=6\r\nOldOrderID="_s + kOrder + u"\r\n"_s);
}

TEST_F(PurchaseSolutionForms, TheSolutionStandsBesideTheOrderWithItsHeader)
{
    auto f = loaded();
    EXPECT_EQ(f->windowTitle(), u"采购解决方案"_s);
    // The dialog's load request has no LastLkID key, unlike the view's request with 0 further
    // below.
    EXPECT_EQ(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 16).value(0).text(),
              u"DataAction=16\r\nDocEntry="_s + kOrder + u"\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(f->findChild<QLabel*>(u"lblDocNum"_s)->text(), u"采购单号：CG2612109000002"_s);
    EXPECT_EQ(f->findChild<QLabel*>(u"lblCmplDate"_s)->text(), u"提交时间：2026-12-10 17:30"_s);
    EXPECT_FALSE(f->agentMark()->isHidden());
    EXPECT_EQ(f->agentMark()->toolTip(), u"供应商代录入"_s);
    EXPECT_EQ(f->findChild<QLabel*>(u"lblBillType"_s)->text(), u"开票要求：普通发票"_s);
    EXPECT_EQ(f->findChild<QLabel*>(u"lblState"_s)->text(), u"单据状态：采购异常"_s);
    EXPECT_FALSE(f->acceptButton()->isHidden());
    EXPECT_EQ(f->acceptButton()->text(), u"接受方案"_s);
    EXPECT_EQ(f->cancelButton()->text(), u"取消采购"_s);
    EXPECT_EQ(f->laterButton()->text(), u"暂不处理"_s);
    EXPECT_EQ(f->findChild<QGroupBox*>(u"grpSolution"_s)->title(), u"  解 决 方 案 信 息   "_s);
    EXPECT_EQ(f->findChild<QGroupBox*>(u"grpOld"_s)->title(), u"  原 单 信 息   "_s);

    QTableView* sl = f->solutionGrid();
    QTableView* old = f->oldGrid();
    QStringList captions;
    for (int c = 0; c < ColumnCount; ++c)
        captions << sl->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{u"处理 状态"_s, u"序号"_s, u"车型简称"_s, u"配件名称"_s, u"平台配件编码"_s, u"数量"_s,
                                     u"售价"_s, u"品质"_s, u"品质说明"_s, u"配件描述"_s}));
    // Vertical headers count from 1, so row index 2 shows 3.
    EXPECT_EQ(old->model()->headerData(2, Qt::Vertical).toInt(), 3) << "row numbers from 1";
    EXPECT_EQ(shown(sl, 0, ColKind), u"拆分"_s);
    EXPECT_EQ(shown(sl, 4, ColKind), u"取消采购"_s);
    EXPECT_EQ(shown(old, 1, ColKind), u"合并"_s);
    // Rows that share a link share one kind cell. Solution rows 0 and 1 (split) span two rows, as
    // do old rows 1 and 2 (merge), while the kept old line spans one.
    EXPECT_EQ(sl->rowSpan(0, ColKind), 2) << "a split's lines share one cell";
    EXPECT_EQ(old->rowSpan(1, ColKind), 2) << "so do a merge's old lines";
    EXPECT_EQ(old->rowSpan(3, ColKind), 1);
    // Neighbouring equal car models merge: old rows 0 to 3 span four rows, and row 4 (another
    // model) stands alone.
    EXPECT_EQ(old->rowSpan(0, ColCarType), 4) << "equal neighbouring car models merge";
    EXPECT_EQ(old->rowSpan(4, ColCarType), 1);
    EXPECT_EQ(shown(old, 0, ColQuality), u"原厂品质"_s);
    EXPECT_EQ(shown(old, 1, ColQuality), QString());
    // Prices get two decimals, so "320.0000" shows as "320.00" and "38.5" as "38.50".
    EXPECT_EQ(shown(old, 0, ColPrice), u"320.00"_s);
    EXPECT_EQ(shown(old, 3, ColPrice), u"38.50"_s);
    EXPECT_EQ(shown(old, 3, ColNum), u"2"_s);
    EXPECT_EQ(shown(old, 0, ColPartNO), u"PT-1001"_s);
    EXPECT_EQ(shown(old, 0, ColQltBak), u"原厂包装"_s);
    EXPECT_EQ(shown(old, 3, ColRemark), u"加急"_s);
    EXPECT_EQ(shown(old, 0, ColCarType), kCar);
    // Reads the alignment from row 0 of the old grid for the given column.
    const auto alignment = [old](int column) { return old->model()->index(0, column).data(Qt::TextAlignmentRole).toInt(); };
    EXPECT_EQ(alignment(ColKind), int(Qt::AlignCenter));
    EXPECT_EQ(alignment(ColNum), int(Qt::AlignCenter));
    EXPECT_EQ(alignment(ColPrice), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(alignment(ColPartName), int(Qt::AlignLeft | Qt::AlignVCenter));
    // The serial-number cell is coloured: white text in the old grid and a red background in the
    // solution grid.
    EXPECT_EQ(old->model()->index(0, ColSerialNo).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(sl->model()->index(0, ColSerialNo).data(Qt::BackgroundRole).value<QColor>(), QColor(220, 20, 20));
    EXPECT_EQ(sl->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(sl->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(sl->isSortingEnabled());

    f->show();
    f->clickOldLine(0);
    testsupport::saveScreenshot(f.get(), u"purchase_solution"_s);
}

TEST_F(PurchaseSolutionForms, AClickFollowsTheLinkAndShowsWhyALineWasCancelled)
{
    auto f = loaded();
    QTableView* sl = f->solutionGrid();
    QTableView* old = f->oldGrid();
    EXPECT_TRUE(highlightedRows(sl).isEmpty()) << "nothing is highlighted before a click";
    EXPECT_TRUE(f->FSeleLinkID.isEmpty());

    f->clickOldLine(0);
    EXPECT_EQ(f->FSeleLinkID, kSplit);
    EXPECT_EQ(highlightedRows(sl), (QList<int>{0, 1})) << "both lines of the split";
    EXPECT_EQ(highlightedRows(old), QList<int>{0}) << "and the old line itself";
    EXPECT_EQ(sl->currentIndex().row(), 0);
    EXPECT_TRUE(f->reasonPanel()->isHidden());

    // Following a merge from the solution side highlights both old lines and makes row 1 current.
    // The highlighted text turns white.
    f->clickSolutionLine(2);
    EXPECT_EQ(highlightedRows(old), (QList<int>{1, 2})) << "both merged old lines";
    EXPECT_EQ(old->currentIndex().row(), 1);
    EXPECT_EQ(old->model()->index(1, ColPartName).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));

    // Solution row 4 has kind "4" and carries a reason, so the read-only panel opens. Row 3 is a
    // kept line, so the panel hides again.
    f->clickSolutionLine(4);
    EXPECT_FALSE(f->reasonPanel()->isHidden());
    EXPECT_EQ(f->findChild<QLabel*>(u"lblReason"_s)->text(), u"取消采购原因："_s);
    EXPECT_EQ(f->findChild<QPlainTextEdit*>(u"memReason"_s)->toPlainText(), kReason);
    EXPECT_TRUE(f->findChild<QPlainTextEdit*>(u"memReason"_s)->isReadOnly());
    f->clickSolutionLine(3);
    EXPECT_TRUE(f->reasonPanel()->isHidden());
    f->clickOldLine(4);
    EXPECT_FALSE(f->reasonPanel()->isHidden()) << "the old line's solution line is the cancelled one";
    EXPECT_EQ(sl->currentIndex().row(), 4);
}

TEST_F(PurchaseSolutionForms, OnlyASolutionWithALineToBuyCanBeAccepted)
{
    // Accept is shown only when some line is not a cancel. "4", "" and "x" all read as cancel,
    // while "3" (replace) counts as a line to buy. Cancel is visible in every case.
    const QList<std::pair<QStringList, bool>> cases{{{u"4"_s, u"4"_s}, false},
                                                    {{u"4"_s, u""_s, u"x"_s}, false},
                                                    {{u"4"_s, u"3"_s}, true},
                                                    {{u"0"_s}, true}};
    for (const auto& [kinds, shown] : cases) {
        answer16({header(), solutionLines(kinds), oldLines()});
        auto f = loaded();
        EXPECT_EQ(!f->acceptButton()->isHidden(), shown) << kinds.join(u',').toStdString();
        EXPECT_FALSE(f->cancelButton()->isHidden());
    }
    // Header with input kind 0 and a VAT bill type; the second load uses an empty bill type, which
    // reads as 无.
    answer16({header(0, domain::codes::invVat), solutionLines(), oldLines()});
    auto vat = loaded();
    EXPECT_EQ(vat->findChild<QLabel*>(u"lblBillType"_s)->text(), u"开票要求：增值税发票"_s);
    EXPECT_TRUE(vat->agentMark()->isHidden());
    answer16({header(0, QString()), solutionLines(), oldLines()});
    EXPECT_EQ(loaded()->findChild<QLabel*>(u"lblBillType"_s)->text(), u"开票要求：无"_s);
}

TEST_F(PurchaseSolutionForms, AcceptShowsTheServersMessageAndCloses)
{
    auto f = loaded();
    client.ui.clear();
    // Answering No to the question sends no DataAction 151 request.
    client.ui.answers = {ui::No};
    f->acceptButton()->click();
    EXPECT_EQ(client.ui.messages.value(0).text, u"确定接受解决方案，并继续采购吗？"_s);
    EXPECT_EQ(client.ui.messages.value(0).caption, u" 询问 "_s);
    EXPECT_TRUE(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 151).isEmpty());

    // A failed call: the query error, the dialog stays.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 151, ScriptedTransport::dropped());
    client.ui.clear();
    f->acceptButton()->click();
    EXPECT_EQ(client.ui.texts(), (QStringList{u"确定接受解决方案，并继续采购吗？"_s, kQueryError}));
    EXPECT_EQ(f->result(), 0);
    EXPECT_TRUE(f->acceptButton()->isEnabled());

    // Whatever the server answers is shown as it comes, and the dialog closes with 1.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 151,
                   ScriptedTransport::withTables({message(1, u"已接受解决方案，新采购单号：CG2612130000031"_s)}));
    client.ui.clear();
    f->acceptButton()->click();
    EXPECT_EQ(client.ui.texts(), (QStringList{u"确定接受解决方案，并继续采购吗？"_s, u"已接受解决方案，新采购单号：CG2612130000031"_s}));
    EXPECT_EQ(f->result(), ui::modal::Ok);
    EXPECT_TRUE(f->acceptButton()->isEnabled());
    // Every attempt sends OldOrderID plus two fresh GUIDs that differ from each other. There are
    // at least two entries because the transport may resend the dropped call, and the first and
    // last NewOrderID differ because each click makes new ids.
    const QList<ParamText> sent = client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 151);
    ASSERT_GE(sent.size(), 2) << "the failed attempt (with the transport's resend) and the accepted one";
    for (const ParamText& p : sent) {
        EXPECT_EQ(p.value(u"OldOrderID"), kOrder);
        EXPECT_TRUE(guid::isGuidText(p.value(u"NewOrderID")));
        EXPECT_TRUE(guid::isGuidText(p.value(u"LinkID")));
        EXPECT_NE(p.value(u"NewOrderID"), p.value(u"LinkID"));
    }
    EXPECT_EQ(sent.last().text(), u"ResultDataset=1\r\nDataAction=151\r\nOldOrderID="_s + kOrder + u"\r\nNewOrderID="_s
                                      + sent.last().value(u"NewOrderID") + u"\r\nLinkID="_s + sent.last().value(u"LinkID")
                                      + u"\r\n"_s);
    EXPECT_NE(sent.first().value(u"NewOrderID"), sent.last().value(u"NewOrderID")) << "fresh ids for each attempt";

    // A reply without a message shows nothing and still closes.
    auto quiet = loaded();
    client.net->on(u"GetPurchaseDocumentsNew"_s, 151, ScriptedTransport::withTables({}));
    client.ui.clear();
    client.ui.answers = {ui::Yes};
    quiet->acceptButton()->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"确定接受解决方案，并继续采购吗？"_s});
    EXPECT_EQ(quiet->result(), ui::modal::Ok);
}

TEST_F(PurchaseSolutionForms, CancelClosesOnlyWhenTheServerDidIt)
{
    auto f = loaded();
    client.ui.clear();
    client.ui.answers = {ui::No};
    f->cancelButton()->click();
    EXPECT_EQ(client.ui.messages.value(0).text, u"您确定要取消该采购单吗？"_s);
    EXPECT_EQ(client.ui.messages.value(0).caption, u" 询问 "_s);
    EXPECT_TRUE(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 6).isEmpty());

    // Each case gives a cancel reply, the second text shown and the expected result. MsgID 0 with
    // text shows that text and stays open. MsgID 0 with empty text falls back to the query error.
    // MsgID 1 shows the dialog's own completion text, not the server's, and closes with Ok.
    struct Case {
        rpc::Table reply;
        QString shown;
        int result;
    };
    const QList<Case> cases{{message(0, u"此采购单已在处理中，不能取消。"_s), u"此采购单已在处理中，不能取消。"_s, 0},
                            {message(0, u""_s), kQueryError, 0},
                            {message(1, u"服务器的说明"_s), u"取消采购已经处理完成!"_s, int(ui::modal::Ok)}};
    for (const Case& c : cases) {
        auto form = loaded();
        client.net->on(u"GetPurchaseDocumentsNew"_s, 6, ScriptedTransport::withTables({c.reply}));
        client.ui.clear();
        client.ui.answers = {ui::Yes};
        form->cancelButton()->click();
        EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消该采购单吗？"_s, c.shown}));
        EXPECT_EQ(form->result(), c.result) << c.shown.toStdString();
        EXPECT_TRUE(form->cancelButton()->isEnabled());
    }
    // Each case sends the same text: ResultDataset first, then DataAction and OldOrderID.
    EXPECT_EQ(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 6).last().text(),
              u"ResultDataset=1\r\nDataAction=6\r\nOldOrderID="_s + kOrder + u"\r\n"_s);

    // A dropped cancel shows the query error and leaves the result at 0.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 6, ScriptedTransport::dropped());
    auto failed = loaded();
    client.ui.clear();
    client.ui.answers = {ui::Yes};
    failed->cancelButton()->click();
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消该采购单吗？"_s, kQueryError}));
    EXPECT_EQ(failed->result(), 0);

    // 暂不处理 closes with Cancel without any call.
    auto later = loaded();
    later->laterButton()->click();
    EXPECT_EQ(later->result(), ui::modal::Cancel);
}

TEST_F(PurchaseSolutionForms, TheReadOnlyViewAsksForTheOrderBehindByItsLink)
{
    // A new view starts with no order and no selected link.
    TFrmPurchaseSLShow f(client.context);
    EXPECT_TRUE(f.EOrderID.isEmpty());
    EXPECT_TRUE(f.FSeleLinkID.isEmpty());
    f.EOrderID = kMadeOrder;
    f.ELastLkID = kFormsMadeLink;
    // Mode 1 sends DataAction 17 with the LastLkID. The view marks the solution group as the new
    // order and hides the state label, bill-type label and agent mark.
    f.GetPurchaseSL(1);
    EXPECT_EQ(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 17).value(0).text(),
              u"DataAction=17\r\nDocEntry="_s + kMadeOrder + u"\r\nLastLkID="_s + kFormsMadeLink + u"\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(f.windowTitle(), u"采购解决方案"_s);
    EXPECT_EQ(f.findChild<QGroupBox*>(u"grpSolution"_s)->title(), u"  解 决 方 案 信 息  (新单) "_s);
    EXPECT_TRUE(f.findChild<QLabel*>(u"lblState"_s)->isHidden());
    EXPECT_TRUE(f.findChild<QLabel*>(u"lblBillType"_s)->isHidden());
    EXPECT_TRUE(f.agentMark()->isHidden());
    EXPECT_EQ(f.closeButton()->text(), u"关闭"_s);
    EXPECT_EQ(f.solutionGrid()->model()->rowCount(), 5);
    f.show();
    f.clickSolutionLine(2);
    testsupport::saveScreenshot(&f, u"purchase_solution_source"_s);
    f.closeButton()->click();
    EXPECT_EQ(f.result(), ui::modal::Cancel);

    // Mode 0 without ELastLkID still sends the LastLkID key with an empty value.
    TFrmPurchaseSLShow pending(client.context);
    pending.EOrderID = kOrder;
    pending.GetPurchaseSL(0);
    EXPECT_EQ(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 16).value(0).text(),
              u"DataAction=16\r\nDocEntry="_s + kOrder + u"\r\nLastLkID=\r\nResultDataset=1\r\n"_s);
}

TEST_F(PurchaseSolutionForms, AFailedLoadShowsTheQueryErrorAndLeavesTheGridsEmpty)
{
    // On a dropped load, only the query error is shown, both grids stay empty and the agent mark
    // stays hidden.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 16, ScriptedTransport::dropped());
    client.ui.clear();
    auto f = loaded();
    EXPECT_EQ(client.ui.texts(), QStringList{kQueryError});
    EXPECT_EQ(f->oldGrid()->model()->rowCount(), 0);
    EXPECT_EQ(f->solutionGrid()->model()->rowCount(), 0);
    EXPECT_TRUE(f->agentMark()->isHidden());
}

TEST_F(PurchaseSolutionForms, TheContractOpensTheDialogTheCallerAsksFor)
{
    // Registering puts both forms behind the OrderSolution contract. The handler runs each dialog
    // in place of its modal loop, records its object name and returns its result.
    registerPurchaseSolutionForms(client.registry.contracts);
    QStringList run;
    client.ui.dialogHandler = [&](QDialog* d) -> int {
        run << d->objectName();
        // The solution dialog arrives already loaded. Cancelling with MsgID 1 closes it with Ok,
        // and that result is what marks the order as changed.
        if (auto* s = qobject_cast<TFrmPurchaseSolution*>(d)) {
            EXPECT_EQ(s->EOrderID, kOrder);
            EXPECT_EQ(s->solutionGrid()->model()->rowCount(), 5) << "loaded before it shows";
            client.net->on(u"GetPurchaseDocumentsNew"_s, 6, ScriptedTransport::withTables({message(1, QString())}));
            client.ui.answers = {ui::Yes};
            s->cancelButton()->click();
            return s->result();
        }
        if (auto* v = qobject_cast<TFrmPurchaseSLShow*>(d)) {
            EXPECT_EQ(v->ELastLkID, kFormsMadeLink);
        }
        return int(ui::modal::Ok);
    };
    // The false flag with no link opens the solution dialog; the true flag with kFormsMadeLink
    // opens the view.
    const auto changed =
        client.registry.contracts.open<contracts::OrderSolution>(client.context, nullptr, {kOrder, {}, false});
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->changed);
    const auto viewed =
        client.registry.contracts.open<contracts::OrderSolution>(client.context, nullptr, {kMadeOrder, kFormsMadeLink, true});
    ASSERT_TRUE(viewed);
    // The handler returns Ok for the view, yet changed stays false.
    EXPECT_FALSE(viewed->changed) << "the view never asks for a reload";
    EXPECT_EQ(run, (QStringList{u"FrmPurchaseSolution"_s, u"FrmPurchaseSLShow"_s}));
}
