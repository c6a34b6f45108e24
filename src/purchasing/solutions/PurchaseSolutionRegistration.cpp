#include "purchasing/solutions/PurchaseSolutionRegistration.h"

#include "forms/ContractTable.h"
#include "forms/contracts/Orders.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/solutions/uPurchaseSLShow.h"
#include "purchasing/solutions/uPurchaseSolution.h"
#include "remote/AppContext.h"

#include <QPointer>
#include <QScopeGuard>

void registerPurchaseSolutionForms(forms::ContractTable& contracts)
{
    contracts.provide<contracts::OrderSolution>(
        [](AppContext& context, QWidget* parent,
           const contracts::OrderSolution::Input& in) -> std::optional<contracts::OrderSolution::Result> {
            if (in.viewOnly) {
                QPointer<TFrmPurchaseSLShow> form = new TFrmPurchaseSLShow(context, parent);
                const auto free = qScopeGuard([&] { delete form.data(); });
                form->EOrderID = in.EOrderID;
                form->ELastLkID = in.ELastLkID;
                form->GetPurchaseSL(1);
                // The view changes nothing, whatever it returns.
                if (form)
                    context.services().execDialog(form);
                return contracts::OrderSolution::Result{false};
            }
            QPointer<TFrmPurchaseSolution> form = new TFrmPurchaseSolution(context, parent);
            const auto free = qScopeGuard([&] { delete form.data(); });
            form->EOrderID = in.EOrderID;
            form->GetPurchaseSL();
            const bool changed = form && context.services().execDialog(form) == ui::modal::Ok;
            return contracts::OrderSolution::Result{changed};
        });
}
