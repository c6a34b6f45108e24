// Cancellation applications against the real server and its demo orders: a part and a whole order applied for from
// the reason dialog (as the order cards open it), the part's line marked and the platform reminded, then the list
// opened from the ribbon (function 30) showing the new applications first among the waiting ones with their states,
// the approved and rejected ones under their buttons, and a second application for the same part refused.

#include "aftersales/AfterSalesRegistration.h"
#include "aftersales/cancel/uCancelGoodsApply.h"
#include "aftersales/cancel/uCancelGoodsSet.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/contracts/AfterSales.h"
#include "frame/MainEntries.h"
#include "frame/uMain.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/Ribbon.h"
#include "remote/ProcessState.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kq::TkqBand;

namespace {

const QString& kConfirmed = domain::codes::pstConfirmed;

// Pads n with zeros to twelve digits, so orderId(4) ends in 000000000004.
QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
// Pads the order to eight digits and the line to four, so lineId(4, 1) gives
// D0C70001-0000-4000-8000-000000040001.
QString lineId(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

// A missing label gives an empty string, so a wrong tag fails the comparison instead of
// dereferencing null.
QString labelText(TkqBand* band, const QString& tag)
{
    if (kq::TkqDBLable* l = band->labelByTag(tag))
        return l->text();
    return {};
}

// Walks every ribbon page, group and button and matches the object name against the caption.
// Returns nullptr when nothing matches, which openFromRibbon reports.
QToolButton* ribbonButton(TFrmMain& main, const QString& caption)
{
    for (int i = 0; i < main.ribbon->count(); ++i)
        for (ui::RibbonGroup* g : main.ribbon->page(i)->groups())
            for (QToolButton* b : g->buttons())
                if (b->objectName() == caption)
                    return b;
    return nullptr;
}

class CancellationEndToEnd : public ::testing::Test {
protected:
    // The terminate request is cleared before start. The main window is shown and the code waits
    // until delayStartupTag reaches 1, so startup work has finished. Messages from startup are
    // then cleared so that later checks see only their own.
    void SetUp() override
    {
        ResetTerminateRequest();
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerMainEntries(client.registry);
        registerAfterSalesForms(client.registry);
        main = std::make_unique<TFrmMain>(client.context, client.registry);
        main->resize(1280, 900);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(testsupport::waitFor([&] { return main->delayStartupTag() == 1; }));
        client.ui.clear();
    }

    void TearDown() override
    {
        // The window is destroyed before the terminate request is cleared again, so the next test
        // starts from the same state.
        main.reset();
        ResetTerminateRequest();
    }

    // The order card's command: the reason typed into the dialog and confirmed.
    bool apply(const contracts::CancellationDialog::Input& in, const QString& reason)
    {
        // Dialogs that are not the cancellation dialog are rejected rather than driven.
        client.ui.dialogHandler = [reason](QDialog* d) {
            auto* dlg = qobject_cast<TFrmCancelGoodsSet*>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->mmoRemark->setPlainText(reason);
            dlg->btnOK->click();
            return dlg->result();
        };
        const auto r = client.registry.contracts.open<contracts::CancellationDialog>(client.context, main.get(), in);
        // The handler is cleared right away, so dialogs opened later are not answered with this
        // reason.
        client.ui.dialogHandler = nullptr;
        // True only when the contract returned a result and that result was submitted.
        return r && r->submitted;
    }
    QString docNum(int order)
    {
        // Reads the order number from the server, so the expected card text matches the demo data.
        return client.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {orderId(order)}).toString();
    }

    TfrmCancelGoodsApply* openFromRibbon()
    {
        // EXPECT records the failure, and the null return lets the caller's ASSERT stop the test.
        QToolButton* entry = ribbonButton(*main, u"取消采购申请"_s);
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        entry->click();
        auto* form = dynamic_cast<TfrmCancelGoodsApply*>(main->findListForm(QStringLiteral("CancelApply")));
        EXPECT_TRUE(form);
        if (!form)
            return nullptr;
        // The code waits until the first page has loaded and no load is still pending, and prints
        // the last message if that never happens.
        EXPECT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1 && !form->pager->isLoading(); }))
            << client.ui.lastText().toStdString();
        return form;
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmMain> main;
};

TEST_F(CancellationEndToEnd, AppliedFromTheDialogAndFollowedInTheList)
{
    // A confirmed part of order 4, and the whole of order 9 (stock ready, two parts).
    ASSERT_TRUE(apply({orderId(4), lineId(4, 1), {}, {}, docNum(4)}, u"车主决定不修了\n配件不再需要"_s))
        << client.ui.lastText().toStdString();
    EXPECT_EQ(client.ui.lastText(), u"该配件已成功申请取消采购。"_s);
    // Applying keeps the line's purchase status at confirmed and sets only IsRtApply on it.
    EXPECT_EQ(client.srv.scalar(u"SELECT PchStats FROM POR1 WHERE DatarowID = ?"_s, {lineId(4, 1)}).toString(),
              kConfirmed);
    EXPECT_EQ(client.srv.scalar(u"SELECT IsRtApply FROM POR1 WHERE DatarowID = ?"_s, {lineId(4, 1)}).toInt(), 1);
    EXPECT_EQ(client.srv.count(u"HWXHints"_s, u"HintCaption = ? AND OrderID = ? AND lever = 5"_s,
                               {u"售后管理"_s, orderId(4)}),
              1);
    ASSERT_TRUE(apply({orderId(9), {}, {}, {}, docNum(9)}, u"整单不要了"_s));
    EXPECT_EQ(client.ui.lastText(), u"整单已成功申请取消采购。"_s);
    EXPECT_EQ(client.srv.count(u"HWXHints"_s, u"OrderID = ?"_s, {orderId(9)}), 0) << "a whole order sends none";

    // The same part again is refused by the server: nothing changes.
    client.ui.messages.clear();
    EXPECT_FALSE(apply({orderId(4), lineId(4, 1), {}, {}, docNum(4)}, u"再申请一次"_s));
    EXPECT_EQ(client.ui.texts(), QStringList{u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s});
    // The refused attempt created no second application row for the part.
    EXPECT_EQ(client.srv.count(u"OCGA"_s, u"PartID = ?"_s, {lineId(4, 1)}), 1);

    // The list: the two demo applications waiting, and the three new ones, newest first.
    TfrmCancelGoodsApply* form = openFromRibbon();
    ASSERT_TRUE(form);
    // The list opens on the waiting state.
    EXPECT_EQ(form->lblSel1->text(), u" 当前状态：等待审批"_s);
    EXPECT_EQ(form->pager->documentCount(), 5);
    const QList<TkqBand*> cards = form->grid->masterBands();
    ASSERT_EQ(cards.size(), 5);
    QStringList orders;
    for (TkqBand* b : cards.mid(0, 3))
        orders << b->UserData2;
    // Sorting means only which orders the three newest cards belong to is checked, not their order
    // among themselves.
    orders.sort();
    EXPECT_EQ(orders, (QStringList{orderId(4), orderId(9), orderId(9)}));
    TkqBand* mine = nullptr;
    // Order 4 has a single card, so the last match is the only one.
    for (TkqBand* b : cards)
        if (b->UserData2 == orderId(4))
            mine = b;
    ASSERT_TRUE(mine);
    EXPECT_EQ(labelText(mine, u"PurDocNum"_s), u"所属采购单号："_s + docNum(4));
    EXPECT_EQ(labelText(mine, u"AplPchStats"_s), u"已确认"_s);
    EXPECT_EQ(labelText(mine, u"NowPchStats"_s), u"已确认"_s);
    // The card shows the reason with its line break, not with the \v used when it was sent.
    EXPECT_EQ(labelText(mine, u"ProblemDes"_s), u"车主决定不修了\n配件不再需要"_s);
    EXPECT_EQ(labelText(mine, u"CreMan"_s), u"申请人：管理员"_s);
    EXPECT_EQ(labelText(mine, u"AprMan"_s), u"审批人："_s);
    // Only the date prefix is compared, because the time part depends on when the application was
    // made.
    EXPECT_TRUE(labelText(mine, u"Credate"_s).startsWith(u"申请时间："_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    form->resize(1060, 900);
    EXPECT_TRUE(testsupport::saveScreenshot(form, u"cancel_goods_apply_demo"_s));

    // Found by the order number under the further conditions.
    form->lblMoreSClick();
    form->edtDocNum->setText(docNum(9));
    form->btnSearch->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    // Order 9's two stock-ready lines are the only matches.
    EXPECT_EQ(form->grid->masterBands().size(), 2);
    for (TkqBand* b : form->grid->masterBands())
        EXPECT_EQ(labelText(b, u"AplPchStats"_s), u"已备货"_s);

    // The decided ones under their buttons.
    const QList<ui::RibbonTabSpec> tabs = form->ribbonTabs();
    // Item 1 of the first group on the first tab brings up three cancelled applications that carry
    // an approver. Item 2 brings up one that carries an approval remark.
    tabs[0].groups[0].items[1].action->trigger();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    ASSERT_EQ(form->grid->masterBands().size(), 3);
    for (TkqBand* b : form->grid->masterBands()) {
        EXPECT_EQ(labelText(b, u"NowPchStats"_s), u"已取消"_s);
        EXPECT_EQ(labelText(b, u"AprMan"_s), u"审批人：售后专员 王敏"_s);
    }
    EXPECT_TRUE(form->edtDocNum->text().isEmpty()) << "a state drops the conditions";
    tabs[0].groups[0].items[2].action->trigger();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    ASSERT_EQ(form->grid->masterBands().size(), 1);
    EXPECT_EQ(labelText(form->grid->masterBands().first(), u"AprRemark"_s), u"配件已出库，无法取消采购"_s);
}

}  // namespace
