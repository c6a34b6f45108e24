#include "enquiry/solutions/SolutionFormsRegistration.h"

#include "enquiry/solutions/uEnquirySLShow.h"
#include "enquiry/solutions/uEnquirySolution.h"
#include "forms/ContractTable.h"
#include "forms/contracts/Enquiries.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

namespace {

// Runs a loaded solution form modally and frees it; changed when it closed with 1.
template <typename Form>
std::optional<contracts::EnquirySolution::Result> run(AppContext& context, QPointer<Form> form)
{
    const auto free = qScopeGuard([&] { delete form.data(); });
    if (!form || context.services().execDialog(form) != ui::modal::Ok)
        return std::nullopt;
    return contracts::EnquirySolution::Result{true};
}

}  // namespace

void registerSolutionForms(forms::ContractTable& contracts)
{
    contracts.provide<contracts::EnquirySolution>(
        [](AppContext& context, QWidget* parent, const contracts::EnquirySolution::Input& in)
            -> std::optional<contracts::EnquirySolution::Result> {
            if (in.viewOnly) {
                QPointer<TFrmEnquirySLShow> form = new TFrmEnquirySLShow(context, parent);
                form->EOrderID = in.EOrderID;
                form->ELastLkID = in.ELastLkID;
                form->lblCarType->setText(in.carTypeCaption);
                form->lblKQOwnName->setText(in.ownerCaption);
                form->GetInquirySL();
                // The view changes nothing, whatever it returns.
                run(context, form);
                return std::nullopt;
            }
            QPointer<TFrmEnquirySolution> form = new TFrmEnquirySolution(context, parent);
            form->EOrderID = in.EOrderID;
            form->lblCarType->setText(in.carTypeCaption);
            form->lblKQOwnName->setText(in.ownerCaption);
            form->GetInquirySL();
            return run(context, form);
        });
}
