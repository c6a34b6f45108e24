// The card commands of the purchase-order list against the real server and its demo orders: one order's solution
// is accepted and another's refused from their cards (the dialogs as the user answers them), then the list shows
// what the server now stores; the order made from the accepted solution shows the order behind it; "取消订单" is
// refused for an order whose stock problem was solved meanwhile or that was cancelled meanwhile, and done for one
// that still has it; cancellation is applied for, for a whole order and for one part, through the after-sales
// dialog.

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/PagedListController.h"
#include "platform/core/Guid.h"
#include "aftersales/AfterSalesRegistration.h"
#include "aftersales/cancel/uCancelGoodsSet.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/delivery/uDeliveryOrderDetail.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "purchasing/solutions/uPurchaseSLShow.h"
#include "purchasing/solutions/uPurchaseSolution.h"
#include "tests/purchasing/orders/commands/OrderCards.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/DemoIds.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace tag = orderbands::tag;

namespace {

const QString& kWorkshop = server::demo::kWorkshop;
using domain::codes::recVoided;
using domain::codes::pstCancelled;
using domain::codes::pstConfirmed;
using domain::codes::pstReceived;

QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString orderLineId(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

// Demo order 2 awaits the buyer's answer to the platform's solution; order 1 (pending) gets one here, keeping its
// first line as it was.
const QString kAccepted = orderId(2);
const QString kRefused = orderId(1);

class PurchaseListCommandsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerPurchasingForms(client.registry);
    }

    void TearDown() override { form.reset(); }

    void proposeFor(const QString& order, const QString& line)
    {
        const QString link = guid::newGuidString();
        client.srv.exec(u"UPDATE OPOR SET IsAbnormal = 3 WHERE DocEntry = ?"_s, {order});
        client.srv.exec(u"INSERT INTO PORL (DatarowID, CorpGUID, PurchaseID, NextLkID, LastLkID, BrkReson) "
                        u"VALUES (?, ?, ?, ?, '', '')"_s,
                        {line, kWorkshop, order, link});
        client.srv.exec(u"INSERT INTO POSL (DatarowID, CorpGUID, PurchaseID, LastLkID, LastKind, SerialNo, InqPrcID, "
                        u"InqPartID, InquiryID, SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, Remark, "
                        u"BrkReson, NewLineID, Credate) SELECT ?, CorpGUID, DocEntry, ?, 0, SerialNo, InqPrcID, "
                        u"InqPartID, InquiryID, SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, '', '', '', "
                        u"Credate FROM POR1 WHERE DatarowID = ?"_s,
                        {guid::newGuidString(), link, line});
    }

    void open()
    {
        form = std::make_unique<TFrmAccessoriesPurchase>(client.context);
        form->resize(1040, 900);
        QObject::connect(form->pager, &paging::PagedListController::pagesChanged, [this] { ++counted; });
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1 && !form->pager->isLoading(); }))
            << client.ui.lastText().toStdString();
        client.ui.clear();
    }

    kq::TkqBand* card(const QString& id) const { return ordercards::card(form->grid, id); }
    // The card's command button when the card shows it.
    kq::TkqBandButton* shownButton(const QString& id, const QString& key) const
    {
        kq::TkqBand* b = card(id);
        kq::TkqBandButton* button = b ? b->buttonByTag(key) : nullptr;
        return button && button->isVisible() ? button : nullptr;
    }
    // Clicks the card's button and waits for the list to have searched or counted again.
    void clickAndWaitForReload(const QString& id, const QString& key)
    {
        kq::TkqBandButton* button = shownButton(id, key);
        ASSERT_TRUE(button) << key.toStdString();
        const int before = counted;
        button->events.OnClick(button);
        ASSERT_TRUE(testsupport::waitFor([&] { return counted > before && !form->pager->isLoading(); }))
            << client.ui.texts().join(u'|').toStdString();
    }
    QString docNum(const QString& id)
    {
        return client.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {id}).toString();
    }
    QString pchStats(const QString& id)
    {
        return client.srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {id}).toString();
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmAccessoriesPurchase> form;
    int counted = 0;  // counts the list made (a search or the count step)
};

}  // namespace

TEST_F(PurchaseListCommandsEndToEnd, OneSolutionIsAcceptedAndAnotherRefusedFromTheirCards)
{
    proposeFor(kRefused, orderLineId(1, 1));
    open();
    ASSERT_TRUE(shownButton(kAccepted, tag::Solution));
    ASSERT_TRUE(shownButton(kRefused, tag::Solution));
    EXPECT_EQ(shownButton(kAccepted, tag::Solution)->text(), u"解决方案"_s);
    const int orders = client.srv.count(u"OPOR"_s);

    // Accepted: the dialog shows the solution beside the order, the buyer says yes.
    int solutionRows = -1;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* f = qobject_cast<TFrmPurchaseSolution*>(d);
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        solutionRows = f->solutionGrid()->model()->rowCount();
        client.ui.answers = {ui::Yes};
        f->acceptButton()->click();
        return f->result();
    };
    clickAndWaitForReload(kAccepted, tag::Solution);
    const QString made = client.srv.scalar(u"SELECT NewOrderID FROM POSK WHERE OldOrderID = ?"_s, {kAccepted}).toString();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(solutionRows, 3);
    EXPECT_EQ(client.ui.texts(),
              (QStringList{u"确定接受解决方案，并继续采购吗？"_s, u"已接受解决方案，新采购单号："_s + docNum(made)}));
    EXPECT_EQ(client.srv.count(u"OPOR"_s), orders + 1);
    EXPECT_EQ(client.srv.count(u"OPOR"_s, u"DocEntry = ? AND Status = ?"_s, {kAccepted, recVoided}), 1);
    EXPECT_EQ(client.srv.count(u"POR1"_s, u"DocEntry = ?"_s, {made}), 3);
    // The list as the server now has it: the new order instead of the old one, offering the order behind it.
    EXPECT_FALSE(card(kAccepted));
    ASSERT_TRUE(card(made));
    ASSERT_TRUE(shownButton(made, tag::Solution));
    EXPECT_EQ(shownButton(made, tag::Solution)->text(), u"查看原单"_s);

    // Refused: the buyer cancels the purchase instead.
    client.ui.clear();
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* f = qobject_cast<TFrmPurchaseSolution*>(d);
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        EXPECT_EQ(f->EOrderID, kRefused);
        client.ui.answers = {ui::Yes};
        f->cancelButton()->click();
        return f->result();
    };
    clickAndWaitForReload(kRefused, tag::Solution);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消该采购单吗？"_s, u"取消采购已经处理完成!"_s}));
    EXPECT_EQ(pchStats(kRefused), pstCancelled);
    EXPECT_EQ(client.srv.count(u"POR1"_s, u"DocEntry = ? AND PchStats <> ?"_s, {kRefused, pstCancelled}), 0);
    EXPECT_EQ(client.srv.count(u"POSK"_s, u"OldOrderID = ?"_s, {kRefused}), 0) << "nothing made from it";
    EXPECT_EQ(client.srv.count(u"OPOR"_s), orders + 1);
    ASSERT_TRUE(card(kRefused));
    EXPECT_FALSE(shownButton(kRefused, tag::Solution));
    EXPECT_EQ(card(kRefused)->labelByTag(tag::Status)->text(), u"单据状态：取消采购"_s);
    testsupport::saveScreenshot(form.get(), u"purchase_list_after_solutions"_s);

    // The new order's "查看原单" shows the order it replaced, read-only, and changes nothing.
    int oldRows = -1;
    QString shownOld;
    client.ui.clear();
    client.ui.dialogHandler = [&](QDialog* d) {
        if (auto* f = qobject_cast<TFrmPurchaseSLShow*>(d)) {
            oldRows = f->oldGrid()->model()->rowCount();
            shownOld = f->ELastLkID;
            f->resize(1000, 560);
            testsupport::saveScreenshot(f, u"purchase_list_original_order"_s);
        }
        return 0;
    };
    const int runs = counted;
    kq::TkqBandButton* original = shownButton(made, tag::Solution);
    original->events.OnClick(original);
    EXPECT_EQ(oldRows, 2);
    EXPECT_EQ(shownOld, client.srv.scalar(u"SELECT LastLkID FROM OPOR WHERE DocEntry = ?"_s, {made}).toString());
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'|').toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->tmr1->isActive()) << "a search again is waiting";
    EXPECT_EQ(counted, runs);
}

TEST_F(PurchaseListCommandsEndToEnd, CancellingAnOrderIsRefusedOrDoneAsTheServerStandsAndTheListFollows)
{
    // Orders 5 and 6 are confirmed, and their stock cannot be prepared: both cards offer "取消订单".
    const QString solved = orderId(5), stuck = orderId(6);
    client.srv.exec(u"UPDATE OPOR SET IsAbnormal = 2 WHERE DocEntry = ?"_s, {stuck});
    open();
    ASSERT_TRUE(shownButton(solved, tag::CancelOrder));
    ASSERT_TRUE(shownButton(stuck, tag::CancelOrder));

    // Meanwhile the supplier solved order 5's stock problem: the server refuses, the list shows it as it is.
    client.srv.exec(u"UPDATE OPOR SET IsAbnormal = 0 WHERE DocEntry = ?"_s, {solved});
    client.ui.answers = {ui::Yes};
    clickAndWaitForReload(solved, tag::CancelOrder);
    EXPECT_EQ(client.ui.messages.first().caption, u" 询问 "_s);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消单号为:"_s + docNum(solved) + u"的采购单吗？"_s,
                                              u"此采购单已在处理中，不能取消。"_s}));
    EXPECT_EQ(pchStats(solved), pstConfirmed);
    EXPECT_FALSE(shownButton(solved, tag::CancelOrder));

    // Order 6 is cancelled with its lines, the one whose cancellation waits for approval too: that application
    // asked for what the order's cancellation did, and is closed with it.
    const QString applied = orderLineId(6, 1);
    kq::TkqBand* appliedPart = ordercards::part(form->grid, applied);
    ASSERT_TRUE(appliedPart);
    EXPECT_TRUE(appliedPart->labelByTag(tag::RtApply)->isVisibleTo(appliedPart)) << "the part shows it waits";
    client.ui.clear();
    client.ui.answers = {ui::Yes};
    clickAndWaitForReload(stuck, tag::CancelOrder);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消单号为:"_s + docNum(stuck) + u"的采购单吗？"_s,
                                              u"取消采购已经处理完成!"_s}));
    EXPECT_EQ(pchStats(stuck), pstCancelled);
    EXPECT_EQ(client.srv.count(u"POR1"_s, u"DocEntry = ? AND (PchStats <> ? OR IsRtApply <> 0)"_s, {stuck, pstCancelled}),
              0);
    EXPECT_EQ(client.srv.scalar(u"SELECT ApplyState || '|' || AprRemark || '|' || AprMan || '|' || AprManName "
                                u"FROM OCGA WHERE PartID = ?"_s,
                                {applied})
                  .toString(),
              u"2|采购单已取消，此配件已随采购单一并取消。|"_s + server::demo::kWorkshopKeepr + u"|"_s
                  + client.srv.scalar(u"SELECT UserShowName FROM Users WHERE UserGUID = ?"_s,
                                      {server::demo::kWorkshopKeepr})
                        .toString());
    EXPECT_EQ(card(stuck)->labelByTag(tag::Status)->text(), u"单据状态：取消采购"_s);
    appliedPart = ordercards::part(form->grid, applied);
    ASSERT_TRUE(appliedPart);
    EXPECT_FALSE(appliedPart->labelByTag(tag::RtApply)->isVisibleTo(appliedPart)) << "the part still shows it waits";
}

// An order paid in full from the balance, cancelled from its card: what was paid goes back to the balance, and the
// card and the stored order say nothing is paid any more.
TEST_F(PurchaseListCommandsEndToEnd, ACancelledOrderWhoseMoneyWentBackReadsUnpaid)
{
    // Demo order 4 was paid from the balance; it is confirmed, and its stock cannot be prepared.
    const QString paid = orderId(4);
    client.srv.exec(u"UPDATE OPOR SET IsAbnormal = 2 WHERE DocEntry = ?"_s, {paid});
    auto money = [&](const QString& sql, const QVariantList& values) {
        return server::moneyFromSql(client.srv.scalar(sql, values)).value_or(Money());
    };
    const QString balanceSql = u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s;
    const Money amount = money(u"SELECT OrderAmount FROM OPOR WHERE DocEntry = ?"_s, {paid});
    const Money before = money(balanceSql, {kWorkshop});
    open();
    EXPECT_EQ(card(paid)->labelByTag(tag::PayState)->text(), u"结算状态：已付款"_s);

    client.ui.answers = {ui::Yes};
    clickAndWaitForReload(paid, tag::CancelOrder);
    EXPECT_EQ(client.ui.texts().value(1), u"取消采购已经处理完成!"_s);
    EXPECT_EQ(money(balanceSql, {kWorkshop}).toString(), (before + amount).toString());
    EXPECT_EQ(card(paid)->labelByTag(tag::PayState)->text(), u"结算状态：未付款"_s);
    EXPECT_EQ(client.srv.scalar(u"SELECT PayStats || '|' || DdtnPay || '|' || OthrPay FROM OPOR WHERE DocEntry = ?"_s,
                                {paid})
                  .toString(),
              u"0|0|0"_s);
    form->grid->scrollBox()->ensureWidgetVisible(card(paid));
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"purchase_list_cancelled_unpaid"_s));
}

// "取消订单" of an order cancelled meanwhile (from another computer): the server's refusal is shown, not a second
// "done", and the list shows the order cancelled (whose card still offers the command).
TEST_F(PurchaseListCommandsEndToEnd, CancellingAnOrderCancelledMeanwhileIsToldSo)
{
    const QString stuck = orderId(5);
    open();
    ASSERT_TRUE(shownButton(stuck, tag::CancelOrder));
    client.srv.exec(u"UPDATE OPOR SET PchStats = ?, IsAbnormal = 0 WHERE DocEntry = ?"_s, {pstCancelled, stuck});
    client.ui.answers = {ui::Yes};
    clickAndWaitForReload(stuck, tag::CancelOrder);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消单号为:"_s + docNum(stuck) + u"的采购单吗？"_s,
                                              u"此采购单已经取消，无需重复取消。"_s}));
    EXPECT_EQ(card(stuck)->labelByTag(tag::Status)->text(), u"单据状态：取消采购"_s);
}

TEST_F(PurchaseListCommandsEndToEnd, CancellationIsAppliedForAWholeOrderAndForOnePart)
{
    registerAfterSalesForms(client.registry);
    const QString whole = orderId(4), ready = orderId(8), readyLine = orderLineId(8, 1);
    open();
    QString caption;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* f = qobject_cast<TFrmCancelGoodsSet*>(d);
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        caption = f->windowTitle();
        f->mmoRemark->setPlainText(u"  客户改用\n其他配件 "_s);
        f->btnOK->click();
        return f->result();
    };
    auto reminders = [&](const QString& order) {
        return client.srv.count(u"HWXHints"_s, u"OrderID = ? AND HintCaption = ?"_s, {order, u"售后管理"_s});
    };

    // The whole order: every part of it applied for, no reminder.
    clickAndWaitForReload(whole, tag::WholeCancel);
    EXPECT_EQ(caption, u"整单取消采购申请"_s);
    EXPECT_EQ(client.ui.texts(), QStringList{u"整单已成功申请取消采购。"_s});
    EXPECT_EQ(client.srv.count(u"OCGA"_s, u"PurchaseID = ?"_s, {whole}), 2);
    // The reason is stored as typed, trimmed.
    EXPECT_EQ(client.srv.count(u"OCGA"_s, u"PurchaseID = ? AND ProblemDes = ?"_s, {whole, u"客户改用\n其他配件"_s}), 2)
        << client.srv.scalar(u"SELECT ProblemDes FROM OCGA WHERE PurchaseID = ?"_s, {whole}).toString().toStdString();
    EXPECT_EQ(client.srv.count(u"POR1"_s, u"DocEntry = ? AND IsRtApply = 1"_s, {whole}), 2);
    EXPECT_EQ(reminders(whole), 0);
    EXPECT_FALSE(shownButton(whole, tag::WholeCancel)) << "nothing left to apply for";

    // One part of a stock-ready order: its own application, and after-sales is told.
    client.ui.clear();
    kq::TkqBand* line = ordercards::part(form->grid, readyLine);
    ASSERT_TRUE(line);
    kq::TkqDBLable* link = line->labelByTag(tag::PartLink);
    // The user scrolls to the part first: a card far down the page is shown only when it comes near the view.
    form->grid->scrollBox()->ensureWidgetVisible(line);
    ASSERT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), u"取消采购"_s);
    const int before = counted;
    link->events.OnClick(link);
    ASSERT_TRUE(testsupport::waitFor([&] { return counted > before && !form->pager->isLoading(); }));
    EXPECT_EQ(caption, u"取消采购申请"_s);
    EXPECT_EQ(client.ui.texts(), QStringList{u"该配件已成功申请取消采购。"_s});
    EXPECT_EQ(client.srv.count(u"OCGA"_s, u"PartID = ?"_s, {readyLine}), 1);
    EXPECT_EQ(client.srv.count(u"OCGA"_s, u"PurchaseID = ?"_s, {ready}), 1);
    EXPECT_EQ(reminders(ready), 1);
}

TEST_F(PurchaseListCommandsEndToEnd, AShippedPartOpensItsDeliveryNoteWhereTheNoteIsReceived)
{
    // Demo order 10 is shipped with one part; its line names the delivery note.
    const QString shipped = orderId(10), shippedLine = orderLineId(10, 1);
    const QString note = client.srv.scalar(u"SELECT DlvCfmID FROM POR1 WHERE DatarowID = ?"_s, {shippedLine}).toString();
    ASSERT_FALSE(note.isEmpty());
    open();
    ASSERT_TRUE(card(shipped));
    kq::TkqBand* line = ordercards::part(form->grid, shippedLine);
    ASSERT_TRUE(line);
    kq::TkqDBLable* link = line->labelByTag(tag::PartLink);
    // The user scrolls to the part first: a card far down the page is shown only when it comes near the view.
    form->grid->scrollBox()->ensureWidgetVisible(line);
    ASSERT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), u"发货详情"_s);

    // The note's detail view opens on that note with its part; the buyer receives the whole note there.
    QString shownNote;
    int shownParts = -1;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* f = qobject_cast<TFrmDeliveryOrderDetail*>(d);
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        shownNote = f->pDlvCfmID;
        shownParts = f->kbmtblPart->recordCount();
        client.ui.answers = {ui::Yes};
        f->btnReceiveClick();
        return 0;
    };
    const int before = counted;
    link->events.OnClick(link);
    ASSERT_TRUE(testsupport::waitFor([&] { return counted > before && !form->pager->isLoading(); }))
        << client.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(shownNote, note);
    EXPECT_EQ(shownParts, 1);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要将此单所有配件设为已收货吗？"_s, u"整单配件已收货"_s}));
    // The server received the order, and the list, searched again, shows it so.
    EXPECT_EQ(pchStats(shipped), pstReceived);
    EXPECT_EQ(client.srv.count(u"POR1"_s, u"DocEntry = ? AND PchStats <> ?"_s, {shipped, pstReceived}), 0);
}
