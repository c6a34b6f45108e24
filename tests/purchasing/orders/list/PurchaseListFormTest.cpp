// The purchase-order list form on a scripted server: the requests it sends (exact texts, and when), the page
// arithmetic, the search head and its further conditions, the two list kinds, clearing the conditions while
// paging, failures, the vehicle condition, the cart command and its registration as the main window's list.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/PagerBar.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/PurchaseListRequests.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "purchasing/orders/uPurchaseStatus.h"
#include "tests/purchasing/orders/OrderPageTables.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeShopCart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::FakeCart;
using testsupport::ScriptedTransport;

namespace {

// The RPC name under which the fixture scripts actions 3 (count), 4 (the ids of a page) and 5
// (their details).
const QString kBusiness = purchaselist::kBusiness;
const QString kFailure = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// The fixture answers the three list actions from its own fields. A test can change documents, the
// failure flags or shapes before open() or between clicks to shape the next answers.
class PurchaseListForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // This records whether the search button was enabled while the count was being answered.
        // It then either fails or returns a one-row count:i table holding documents.
        client.net->on(kBusiness, 3, [this](const remote::RpcCall&) {
            seenSearchEnabled = form && form->btnSearch->isEnabled();
            if (failCount)
                return ScriptedTransport::errorText(u"数据库忙"_s);
            return ScriptedTransport::withTables({ScriptedTransport::table({u"count:i"_s}, {{qint64(documents)}})});
        });
        // This returns the ids from MaxNum-TopNum+1 to MaxNum. For example, TopNum 5 and MaxNum 25
        // give the orders numbered 21 to 25.
        client.net->on(kBusiness, 4, [](const remote::RpcCall& call) {
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            QList<QList<rpc::Value>> rows;
            const int top = p.value(u"TopNum").toInt(), max = p.value(u"MaxNum").toInt();
            for (int n = max - top + 1; n <= max; ++n)
                rows.append({orderpages::orderId(n)});
            return ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s}, rows)});
        });
        // This reads PurchaseID1, PurchaseID2 and so on until a key is missing. It builds each
        // order from shapes, or a default Order when the number has no entry.
        client.net->on(kBusiness, 5, [this](const remote::RpcCall& call) {
            if (failDetails)
                return ScriptedTransport::errorText(u"数据库忙"_s);
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            QList<orderpages::Order> orders;
            for (int i = 1; p.contains(u"PurchaseID%1"_s.arg(i)); ++i) {
                // The last twelve characters of each id are read back as the order's number, which
                // relies on orderpages::orderId putting the number there.
                const int number = p.value(u"PurchaseID%1"_s.arg(i)).right(12).toInt();
                orderpages::Order o = shapes.value(number);
                o.number = number;
                orders.append(o);
            }
            return ScriptedTransport::withTables(orderpages::detailTables(orders));
        });
    }

    // This waits until a count has gone out and the pager has finished loading, so every test
    // starts with page 1 fully built.
    void open()
    {
        form = std::make_unique<TFrmAccessoriesPurchase>(client.context);
        form->resize(1040, 760);
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return !client.net->paramsOf(kBusiness, 3).isEmpty()
                                                      && !form->pager->isLoading(); }));
    }

    QList<ParamText> sent(int action) const { return client.net->paramsOf(kBusiness, action); }
    ParamText lastOf(int action) const { return sent(action).last(); }
    // Returns the TopNum and MaxNum of the latest page request. It asserts nothing, so the caller
    // must have triggered action 4 at least once.
    std::pair<int, int> lastWindow() const
    {
        const ParamText p = lastOf(4);
        return {p.value(u"TopNum").toInt(), p.value(u"MaxNum").toInt()};
    }

    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmAccessoriesPurchase> form;
    // With 25 documents the list has three pages of 10, 10 and 5.
    int documents = 25;
    bool failCount = false;
    bool failDetails = false;
    bool seenSearchEnabled = true;
    QHash<int, orderpages::Order> shapes;  // orders that differ from the default, by number
};

// Collects only visible labels with the tag, so labels hidden by the band layout do not count.
QStringList texts(kq::TkqBand* band, const QString& tag)
{
    QStringList out;
    for (kq::TkqDBLable* l : band->labels())
        if (l->tags.ConstUserData1 == tag && l->isVisible())
            out << l->text();
    return out;
}

TEST_F(PurchaseListForm, OpeningCountsThenAsksThePageAndItsOrders)
{
    open();
    EXPECT_EQ(form->windowTitle(), u"采购订单"_s);
    EXPECT_EQ(form->ribbonDocumentName(), u"配件采购单管理"_s);
    // The count request carries no window. An empty PchStats means any status in the own list
    // (DocKind=0).
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocKind=0\r\nPchStats=\r\nResultDataset=1\r\n"_s);
    // The first page's window is TopNum=10, MaxNum=10.
    EXPECT_EQ(lastOf(4).text(), u"DataAction=4\r\nTopNum=10\r\nMaxNum=10\r\nDocKind=0\r\nPchStats=\r\nResultDataset=1\r\n"_s);
    QString details;
    for (int i = 1; i <= 10; ++i)
        details += u"PurchaseID%1=%2\r\n"_s.arg(i).arg(orderpages::orderId(i));
    // The details request lists the page's ids first and then their count, followed by the same
    // conditions as the count.
    details += u"DocEntryCount=10\r\nDataAction=5\r\nResultDataset=1\r\nDocKind=0\r\nPchStats=\r\n"_s;
    EXPECT_EQ(lastOf(5).text(), details);
    // Every table of the reply is in place, the orders last.
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 10);
    // The vehicle and part tables are filtered per band while the cards are built: count their bands.
    int vehicles = 0, parts = 0;
    for (kq::TkqBand* order : form->grid->masterBands())
        for (kq::TkqBand* car : order->subBands()) {
            ++vehicles;
            parts += int(car->subBands().size());
        }
    // Ten orders giving ten vehicles and twenty parts means the default shape is one vehicle with
    // two parts.
    EXPECT_EQ(vehicles, 10);
    EXPECT_EQ(parts, 20);
    EXPECT_EQ(form->kbmtblConfig->recordCount(), 20);
    EXPECT_EQ(form->kbmtblDocImgNum->recordCount(), 10);
    EXPECT_EQ(form->kbmtblPartImgNum->recordCount(), 20);
    EXPECT_EQ(form->kbmtblPay->recordCount(), 10);
    EXPECT_EQ(form->kbmtblRemark->recordCount(), 20);
    EXPECT_EQ(client.ui.progressCaption, u"读取单据信息："_s);
    EXPECT_EQ(client.ui.progressValues, (QList<int>{20, 40, 60, 80, 90, 100}));
    EXPECT_FALSE(client.ui.progressVisible);
    EXPECT_FALSE(form->grid->isHidden());
    EXPECT_FALSE(form->pagerBar->isHidden());
    // Both form buttons are enabled on the first page because there is more than one page.
    // Pressing one at an edge gives a message instead of disabling it.
    EXPECT_TRUE(form->btnPrior->isEnabled());
    EXPECT_TRUE(form->btnNext->isEnabled());
    EXPECT_TRUE(client.ui.messages.isEmpty());
}

struct PageCase {
    const char* name;
    int documents;
    int pages;
    QList<std::pair<int, int>> windows;  // TopNum, MaxNum of pages 1..n
};

class PurchaseListPages : public PurchaseListForm, public ::testing::WithParamInterface<PageCase> {};

// Page 1 is loaded by open() and each later page by one Next click, so the windows are checked in
// order.
TEST_P(PurchaseListPages, AskEachPageByItsWindow)
{
    documents = GetParam().documents;
    open();
    ASSERT_EQ(form->pager->pages(), GetParam().pages);
    EXPECT_EQ(form->pagerBar->cbbPage()->count(), GetParam().pages);
    for (int page = 1; page <= GetParam().pages; ++page) {
        if (page > 1)
            form->pagerBar->btnNext()->click();
        EXPECT_EQ(lastWindow(), GetParam().windows.at(page - 1)) << "page " << page;
        EXPECT_EQ(form->pagerBar->cbbPage()->currentIndex(), page - 1);
    }
    // One page needs no pager and offers no page buttons.
    EXPECT_EQ(form->pagerBar->isHidden(), GetParam().pages < 2);
    EXPECT_EQ(form->btnPrior->isEnabled(), GetParam().pages > 1);
    EXPECT_EQ(form->btnNext->isEnabled(), GetParam().pages > 1);
}

// TopNum is min(10, documents - 10*(page-1)) and MaxNum is min(10*page, documents). For example,
// 25 documents give a last window of 5 and 25, and 3 documents give 3 and 3.
INSTANTIATE_TEST_SUITE_P(PurchaseList, PurchaseListPages,
                         ::testing::Values(PageCase{"TwentyFive", 25, 3, {{10, 10}, {10, 20}, {5, 25}}},
                                           PageCase{"Thirty", 30, 3, {{10, 10}, {10, 20}, {10, 30}}},
                                           PageCase{"Ten", 10, 1, {{10, 10}}},
                                           PageCase{"Three", 3, 1, {{3, 3}}}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Pressing First or Prior on page 1 sends nothing and only shows a message.
TEST_F(PurchaseListForm, ThePagerButtonsAndTheShownPageChosenAgain)
{
    open();
    client.ui.messages.clear();
    form->pagerBar->btnFirst()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了"_s);
    form->btnPrior->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了"_s);
    form->pagerBar->btnPrior()->click();
    // Three messages, one for each attempt before the first page.
    EXPECT_EQ(client.ui.messages.size(), 3);
    form->pagerBar->btnLast()->click();
    EXPECT_EQ(lastWindow(), std::make_pair(5, 25));
    form->btnNext->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是尾页了"_s);
    form->pagerBar->btnLast()->click();
    form->pagerBar->btnNext()->click();
    // On the last page, Last and Next each add a message: three more gives six.
    EXPECT_EQ(client.ui.messages.size(), 6);
    form->btnPrior->click();
    // Prior from page 3 asks for page 2's window, 10 and 20.
    EXPECT_EQ(lastWindow(), std::make_pair(10, 20));

    // Choosing the page already shown loads it again: both its requests go out anew.
    const qsizetype pages = sent(4).size(), details = sent(5).size();
    // Index 1 is page 2, the page already shown.
    emit form->pagerBar->cbbPage()->activated(1);
    EXPECT_EQ(sent(4).size(), pages + 1);
    EXPECT_EQ(sent(5).size(), details + 1);
    EXPECT_EQ(lastWindow(), std::make_pair(10, 20));
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 10);
    // Choosing a page again reuses the last count: only one count request has ever gone out.
    EXPECT_EQ(sent(3).size(), 1);
}

TEST_F(PurchaseListForm, SearchSendsItsLinesInOrderAndTheFurtherConditionsOnlyWhileShown)
{
    open();
    // The part name is sent untrimmed, while a plate number of only spaces is not sent at all.
    form->edtPartName->setText(u" 刹车片 "_s);
    form->edtPlateNum->setText(u"   "_s);
    form->cbbStatus->setCurrentIndex(3);  // 已确认
    form->edtDocNum->setText(u"CG26"_s);  // the further conditions are hidden: not sent
    form->chkFrom->setChecked(true);
    form->btnSearch->click();
    EXPECT_FALSE(seenSearchEnabled) << "the search button stays disabled while the search runs";
    EXPECT_TRUE(form->btnSearch->isEnabled());
    const QString confirmed = orderpages::code(kq::codes::pstConfirmed);
    // SearchPPCount is the number of conditions sent, here just PartName. The checked start date
    // is not sent because its panel is hidden.
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocKind=0\r\nPchStats="_s + confirmed
                                    + u"\r\nPartName= 刹车片 \r\nSearchPPCount=1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(lastOf(4).text(), u"DataAction=4\r\nTopNum=10\r\nMaxNum=10\r\nDocKind=0\r\nPchStats="_s + confirmed
                                    + u"\r\nPartName= 刹车片 \r\nSearchPPCount=1\r\nResultDataset=1\r\n"_s);
    // The details request ends with the list kind and status but not the search conditions.
    EXPECT_TRUE(lastOf(5).text().endsWith(u"DataAction=5\r\nResultDataset=1\r\nDocKind=0\r\nPchStats="_s + confirmed
                                          + u"\r\n"_s));

    form->lnkMoreClick();
    EXPECT_EQ(form->lnkMore->text(), u"精简筛选条件"_s);
    EXPECT_FALSE(form->pnlMore->isHidden());
    // Dates go out as yyyy-MM-dd.
    form->dtpFrom->setDate(QDate(2026, 12, 1));
    form->chkTo->setChecked(false);
    form->cbbLogistics->setCurrentText(u"快递"_s);
    form->cbbSettlment->setCurrentIndex(0);  // 不限
    form->btnRefresh->click();
    const ParamText more = lastOf(3);
    // Four conditions are sent: PartName, DocNum, CredateF and Logistics. The unchecked end date
    // and the settlement at index 0 are left out.
    EXPECT_EQ(more.text(), u"DataAction=3\r\nDocKind=0\r\nPchStats="_s + confirmed
                               + u"\r\nPartName= 刹车片 \r\nDocNum=CG26\r\nCredateF=2026-12-01\r\nLogistics=快递\r\n"
                                 u"SearchPPCount=4\r\nResultDataset=1\r\n"_s);
    form->lnkMoreClick();
    EXPECT_EQ(form->lnkMore->text(), u"更多筛选条件"_s);
    EXPECT_TRUE(form->pnlMore->isHidden());
    // Once the panel is hidden again, only PartName counts.
    form->btnSearch->click();
    EXPECT_EQ(lastOf(3).value(u"SearchPPCount"), u"1"_s);
}

TEST_F(PurchaseListForm, AnEmptyResultSaysSoAndHidesCardsAndPager)
{
    open();
    // Documents is set to zero only after opening, so only this search finds nothing.
    documents = 0;
    client.ui.messages.clear();
    form->edtPartName->setText(u"变速箱"_s);
    form->btnSearch->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"很抱歉，没有找到符合条件的采购单。"_s});
    EXPECT_FALSE(form->kbmtblOrder->active());
    EXPECT_TRUE(form->grid->isHidden());
    EXPECT_TRUE(form->pagerBar->isHidden());
    EXPECT_FALSE(form->btnNext->isEnabled());
    EXPECT_FALSE(form->btnPrior->isEnabled());
    // The only page request is the one made at opening: an empty count asks for no page.
    EXPECT_EQ(sent(4).size(), 1) << "a page was asked for an empty list";
}

TEST_F(PurchaseListForm, FailuresShowTheQueryErrorAndLoseNothingElse)
{
    open();
    client.ui.messages.clear();
    failCount = true;
    form->btnSearch->click();
    EXPECT_EQ(client.ui.texts(), QStringList{kFailure});
    // A failed count leaves the table, the pages and the search button as they were.
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 10) << "a failed count changes nothing";
    EXPECT_TRUE(form->btnSearch->isEnabled());
    EXPECT_EQ(form->pager->pages(), 3);

    failCount = false;
    failDetails = true;
    client.ui.messages.clear();
    form->pagerBar->btnNext()->click();
    EXPECT_EQ(client.ui.texts(), QStringList{kFailure});
    // A failed details request empties the order table and hides the progress window.
    EXPECT_FALSE(form->kbmtblOrder->active()) << "the list empties when a page fails";
    EXPECT_FALSE(client.ui.progressVisible);
    failDetails = false;
    // Choosing page 2 again after the failure loads it normally.
    emit form->pagerBar->cbbPage()->activated(1);
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 10);
}

TEST_F(PurchaseListForm, ClearingTheConditionsKeepsThePagesOfTheLastCount)
{
    open();
    form->lnkMoreClick();
    form->edtPlateNum->setText(u"沪A"_s);
    form->cbbSettlment->setCurrentText(u"转账"_s);
    // This search sends the plate number and the settlement, so SearchPPCount is 2.
    form->btnSearch->click();
    form->btnClear->click();
    EXPECT_TRUE(form->edtPlateNum->text().isEmpty());
    EXPECT_EQ(form->cbbSettlment->currentIndex(), 0);
    EXPECT_EQ(sent(3).size(), 2) << "clearing sends nothing";
    // The next page is still the filtered list's.
    form->btnNext->click();
    ASSERT_EQ(form->pager->currentPage(), 2);
    EXPECT_EQ(lastOf(4).value(u"PlateNum"), u"沪A"_s);
    EXPECT_EQ(lastOf(4).value(u"Settlment"), u"转账"_s);
    EXPECT_EQ(lastOf(4).value(u"SearchPPCount"), u"2"_s);
    // A new count goes without them.
    form->btnSearch->click();
    EXPECT_FALSE(lastOf(3).contains(u"PlateNum"));
    EXPECT_FALSE(lastOf(3).contains(u"SearchPPCount"));
}

TEST_F(PurchaseListForm, TheVoidedListSendsItsKindsNeverAStatusId)
{
    open();
    form->edtPartName->setText(u"滤清器"_s);
    form->actVoidedList->trigger();
    EXPECT_EQ(form->lblTitle->text(), u"已作废采购单"_s);
    ASSERT_EQ(form->cbbStatus->count(), 2);
    EXPECT_EQ(form->cbbStatus->itemText(0), u"整单作废"_s);
    EXPECT_EQ(form->cbbStatus->itemText(1), u"部分作废"_s);
    EXPECT_EQ(form->cbbStatus->currentIndex(), 0);
    EXPECT_TRUE(form->edtPartName->text().isEmpty()) << "switching the kind clears the conditions";
    // The voided list sends DocKind=1 and the combo's index (0 = voided whole), not a status code.
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocKind=1\r\nPchStats=0\r\nResultDataset=1\r\n"_s);
    EXPECT_TRUE(lastOf(5).text().endsWith(u"DocKind=1\r\nPchStats=0\r\n"_s));
    form->cbbStatus->setCurrentIndex(1);
    form->btnSearch->click();
    // Index 1 goes into all three requests as PchStats=1.
    EXPECT_EQ(lastOf(3).value(u"PchStats"), u"1"_s);
    EXPECT_EQ(lastOf(4).value(u"PchStats"), u"1"_s);
    EXPECT_EQ(lastOf(5).value(u"PchStats"), u"1"_s);

    form->actOwnList->trigger();
    EXPECT_EQ(form->lblTitle->text(), u"我的采购单"_s);
    // The own list has seven status choices again, and its count goes out with an empty PchStats.
    ASSERT_EQ(form->cbbStatus->count(), 7);
    EXPECT_EQ(form->cbbStatus->itemText(6), u"已收货"_s);
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocKind=0\r\nPchStats=\r\nResultDataset=1\r\n"_s);
    // An opener that finds the list open runs "我的采购单".
    form->actVoidedList->trigger();
    // reloadList through the interface switches back to the own list even from the voided list.
    static_cast<forms::IPurchaseListForm&>(*form).reloadList();
    EXPECT_EQ(lastOf(3).value(u"DocKind"), u"0"_s);
}

TEST_F(PurchaseListForm, TheVehicleConditionComesFromThePicker)
{
    int picked = 0;
    client.registry.contracts.provide<contracts::VehiclePicker>(
        [&](AppContext&, QWidget*, const contracts::VehiclePicker::Input&) -> std::optional<contracts::VehiclePicker::Result> {
            ++picked;
            contracts::VehiclePicker::Result r;
            r.KQOwnID = u"C0000000-0000-4000-8000-000000000007"_s;
            r.Name = u"王先生的车"_s;
            return r;
        });
    open();
    EXPECT_EQ(form->btnOwner->toolTip(), u"点击右侧图标选择所属车主单位"_s);
    EXPECT_EQ(form->edtOwner->toolTip(), u"点击右侧图标选择所属车主单位"_s);
    EXPECT_TRUE(form->btnOwner->isEnabled());
    form->lnkMoreClick();
    form->btnOwner->click();
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(form->edtOwner->text(), u"王先生的车"_s);
    // The Right arrow in the field opens the picker too, Enter searches.
    form->edtOwner->setFocus();
    // Right arrow in the owner field runs the picker a second time.
    QTest::keyClick(form->edtOwner, Qt::Key_Right);
    EXPECT_EQ(picked, 2);
    const qsizetype counts = sent(3).size();
    // Enter searches and sends the KQOwnID the picker returned.
    QTest::keyClick(form->edtOwner, Qt::Key_Return);
    ASSERT_EQ(sent(3).size(), counts + 1);
    EXPECT_EQ(lastOf(3).value(u"KQOwnID"), u"C0000000-0000-4000-8000-000000000007"_s);
    form->btnClear->click();
    EXPECT_TRUE(form->edtOwner->text().isEmpty());
    // Clearing empties both the shown name and the kept id.
    EXPECT_TRUE(form->FSelOwnID.isEmpty());
}

TEST_F(PurchaseListForm, EnterInTheStatusListSearchesOrMovesOn)
{
    open();
    // Focus is where the keys go only in the active window; on X11 without a window manager showing one leaves it
    // inactive.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const qsizetype counts = sent(3).size();
    form->cbbStatus->setFocus();
    // With the further conditions hidden, Enter in the status list starts a count.
    QTest::keyClick(form->cbbStatus, Qt::Key_Return);
    EXPECT_EQ(sent(3).size(), counts + 1);
    form->lnkMoreClick();
    form->cbbStatus->setFocus();
    // With them shown, Enter moves focus to the document number field and sends nothing.
    QTest::keyClick(form->cbbStatus, Qt::Key_Return);
    EXPECT_EQ(sent(3).size(), counts + 1);
    EXPECT_TRUE(form->edtDocNum->hasFocus());
}

TEST_F(PurchaseListForm, TheCartCommandRefreshesTheCartAndAfterACheckoutListsMyOrders)
{
    int refreshed = 0;
    // Each FakeCart increments refreshed, so the count shows how many carts were opened.
    testsupport::provideShopCart(client.registry.contracts, [&] { return std::make_unique<FakeCart>(&refreshed); });
    int result = forms::IShopCartForm::kContinueShopping;
    // The handler's return value acts as the cart dialog's result, so the test switches between
    // continuing and checking out.
    client.ui.dialogHandler = [&](QDialog*) { return result; };
    open();
    ASSERT_TRUE(form->actShopCart->isEnabled());
    // The test switches to the voided list first, so a return to the own list after checkout can
    // be seen.
    form->actVoidedList->trigger();
    const qsizetype counts = sent(3).size();
    form->actShopCart->trigger();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(client.ui.dialogsRun, QList<QString>{u"FakeCart"_s});
    EXPECT_EQ(sent(3).size(), counts) << "a cart left without a checkout changes nothing";
    result = forms::IShopCartForm::kCheckedOut;
    form->actShopCart->trigger();
    EXPECT_EQ(refreshed, 2);
    // Checking out sends one new count for the own list.
    ASSERT_EQ(sent(3).size(), counts + 1);
    EXPECT_EQ(lastOf(3).value(u"DocKind"), u"0"_s);
    EXPECT_EQ(form->lblTitle->text(), u"我的采购单"_s);
}

TEST_F(PurchaseListForm, EachOrderIsACardWithItsVehiclesAndPartsNumberedPerOrder)
{
    // Order 1 gets two vehicles with two parts each, so its parts run 1 to 4 across both vehicles.
    // Order 2 keeps the default and numbers 1 and 2.
    orderpages::Order two;
    two.vehicles = 2;
    two.partsPerVehicle = 2;
    shapes.insert(1, two);
    orderpages::Order filter;
    filter.partName = u"机油滤清器"_s;
    shapes.insert(3, filter);
    open();
    const QList<kq::TkqBand*> orders = form->grid->masterBands();
    ASSERT_EQ(orders.size(), 10);
    EXPECT_EQ(orders.first()->UserData1, orderpages::orderId(1));
    EXPECT_EQ(orders.last()->UserData1, orderpages::orderId(10));
    EXPECT_EQ(orders.first()->width(), orderbands::kBandWidth);
    // Part numbers run on across the vehicles of one order and restart with the next order.
    QStringList first, second;
    for (kq::TkqBand* car : orders.at(0)->subBands())
        for (kq::TkqBand* part : car->subBands())
            first << texts(part, orderbands::tag::PartName);
    for (kq::TkqBand* car : orders.at(1)->subBands())
        for (kq::TkqBand* part : car->subBands())
            second << texts(part, orderbands::tag::PartName);
    EXPECT_EQ(first, (QStringList{u"1.前刹车片"_s, u"2.前刹车片"_s, u"3.前刹车片"_s, u"4.前刹车片"_s}));
    EXPECT_EQ(second, (QStringList{u"1.前刹车片"_s, u"2.前刹车片"_s}));
    EXPECT_EQ(texts(orders.at(0), orderbands::tag::DocNum), QStringList{u"采购单号：CG2612000001"_s});

    // A part name in the search goes to the server and also filters the page loaded.
    form->edtPartName->setText(u"机油"_s);
    form->btnSearch->click();
    EXPECT_EQ(lastOf(3).value(u"PartName"), u"机油"_s);
    int shown = 0;
    for (kq::TkqBand* b : form->grid->masterBands())
        shown += b->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // Index 2 is order 3, the only order shaped with the matching part name.
    EXPECT_TRUE(form->grid->masterBands().at(2)->isVisible());
}

TEST_F(PurchaseListForm, StatusLabelsExplainTheStepsOfTheOrderAndOfThePart)
{
    orderpages::Order shipped;
    shipped.pchStats = orderpages::code(kq::codes::pstShipped);
    shapes.insert(1, shipped);
    open();
    QStringList shown;  // NowStats, ShowName, caption of each status dialog run
    // The handler records each status dialog's input and caption and returns Rejected, so nothing
    // changes after it.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* status = qobject_cast<TFrmPurchaseStatus*>(d);
        if (status) {
            status->show();
            shown << status->NowStats << status->ShowName << status->windowTitle();
        }
        return int(QDialog::Rejected);
    };
    kq::TkqBand* order = form->grid->masterBands().first();
    kq::TkqDBLable* orderStatus = order->labelByTag(orderbands::tag::Status);
    ASSERT_TRUE(orderStatus);
    // The label's click handler is called directly. The order's status dialog gets the order's
    // PchStats.
    orderStatus->events.OnClick(orderStatus);
    const QString code = orderpages::code(kq::codes::pstShipped);
    EXPECT_EQ(shown, (QStringList{code, u"采购单"_s, u"采购单状态"_s}));

    shown.clear();
    kq::TkqDBLable* partStatus = order->subBands().first()->subBands().first()->labelByTag(orderbands::tag::PartStatus);
    ASSERT_TRUE(partStatus);
    partStatus->events.OnClick(partStatus);
    EXPECT_EQ(shown, (QStringList{code, u"采购配件"_s, u"采购配件状态"_s}));

    // In the voided list the order's label explains nothing.
    form->actVoidedList->trigger();
    shown.clear();
    order = form->grid->masterBands().first();
    orderStatus = order->labelByTag(orderbands::tag::Status);
    orderStatus->events.OnClick(orderStatus);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PurchaseListForm, Screenshot)
{
    orderpages::Order two;
    two.vehicles = 2;
    shapes.insert(1, two);
    orderpages::Order cancelled;
    cancelled.pchStats = orderpages::code(kq::codes::pstPending);
    shapes.insert(2, cancelled);
    open();
    // The cards start below the search head.
    EXPECT_GT(form->grid->y(), form->pnlHead->geometry().bottom());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"purchase_list"_s));
    // The head, the first of three pages and its first order.
    using ::testing::IsSupersetOf;
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"我的采购单"_s, u"配件名称："_s, u"车牌号码："_s, u"采购状态："_s, u"搜索"_s, u"刷新"_s,
                              u"更多筛选条件"_s, u"<<"_s, u"下一页>>"_s}));
    EXPECT_TRUE(testsupport::findButtonByText(form.get(), u"<<"_s)->isEnabled()) << "on the first page it says so";
    EXPECT_TRUE(testsupport::findButtonByText(form.get(), u"下一页>>"_s)->isEnabled());
    ASSERT_EQ(form->grid->masterBands().size(), 10);
    EXPECT_EQ(texts(form->grid->masterBands().first(), orderbands::tag::DocNum),
              QStringList{u"采购单号：CG2612000001"_s});
    form->lnkMoreClick();
    EXPECT_GT(form->grid->y(), form->pnlHead->geometry().bottom());
    // The further-conditions panel is at least as wide as its size hint asks.
    EXPECT_GE(form->pnlMore->width(), form->pnlMore->minimumSizeHint().width());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"purchase_list_more"_s));
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"精简筛选条件"_s, u"采购单号："_s, u"录入时间："_s, u"至"_s, u"结算方式："_s,
                              u"物流方式："_s, u"车辆称呼："_s, u"清空查询条件"_s}));
    form->lnkMoreClick();
    form->scrollBox->verticalScrollBar()->setValue(form->scrollBox->verticalScrollBar()->maximum());
    EXPECT_TRUE(form->pagerBar->isVisibleTo(form.get()));
    // The pager's container sits below the last card.
    EXPECT_GT(form->pagerBar->parentWidget()->y(), form->grid->y() + form->grid->height() - 1);
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"purchase_list_end"_s));
    // The pager under the last card, on the first page.
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"首页"_s, u"< 上一页"_s, u"下一页 >"_s, u"尾页"_s}));
    EXPECT_TRUE(form->pagerBar->btnPrior()->isEnabled()) << "on the first page it says so";
    EXPECT_TRUE(form->pagerBar->btnNext()->isEnabled());
    EXPECT_TRUE(form->pagerBar->btnLast()->isEnabled());
}

TEST(PurchaseListRegistration, TheMainWindowOpensTheListAsFunction24)
{
    testsupport::ScriptedClient client;
    EXPECT_FALSE(client.registry.listForms.has(QStringLiteral("PurchaseOrders")));
    registerPurchasingForms(client.registry);
    ASSERT_TRUE(client.registry.listForms.has(QStringLiteral("PurchaseOrders")));
    // The listed form's make() result is taken into a unique_ptr, so the test destroys the widget.
    std::unique_ptr<QWidget> form(client.registry.listForms.find(QStringLiteral("PurchaseOrders"))->make(client.context));
    auto* list = dynamic_cast<TFrmAccessoriesPurchase*>(form.get());
    ASSERT_TRUE(list);
    const QList<ui::RibbonTabSpec> tabs = list->ribbonTabs();
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs.first().caption, u"采购"_s);
    ASSERT_EQ(tabs.first().groups.size(), 1);
    EXPECT_EQ(tabs.first().groups.first().caption, u"清单"_s);
    QStringList captions;
    for (const ui::RibbonItem& item : tabs.first().groups.first().items)
        captions << item.action->text();
    // The list brings one ribbon tab with one group of three actions, in this order.
    EXPECT_EQ(captions, (QStringList{u"我的采购单"_s, u"已作废采购单"_s, u"购物车"_s}));
    EXPECT_EQ(list->actVoidedList->toolTip(), u"已作废，取消，中止的采购订单"_s);
    EXPECT_TRUE(list->actShopCart->isEnabled());
}

}  // namespace
