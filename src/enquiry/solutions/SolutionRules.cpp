/*
 * Builds the kind texts and the request parameters of the solution forms from plain values, mostly
 * by handing them to the solutiongrids helpers with this form's own choices.
 */
#include "enquiry/solutions/SolutionRules.h"

#include "forms/SolutionDialogParts.h"

namespace enquirysolution {

QString linkKindText(int kind)
{
    // Kinds that the solution grids do not name fall back to "无法报价".
    return solutiongrids::linkKindText(kind, QStringLiteral("无法报价"));
}

ParamText solutionParams(const QString& orderId)
{
    return solutiongrids::pendingSolutionParams(orderId);
}

ParamText sourceParams(const QString& orderId, const QString& lastLinkId)
{
    // 17 selects the query for the enquiry behind a made one, keyed by the order and its link.
    return solutiongrids::sourceDocumentParams(17, orderId, lastLinkId);
}

ParamText acceptParams(const QString& orderId, const QString& newOrderId, const QString& linkId)
{
    ParamText p;
    // The accept call sends DataAction 1 with a PartCount of 0, both order ids, the link id and
    // the sesAccept decision.
    p.add(QStringLiteral("PartCount"), 0)
        .add(QStringLiteral("DataAction"), 1)
        .add(QStringLiteral("OldOrderID"), orderId)
        .add(QStringLiteral("NewOrderID"), newOrderId)
        .add(QStringLiteral("LinkID"), linkId)
        .add(QStringLiteral("SesAprDst"), sesAccept);
    return p;
}

ParamText cancelParams(const QString& orderId)
{
    ParamText p;
    // Cancelling sends DataAction 6 with the order id as DocEntry.
    p.add(QStringLiteral("DataAction"), 6).add(QStringLiteral("DocEntry"), orderId);
    return p;
}

}  // namespace enquirysolution
