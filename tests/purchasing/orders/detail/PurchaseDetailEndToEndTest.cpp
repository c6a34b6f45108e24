// The purchase-order detail against the real platform server with the demo data: an order opened by its id through
// the order-detail contract shows the server's number, amounts, payment state, vehicles, parts and picture counts;
// another company's order stays empty; the supplier conversation opens on the topic the server keeps for the part;
// the part details open the enquiry line the part was bought from.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/ContractTable.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/core/Money.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/uPurchaseDetail.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingChat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::waitFor;
namespace tag = orderbands::tag;

namespace {

// Builds a GUID-shaped demo id whose last group is `n` zero-padded to twelve decimal digits; for
// example, 9 gives D0C70000-0000-4000-8000-000000000009.
QString demoOrder(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Amounts are stored in ten-thousandths.
QString money2(const QVariant& v)
{
    // The stored integer is read as a long long and printed with two decimals, matching the
    // server's amount to the form's text.
    return Money::fromUnits(v.toLongLong()).toFixed(2);
}

// Fixture: starts a logged-in client on a server with demo data, registers the purchasing forms
// and attaches a recording chat facade so opened conversations can be checked.
class PurchaseDetailEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before start(), so the server that start() brings up carries the demo data.
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerPurchasingForms(client.registry);
        client.context.setChat(&chat);
    }
    // The client frees a facade it did not make itself: this one belongs to the test.
    void TearDown() override { client.context.setChat(nullptr); }

    // Opens the order through the contract and runs `look` on the loaded form before it closes.
    std::optional<contracts::OrderDetail::Result> openOrder(const QString& id,
                                                           const std::function<void(TFrmPurchaseDetail&)>& look)
    {
        // Every modal dialog passes through this handler. Dialogs other than the detail form
        // return 0 at once. The detail form is shown, given up to 20 s to get at least one load
        // answered, inspected by `look` and then closed.
        client.ui.dialogHandler = [&](QDialog* d) {
            auto* form = qobject_cast<TFrmPurchaseDetail*>(d);
            if (!form)
                return 0;
            form->show();
            // The wait also gives up if the server stops. `loaded` records the outcome, and `look`
            // runs even when the wait failed, so tests must assert `loaded` themselves.
            loaded = waitFor([&] { return client.srv.isRunning() && loads(*form); }, 20000);
            look(*form);
            form->close();
            return 0;
        };
        // The handler and `look` run synchronously inside this call, so capturing them by
        // reference is sound. The second input is left empty.
        return client.registry.contracts.open<contracts::OrderDetail>(client.context, nullptr, {id, QString()});
    }

    // A form counts as loaded once any of its loads has been answered, even if that answer held no
    // rows.
    static bool loads(TFrmPurchaseDetail& form) { return form.loadsAnswered() > 0; }

    testsupport::LoggedInClient client;
    testsupport::RecordingChat chat;
    // Overwritten by each openOrder, so after two opens it describes only the second.
    bool loaded = false;
};

// Collects the part-name texts of bands marked "Part", in grid order. Order bands are skipped.
QStringList partNames(TFrmPurchaseDetail& form)
{
    QStringList names;
    for (kq::TkqBand* b : form.grid->bands())
        if (b->CountUserData1 == u"Part"_s)
            names << b->labelByTag(tag::PartName)->text();
    return names;
}

}  // namespace

TEST_F(PurchaseDetailEndToEnd, AnOrderOpenedByItsIdShowsWhatTheServerKeeps)
{
    const QString id = demoOrder(9);
    // Expected values come straight from the server's tables, so the test follows whatever the
    // demo data holds for this order.
    const QString docNum = client.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {id}).toString();
    const QString amount = money2(client.srv.scalar(u"SELECT OrderAmount FROM OPOR WHERE DocEntry = ?"_s, {id}));
    const int lines = client.srv.count(u"POR1"_s, u"DocEntry = ?"_s, {id});
    ASSERT_FALSE(docNum.isEmpty());
    ASSERT_GT(lines, 0);

    QStringList shown;
    int parts = 0;
    const auto result = openOrder(id, [&](TFrmPurchaseDetail& form) {
        kq::TkqBand* order = form.grid->firstBand();
        ASSERT_TRUE(order);
        // The key order matches the expected list below, because the comparison is made element by
        // element.
        for (const QString& key : {tag::DocNum, tag::Status, tag::Settlement, tag::Amount, tag::PayState, tag::PartCount})
            shown << order->labelByTag(key)->text();
        parts = partNames(form).size();
        testsupport::saveScreenshot(&form, u"purchase_order_detail_demo"_s);
    });
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(result);
    // Only viewing took place, so the contract must report no change.
    EXPECT_FALSE(result->IsChange);
    EXPECT_EQ(shown, (QStringList{u"采购单号："_s + docNum, u"单据状态：已备货"_s, u"结算方式：转账"_s,
                                  u"合计金额：￥"_s + amount, u"结算状态：余额抵扣50元;已付订金200元"_s,
                                  u"合计配件项目："_s + QString::number(lines)}));
    EXPECT_EQ(parts, lines);
    // A clean load shows no message box at all.
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.lastText().toStdString();
}

TEST_F(PurchaseDetailEndToEnd, PictureCountsAndAnotherCompanysOrder)
{
    QString orderHint, partHint;
    openOrder(demoOrder(11), [&](TFrmPurchaseDetail& form) {
        kq::TkqBand* order = form.grid->firstBand();
        ASSERT_TRUE(order);
        // A hidden icon leaves the hint empty, so the expected count fails rather than passing
        // unseen.
        orderHint = order->imageByTag(tag::OrderImg)->isHidden() ? QString() : order->imageByTag(tag::OrderImg)->toolTip();
        // If several parts show a picture count, the last visible one wins.
        for (kq::TkqBand* b : form.grid->bands())
            if (b->CountUserData1 == u"Part"_s && !b->imageByTag(tag::ImgNum)->isHidden())
                partHint = b->imageByTag(tag::ImgNum)->toolTip();
    });
    EXPECT_EQ(orderHint, u"此单据上传图片：2张"_s);
    EXPECT_EQ(partHint, u"此配件上传图片：1张"_s);

    // The dealer's order is not the workshop's: the view stays empty, without a message.
    int bands = -1;
    // Starting at -1 tells apart "look never ran" from an empty grid.
    openOrder(demoOrder(31), [&](TFrmPurchaseDetail& form) { bands = int(form.grid->bands().size()); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(bands, 0);
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.lastText().toStdString();
}

TEST_F(PurchaseDetailEndToEnd, SupplierConversationAndPartDetails)
{
    QList<contracts::PartConfirm::Input> confirms;
    client.registry.contracts.provide<contracts::PartConfirm>(
        [&](AppContext&, QWidget*, const contracts::PartConfirm::Input& in) {
            confirms.append(in);
            return std::optional<contracts::PartConfirm::Result>(contracts::PartConfirm::Result{});
        });
    const QString id = demoOrder(4);
    const QString docNum = client.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {id}).toString();
    QString partId, inqPartId;
    openOrder(id, [&](TFrmPurchaseDetail& form) {
        // Takes the first part band in grid order.
        kq::TkqBand* part = nullptr;
        for (kq::TkqBand* b : form.grid->bands())
            if (b->CountUserData1 == u"Part"_s && !part)
                part = b;
        ASSERT_TRUE(part);
        // UserData1 is matched against POR1.DatarowID and UserData11 against OIPD.DocEntry in the
        // checks below.
        partId = part->UserData1;
        inqPartId = part->UserData11;
        kq::TkqDBLable* supplier = part->labelByTag(tag::Supplier);
        // Both clicks happen while the form is still open, since it closes right after `look`.
        supplier->events.OnClick(supplier);
        kq::TkqDBLable* details = part->labelByTag(tag::PartDetail);
        details->events.OnClick(details);
    });
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(partId.isEmpty());

    // The topic the server keeps for the part line, with its supplier and the clerk who quoted.
    const QString topic = client.srv.scalar(u"SELECT ChatGUID FROM POR1 WHERE DatarowID = ?"_s, {partId}).toString();
    const QString supplier = client.srv.scalar(u"SELECT SupplyID FROM POR1 WHERE DatarowID = ?"_s, {partId}).toString();
    // Exactly one conversation must open; otherwise the last message shown explains why.
    ASSERT_EQ(chat.chats.size(), 1) << client.ui.lastText().toStdString();
    const testsupport::ChatCall& c = chat.chats.first();
    EXPECT_FALSE(topic.isEmpty());
    EXPECT_EQ(c.chatguid, topic);
    EXPECT_EQ(c.CorpGUID, supplier);
    EXPECT_EQ(c.chatCorp, supplier);
    EXPECT_EQ(c.order, id);
    EXPECT_EQ(c.chattype, 2);
    EXPECT_EQ(c.caption, docNum);

    ASSERT_EQ(confirms.size(), 1);
    // The part-confirm dialog must receive the enquiry line the part was bought from, with that
    // line's enquiry and catalogue ids.
    EXPECT_EQ(confirms.first().DocEntry, inqPartId);
    EXPECT_EQ(confirms.first().InquiryID,
              client.srv.scalar(u"SELECT InquiryID FROM OIPD WHERE DocEntry = ?"_s, {inqPartId}).toString());
    EXPECT_EQ(confirms.first().KQPartID,
              client.srv.scalar(u"SELECT KQPartID FROM OIPD WHERE DocEntry = ?"_s, {inqPartId}).toString());
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.lastText().toStdString();
}
