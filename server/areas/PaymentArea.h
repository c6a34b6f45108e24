#pragma once
// Online payments and recharges of a company ("GetPaymentOnline" 1, 2, 4, 6, 7), the transfer note of an order
// ("GetPurchaseDocumentsNew" 9) and the demo payment pages on the server's own web path that stand in for the
// payment platform: they show a payment record and, when the payer confirms, mark it paid.
//
//     server::payment::mountPages(http, store);   // demo servers only: adds the payment pages

#include "platform/core/Money.h"
#include "server/ServerOptions.h"

#include <QSqlDatabase>
#include <QString>

namespace httplib {
class Server;
}

namespace server {

class Registry;
class Store;

void registerPaymentArea(Registry& r);

namespace payment {

inline const QString kBusiness = QStringLiteral("GetPaymentOnline");
// Payment records (order payments and recharges) and the transfer notes of orders.
inline const QString kRecords = QStringLiteral("OPAY");
inline const QString kTransferNotes = QStringLiteral("OPBK");

// Record kinds and states as the wire carries them.
constexpr int kindOrder = 0;
constexpr int kindRecharge = 1;
constexpr int statPaid = 0;
constexpr int statFailed = 1;
constexpr int statOpen = 2;  // made, not yet answered by the payment platform
constexpr int channelAlipay = 1;

// The web paths of the payment pages (the client opens them with "?ID=<record>").
inline const QString alipayPath = QStringLiteral("/Plus/alipay/default.aspx");
inline const QString bill99Path = QStringLiteral("/Plus/99bill/KqPay.aspx");
inline const QString helpPath = QStringLiteral("/Page/Help.aspx");

// The bank each demo page reports for the payments it confirms (BankID). 支付宝 pays from the payer's own 支付宝
// account, so it reports itself: no bank of the client's bank table, whose records show such a code as it is.
inline const QString alipayBank = QStringLiteral("支付宝");
inline const QString bill99Bank = QStringLiteral("CMB");

namespace text {
inline const QString badInput = QStringLiteral("传入参数不正确。");
inline const QString noOrder = QStringLiteral("没有找到此采购单，请刷新后重试。");
inline const QString orderClosed = QStringLiteral("此采购单已作废或取消，不能付款。");
inline const QString alreadyPaid = QStringLiteral("此单已经付款完成，无需重复支付");
inline const QString noBalance = QStringLiteral("账户余额不足，无法使用余额支付。");
inline const QString balancePaid = QStringLiteral("余额支付成功！");
inline const QString recordPaid = QStringLiteral("已经付款成功的记录不能删除。");
inline const QString noRecord = QStringLiteral("没有找到此付款记录，请刷新后重试。");
inline const QString noNote = QStringLiteral("请输入您具体转账的信息：用户名,转账金额，银行等!");
inline const QString rechargeNotPositive = QStringLiteral("充值金额必须大于0！");
}  // namespace text

// The result of confirming a record on the payment page. Closed: the record no longer pays anything (it was closed
// as failed, or its order was paid otherwise or cancelled meanwhile); it is marked failed and nothing else changes.
enum class PayResult { Paid, AlreadyPaid, NotFound, Closed };

// Marks a record paid as the payment platform would report it: the record's amounts and deal, and its effect in
// the same transaction (a recharge raises the balance, an order payment settles the order), applied once. A
// record is confirmed only while it is open, and an order payment only while its order, locked first, is live,
// not cancelled and not yet paid.
// Confirming it closes the order's other open records.
PayResult markPaid(QSqlDatabase db, const QString& recordId, const QString& bankId);

// Marks the open online payment records of an order failed (the order was paid otherwise or cancelled), in the
// caller's transaction; how many were open.
int closeOpenRecords(QSqlDatabase db, const QString& corp, const QString& orderId);

// The demo payment pages (GET shows the record, POST confirms it).
void mountPages(httplib::Server& http, Store& store);

void seedPaymentDemo(QSqlDatabase& db, const ServerOptions& options);

}  // namespace payment

}  // namespace server
