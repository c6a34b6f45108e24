/*
 * Registers the provider of contracts::EnquirySolution, which opens one of two modal forms
 * depending on the input. A view-only request runs the read-only source view and always yields no
 * result. Otherwise the solution form runs, and a result of true is returned only when its modal
 * run reports a change. Each form gets its ids and captions inside the setup callback passed to
 * runModalWith, before GetInquirySL loads its tables.
 */
#include "enquiry/solutions/SolutionFormsRegistration.h"

#include "enquiry/solutions/uEnquirySLShow.h"
#include "enquiry/solutions/uEnquirySolution.h"
#include "forms/ContractTable.h"
#include "forms/Dialogs.h"
#include "forms/contracts/Enquiries.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QLabel>

void registerSolutionForms(forms::ContractTable& contracts)
{
    contracts.provide<contracts::EnquirySolution>(
        [](AppContext& context, QWidget* parent, const contracts::EnquirySolution::Input& in)
            -> std::optional<contracts::EnquirySolution::Result> {
            if (in.viewOnly) {
                // The view changes nothing, whatever it returns.
                forms::runModalWith<TFrmEnquirySLShow>(context.services(), context, parent,
                                                       [&](TFrmEnquirySLShow& form) {
                                                           form.EOrderID = in.EOrderID;
                                                           // ELastLkID is set only on the source view, whose
                                                           // load sends it with the order id.
                                                           form.ELastLkID = in.ELastLkID;
                                                           form.lblCarType->setText(in.carTypeCaption);
                                                           form.lblKQOwnName->setText(in.ownerCaption);
                                                           // GetInquirySL comes after the ids are assigned
                                                           // because it builds its request from them.
                                                           form.GetInquirySL();
                                                       });
                return std::nullopt;
            }
            const auto changed = forms::runModalWith<TFrmEnquirySolution>(
                context.services(), context, parent, [&](TFrmEnquirySolution& form) {
                    form.EOrderID = in.EOrderID;
                    form.lblCarType->setText(in.carTypeCaption);
                    form.lblKQOwnName->setText(in.ownerCaption);
                    form.GetInquirySL();
                });
            // Only a truthy outcome of the modal run becomes a result; the header describes 1 as
            // following an accept or a cancel, after which the caller reloads.
            if (!changed)
                return std::nullopt;
            return contracts::EnquirySolution::Result{true};
        });
}
