#include "enquiry/VinSearchEntry.h"

#include "enquiry/uVINFastSearch.h"
#include "forms/FormRegistry.h"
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
    ParamText p;
    p.add(QStringLiteral("DataAction"), 4);
    p.add(QStringLiteral("DocEntry"), vehicleId);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

QString noVehicleText() { return QStringLiteral("无法获取到车主信息，请重新操作或者联系客服人员"); }

}  // namespace vinsearchentry

namespace {

// The vehicle record is still there (a failed query was told and counts as not there).
bool CarOwnerExists(forms::EntryHost& host, const QString& vehicleId)
{
    const auto reply = remote::callForForm(host.dialogParent(), host.context(), QStringLiteral("GetCarOwner"),
                                           vinsearchentry::vehicleExistsParams(vehicleId));
    return reply && !reply->dataset(0).rows.isEmpty();
}

// The enquiry wizard for a vehicle; true when it saved an enquiry.
bool enquireForVehicle(forms::EntryHost& host, const QString& vehicleId)
{
    AppContext& context = host.context();
    if (vehicleId.isEmpty() || !CarOwnerExists(host, vehicleId)) {
        context.services().messageDlg(vinsearchentry::noVehicleText(), ui::Icon::Information, ui::Ok,
                                      host.dialogParent());
        return false;
    }
    if (!context.forms)
        return false;
    contracts::EnquiryWizard::Input in;
    in.KQOwnID = vehicleId;
    return context.forms->contracts.open<contracts::EnquiryWizard>(context, host.dialogParent(), in).has_value();
}

// "创建新车辆信息": a new vehicle record preset with the decoded library model; "保存并询价(&B)" there goes on to
// the enquiry wizard for the saved vehicle.
void newVehicleFromSearch(forms::EntryHost& host, const TFrmVINFastSearch& search)
{
    AppContext& context = host.context();
    if (!context.forms)
        return;
    contracts::VehicleRecord::Input in;
    in.offerSaveAndEnquire = true;
    in.decoded = !search.lblVIN->text().trimmed().isEmpty();
    in.CarTypeID = search.CarID;
    in.lblCarTpOrg = QStringLiteral("青枫鹿车型库");
    in.lblName = search.lblName->text();
    in.lblCarType = search.lblCarType->text();
    in.lblOutpVolu = search.lblOutpVolu->text();
    in.lblGboxTyp = search.lblGboxTyp->text();
    in.lblModlYear = search.lblModlYear->text();
    in.lblBrand = search.lblBrand->text();
    in.lblVIN = search.lblVIN->text();
    const auto saved = context.forms->contracts.open<contracts::VehicleRecord>(context, host.dialogParent(), in);
    if (saved && saved->CloseState == 1)
        enquireForVehicle(host, saved->CarOwnerID);
}

}  // namespace

void runQuickVinSearch(forms::EntryHost& host)
{
    AppContext& context = host.context();
    QPointer<TFrmVINFastSearch> search = new TFrmVINFastSearch(context, host.dialogParent());
    const auto free = qScopeGuard([&] { delete search.data(); });
    if (context.services().execDialog(search) != QDialog::Accepted || !search)
        return;
    if (search->CloseState == TFrmVINFastSearch::csCreateVehicle) {
        newVehicleFromSearch(host, *search);
    } else if (search->CloseState == TFrmVINFastSearch::csEnquire) {
        const QString vehicleId = search->KQOwnID;
        delete search.data();
        if (enquireForVehicle(host, vehicleId))
            host.showListForm(forms::ListForm::Enquiry);
    }
}
