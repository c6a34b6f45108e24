/*
 * Runs one cancellation application. It asks for the reason in a modal dialog, sends the
 * application under a fresh apply id, and then either reports the failure or sends the part
 * reminder and confirms. Cancelling, giving no reason and a failed call all return an empty
 * Result. Result{true} is returned only after the platform accepts. The function never returns
 * nullopt itself.
 */
#include "aftersales/cancel/CancellationApplication.h"

#include "aftersales/cancel/CancelGoodsRules.h"
#include "aftersales/cancel/uCancelGoodsSet.h"
#include "forms/Dialogs.h"
#include "platform/core/Guid.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/Reminders.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace cancelgoods {

namespace {

std::optional<QString> askReason(AppContext& context, QWidget* parent, bool wholeOrder)
{
    // runModalWith yields an optional of the dialog's own optional reason. value_or merges "closed
    // without a result" and "no reason" into a single nullopt.
    const auto reason = forms::runModalWith<TFrmCancelGoodsSet>(context.services(), context, parent,
                                                                [&](TFrmCancelGoodsSet& dlg) {
                                                                    if (wholeOrder)
                                                                        dlg.setWindowTitle(kWholeOrderCaption);
                                                                });
    return reason.value_or(std::nullopt);
}

void sendReminder(AppContext& context, const QString& orderId)
{
    const QString content = reminderContent(context.remote().CorpShortName());
    // A reminder is a courtesy: the application stands whether or not it went out.
    context.chat().HWXOutSend(kReminderCaption, content, orderId, kReminderLever, QString(), 1);
}

}  // namespace

std::optional<contracts::CancellationDialog::Result> applyForCancellation(
    AppContext& context, QWidget* parent, const contracts::CancellationDialog::Input& in)
{
    const bool wholeOrder = in.PartID.isEmpty();
    // The parent may be destroyed during the modal dialog or the remote call; the QPointer then
    // gives null rather than a dangling pointer for the messages.
    QPointer<QWidget> owner(parent);
    const std::optional<QString> reason = askReason(context, parent, wholeOrder);
    if (!reason)
        return contracts::CancellationDialog::Result{};

    Application a;
    a.purchaseId = in.PurchaseID;
    a.partId = in.PartID;
    a.docNum = in.DocNum;
    // Each application gets a new GUID, so sending again never reuses an apply id.
    a.applyId = guid::newGuidString();
    a.reason = *reason;
    // applicationParams chooses DataAction 1 or 5 from whether PartID is empty, matching
    // wholeOrder here.
    const remote::BusinessReply reply = remote::updateBusiness(context.remote(), kBusiness, applicationParams(a));
    QWidget* over = owner.data();
    if (!reply.ok()) {
        remote::reportFailure(kBusiness, reply, context.services(), over);
        return contracts::CancellationDialog::Result{};
    }
    // Only a part's application sends a reminder, keyed by the purchase order id.
    if (!wholeOrder)
        sendReminder(context, in.PurchaseID);
    context.services().messageDlg(wholeOrder ? kOrderApplied : kPartApplied, ui::Icon::Information, ui::Ok, over);
    return contracts::CancellationDialog::Result{true};
}

}  // namespace cancelgoods
