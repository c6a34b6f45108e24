// The dashboard's all-time figures kept as running totals by the database.
//
// Counted over every line a company ever had, these figures took seconds on a cold database once the company had
// years of orders. The database keeps them instead, in the same transaction as each write that moves them, so that
// no writer (the generic save, the solutions, cancellations, deliveries, seeds, an operator's SQL) can forget to:
// - DashOwner (company, owner): the company's purchased lines for that owner (COALESCE(KQOwnID, '')) and their
//   amount. TotalMoney adds the amounts up; InCarCom counts the owners other than '' with a line.
// - DashPart (company, enquiry part): the company's quotations of the part, its purchased lines of the part, and
//   whether the part itself is live (not voided or deleted). TotalPri counts the live parts with a quotation;
//   TotalPart those of them with a purchased line as well.
// A purchased line is a live line of a live order whose state (the line's own where set, otherwise the order's) is
// not "cancelled". Each column is a plain sum of what every row of the followed tables contributes, so a trigger
// takes away what the old row gave and adds what the new one gives; a row of the totals is made at its first
// contribution and never needs deleting.
//
// PostgreSQL runs writers side by side: an upsert locks the counter row it adds to and adds to its newest value,
// so concurrent additions add up. What a line gives depends on its order as well, so a write of a line and a change
// of its order's state are kept apart by a lock of that order's key (held to the end of the transaction; orders
// share 1024 keys, so that a statement writing years of orders does not fill the server's lock table); whichever
// comes second then reads what the first committed. Deadlocks between them are answered 40P01, and the call is
// run again.

#include "server/areas/DashboardTotals.h"

#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchasingArea.h"

#include <QSqlQuery>
#include <QStringList>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace enquiry::codes;

QString literal(const QString& text)
{
    return u"'"_s + text + u"'"_s;
}

// Line `l` of order `o` is a purchased part.
QString purchased(const QString& l, const QString& o)
{
    return u"(%2.Status IS NULL OR %2.Status <> %3) AND (%1.Status IS NULL OR %1.Status <> %3) "
           u"AND COALESCE(NULLIF(%1.PchStats, ''), %2.PchStats, '') <> %4"_s.arg(l, o, literal(recVoided),
                                                                                 literal(pstCancelled));
}

const QString kAddToOwner = u" ON CONFLICT (CorpGUID, Owner) DO UPDATE SET Lines = DashOwner.Lines + excluded.Lines, "
                            u"Amount = DashOwner.Amount + excluded.Amount"_s;
const QString kAddToPart = u" ON CONFLICT (CorpGUID, Part) DO UPDATE SET Quotes = DashPart.Quotes + excluded.Quotes, "
                           u"Bought = DashPart.Bought + excluded.Bought, Live = DashPart.Live + excluded.Live"_s;
const QString kOwnerColumns = u"INSERT INTO DashOwner (CorpGUID, Owner, Lines, Amount) "_s;
const QString kPartColumns = u"INSERT INTO DashPart (CorpGUID, Part, Quotes, Bought, Live) "_s;

// What a row `r` of a followed table (NEW or OLD in a trigger) gives to the totals, times `sign` ("1" adds it,
// "-1" takes it away).
using Change = QStringList (*)(const QString& r, const QString& sign);

// A line, as its order stands now.
QStringList lineChange(const QString& r, const QString& sign)
{
    const QString order =
        u" FROM OPOR o WHERE o.CorpGUID = %1.CorpGUID AND o.DocEntry = %1.DocEntry AND "_s.arg(r) + purchased(r, u"o"_s);
    return {kOwnerColumns + u"SELECT %1.CorpGUID, COALESCE(%1.KQOwnID, ''), %2, %2 * COALESCE(%1.LineTotal, 0)"_s.arg(r, sign)
                + order + kAddToOwner,
            kPartColumns + u"SELECT %1.CorpGUID, %1.InqPartID, 0, %2, 0"_s.arg(r, sign) + order
                + u" AND %1.InqPartID IS NOT NULL"_s.arg(r) + kAddToPart};
}

// An order: its lines, as they stand now, in the state of the order row `r`.
QStringList orderChange(const QString& r, const QString& sign)
{
    const QString lines =
        u" FROM POR1 l WHERE l.CorpGUID = %1.CorpGUID AND l.DocEntry = %1.DocEntry AND "_s.arg(r) + purchased(u"l"_s, r);
    return {kOwnerColumns + u"SELECT l.CorpGUID, COALESCE(l.KQOwnID, ''), %1 * COUNT(*), %1 * COALESCE(SUM(l.LineTotal), 0)"_s.arg(sign)
                + lines + u" GROUP BY l.CorpGUID, COALESCE(l.KQOwnID, '')"_s + kAddToOwner,
            kPartColumns + u"SELECT l.CorpGUID, l.InqPartID, 0, %1 * COUNT(*), 0"_s.arg(sign) + lines
                + u" AND l.InqPartID IS NOT NULL GROUP BY l.CorpGUID, l.InqPartID"_s + kAddToPart};
}

// A quotation of an enquiry part (its DocEntry names the part).
QStringList quoteChange(const QString& r, const QString& sign)
{
    return {kPartColumns + u"SELECT %1.CorpGUID, %1.DocEntry, %2, 0, 0 WHERE %1.CorpGUID IS NOT NULL "
                           u"AND %1.DocEntry IS NOT NULL"_s.arg(r, sign) + kAddToPart};
}

// An enquiry part.
QStringList partChange(const QString& r, const QString& sign)
{
    return {kPartColumns
            + u"SELECT %1.CorpGUID, %1.DocEntry, 0, 0, %2 WHERE %1.CorpGUID IS NOT NULL AND %1.DocEntry IS NOT NULL "
              u"AND (%1.Status IS NULL OR %1.Status NOT IN (%3, %4))"_s.arg(r, sign, literal(recVoided), literal(recDeleted))
            + kAddToPart};
}

struct Followed {
    QString table;
    QStringList columns;  // what the totals read of a row
    Change change;
    bool byOrder;         // what it gives depends on an order (the lock of the order's key)
};

QList<Followed> followed()
{
    return {{purchasing::kOrderLines,
             {u"CorpGUID"_s, u"DocEntry"_s, u"Status"_s, u"PchStats"_s, u"KQOwnID"_s, u"LineTotal"_s, u"InqPartID"_s},
             &lineChange,
             true},
            {purchasing::kOrders, {u"CorpGUID"_s, u"DocEntry"_s, u"Status"_s, u"PchStats"_s}, &orderChange, true},
            {enquiry::kQuotes, {u"CorpGUID"_s, u"DocEntry"_s}, &quoteChange, false},
            {enquiry::kLines, {u"CorpGUID"_s, u"DocEntry"_s, u"Status"_s}, &partChange, false}};
}

// An update that changes none of what the totals read of a row gives nothing to change.
QString changedWhen(const Followed& f, const QString& differs)
{
    QStringList any;
    for (const QString& c : f.columns)
        any << u"OLD.%1 %2 NEW.%1"_s.arg(c, differs);
    return any.join(u" OR "_s);
}

QString body(const Followed& f, const QString& r, const QString& sign, const QString& lock)
{
    QStringList statements;
    if (!lock.isEmpty() && f.byOrder)
        statements << lock.arg(r);
    statements << f.change(r, sign);
    return statements.join(u"; "_s) + u";"_s;
}

void makeSqliteTriggers(QSqlDatabase& db, const Followed& f)
{
    const QString name = u"DashTotals_"_s + f.table;
    exec(db, u"CREATE TRIGGER %1_Added AFTER INSERT ON %2 BEGIN %3 END"_s.arg(name, f.table, body(f, u"NEW"_s, u"1"_s, {})));
    exec(db,
         u"CREATE TRIGGER %1_Removed AFTER DELETE ON %2 BEGIN %3 END"_s.arg(name, f.table, body(f, u"OLD"_s, u"-1"_s, {})));
    exec(db, u"CREATE TRIGGER %1_Changed AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 %6 END"_s.arg(
                 name, f.columns.join(u", "_s), f.table, changedWhen(f, u"IS NOT"_s),
                 body(f, u"OLD"_s, u"-1"_s, {}), body(f, u"NEW"_s, u"1"_s, {})));
}

void makePostgresTriggers(QSqlDatabase& db, const Followed& f)
{
    const QString name = u"DashTotals_"_s + f.table;
    // The key of the order a line or an order row belongs to, locked to the end of the transaction (a NULL key
    // gives nothing and locks nothing). Each key held takes a place in the server's lock table until the end of the
    // transaction, and that table has room for a few thousand: so orders share 1024 keys, and a statement that writes
    // years of orders at once holds 1024 at most. Two orders of one key wait for each other, which costs a moment
    // and changes no total.
    const QString lock = u"PERFORM pg_advisory_xact_lock(hashtextextended('DashTotals/' || %1.CorpGUID || '/' "
                         u"|| %1.DocEntry, 0) & 1023)"_s;
    exec(db, u"CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN "
             u"IF TG_OP <> 'INSERT' THEN %2 END IF; IF TG_OP <> 'DELETE' THEN %3 END IF; RETURN NULL; END $body$"_s.arg(
                 name, body(f, u"OLD"_s, u"-1"_s, lock), body(f, u"NEW"_s, u"1"_s, lock)));
    exec(db, u"DROP TRIGGER IF EXISTS %1_Added ON %2"_s.arg(name, f.table));
    exec(db, u"DROP TRIGGER IF EXISTS %1_Changed ON %2"_s.arg(name, f.table));
    exec(db, u"CREATE TRIGGER %1_Added AFTER INSERT OR DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()"_s.arg(name, f.table));
    exec(db, u"CREATE TRIGGER %1_Changed AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN (%4) EXECUTE FUNCTION %1()"_s.arg(
                 name, f.columns.join(u", "_s), f.table, changedWhen(f, u"IS DISTINCT FROM"_s)));
}

// The tables, their triggers, and the totals of the documents the database holds already (the triggers come first:
// on PostgreSQL making them waits for the writers of the tables and holds off new ones until this commits).
void makeTotals(QSqlDatabase& db)
{
    const bool pg = dialectOf(db) == Dialect::PostgreSQL;
    exec(db, u"CREATE TABLE IF NOT EXISTS DashOwner (CorpGUID TEXT NOT NULL, Owner TEXT NOT NULL, Lines BIGINT NOT NULL, "
             u"Amount BIGINT NOT NULL, PRIMARY KEY (CorpGUID, Owner))"_s);
    exec(db, u"CREATE TABLE IF NOT EXISTS DashPart (CorpGUID TEXT NOT NULL, Part TEXT NOT NULL, Quotes BIGINT NOT NULL, "
             u"Bought BIGINT NOT NULL, Live BIGINT NOT NULL, PRIMARY KEY (CorpGUID, Part))"_s);
    // The quoted live parts of a company, read without the parts that never were.
    exec(db, u"CREATE INDEX IF NOT EXISTS IX_DashPart_Quoted ON DashPart (CorpGUID, Bought, Quotes, Live) "
             u"WHERE Quotes > 0 AND Live > 0"_s);
    for (const Followed& f : followed()) {
        if (pg)
            makePostgresTriggers(db, f);
        else
            makeSqliteTriggers(db, f);
    }
    exec(db, u"DELETE FROM DashOwner"_s);
    exec(db, u"DELETE FROM DashPart"_s);
    const QString lines = u" FROM POR1 l JOIN OPOR o ON o.CorpGUID = l.CorpGUID AND o.DocEntry = l.DocEntry WHERE "_s
                          + purchased(u"l"_s, u"o"_s);
    exec(db, kOwnerColumns + u"SELECT l.CorpGUID, COALESCE(l.KQOwnID, ''), COUNT(*), COALESCE(SUM(l.LineTotal), 0)"_s
                 + lines + u" GROUP BY l.CorpGUID, COALESCE(l.KQOwnID, '')"_s);
    exec(db, kPartColumns + u"SELECT c, p, SUM(q), SUM(b), SUM(v) FROM ("
                            u"SELECT CorpGUID AS c, DocEntry AS p, 1 AS q, 0 AS b, 0 AS v FROM OIPQ "
                            u"WHERE CorpGUID IS NOT NULL AND DocEntry IS NOT NULL "
                            u"UNION ALL SELECT l.CorpGUID, l.InqPartID, 0, 1, 0"_s
                 + lines
                 + u" AND l.InqPartID IS NOT NULL UNION ALL SELECT CorpGUID, DocEntry, 0, 0, 1 FROM OIPD "
                   u"WHERE CorpGUID IS NOT NULL AND DocEntry IS NOT NULL AND (Status IS NULL OR Status NOT IN (%1, %2))) x "
                   u"GROUP BY c, p"_s.arg(literal(recVoided), literal(recDeleted)));
}

}  // namespace

void registerDashboardTotals(Registry& r)
{
    for (const QString& t : {purchasing::kOrders, purchasing::kOrderLines, enquiry::kLines, enquiry::kQuotes})
        if (!r.table(t))
            return;
    r.addMigration({u"dashboard"_s, 1, {}, &makeTotals});
}

DashboardTotals dashboardTotals(QSqlDatabase db, const QString& corp)
{
    DashboardTotals out;
    QSqlQuery owners = exec(db,
                            u"SELECT CAST(COALESCE(SUM(Amount), 0) AS BIGINT), "
                            u"COALESCE(SUM(CASE WHEN Owner <> '' AND Lines > 0 THEN 1 ELSE 0 END), 0) "
                            u"FROM DashOwner WHERE CorpGUID = ?"_s,
                            {corp});
    if (owners.next()) {
        out.amount = moneyFromSql(owners.value(0)).value_or(Money());
        out.owners = owners.value(1).toLongLong();
    }
    owners.finish();
    QSqlQuery parts = exec(db,
                           u"SELECT COUNT(*), COALESCE(SUM(CASE WHEN Bought > 0 THEN 1 ELSE 0 END), 0) FROM DashPart "
                           u"WHERE CorpGUID = ? AND Quotes > 0 AND Live > 0"_s,
                           {corp});
    if (parts.next()) {
        out.quoted = parts.value(0).toLongLong();
        out.dealt = parts.value(1).toLongLong();
    }
    return out;
}

}  // namespace server
