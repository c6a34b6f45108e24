#pragma once
// The one way a company's balance (OCBL) changes (the checkout's deduction, a balance payment, a recharge, a
// withdrawal, what a cancelled or replaced order gives back): a move lowers or raises it by an amount and writes
// the company's ledger row (BCPL12) in the caller's transaction, or does nothing at all. So the balance is always
// the opening balance plus the ledger's movements, and never below zero.
//
// - A move is refused when it would take the balance below zero (the balance is checked and lowered by one
//   conditional UPDATE, so two requests at once, in one process or in two, cannot both spend the same money).
// - A move carries its own id, the ledger row's key: a second move under an id already written is not applied
//   again (a request resent after a lost answer pays once). Callers derive the id from what is being paid (a
//   payment record, a withdrawal application), never from the request alone.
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

enum class Direction { Lower, Raise };

struct Move {
    QString corp;        // the company whose balance moves
    QString moveId;      // the ledger row's id (a GUID): the same id is applied once
    Direction direction = Direction::Lower;
    Money amount;        // more than zero
    QString eventKind;   // what the ledger shows as the kind ("余额支付", "在线充值", "提现")
    QString remark;      // the ledger's remark
    QString linkKind;    // linkOrder, linkPayment or empty
    QString linkId;      // the linked document's id
    QString user;        // who caused the move (the session's user)
};

enum class MoveResult {
    Applied,         // the balance moved and the ledger row was written
    AlreadyApplied,  // a move with this id was applied before: nothing changed
    Insufficient,    // lowering would take the balance below zero: nothing changed
    Invalid,         // amount not above zero, or no company or id: nothing changed
};

struct MoveOutcome {
    MoveResult result = MoveResult::Invalid;
    Money balance;  // the balance after the move (Applied), else as it stands
};

// Applies the move inside the caller's transaction (a savepoint of it; its own transaction when there is none).
// Throws DbError when the database fails; every refusal is a result, with nothing written.
MoveOutcome moveBalance(QSqlDatabase db, const Move& move);

// What was paid for the orders `orderIds` (an order and the orders it replaced) and is still with them: what they
// took from the balance by their ledger rows (money out less money in, linked to the orders) and their confirmed
// online payment records.
Money paidForOrders(QSqlDatabase db, const QString& corp, const QStringList& orderIds);

// Raises the balance by `amount` given back for the order `orderId`, with a ledger row linked to it, under an id
// made of `key`: applied once however often it is asked for. Invalid when the amount is not above zero.
MoveOutcome giveBackForOrder(QSqlDatabase db, const QString& corp, const QString& orderId, const QString& key,
                             Money amount, const QString& remark, const QString& user);

// Gives back to the balance all that was paid for the orders `orderIds` (paidForOrders), as one move linked to the
// first order under an id derived from it: applied once however often it is asked for. Invalid when nothing is to
// be given back.
MoveOutcome returnOrderMoney(QSqlDatabase db, const QString& corp, const QStringList& orderIds, const QString& docNum,
                             const QString& user);

// The balance of a company (0 when it has no row).
Money balanceOf(QSqlDatabase db, const QString& corp);

// Registers the ledger table (the payment area calls it).
void registerLedger(Registry& r);

}  // namespace balance

}  // namespace server
