#include "enquiry/solutions/SolutionRules.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"

#include <algorithm>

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

QString invoiceText(const QString& billType)
{
    if (billType == QStringView(kq::codes::invOrdinary))
        return QStringLiteral("开票要求：普通发票");
    if (billType == QStringView(kq::codes::invVat))
        return QStringLiteral("开票要求：增值税发票");
    return QStringLiteral("开票要求：无");
}

bool mayAccept(const QList<int>& solutionKinds)
{
    return std::any_of(solutionKinds.begin(), solutionKinds.end(),
                       [](int k) { return k >= lkNormal && k <= lkReplaced; });
}

QList<Run> linkRuns(const QStringList& linkIds)
{
    QList<Run> runs;
    for (int i = 0; i < linkIds.size();) {
        int j = i + 1;
        if (!linkIds.at(i).isEmpty())
            while (j < linkIds.size() && linkIds.at(j) == linkIds.at(i))
                ++j;
        if (j - i > 1)
            runs.append({i, j - i});
        i = j;
    }
    return runs;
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
