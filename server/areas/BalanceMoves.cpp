// The balance move: one conditional UPDATE of the company's balance and its ledger row, all or nothing.
//
// The ledger row is inserted first, under an id of its own, with ON CONFLICT DO NOTHING on the company's once-key:
// when the company has a row of that key the move was applied before (or is being applied by another request that
// holds its lock; that one decides) and nothing more happens. Then the balance moves by the amount in one statement whose WHERE refuses to go below zero; the
// database re-checks that condition under the row's lock, so concurrent moves serialise on the row. A refusal
// rolls back the savepoint, ledger row included.

#include "server/areas/BalanceMoves.h"

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/PaymentArea.h"

#include <QSqlQuery>

namespace server::balance {

using namespace Qt::StringLiterals;

Money balanceOf(QSqlDatabase db, const QString& corp)
{
    QSqlQuery q = exec(db, u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {corp});
    return q.next() ? moneyFromSql(q.value(0)).value_or(Money()) : Money();
}

QString onceKey(const QString& onceKind, const QString& documentId)
{
    return onceKind + u'/' + documentId;
}

MoveOutcome moveBalance(QSqlDatabase db, const Move& m)
{
    if (m.corp.isEmpty() || m.once.isEmpty() || !guid::isGuidText(m.linkId) || m.amount <= Money())
        return {MoveResult::Invalid, balanceOf(db, m.corp)};

    Transaction t(db);
    const bool lower = m.direction == Direction::Lower;
    const QString now = nowText();
    const QString rowId = newGuid();
    QSqlQuery ledger = exec(db,
                            u"INSERT INTO BCPL12 (DocEntry, CorpGUID, MoveKey, EventDate, EventKind, Credits, Debits, "
                            u"CDKind, balance, EventBak, LnkDocKd, LnkDocID, AprMan, IsClose, CreMan, CreDate) "
                            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, '', 0, ?, ?) "
                            u"ON CONFLICT (CorpGUID, MoveKey) DO NOTHING"_s,
                            {rowId, m.corp, onceKey(m.once, m.linkId), now, m.eventKind,
                             moneyToSql(lower ? Money() : m.amount), moneyToSql(lower ? m.amount : Money()),
                             lower ? debitKind : creditKind, m.remark, m.linkKind, m.linkId, m.user, now});
    if (ledger.numRowsAffected() != 1)
        return {MoveResult::AlreadyApplied, balanceOf(db, m.corp)};
    ledger.finish();

    if (!lower)
        exec(db, u"INSERT INTO OCBL (CorpGUID, BlcMny, IsMustPay) VALUES (?, 0, 0) ON CONFLICT (CorpGUID) DO NOTHING"_s,
             {m.corp});
    // Integer ten-thousandths on both sides: the arithmetic is exact.
    QSqlQuery update = lower ? exec(db,
                                    u"UPDATE OCBL SET BlcMny = BlcMny - ? WHERE CorpGUID = ? AND BlcMny >= ? "
                                    u"RETURNING BlcMny"_s,
                                    {moneyToSql(m.amount), m.corp, moneyToSql(m.amount)})
                             : exec(db, u"UPDATE OCBL SET BlcMny = BlcMny + ? WHERE CorpGUID = ? RETURNING BlcMny"_s,
                                    {moneyToSql(m.amount), m.corp});
    if (!update.next())
        return {MoveResult::Insufficient, balanceOf(db, m.corp)};  // the savepoint rolls the ledger row back
    const Money after = moneyFromSql(update.value(0)).value_or(Money());
    update.finish();
    exec(db, u"UPDATE BCPL12 SET balance = ? WHERE DocEntry = ?"_s, {moneyToSql(after), rowId});
    t.commit();
    return {MoveResult::Applied, after};
}

Money paidForOrders(QSqlDatabase db, const QString& corp, const QStringList& orderIds)
{
    if (orderIds.isEmpty())
        return Money();
    QStringList marks;
    for (qsizetype i = 0; i < orderIds.size(); ++i)
        marks << u"?"_s;
    const QString among = u" IN ("_s + marks.join(u", "_s) + u")"_s;
    QVariantList ledgerValues{corp, linkOrder};
    QVariantList recordValues{corp, payment::kindOrder, payment::statPaid};
    for (const QString& id : orderIds) {
        ledgerValues << id;
        recordValues << id;
    }
    Money paid;
    QSqlQuery ledger = exec(db,
                            u"SELECT Debits, Credits FROM BCPL12 WHERE CorpGUID = ? AND LnkDocKd = ? "
                            u"AND LnkDocID"_s + among,
                            ledgerValues);
    while (ledger.next())
        paid += moneyFromSql(ledger.value(0)).value_or(Money()) - moneyFromSql(ledger.value(1)).value_or(Money());
    ledger.finish();
    // The payment area's records: what the payment platform confirmed for the orders.
    QSqlQuery online = exec(db,
                            u"SELECT PayAmount FROM OPAY WHERE CorpGUID = ? AND Kind = ? AND PayStat = ? "
                            u"AND PurchaseID"_s + among,
                            recordValues);
    while (online.next())
        paid += moneyFromSql(online.value(0)).value_or(Money());
    return paid;
}

MoveOutcome giveBackForOrder(QSqlDatabase db, const QString& corp, const QString& orderId, const QString& onceKind,
                             Money amount, const QString& remark, const QString& user)
{
    Move m;
    m.corp = corp;
    m.once = onceKind;
    m.direction = Direction::Raise;
    m.amount = amount;
    m.eventKind = u"余额退回"_s;
    m.remark = remark;
    m.linkKind = linkOrder;
    m.linkId = orderId;
    m.user = user;
    return moveBalance(db, m);
}

Money returnOrderMoney(QSqlDatabase db, const QString& corp, const QStringList& orderIds, const QString& docNum,
                       const QString& user)
{
    const Money paid = paidForOrders(db, corp, orderIds);
    if (orderIds.isEmpty() || paid <= Money())
        return Money();
    const MoveOutcome back = giveBackForOrder(db, corp, orderIds.first(), once::orderCancelled, paid,
                                              u"采购单【"_s + docNum + u"】取消，退回余额"_s, user);
    if (back.result != MoveResult::Applied)
        throw DbError("the money of a cancelled order was not given back");
    return paid;
}

namespace {

// Older servers made a ledger row's id from the move (a GUID derived from its kind and document, or the id of the
// recharge record or withdrawal application itself) and had no once-key. Each such row gets the key the move
// would have now, found by remaking its id; a row whose id is none of these keeps none.
void keyOlderMoves(QSqlDatabase& db)
{
    QSqlQuery q = exec(db,
                       u"SELECT DocEntry, EventKind, LnkDocKd, LnkDocID FROM BCPL12 WHERE MoveKey IS NULL "
                       u"AND LnkDocID IS NOT NULL AND LnkDocID <> ''"_s);
    QList<std::pair<QString, QString>> keys;  // row id, once-key
    while (q.next()) {
        const QString id = q.value(0).toString();
        const QString eventKind = q.value(1).toString();
        const QString document = q.value(3).toString();
        QString kind;
        for (const QString& k : {once::checkoutDeduction, once::balancePayment, once::orderCancelled,
                                 once::solutionSurplus, once::returnRefund})
            if (id == fixedGuid(onceKey(k, document)))
                kind = k;
        if (kind.isEmpty() && id == document && q.value(2).toString() == linkPayment)
            kind = eventKind == u"在线充值"_s ? once::recharge : eventKind == u"提现"_s ? once::withdrawal : QString();
        if (!kind.isEmpty())
            keys.append({id, onceKey(kind, document)});
    }
    q.finish();
    for (const auto& [id, key] : keys)
        exec(db, u"UPDATE BCPL12 SET MoveKey = ? WHERE DocEntry = ?"_s, {key, id});
}

}  // namespace

void registerLedger(Registry& r)
{
    const auto G = FieldType::Guid;
    const auto S = FieldType::String;
    const auto C = FieldType::Currency;
    const auto D = FieldType::DateTime;
    r.addTable({kLedger,
                {{u"DocEntry"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"MoveKey"_s, S, 80},
                 {u"EventDate"_s, D, 0},
                 {u"EventKind"_s, S, 50},
                 {u"Credits"_s, C, 0},
                 {u"Debits"_s, C, 0},
                 {u"CDKind"_s, S, 1},
                 {u"balance"_s, C, 0},
                 {u"EventBak"_s, FieldType::Memo, 0},
                 {u"LnkDocKd"_s, S, 10},
                 {u"LnkDocID"_s, S, 36},
                 {u"AprMan"_s, S, 36},
                 {u"IsClose"_s, FieldType::Integer, 0},
                 {u"CreMan"_s, G, 36},
                 {u"CreDate"_s, D, 0}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_BCPL12_Corp ON BCPL12 (CorpGUID, EventDate)"_s,
                 // The moves of one document (what an order took from the balance, when it is cancelled).
                 u"CREATE INDEX IF NOT EXISTS IX_BCPL12_Link ON BCPL12 (LnkDocID)"_s,
                 // A move happens once per company, kind and document. (Rows of older servers without a key
                 // are NULL, which no unique index compares equal.)
                 u"CREATE UNIQUE INDEX IF NOT EXISTS UX_BCPL12_Move ON BCPL12 (CorpGUID, MoveKey)"_s}});
    r.addMigration({u"ledger"_s, 1, {}, &keyOlderMoves});
}

}  // namespace server::balance
