// The delivery-note detail and the note header dialog driven offscreen against scripted answers: the load with its
// exact request, the header, the footer totals and the bands; the footer "确认收货" only while nobody signed for
// the note; the depot address edits hidden for the depot without an address (captions kept); the whole-note and the
// part receipt with IsChange and the reload; a No, a failed call and pictures that leave IsChange alone; both forms
// opened through their contracts.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/ContractTable.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/Pictures.h"
#include "platform/core/MemTable.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/delivery/DeliveryHeader.h"
#include "purchasing/delivery/uDeliveryOrderDetail.h"
#include "purchasing/delivery/uDlvDetail.h"
#include "purchasing/orders/OrderBands.h"
#include "tests/purchasing/delivery/detail/NoteSamples.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingChat.h"
#include "platform/core/Vocabulary.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace notesamples;
using testsupport::ScriptedTransport;
using testsupport::waitFor;
namespace tag = orderbands::tag;

namespace {

// The business every note request in these tests goes to. The tests tell its calls apart by
// DataAction number: 2 loads the note, 7 receives the whole note and 6 receives one part, as the
// expected request texts below show.
const QString kBusiness = u"GetDeliveryDocumentsNew"_s;
// The message the form shows for a failed or dropped call. The failure tests expect it once for
// each failed call, right after that call's confirmation.
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// Keeps grid order and compares CountUserData1 exactly. The tests pass "Part" or "CarType", and
// any other kind gives an empty list rather than an error.
QList<kq::TkqBand*> bandsOf(const TFrmDeliveryOrderDetail& form, const QString& kind)
{
    QList<kq::TkqBand*> out;
    for (kq::TkqBand* b : form.grid->bands())
        if (b->CountUserData1 == kind)
            out << b;
    return out;
}

// Looks only among part bands and returns null when no UserData1 matches. Callers that dereference
// the result at once rely on the sample note holding P1, P2 and P3.
kq::TkqBand* partBand(const TFrmDeliveryOrderDetail& form, const QString& id)
{
    for (kq::TkqBand* b : bandsOf(form, u"Part"_s))
        if (b->UserData1 == id)
            return b;
    return nullptr;
}

QString editText(const delivery::DeliveryHeader* header, const QString& field)
{
    const QLineEdit* e = header->edit(field);
    return e ? e->text() : u"<none>"_s;
}

// A note's row as the delivery-note list holds it: money as money, times as times; the sending depot keeps no
// address.
QMap<QString, QVariant> noteRow()
{
    // Only row 0 is read because the sample table holds a single note. Fields are keyed by column
    // name, so the dialog does not depend on column order.
    NoteOptions o;
    o.frDepot = kDepotNoAddress;
    const rpc::Table row = note(o);
    QMap<QString, QVariant> fields;
    for (int c = 0; c < row.fields.size(); ++c) {
        const rpc::Value& v = row.rows[0][c];
        fields[row.fields[c].name] = v.isCurrency()   ? QVariant::fromValue(v.currency())
                                     : v.isDateTime() ? QVariant(v.dateTime())
                                                      : QVariant(v.toText());
    }
    return fields;
}

// Each test gets a fresh logged-in scripted client and opens its own form, so recorded requests
// and message texts start empty.
class DeliveryDetailForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing below works without a session, so a failed login stops the test here instead of
        // producing confusing request failures.
        ASSERT_TRUE(client.login());
        // Scripts the default note for action 2, so open() always has an answer. Tests that need
        // another note call answer() again before opening or reloading.
        answer({});
    }

    // A later call replaces the answer for later loads only. That is how the receipt tests script
    // the note as it looks after the receipt.
    void answer(const NoteOptions& o) { client.net->on(kBusiness, 2, ScriptedTransport::withTables(noteTables(o))); }

    // The id must be set before GetDeliveryDetail because the load request carries DlvCfmID. The
    // form is shown afterwards because a hidden form reports every child as invisible, which would
    // break the isVisible checks.
    std::unique_ptr<TFrmDeliveryOrderDetail> open()
    {
        auto form = std::make_unique<TFrmDeliveryOrderDetail>(client.context);
        form->pDlvCfmID = kNote;
        form->GetDeliveryDetail();
        form->show();
        return form;
    }

    // Counts recorded load requests. A reload shows up as this going from 1 to 2, a reload through
    // the timer only after waitFor.
    int loads() const { return int(client.net->paramsOf(kBusiness, 2).size()); }

    // Holds the scripted transport, the scripted message answers, the contract registry and the
    // context shared by every form a test opens.
    testsupport::ScriptedClient client;
};

}  // namespace

TEST_F(DeliveryDetailForm, LoadsTheNoteWithItsHeaderTotalsAndBands)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u"发货单明细"_s);
    const auto sent = client.net->paramsOf(kBusiness, 2);
    ASSERT_EQ(sent.size(), 1);
    // Every line of the load request, the last included, ends in CRLF. Action 2 asks for a result
    // dataset.
    EXPECT_EQ(sent.first().text(), u"DataAction=2\r\nResultDataset=1\r\nDlvCfmID="_s + kNote + u"\r\n"_s);
    // A successful load shows no message at all.
    EXPECT_TRUE(client.ui.texts().isEmpty());

    // The header: three groups, every field read-only.
    delivery::DeliveryHeader* h = form->header;
    EXPECT_EQ(h->senderGroup->title(), u"  发货方信息"_s);
    EXPECT_EQ(h->amountGroup->title(), u"  金额信息"_s);
    EXPECT_EQ(h->receiverGroup->title(), u"  收货方信息"_s);
    EXPECT_EQ(editText(h, u"FrDocNum"_s), u"YD88001234"_s);
    EXPECT_EQ(editText(h, u"FrDpNtAd"_s), u"广州市白云区机场路88号"_s);
    EXPECT_EQ(editText(h, u"DlvDate"_s), u"2026-12-10 16:20:00"_s);
    EXPECT_EQ(editText(h, u"TtlCltn"_s), u"1280.5"_s);
    EXPECT_EQ(editText(h, u"WholePay"_s), u"1337.5"_s);
    EXPECT_EQ(editText(h, u"FDArvTo"_s), u"佛山"_s);
    EXPECT_EQ(editText(h, u"RcvManName"_s), QString());
    EXPECT_EQ(h->caption(u"TtlCltn"_s)->text(), u"货运部实际代收："_s);
    for (const QString& f : delivery::DeliveryHeader::fields())
        EXPECT_TRUE(h->edit(f)->isReadOnly()) << f.toStdString();

    // The footer: the parts' amounts summed as money, the part rows, the vehicle rows.
    EXPECT_EQ(form->lblAmount->text(), u"发货金额：￥1280.5"_s);
    EXPECT_EQ(form->lblPartCount->text(), u"合计配件项目：3"_s);
    EXPECT_EQ(form->lblCarCount->text(), u"合计车辆数：2"_s);
    EXPECT_TRUE(form->btnReceive->isVisible());
    EXPECT_EQ(form->btnImgManage->text(), u"单据图片管理"_s);

    // The bands: a vehicle band per vehicle with its parts, numbered across the note.
    EXPECT_EQ(bandsOf(*form, u"CarType"_s).size(), 2);
    QStringList names;
    for (kq::TkqBand* b : bandsOf(*form, u"Part"_s))
        names << b->labelByTag(tag::PartName)->text();
    // The running number continues across both vehicle bands (1, 2, 3) instead of restarting under
    // each vehicle.
    EXPECT_EQ(names, (QStringList{u"1.前刹车片"_s, u"2.机油滤清器"_s, u"3.点火线圈"_s}));
    kq::TkqBand* p1 = partBand(*form, u"P1"_s);
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1->UserData11, u"Q1"_s) << "the enquiry part, for the part details and pictures";
    EXPECT_EQ(p1->UserData12, kNote);
    EXPECT_EQ(p1->labelByTag(tag::Config)->text(), u"  排量：1.6L  变速箱：自动"_s);
    EXPECT_EQ(p1->labelByTag(tag::Receipt)->text(), u"确认收货"_s);
    EXPECT_FALSE(p1->labelByTag(tag::Receipt)->isHidden());
    // In the sample P2 is already received, so its receipt link is hidden while P1 still offers
    // one.
    EXPECT_TRUE(partBand(*form, u"P2"_s)->labelByTag(tag::Receipt)->isHidden()) << "received";
    EXPECT_FALSE(partBand(*form, u"P3"_s)->imageByTag(tag::ImgNum)->isHidden());
}

TEST_F(DeliveryDetailForm, ScreenshotOfANoteAwaitingReceipt)
{
    auto form = open();
    // Only the height is fixed, so the screenshot holds all three parts and the footer; the width
    // stays as the layout chose it.
    form->resize(form->width(), 820);
    ASSERT_EQ(bandsOf(*form, u"Part"_s).size(), 3);
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"delivery_note_detail"_s));
    // The note's three sections with their figures, the totals under the parts and both commands, live.
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                ::testing::IsSupersetOf({u"  发货方信息"_s, u"货运单号："_s, u"YD88001234"_s, u"  金额信息"_s,
                                         u"合计代收金额："_s, u"1337.5"_s, u"  收货方信息"_s, u"发货金额：￥1280.5"_s,
                                         u"合计配件项目：3"_s, u"合计车辆数：2"_s, u"单据图片管理"_s, u"确认收货"_s}));
    EXPECT_TRUE(form->btnReceive->isVisible());
    EXPECT_TRUE(form->btnReceive->isEnabled());
    EXPECT_TRUE(form->btnImgManage->isEnabled());
}

TEST_F(DeliveryDetailForm, ANoteSignedForOffersNoWholeReceipt)
{
    // A receiver id on the note means it was signed for. The header then shows that receiver's
    // name and time, and the footer drops the whole-note receipt.
    answer({.rcvMan = u"11111111-2222-4333-8444-555555555555"_s});
    auto form = open();
    EXPECT_FALSE(form->btnReceive->isVisible());
    EXPECT_EQ(editText(form->header, u"RcvManName"_s), u"李华"_s);
    EXPECT_EQ(editText(form->header, u"RcvDate"_s), u"2026-12-11 10:00:00"_s);
}

TEST_F(DeliveryDetailForm, TheDepotWithoutAnAddressHidesOnlyItsAddressEdit)
{
    struct Case {
        const char* name;
        QString frDepot, rcvDepot;
        bool senderShown, receiverShown;
    };
    // The last case lowercases the id. The form matches it exactly, so it counts as another depot
    // and both address edits stay shown.
    const Case cases[] = {
        {"both depots have addresses", kDepotA, kDepotB, true, true},
        {"the sending depot has none", kDepotNoAddress, kDepotB, false, true},
        {"the receiving depot has none", kDepotA, kDepotNoAddress, true, false},
        {"neither has one", kDepotNoAddress, kDepotNoAddress, false, false},
        {"the id in lower case is another depot", kDepotNoAddress.toLower(), kDepotB, true, true},
    };
    // One form serves every case, each reloading with a new answer. This also checks that a reload
    // shows again an edit hidden earlier: case five follows case four, which hid both.
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteOptions o;
        o.frDepot = c.frDepot;
        o.rcvDepot = c.rcvDepot;
        answer(o);
        form->GetDeliveryDetail();
        delivery::DeliveryHeader* h = form->header;
        EXPECT_EQ(h->edit(u"FrDpNtAd"_s)->isVisible(), c.senderShown);
        EXPECT_EQ(h->edit(u"RcvDpNtAd"_s)->isVisible(), c.receiverShown);
        // The captions stay in every case; only the address edit goes.
        EXPECT_TRUE(h->caption(u"FrDpNtAd"_s)->isVisible());
        EXPECT_EQ(h->caption(u"FrDpNtAd"_s)->text(), u"发货网点地址："_s);
        EXPECT_TRUE(h->caption(u"RcvDpNtAd"_s)->isVisible());
        EXPECT_TRUE(h->edit(u"FrDpNtNm"_s)->isVisible());
    }
}

TEST_F(DeliveryDetailForm, AnsweringNoSendsNothingAndChangesNothing)
{
    auto form = open();
    // One No for each confirmation, the whole-note one first and then the part one.
    client.ui.answers = {ui::No, ui::No};
    form->btnReceiveClick();
    kq::TkqDBLable* link = partBand(*form, u"P1"_s)->labelByTag(tag::Receipt);
    // Fires the link's click handler directly, as a mouse click on the label would.
    link->events.OnClick(link);
    EXPECT_TRUE(client.net->paramsOf(kBusiness, 6).isEmpty());
    EXPECT_TRUE(client.net->paramsOf(kBusiness, 7).isEmpty());
    EXPECT_FALSE(form->IsChange);
    // tmr1 is the delayed reload. A refused receipt must not start it.
    EXPECT_FALSE(form->tmr1->isActive());
    EXPECT_EQ(loads(), 1);
    // The button is disabled while the question is asked and must come back after a No.
    EXPECT_TRUE(form->btnReceive->isEnabled());
}

TEST_F(DeliveryDetailForm, TheWholeNoteReceiptReloadsAtOnce)
{
    auto form = open();
    // The server held one part back; after the reload that part still offers its receipt.
    client.net->on(kBusiness, 7, ScriptedTransport::withTables({ScriptedTransport::table(
                                     {u"DocEntry"_s, u"PurchaseID"_s}, {{u"P1"_s, kOrder}})}));
    NoteOptions after;
    after.p1State = code(kq::codes::pstShipped);
    // The reload answers with P1 shipped, so after the reload P1 still offers its receipt link.
    answer(after);
    bool disabledWhileAsked = false;
    // The check runs inside the message callback, while the confirmation is up, so it sees the
    // button's state during the question.
    client.ui.answer = [&](const ui::Message&) {
        disabledWhileAsked = !form->btnReceive->isEnabled();
        return int(ui::Yes);
    };
    form->btnReceiveClick();
    EXPECT_TRUE(disabledWhileAsked);
    const auto sent = client.net->paramsOf(kBusiness, 7);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().text(),
              u"DataAction=7\r\nDlvCfmID="_s + kNote + u"\r\nesRcv="_s + domain::codes::pstReceived + u"\r\n"_s);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要将此单所有配件设为已收货吗？"_s,
                                              u"正在申请退货配件不能完成收货，其它配件已完成收货。"_s}));
    EXPECT_TRUE(form->IsChange);
    // Unlike the part receipt, the whole-note receipt reloads at once and not through tmr1.
    EXPECT_EQ(loads(), 2) << "reloaded at once";
    EXPECT_TRUE(form->btnReceive->isEnabled());
    EXPECT_FALSE(partBand(*form, u"P1"_s)->labelByTag(tag::Receipt)->isHidden());
}

TEST_F(DeliveryDetailForm, AFailedReceiptShowsTheQueryErrorAndChangesNothing)
{
    auto form = open();
    // Action 7 answers with an error text and action 6 drops the connection. Both kinds of failure
    // must give the same query-error message.
    client.net->on(kBusiness, 7, ScriptedTransport::errorText(u"E1234"_s));
    client.net->on(kBusiness, 6, ScriptedTransport::dropped());
    form->btnReceiveClick();
    kq::TkqDBLable* link = partBand(*form, u"P3"_s)->labelByTag(tag::Receipt);
    link->events.OnClick(link);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要将此单所有配件设为已收货吗？"_s, kQueryError,
                                              u"您确定要将此配件设为已收货吗？"_s, kQueryError}));
    EXPECT_FALSE(form->IsChange);
    EXPECT_FALSE(form->tmr1->isActive());
    // No reload follows a failed receipt, and IsChange stays false.
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(form->btnReceive->isEnabled()) << "enabled again after a failed call";
}

TEST_F(DeliveryDetailForm, APartReceiptReloadsThroughTheTimer)
{
    auto form = open();
    // An empty table as the part-receipt answer means no part was held back.
    client.net->on(kBusiness, 6, ScriptedTransport::withTables({ScriptedTransport::table(
                                     {u"DocEntry"_s, u"PurchaseID"_s}, {})}));
    NoteOptions after;
    after.p1State = code(kq::codes::pstReceived);
    answer(after);
    kq::TkqDBLable* link = partBand(*form, u"P1"_s)->labelByTag(tag::Receipt);
    link->events.OnClick(link);
    const auto sent = client.net->paramsOf(kBusiness, 6);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().text(), u"DataAction=6\r\nPartID=P1\r\nesRcv="_s + domain::codes::pstReceived + u"\r\nDlvCfmID="_s
                                       + kNote + u"\r\nPurchaseID="_s + kOrder + u"\r\n"_s);
    EXPECT_EQ(client.ui.lastText(), u"该配件已收货"_s);
    EXPECT_TRUE(form->IsChange);
    EXPECT_TRUE(form->tmr1->isActive());
    // The reload is only scheduled, so one load is recorded so far.
    EXPECT_EQ(loads(), 1);
    // While the reload is due, the old bands take no second receipt.
    kq::TkqDBLable* other = partBand(*form, u"P3"_s)->labelByTag(tag::Receipt);
    // While tmr1 runs, a click on another part's receipt sends nothing, so the old bands cannot
    // take a second receipt.
    other->events.OnClick(other);
    EXPECT_EQ(client.net->paramsOf(kBusiness, 6).size(), 1);
    // waitFor runs the event loop until the timer fires and the second load lands. A timeout fails
    // the test.
    ASSERT_TRUE(waitFor([&] { return loads() == 2; }));
    EXPECT_FALSE(form->tmr1->isActive());
    EXPECT_TRUE(partBand(*form, u"P1"_s)->labelByTag(tag::Receipt)->isHidden());
}

TEST_F(DeliveryDetailForm, AFailedLoadKeepsWhatIsShown)
{
    auto form = open();
    // A failed reload shows the query error, but the bands, footer and header keep the note loaded
    // before.
    client.net->on(kBusiness, 2, ScriptedTransport::errorText(u"E1234"_s));
    form->GetDeliveryDetail();
    EXPECT_EQ(client.ui.texts(), QStringList{kQueryError});
    EXPECT_EQ(bandsOf(*form, u"Part"_s).size(), 3);
    EXPECT_EQ(form->lblPartCount->text(), u"合计配件项目：3"_s);
    EXPECT_EQ(editText(form->header, u"FrDocNum"_s), u"YD88001234"_s);
}

TEST_F(DeliveryDetailForm, NotePicturesRemindTheSupplierAndReloadWithoutIsChange)
{
    QList<contracts::PictureGallery::Input> opened;
    // The gallery is stubbed to record its input and return Result{true}. After that result the
    // form sends a hint and reloads, as the checks below expect.
    client.registry.contracts.provide<contracts::PictureGallery>(
        [&](AppContext&, QWidget*, const contracts::PictureGallery::Input& in) {
            opened << in;
            return std::optional<contracts::PictureGallery::Result>(contracts::PictureGallery::Result{true});
        });
    auto form = open();
    form->btnImgManageClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].caption, u"发货单图片管理"_s);
    EXPECT_EQ(opened[0].DocID, kNote);
    EXPECT_EQ(opened[0].ImageGroup, u"C660CCE5-7810-4476-B52E-3AEC52F07982"_s);
    // The reminder goes to HWX_HintList with a caption, a text naming the waybill number, and the
    // note id as OrderID.
    const auto hints = client.net->paramsOf(u"HWX_HintList"_s);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0].value(u"HintCaption"), u"发货单提醒"_s);
    EXPECT_EQ(hints[0].value(u"Content"), u"示例汽修为发货单【YD88001234】添加了新的单据图片"_s);
    EXPECT_EQ(hints[0].value(u"OrderID"), kNote);
    // Note pictures reload at once, without setting IsChange.
    EXPECT_EQ(loads(), 2);
    EXPECT_FALSE(form->IsChange);
    EXPECT_TRUE(form->btnImgManage->isEnabled());

    // A part's pictures name the note's waybill number too, and leave IsChange alone.
    kq::TkqDBLable* pictures = partBand(*form, u"P3"_s)->labelByTag(tag::PartImg);
    pictures->events.OnClick(pictures);
    ASSERT_EQ(opened.size(), 2);
    // A part's gallery gets the enquiry part id (Q3) as its second document id.
    EXPECT_EQ(opened[1].DocID2, u"Q3"_s);
    const auto partHints = client.net->paramsOf(u"HWX_HintList"_s);
    ASSERT_EQ(partHints.size(), 2);
    EXPECT_EQ(partHints[1].value(u"Content"), u"示例汽修为发货单【YD88001234】【点火线圈】添加了新的配件图片"_s);
    EXPECT_EQ(partHints[1].value(u"HintCaption"), u"发货单提醒"_s);
    // Part pictures reload later, so the third load is awaited instead of counted straight away.
    ASSERT_TRUE(waitFor([&] { return loads() == 3; }));
    EXPECT_FALSE(form->IsChange);
}

TEST_F(DeliveryDetailForm, OpensThroughItsContract)
{
    // Registering the purchasing forms lets the DeliveryNote contract resolve to the detail form.
    registerPurchasingForms(client.registry);
    client.net->on(kBusiness, 6, ScriptedTransport::withTables({ScriptedTransport::table(
                                     {u"DocEntry"_s, u"PurchaseID"_s}, {})}));
    QStringList seen;
    // The handler receives each dialog instead of a modal run and returns its result code. The
    // cast skips any other dialog, such as message boxes.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TFrmDeliveryOrderDetail*>(d);
        if (!form)
            return 0;
        seen << form->pDlvCfmID << QString::number(bandsOf(*form, u"Part"_s).size());
        kq::TkqDBLable* link = partBand(*form, u"P3"_s)->labelByTag(tag::Receipt);
        // A part receipt made inside the dialog sets IsChange, and the contract's result carries
        // it back to the caller.
        link->events.OnClick(link);
        return 0;
    };
    const auto result = client.registry.contracts.open<contracts::DeliveryNote>(client.context, nullptr, {kNote});
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsChange);
    EXPECT_EQ(seen, (QStringList{kNote, u"3"_s}));
}

TEST_F(DeliveryDetailForm, TheHeaderDialogShowsTheRowItIsGiven)
{
    registerPurchasingForms(client.registry);
    // The row is typed as the note list holds it, so the dialog must format the money and the time
    // itself.
    const QMap<QString, QVariant> fields = noteRow();
    QStringList seen;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TFrmDlvDetail*>(d);
        if (!form)
            return 0;
        form->show();
        delivery::DeliveryHeader* h = form->header;
        seen << form->windowTitle() << editText(h, u"FrDocNum"_s) << editText(h, u"WholePay"_s)
             << editText(h, u"DlvDate"_s) << editText(h, u"TrStyle"_s) << editText(h, u"RcvManName"_s);
        EXPECT_FALSE(h->edit(u"FrDpNtAd"_s)->isVisible());
        EXPECT_TRUE(h->caption(u"FrDpNtAd"_s)->isVisible());
        EXPECT_TRUE(h->edit(u"RcvDpNtAd"_s)->isVisible());
        EXPECT_EQ(form->kbmtblOrderShow->recordCount(), 1);
        // The header dialog offers one button only, its close button.
        EXPECT_TRUE(form->findChildren<QPushButton*>().size() == 1 && form->btnClose->text() == u"关闭"_s);
        form->btnClose->click();
        EXPECT_FALSE(form->isVisible());
        return 0;
    };
    const auto result =
        client.registry.contracts.open<contracts::DeliveryNoteHeader>(client.context, nullptr, {fields});
    ASSERT_TRUE(result);
    EXPECT_EQ(seen, (QStringList{u"发货单详情"_s, u"YD88001234"_s, u"1337.5"_s, u"2026-12-10 16:20:00"_s, u"汽运"_s,
                                 QString()}));
    // The dialog shows only the row it is given and sends no request to the delivery business.
    EXPECT_TRUE(client.net->sent.isEmpty() || client.net->paramsOf(kBusiness).isEmpty()) << "nothing is loaded";
}

TEST_F(DeliveryDetailForm, PartCommandsAskThePurchaseBusinessAndNameTheNote)
{
    testsupport::RecordingChat chat;
    client.context.setChat(&chat);
    // Locals are destroyed in reverse order, so this guard clears the context's pointer before the
    // recording chat is destroyed.
    const auto forget = qScopeGuard([&] { client.context.setChat(nullptr); });
    // Action 14 on the purchase business answers a chat id and a level, which the form needs
    // before it opens a chat.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 14,
                   ScriptedTransport::withTables({ScriptedTransport::table({u"ChatGUID"_s, u"Lever:i"_s},
                                                                           {{u"C0000000-0000-4000-8000-000000000001"_s, 3}})}));
    auto form = open();
    kq::TkqBand* p1 = partBand(*form, u"P1"_s);
    ASSERT_TRUE(p1);
    kq::TkqDBLable* supplier = p1->labelByTag(tag::Supplier);
    supplier->events.OnClick(supplier);
    kq::TkqImage* gif = p1->imageByTag(tag::LinkGif);
    gif->events.OnClick(gif);
    const auto topics = client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 14);
    ASSERT_EQ(topics.size(), 2);
    // The supplier name and the link icon each send action 14 with Kind=1 and the part's DocEntry,
    // so two requests are expected.
    EXPECT_EQ(topics[0].text(), u"DataAction=14\r\nKind=1\r\nDocEntry=P1\r\nResultDataset=1\r\n"_s);
    ASSERT_EQ(chat.chats.size(), 2);
    for (const testsupport::ChatCall& c : chat.chats) {
        EXPECT_EQ(c.order, kOrder) << "the part's order, from the name and from the icon alike";
        EXPECT_EQ(c.caption, u"FH2026121001"_s) << "the note's number";
    }

    // The part details ask the enquiry part behind the part.
    kq::TkqDBLable* details = p1->labelByTag(tag::PartDetail);
    details->events.OnClick(details);
    const auto lines = client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 8);
    ASSERT_EQ(lines.size(), 1);
    // The details ask action 8 for the enquiry part held in UserData11, not for the delivery part.
    EXPECT_EQ(lines[0].text(), u"DataAction=8\r\nDocEntry=Q1\r\nResultDataset=1\r\n"_s);
    // None of these part commands go to the delivery business.
    EXPECT_TRUE(client.net->paramsOf(kBusiness, 8).isEmpty());
    EXPECT_TRUE(client.net->paramsOf(kBusiness, 14).isEmpty());
}

TEST_F(DeliveryDetailForm, ScreenshotOfTheHeaderDialog)
{
    // Built directly, without the contract. setNote fills the header from the row before the form
    // is shown.
    TFrmDlvDetail form(client.context);
    form.setNote(noteRow());
    form.show();
    EXPECT_FALSE(form.header->edit(u"FrDpNtAd"_s)->isVisible());
    EXPECT_TRUE(testsupport::saveScreenshot(&form, u"delivery_note_header"_s));
    EXPECT_EQ(form.windowTitle(), u"发货单详情"_s);
    EXPECT_THAT(testsupport::shownTexts(&form),
                ::testing::IsSupersetOf({u"  发货方信息"_s, u"货运单号："_s, u"YD88001234"_s, u"发货网点："_s,
                                         u"广州白云网点"_s, u"合计代收金额："_s, u"1337.5"_s, u"收货地址："_s,
                                         u"佛山市南海区海八路1号"_s, u"关闭"_s}));
}
