/*
 * Sends the two receipts of the delivery list, one part or a whole note, and turns the server's
 * Dataset0 into the text to show. Both go through remote::callForForm to the delivery list's
 * business, and both judge only whether that dataset came back empty.
 */
#include "purchasing/delivery/list/DeliveryReceiptCalls.h"

#include "purchasing/delivery/list/DeliveryListRequests.h"
#include "remote/BusinessCall.h"

#include <QWidget>

namespace deliveryreceipts {

ParamText partParams(const QString& partId, const QString& noteId, const QString& orderId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 6);
    p.add(QStringLiteral("PartID"), partId);
    p.add(QStringLiteral("esRcv"), kReceived);
    p.add(QStringLiteral("DlvCfmID"), noteId);
    p.add(QStringLiteral("PurchaseID"), orderId);
    return p;
}

ParamText noteParams(const QString& noteId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 7);
    p.add(QStringLiteral("DlvCfmID"), noteId);
    p.add(QStringLiteral("esRcv"), kReceived);
    return p;
}

std::optional<QString> receivePart(AppContext& context, QWidget* form, const QString& partId, const QString& noteId,
                                   const QString& orderId, const QString& receivedText)
{
    const auto reply =
        remote::callForForm(form, context, deliverylist::kBusiness, partParams(partId, noteId, orderId));
    // No reply means the call failed or the form went away; nullopt lets the caller tell that
    // apart from an answer.
    if (!reply)
        return std::nullopt;
    // Rows name parts held back by a return application, so an empty Dataset0 means the part was
    // received and the caller's own text is answered.
    if (reply->dataset(0).rows.isEmpty())
        return receivedText;
    return QStringLiteral("该配件已申请退货，暂时不能完成收货。");
}

std::optional<QString> receiveNote(AppContext& context, QWidget* form, const QString& noteId)
{
    const auto reply = remote::callForForm(form, context, deliverylist::kBusiness, noteParams(noteId));
    if (!reply)
        return std::nullopt;
    // Same rule as for one part: no rows means every part of the note was received, and any row
    // means some were held back while the rest went through.
    if (reply->dataset(0).rows.isEmpty())
        return QStringLiteral("整单配件已收货");
    return QStringLiteral("正在申请退货配件不能完成收货，其它配件已完成收货。");
}

}  // namespace deliveryreceipts
