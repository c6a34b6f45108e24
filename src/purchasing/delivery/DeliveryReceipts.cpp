/*
 * Asks the user, sends one of two receipt requests to the delivery business and reports the
 * server's answer. receivePart and receiveNote return Declined on No without sending; otherwise
 * they build their parameters and leave the call and the message to send. The message depends only
 * on whether Dataset0 came back with rows.
 */
#include "purchasing/delivery/DeliveryReceipts.h"

#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"


#include <functional>
#include <QWidget>

namespace delivery {

namespace {

// Sends a receipt and shows its message; the view may close while the call waits.
ReceiptOutcome send(AppContext& context, QWidget* view, const ParamText& params,
                    const std::function<QString(bool heldBack)>& messageOf)
{
    // No reply for a view closed while the call waited.
    const auto reply = remote::callForForm(view, context, kBusiness, params);
    if (!reply)
        return ReceiptOutcome::Failed;
    // The rows are the parts held back by a return application; e.g. a note of three parts with
    // one under return gives one row, so the note message says the others were received.
    const bool heldBack = !reply->dataset(0).rows.isEmpty();
    context.services().messageDlg(messageOf(heldBack), ui::Icon::Information, ui::Ok, view);
    return ReceiptOutcome::Answered;
}

}  // namespace

ParamText partReceiptParams(const ReceiptPart& part)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 6)
        .add(QStringLiteral("PartID"), part.DocEntry)
        .add(QStringLiteral("esRcv"), kReceivedState)
        .add(QStringLiteral("DlvCfmID"), part.DlvCfmID)
        .add(QStringLiteral("PurchaseID"), part.PurchaseID);
    return p;
}

ParamText noteReceiptParams(const QString& noteId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 7).add(QStringLiteral("DlvCfmID"), noteId).add(QStringLiteral("esRcv"), kReceivedState);
    return p;
}

QString partReceiptMessage(ReceiptView view, bool heldBack)
{
    if (heldBack)
        return QStringLiteral("该配件已申请退货，暂时不能完成收货。");
    // A held-back part gets one message in both views; only a plain receipt is worded per view.
    return view == ReceiptView::List ? QStringLiteral("配件已完成收货") : QStringLiteral("该配件已收货");
}

QString noteReceiptMessage(bool heldBack)
{
    return heldBack ? QStringLiteral("正在申请退货配件不能完成收货，其它配件已完成收货。") : QStringLiteral("整单配件已收货");
}

ReceiptOutcome receivePart(AppContext& context, QWidget* view, const ReceiptPart& part, ReceiptView where)
{
    if (!context.services().askYesNo(kAskPart, kQuestionCaption, view))
        return ReceiptOutcome::Declined;
    return send(context, view, partReceiptParams(part),
                [where](bool heldBack) { return partReceiptMessage(where, heldBack); });
}

ReceiptOutcome receiveNote(AppContext& context, QWidget* view, const QString& noteId)
{
    if (!context.services().askYesNo(kAskNote, kQuestionCaption, view))
        return ReceiptOutcome::Declined;
    // noteReceiptMessage already fits the callback, while the part message needs a lambda to carry
    // `where`.
    return send(context, view, noteReceiptParams(noteId), &noteReceiptMessage);
}

}  // namespace delivery
