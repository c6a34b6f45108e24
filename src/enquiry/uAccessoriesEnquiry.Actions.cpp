// What the controls of the enquiry cards and the list's ribbon do: each finds its record by the id its band keeps,
// opens the form of another subsystem through its contract (or sends its one request), and reloads the list from
// its first page when the action may have changed what the cards show. The reload waits for the event loop, so no
// band is destroyed inside the click that started it.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/EnquiryListRequests.h"
#include "enquiry/EnquiryPrint.h"
#include "enquiry/lines/LineDialogRules.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "forms/Dialogs.h"
#include "forms/OpenContract.h"
#include "forms/cards/EnquiryCardText.h"
#include "forms/contracts/Cart.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Enquiries.h"
#include "forms/contracts/PartDialogs.h"
#include "forms/contracts/Pictures.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/FileGroups.h"
#include "platform/core/MemTable.h"
#include "platform/core/RightIds.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uTools.h"

#include <QLoggingCategory>

using namespace enquiryactions;
using kq::BandRef;
using kq::TkqBand;

// This category is written only when a picture reminder fails to send in addPictures.
Q_LOGGING_CATEGORY(lcEnquiryActions, "orvane.enquiry.actions")

namespace {

// The cart business of this file: DataAction 3 reads a quotation's cart line, and 1 adds or
// changes one.
const QString kCartBusiness = QStringLiteral("GetShopCart");
using WizardMode = contracts::EnquiryWizard::Input::Mode;

}  // namespace

// ---- records -------------------------------------------------------------------------------------------------------

int TFrmAccessoriesEnquiry::rowOf(MemTable* table, const QString& field, const QString& id) const
{
    // An inactive table or an empty id gives -1 without touching the table's filter.
    if (!table->active() || id.isEmpty())
        return -1;
    // The filter is switched off so findRow searches every row, and it stays off after the call.
    table->setFiltered(false);
    return table->findRow({field}, {id});
}

QString TFrmAccessoriesEnquiry::enquiryValue(const QString& enquiryId, const char16_t* field) const
{
    // An unknown enquiry gives an empty string, so the captions built from it keep only their
    // prefix.
    const int row = rowOf(kbmtblOrder, QStringLiteral("DocEntry"), enquiryId);
    return row < 0 ? QString() : kbmtblOrder->value(row, QStringView(field)).toString();
}

QString TFrmAccessoriesEnquiry::partValue(const QString& partId, const char16_t* field) const
{
    const int row = rowOf(kbmtblPart, QStringLiteral("DocEntry"), partId);
    return row < 0 ? QString() : kbmtblPart->value(row, QStringView(field)).toString();
}

QString TFrmAccessoriesEnquiry::vehicleCaption(const QString& enquiryId) const
{
    return enquirycards::vehicleText(enquiryValue(enquiryId, u"KQOwnName"), enquiryValue(enquiryId, u"PlateNum"));
}

// The lines the solution and batch-purchase dialogs head with: the enquiry's vehicle model and the vehicle.
template <class Input>
void TFrmAccessoriesEnquiry::setVehicleCaptions(Input& in, const QString& enquiryId) const
{
    // For example, CarTypeName "X5" gives the caption "KQ车型简称：X5".
    in.carTypeCaption = QStringLiteral("KQ车型简称：") + enquiryValue(enquiryId, u"CarTypeName");
    in.ownerCaption = QStringLiteral("车辆称呼：") + vehicleCaption(enquiryId);
}

// ---- the enquiry card ----------------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::enquiryButtonClick(TkqBand* band, const QString& key)
{
    // An enquiry band keeps the enquiry's DocEntry in UserData1. A band whose enquiry is no longer
    // in kbmtblOrder does nothing.
    const QString id = band->UserData1;
    if (rowOf(kbmtblOrder, QStringLiteral("DocEntry"), id) < 0)
        return;
    const forms::ContractTable* contracts = &context().forms().contracts;
    if (key == u"AddCarImg") {
        showCarPictures(band);
    } else if (key == u"CarDetail") {
        if (contracts)
            contracts->open<contracts::CarTypeView>(
                context(), this, {enquiryValue(id, u"CarID"), enquiryValue(id, u"CarTpOrg").toInt(), enquiryValue(id, u"VIN")});
    } else if (key == u"ChangeCar") {
        changeVehicle(band);
    } else if (key == u"AddPart" || key == u"CmplDoc") {
        // Adding parts and submitting share the lock check. Only submitting also needs at least
        // one part band under the card.
        const bool submit = key == u"CmplDoc";
        if (submit && band->subBands().isEmpty()) {
            services().messageDlg(kNoParts, ui::Icon::Information, ui::Ok, this);
            return;
        }
        // The lock read waits in an event loop: the list may have been closed or rebuilt meanwhile, and its cards
        // filled with other enquiries.
        const BandRef card(band);
        // unlessClosed gives nullopt if the form closed during the wait. A failed lock read
        // returns false and is treated like a lock held by another user.
        const auto free = forms::unlessClosed(this, [&] { return std::optional(CheckEnquiryLock(id)); });
        if (!free)
            return;
        if (!*free) {
            services().messageDlg(kLockedByOther, ui::Icon::Information, ui::Ok, this);
            return;
        }
        // The card's band was destroyed during the wait, so no wizard is opened for it.
        if (!card)
            return;
        if (submit) {
            const auto sure = forms::unlessClosed(
                this, [&] { return std::optional(services().askYesNo(kSubmitQuestion, kSubmitCaption, this)); });
            // A form closed while the question was open counts as No.
            if (!sure.value_or(false))
                return;
        }
        // The question also waited in an event loop, so the card is checked again before the
        // wizard gets it.
        if (card)
            openWizard(card, int(submit ? WizardMode::Submit : WizardMode::AddParts));
    } else if (key == u"Solution") {
        openSolution(band);
    } else if (key == u"CopyDoc") {
        // Copying opens the wizard without reading the edit lock.
        openWizard(band, int(WizardMode::Copy));
    } else if (key == u"BatchPch") {
        openBatchPurchase(band);
    } else if (key == u"Print") {
        printEnquiryClick(band);
    } else if (key == u"CloseDoc") {
        voidEnquiry(band);
    }
}

bool TFrmAccessoriesEnquiry::CheckEnquiryLock(const QString& enquiryId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 18);
    p.add(QStringLiteral("DocEntry"), enquiryId);
    p.add(QStringLiteral("ResultDataset"), 1);
    // callForForm gives nullopt when the call fails, and that answer is "not free".
    const std::optional<remote::BusinessReply> reply = remote::callForForm(this, context(), enquirylist::kBusiness, p);
    if (!reply)
        return false;
    // The lock is compared against the signed-in user's GUID.
    return lockIsFree(reply->dataset(0), context().remote().UserGUID());
}

void TFrmAccessoriesEnquiry::openWizard(TkqBand* band, int mode)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::EnquiryWizard>())
        return;
    const QString id = band->UserData1;
    contracts::EnquiryWizard::Input in;
    in.mode = WizardMode(mode);
    in.EInquiryDocEntry = id;
    in.CarTypeName = enquiryValue(id, u"CarTypeName");
    // Only a copy passes the VIN, and whether the enquiry already has car pictures, as counted in
    // kbmtblDocImgNum.
    if (in.mode == WizardMode::Copy) {
        in.VIN = enquiryValue(id, u"VIN");
        in.HasCarImg = pictureCount(kbmtblDocImgNum, id, QStringLiteral("CarImgNum")) > 0;
    }
    const auto result = forms::openContract<contracts::EnquiryWizard>(this, context(), in);
    // Any result from the wizard, whatever its content, reloads the list.
    if (result)
        reloadList();
}

void TFrmAccessoriesEnquiry::changeVehicle(TkqBand* band)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::VehiclePicker>())
        return;
    const QString id = band->UserData1;
    // The current ids are read before the picker opens, so the pick can be compared against them.
    const QString carId = enquiryValue(id, u"CarID");
    const QString ownerId = enquiryValue(id, u"KQOwnID");
    const auto picked = forms::openContract<contracts::VehiclePicker>(this, context());
    if (!picked)
        return;
    const std::optional<ParamText> params =
        changeVehicleParams(id, carId, ownerId, {picked->KQOwnID, picked->CarTypeID, picked->CarTpOrg, picked->CVIN});
    // Picking the enquiry's own vehicle sends nothing and does not reload.
    if (!params)
        return;
    // updateForForm shows kChangeCarFailed on failure, and the list reloads only after a
    // successful change.
    if (remote::updateForForm(this, context(), enquirylist::kBusiness, *params, remote::FailureNotice::infoBox(kChangeCarFailed)))
        reloadList();
}

void TFrmAccessoriesEnquiry::voidEnquiry(TkqBand* band)
{
    const QString id = band->UserData1;
    VoidQuestionInput q;
    q.docNum = enquiryValue(id, u"DocNum");
    q.ownerName = enquiryValue(id, u"KQOwnName");
    q.plate = enquiryValue(id, u"PlateNum");
    q.carTypeName = enquiryValue(id, u"CarTypeName");
    // The part count in the question is the number of part bands under the card.
    q.partCount = int(band->subBands().size());
    const int row = rowOf(kbmtblOrder, QStringLiteral("DocEntry"), id);
    q.created = kbmtblOrder->value(row, u"Credate").toDateTime();
    // Any answer other than Yes leaves the enquiry untouched.
    if (services().showMessage(this, {voidQuestion(q), kVoidCaption, ui::Icon::Question, ui::Yes | ui::No}) != ui::Yes)
        return;
    ParamText p;
    // DataAction 6 voids the enquiry.
    p.add(QStringLiteral("DataAction"), 6);
    p.add(QStringLiteral("DocEntry"), id);
    if (!remote::updateForForm(this, context(), enquirylist::kBusiness, p, remote::FailureNotice::infoBox(kVoidFailed)))
        return;
    services().messageDlg(kVoided, ui::Icon::Information, ui::Ok, this);
    reloadList();
}

void TFrmAccessoriesEnquiry::openSolution(TkqBand* band)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::EnquirySolution>())
        return;
    const QString id = band->UserData1;
    // enquiryButtons decides from the band's stored data what the solution button offers. Hidden
    // opens nothing, and Original opens the source read-only with UserData6 as ELastLkID.
    const enquirycards::SolutionButton kind =
        enquirycards::enquiryButtons(band->UserData2, band->UserData5, band->UserData3, band->UserData6, false).solution;
    if (kind == enquirycards::SolutionButton::Hidden)
        return;
    contracts::EnquirySolution::Input in;
    in.viewOnly = kind == enquirycards::SolutionButton::Original;
    in.EOrderID = id;
    in.ELastLkID = in.viewOnly ? band->UserData6 : QString();
    setVehicleCaptions(in, id);
    const auto result = forms::openContract<contracts::EnquirySolution>(this, context(), in);
    // The view of the source never changes anything.
    if (result && result->changed && !in.viewOnly)
        reloadList();
}

void TFrmAccessoriesEnquiry::openBatchPurchase(TkqBand* band)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::EnquiryBatchPurchase>())
        return;
    const QString id = band->UserData1;
    contracts::EnquiryBatchPurchase::Input in;
    in.InquiryID = id;
    setVehicleCaptions(in, id);
    in.vinCaption = QStringLiteral("车架号码：") + enquiryValue(id, u"VIN");
    // batchInvoiceText turns the BillType code into the invoice text, falling back to the VAT
    // text.
    in.billTypeCaption = QStringLiteral("开票类型：") + batchInvoiceText(enquiryValue(id, u"BillType"));
    const auto result = forms::openContract<contracts::EnquiryBatchPurchase>(this, context(), in);
    // The cart opens through openShopCart, so its purchase-right check still applies.
    if (result && result->openCart)
        openShopCart();
}

void TFrmAccessoriesEnquiry::printEnquiryClick(TkqBand* band)
{
    const QString id = band->UserData1;
    // PrintEnquiry reads the header fields from these members, so they are set before it runs.
    PDocNum = enquiryValue(id, u"DocNum");
    PCarTypeName = enquiryValue(id, u"CarTypeName");
    PVIN = enquiryValue(id, u"VIN");
    PCustName = context().remote().CorpShortName();
    // If the form went away while printing, its members are not touched afterwards.
    if (!forms::survives(this, [&] { PrintEnquiry(id); }))
        return;
    PDocNum.clear();
    PCarTypeName.clear();
    PVIN.clear();
    PCustName.clear();
}

void TFrmAccessoriesEnquiry::PrintEnquiry(const QString& enquiryId)
{
    ParamText p;
    // Only the print template is requested. The part rows come from kbmtblPart for this enquiry.
    p.add(QStringLiteral("DataAction"), 21);
    p.add(QStringLiteral("ResultDataset"), 1);
    const auto answer = forms::unlessClosed(
        this, [&] { return std::optional(remote::callBusiness(context().remote(), enquirylist::kBusiness, p)); });
    if (!answer)
        return;
    const remote::BusinessReply& reply = *answer;
    if (!reply.ok()) {
        // A refusal in the server's own words is shown as it came; anything else is the print's query error.
        const QString said = reply.status == remote::BusinessReply::Status::Refused && reply.value.isRecord()
                                 ? reply.value.record().text(u"Message")
                                 : QString();
        remote::reportFailure(enquirylist::kBusiness, reply, services(), this,
                              remote::FailureNotice::message(said.isEmpty() ? kPrintFailed : said));
        return;
    }
    const rpc::Table plate = reply.dataset(0);
    const qsizetype cont = plate.fieldIndex(u"FileCont");
    // A missing FileCont column or an empty dataset hands an empty template to templateText.
    const QByteArray fileCont = cont >= 0 && !plate.rows.isEmpty() ? plate.rows.first().at(cont).bytes() : QByteArray();
    const QString html = enquiryprint::render(enquiryprint::templateText(fileCont),
                                              {PDocNum, PCarTypeName, PVIN, PCustName},
                                              enquiryprint::partRows(*kbmtblPart, enquiryId));
    // The document lives until this function ends, which covers the preview that uses it.
    const std::unique_ptr<QTextDocument> doc = enquiryprint::document(html);
    services().printPreview(this, *doc, QStringLiteral("打印询价单"));
}

void TFrmAccessoriesEnquiry::showCarPictures(TkqBand* band)
{
    const QString id = band->UserData1;
    if (rowOf(kbmtblOrder, QStringLiteral("DocEntry"), id) < 0)
        return;
    const QString reminder = carPicturesReminder(context().remote().CorpShortName(), enquiryValue(id, u"DocNum"));
    // For car pictures the enquiry id serves both as the picture document and as the enquiry of
    // the reminder.
    addPictures(QStringLiteral("车型图片管理"), id, filegroups::fgCarModel, reminder, id);
}

void TFrmAccessoriesEnquiry::addPictures(const QString& caption, const QString& docId, const QString& group,
                                         const QString& reminder, const QString& enquiryId)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::PictureGallery>())
        return;
    contracts::PictureGallery::Input in;
    in.caption = caption;
    in.DocID = docId;
    in.ImageGroup = group;
    const auto result = forms::openContract<contracts::PictureGallery>(this, context(), in);
    // Cancelling the gallery, or adding no picture, sends no reminder and does not reload.
    if (!result || !result->HasAppend)
        return;
    // The reminder's own outcome does not matter to the pictures already stored.
    const remote::BusinessReply reply =
        context().chat().HWXOutSend(kReminderCaption, reminder, enquiryId, 1, QString(), 1);
    if (!reply.ok())
        qCWarning(lcEnquiryActions) << "reminder not sent:" << reply.detail;
    // The list reloads whether or not the reminder was sent.
    reloadList();
}

void TFrmAccessoriesEnquiry::openWholeEnquiryChat(TkqBand* band)
{
    const QString id = band->UserData1;
    if (rowOf(kbmtblOrder, QStringLiteral("DocEntry"), id) < 0)
        return;
    // The conversation is tied to the enquiry's ChatGUID, with the platform's company as its
    // partner.
    context().chat().Chat(enquiryValue(id, u"ChatGUID"), kCorpPlatform, QString(), QString(), 2, 2, QString(),
                         enquiryValue(id, u"DocNum"));
}

void TFrmAccessoriesEnquiry::showCorrectedCarModel(TkqBand* band)
{
    const forms::FormRegistry& registry = context().forms();
    const QString id = band->UserData1;
    if (rowOf(kbmtblOrder, QStringLiteral("DocEntry"), id) < 0)
        return;
    contracts::CarModelCorrection::Input in;
    in.Kind = QStringLiteral("0");
    in.ID = id;
    in.pKQOwnID = enquiryValue(id, u"KQOwnID");
    in.knownCarTypeID = enquiryValue(id, u"CarID");
    in.knownCarTpOrg = enquiryValue(id, u"CarTpOrg").toInt();
    in.knownVIN = enquiryValue(id, u"VIN");
    in.knownName = enquiryValue(id, u"CarTypeName");
    in.caption = QStringLiteral("查看校正车型信息");
    // The correction view's result is ignored, and the list is not reloaded.
    registry.contracts.open<contracts::CarModelCorrection>(context(), this, in);
}

// ---- the part card -------------------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::partButtonClick(TkqBand* band, const QString& key)
{
    // A part band keeps the part's DocEntry in UserData1, and a part missing from kbmtblPart does
    // nothing.
    if (rowOf(kbmtblPart, QStringLiteral("DocEntry"), band->UserData1) < 0)
        return;
    if (key == u"PartDel")
        deletePart(band);
    else if (key == u"PartDetail")
        showPartDetail(band);
    else if (key == u"PartImg")
        showPartPictures(band);
}

void TFrmAccessoriesEnquiry::deletePart(TkqBand* band)
{
    const QString id = band->UserData1;
    // Declining the question sends nothing.
    if (!services().askYesNo(deleteQuestion(partValue(id, u"PartName")), kDeleteCaption, this))
        return;
    ParamText p;
    p.add(QStringLiteral("DataAction"), 7);
    p.add(QStringLiteral("DocEntry"), id);
    // DataAction 7 removes the part. On failure updateForForm shows kDeleteFailed itself.
    const auto remove = [&] {
        remote::updateForForm(this, context(), enquirylist::kBusiness, p, remote::FailureNotice::infoBox(kDeleteFailed));
    };
    // Whatever the server kept, the cards show it after the reload.
    if (forms::survives(this, remove))
        reloadList();
}

void TFrmAccessoriesEnquiry::showPartDetail(TkqBand* band)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::PartConfirm>())
        return;
    const QString id = band->UserData1;
    contracts::PartConfirm::Input in;
    // The quality caption is the text PartQualityText gives for the part's CstQlt code.
    in.qualityCaption = PartQualityText(partValue(id, u"CstQlt"));
    in.quantityCaption = QStringLiteral("数量(") + partValue(id, u"Num") + QStringLiteral(")");
    in.remark = partValue(id, u"Remark");
    in.AID = 0;
    in.InquiryID = partValue(id, u"InquiryID");
    in.DocEntry = id;
    in.KQPartID = partValue(id, u"KQPartID");
    registry.contracts.open<contracts::PartConfirm>(context(), this, in);
}

void TFrmAccessoriesEnquiry::showPartPictures(TkqBand* band)
{
    const QString id = band->UserData1;
    if (rowOf(kbmtblPart, QStringLiteral("DocEntry"), id) < 0)
        return;
    const QString enquiryId = partValue(id, u"InquiryID");
    const QString reminder = partPicturesReminder(context().remote().CorpShortName(),
                                                  enquiryValue(enquiryId, u"DocNum"), partValue(id, u"PartName"));
    addPictures(QStringLiteral("配件图片管理"), id, filegroups::fgEnquiryPart, reminder, enquiryId);
}

void TFrmAccessoriesEnquiry::showPartRemarks(TkqBand* band)
{
    const QString id = band->UserData1;
    if (rowOf(kbmtblPart, QStringLiteral("DocEntry"), id) < 0)
        return;
    const QString inqStats = partValue(id, u"InqStats");
    // A part not yet sent has nothing logged: its description is edited in the wizard.
    if (inqStats == QStringView(kq::codes::pstNotSubmitted))
        return;
    // New remarks may be added only for a pending part on the own list. Otherwise canAdd is false
    // when the log opens.
    const bool canAdd = inqStats == QStringView(kq::codes::pstPending) && FDocKind == enquirylist::kOwnList;
    const auto in = linedialogs::enquiryLogInput(id, partValue(id, u"PartName"), canAdd);
    const auto result = forms::openContract<contracts::PartRemarkLog>(this, context(), in);
    // The list reloads only when a remark was appended.
    if (result && result->HasAppend)
        reloadList();
}

// ---- the quotation card --------------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::openSupplierChat(TkqBand* quotation)
{
    // A quotation band keeps the part id in UserData7, the enquiry id in UserData6 and the
    // supplier in UserData8.
    const QString partId = quotation->UserData7;
    if (rowOf(kbmtblPart, QStringLiteral("DocEntry"), partId) < 0)
        return;
    const QString enquiryId = quotation->UserData6;
    const QString supplier = quotation->UserData8;
    // The part's Lever value is passed to the chat as a number.
    context().chat().Chat(partValue(partId, u"ChatGUID"), supplier, quotation->UserData9, enquiryId,
                         partValue(partId, u"Lever").toInt(), 2, supplier, enquiryValue(enquiryId, u"DocNum"));
}

std::optional<CartLine> TFrmAccessoriesEnquiry::GetCartLine(const QString& quotationId, bool* ok)
{
    *ok = false;
    ParamText p;
    p.add(QStringLiteral("DataAction"), 3);
    p.add(QStringLiteral("InqPrcID"), quotationId);
    p.add(QStringLiteral("ResultDataset"), 1);
    const std::optional<remote::BusinessReply> reply = remote::callForForm(this, context(), kCartBusiness, p);
    if (!reply)
        return std::nullopt;
    *ok = true;
    const rpc::Table lines = reply->dataset(0);
    // No row means the quotation is not in the cart yet.
    if (lines.rows.isEmpty())
        return std::nullopt;
    // A missing column gives an empty string instead of failing.
    const auto cell = [&](QStringView field) {
        const qsizetype i = lines.fieldIndex(field);
        return i < 0 ? QString() : lines.rows.first().at(i).toText();
    };
    return CartLine{cell(u"DocEntry"), cell(u"Num"), cell(u"Remark")};
}

void TFrmAccessoriesEnquiry::addQuotationToCart(TkqBand* quotation)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::PurchaseQuantity>())
        return;
    // Everything the band tells is read before the lookup waits (the list may be rebuilt meanwhile).
    const QString quotationId = quotation->UserData1;
    const QString priceText = quotation->UserData13;
    const QString partName = partValue(quotation->UserData7, u"PartName");
    bool looked = false;
    std::optional<CartLine> line;
    // Without the answer it is unknown whether the quotation is in the cart: nothing is edited.
    if (!forms::survives(this, [&] { line = GetCartLine(quotationId, &looked); }) || !looked)
        return;
    const auto chosen =
        forms::openContract<contracts::PurchaseQuantity>(this, context(), cartDialogInput(line, partName, priceText));
    if (!chosen)
        return;
    const auto store = [&] {
        remote::updateForForm(this, context(), kCartBusiness,
                              cartLineParams(quotationId, line, chosen->quantity, chosen->remarkLines.join(u'\n')),
                              remote::FailureNotice::infoBox(kCartFailed));
    };
    // survives only reports that the form still exists, not whether the store succeeded, so the
    // cart may open after a failed store.
    if (forms::survives(this, store) && chosen->IsOpenShopCart)
        openShopCart();
}

// ---- the ribbon ----------------------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::openShopCart()
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::ShopCart>())
        return;
    // Without the purchase right the cart does not open and the user is told why.
    if (!context().database().CheckOperateRightsNow({rights::purchase})) {
        services().messageDlg(kNoRight, ui::Icon::Information, ui::Ok, this);
        return;
    }
    const auto cart = forms::openContract<contracts::ShopCart>(this, context());
    // Closing the cart without a checkout ends here.
    if (!cart || !cart->checkedOut)
        return;
    // After a checkout the purchase orders show: the open list reloads "我的采购单", or a new list opens.
    auto* host = dynamic_cast<forms::EntryHost*>(window());
    if (!host)
        return;
    bool wasOpen = false;
    // The purchasing subsystem registers its order list by this id.
    QWidget* list = host->showListForm(QStringLiteral("PurchaseOrders"), &wasOpen);
    // Only a list that was already open is told to reload.
    if (wasOpen)
        if (auto* orders = dynamic_cast<forms::IPurchaseListForm*>(list))
            orders->reloadList();
}
