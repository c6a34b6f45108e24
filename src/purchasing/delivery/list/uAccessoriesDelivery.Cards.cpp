// The cards of the delivery-note list: one band per note, under it one per vehicle and under each vehicle one per
// shipped part. The note band is the list's own; the order bands' presenters lay out and fill the vehicle and part
// bands. Here too the commands of a card: the note's header dialog and pictures, the receipt of the whole note or
// of one part, and the return application of a received part.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "forms/OpenContract.h"
#include "forms/cards/BandControls.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/contracts/AfterSales.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/Pictures.h"
#include "platform/core/FileGroups.h"
#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/delivery/DeliveryReceipts.h"
#include "purchasing/delivery/list/DeliveryListRequests.h"
#include "purchasing/delivery/list/uAccessoriesDelivery.h"
#include "purchasing/orders/CommandGuard.h"
#include "purchasing/orders/OrderBands.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QPointer>

using namespace kq;
namespace tag = orderbands::tag;

namespace {

const QString kNote = QStringLiteral("Note");
// Tags of the note band's controls.
const QString kRcvMan = QStringLiteral("RcvManName"), kRcvDate = QStringLiteral("RcvDate"),
              kWaybill = QStringLiteral("FrDocNum"), kDepot = QStringLiteral("FrDpNtNm"),
              kTransport = QStringLiteral("TrStyle"), kNoteDetail = QStringLiteral("DlvDetail"),
              kNoteImg = QStringLiteral("NoteImg"), kImgManage = QStringLiteral("ImgManage"),
              kNoteReceipt = QStringLiteral("DlvReceipt");


using bandcontrols::Cell;
using bandcontrols::Ink;
using bandcontrols::text;
using orderbands::CommandGuard;

}  // namespace

void TFrmAccessoriesDelivery::setUpCards()
{
    bands = new orderbands::OrderBands(context(), this, orderbands::BandView::DeliveryList, bandTables(kbmtblOrder));

    TkqBandTemplate& e = grid->gFirstBand();
    bandcontrols::setUpLevel(e, {.data = kbmtblOrder, .guid = QStringLiteral("DocEntry"), .kind = kNote,
                                 .width = orderbands::kBandWidth, .height = 90, .spacing = 14});
    bandcontrols::cardFrame(e, cardstyle::cardBack, 4);
    e.ShowTreeBtn = true;
    e.TreeBtnColor = cardstyle::accent;

    const bandcontrols::CardLook card{formFont(cardstyle::fontPixels)};
    const int line = cardstyle::textHeight, button = cardstyle::buttonHeight, icon = cardstyle::iconSize;
    card.build(e, {
        // First row: who signed and when, the waybill and the depot, the details link and the picture icon.
        Cell::label(QRect(30, 10, 150, line), kRcvMan),
        Cell::label(QRect(184, 10, 190, line), kRcvDate),
        Cell::label(QRect(378, 10, 210, line), kWaybill),
        Cell::label(QRect(592, 10, 230, line), kDepot),
        Cell::caption(QRect(830, 10, 56, line), QStringLiteral("发货详情"), kNoteDetail)
            .in(Ink::Link)
            .underlined()
            .pointer()
            .clicked([this](QObject* w) { noteDetails(bandOf(w)); }),
        Cell::image(QRect(892, 12, icon, icon), kNoteImg, enquirycards::pictureIcon())
            .clicked([this](QObject* w) { notePictures(bandOf(w), true); }),
        // Second row: how it travels and what it holds.
        Cell::label(QRect(30, 34, 150, line), kTransport),
        Cell::total(QRect(184, 34, 110, line), tag::CarCount, QStringLiteral("合计车辆数："), kqCount),
        Cell::total(QRect(298, 34, 124, line), tag::PartCount, QStringLiteral("合计配件项目："), kqSubsCount),
        Cell::total(QRect(426, 34, 190, line), tag::Amount, QStringLiteral("发货金额：￥"), kqSubsSum,
                    QStringLiteral("MoneyT"))
            .in(Ink::Price),
        // Third row: the commands.
        Cell::button(QRect(28, 60, 90, button), QStringLiteral("单据图片管理"), kImgManage)
            .clicked([this](QObject* w) { notePictures(bandOf(w), false); }),
        Cell::button(QRect(orderbands::kBandWidth - 100, 60, 90, button), QStringLiteral("确认收货"), kNoteReceipt)
            .in(Ink::Warning)
            .bold()
            .clicked([this](QObject* w) { receiveNote(bandOf(w)); }),
    });

    e.OnAppenLabel = [this](TkqDBLable* label, TkqBand*) {
        const QString& key = label->tags.ConstUserData1;
        MemTable* t = kbmtblOrder;
        if (key == kRcvMan) {
            label->setText(QStringLiteral("签收人：") + text(t, u"RcvManName"));
        } else if (key == kRcvDate) {
            const QDateTime at = t->fieldByName(u"RcvDate").asDateTime();
            label->setText(QStringLiteral("收货时间：")
                           + (at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString()));
        } else if (key == kWaybill) {
            label->setText(QStringLiteral("货运单号：") + text(t, u"FrDocNum"));
        } else if (key == kDepot) {
            label->setText(QStringLiteral("货运部网点：") + text(t, u"FrDpNtNm"));
        } else if (key == kTransport) {
            label->setText(QStringLiteral("发货方式：") + text(t, u"TrStyle"));
        }
    };
    e.OnAppenBtn = [](TkqBandButton* button) {
        TkqBand* b = bandOf(button);
        if (!b)
            return;
        const deliverylist::NoteCommands c = deliverylist::noteCommands(b->UserData2, b->UserData3);
        if (button->tags.ConstUserData1 == kImgManage)
            button->setVisible(c.pictures);
        else if (button->tags.ConstUserData1 == kNoteReceipt)
            button->setVisible(c.receipt);
    };
    e.OnAppenImg = [this](TkqImage* image) {
        TkqBand* b = image->band();
        if (b && image->tags.ConstUserData1 == kNoteImg)
            bands->showDocumentPictures(image, b->UserData1);
    };

    bands->setUpVehicleTemplates(e);
    grid->OnAppenBandWithOutItems = [this](TkqBand* b) {
        if (b->CountUserData1 == kNote)
            onNoteBand(b);
        else
            bands->appendBand(b);
    };
    // A change made from a band reloads once the band's own event is over; a picture added from an icon reloads
    // at once.
    bands->reloadLater = [this] { reloadLater(); };
    bands->reloadNow = [this] { CountOrders(); };
    bands->command = [this](const QString& key, TkqBand* band) {
        if (key == tag::Receipt)
            partReceiptLink(band);
    };
}

void TFrmAccessoriesDelivery::onNoteBand(TkqBand* b)
{
    // The part bands read the note's IsAbnormal (UserData5), as they read an order's.
    bandcontrols::keepFields(b, kbmtblOrder, {u"DocEntry", u"Status", u"RcvMan", u"FrDocNum", u"IsAbnormal"});
}

// ---- commands --------------------------------------------------------------------------------------------------

QString TFrmAccessoriesDelivery::corpShortName() const
{
    return context().remote().CorpShortName();
}

void TFrmAccessoriesDelivery::sendReminder(const QString& content, const QString& orderId)
{
    // A reminder is a courtesy: what it tells of is stored whether or not it went out.
    context().chat().HWXOutSend(deliverylist::kReminderCaption, content, orderId, 5, QString(), 1);
}

void TFrmAccessoriesDelivery::noteDetails(TkqBand* band)
{
    const forms::FormRegistry& registry = context().forms();
    if (!band || !registry.contracts.has<contracts::DeliveryNoteHeader>() || !kbmtblOrder->active())
        return;
    // The dialog gets the note's row as it is on the page (the fields by name), never a filter built from it.
    contracts::DeliveryNoteHeader::Input in;
    for (int r = 0; r < kbmtblOrder->recordCount(); ++r) {
        if (kbmtblOrder->value(r, u"DocEntry").toString() != band->UserData1)
            continue;
        for (const FieldDef& f : kbmtblOrder->fieldDefs())
            in.Fields.insert(f.name, kbmtblOrder->value(r, f.name));
        break;
    }
    if (in.Fields.isEmpty())
        return;
    registry.contracts.open<contracts::DeliveryNoteHeader>(context(), this, in);
}

void TFrmAccessoriesDelivery::notePictures(TkqBand* band, bool fromIcon)
{
    const forms::FormRegistry& registry = context().forms();
    const CommandGuard busy(this, m_busy);
    if (!busy.taken() || !band || !registry.contracts.has<contracts::PictureGallery>())
        return;
    const QString noteId = band->UserData1, waybill = band->UserData4;
    const auto result = forms::openContract<contracts::PictureGallery>(
        this, context(), {QStringLiteral("发货单图片管理"), noteId, filegroups::fgDeliveryNote, {}, {}});
    if (!result || !result->HasAppend)
        return;
    sendReminder(deliverylist::notePicturesReminder(corpShortName(), waybill), noteId);
    if (fromIcon)
        CountOrders();
    else
        reloadLater();
}

void TFrmAccessoriesDelivery::receiveNote(TkqBand* band)
{
    const CommandGuard busy(this, m_busy);
    if (!busy.taken() || !band)
        return;
    const auto outcome =
        forms::unlessClosed(this, [&] { return std::optional(delivery::receiveNote(context(), this, band->UserData1)); });
    // After an answer (received or held back) the list is loaded again; after a failure it stays as it is.
    if (outcome == delivery::ReceiptOutcome::Answered)
        reloadLater();
}

void TFrmAccessoriesDelivery::partReceiptLink(TkqBand* band)
{
    const CommandGuard busy(this, m_busy);
    if (!busy.taken() || !band)
        return;
    TkqDBLable* link = band->labelByTag(tag::Receipt);
    const QString mode = link ? link->tags.HookString : QString();
    const QString partId = band->UserData1;
    kbmtblPart->setFiltered(false);
    if (!kbmtblPart->active() || !kbmtblPart->locate(u"DocEntry", partId))
        return;
    if (mode != QLatin1String("1")) {
        applyForReturn(partId);
        return;
    }
    const delivery::ReceiptPart part{partId, text(kbmtblPart, u"DlvCfmID"), text(kbmtblPart, u"PurchaseID")};
    const auto outcome = forms::unlessClosed(
        this, [&] { return std::optional(delivery::receivePart(context(), this, part, delivery::ReceiptView::List)); });
    if (outcome == delivery::ReceiptOutcome::Answered)
        reloadLater();
}

void TFrmAccessoriesDelivery::applyForReturn(const QString& partId)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::ReturnDialog>())
        return;
    // What the application needs is read before the dialog: the page may be reloaded meanwhile.
    contracts::ReturnDialog::Input in;
    in.PurchaseID = text(kbmtblPart, u"PurchaseID");
    in.PartID = partId;
    in.PartName = text(kbmtblPart, u"PartName");
    in.Quantity = QString::number(kbmtblPart->fieldByName(u"CanRtnNum").asString().trimmed().toInt());
    in.ApplyID = guid::newGuidString();
    in.askOnly = true;
    const auto asked = forms::openContract<contracts::ReturnDialog>(this, context(), in);
    if (!asked || !asked->submitted)
        return;
    const auto reply = remote::callForForm(
        this, context(), deliverylist::kReturnBusiness,
        deliverylist::returnParams(partId, in.ApplyID, asked->ProblemDes, asked->RtnNum));
    if (!reply)
        return;
    const bool taken = reply->msg() == deliverylist::kReturnTaken;
    if (taken && !forms::survives(this, [&] { sendReminder(deliverylist::returnReminder(corpShortName()), in.PurchaseID); }))
        return;
    const auto tell = [&] {
        if (taken)
            services().messageDlg(deliverylist::kReturnAccepted, ui::Icon::Information, ui::Ok, this);
        else
            services().messageDlg(deliverylist::kReturnTooMany, ui::Icon::Warning, ui::Ok, this);
    };
    if (forms::survives(this, tell))
        reloadLater();
}
