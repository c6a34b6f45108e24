#include "enquiry/solutions/SolutionRules.h"

namespace enquirysolution {

QString linkKindText(int kind)
{
    switch (kind) {
    case lkNormal:
        return QStringLiteral("正常");
    case lkMerged:
        return QStringLiteral("合并");
    case lkSplit:
        return QStringLiteral("拆分");
    case lkReplaced:
        return QStringLiteral("替换");
    default:
        return QStringLiteral("无法报价");
    }
}

ParamText solutionParams(const QString& orderId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 16).add(QStringLiteral("DocEntry"), orderId).add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText sourceParams(const QString& orderId, const QString& lastLinkId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 17)
        .add(QStringLiteral("DocEntry"), orderId)
        .add(QStringLiteral("LastLkID"), lastLinkId)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText acceptParams(const QString& orderId, const QString& newOrderId, const QString& linkId)
{
    ParamText p;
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
    p.add(QStringLiteral("DataAction"), 6).add(QStringLiteral("DocEntry"), orderId);
    return p;
}

}  // namespace enquirysolution
