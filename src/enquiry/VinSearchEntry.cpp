/*
 * Starts the main window's vehicle forms and chains them by the way each one closed.
 * runQuickVinSearch runs the quick VIN search dialog, copies out what it needs and deletes it,
 * then continues. It either goes to runNewVehicleEnquiry with the decoded model or goes to the
 * enquiry wizard. runNewVehicleEnquiry opens the vehicle record and, by its close state, goes on
 * to the enquiry wizard or to the vehicle list. enquireForVehicle first checks with "GetCarOwner"
 * that the vehicle record still exists, and only then opens the wizard.
 */
#include "enquiry/VinSearchEntry.h"

#include "enquiry/EnquiryBusiness.h"
#include "enquiry/uVINFastSearch.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Enquiries.h"
#include "forms/contracts/Vehicles.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

namespace vinsearchentry {

ParamText vehicleExistsParams(const QString& vehicleId)
{
    // Query number 4 of "GetCarOwner", filtered on DocEntry equal to the vehicle id.
    return ParamText::query(4, QStringLiteral("DocEntry"), vehicleId);
}

QString noVehicleText() { return enquirydocs::kNoVehicle; }

}  // namespace vinsearchentry

namespace {

// The vehicle record is still there (a failed query was told and counts as not there).
bool CarOwnerExists(forms::EntryHost& host, const QString& vehicleId)
{
    const auto reply = remote::callForForm(host.dialogParent(), host.context(), QStringLiteral("GetCarOwner"),
                                           vinsearchentry::vehicleExistsParams(vehicleId));
    // No reply or an empty first table both count as a missing vehicle.
    return reply && !reply->dataset(0).rows.isEmpty();
}

// The vehicle an enquiry is made for, as its caller knows it.
struct EnquiryVehicle {
    QString KQOwnID;
    QString CarTypeName;
    QString CarTpOrg;
    QString CarID;
    QString VIN;
};

// The enquiry wizard for a vehicle, on its part selection; true when it saved an enquiry.
bool enquireForVehicle(forms::EntryHost& host, const EnquiryVehicle& vehicle)
{
    AppContext& context = host.context();
    // An empty id fails without calling the server, and gets the same message as a record that is
    // not found.
    if (vehicle.KQOwnID.isEmpty() || !CarOwnerExists(host, vehicle.KQOwnID)) {
        context.services().messageDlg(vinsearchentry::noVehicleText(), ui::Icon::Information, ui::Ok,
                                      host.dialogParent());
        return false;
    }
    contracts::EnquiryWizard::Input in;
    in.mode = contracts::EnquiryWizard::Input::Mode::NewForVehicle;
    in.KQOwnID = vehicle.KQOwnID;
    in.CarTypeName = vehicle.CarTypeName;
    in.CarTpOrg = vehicle.CarTpOrg;
    in.CarID = vehicle.CarID;
    in.VIN = vehicle.VIN;
    // The wizard contract gives a value only when an enquiry was saved.
    return context.forms().contracts.open<contracts::EnquiryWizard>(context, host.dialogParent(), in).has_value();
}

}  // namespace

void runNewVehicleEnquiry(forms::EntryHost& host, const vinsearchentry::DecodedModel& decoded)
{
    AppContext& context = host.context();
    contracts::VehicleRecord::Input in;
    in.offerSaveAndEnquire = true;
    // A blank VIN means nothing was decoded: the record opens without presets and with decoded
    // left at its default.
    if (!decoded.VIN.trimmed().isEmpty()) {
        in.decoded = true;
        in.CarTypeID = decoded.CarID;
        // The decoded model is given origin 0, the same origin the "立即询价" path passes as "0".
        in.lblCarTpOrg = contracts::carModelOriginText(0);
        in.lblName = decoded.Name;
        in.lblCarType = decoded.CarType;
        in.lblOutpVolu = decoded.OutpVolu;
        in.lblGboxTyp = decoded.GboxTyp;
        in.lblModlYear = decoded.ModlYear;
        in.lblBrand = decoded.Brand;
        in.lblVIN = decoded.VIN;
    }
    const auto saved = context.forms().contracts.open<contracts::VehicleRecord>(context, host.dialogParent(), in);
    // Nothing follows when the vehicle record is closed without saving.
    if (!saved)
        return;
    if (saved->CloseState == 1) {
        // "保存并询价(&B)": on to the enquiry for the saved vehicle; the enquiry list is not opened afterwards.
        enquireForVehicle(host, {saved->CarOwnerID, saved->Name, QString::number(saved->CarTpOrg), saved->CarTypeID,
                                 saved->VIN});
        return;
    }
    // "保存": the vehicle register, positioned on the new vehicle.
    contracts::VehicleList::Input list;
    list.NowCarOwerID = saved->CarOwnerID;
    context.forms().contracts.open<contracts::VehicleList>(context, host.dialogParent(), list);
}

void runQuickVinSearch(forms::EntryHost& host)
{
    AppContext& context = host.context();
    // The QPointer lets the scope guard skip a dialog that was already deleted, including the
    // explicit deletes below, so nothing is freed twice.
    QPointer<TFrmVINFastSearch> search = new TFrmVINFastSearch(context, host.dialogParent());
    const auto free = qScopeGuard([&] { delete search.data(); });
    // The dialog may have been deleted while it ran, so it is checked again before its fields are
    // read.
    if (context.services().execDialog(search) != QDialog::Accepted || !search)
        return;
    if (search->CloseState == TFrmVINFastSearch::csCreateVehicle) {
        vinsearchentry::DecodedModel decoded;
        // Every value is copied out of the dialog's labels before the dialog is deleted.
        decoded.VIN = search->lblVIN->text();
        decoded.Name = search->lblName->text();
        decoded.Brand = search->lblBrand->text();
        decoded.ModlYear = search->lblModlYear->text();
        decoded.GboxTyp = search->lblGboxTyp->text();
        decoded.OutpVolu = search->lblOutpVolu->text();
        decoded.CarType = search->lblCarType->text();
        decoded.CarID = search->CarID;
        // The search dialog is deleted before the next form opens, so it is not still alive
        // underneath that form.
        delete search.data();
        runNewVehicleEnquiry(host, decoded);
    } else if (search->CloseState == TFrmVINFastSearch::csEnquire) {
        // "立即询价": a vehicle on record, with a model of the platform's library.
        const EnquiryVehicle vehicle{search->KQOwnID, search->lblName->text(), QStringLiteral("0"), search->CarID,
                                     search->lblVIN->text()};
        delete search.data();
        // The enquiry list opens only when the wizard saved an enquiry.
        if (enquireForVehicle(host, vehicle))
            host.showListForm(vinsearchentry::kEnquiryListForm);
    }
}
