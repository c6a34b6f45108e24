#pragma once
// What the shopping cart and its checkout decide without a widget: the parameter text of every "GetShopCart"
// action and of the checkout's queries, the selection totals, the delivery options of an address, the deduction
// rules and the texts the dialog shows.

#include "platform/core/Money.h"
#include "platform/core/ParamText.h"
#include "platform/core/Vocabulary.h"
#include "purchasing/PurchasingBusiness.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cart {

inline const QString kBusiness = QStringLiteral("GetShopCart");
inline const QString kAddressBusiness = QStringLiteral("GetCompanyDlvAddress");
using purchasingdocs::kPaymentBusiness;

using domain::codes::invNone;
using domain::codes::invOrdinary;
using domain::codes::invVat;

namespace text {
inline const QString emptyCart = QStringLiteral("请添加您要采购的商品到购物车中。");
inline const QString zeroTotal = QStringLiteral("您选择的商品总价为零，不能进行下单。");
inline const QString chooseToDelete = QStringLiteral("请选择需要删除的商品。");
inline const QString askDeleteTicked = QStringLiteral("是否确定删除选中的商品？");
inline const QString askDeleteExpired = QStringLiteral("您确定要删除所有价格失效的商品吗？");
inline const QString deleteFailed = QStringLiteral("删除失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString editFailed = QStringLiteral("修改配件信息失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString expired = QStringLiteral("价格已失效无法采购，需采购请重新下询价单");
inline const QString deleteCaption = QStringLiteral("删除提示");
inline const QString infoCaption = QStringLiteral("信息");
inline const QString userPart = QStringLiteral("此配件为用户自定义，非系统标准配件！");
inline const QString userModel = QStringLiteral("此车型为用户自定义，非系统标准车型！");
inline const QString splitNotice = QStringLiteral("注意：您选的配件含有多种开票类型，提交后系统将自动拆分此单为多个单据。");
inline const QString splitInfo = QStringLiteral("您选的配件含有多种开票类型，提交后系统将自动拆分此单为多个单据。");
inline const QString addAddress = QStringLiteral("请增加收货信息！");
inline const QString completeAddress = QStringLiteral("请完善收货信息！");
inline const QString chooseSettlement = QStringLiteral("请选择结算方式！");
inline const QString chooseLogistics = QStringLiteral("请选择物流方式！");
inline const QString chooseDepot = QStringLiteral("货运部网点不能为空！");
inline const QString deductionPositive = QStringLiteral("选择使用账户余额时，抵扣金额必须大于0！");
inline const QString unusedBalance = QStringLiteral("您有未使用的账户余额，是否使用余额抵扣？");
inline const QString changeAddress = QStringLiteral("变更收货地址需要重新确认订单信息");
inline const QString changeAddressCaption = QStringLiteral("变更地址");
inline const QString askCancel = QStringLiteral("采购信息尚未提交，确定要退出本次操作吗？");
inline const QString cancelCaption = QStringLiteral("确认信息");
inline const QString reminderCaption = QStringLiteral("采购单提醒");
inline const QString reminderText = QStringLiteral("向您提交了采购单,请尽快完成采购");
}  // namespace text

// Amounts as the dialog writes them: no trailing zeros ("90", "37.5").
inline QString moneyText(Money m)
{
    return m.toString();
}
// "抵扣金额不能大于【…】！"
QString deductionTooHigh(Money canUse);
// "您确定要删除名称为:…的配件信息吗？"
QString askDeleteLine(const QString& partName);

// ---- cart requests -------------------------------------------------------------------------------------------

ParamText loadParams(bool validView);
ParamText editParams(const QString& docEntry, const QString& num, const QString& remark);
ParamText deleteLineParams(const QString& docEntry);
// "PartID1=".."PartIDn=", "PartIDCount=n", then "DataAction=7".
ParamText deleteTickedParams(const QStringList& lineIds);
ParamText deleteExpiredParams();

// ---- selection -----------------------------------------------------------------------------------------------

// One line of the list as the totals see it.
struct LineState {
    bool ticked = false;
    bool tickable = false;  // the quotation is valid, so the line has a tick box
    Money amount;           // MoneyC; an empty value counts as 0
};
struct Totals {
    int count = 0;  // lines, not pieces
    Money sum;
};
// Recomputed from the ticked lines with a tick box after every change, so the figures never drift.
Totals totalsOf(const QList<LineState>& lines);

// ---- checkout ------------------------------------------------------------------------------------------------

// The three districts of an address in use: province, city, district.
struct Districts {
    QString d2, d3, d4;
    bool isEmpty() const { return d2.isEmpty() && d3.isEmpty() && d4.isEmpty(); }
    bool operator==(const Districts&) const = default;
};

// The settlement items offered for an address.
inline const QString settleOnline = QStringLiteral("在线支付(支持借记卡、信用卡)");
inline const QString settleTransfer = QStringLiteral("转账");
inline const QString settleCollect = QStringLiteral("代收");
inline const QString settlePos = QStringLiteral("POS刷卡");
inline const QString logisticsDirect = QStringLiteral("青枫鹿直送");
inline const QString logisticsAuto = QStringLiteral("青枫鹿自动分配");
// The transport style of the platform's own delivery.
inline const QString kOwnDeliveryStyle = QStringLiteral("5");
QStringList settlementItems(bool ownArea, int isMustPay, bool collectionOffered);
// Whether the collection query (GetCompanyDlvAddress 8) is asked at all.
inline bool asksCollection(bool ownArea, int isMustPay)
{
    return !ownArea && isMustPay != 1;
}

ParamText collectionParams(const Districts& d);
ParamText transportStyleParams(const Districts& d, const QString& settlement);
ParamText depotParams(bool ownArea, const Districts& d, const QString& settlement, const QString& style);
ParamText balanceParams();
ParamText deductionCheckParams(Money amount);

// What the order page submits.
struct Submission {
    QString purchaseIds[3];  // for invNone, invOrdinary, invVat; empty when unused
    QString remark;
    QString linkman, areaCode, linkTel, extsNum, linkPhone;
    QString settlementItem;  // the chosen item's caption
    QString logistics;       // the chosen logistics item's caption
    QString arriveTo;
    QString depotId;
    Districts districts;
    QString showAddress;
    bool sendMessage = false;
    QStringList lineIds;
    Money deduction;
    QString defaultAddressId;  // empty: no "DefID="
    QString tempId;
};
ParamText submitParams(const Submission& s);

// The order ids for the invoice kinds of the chosen lines (invNone, invOrdinary, invVat), made by `newId`.
template <typename NewId>
void assignOrderIds(const QStringList& billTypes, QString (&ids)[3], NewId newId)
{
    const QString kinds[3] = {invNone, invOrdinary, invVat};
    for (int i = 0; i < 3; ++i)
        ids[i] = billTypes.contains(kinds[i]) ? newId() : QString();
}
inline int orderCount(const QString (&ids)[3])
{
    return int(!ids[0].isEmpty()) + int(!ids[1].isEmpty()) + int(!ids[2].isEmpty());
}

// The text of the to-pay label for a deduction v of a total.
QString toPayText(Money total, Money deduction, const QString& deductionText);

}  // namespace cart
