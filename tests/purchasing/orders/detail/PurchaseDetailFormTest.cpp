// The purchase-order detail driven offscreen against scripted answers: the load by id with its exact request, the
// card built once on complete tables, an unknown order, a failed load that keeps what is shown, the reload after
// pictures were added, and the form opened through its contract.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/ContractTable.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/Pictures.h"
#include "platform/core/MemTable.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/uPurchaseDetail.h"
#include "tests/purchasing/orders/bands/OrderSamples.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ordersamples;
using testsupport::ScriptedTransport;
using testsupport::waitFor;
namespace tag = orderbands::tag;

namespace {

// The failure text the form shows after a failed load. The failure test compares the whole message
// list against it, so its wording must match the form's exactly.
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// Counts the bands of one kind by their CountUserData1. The test expects bands() to list vehicle
// and part bands as well as order bands, since one order with two vehicles and four parts counts
// 1, 2 and 4.
int countOf(const TFrmPurchaseDetail& form, const QString& kind)
{
    int n = 0;
    for (kq::TkqBand* b : form.grid->bands())
        n += b->CountUserData1 == kind ? 1 : 0;
    return n;
}

class PurchaseDetailForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // Each test starts with action 31 answering kOrderA's tables. A test that needs another
        // answer registers over it before it opens or reloads the form.
        client.net->on(u"GetPaymentOnline"_s, 31, ScriptedTransport::withTables(detailsOf(kOrderA)));
    }

    // NowOrderID is set before show() because the tests get a first build without ever calling
    // GetOrderByID, so showing the form is what starts the load.
    std::unique_ptr<TFrmPurchaseDetail> open(const QString& id)
    {
        auto form = std::make_unique<TFrmPurchaseDetail>(client.context);
        form->NowOrderID = id;
        form->show();
        return form;
    }

    testsupport::ScriptedClient client;
};

}  // namespace

TEST_F(PurchaseDetailForm, LoadsTheOrderByIdAndBuildsItsCardOnce)
{
    auto form = open(kOrderA);
    // The first load finishes after show() returns, so the test waits for the build before it
    // checks anything.
    ASSERT_TRUE(waitFor([&] { return form->buildCount() == 1; }));
    EXPECT_EQ(form->windowTitle(), u"采购订单详情"_s);
    const auto sent = client.net->paramsOf(u"GetPaymentOnline"_s, 31);
    ASSERT_EQ(sent.size(), 1);
    // The request is compared as raw text: keys in this order, each ended by CRLF, with the id
    // last.
    EXPECT_EQ(sent.first().text(), u"DataAction=31\r\nResultDataset=1\r\nPurchaseID="_s + kOrderA + u"\r\n"_s);

    // The card was built once, from complete tables: every vehicle and part is there.
    EXPECT_EQ(countOf(*form, u"Order"_s), 1);
    EXPECT_EQ(countOf(*form, u"CarType"_s), 2);
    EXPECT_EQ(countOf(*form, u"Part"_s), 4);
    EXPECT_EQ(form->kbmtblPay->fieldCount(), 3);  // the payments are kept
    kq::TkqBand* order = form->grid->firstBand();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->labelByTag(tag::DocNum)->text(), u"采购单号：PO2026121001"_s);
    EXPECT_EQ(order->labelByTag(tag::Amount)->text(), u"合计金额：￥1060.00"_s);
    EXPECT_EQ(order->labelByTag(tag::PayState)->text(), u"结算状态：余额抵扣50元"_s);
    EXPECT_TRUE(client.ui.texts().isEmpty());

    // A reload rebuilds once more and numbers the parts from 1 again.
    form->GetOrderByID();
    // A direct GetOrderByID call has rebuilt by the time it returns, because the count is checked
    // without a wait.
    EXPECT_EQ(form->buildCount(), 2);
    QStringList names;
    for (kq::TkqBand* b : form->grid->bands())
        if (b->CountUserData1 == u"Part"_s)
            names << b->labelByTag(tag::PartName)->text();
    // Numbering that starts at 1 again shows the part counter is reset for each build. Numbers 5
    // to 8 would fail here.
    EXPECT_EQ(names, (QStringList{u"1.前刹车片"_s, u"2.自编件"_s, u"3.点火线圈"_s, u"4.后刹车盘"_s}));
    testsupport::saveScreenshot(form.get(), u"purchase_order_detail"_s);
}

TEST_F(PurchaseDetailForm, AnUnknownOrderLeavesTheViewEmptyWithoutAMessage)
{
    client.net->on(u"GetPaymentOnline"_s, 31, ScriptedTransport::withTables(detailsOf(u"NOPE"_s)));
    auto form = open(u"NOPE"_s);
    // An unknown id still gets an answer but never a build, so the wait is on loadsAnswered
    // instead of buildCount.
    ASSERT_TRUE(waitFor([&] { return form->loadsAnswered() == 1; }));
    EXPECT_EQ(form->buildCount(), 0);
    EXPECT_TRUE(form->grid->bands().isEmpty());
    EXPECT_TRUE(client.ui.texts().isEmpty());
}

TEST_F(PurchaseDetailForm, AFailedLoadKeepsWhatIsShown)
{
    auto form = open(kOrderA);
    ASSERT_TRUE(waitFor([&] { return form->buildCount() == 1; }));
    // The error is scripted only after the first build, so the card being checked was built from
    // good tables.
    client.net->on(u"GetPaymentOnline"_s, 31, ScriptedTransport::errorText(u"E1234"_s));
    form->GetOrderByID();
    EXPECT_EQ(client.ui.texts(), QStringList{kQueryError});
    // A failed reload neither rebuilds nor clears: the build count stays 1 and the four parts and
    // the order row remain.
    EXPECT_EQ(form->buildCount(), 1);
    EXPECT_EQ(countOf(*form, u"Part"_s), 4);
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 1);
}

TEST_F(PurchaseDetailForm, PicturesAddedReloadTheOrder)
{
    // The gallery contract answers at once, with the result's only field set to true.
    client.registry.contracts.provide<contracts::PictureGallery>(
        [](AppContext&, QWidget*, const contracts::PictureGallery::Input&) {
            return std::optional<contracts::PictureGallery::Result>(contracts::PictureGallery::Result{true});
        });
    auto form = open(kOrderA);
    ASSERT_TRUE(waitFor([&] { return form->buildCount() == 1; }));
    kq::TkqBandButton* manage = form->grid->firstBand()->buttonByTag(tag::ImgManage);
    // The click handler is called directly, not through a mouse event.
    manage->events.OnClick(manage);
    // Through the 100 ms timer: the button's band is rebuilt after its event ended.
    EXPECT_TRUE(form->tmr1->isActive());
    // The second build arrives only once the timer fires, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return form->buildCount() == 2; }));
    EXPECT_TRUE(form->IsChange);
    EXPECT_EQ(client.net->paramsOf(u"GetPaymentOnline"_s, 31).size(), 2);
    // By the second build, exactly one HWX_HintList request has been sent along with the two
    // loads.
    EXPECT_EQ(client.net->paramsOf(u"HWX_HintList"_s).size(), 1);
}

TEST_F(PurchaseDetailForm, OpensThroughItsContract)
{
    registerPurchasingForms(client.registry);
    ASSERT_TRUE(client.registry.contracts.has<contracts::OrderDetail>());
    QStringList seen;
    // The handler takes the place of running the dialog. It shows the form, waits for its build,
    // records what it loaded and closes it; any other dialog returns 0 untouched.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TFrmPurchaseDetail*>(d);
        if (!form)
            return 0;
        form->show();
        waitFor([&] { return form->buildCount() == 1; });
        seen << form->NowOrderID << form->grid->firstBand()->labelByTag(tag::DocNum)->text();
        form->close();
        return 0;
    };
    // The contract's input carries the order id and its document number.
    const auto result = client.registry.contracts.open<contracts::OrderDetail>(client.context, nullptr,
                                                                                {kOrderA, u"PO2026121001"_s});
    ASSERT_TRUE(result);
    // IsChange stays false because nothing was changed while the dialog was open.
    EXPECT_FALSE(result->IsChange);
    EXPECT_EQ(seen, (QStringList{kOrderA, u"采购单号：PO2026121001"_s}));
}
