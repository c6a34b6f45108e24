/*
 * Connects the registry's vehicle record, picker and list contracts to functions that open the
 * matching forms. The record and list openers create the form under a QPointer, and a scope guard
 * deletes it on every way out. The QPointer is checked again after loading and after the modal
 * run, so the form is not touched once it no longer exists. The picker is left entirely to
 * forms::runModal.
 */
#include "company/vehicles/VehicleFormsRegistration.h"

#include "company/vehicles/uCarOwnerDetail.h"
#include "company/vehicles/uCarOwnerManage.h"
#include "company/vehicles/uCarOwnerSel.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Vehicles.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace {

std::optional<contracts::VehicleRecord::Result> openVehicleRecord(AppContext& context, QWidget* parent,
                                                                   const contracts::VehicleRecord::Input& in)
{
    QPointer<TFrmCarOwnerDetail> form = new TFrmCarOwnerDetail(context, parent);
    // If the form is already gone, data() is null and the delete does nothing.
    const auto free = qScopeGuard([&] { delete form.data(); });
    form->TableAction = in.append ? taAppend : taEdit;
    if (!in.append) {
        form->CarOwnerID = in.CarOwnerID;
        // Only an edit renames the model button; a new vehicle keeps the default text.
        form->btnCarTypeSel->setText(QStringLiteral("变更车辆信息(&G)"));
    }
    form->btnSave2->setVisible(in.offerSaveAndEnquire);
    // Loading fills CarTypeID and CarTpOrg from the record, and the form may not survive it, hence
    // the check that follows.
    form->GetDetail();
    if (!form)
        return std::nullopt;
    if (!in.append) {
        // The model the record was loaded with is the one an edit may change.
        form->HisCarTypeID = form->CarTypeID;
        form->HisCarTpOrg = form->CarTpOrg;
    }
    // A decoded model is set as a library model (origin 0) with VIN origin 1, and the page
    // switches to the model details.
    if (in.decoded)
        form->presetModel(in.CarTypeID, 0, 1,
                          {in.lblName, in.lblCarType, in.lblOutpVolu, in.lblGboxTyp, in.lblModlYear, in.lblBrand},
                          in.lblVIN);
    else if (!in.OVIN.trimmed().isEmpty())
        form->OVIN = in.OVIN.trimmed().toUpper();
    const int result = context.services().execDialog(form);
    // Only a dialog result of 1 counts as saved. The form's cancel ends with 2, which gives
    // nullopt here.
    if (!form || result != 1)
        return std::nullopt;
    contracts::VehicleRecord::Result out;
    out.CloseState = form->CloseState;
    out.CarTpOrg = form->CarTpOrg;
    out.CarOwnerID = form->CarOwnerID;
    out.CarTypeID = form->CarTypeID;
    // The VIN and the model's short name are read from the labels, that is, what the form showed
    // at the end.
    out.VIN = form->lblVIN->text();
    out.Name = form->lblName->text();
    return out;
}

std::optional<contracts::VehicleList::Result> openVehicleList(AppContext& context, QWidget* parent,
                                                               const contracts::VehicleList::Input& in)
{
    QPointer<TFrmCarOwnerManage> form = new TFrmCarOwnerManage(context, parent);
    const auto free = qScopeGuard([&] { delete form.data(); });
    form->NowCarOwerID = in.NowCarOwerID;
    const bool opens = form->refreshList();
    // When refreshList fails, no dialog is shown and the caller gets nullopt.
    if (!form || !opens)
        return std::nullopt;
    context.services().execDialog(form);
    // The list's dialog result is ignored; any run that opened gives an empty Result.
    return contracts::VehicleList::Result{};
}

std::optional<contracts::VehiclePicker::Result> openVehiclePicker(AppContext& context, QWidget* parent,
                                                                   const contracts::VehiclePicker::Input&)
{
    return forms::runModal<TFrmCarOwnerSel>(context.services(), context, parent);
}

}  // namespace

void registerVehicleForms(forms::FormRegistry& registry)
{
    registry.contracts.provide<contracts::VehicleRecord>(&openVehicleRecord);
    registry.contracts.provide<contracts::VehiclePicker>(&openVehiclePicker);
    registry.contracts.provide<contracts::VehicleList>(&openVehicleList);
}
