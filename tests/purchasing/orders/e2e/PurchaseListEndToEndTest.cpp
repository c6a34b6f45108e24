// The purchase-order list against the real server and its demo orders, opened as a user opens it: the ribbon's
// "采购订单" (function 24, rights checked), then the count, the ids of page 1 and its eight tables, built into
// cards. The pages, cards and search results are compared with the rows the server stores; the list found open
// is brought to the front and lists my orders again. Screenshots of the list on the demo data, of the workshop and
// of the parts dealer, who has orders in every state of its own.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/PagerBar.h"
#include "frame/MainEntries.h"
#include "frame/uMain.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/Ribbon.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/PurchaseListRequests.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "remote/ProcessState.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "server/areas/DemoIds.h"
#include "tests/support/DemoAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QToolButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kq::TkqBand;

namespace {

const QString& kWorkshop = server::demo::kWorkshop;
const QString kVoided = kq::codes::recVoided;

QString labelText(TkqBand* band, const QString& tag)
{
    if (kq::TkqDBLable* l = band->labelByTag(tag))
        return l->text();
    return {};
}

QToolButton* ribbonButton(TFrmMain& main, const QString& caption)
{
    for (int i = 0; i < main.ribbon->count(); ++i)
        for (ui::RibbonGroup* g : main.ribbon->page(i)->groups())
            for (QToolButton* b : g->buttons())
                if (b->objectName() == caption)
                    return b;
    return nullptr;
}

class PurchaseListEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        ASSERT_TRUE(startClient()) << client.ui.lastText().toStdString();
        registerMainEntries(client.registry);
        registerPurchasingForms(client.registry);
        main = std::make_unique<TFrmMain>(client.context, client.registry);
        main->resize(1280, 900);
        // A list form shows (and loads) only in a window that is shown. The window's own start-up step (the
        // invoice data question of a company without any) comes first and out of the way.
        main->show();
        main->activateWindow();
        ASSERT_TRUE(testsupport::waitFor([&] { return main->delayStartupTag() == 1; }));
        client.ui.clear();
    }

    void TearDown() override
    {
        main.reset();
        ResetTerminateRequest();
    }

    // Starts the server and logs in as the company whose list is looked at.
    virtual bool startClient() { return client.start(); }
    QString corp = kWorkshop;

    // The ribbon's "采购订单", as the user presses it; the list once its first page is in.
    TFrmAccessoriesPurchase* openFromRibbon()
    {
        QToolButton* entry = ribbonButton(*main, u"采购订单"_s);
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        entry->click();
        auto* form = dynamic_cast<TFrmAccessoriesPurchase*>(main->findListForm(QStringLiteral("PurchaseOrders")));
        EXPECT_TRUE(form);
        if (!form)
            return nullptr;
        EXPECT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1 && !form->pager->isLoading(); }))
            << client.ui.lastText().toStdString();
        return form;
    }

    void search(TFrmAccessoriesPurchase* form)
    {
        form->btnSearch->click();
        ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    }

    // The ids of the company's orders that match `where`, newest first (the list's order).
    QStringList orderIds(const QString& where, const QVariantList& values = {})
    {
        QSqlQuery q(client.srv.db());
        q.prepare(u"SELECT o.DocEntry FROM OPOR o WHERE o.CorpGUID = ? AND "_s + where
                  + u" ORDER BY o.Credate DESC, o.DocEntry DESC"_s);
        q.addBindValue(corp);
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        QStringList ids;
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }

    // The ids of the cards shown, one text (readable in a failure).
    static std::string shownIds(TFrmAccessoriesPurchase* form)
    {
        QStringList ids;
        for (TkqBand* b : form->grid->masterBands())
            ids << b->UserData1;
        return ids.join(u' ').toStdString();
    }
    static std::string joined(const QStringList& ids) { return ids.join(u' ').toStdString(); }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmMain> main;
};

TEST_F(PurchaseListEndToEnd, TheTypicalRequestFromTheRibbonToTheCards)
{
    const QStringList live = orderIds(u"o.Status <> ?"_s, {kVoided});
    ASSERT_EQ(live.size(), 27) << "the demo's live orders";

    TFrmAccessoriesPurchase* form = openFromRibbon();
    ASSERT_TRUE(form);
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(form->windowTitle(), u"采购订单"_s);
    // Count, pages, page 1 under the progress window, then the cards, once each.
    EXPECT_EQ(form->pager->countTable().fieldByName(u"count").asInteger(), 27);
    EXPECT_EQ(form->pager->pages(), 3);
    EXPECT_EQ(form->pagerBar->cbbPage()->count(), 3);
    EXPECT_FALSE(form->pagerBar->isHidden());
    EXPECT_EQ(client.ui.progressCaption, u"读取单据信息："_s);
    EXPECT_EQ(client.ui.progressValues, (QList<int>{20, 40, 60, 80, 90, 100}));
    EXPECT_EQ(form->pager->pageIds().recordCount(), 10);
    EXPECT_EQ(shownIds(form), joined(live.mid(0, 10)));

    // Each card holds the order's vehicles and, under them, exactly its lines, numbered across the vehicles.
    for (TkqBand* order : form->grid->masterBands()) {
        const QString id = order->UserData1;
        const int lines = client.srv.count(u"POR1"_s, u"DocEntry = ?"_s, {id});
        const int vehicles = client.srv.scalar(u"SELECT COUNT(*) FROM (SELECT DISTINCT KQOwnID, CarID FROM POR1 "
                                               u"WHERE DocEntry = ?) v"_s,
                                               {id})
                                 .toInt();
        EXPECT_EQ(order->subBands().size(), vehicles) << id.toStdString();
        QStringList numbers;
        for (TkqBand* car : order->subBands())
            for (TkqBand* part : car->subBands())
                numbers << labelText(part, orderbands::tag::PartName).section(u'.', 0, 0);
        QStringList expected;
        for (int i = 1; i <= lines; ++i)
            expected << QString::number(i);
        EXPECT_EQ(numbers, expected) << id.toStdString();
        const QString docNum = client.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {id}).toString();
        EXPECT_EQ(labelText(order, orderbands::tag::DocNum), u"采购单号："_s + docNum);
        EXPECT_EQ(labelText(order, orderbands::tag::PartCount), u"合计配件项目："_s + QString::number(lines));
    }
    // Every part has a state word, also the parts whose cancellation is being applied for (marked "申").
    int applied = 0;
    for (TkqBand* order : form->grid->masterBands())
        for (TkqBand* car : order->subBands())
            for (TkqBand* part : car->subBands()) {
                EXPECT_NE(labelText(part, orderbands::tag::PartStatus), u"未知"_s)
                    << labelText(part, orderbands::tag::PartName).toStdString();
                if (kq::TkqDBLable* mark = part->labelByTag(orderbands::tag::RtApply); mark && mark->isVisibleTo(part)) {
                    ++applied;
                    EXPECT_EQ(labelText(part, orderbands::tag::PartStatus), u"已确认"_s);
                }
            }
    EXPECT_EQ(applied, 3) << "the demo's parts awaiting a cancellation";
    // The newest order is still being confirmed.
    EXPECT_EQ(labelText(form->grid->masterBands().first(), orderbands::tag::Status), u"单据状态：确认中"_s);

    // The last page holds the rest; back to the first one.
    form->pagerBar->btnLast()->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 3 && !form->pager->isLoading(); }));
    EXPECT_EQ(shownIds(form), joined(live.mid(20)));
    form->btnPrior->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 2 && !form->pager->isLoading(); }));
    EXPECT_EQ(shownIds(form), joined(live.mid(10, 10)));

    // The list found open comes to the front and lists my orders again from page 1.
    form->actVoidedList->trigger();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    EXPECT_EQ(form->pager->documentCount(), 3);
    client.ui.clear();
    EXPECT_EQ(openFromRibbon(), form);
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(form->FDocKind, u"0"_s);
    EXPECT_EQ(shownIds(form), joined(live.mid(0, 10)));
    EXPECT_EQ(form->lblTitle->text(), u"我的采购单"_s);
}

TEST_F(PurchaseListEndToEnd, SearchesAndListKindsMatchWhatTheServerStores)
{
    TFrmAccessoriesPurchase* form = openFromRibbon();
    ASSERT_TRUE(form);
    auto expectShown = [&](const QStringList& ids, const char* what) {
        EXPECT_EQ(form->pager->documentCount(), ids.size()) << what;
        EXPECT_EQ(shownIds(form), joined(ids.mid(0, 10))) << what;
        EXPECT_EQ(form->pagerBar->isHidden(), ids.size() <= 10) << what;
    };

    // A status.
    form->cbbStatus->setCurrentText(u"已收货"_s);
    search(form);
    expectShown(orderIds(u"o.Status <> ? AND o.PchStats = ?"_s, {kVoided, kq::codes::pstReceived}),
                "received");
    EXPECT_FALSE(form->btnNext->isEnabled());

    // Settlement and logistics among the further conditions, with the status back to any.
    form->cbbStatus->setCurrentIndex(0);
    form->lnkMoreClick();
    form->cbbSettlment->setCurrentText(u"转账"_s);
    search(form);
    expectShown(orderIds(u"o.Status <> ? AND o.Settlment = ?"_s, {kVoided, u"转账"_s}), "settled by transfer");
    form->cbbSettlment->setCurrentIndex(0);
    form->cbbLogistics->setCurrentText(u"汽运"_s);
    search(form);
    expectShown(orderIds(u"o.Status <> ? AND o.Logistics = ?"_s, {kVoided, u"汽运"_s}), "by road");
    form->cbbLogistics->setCurrentIndex(0);

    // Entry dates, sent as yyyy-MM-dd: the orders of yesterday and today.
    form->chkFrom->setChecked(true);
    form->dtpFrom->setDate(QDate::currentDate().addDays(-1));
    form->chkTo->setChecked(true);
    search(form);
    const QStringList recent = orderIds(u"o.Status <> ? AND o.Credate >= ?"_s,
                                        {kVoided, QDate::currentDate().addDays(-1).toString(Qt::ISODate)});
    ASSERT_FALSE(recent.isEmpty());
    expectShown(recent, "entered since yesterday");
    form->btnClear->click();

    // A part name goes to the server and filters the loaded page; a text nobody ordered finds nothing.
    const QString partName = client.srv.scalar(u"SELECT PartName FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry "
                                               u"WHERE o.CorpGUID = ? AND o.Status <> ? ORDER BY o.Credate LIMIT 1"_s,
                                               QVariantList{kWorkshop, kVoided})
                                 .toString();
    ASSERT_FALSE(partName.isEmpty());
    form->edtPartName->setText(partName);
    search(form);
    const QStringList withPart = orderIds(u"o.Status <> ? AND EXISTS (SELECT 1 FROM POR1 l WHERE l.DocEntry = "
                                          u"o.DocEntry AND l.PartName LIKE ?)"_s,
                                          {kVoided, QString(u"%"_s + partName + u"%"_s)});
    expectShown(withPart, "part name");
    client.ui.clear();
    form->edtPartName->setText(u"不存在的配件%_"_s);
    search(form);
    EXPECT_EQ(client.ui.texts(), QStringList{u"很抱歉，没有找到符合条件的采购单。"_s});
    EXPECT_TRUE(form->grid->isHidden());
    EXPECT_TRUE(form->pagerBar->isHidden());
    form->btnClear->click();

    // The voided list: whole orders voided, then the live orders with a voided line.
    form->actVoidedList->trigger();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    expectShown(orderIds(u"o.Status = ?"_s, {kVoided}), "voided whole");
    for (TkqBand* order : form->grid->masterBands())
        EXPECT_EQ(labelText(order, orderbands::tag::Status), u"单据状态：已作废"_s);
    form->cbbStatus->setCurrentIndex(1);
    search(form);
    expectShown(orderIds(u"o.Status <> ? AND EXISTS (SELECT 1 FROM POR1 l WHERE l.DocEntry = o.DocEntry AND "
                         u"l.Status = ?)"_s,
                         {kVoided, kVoided}),
                "voided partly");
}

TEST_F(PurchaseListEndToEnd, Screenshot)
{
    TFrmAccessoriesPurchase* form = openFromRibbon();
    ASSERT_TRUE(form);
    form->resize(1060, 900);
    EXPECT_TRUE(testsupport::saveScreenshot(form, u"purchase_list_demo"_s));
    // The demo company's own orders, newest first, the first of three pages; then the last page; then the voided.
    using ::testing::IsSupersetOf;
    const QStringList live = orderIds(u"o.Status <> ?"_s, {kVoided});
    EXPECT_THAT(testsupport::shownTexts(form),
                IsSupersetOf({u"我的采购单"_s, u"配件名称："_s, u"车牌号码："_s, u"采购状态："_s, u"搜索"_s, u"刷新"_s,
                              u"更多筛选条件"_s, u"<<"_s, u"下一页>>"_s}));
    EXPECT_TRUE(testsupport::findButtonByText(form, u"<<"_s)->isEnabled()) << "on the first page it says so";
    EXPECT_TRUE(testsupport::findButtonByText(form, u"下一页>>"_s)->isEnabled());
    EXPECT_EQ(shownIds(form), joined(live.mid(0, 10)));
    form->pagerBar->btnLast()->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 3 && !form->pager->isLoading(); }));
    form->scrollBox->verticalScrollBar()->setValue(form->scrollBox->verticalScrollBar()->maximum());
    EXPECT_TRUE(testsupport::saveScreenshot(form, u"purchase_list_demo_end"_s));
    EXPECT_THAT(testsupport::shownTexts(form), IsSupersetOf({u"首页"_s, u"< 上一页"_s, u"下一页 >"_s, u"尾页"_s}));
    EXPECT_TRUE(testsupport::findButtonByText(form, u"<<"_s)->isEnabled());
    EXPECT_TRUE(testsupport::findButtonByText(form, u"下一页>>"_s)->isEnabled()) << "on the last page it says so";
    EXPECT_EQ(shownIds(form), joined(live.mid(20)));
    form->actVoidedList->trigger();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    EXPECT_TRUE(testsupport::saveScreenshot(form, u"purchase_list_demo_voided"_s));
    EXPECT_THAT(testsupport::shownTexts(form), IsSupersetOf({u"已作废采购单"_s}));
    EXPECT_EQ(shownIds(form), joined(orderIds(u"o.Status = ?"_s, {kVoided}).mid(0, 10)));
}

// The parts dealer, logged in as its administrator.
class DealerPurchaseListEndToEnd : public PurchaseListEndToEnd {
protected:
    bool startClient() override
    {
        corp = server::demo::kDealer;
        return client.start(testsupport::demo::kCorp2, testsupport::demo::kAdmin,
                            testsupport::demo::kCorp2AdminPassword);
    }
};

TEST_F(DealerPurchaseListEndToEnd, TheDealersOwnOrdersInEveryStateAndNoneOfTheWorkshops)
{
    TFrmAccessoriesPurchase* form = openFromRibbon();
    ASSERT_TRUE(form);
    form->resize(1060, 900);
    EXPECT_TRUE(testsupport::saveScreenshot(form, u"purchase_list_dealer"_s));
    const QStringList live = orderIds(u"o.Status <> ?"_s, {kVoided});
    ASSERT_GT(live.size(), 20);
    EXPECT_EQ(shownIds(form), joined(live.mid(0, 10)));
    // Its live orders are in every state.
    QStringList states;
    QSqlQuery q(client.srv.db());
    q.prepare(u"SELECT DISTINCT PchStats FROM OPOR WHERE CorpGUID = ? AND Status <> ? ORDER BY 1"_s);
    q.addBindValue(corp);
    q.addBindValue(kVoided);
    ASSERT_TRUE(q.exec());
    while (q.next())
        states << q.value(0).toString();
    QStringList every{kq::codes::pstPending, kq::codes::pstConfirmed, kq::codes::pstStockReady,
                      kq::codes::pstShipped, kq::codes::pstReceived, kq::codes::pstCancelled};
    every.sort();
    EXPECT_EQ(states, every);
    QSqlQuery foreign(client.srv.db());
    foreign.prepare(u"SELECT COUNT(*) FROM OPOR WHERE CorpGUID <> ? AND DocEntry IN ('"_s + live.join(u"','"_s)
                    + u"')"_s);
    foreign.addBindValue(corp);
    ASSERT_TRUE(foreign.exec() && foreign.next());
    EXPECT_EQ(foreign.value(0).toInt(), 0);
}

}  // namespace
