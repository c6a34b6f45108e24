#pragma once
// The one way a company's balance (OCBL) changes (the checkout's deduction, a balance payment, a recharge, a
// withdrawal, what a cancelled or replaced order gives back): a move lowers or raises it by an amount and writes
// the company's ledger row (BCPL12) in the caller's transaction, or does nothing at all. So the balance is always
// the opening balance plus the ledger's movements, and never below zero.
//
// - A move is refused when it would take the balance below zero (the balance is checked and lowered by one
//   conditional UPDATE, so two requests at once, in one process or in two, cannot both spend the same money).
// - A move happens once per company, kind of move and document (its once-key: a request resent after a lost
//   answer pays once, a cancellation gives back once). The key is the server's own composition of the three and is
//   unique per company; the ledger row's id is a fresh GUID of the server's, never an id a client chose, so no row
//   of another company or of another kind of move can pass for this one.
// - Amounts are fixed-point Money, stored as integer ten-thousandths; the SQL only adds and compares integers.

#include "platform/core/Money.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

class Registry;

namespace balance {

// The ledger of a company's balance (one row per move) and the kinds of document a row links to.
inline const QString kLedger = QStringLiteral("BCPL12");
inline const QString linkOrder = QStringLiteral("OPDD");        // a purchase order
inline const QString linkPayment = QStringLiteral("BCPL8");     // a payment or receipt (recharge, withdrawal)

// Ledger direction (CDKind): "0" money in, "1" money out.
inline const QString creditKind = QStringLiteral("0");
inline const QString debitKind = QStringLiteral("1");

// The kinds of move, the first part of a move's once-key (the document's id is the second).
namespace once {
inline const QString checkoutDeduction = QStringLiteral("CheckoutDeduction");  // an order: the checkout's deduction
inline const QString balancePayment = QStringLiteral("BalancePayment");        // an order paid from the balance
inline const QString orderCancelled = QStringLiteral("OrderCancelled");        // a cancelled order's money back
inline const QString solutionSurplus = QStringLiteral("SolutionSurplus");      // what a solution's order did not need
inline const QString recharge = QStringLiteral("Recharge");                    // a recharge record
inline const QString withdrawal = QStringLiteral("Withdrawal");                // a withdrawal application
inline const QString returnRefund = QStringLiteral("ReturnRefund");            // a settled return
}  // namespace once

enum class Direction { Lower, Raise };

struct Move {
    QString corp;        // the company whose balance moves
    QString once;        // the kind of move (once::…): with the company and linkId, the move's once-key
    Direction direction = Direction::Lower;
    Money amount;        // more than zero
    QString eventKind;   // what the ledger shows as the kind ("余额支付", "在线充值", "提现")
    QString remark;      // the ledger's remark
    QString linkKind;    // linkOrder, linkPayment or empty
    QString linkId;      // the linked document's id (a GUID): the document the move happens once for
    QString user;        // who caused the move (the session's user)
};

enum class MoveResult {
    Applied,         // the balance moved and the ledger row was written
    AlreadyApplied,  // this company's move of this kind for this document was applied before: nothing changed
    Insufficient,    // lowering would take the balance below zero: nothing changed
    Invalid,         // amount not above zero, or no company, kind or document: nothing changed
};

struct MoveOutcome {
    MoveResult result = MoveResult::Invalid;
    Money balance;  // the balance after the move (Applied), else as it stands
};

// The once-key of a move of the kind `onceKind` for the document `documentId`: unique per company in the ledger.
QString onceKey(const QString& onceKind, const QString& documentId);

// Applies the move inside the caller's transaction (a savepoint of it; its own transaction when there is none).
// Throws DbError when the database fails; every refusal is a result, with nothing written.
MoveOutcome moveBalance(QSqlDatabase db, const Move& move);

// What was paid for the orders `orderIds` (an order and the orders it replaced) and is still with them: what they
// took from the balance by their ledger rows (money out less money in, linked to the orders) and their confirmed
// online payment records.
Money paidForOrders(QSqlDatabase db, const QString& corp, const QStringList& orderIds);

// Raises the balance by `amount` given back for the order `orderId`, with a ledger row linked to it, as a move of
// the kind `onceKind`: applied once however often it is asked for. Invalid when the amount is not above zero.
MoveOutcome giveBackForOrder(QSqlDatabase db, const QString& corp, const QString& orderId, const QString& onceKind,
                             Money amount, const QString& remark, const QString& user);

// Gives back to the balance all that was paid for the orders `orderIds` (paidForOrders), as one move linked to the
// first order (a cancelled order's money back, once). Answers what went back (zero when nothing had been paid).
// Throws DbError when something was to go back and did not: the caller's transaction then fails as a whole.
Money returnOrderMoney(QSqlDatabase db, const QString& corp, const QStringList& orderIds, const QString& docNum,
                       const QString& user);

// The balance of a company (0 when it has no row).
Money balanceOf(QSqlDatabase db, const QString& corp);

// Registers the ledger table (the payment area calls it).
void registerLedger(Registry& r);

}  // namespace balance

}  // namespace server
