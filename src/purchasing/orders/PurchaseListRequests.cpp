/*
 * Builds the purchase-order list's request lines and drop-down contents on the shared paging
 * helpers. It adds only what this list does differently: the status field PchStats, the key name
 * PurchaseID, the logistics and settlement filters, and the status choices of the own and voided
 * lists.
 */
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
    return paging::documentKeys(pageIds, QStringLiteral("PurchaseID"));
}

QStringList searchLines(const SearchInput& in)
{
    // While the further conditions are hidden, their two drop-downs are ignored.
    if (!in.moreShown)
        return paging::searchLines(in);
    paging::FilterLines further;
    further.choice(QStringLiteral("Logistics"), in.logistics);
    further.choice(QStringLiteral("Settlment"), in.settlement);
    return paging::searchLines(in) + further.lines();
}

QList<StatusChoice> statusChoices(bool voidedList)
{
    using namespace kq::codes;
    if (voidedList)
        return {{QStringLiteral("整单作废"), kWholeOrderVoided}, {QStringLiteral("部分作废"), kPartlyVoided}};
    return {{QStringLiteral("全部状态"), {}},
            {QStringLiteral("确认中"), pstPending},
            {QStringLiteral("已取消采购"), pstCancelled},
            {QStringLiteral("已确认"), pstConfirmed},
            {QStringLiteral("完成备货"), pstStockReady},
            {QStringLiteral("已发货"), pstShipped},
            {QStringLiteral("已收货"), pstReceived}};
}

QString statusOfChoice(bool voidedList, int index)
{
    if (voidedList)
        return index > 0 ? kPartlyVoided : kWholeOrderVoided;
    const QList<StatusChoice> choices = statusChoices(false);
    // An out-of-range index gives an empty status, the same as the first item, which selects any
    // status.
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
