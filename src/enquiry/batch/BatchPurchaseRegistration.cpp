/*
 * Registers the factory that opens the batch purchase: it builds the form, fills the four header
 * captions from the input, loads the enquiry's details and runs the form modally. Its result code
 * becomes the contract result.
 */
#include "enquiry/batch/BatchPurchaseRegistration.h"

#include "enquiry/batch/BatchPurchaseRules.h"
#include "enquiry/batch/uEnquiryBatchPch.h"
#include "forms/ContractTable.h"
#include "forms/contracts/Enquiries.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

void registerBatchPurchase(forms::ContractTable& contracts)
{
    contracts.provide<contracts::EnquiryBatchPurchase>(
        [](AppContext& context, QWidget* parent, const contracts::EnquiryBatchPurchase::Input& in)
            -> std::optional<contracts::EnquiryBatchPurchase::Result> {
            QPointer<TFrmEnquiryBatchPch> form = new TFrmEnquiryBatchPch(context, parent);
            const auto free = qScopeGuard([&] { delete form.data(); });
            form->lblCarType->setText(in.carTypeCaption);
            form->lblKQOwnName->setText(in.ownerCaption);
            form->lblVIN->setText(in.vinCaption);
            form->lblBillType->setText(in.billTypeCaption);
            form->GetDetail(in.InquiryID);
            if (!form)
                return std::nullopt;
            // kOpenCart gives Result{true} and kStayHere gives Result{false}. Any other code, such
            // as the Cancel from "返回", gives no result.
            const int result = context.services().execDialog(form);
            if (result == batchpurchase::kOpenCart)
                return contracts::EnquiryBatchPurchase::Result{true};
            if (result == batchpurchase::kStayHere)
                return contracts::EnquiryBatchPurchase::Result{false};
            return std::nullopt;
        });
}
