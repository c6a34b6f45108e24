/*
 * Request parameters and link-kind words for the order solution dialogs.
 */
#include "purchasing/solutions/PurchaseSolutionRules.h"

#include "forms/SolutionDialogParts.h"

namespace purchasesolution {

QString linkKindText(const QString& kind)
{
    // Only a single digit names a kind; an empty or other text is a cancelled line.
    const QString k = kind.trimmed();
    const QString cancelled = QStringLiteral("取消采购");
    // Example: " 2 " trims to "2" and is looked up as kind 2; "12", "x" and "" all give "取消采购".
    if (k.size() != 1 || k.at(0) < u'0' || k.at(0) > u'9')
        return cancelled;
    return solutiongrids::linkKindText(k.at(0).unicode() - u'0', cancelled);
}

ParamText solutionParams(const QString& orderId)
{
    return solutiongrids::pendingSolutionParams(orderId);
}

ParamText sourceParams(int kind, const QString& orderId, const QString& lastLinkId)
{
    // Kind 0 sends 16; every other kind sends 17.
    return solutiongrids::sourceDocumentParams(kind != 0 ? 17 : 16, orderId, lastLinkId);
}

ParamText acceptParams(const QString& orderId, const QString& newOrderId, const QString& linkId)
{
    ParamText p;
    p.add(QStringLiteral("ResultDataset"), 1)
        .add(QStringLiteral("DataAction"), 151)
        .add(QStringLiteral("OldOrderID"), orderId)
        .add(QStringLiteral("NewOrderID"), newOrderId)
        .add(QStringLiteral("LinkID"), linkId);
    return p;
}

ParamText cancelParams(const QString& orderId)
{
    ParamText p;
    p.add(QStringLiteral("ResultDataset"), 1).add(QStringLiteral("DataAction"), 6).add(QStringLiteral("OldOrderID"), orderId);
    return p;
}

}  // namespace purchasesolution
