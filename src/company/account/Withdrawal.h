#pragma once
// What the withdrawal list ("提现申请") and the application dialog ("申请提现") send and check, without a widget:
// the requests of "GetRefundManage", the states of the list, and the checks of the amount.

#include "platform/core/Money.h"
#include "platform/core/ParamText.h"
#include "platform/core/Vocabulary.h"

#include <QDate>
#include <QString>

#include <optional>

namespace withdrawal {

inline const QString kBusiness = QStringLiteral("GetRefundManage");
inline const QString kTable = QStringLiteral("BCPL14");
inline const QString kKey = QStringLiteral("DocEntry");

// Record status and approval of a new application; the way of payment.
using domain::codes::recNew;
using domain::codes::apvPending;
constexpr int pkBankTransfer = 2;
constexpr int pkCash = 3;

// The list's states ("DocKind").
enum State { wdAwaiting = 0, wdApprovedUnpaid = 1, wdPaid = 2, wdRejected = 3 };

namespace text {
inline const QString listCaption = QStringLiteral("提现申请");
inline const QString dialogCaption = QStringLiteral("申请提现");
inline const QString loading = QStringLiteral("正在加载数据");
inline const QString enterAmount = QStringLiteral("请您输入申请提现金额！");
inline const QString notPositive = QStringLiteral("您申请的提现金额必须大于【0】！");
inline const QString overAbsolute = QStringLiteral("您申请的提现金额不能大于可用余额【");  // + |balance| + "】"
inline const QString overBalance = QStringLiteral("您申请的退款金额不能大于可用余额【");    // + balance + "】"
inline const QString chooseBank = QStringLiteral("请选择收款银行信息！");
inline const QString noAccounts = QStringLiteral("没有企业收款银行信息");
inline const QString submitted = QStringLiteral("您申请的提现信息已经成功递交！\r\n我们会尽快为您处理，请耐心等待。");
inline const QString reminderCaption = QStringLiteral("财务管理");
inline const QString reminderContent = QStringLiteral("提交了提现申请");  // after the company's short name
}  // namespace text

// "当前单据状态：" and the state's name.
QString stateName(int state);
QString stateCaption(int state);
// "银行转账" for "2", "现金结算" for every other value.
QString payKindText(const QString& value);

ParamText balanceParams();                          // 0
ParamText templateParams();                         // 1
ParamText accountParams();                          // 2
ParamText submitParams(const QString& docEntry);   // 3
ParamText listParams(int state, QDate from, QDate to);  // 4: the end day included (sent as the day after)

// The typed amount: digits with at most one point and four decimals; nullopt for anything else (also empty).
std::optional<Money> parseAmount(const QString& typed);

// The checks of "提交" before anything is stored, in order (the amount empty or unreadable, not above 0, above
// the absolute balance). Empty when the amount passes; else the message to show.
QString checkAmount(const QString& typed, Money balance);
// The check after the balance was read again: the amount above the balance itself.
QString checkAgainstBalance(Money amount, Money balance);

}  // namespace withdrawal
