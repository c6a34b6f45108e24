#include "purchasing/orders/PurchaseListRequests.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"

namespace purchaselist {

ParamText listLines(const QString& docKind, const QString& docStatus)
{
    ParamText p;
    p.add(QStringLiteral("DocKind"), docKind);
    p.add(QStringLiteral("PchStats"), docStatus);
    return p;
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
    QStringList lines;
    auto text = [&lines](const QString& key, const QString& value) {
        if (!value.trimmed().isEmpty())
            lines << key + u'=' + value;
    };
    auto choice = [&lines](const QString& key, const QString& item) {
        if (!item.isEmpty() && item != kAnyChoice)
            lines << key + u'=' + item;
    };
    text(QStringLiteral("PartName"), in.partName);
    text(QStringLiteral("PlateNum"), in.plate);
    if (!in.ownerId.isEmpty())
        lines << QStringLiteral("KQOwnID=") + in.ownerId;
    if (!in.moreShown)
        return lines;
    text(QStringLiteral("DocNum"), in.docNum);
    if (in.from)
        lines << QStringLiteral("CredateF=") + in.from->toString(Qt::ISODate);
    if (in.to)
        lines << QStringLiteral("CredateE=") + in.to->toString(Qt::ISODate);
    choice(QStringLiteral("Logistics"), in.logistics);
    choice(QStringLiteral("Settlment"), in.settlement);
    return lines;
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
    return {kAnyChoice,           QStringLiteral("汽运"), QStringLiteral("快递"), QStringLiteral("大巴"),
            QStringLiteral("铁路"), QStringLiteral("空运"), QStringLiteral("其它")};
}

}  // namespace purchaselist
