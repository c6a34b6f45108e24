#pragma once
// What the order payment, the payment records and the recharge decide without a widget: the parameter text of
// every "GetPaymentOnline" action they send, the address of a payment page, the names of the banks and the texts
// the dialogs show.
//
// A payment page's address is the site address (the same setting the main window's site link uses; by default
// the server's own host) with a fixed path and the payment record's id as its query. The id comes from the
// server, so it is accepted only as a GUID and the address is put together by QUrl, never pasted from text.

#include "platform/core/Money.h"
#include "platform/core/ParamText.h"
#include "purchasing/PurchasingBusiness.h"

#include <QDate>
#include <QString>
#include <QUrl>

#include <optional>

namespace payment {

inline const QString& kBusiness = purchasingdocs::kPaymentBusiness;
inline const QString& kOrderBusiness = purchasingdocs::kPurchaseBusiness;

// The payment channels: SubKind 1 and 0.
enum class Channel { Alipay, Bill99 };

// The records list's page size.
inline constexpr int kPageSize = 15;

// The help category of the payment help page.
inline const QString kHelpPayment = QStringLiteral("0138F9BD-8808-4529-8201-C95DF8393843");

namespace text {
inline const QString paymentCaption = QStringLiteral("支付货款");
inline const QString recordsCaption = QStringLiteral("充值支付");
inline const QString rechargeCaption = QStringLiteral("在线充值");
inline const QString tabOnline = QStringLiteral("  在线支付  ");
inline const QString tabBalance = QStringLiteral("余额支付");
inline const QString tabTransfer = QStringLiteral("  转账支付  ");
inline const QString alipay = QStringLiteral("支付宝");
inline const QString bill99 = QStringLiteral("快钱");
inline const QString payNow = QStringLiteral("立刻支付");
inline const QString paySucceeded = QStringLiteral("付款成功");
inline const QString payFailed = QStringLiteral("付款失败");
inline const QString backToOrders = QStringLiteral("返回刷新订单支付情况");
inline const QString payAgain = QStringLiteral("重新付款");
inline const QString viewHelp = QStringLiteral("查看帮助");
inline const QString amountPositive = QStringLiteral("支付金额必须大于0！");
inline const QString alreadyDone = QStringLiteral("此单已经付款完成，无需重复支付");
inline const QString alreadyPaid = QStringLiteral("此单已经成功支付，无需重复支付");
inline const QString currentBalance = QStringLiteral("当前账户余额：");
inline const QString toPay = QStringLiteral("待支付金额：");
inline const QString askPay = QStringLiteral("是否确定立刻支付吗？");
inline const QString infoCaption = QStringLiteral("信息");
inline const QString refresh = QStringLiteral("刷新");
inline const QString noteCaption = QStringLiteral("转账信息留言");
inline const QString notePrompt = QStringLiteral("（请输入您具体转账的信息：用户名,转账金额，银行等）");
inline const QString noteEmpty = QStringLiteral("请输入您具体转账的信息：用户名,转账金额，银行等!");
inline const QString noteSaved = QStringLiteral("您的转账信息已提交，我们会尽快为您核对确认！");
inline const QString noteFailed = QStringLiteral("转账信息提交失败，请稍后重试或者联系澄岚商联网：400-613-2870");
inline const QString save = QStringLiteral("保存");
inline const QString cancel = QStringLiteral("取消");
inline const QString reminderCaption = QStringLiteral("转账提醒");
inline const QString rechargePositive = QStringLiteral("充值金额必须大于0！");
inline const QString repaidAlready = QStringLiteral("已经付款成功，无需重复支付，请刷新付款记录");
inline const QString askDelete = QStringLiteral("确定要删除该支付/充值记录吗？");
inline const QString askDeleteCaption = QStringLiteral(" 询问 ");
inline const QString deleteFailed = QStringLiteral("删除记录失败，请稍后重试或者联系澄岚商联网：400-613-2870");
inline const QString deleteRecord = QStringLiteral("删除记录");
inline const QString rechargeNow = QStringLiteral("现在去充值");
inline const QString query = QStringLiteral("查询/刷新");
}  // namespace text

// ---- requests ---------------------------------------------------------------------------------------------------

// DataAction 4 for an order: a new record of `recordId` paying the order.
ParamText orderRecordParams(const QString& recordId, Channel channel, Money amount, const QString& orderId);
// DataAction 4 for a recharge.
ParamText rechargeRecordParams(const QString& recordId, Channel channel, Money amount);
// DataAction 5: the balance.
ParamText balanceParams();
// DataAction 6: pay the order from the balance.
ParamText balancePaymentParams(const QString& orderId);
// "GetPurchaseDocumentsNew" 9: the transfer note, its line breaks flattened.
ParamText transferNoteParams(const QString& orderId, const QString& note);
// DataAction 1 and 2: the records created from `from` to `to` (both days shown; "Todate" is the day after).
ParamText countParams(QDate from, QDate to);
ParamText pageParams(QDate from, QDate to, int topNum, int maxNum);
// DataAction 7.
ParamText deleteParams(const QString& recordId);

// The transfer reminder's content: the company + "向您发送了采购单【" + the order number + "】的转账提醒内容：" + note.
QString transferReminder(const QString& corpShortName, const QString& docNum, const QString& note);

// ---- pages ------------------------------------------------------------------------------------------------------

// The payment page of a record on the site; nullopt when the site is not an http(s) address or the id no GUID.
std::optional<QUrl> paymentPageUrl(const QUrl& site, Channel channel, const QString& recordId);
std::optional<QUrl> helpPageUrl(const QUrl& site);

// ---- records ----------------------------------------------------------------------------------------------------

// The bank of a bank code; the code itself when it is not known.
QString bankName(const QString& code);
// "充值"/"支付" with "(支付宝)"/"(快钱)".
QString kindText(int kind, int subKind);
// "成功", "失败", "未知".
QString stateText(int payStat);

}  // namespace payment
