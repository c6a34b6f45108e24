/*
 * Registers two contract providers that other subsystems reach through the form registry; each
 * turns its dialog's outcome into the contract's result, or nullopt.
 */
#include "company/CompanyOwnForms.h"

#include "company/accounts/uCompanyDlvAdressDetail.h"
#include "company/staff/StaffPicker.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Addresses.h"
#include "forms/contracts/Staff.h"

void registerCompanyOwnForms(forms::FormRegistry& registry)
{
    registry.contracts.provide<contracts::StaffPicker>(
        [](AppContext& context, QWidget* parent,
           const contracts::StaffPicker::Input&) -> std::optional<contracts::StaffPicker::Result> {
            // A cancelled picker gives no pick, and the contract then returns nullopt.
            const std::optional<staff::StaffPick> pick = staff::runStaffPicker(context, parent);
            if (!pick)
                return std::nullopt;
            return contracts::StaffPicker::Result{pick->id,        pick->name,      pick->areaCode,
                                                  pick->telephone, pick->extension, pick->mobile};
        });
    registry.contracts.provide<contracts::AddressDialog>(
        [](AppContext& context, QWidget* parent,
           const contracts::AddressDialog::Input& in) -> std::optional<contracts::AddressDialog::Result> {
            // Appending passes an empty entry so the dialog starts a new address, while editing
            // passes in.DocEntry. An empty returned id, as from a cancel, gives nullopt.
            const QString id =
                runCompanyDlvAdressDetail(context, parent, in.append ? QString() : in.DocEntry, in.SetCheck);
            if (id.isEmpty())
                return std::nullopt;
            return contracts::AddressDialog::Result{id};
        });
}
