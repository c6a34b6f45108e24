// The payment records of a company and what moves money with them.
//
// Decisions this area makes:
// - Every record and order a request names is looked up within the caller's company; another company's reads as
//   missing, and a record id already taken by another company is refused.
// - The amount of an order payment is what the order still owes, computed here; the client's figure is ignored.
//   A paid order gets no record: the answer is the id asked for with state 0 ("already paid"), so the client
//   says it was paid and opens no page.
// - A record made again under the same id (a resend after a lost answer) is answered as the first time.
// - The balance payment lowers the balance through the shared balance move under an id derived from the order:
//   a resend or a second click pays once, and never past the balance. It locks the order's row before it reads
//   the order, and closes the order's open online payment records with the payment (a record confirmed later
//   must not pay the order a second time). An order paid in full, from the balance or online, owes nothing: its
//   PayMoney becomes 0 with PayStats 1 in the same conditional UPDATE.
// - A recharge is recorded in fen: an amount that rounds to nothing is refused.
// - Only a record that did not succeed may be deleted.
// - Dates travel as yyyy-MM-dd; "Todate" is the day after the last one shown.

#include "server/areas/PaymentArea.h"

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/ListQueries.h"
#include "server/ReplyTables.h"
#include "server/RightCheck.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchasingArea.h"

#include <QSqlQuery>

namespace server {

namespace payment {

namespace {

using namespace Qt::StringLiterals;
using guid::isGuidText;

constexpr int kMaxPage = 100;
// Above this a recharge is refused as a typing slip (one hundred million).
constexpr qint64 kMaxRecharge = 100000000;

// Paying is open to the payment and the purchasing right.
const RightNeed kPayers{rights::payment, rights::purchase};

rpc::Record msgReply(const QString& msg)
{
    rpc::Table t;
    t.fields = {{u"Msg"_s, FieldType::String, 200}};
    t.rows.append({rpc::Value(msg)});
    return okReply({t});
}

rpc::Record resultReply(bool ok, const QString& message = {})
{
    rpc::Record r;
    r.set(u"Result"_s, ok);
    if (!message.isEmpty())
        r.set(u"Message"_s, message);
    return r;
}

// The creation day range: "Fromdate" to the day before "Todate".
void dayRange(CallContext& c, QStringList& conds, QVariantList& values)
{
    const QDate from = lists::isoDate(c.params, u"Fromdate"_s);
    const QDate to = lists::isoDate(c.params, u"Todate"_s);
    conds << u"r.Credate >= ?"_s << u"r.Credate < ?"_s;
    values << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
}

// What an order still owes (nullopt: not the caller's, or closed).
struct OrderDue {
    bool found = false;
    bool open = false;
    Money due;
    QString docNum;
};
OrderDue orderDue(CallContext& c, const QString& orderId, bool lock = false)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT Status, PchStats, COALESCE(PayStats, 0), PayMoney, DocNum FROM OPOR "
                       u"WHERE DocEntry = ? AND CorpGUID = ?"_s
                           + (lock ? forUpdate(c.db) : QString()),
                       {orderId, c.session.corpGuid});
    OrderDue d;
    if (!q.next())
        return d;
    d.found = true;
    d.open = q.value(0).toString() == enquiry::codes::recLive
             && q.value(1).toString() != enquiry::codes::pstCancelled;
    d.due = q.value(2).toInt() == 1 ? Money() : moneyFromSql(q.value(3)).value_or(Money());
    d.docNum = q.value(4).toString();
    return d;
}

rpc::Table recordTable(const QString& id, int payStat)
{
    rpc::Table t;
    t.fields = {{u"DatarowID"_s, FieldType::String, 36}, {u"PayStat"_s, FieldType::Integer, 0}};
    t.rows.append({rpc::Value(id), rpc::Value(qint64(payStat))});
    return t;
}

// ---- 1, 2: the records of a date range ------------------------------------------------------------------------

rpc::Record countRecords(CallContext& c)
{
    try {
        QStringList conds{u"r.CorpGUID = ?"_s};
        QVariantList values{c.session.corpGuid};
        dayRange(c, conds, values);
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) FROM OPAY r WHERE "_s + conds.join(u" AND "_s), values);
        rpc::Table t;
        t.fields = {{u"CountNum"_s, FieldType::Integer, 0}};
        t.rows.append({rpc::Value(q.next() ? q.value(0).toLongLong() : qint64(0))});
        return okReply({t});
    } catch (const lists::BadParam& bad) {
        return failReply(lists::badParamText(bad.key));
    }
}

rpc::Record recordPage(CallContext& c)
{
    try {
        QStringList conds{u"r.CorpGUID = ?"_s};
        QVariantList values{c.session.corpGuid};
        dayRange(c, conds, values);
        const lists::PageWindow w = lists::pageWindow(c.params, kMaxPage);
        values << w.limit << w.offset;
        // The page's records are found first, by the index alone; only they are read whole and looked up in the
        // orders (a far page would otherwise read every record before it with its order). The page and the
        // company's users go to PostgreSQL in one round trip.
        const QString newestFirst = u"ORDER BY r.Credate DESC, r.DatarowID DESC"_s;
        ReadBatch batch(c.db);
        batch.add(u"SELECT r.DatarowID, r.PurchaseID, COALESCE(o.DocNum, '') AS DocNum, r.OrderAmount, r.Kind, "
                  u"r.SubKind, r.PayStat, r.CreMan, r.BankID, r.PayAmount, r.DealID, r.DealTime, r.Credate "
                  u"FROM "_s
                      + lists::pageOfRows(u"OPAY"_s, u"r"_s, u"DatarowID"_s, conds.join(u" AND "_s), newestFirst)
                      + u" LEFT JOIN OPOR o ON o.DocEntry = r.PurchaseID AND o.CorpGUID = r.CorpGUID "_s + newestFirst,
                  values);
        batch.add(u"SELECT UserGUID AS DocEntry, UserShowName AS ShowName FROM Users WHERE CorpGUID = ? "
                  u"ORDER BY UserGUID"_s,
                  {c.session.corpGuid});
        QSqlQuery q = batch.next();
        const rpc::Table records = tableFromQuery(q, c.registry, kRecords);
        QSqlQuery users = batch.next();
        return okReply({records, tableFromQuery(users, c.registry)});
    } catch (const lists::BadParam& bad) {
        return failReply(lists::badParamText(bad.key));
    }
}

// ---- 4: a payment record ----------------------------------------------------------------------------------------

rpc::Record createRecord(CallContext& c)
{
    const ParamText& p = c.params;
    const QString id = p.value(u"DatarowID").trimmed().toUpper();
    const QString subKind = p.value(u"SubKind").trimmed();
    const QString orderId = p.value(u"PurchaseID").trimmed().toUpper();
    const std::optional<Money> asked = Money::parse(p.value(u"OrderAmount"));
    if (!isGuidText(id) || (subKind != u"0" && subKind != u"1") || (!orderId.isEmpty() && !isGuidText(orderId)))
        return failReply(text::badInput);

    WriteTransaction t(c.db);
    QSqlQuery existing = exec(c.db, u"SELECT CorpGUID, PayStat FROM OPAY WHERE DatarowID = ?"_s, {id});
    if (existing.next()) {
        if (existing.value(0).toString() != c.session.corpGuid)
            return failReply(text::badInput);
        return okReply({recordTable(id, existing.value(1).toInt())});
    }
    existing.finish();

    Money amount;
    if (!orderId.isEmpty()) {
        const OrderDue d = orderDue(c, orderId, true);
        if (!d.found)
            return failReply(text::noOrder);
        if (!d.open)
            return failReply(text::orderClosed);
        if (d.due <= Money())
            return okReply({recordTable(id, statPaid)});
        amount = d.due;
    } else {
        if (!asked || *asked > Money::fromInteger(kMaxRecharge))
            return failReply(text::badInput);
        // What is recorded is the amount in fen: one that rounds to nothing is no recharge.
        amount = asked->rounded(2);
        if (amount <= Money())
            return failReply(text::rechargeNotPositive);
    }
    exec(c.db,
         u"INSERT INTO OPAY (DatarowID, CorpGUID, PurchaseID, OrderAmount, Kind, SubKind, PayStat, CreMan, BankID, "
         u"PayAmount, DealID, DealTime, Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', 0, '', NULL, ?)"_s,
         {id, c.session.corpGuid, orderId, moneyToSql(amount), orderId.isEmpty() ? kindRecharge : kindOrder,
          subKind.toInt(), statOpen, c.session.userGuid, nowText()});
    t.commit();
    return okReply({recordTable(id, statOpen)});
}

// ---- 6: pay an order from the balance --------------------------------------------------------------------------

rpc::Record payFromBalance(CallContext& c)
{
    const QString orderId = c.params.value(u"PurchaseID").trimmed().toUpper();
    if (!isGuidText(orderId))
        return failReply(text::badInput);

    // The order's row is locked before its state is read: a second payment, a confirmation of an online payment
    // or a cancellation of the same order waits and then sees this one.
    WriteTransaction t(c.db);
    const OrderDue d = orderDue(c, orderId, true);
    if (!d.found)
        return msgReply(text::noOrder);
    if (!d.open)
        return msgReply(text::orderClosed);
    if (d.due <= Money())
        return msgReply(text::alreadyPaid);
    QSqlQuery paid = exec(c.db,
                          u"UPDATE OPOR SET PayStats = 1, OthrPay = COALESCE(OthrPay, 0) + ?, PayMoney = 0 "
                          u"WHERE DocEntry = ? AND CorpGUID = ? AND COALESCE(PayStats, 0) <> 1"_s,
                          {moneyToSql(d.due), orderId, c.session.corpGuid});
    if (paid.numRowsAffected() != 1)
        return msgReply(text::alreadyPaid);
    paid.finish();
    closeOpenRecords(c.db, c.session.corpGuid, orderId);
    balance::Move move;
    move.corp = c.session.corpGuid;
    move.once = balance::once::balancePayment;
    move.direction = balance::Direction::Lower;
    move.amount = d.due;
    move.eventKind = u"余额支付"_s;
    move.remark = u"采购单【"_s + d.docNum + u"】余额支付"_s;
    move.linkKind = balance::linkOrder;
    move.linkId = orderId;
    move.user = c.session.userGuid;
    const balance::MoveOutcome out = balance::moveBalance(c.db, move);
    if (out.result == balance::MoveResult::Insufficient)
        return msgReply(text::noBalance);
    if (out.result == balance::MoveResult::AlreadyApplied)
        return msgReply(text::alreadyPaid);
    if (out.result != balance::MoveResult::Applied)
        return failReply(text::badInput);
    t.commit();
    return msgReply(text::balancePaid);
}

// ---- 7: delete a record that did not succeed -------------------------------------------------------------------

rpc::Record deleteRecord(CallContext& c)
{
    const QString id = c.params.value(u"DatarowID").trimmed().toUpper();
    if (!isGuidText(id))
        return resultReply(false, text::badInput);
    WriteTransaction t(c.db);
    QSqlQuery q = exec(c.db, u"SELECT PayStat FROM OPAY WHERE DatarowID = ? AND CorpGUID = ?"_s + forUpdate(c.db),
                       {id, c.session.corpGuid});
    if (!q.next())
        return resultReply(false, text::noRecord);
    q.finish();
    QSqlQuery d = exec(c.db, u"DELETE FROM OPAY WHERE DatarowID = ? AND CorpGUID = ? AND PayStat <> ?"_s,
                       {id, c.session.corpGuid, statPaid});
    if (d.numRowsAffected() != 1)
        return resultReply(false, text::recordPaid);
    t.commit();
    return resultReply(true);
}

// ---- "GetPurchaseDocumentsNew" 9: the transfer note of an order ------------------------------------------------

rpc::Record saveTransferNote(CallContext& c)
{
    const QString orderId = c.params.value(u"DocEntry").trimmed().toUpper();
    const QString note = c.params.text(u"PayBak").trimmed();
    if (!isGuidText(orderId))
        return resultReply(false, text::badInput);
    if (note.isEmpty() || note.size() > 199)
        return resultReply(false, text::noNote);
    WriteTransaction t(c.db);
    if (!orderDue(c, orderId).found)
        return resultReply(false, text::noOrder);
    exec(c.db,
         u"INSERT INTO OPBK (DocEntry, CorpGUID, PayBak, CreMan, Credate) VALUES (?, ?, ?, ?, ?) "
         u"ON CONFLICT (DocEntry) DO UPDATE SET PayBak = excluded.PayBak, CreMan = excluded.CreMan, "
         u"Credate = excluded.Credate"_s,
         {orderId, c.session.corpGuid, note, c.session.userGuid, nowText()});
    t.commit();
    return resultReply(true);
}

}  // namespace

int closeOpenRecords(QSqlDatabase db, const QString& corp, const QString& orderId)
{
    QSqlQuery q = exec(db, u"UPDATE OPAY SET PayStat = ? WHERE CorpGUID = ? AND PurchaseID = ? AND PayStat = ?"_s,
                       {statFailed, corp, orderId, statOpen});
    return q.numRowsAffected();
}

}  // namespace payment

void registerPaymentArea(Registry& r)
{
    using namespace payment;
    using namespace Qt::StringLiterals;
    const auto G = FieldType::Guid;
    const auto S = FieldType::String;
    const auto I = FieldType::Integer;
    const auto D = FieldType::DateTime;
    const auto C = FieldType::Currency;
    r.addTable({kRecords,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"PurchaseID"_s, S, 36},
                 {u"OrderAmount"_s, C, 0},
                 {u"Kind"_s, I, 0},
                 {u"SubKind"_s, I, 0},
                 {u"PayStat"_s, I, 0},
                 {u"CreMan"_s, G, 36},
                 {u"BankID"_s, S, 20},
                 {u"PayAmount"_s, C, 0},
                 {u"DealID"_s, S, 50},
                 {u"DealTime"_s, D, 0},
                 {u"Credate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"DROP INDEX IF EXISTS IX_OPAY_Corp"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OPAY_Page ON OPAY (CorpGUID, Credate, DatarowID)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OPAY_Order ON OPAY (CorpGUID, PurchaseID)"_s,
                 // The account book's paid records of a range of days, in the order they were paid.
                 u"CREATE INDEX IF NOT EXISTS IX_OPAY_Paid ON OPAY (CorpGUID, PayStat, DealTime, DatarowID)"_s}});
    r.addTable({kTransferNotes,
                {{u"DocEntry"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"PayBak"_s, FieldType::Memo, 0},
                 {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {}});
    balance::registerLedger(r);
    r.addBusiness(payment::kBusiness, 1, &countRecords, rights::payment);
    r.addBusiness(payment::kBusiness, 2, &recordPage, rights::payment);
    r.addBusiness(payment::kBusiness, 4, &createRecord, kPayers);
    r.addBusiness(payment::kBusiness, 6, &payFromBalance, kPayers);
    r.addBusiness(payment::kBusiness, 7, &deleteRecord, rights::payment);
    r.addBusiness(u"GetPurchaseDocumentsNew"_s, 9, &saveTransferNote, kPayers);
    r.addDemoSeed(&seedPaymentDemo);
}

}  // namespace server
