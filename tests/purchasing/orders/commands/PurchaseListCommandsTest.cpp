// The card commands of the purchase-order list on a scripted server, with fake openers for the other subsystems'
// dialogs and a recording chat facade: what each command opens and with which values, the exact requests and
// messages, when the list searches again or counts again (never inside the card's own event), and that a lookup
// that failed never opens anything with an earlier line's data.

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/contracts/AfterSales.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/PartDialogs.h"
#include "forms/contracts/Pictures.h"
#include "platform/core/FileGroups.h"
#include "platform/core/MemTable.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/PurchaseListRequests.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "purchasing/orders/uPurchaseStatus.h"
#include "purchasing/payment/uAccessoriesPayment.h"
#include "tests/purchasing/orders/bands/OrderSamples.h"
#include "tests/purchasing/orders/commands/OrderCards.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingChat.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ordersamples;
using testsupport::ChatCall;
using testsupport::RecordingChat;
using testsupport::ScriptedTransport;
namespace tag = orderbands::tag;

namespace {

const QString kBusiness = purchaselist::kBusiness;
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;
// Order A of the samples (confirmed, a stock problem, settled by transfer); order S awaits the buyer's answer to
// the platform's solution; order N was made from an accepted solution.
const QString kOrderS = kOrderB;
const QString kOrderN = u"C0000000-0000-4000-8000-00000000000C"_s;
const QString kLinkN = u"1C000000-0000-4000-8000-0000000000C1"_s;

void set(rpc::Table& t, int row, const char16_t* field, const rpc::Value& v)
{
    t.rows[row][t.fieldIndex(QStringView(field))] = v;
}

// The samples' two orders, the second made a live order with a pending solution, and a third order made from
// an accepted solution (no vehicles of its own on the page).
QList<rpc::Table> page()
{
    QList<rpc::Table> d = details();
    rpc::Table& orders = d[0];
    set(orders, 1, u"Status", code(kq::codes::recLive));
    set(orders, 1, u"PchStats", code(kq::codes::pstPending));
    set(orders, 1, u"IsAbnormal", u"3"_s);
    set(orders, 1, u"PayStats", u"0"_s);
    QList<rpc::Value> made = orders.rows[0];
    orders.rows.append(made);
    set(orders, 2, u"DocEntry", kOrderN);
    set(orders, 2, u"DocNum", u"PO2026121103"_s);
    set(orders, 2, u"PchStats", code(kq::codes::pstPending));
    set(orders, 2, u"IsAbnormal", u"0"_s);
    set(orders, 2, u"LastLkID", kLinkN);
    return d;
}

class PurchaseListCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        client.context.setChat(&chat);
        client.net->on(kBusiness, 3, [this](const remote::RpcCall&) {
            return ScriptedTransport::withTables(
                {ScriptedTransport::table({u"count:i"_s}, {{qint64(tables[0].rows.size())}})});
        });
        client.net->on(kBusiness, 4, [this](const remote::RpcCall&) {
            QList<QList<rpc::Value>> ids;
            for (const auto& row : tables[0].rows)
                ids.append({row.first()});
            return ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s}, ids)});
        });
        client.net->on(kBusiness, 5, [this](const remote::RpcCall&) { return ScriptedTransport::withTables(tables); });

        auto& c = client.registry.contracts;
        c.provide<contracts::OrderSolution>([this](AppContext&, QWidget*, const contracts::OrderSolution::Input& in) {
            solutions.append(in);
            if (whileOpen)
                whileOpen();
            return std::optional<contracts::OrderSolution::Result>(contracts::OrderSolution::Result{changed});
        });
        c.provide<contracts::CancellationDialog>(
            [this](AppContext&, QWidget*, const contracts::CancellationDialog::Input& in) {
                cancellations.append(in);
                return std::optional<contracts::CancellationDialog::Result>(contracts::CancellationDialog::Result{changed});
            });
        c.provide<contracts::OrderPayment>([this](AppContext&, QWidget*, const contracts::OrderPayment::Input& in) {
            payments.append(in);
            return std::optional<contracts::OrderPayment::Result>(contracts::OrderPayment::Result{changed ? 1 : 8});
        });
        c.provide<contracts::DeliveryNote>([this](AppContext&, QWidget*, const contracts::DeliveryNote::Input& in) {
            notes.append(in.DlvCfmID);
            return std::optional<contracts::DeliveryNote::Result>(contracts::DeliveryNote::Result{changed});
        });
        c.provide<contracts::PictureGallery>([this](AppContext&, QWidget*, const contracts::PictureGallery::Input& in) {
            galleries.append(in);
            return std::optional<contracts::PictureGallery::Result>(contracts::PictureGallery::Result{changed});
        });
        c.provide<contracts::PartConfirm>([this](AppContext&, QWidget*, const contracts::PartConfirm::Input& in) {
            confirms.append(in);
            return std::optional<contracts::PartConfirm::Result>(contracts::PartConfirm::Result{});
        });
    }

    // The client frees a facade it did not make itself: this one belongs to the test.
    void TearDown() override
    {
        form.reset();
        client.context.setChat(nullptr);
    }

    void open()
    {
        form = std::make_unique<TFrmAccessoriesPurchase>(client.context);
        form->resize(1040, 900);
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return counts() == 1 && !form->pager->isLoading(); }));
        ASSERT_EQ(form->grid->masterBands().size(), 3);
        client.ui.clear();
    }

    int counts() const { return int(client.net->paramsOf(kBusiness, 3).size()); }
    // Waits until the list has counted `n` times in all and its page is in again.
    bool countedAgain(int n)
    {
        return testsupport::waitFor([&] { return counts() == n && !form->pager->isLoading(); });
    }
    // The event loop had its turn (deferred counts ran), and the list's search-again timer is not waiting.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (form) {
            EXPECT_FALSE(form->tmr1->isActive()) << "a search again is waiting";
        }
    }

    kq::TkqBand* order(const QString& id) const { return ordercards::card(form->grid, id); }
    kq::TkqBand* part(const QString& id) const { return ordercards::part(form->grid, id); }
    void clickButton(const QString& orderId, const QString& key)
    {
        kq::TkqBandButton* b = order(orderId)->buttonByTag(key);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible()) << key.toStdString();
        b->events.OnClick(b);
    }
    bool shownIsVisible(const QString& orderId, const QString& key) const
    {
        kq::TkqBandButton* b = order(orderId)->buttonByTag(key);
        return b && b->isVisible();
    }
    void clickPartLabel(const QString& partId, const QString& key)
    {
        kq::TkqDBLable* l = part(partId)->labelByTag(key);
        ASSERT_TRUE(l);
        l->events.OnClick(l);
    }

    testsupport::ScriptedClient client;
    RecordingChat chat;
    QList<rpc::Table> tables = page();
    std::unique_ptr<TFrmAccessoriesPurchase> form;
    bool changed = false;  // what the fake dialogs answer
    std::function<void()> whileOpen;
    QList<contracts::OrderSolution::Input> solutions;
    QList<contracts::CancellationDialog::Input> cancellations;
    QList<contracts::OrderPayment::Input> payments;
    QStringList notes;
    QList<contracts::PartConfirm::Input> confirms;
    QList<contracts::PictureGallery::Input> galleries;
};

}  // namespace

TEST_F(PurchaseListCommands, TheSolutionOpensAndAnAnswerSearchesAgainOnceTheCardsEventIsOver)
{
    open();
    kq::TkqBandButton* button = order(kOrderS)->buttonByTag(tag::Solution);
    EXPECT_EQ(button->text(), u"解决方案"_s);

    // Left for later: nothing changes, nothing reloads.
    clickButton(kOrderS, tag::Solution);
    ASSERT_EQ(solutions.size(), 1);
    EXPECT_EQ(solutions[0].EOrderID, kOrderS);
    EXPECT_EQ(solutions[0].ELastLkID, QString());
    EXPECT_FALSE(solutions[0].viewOnly);
    settle();
    EXPECT_EQ(counts(), 1);

    // Answered: the search runs again with what the search fields now say, after the card's own event.
    form->edtPartName->setText(u"刹车"_s);
    changed = true;
    clickButton(kOrderS, tag::Solution);
    EXPECT_EQ(counts(), 1) << "never inside the card's own event";
    ASSERT_TRUE(countedAgain(2));
    EXPECT_EQ(paging::partNameCondition(form->pager->filterLines()), u"刹车"_s);
}

TEST_F(PurchaseListCommands, TheOrderBehindASolutionIsShownReadOnly)
{
    open();
    kq::TkqBandButton* button = order(kOrderN)->buttonByTag(tag::Solution);
    EXPECT_EQ(button->text(), u"查看原单"_s);
    changed = true;  // whatever the view answers, it changed nothing
    clickButton(kOrderN, tag::Solution);
    ASSERT_EQ(solutions.size(), 1);
    EXPECT_EQ(solutions[0].EOrderID, kOrderN);
    EXPECT_EQ(solutions[0].ELastLkID, kLinkN);
    EXPECT_TRUE(solutions[0].viewOnly);
    settle();
    EXPECT_EQ(counts(), 1);

    // An order that is neither (no solution, no link) opens nothing.
    form->solutionClick(order(kOrderA));
    EXPECT_EQ(solutions.size(), 1);
}

TEST_F(PurchaseListCommands, ACommandWhoseDialogIsOpenDoesNotStartAgain)
{
    open();
    whileOpen = [&] {
        whileOpen = nullptr;
        clickButton(kOrderS, tag::Solution);
        clickButton(kOrderA, tag::Pay);
    };
    clickButton(kOrderS, tag::Solution);
    EXPECT_EQ(solutions.size(), 1);
    EXPECT_TRUE(payments.isEmpty());
    // Closed, it is available again.
    clickButton(kOrderS, tag::Solution);
    EXPECT_EQ(solutions.size(), 2);
}

TEST_F(PurchaseListCommands, CancellationApplicationsForTheWholeOrderAndForOnePart)
{
    open();
    clickButton(kOrderA, tag::WholeCancel);
    clickPartLabel(u"P1"_s, tag::PartLink);
    ASSERT_EQ(cancellations.size(), 2);
    const contracts::CancellationDialog::Input& whole = cancellations[0];
    EXPECT_EQ(whole.PurchaseID, kOrderA);
    EXPECT_EQ(whole.PartID, QString()) << "the whole order";
    EXPECT_EQ(whole.DocNum, u"PO2026121001"_s);
    const contracts::CancellationDialog::Input& one = cancellations[1];
    EXPECT_EQ(part(u"P1"_s)->labelByTag(tag::PartLink)->text(), u"取消采购"_s);
    EXPECT_EQ(one.PurchaseID, kOrderA);
    EXPECT_EQ(one.PartID, u"P1"_s);
    EXPECT_EQ(one.PartName, u"前刹车片"_s);
    EXPECT_EQ(one.Quantity, u"2"_s);
    EXPECT_EQ(one.DocNum, u"PO2026121001"_s);
    settle();
    EXPECT_EQ(counts(), 1) << "nothing applied for: no reload";

    changed = true;
    clickButton(kOrderA, tag::WholeCancel);
    ASSERT_TRUE(countedAgain(2));
    clickPartLabel(u"P1"_s, tag::PartLink);
    ASSERT_TRUE(countedAgain(3));
    // The list sends no reminder of its own: the application dialog tells after-sales.
    EXPECT_TRUE(chat.reminders.isEmpty());
}

TEST_F(PurchaseListCommands, AShippedPartOpensItsDeliveryNote)
{
    open();
    EXPECT_EQ(part(u"P3"_s)->labelByTag(tag::PartLink)->text(), u"发货详情"_s);
    clickPartLabel(u"P3"_s, tag::PartLink);
    EXPECT_EQ(notes, QStringList{u"DLV-1"_s});
    EXPECT_TRUE(cancellations.isEmpty());
    settle();
    EXPECT_EQ(counts(), 1);

    changed = true;  // a receipt was answered in the note
    clickPartLabel(u"P3"_s, tag::PartLink);
    EXPECT_EQ(counts(), 1);
    ASSERT_TRUE(countedAgain(2));
}

TEST_F(PurchaseListCommands, PayingPassesTheCardsOrderAndReloadsWhenPaid)
{
    open();
    clickButton(kOrderA, tag::Pay);
    ASSERT_EQ(payments.size(), 1);
    const contracts::OrderPayment::Input& in = payments[0];
    EXPECT_EQ(in.DocEntry, kOrderA);
    EXPECT_EQ(in.DocNum, u"PO2026121001"_s);
    EXPECT_EQ(in.VehicleCount, 2);
    EXPECT_EQ(in.OrderAmount, u"1060"_s);
    EXPECT_EQ(in.Deposit, u"0"_s);
    EXPECT_EQ(in.Deduction, u"50"_s);
    EXPECT_TRUE(in.ByTransfer);
    settle();
    EXPECT_EQ(counts(), 1) << "left without paying";

    changed = true;
    clickButton(kOrderS, tag::Pay);
    ASSERT_EQ(payments.size(), 2);
    EXPECT_FALSE(payments[1].ByTransfer) << "settled 代收";
    EXPECT_EQ(payments[1].VehicleCount, 1);
    ASSERT_TRUE(countedAgain(2));
}

TEST_F(PurchaseListCommands, ThePaymentDialogIsFilledFromTheCard)
{
    // A deposit of 100 and no deduction, on the payment form itself.
    set(tables[0], 0, u"OthrPay", money("100"));
    set(tables[0], 0, u"DdtnPay", money("0"));
    registerPurchasingForms(client.registry);
    open();
    QStringList shown;
    Money payMoney;
    bool transferTab = false;
    client.ui.dialogHandler = [&](QDialog* d) {
        if (auto* pay = qobject_cast<TFrmAccessoriesPayment*>(d)) {
            shown = {pay->lbldh->text(), pay->lblxm->text(), pay->lblje->text(), pay->lblDj->text(), pay->lblPay->text()};
            payMoney = pay->PayMoney;
            transferTab = pay->pgcPay->currentWidget() == pay->tsTransfer;
        }
        return 0;
    };
    clickButton(kOrderA, tag::Pay);
    EXPECT_EQ(shown, (QStringList{u"订单单号：PO2026121001"_s, u"订单项目：2"_s, u"订单金额：1060"_s,
                                  u"已付订金：100  余额抵扣：0"_s, u"待支付金额：960"_s}));
    EXPECT_EQ(payMoney, Money::fromInteger(960));
    EXPECT_TRUE(transferTab);
}

TEST_F(PurchaseListCommands, CancellingTheOrderAsksSendsShowsAndCountsAgain)
{
    open();
    const QString question = u"您确定要取消单号为:PO2026121001的采购单吗？"_s;

    // No: nothing is sent.
    client.ui.answers = {ui::No};
    clickButton(kOrderA, tag::CancelOrder);
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, question);
    EXPECT_EQ(client.ui.messages[0].caption, u" 询问 "_s);
    EXPECT_TRUE(client.net->paramsOf(kBusiness, 6).isEmpty());

    // Done: the message, then the count step with the conditions of the last search (not the edited fields).
    form->edtPartName->setText(u"未搜索"_s);
    client.net->on(kBusiness, 6, ScriptedTransport::message(1, u"服务器的话"_s));
    client.ui.clear();
    clickButton(kOrderA, tag::CancelOrder);
    ASSERT_EQ(client.net->paramsOf(kBusiness, 6).size(), 1);
    EXPECT_EQ(client.net->paramsOf(kBusiness, 6).first().text(),
              u"ResultDataset=1\r\nDataAction=6\r\nOldOrderID="_s + kOrderA + u"\r\n"_s);
    EXPECT_EQ(client.ui.texts(), (QStringList{question, u"取消采购已经处理完成!"_s}));
    EXPECT_EQ(counts(), 1) << "never inside the card's own event";
    ASSERT_TRUE(countedAgain(2));
    EXPECT_EQ(paging::partNameCondition(form->pager->filterLines()), QString());

    // Refused: the server's words, and the list still counts again.
    client.net->on(kBusiness, 6, ScriptedTransport::message(0, u"此采购单已在处理中，不能取消。"_s));
    client.ui.clear();
    clickButton(kOrderA, tag::CancelOrder);
    EXPECT_EQ(client.ui.texts(), (QStringList{question, u"此采购单已在处理中，不能取消。"_s}));
    ASSERT_TRUE(countedAgain(3));

    // A failed call: the query failure, the command usable again, no reload.
    for (auto failure : {ScriptedTransport::errorText(u"E1234"_s), ScriptedTransport::dropped()}) {
        client.net->on(kBusiness, 6, failure);
        client.ui.clear();
        clickButton(kOrderA, tag::CancelOrder);
        EXPECT_EQ(client.ui.texts(), (QStringList{question, kQueryError}));
        EXPECT_TRUE(order(kOrderA)->buttonByTag(tag::CancelOrder)->isEnabled());
        settle();
        EXPECT_EQ(counts(), 3);
    }
}

TEST_F(PurchaseListCommands, AFailedLookupNeverOpensWithAnotherLinesData)
{
    open();
    // P1's enquiry line and topic are found first: the dialog and the conversation open with them.
    client.net->on(kBusiness, 8,
                   ScriptedTransport::withTables({ScriptedTransport::table(
                       {u"CstQlt"_s, u"Num:i"_s, u"Remark"_s, u"InquiryID"_s, u"KQPartID"_s},
                       {{kGenuine, 2, u"要原厂"_s, u"INQ-1"_s, u"KQP-9"_s}})}));
    client.net->on(kBusiness, 14,
                   ScriptedTransport::withTables(
                       {ScriptedTransport::table({u"ChatGUID"_s, u"Lever:i"_s}, {{u"CHAT-P1"_s, 3}})}));
    clickPartLabel(u"P1"_s, tag::PartDetail);
    clickPartLabel(u"P1"_s, tag::Supplier);
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(confirms[0].DocEntry, u"Q1"_s);
    ASSERT_EQ(chat.chats.size(), 1);
    EXPECT_EQ(chat.chats[0].chatguid, u"CHAT-P1"_s);

    // Then P3's lookups fail: the failure is shown and nothing opens with P1's line or topic.
    for (auto failure : {ScriptedTransport::errorText(u"E1234"_s), ScriptedTransport::dropped()}) {
        client.net->on(kBusiness, 8, failure);
        client.net->on(kBusiness, 14, failure);
        client.ui.clear();
        clickPartLabel(u"P3"_s, tag::PartDetail);
        clickPartLabel(u"P3"_s, tag::Supplier);
        kq::TkqDBLable* whole = order(kOrderA)->labelByTag(tag::WholeChat);
        whole->events.OnClick(whole);
        EXPECT_EQ(client.ui.texts(), (QStringList{kQueryError, kQueryError, kQueryError}));
        EXPECT_EQ(confirms.size(), 1);
        EXPECT_EQ(chat.chats.size(), 1);
    }
    // The requests named P3's own line and topic.
    EXPECT_EQ(client.net->paramsOf(kBusiness, 8).last().text(), u"DataAction=8\r\nDocEntry=Q3\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(client.net->paramsOf(kBusiness, 14).at(1).text(),
              u"DataAction=14\r\nKind=1\r\nDocEntry=P3\r\nResultDataset=1\r\n"_s);
}

TEST_F(PurchaseListCommands, TheOrderStatusExplainsItselfInMyOrdersOnly)
{
    open();
    QStringList seen;
    client.ui.dialogHandler = [&](QDialog* d) {
        if (auto* status = qobject_cast<TFrmPurchaseStatus*>(d))
            seen << status->NowStats + u'|' + status->ShowName;
        return 0;
    };
    kq::TkqDBLable* label = order(kOrderA)->labelByTag(tag::Status);
    label->events.OnClick(label);
    EXPECT_EQ(seen, QStringList{code(kq::codes::pstConfirmed) + u"|采购单"_s});

    form->FDocKind = purchaselist::kVoidedList;
    label->events.OnClick(label);
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(PurchaseListCommands, PicturesRemindTheCounterpartAndReloadTheListAfterTheirEvent)
{
    open();
    form->edtPartName->setText(u"刹车"_s);
    form->btnSearchClick();
    ASSERT_TRUE(countedAgain(2));
    const QString corp = client.net->corpShortName;

    // Nothing uploaded: no reminder, no reload.
    kq::TkqImage* icon = order(kOrderA)->imageByTag(tag::OrderImg);
    icon->events.OnClick(icon);
    ASSERT_EQ(galleries.size(), 1);
    EXPECT_EQ(galleries[0].caption, u"采购单图片管理"_s);
    EXPECT_EQ(galleries[0].DocID, kOrderA);
    EXPECT_EQ(galleries[0].ImageGroup, filegroups::fgPurchaseOrder);
    settle();
    EXPECT_EQ(counts(), 2);
    EXPECT_TRUE(chat.reminders.isEmpty());

    // From the icon: the reminder, then the count step with the conditions of the last search, although the
    // search field was edited since; never inside the icon's own event.
    changed = true;
    form->edtPartName->setText(u"火花塞"_s);
    icon = order(kOrderA)->imageByTag(tag::OrderImg);
    icon->events.OnClick(icon);
    const testsupport::ChatReminder orderReminder{u"采购单提醒"_s, corp + u"为采购单【PO2026121001】添加了新的单据图片"_s,
                                                  kOrderA, 2, QString(), 1};
    EXPECT_EQ(chat.reminders, QList<testsupport::ChatReminder>{orderReminder});
    EXPECT_EQ(counts(), 2);
    ASSERT_TRUE(countedAgain(3));
    EXPECT_EQ(paging::partNameCondition(form->pager->filterLines()), u"刹车"_s);

    // From "单据图片管理": the search runs again with the edited field.
    clickButton(kOrderA, tag::ImgManage);
    ASSERT_TRUE(countedAgain(4));
    EXPECT_EQ(paging::partNameCondition(form->pager->filterLines()), u"火花塞"_s);

    // A part's pictures: its own and its enquiry line's, the reminder names the part, the list searches again.
    chat.reminders.clear();
    clickPartLabel(u"P1"_s, tag::PartImg);
    const contracts::PictureGallery::Input& partGallery = galleries.last();
    EXPECT_EQ(partGallery.caption, u"配件图片管理"_s);
    EXPECT_EQ(partGallery.DocID, u"P1"_s);
    EXPECT_EQ(partGallery.ImageGroup, filegroups::fgPurchasePart);
    EXPECT_EQ(partGallery.DocID2, u"Q1"_s);
    EXPECT_EQ(partGallery.ImgGrp2, filegroups::fgEnquiryPart);
    const testsupport::ChatReminder partReminder{
        u"采购单提醒"_s, corp + u"为采购单【PO2026121001】【前刹车片】添加了新的配件图片"_s, kOrderA, 2, QString(), 1};
    EXPECT_EQ(chat.reminders, QList<testsupport::ChatReminder>{partReminder});
    ASSERT_TRUE(countedAgain(5));
}

TEST_F(PurchaseListCommands, Screenshot)
{
    open();
    // Three cards: one confirmed with a stock problem (whole-order cancel, pay, "取消订单"), one awaiting the
    // answer to its solution, one made from a solution ("查看原单").
    EXPECT_TRUE(shownIsVisible(kOrderA, tag::CancelOrder));
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"purchase_list_commands"_s));
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                ::testing::IsSupersetOf({u"我的采购单"_s, u"配件名称："_s, u"采购状态："_s, u"搜索"_s, u"刷新"_s}));
    EXPECT_EQ(form->grid->masterBands().size(), 3);
    EXPECT_TRUE(shownIsVisible(kOrderA, tag::WholeCancel));
    EXPECT_TRUE(shownIsVisible(kOrderA, tag::Pay));
    EXPECT_TRUE(shownIsVisible(kOrderS, tag::Solution));
    EXPECT_EQ(order(kOrderS)->buttonByTag(tag::Solution)->text(), u"解决方案"_s);
    EXPECT_TRUE(shownIsVisible(kOrderN, tag::Solution));
    EXPECT_EQ(order(kOrderN)->buttonByTag(tag::Solution)->text(), u"查看原单"_s);
}

TEST_F(PurchaseListCommands, ACommandFindsItsRecordAndLeavesTheTablesFilterAsItWas)
{
    open();
    // A filter that hides the part, as the grid leaves one after building a band.
    ASSERT_TRUE(form->kbmtblPart->setFilterText(u"PSCVID = 'V3'"_s));
    form->kbmtblPart->setFiltered(true);
    const int shown = form->kbmtblPart->recordCount();
    clickPartLabel(u"P1"_s, tag::PartLink);
    ASSERT_EQ(cancellations.size(), 1);
    EXPECT_EQ(cancellations[0].PartName, u"前刹车片"_s);
    EXPECT_EQ(cancellations[0].DocNum, u"PO2026121001"_s);
    EXPECT_TRUE(form->kbmtblPart->filtered());
    EXPECT_EQ(form->kbmtblPart->filterText(), u"PSCVID = 'V3'"_s);
    EXPECT_EQ(form->kbmtblPart->recordCount(), shown);
}

TEST_F(PurchaseListCommands, AListClosedWhileItsOrderIsCancelledIsLeftAlone)
{
    open();
    client.net->on(kBusiness, 6, [&](const remote::RpcCall&) {
        form.reset();
        return ScriptedTransport::message(1, QString());
    });
    kq::TkqBandButton* button = order(kOrderA)->buttonByTag(tag::CancelOrder);
    button->events.OnClick(button);
    EXPECT_FALSE(form);
    EXPECT_EQ(client.ui.texts(), QStringList{u"您确定要取消单号为:PO2026121001的采购单吗？"_s});
    settle();
    EXPECT_EQ(counts(), 1);
}
