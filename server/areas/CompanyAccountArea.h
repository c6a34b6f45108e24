#pragma once
// The company's account with the platform: its balances and ledgers ("GetAcountForCust") and its applications
// to have part of the balance paid out to one of its bank accounts ("GetRefundManage", table BCPL14, stored with
// the generic UpdateData and then submitted). The ledger itself (BCPL12) and the balance move belong to
// BalanceMoves.h.

#include "server/ServerOptions.h"
#include "platform/core/Vocabulary.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

class Registry;

void registerCompanyAccountArea(Registry& r);

namespace companyaccount {

inline const QString kLedgerBusiness = QStringLiteral("GetAcountForCust");
inline const QString kWithdrawalBusiness = QStringLiteral("GetRefundManage");
inline const QString kWithdrawals = QStringLiteral("BCPL14");
inline const QString kClosings = QStringLiteral("BCPL13");

// Where an application stands (column State). Stored: saved by the client but not yet submitted; the others are
// the list's states ("DocKind" 0 to 3).
enum WithdrawalState { Stored = -1, Awaiting = 0, ApprovedUnpaid = 1, Paid = 2, Rejected = 3 };

// The approval state every new application gets, whatever the client sent (its status is "new").
using domain::codes::apvPending;

// The platform's finance desk, who approves and pays applications; the list names it beside the company's users.
inline const QString kFinanceDesk = QStringLiteral("F1A2B3C4-0D5E-4F60-8A7B-9C0D1E2F3A4B");
inline const QString kFinanceDeskName = QStringLiteral("平台财务部");

// Refusals the client shows as they come.
namespace text {
inline const QString badInput = QStringLiteral("传入参数不正确。");
inline const QString missing = QStringLiteral("提现申请不存在，请刷新后重试。");
inline const QString notPositive = QStringLiteral("您申请的提现金额必须大于【0】！");
inline const QString noBank = QStringLiteral("请选择收款银行信息！");
inline const QString submitted = QStringLiteral("已提交的提现申请不能修改。");
inline const QString noDelete = QStringLiteral("提现申请不能删除。");
inline const QString idUsedBefore = QStringLiteral("此提现申请已经提交过，不能再次提交，请重新填写提现申请。");
// Followed by the balance and "】".
inline const QString overBalance = QStringLiteral("您申请的提现金额不能大于可用余额【");
}  // namespace text

void seedCompanyAccountDemo(QSqlDatabase& db, const ServerOptions& options);
// The demo workshop's ledger and monthly closings, from the moves the other demos' documents stand for: seeded
// after every demo that moves money.
void seedDemoLedger(QSqlDatabase& db, const ServerOptions& options);

}  // namespace companyaccount

}  // namespace server
