// The delivery-note detail against the real platform server with the demo data: a note opened through its contract
// is received one part first, then the rest with the footer's "确认收货", and the server's order and note follow; a
// note with a part under a return application is received as a whole except that part; the part details ask the
// enquiry line behind the part.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/ContractTable.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/PartDialogs.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/delivery/DeliveryHeader.h"
#include "purchasing/delivery/uDeliveryOrderDetail.h"
#include "purchasing/orders/OrderBands.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::waitFor;
namespace tag = orderbands::tag;

namespace {

// References to the shared codes, compared with the PchStats values read back from the server.
const QString& kShipped = domain::codes::pstShipped;
const QString& kReceived = domain::codes::pstReceived;
const QString& kWorkshop = server::demo::kWorkshop;

// The demo notes carry the number of their order.
QString noteId(int order)
{
    // The note id ends with the order number zero-padded to 12 digits, so noteId(24) ends in
    // 000000000024.
    return u"D0C70004-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0'));
}
QString orderId(int n)
{
    // Same padding with another prefix, so orderId(n) and noteId(n) share their last 12 digits.
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString lineId(int order, int line)
{
    // The order is padded to 8 digits and the line to 4, so lineId(24, 2) ends in 000000240002.
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

class DeliveryDetailEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Demo mode is set before start, so the server seeds the notes these ids point at.
        client.srv.options().demo = true;
        // If the start fails, the last UI text is printed as the reason.
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerPurchasingForms(client.registry);
    }

    // Opens the note through the contract and runs `look` on the loaded form before it closes.
    std::optional<contracts::DeliveryNote::Result> openNote(const QString& id,
                                                           const std::function<void(TFrmDeliveryOrderDetail&)>& look)
    {
        // The handler runs for every dialog; any other dialog returns 0 at once. It captures look
        // by reference, so it is valid only during this openNote call.
        client.ui.dialogHandler = [&](QDialog* d) {
            auto* form = qobject_cast<TFrmDeliveryOrderDetail*>(d);
            if (!form)
                return 0;
            // The form is shown before look runs, because Qt's isVisible is false for a widget
            // that was never shown.
            form->show();
            look(*form);
            // Closing the form lets the contract call below return its Result.
            form->close();
            return 0;
        };
        return client.registry.contracts.open<contracts::DeliveryNote>(client.context, nullptr, {id});
    }

    static kq::TkqBand* part(TFrmDeliveryOrderDetail& form, const QString& id)
    {
        // A part band has CountUserData1 "Part" and the line id in UserData1; without a match the
        // result is nullptr.
        for (kq::TkqBand* b : form.grid->bands())
            if (b->CountUserData1 == u"Part"_s && b->UserData1 == id)
                return b;
        return nullptr;
    }
    static QString status(TFrmDeliveryOrderDetail& form, const QString& id)
    {
        kq::TkqBand* b = part(form, id);
        // A missing band yields a readable placeholder instead of a null dereference.
        return b ? b->labelByTag(tag::PartStatus)->text() : u"<no band>"_s;
    }
    static bool offersReceipt(TFrmDeliveryOrderDetail& form, const QString& id)
    {
        kq::TkqBand* b = part(form, id);
        // A part offers receipt while its receipt label is not hidden; a missing band gives false.
        return b && !b->labelByTag(tag::Receipt)->isHidden();
    }

    QString lineState(int order, int line)
    {
        // The helpers read the server's tables directly, bypassing the form: POR1 per line, OPOR
        // per order and ODLN for the note's receiver.
        return client.srv.scalar(u"SELECT PchStats FROM POR1 WHERE DatarowID = ?"_s, {lineId(order, line)}).toString();
    }
    QString orderState(int order)
    {
        return client.srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(order)}).toString();
    }
    QString receiver(int order)
    {
        // COALESCE turns a NULL receiver into an empty string, so isEmpty covers both cases.
        return client.srv.scalar(u"SELECT COALESCE(RcvMan, '') FROM ODLN WHERE DocEntry = ?"_s, {noteId(order)})
            .toString();
    }

    testsupport::LoggedInClient client;
};

}  // namespace

TEST_F(DeliveryDetailEndToEnd, OnePartThenTheRestAndTheOrderFollows)
{
    const int lines = client.srv.count(u"POR1"_s, u"DlvCfmID = ?"_s, {noteId(24)});
    // Three lines are the precondition for the three-element status lists compared below.
    ASSERT_EQ(lines, 3);
    // The waybill is read from the server so the header check does not depend on a fixed value.
    const QString waybill = client.srv.scalar(u"SELECT FrDocNum FROM ODLN WHERE DocEntry = ?"_s, {noteId(24)}).toString();

    QStringList afterPart, afterNote;
    bool wholeHiddenAfter = false;
    const auto result = openNote(noteId(24), [&](TFrmDeliveryOrderDetail& form) {
        ASSERT_EQ(form.lblPartCount->text(), u"合计配件项目：3"_s);
        EXPECT_EQ(form.header->edit(u"FrDocNum"_s)->text(), waybill);
        EXPECT_TRUE(form.btnReceive->isVisible());
        ASSERT_TRUE(offersReceipt(form, lineId(24, 2)));

        // One part, through its band's link; the note is loaded again through the timer.
        kq::TkqDBLable* link = part(form, lineId(24, 2))->labelByTag(tag::Receipt);
        // Calls the click handler directly, as a click on the band's link would.
        link->events.OnClick(link);
        EXPECT_EQ(client.ui.lastText(), u"该配件已收货"_s);
        // Waits until tmr1 has stopped and loadsAnswered reaches 2, so the statuses read next come
        // from the reload rather than the first load.
        ASSERT_TRUE(waitFor([&] { return !form.tmr1->isActive() && form.loadsAnswered() == 2; }));
        for (int line = 1; line <= 3; ++line)
            afterPart << status(form, lineId(24, line));
        EXPECT_TRUE(form.btnReceive->isVisible()) << "the note waits for its other parts";

        // The rest, with the footer's button: reloaded at once.
        form.btnReceiveClick();
        EXPECT_EQ(client.ui.lastText(), u"整单配件已收货"_s);
        for (int line = 1; line <= 3; ++line)
            afterNote << status(form, lineId(24, line));
        // The results are stored in outer variables and checked after openNote returns, once the
        // form is closed.
        wholeHiddenAfter = !form.btnReceive->isVisible();
        EXPECT_FALSE(form.header->edit(u"RcvManName"_s)->text().isEmpty());
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsChange);
    EXPECT_EQ(afterPart, (QStringList{u"已发货"_s, u"已收货"_s, u"已发货"_s}));
    EXPECT_EQ(afterNote, (QStringList{u"已收货"_s, u"已收货"_s, u"已收货"_s}));
    EXPECT_TRUE(wholeHiddenAfter);
    // The server must agree with the form: every line of order 24 is received, and so is the order
    // itself.
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(lineState(24, line), kReceived) << line;
    EXPECT_EQ(orderState(24), kReceived);
    EXPECT_FALSE(receiver(24).isEmpty());
}

TEST_F(DeliveryDetailEndToEnd, APartUnderReturnApplicationStaysUnreceived)
{
    // A return is being applied for the first part of note 11.
    client.srv.exec(u"INSERT INTO ORTA (DatarowID, CorpGUID, PurchaseID, PartID, Num, Price, Amount, ProblemDes, "
                    u"AplPchStats, Status, AprRemark, CreMan, Credate) VALUES (?, ?, ?, ?, 1, 10, 10, '破损', ?, 1, '', "
                    u"?, '2026-12-01 10:00:00')"_s,
                    {u"5A1E0000-0000-4000-8000-000000000911"_s, kWorkshop, orderId(11), lineId(11, 1), kShipped,
                     client.srv.scalar(u"SELECT CreMan FROM OPOR WHERE DocEntry = ?"_s, {orderId(11)})});
    QStringList messages;
    // Each flag starts at the value its later check rejects, so the test fails if look never runs.
    bool heldOffers = false, otherOffers = true, wholeShown = false;
    QString otherStatus;
    const auto result = openNote(noteId(11), [&](TFrmDeliveryOrderDetail& form) {
        // The part alone: refused while the application is open, and nothing changes.
        kq::TkqDBLable* link = part(form, lineId(11, 1))->labelByTag(tag::Receipt);
        link->events.OnClick(link);
        messages << client.ui.lastText();
        ASSERT_TRUE(waitFor([&] { return !form.tmr1->isActive() && form.loadsAnswered() == 2; }));

        form.btnReceiveClick();
        messages << client.ui.lastText();
        heldOffers = offersReceipt(form, lineId(11, 1));
        otherOffers = offersReceipt(form, lineId(11, 2));
        otherStatus = status(form, lineId(11, 2));
        wholeShown = form.btnReceive->isVisible();
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsChange);
    EXPECT_EQ(messages, (QStringList{u"该配件已申请退货，暂时不能完成收货。"_s,
                                     u"正在申请退货配件不能完成收货，其它配件已完成收货。"_s}));
    EXPECT_TRUE(heldOffers);
    EXPECT_FALSE(otherOffers);
    EXPECT_EQ(otherStatus, u"已收货"_s);
    // The footer button stays visible because the held-back part keeps RcvMan empty.
    EXPECT_TRUE(wholeShown) << "nobody signed for the note yet";
    EXPECT_EQ(lineState(11, 1), kShipped);
    EXPECT_EQ(lineState(11, 2), kReceived);
    // The order stays shipped while one of its lines is still shipped.
    EXPECT_EQ(orderState(11), kShipped);
    EXPECT_TRUE(receiver(11).isEmpty());
}

TEST_F(DeliveryDetailEndToEnd, PartDetailsAskTheEnquiryLineBehindThePart)
{
    QList<contracts::PartConfirm::Input> confirms;
    // The PartConfirm contract is replaced by a recorder that returns an empty Result, so the
    // click completes without opening a real dialog.
    client.registry.contracts.provide<contracts::PartConfirm>(
        [&](AppContext&, QWidget*, const contracts::PartConfirm::Input& in) {
            confirms.append(in);
            return std::optional<contracts::PartConfirm::Result>(contracts::PartConfirm::Result{});
        });
    const QString inqPart =
        client.srv.scalar(u"SELECT InqPartID FROM POR1 WHERE DatarowID = ?"_s, {lineId(24, 1)}).toString();
    // An empty InqPartID would make the later comparison meaningless.
    ASSERT_FALSE(inqPart.isEmpty());
    openNote(noteId(24), [&](TFrmDeliveryOrderDetail& form) {
        kq::TkqBand* b = part(form, lineId(24, 1));
        ASSERT_TRUE(b);
        kq::TkqDBLable* details = b->labelByTag(tag::PartDetail);
        details->events.OnClick(details);
    });
    ASSERT_EQ(confirms.size(), 1) << client.ui.lastText().toStdString();
    EXPECT_EQ(confirms[0].DocEntry, inqPart);
    EXPECT_FALSE(confirms[0].InquiryID.isEmpty());
    // The click must not show any message.
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.lastText().toStdString();
}

TEST_F(DeliveryDetailEndToEnd, ScreenshotOfADemoNote)
{
    bool saved = false;
    // The demo's dates follow the day the server seeded them, so the shipping time is the one the note holds.
    const QString shipped = client.srv.scalar(u"SELECT DlvDate FROM ODLN WHERE DocEntry = ?"_s, {noteId(24)})
                                .toDateTime()
                                .toString(u"yyyy-MM-dd HH:mm:ss"_s);
    ASSERT_FALSE(shipped.isEmpty());
    openNote(noteId(24), [&](TFrmDeliveryOrderDetail& form) {
        // The screenshot is attempted only once the grid holds a band, so saved stays false for an
        // empty grid.
        saved = form.grid->firstBand() && testsupport::saveScreenshot(&form, u"delivery_note_detail_demo"_s);
        // The demo note as the server keeps it: its waybill, stations, amounts and the receipt still open.
        EXPECT_THAT(testsupport::shownTexts(&form),
                    ::testing::IsSupersetOf({u"YD0020265117"_s, u"天河货运部"_s, u"快递"_s, shipped,
                                             u"白云货运部"_s, u"陈志明"_s, u"发货金额：￥1956"_s, u"合计配件项目：3"_s,
                                             u"合计车辆数：3"_s, u"单据图片管理"_s, u"确认收货"_s}));
        EXPECT_TRUE(form.btnReceive->isVisible());
    });
    EXPECT_TRUE(saved);
}
