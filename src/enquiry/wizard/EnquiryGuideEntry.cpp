/*
 * Opens the enquiry wizard for a caller's input. The input's mode is mapped to an entry mode and
 * the wizard is entered in it. The document then gets the caller's enquiry id, vehicle or VIN, and
 * the enquiry is loaded before the modal run. A new enquiry for a known vehicle uses the vehicle
 * from the input when it carries a CarID; otherwise it reads the first row of a vehicle query by
 * KQOwnID. Each server wait runs through forms::survives, so preparation answers false once the
 * wizard has gone away.
 */
#include "enquiry/wizard/EnquiryGuideEntry.h"

#include "enquiry/EnquiryBusiness.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "enquiry/wizard/VehicleStep.h"
#include "forms/Dialogs.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"


namespace enquiryguide {

using Mode = contracts::EnquiryWizard::Input::Mode;

guide::EntryMode entryMode(const contracts::EnquiryWizard::Input& in)
{
    switch (in.mode) {
    // A plain New that still names a KQOwnID counts as new for that vehicle, so it skips the
    // vehicle search.
    case Mode::New: return in.KQOwnID.isEmpty() ? guide::EntryMode::New : guide::EntryMode::NewForVehicle;
    case Mode::NewForVehicle: return guide::EntryMode::NewForVehicle;
    case Mode::AddParts: return guide::EntryMode::AddParts;
    case Mode::Submit: return guide::EntryMode::SubmitSaved;
    case Mode::Copy: return guide::EntryMode::Copy;
    }
    // Reached only for a mode value outside the listed cases; it falls back to the vehicle search.
    return guide::EntryMode::New;
}

namespace {

// The vehicle of a new enquiry: as the caller named it, or read with its id.
std::optional<guidevehicles::VehicleChoice> vehicleOf(TFrmEnquiryGuide& wizard, AppContext& context,
                                                      const contracts::EnquiryWizard::Input& in)
{
    // A non-empty CarID means the caller's fields are taken as they stand; without one, only
    // KQOwnID feeds the query.
    guidevehicles::VehicleChoice v{in.KQOwnID, in.CarTypeName, in.CarTpOrg, in.CarID, in.VIN};
    if (!v.CarID.isEmpty())
        return v;
    const auto reply = remote::callForForm(&wizard, context, guidevehicles::kBusiness,
                                           guidevehicles::pageParams(in.KQOwnID, QString(), {}));
    if (!reply)
        return std::nullopt;
    MemTable vehicles;
    rpc::tableToMemTable(reply->dataset(0), vehicles);
    // An empty answer means no vehicle has that id, and prepare then shows kNoVehicle.
    if (vehicles.isEmpty())
        return std::nullopt;
    return guidevehicles::choiceOf(vehicles, 0);
}

}  // namespace

bool prepare(TFrmEnquiryGuide& wizard, AppContext& context, const contracts::EnquiryWizard::Input& in)
{
    const guide::EntryMode mode = entryMode(in);
    wizard.enter(mode);
    EnquiryDocument& doc = wizard.document();
    if (mode == guide::EntryMode::NewForVehicle) {
        std::optional<guidevehicles::VehicleChoice> vehicle;
        if (!forms::survives(&wizard, [&] { vehicle = vehicleOf(wizard, context, in); }))
            return false;
        if (!vehicle) {
            context.services().messageDlg(enquirydocs::kNoVehicle, ui::Icon::Information, ui::Ok, &wizard);
            return false;
        }
        wizard.setVehicle(*vehicle);
    } else if (mode != guide::EntryMode::New) {
        doc.EInquiryDocEntry = in.EInquiryDocEntry;
        wizard.setCarTypeName(in.CarTypeName);
    }
    if (mode == guide::EntryMode::Copy) {
        wizard.DocID = in.EInquiryDocEntry;
        wizard.HasCarImg = in.HasCarImg;
        doc.VIN = in.VIN;
    }
    bool loaded = false;
    // A failed load and a wizard gone during the wait both end preparation with false.
    if (!forms::survives(&wizard, [&] { loaded = wizard.GetInquiryDocuments(); }) || !loaded)
        return false;
    // A copy keeps the VIN its caller named; a caller that named none gets the source's.
    if (mode == guide::EntryMode::Copy && doc.VIN.isEmpty() && !doc.kbmtblInquiryDocument->isEmpty())
        doc.VIN = doc.kbmtblInquiryDocument->value(0, u"VIN").toString();
    // The submit mode submits at once: the contact person and the invoice data are read first.
    if (mode == guide::EntryMode::SubmitSaved)
        return forms::survives(&wizard, [&] { wizard.cxtbsht_5->GetStaff(); });
    return true;
}

std::optional<contracts::EnquiryWizard::Result> open(AppContext& context, QWidget* parent,
                                                     const contracts::EnquiryWizard::Input& in)
{
    // prepare gets the newly made wizard, and its answer is handed back to runModalWith.
    return forms::runModalWith<TFrmEnquiryGuide>(
        context.services(), context, parent, [&](TFrmEnquiryGuide& wizard) { return prepare(wizard, context, in); });
}

}  // namespace enquiryguide
