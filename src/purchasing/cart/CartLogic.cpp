/*
 * Builds the ParamText parameters that the cart and checkout requests send, and works out the
 * cart's widget-free decisions: the ticked totals, the settlement items an address gets, and the
 * texts of the dialog. Every params function starts a new ParamText and adds its keys in a fixed
 * order, with a DataAction code among them. The functions share no state, so they can be called in
 * any order.
 */
#include "purchasing/cart/CartLogic.h"

namespace cart {

QString deductionTooHigh(Money canUse)
{
    return QStringLiteral("抵扣金额不能大于【") + moneyText(canUse) + QStringLiteral("】！");
}

QString askDeleteLine(const QString& partName)
{
    return QStringLiteral("您确定要删除名称为:") + partName + QStringLiteral("的配件信息吗？");
}

ParamText loadParams(bool validView)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 2).add(QStringLiteral("ResultDataset"), 1);
    // IsEftv is 1 for the valid view and 0 for any other.
    p.add(QStringLiteral("IsEftv"), validView ? 1 : 0);
    return p;
}

ParamText editParams(const QString& docEntry, const QString& num, const QString& remark)
{
    ParamText p;
    // Only the remark is trimmed; the quantity text goes out exactly as given.
    p.add(QStringLiteral("DataAction"), 1)
        .add(QStringLiteral("DocEntry"), docEntry)
        .add(QStringLiteral("Num"), num)
        .add(QStringLiteral("Remark"), remark.trimmed());
    return p;
}

ParamText deleteLineParams(const QString& docEntry)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 4).add(QStringLiteral("DocEntry"), docEntry);
    return p;
}

ParamText deleteTickedParams(const QStringList& lineIds)
{
    ParamText p;
    // Numbering starts at 1: ids {"a","b"} give PartID1=a, PartID2=b, then PartIDCount=2 and
    // DataAction=7 last. An empty list sends only PartIDCount=0 and the action.
    for (int i = 0; i < lineIds.size(); ++i)
        p.add(QStringLiteral("PartID") + QString::number(i + 1), lineIds.at(i));
    p.add(QStringLiteral("PartIDCount"), int(lineIds.size()));
    p.add(QStringLiteral("DataAction"), 7);
    return p;
}

ParamText deleteExpiredParams()
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 9);
    return p;
}

Totals totalsOf(const QList<LineState>& lines)
{
    Totals t;
    for (const LineState& l : lines)
        if (l.tickable && l.ticked) {
            ++t.count;
            t.sum += l.amount;
        }
    return t;
}

QStringList settlementItems(bool ownArea, int isMustPay, bool collectionOffered)
{
    // Online payment and transfer are always offered, in that order, ahead of any extra item.
    QStringList items{settleOnline, settleTransfer};
    // POS needs the own area and isMustPay exactly 0. Collection needs the same condition as
    // asksCollection plus an offer from that query. For example, the own area with isMustPay 2
    // gets only the two fixed items.
    if (ownArea && isMustPay == 0)
        items << settlePos;
    if (!ownArea && isMustPay != 1 && collectionOffered)
        items << settleCollect;
    return items;
}

namespace {

ParamText districtQuery(int action, const Districts& d)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), action);
    // The names are shifted by one: d2 goes out as District1, d3 as District2 and d4 as District3,
    // whereas submitParams sends them as District2..4.
    p.add(QStringLiteral("District1"), d.d2).add(QStringLiteral("District2"), d.d3).add(QStringLiteral("District3"), d.d4);
    return p;
}

}  // namespace

ParamText collectionParams(const Districts& d)
{
    // ResultDataset is chained onto the district query after the three districts.
    return districtQuery(8, d).add(QStringLiteral("ResultDataset"), 1);
}

ParamText transportStyleParams(const Districts& d, const QString& settlement)
{
    return districtQuery(9, d).add(QStringLiteral("Settlment"), settlement).add(QStringLiteral("ResultDataset"), 1);
}

ParamText depotParams(bool ownArea, const Districts& d, const QString& settlement, const QString& style)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 10);
    // Outside the own area the IsSprtDtrt key is left out altogether rather than sent as 0.
    if (ownArea)
        p.add(QStringLiteral("IsSprtDtrt"), 1);
    p.add(QStringLiteral("District1"), d.d2).add(QStringLiteral("District2"), d.d3).add(QStringLiteral("District3"), d.d4);
    p.add(QStringLiteral("Settlment"), settlement).add(QStringLiteral("TrStyle"), style);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText balanceParams()
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 5).add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText deductionCheckParams(Money amount)
{
    ParamText p;
    // The deduction is rounded to four places before it is sent; submitParams rounds its deduction
    // the same way.
    p.add(QStringLiteral("DataAction"), 8).add(QStringLiteral("DdtnPay"), amount.rounded(4));
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText submitParams(const Submission& s)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 51);
    // All three PurchaseIDs are always sent, empty for an unused invoice kind. BillType1..3 pair
    // with them in the order that assignOrderIds fills them.
    for (int i = 0; i < 3; ++i)
        p.add(QStringLiteral("PurchaseID") + QString::number(i + 1), s.purchaseIds[i]);
    p.add(QStringLiteral("BillType1"), invNone).add(QStringLiteral("BillType2"), invOrdinary);
    p.add(QStringLiteral("BillType3"), invVat);
    p.add(QStringLiteral("Remark"), s.remark.trimmed());
    p.add(QStringLiteral("Linkman"), s.linkman.trimmed()).add(QStringLiteral("AreaCode"), s.areaCode.trimmed());
    p.add(QStringLiteral("LinkTel"), s.linkTel.trimmed()).add(QStringLiteral("ExtsNum"), s.extsNum.trimmed());
    p.add(QStringLiteral("LinkPhone"), s.linkPhone.trimmed());
    // Online payment and transfer give StmtType 0; POS and collection give 1. For Settlment, the
    // online item sends a shorter fixed text instead of its long caption.
    const bool online = s.settlementItem == settleOnline || s.settlementItem == settleTransfer;
    p.add(QStringLiteral("StmtType"), online ? 0 : 1);
    p.add(QStringLiteral("Settlment"),
          s.settlementItem == settleOnline ? QStringLiteral("在线支付") : s.settlementItem.trimmed());
    p.add(QStringLiteral("Logistics"), s.logistics.trimmed());
    // arriveTo and showAddress go out untrimmed, unlike the depot id and the contact fields.
    p.add(QStringLiteral("FDArvTo"), s.arriveTo).add(QStringLiteral("FrDpNtNmID"), s.depotId.trimmed());
    p.add(QStringLiteral("District2"), s.districts.d2).add(QStringLiteral("District3"), s.districts.d3);
    p.add(QStringLiteral("District4"), s.districts.d4);
    p.add(QStringLiteral("DlvAddr"), s.showAddress);
    p.add(QStringLiteral("IsSendMsg"), s.sendMessage ? 1 : 0);
    // ShopID1..n are numbered from 1, and DocEntryCount carries their count.
    for (int i = 0; i < s.lineIds.size(); ++i)
        p.add(QStringLiteral("ShopID") + QString::number(i + 1), s.lineIds.at(i));
    p.add(QStringLiteral("DocEntryCount"), int(s.lineIds.size()));
    p.add(QStringLiteral("DdtnPay"), s.deduction.rounded(4));
    // With no default address id the DefID key is absent.
    if (!s.defaultAddressId.isEmpty())
        p.add(QStringLiteral("DefID"), s.defaultAddressId);
    p.add(QStringLiteral("TempID"), s.tempId);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

QString toPayText(Money total, Money deduction, const QString& deductionText)
{
    // A zero or negative deduction shows only the total. A total of 90 with a deduction of 37.5
    // shows the caller's deduction text, then 52.5 to pay.
    if (deduction <= Money())
        return QStringLiteral("待支付:") + moneyText(total);
    return QStringLiteral("余额抵扣：") + deductionText + QStringLiteral(" 待支付:") + moneyText(total - deduction);
}

}  // namespace cart
