/*
 * Registers the provider that opens the order solution dialogs for contracts::OrderSolution. A
 * view-only request runs the source view, loading it with kind 1, and always reports no change.
 * Any other request runs the editing dialog and reports a change whenever that run returns a
 * value.
 */
#include "purchasing/solutions/PurchaseSolutionRegistration.h"

#include "forms/ContractTable.h"
#include "forms/Dialogs.h"
#include "forms/contracts/Orders.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/solutions/uPurchaseSLShow.h"
#include "purchasing/solutions/uPurchaseSolution.h"
#include "remote/AppContext.h"

void registerPurchaseSolutionForms(forms::ContractTable& contracts)
{
    contracts.provide<contracts::OrderSolution>(
        [](AppContext& context, QWidget* parent,
           const contracts::OrderSolution::Input& in) -> std::optional<contracts::OrderSolution::Result> {
            if (in.viewOnly) {
                // The view changes nothing, whatever it returns.
                forms::runModalWith<TFrmPurchaseSLShow>(context.services(), context, parent,
                                                        [&](TFrmPurchaseSLShow& form) {
                                                            form.EOrderID = in.EOrderID;
                                                            form.ELastLkID = in.ELastLkID;
                                                            // Kind 1 makes sourceParams send request 17.
                                                            form.GetPurchaseSL(1);
                                                        });
                return contracts::OrderSolution::Result{false};
            }
            const auto changed = forms::runModalWith<TFrmPurchaseSolution>(
                context.services(), context, parent, [&](TFrmPurchaseSolution& form) {
                    form.EOrderID = in.EOrderID;
                    form.GetPurchaseSL();
                });
            // The result is true exactly when runModalWith returned a value.
            return contracts::OrderSolution::Result{changed.has_value()};
        });
}
