#include "purchasing/orders/PurchaseListRequests.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/ListRequestLines.h"
#include "platform/core/MemTable.h"

namespace purchaselist {

ParamText listLines(const QString& docKind, const QString& docStatus)
{
    return paging::listLines(docKind, QStringLiteral("PchStats"), docStatus);
}

ParamText detailKeys(MemTable& pageIds)
{
    ParamText p;
    int i = 0;
    for (pageIds.first(); !pageIds.eof(); pageIds.next())
        p.add(QStringLiteral("PurchaseID%1").arg(++i), pageIds.fieldByName(u"DocEntry").asString());
    p.add(QStringLiteral("DocEntryCount"), i);
    return p;
}

QStringList searchLines(const SearchInput& in)
{
    paging::FilterLines lines;
    lines.vehicle(in.partName, in.plate, in.ownerId);
    if (!in.moreShown)
        return lines.lines();
    lines.text(QStringLiteral("DocNum"), in.docNum);
    lines.entered(in.from, in.to);
    lines.choice(QStringLiteral("Logistics"), in.logistics);
    lines.choice(QStringLiteral("Settlment"), in.settlement);
    return lines.lines();
}

QList<StatusChoice> statusChoices(bool voidedList)
{
    using namespace kq::codes;
    if (voidedList)
        return {{QStringLiteral("整单作废"), kWholeOrderVoided}, {QStringLiteral("部分作废"), kPartlyVoided}};
    return {{QStringLiteral("全部状态"), {}},
            {QStringLiteral("确认中"), QString::fromUtf16(pstPending)},
            {QStringLiteral("已取消采购"), QString::fromUtf16(pstCancelled)},
            {QStringLiteral("已确认"), QString::fromUtf16(pstConfirmed)},
            {QStringLiteral("完成备货"), QString::fromUtf16(pstStockReady)},
            {QStringLiteral("已发货"), QString::fromUtf16(pstShipped)},
            {QStringLiteral("已收货"), QString::fromUtf16(pstReceived)}};
}

QString statusOfChoice(bool voidedList, int index)
{
    if (voidedList)
        return index > 0 ? kPartlyVoided : kWholeOrderVoided;
    const QList<StatusChoice> choices = statusChoices(false);
    return index >= 0 && index < choices.size() ? choices.at(index).status : QString();
}

QStringList settlementChoices()
{
    return {kAnyChoice, QStringLiteral("代收"), QStringLiteral("转账")};
}

QStringList logisticsChoices()
{
    return paging::logisticsChoices();
}

}  // namespace purchaselist
