#include "purchasing/solutions/PurchaseSolutionRules.h"

namespace purchasesolution {

QString linkKindText(const QString& kind)
{
    const QString k = kind.trimmed();
    if (k == u"0")
        return QStringLiteral("正常");
    if (k == u"1")
        return QStringLiteral("合并");
    if (k == u"2")
        return QStringLiteral("拆分");
    if (k == u"3")
        return QStringLiteral("替换");
    return QStringLiteral("取消采购");
}

ParamText solutionParams(const QString& orderId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 16).add(QStringLiteral("DocEntry"), orderId).add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText sourceParams(int kind, const QString& orderId, const QString& lastLinkId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), kind != 0 ? 17 : 16)
        .add(QStringLiteral("DocEntry"), orderId)
        .add(QStringLiteral("LastLkID"), lastLinkId)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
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
