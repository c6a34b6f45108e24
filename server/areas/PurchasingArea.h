#pragma once
// The purchasing area of the server: the shopping cart ("GetShopCart"), the checkout that turns cart lines into
// purchase orders, the company balance it deducts from ("GetPaymentOnline" 5) and the logistics options of a
// delivery district ("GetCompanyDlvAddress" 8, 9, 10). Its tables and the texts both sides of a file share.

#include "platform/core/Money.h"
#include "server/Registry.h"

#include <QSqlDatabase>
#include <QStringList>

#include <QString>

namespace server {

void registerPurchasingArea(Registry& r);

namespace purchasing {

// Cart vehicles and cart lines; purchase orders and their lines; the company balance; the logistics tables.
inline const QString kCartVehicles = QStringLiteral("OSCV");
inline const QString kCartLines = QStringLiteral("OSCL");
inline const QString kOrders = QStringLiteral("OPOR");
inline const QString kOrderLines = QStringLiteral("POR1");
inline const QString kBalances = QStringLiteral("OCBL");
inline const QString kTrStyles = QStringLiteral("OTRS");
inline const QString kDepots = QStringLiteral("OFDP");

// The transport style of the platform's own delivery (its depots answer "TrStyle=5").
inline const QString kOwnDelivery = QStringLiteral("5");

// Settlements and logistics items as the checkout sends them.
inline const QString kOnline = QStringLiteral("在线支付");
inline const QString kTransfer = QStringLiteral("转账");
inline const QString kCollect = QStringLiteral("代收");
inline const QString kPos = QStringLiteral("POS刷卡");
inline const QString kDirect = QStringLiteral("青枫鹿直送");
inline const QString kAutoAssign = QStringLiteral("青枫鹿自动分配");

// Texts of the refusals the client shows as they come.
namespace text {
inline const QString badInput = QStringLiteral("传入参数不正确。");
inline const QString lineMissing = QStringLiteral("购物车中没有此商品，请刷新后重试。");
inline const QString priceExpired = QStringLiteral("价格已失效无法采购，需采购请重新下询价单");
inline const QString badQuantity = QStringLiteral("采购数量必须在1到99999之间。");
inline const QString cartChanged = QStringLiteral("购物车中的商品已发生变化，请返回购物车刷新后重新下单。");
inline const QString noBalance = QStringLiteral("账户余额不足，请重新输入抵扣金额。");
inline const QString overTotal = QStringLiteral("抵扣金额不能大于单据合计金额。");
inline const QString badDeduction = QStringLiteral("抵扣金额不正确。");
inline const QString badSettlement = QStringLiteral("所选结算方式不适用于此收货地址，请重新选择。");
inline const QString badLogistics = QStringLiteral("所选物流方式不适用于此收货地址，请重新选择。");
inline const QString badDepot = QStringLiteral("所选货运部网点不可用，请重新选择。");
inline const QString noAddress = QStringLiteral("请完善收货信息！");
inline const QString deductionOk = QStringLiteral("可以使用余额抵扣。");
inline const QString submitted = QStringLiteral("采购单已成功提交。");
}  // namespace text

// The balance of a company and whether it must pay online (no row: 0 and 0).
struct Account {
    Money balance;
    int isMustPay = 0;
};
Account accountOf(QSqlDatabase db, const QString& corp);

// Whether the finest district of an address lies in the company's own delivery area.
bool inOwnArea(QSqlDatabase db, const QString& corp, const QString& district4);
// Whether collection on delivery is offered in a district (any of its three levels).
bool collectionOffered(QSqlDatabase db, const QStringList& districts);

// Registered by ShopCartArea.cpp and CheckoutArea.cpp.
void registerShopCart(Registry& r);
void registerCheckout(Registry& r);
void seedPurchasingDemo(QSqlDatabase& db, const ServerOptions& options);

}  // namespace purchasing

}  // namespace server
