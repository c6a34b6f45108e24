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
// not "cancelled". Each column is a plain sum of what every row of the followed tables contributes, so a write adds
// what its new rows give and takes away what its old rows gave; a row of the totals is made at its first
// contribution and never needs deleting.
//
// SQLite runs a trigger per row, which costs it little. A replacement ("INSERT OR REPLACE", or "UPDATE OR REPLACE"
// of a key onto another row's) removes the row it replaces without running the delete triggers (unless the writing
// connection turned on recursive triggers, which a tool's connection may or may not have done): the row about to be
// replaced is put aside before the write, and the write takes away what it gave. A delete trigger that did run takes
// the row back from there, so either way it is taken away once.
//
// PostgreSQL runs a trigger per statement over the rows the statement wrote (its transition tables): a trigger per
// row added to the same counter row once per line, and a statement of a hundred thousand lines spent most of its
// time walking the counter row's earlier versions. Even once per statement, rewriting a counter row per enquiry
// part the statement touched cost a bulk delete (which itself only marks rows) five times the delete. So a
// statement only appends what it gives, one row per total it moves, to a log beside each table of totals
// (DashOwnerLog, DashPartLog: no key, no index, no lock taken on anything there), and whoever reads the totals
// first folds the log into them: it deletes the log rows it sees, returning them, and adds them up into the
// counter rows in the same statement. A log row is added once however many fold at once (a row another fold
// deleted meanwhile is passed over), and folds take their turn on one lock, so that a fold and the count made
// again at start never meet. What a line gives depends on its order as well, so a write of a line and a change of
// its order's state are kept apart by a lock of that order's key (held to the end of the transaction; orders share
// 1024 keys, taken in order, so that a statement writing years of orders does not fill the server's lock table);
// whichever comes second then reads what the first committed. Deadlocks between transactions that write in several
// statements are answered 40P01, and the call is run again.
//
// At every start the tables, their triggers and a marker row in each table (gone when the table was emptied; a
// company without documents has no row and needs none) are looked at; whatever is missing is made again and the
// totals are counted again from the documents (the logs emptied). Tables dropped under a running server are made and
// counted again by the first call that meets them gone (on PostgreSQL a trigger lets the write through meanwhile,
// and the next read of the totals finds them gone).

#include "server/areas/DashboardTotals.h"

#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchasingArea.h"

#include <QCryptographicHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QtEndian>

#include <limits>
#include <optional>
#include <utility>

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

// A table of totals: the key of a row and the counts it adds up; on PostgreSQL the log of what writes gave to it.
struct Totals {
    QString table;
    QStringList keys;
    QStringList counts;

    QString log() const { return table + u"Log"_s; }
    // The table of totals (one row per key) or its log (a row per statement and key).
    QString create(bool asLog) const
    {
        QStringList columns;
        for (const QString& k : keys)
            columns << k + u" TEXT NOT NULL"_s;
        for (const QString& c : counts)
            columns << c + u" BIGINT NOT NULL"_s;
        if (!asLog)
            columns << u"PRIMARY KEY ("_s + keys.join(u", "_s) + u")"_s;
        return u"CREATE TABLE IF NOT EXISTS %1 (%2)"_s.arg(asLog ? log() : table, columns.join(u", "_s));
    }
};
const Totals kOwner{u"DashOwner"_s, {u"CorpGUID"_s, u"Owner"_s}, {u"Lines"_s, u"Amount"_s}};
const Totals kPart{u"DashPart"_s, {u"CorpGUID"_s, u"Part"_s}, {u"Quotes"_s, u"Bought"_s, u"Live"_s}};

// Rows of a followed table, named `r` in what they give: the row of a row trigger (`set` empty, `r` is NEW or OLD)
// or a set of rows (`set` a query, `r` its name).
struct Rows {
    QString r;
    QString set;
};

// A query of what `rows` give to a table of totals: the row's key and its counts (v0, v1, …), from the rows and the
// other tables `joined`, where `where` holds.
QString gift(const QStringList& values, const Rows& rows, const QString& joined, const QString& where)
{
    QStringList named, from;
    for (qsizetype i = 0; i < values.size(); ++i)
        named << values[i] + u" AS v"_s + QString::number(i);
    if (!rows.set.isEmpty())
        from << u"("_s + rows.set + u") "_s + rows.r;
    if (!joined.isEmpty())
        from << joined;
    return u"SELECT "_s + named.join(u", "_s) + (from.isEmpty() ? QString() : u" FROM "_s + from.join(u", "_s))
           + u" WHERE "_s + where;
}

// What rows of a followed table give to a table of totals, times `sign` ("1" adds it, "-1" takes it away).
using Gives = QString (*)(const Rows& rows, const QString& sign);

// The purchased lines rows give, times `sign`: company (v0), owner (v1), amount (v2), enquiry part (v3) and the sign
// (v4). A line gives itself, as its order stands now.
QString lineOrder(const QString& r)
{
    return u"o.CorpGUID = %1.CorpGUID AND o.DocEntry = %1.DocEntry AND "_s.arg(r) + purchased(r, u"o"_s);
}

QString lineLines(const Rows& w, const QString& sign)
{
    return gift({w.r + u".CorpGUID"_s, w.r + u".KQOwnID"_s, w.r + u".LineTotal"_s, w.r + u".InqPartID"_s, sign}, w,
                u"OPOR o"_s, lineOrder(w.r));
}

// An order gives its lines, as they stand now, in the state of the order row.
QString orderLines(const Rows& w, const QString& sign)
{
    return gift({u"l.CorpGUID"_s, u"l.KQOwnID"_s, u"l.LineTotal"_s, u"l.InqPartID"_s, sign}, w, u"POR1 l"_s,
                u"l.CorpGUID = %1.CorpGUID AND l.DocEntry = %1.DocEntry AND "_s.arg(w.r) + purchased(u"l"_s, w.r));
}

// What purchased lines (the query or table `lines`) give to the owners and to the enquiry parts.
QString linesToOwner(const QString& lines)
{
    return u"SELECT x.v0 AS v0, COALESCE(x.v1, '') AS v1, x.v4 AS v2, x.v4 * COALESCE(x.v2, 0) AS v3 FROM %1 x"_s.arg(
        lines);
}

QString linesToPart(const QString& lines)
{
    return u"SELECT x.v0 AS v0, x.v3 AS v1, 0 AS v2, x.v4 AS v3, 0 AS v4 FROM %1 x WHERE x.v3 IS NOT NULL"_s.arg(lines);
}

// A quotation of an enquiry part (its DocEntry names the part).
QString quoteToPart(const Rows& w, const QString& sign)
{
    return gift({w.r + u".CorpGUID"_s, w.r + u".DocEntry"_s, sign, u"0"_s, u"0"_s}, w, {},
                u"%1.CorpGUID IS NOT NULL AND %1.DocEntry IS NOT NULL"_s.arg(w.r));
}

// An enquiry part.
QString partToPart(const Rows& w, const QString& sign)
{
    return gift({w.r + u".CorpGUID"_s, w.r + u".DocEntry"_s, u"0"_s, u"0"_s, sign}, w, {},
                u"%1.CorpGUID IS NOT NULL AND %1.DocEntry IS NOT NULL AND (%1.Status IS NULL OR %1.Status NOT IN (%2, %3))"_s
                    .arg(w.r, literal(recVoided), literal(recDeleted)));
}

struct Followed {
    QString table;
    QString key;          // its primary key
    QStringList columns;  // what the totals read of a row
    Gives lines;          // the purchased lines it gives (nullptr: none)
    Gives toPart;         // what it gives to the enquiry parts otherwise
    bool byOrder;         // what it gives depends on an order (the lock of the order's key)

    // The columns a row is put aside with: its key and what the totals read.
    QStringList kept() const { return columns.contains(key) ? columns : QStringList{key} + columns; }
};

QList<Followed> followed()
{
    return {{purchasing::kOrderLines, u"DatarowID"_s,
             {u"CorpGUID"_s, u"DocEntry"_s, u"Status"_s, u"PchStats"_s, u"KQOwnID"_s, u"LineTotal"_s, u"InqPartID"_s},
             &lineLines, nullptr, true},
            {purchasing::kOrders, u"DocEntry"_s, {u"CorpGUID"_s, u"DocEntry"_s, u"Status"_s, u"PchStats"_s},
             &orderLines, nullptr, true},
            {enquiry::kQuotes, u"DatarowID"_s, {u"CorpGUID"_s, u"DocEntry"_s}, nullptr, &quoteToPart, false},
            {enquiry::kLines, u"DocEntry"_s, {u"CorpGUID"_s, u"DocEntry"_s, u"Status"_s}, nullptr, &partToPart, false}};
}

// Where what the queries give goes: added to the rows of the totals, or appended to their log.
enum class Into { Totals, Log };

// Adds what the queries give (each a gift) to a table of totals: one addition per row of the totals, in key order,
// and none where the changes cancel out. Into its log: one row per key the same way, appended.
QString addUp(const Totals& t, const QStringList& gifts, Into into = Into::Totals)
{
    QStringList keys, sums, nonZero, onConflict;
    for (qsizetype i = 0; i < t.keys.size(); ++i)
        keys << u"v"_s + QString::number(i);
    for (qsizetype i = 0; i < t.counts.size(); ++i) {
        const QString sum = u"SUM(v%1)"_s.arg(t.keys.size() + i);
        sums << sum;
        nonZero << sum + u" <> 0"_s;
        onConflict << u"%2 = %1.%2 + excluded.%2"_s.arg(t.table, t.counts[i]);
    }
    if (into == Into::Log)
        return u"INSERT INTO %1 (%2) SELECT %3, %4 FROM (%5) x GROUP BY %3 HAVING %6"_s.arg(
            t.log(), (t.keys + t.counts).join(u", "_s), keys.join(u", "_s), sums.join(u", "_s),
            gifts.join(u" UNION ALL "_s), nonZero.join(u" OR "_s));
    return u"INSERT INTO %1 (%2) SELECT %3, %4 FROM (%5) x WHERE 1 = 1 GROUP BY %3 HAVING %6 ORDER BY %3 "
           u"ON CONFLICT (%7) DO UPDATE SET %8"_s.arg(t.table, (t.keys + t.counts).join(u", "_s), keys.join(u", "_s),
                                                      sums.join(u", "_s), gifts.join(u" UNION ALL "_s),
                                                      nonZero.join(u" OR "_s), t.keys.join(u", "_s),
                                                      onConflict.join(u", "_s));
}

// The statements that take away what the rows `gone` gave and add what the rows `came` give (either may be absent).
// On PostgreSQL the purchased lines they give are found once for both tables of totals.
QStringList additions(const Followed& f, const std::optional<Rows>& gone, const std::optional<Rows>& came, bool pg)
{
    const Gives gives = f.lines ? f.lines : f.toPart;
    QStringList gifts;
    if (gone)
        gifts << gives(*gone, u"-1"_s);
    if (came)
        gifts << gives(*came, u"1"_s);
    const Into into = pg ? Into::Log : Into::Totals;
    if (!f.lines)
        return {addUp(kPart, gifts, into)};
    const QString lines = gifts.join(u" UNION ALL "_s);
    if (pg)
        return {u"WITH lines AS MATERIALIZED (%1), owners AS (%2) %3"_s.arg(
            lines, addUp(kOwner, {linesToOwner(u"lines"_s)}, into), addUp(kPart, {linesToPart(u"lines"_s)}, into))};
    return {addUp(kOwner, {linesToOwner(u"("_s + lines + u")"_s)}), addUp(kPart, {linesToPart(u"("_s + lines + u")"_s)})};
}

// The rows of the totals that tell that a table was counted: emptied, it has none.
QString marker(const Totals& t)
{
    return u"INSERT INTO %1 (%2) VALUES ('', '', %3) ON CONFLICT (%4) DO NOTHING"_s.arg(
        t.table, (t.keys + t.counts).join(u", "_s), QStringList(t.counts.size(), u"0"_s).join(u", "_s),
        t.keys.join(u", "_s));
}

QString replacedTable(const Followed& f)
{
    return u"DashReplaced_"_s + f.table;
}

// What the totals are made of on a database: tables, triggers (with their functions) and the triggers' names.
struct Definitions {
    QStringList tables;
    QStringList triggers;
    QStringList names;  // as the catalogue shows them
};

// An update that changes none of what the totals read of a row gives nothing to change.
QString changedWhen(const Followed& f)
{
    QStringList any;
    for (const QString& c : f.columns)
        any << u"OLD.%1 IS NOT NEW.%1"_s.arg(c);
    return any.join(u" OR "_s);
}

void sqliteTriggers(const Followed& f, Definitions& out)
{
    const QString name = u"DashTotals_"_s + f.table;
    const QString aside = replacedTable(f);
    const QString kept = f.kept().join(u", "_s);
    const auto body = [](const QStringList& statements) -> QString { return statements.join(u"; "_s) + u";"_s; };
    out.tables << u"CREATE TABLE IF NOT EXISTS %1 (%2)"_s.arg(aside, kept);
    // The row an insert replaces, or an update of a key moves onto, if any (what was put aside for a write that
    // did not happen goes first).
    const QString putAside = u"DELETE FROM %1; INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 = NEW.%4;"_s.arg(
        aside, kept, f.table, f.key);
    const QString rekeyed = u"NEW.%1 IS NOT OLD.%1"_s.arg(f.key);
    out.triggers << u"CREATE TRIGGER %1_Replacing BEFORE INSERT ON %2 BEGIN %3 END"_s.arg(name, f.table, putAside)
                 << u"CREATE TRIGGER %1_Rekeying BEFORE UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END"_s.arg(
                        name, f.key, f.table, rekeyed, putAside);
    const Rows replaced{u"r"_s, u"SELECT * FROM %1 WHERE %2 = NEW.%2"_s.arg(aside, f.key)};
    const QString forget = u"DELETE FROM %1 WHERE %2 = %3.%2"_s;
    out.triggers << u"CREATE TRIGGER %1_Added AFTER INSERT ON %2 BEGIN %3 END"_s.arg(
        name, f.table, body(additions(f, replaced, Rows{u"NEW"_s, {}}, false) << forget.arg(aside, f.key, u"NEW"_s)));
    out.triggers << u"CREATE TRIGGER %1_Rekeyed AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END"_s.arg(
        name, f.key, f.table, rekeyed,
        body(additions(f, replaced, std::nullopt, false) << forget.arg(aside, f.key, u"NEW"_s)));
    out.triggers << u"CREATE TRIGGER %1_Removed AFTER DELETE ON %2 BEGIN %3 END"_s.arg(
        name, f.table, body(additions(f, Rows{u"OLD"_s, {}}, std::nullopt, false) << forget.arg(aside, f.key, u"OLD"_s)));
    out.triggers << u"CREATE TRIGGER %1_Changed AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END"_s.arg(
        name, f.columns.join(u", "_s), f.table, changedWhen(f), body(additions(f, Rows{u"OLD"_s, {}}, Rows{u"NEW"_s, {}}, false)));
    for (const QString& event : {u"Replacing"_s, u"Rekeying"_s, u"Added"_s, u"Rekeyed"_s, u"Removed"_s, u"Changed"_s})
        out.names << name + u"_"_s + event;
}

// The statements of a statement's trigger on PostgreSQL: the rows it took away (`gone`) and those it wrote (`came`),
// as queries over its transition tables.
QString postgresAdditions(const Followed& f, const QString& gone, const QString& came)
{
    QStringList statements;
    if (f.byOrder) {
        // The keys of the orders written, each locked once, in order: two statements that write the same orders
        // wait for each other rather than each holding a key the other needs.
        QStringList sets;
        for (const QString& s : {gone, came})
            if (!s.isEmpty())
                sets << u"SELECT DISTINCT r.CorpGUID, r.DocEntry FROM (%1) r"_s.arg(s);
        statements << u"FOR k IN SELECT DISTINCT hashtextextended('DashTotals/' || w.CorpGUID || '/' || w.DocEntry, 0) "
                      u"& 1023 FROM (%1) w WHERE w.CorpGUID IS NOT NULL AND w.DocEntry IS NOT NULL ORDER BY 1 LOOP "
                      u"PERFORM pg_advisory_xact_lock(k); END LOOP"_s.arg(sets.join(u" UNION "_s));
    }
    const auto rows = [](const QString& s) { return s.isEmpty() ? std::nullopt : std::optional(Rows{u"r"_s, s}); };
    statements << additions(f, rows(gone), rows(came), true);
    return statements.join(u"; "_s) + u";"_s;
}

void postgresTriggers(const Followed& f, Definitions& out)
{
    const QString name = u"DashTotals_"_s + f.table;
    const QString columns = f.columns.join(u", "_s);
    const QString all = u"SELECT %1 FROM %2"_s;
    // An update: the rows whose counted columns changed, as the multiset difference of the rows before and after.
    const QString before = u"SELECT %1 FROM DashOld EXCEPT ALL SELECT %1 FROM DashNew"_s.arg(columns);
    const QString after = u"SELECT %1 FROM DashNew EXCEPT ALL SELECT %1 FROM DashOld"_s.arg(columns);
    out.triggers << u"CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ DECLARE k BIGINT; BEGIN "
                    u"IF to_regclass('%5') IS NULL OR to_regclass('%6') IS NULL THEN RETURN NULL; END IF; "
                    u"IF TG_OP = 'INSERT' THEN %2 ELSIF TG_OP = 'DELETE' THEN %3 ELSE %4 END IF; "
                    u"RETURN NULL; END $body$"_s.arg(name, postgresAdditions(f, {}, all.arg(columns, u"DashNew"_s)),
                                                      postgresAdditions(f, all.arg(columns, u"DashOld"_s), {}),
                                                      postgresAdditions(f, before, after), kOwner.log().toLower(),
                                                      kPart.log().toLower());
    out.triggers << u"CREATE TRIGGER %1_Added AFTER INSERT ON %2 REFERENCING NEW TABLE AS DashNew FOR EACH STATEMENT "
                    u"EXECUTE FUNCTION %1()"_s.arg(name, f.table)
                 << u"CREATE TRIGGER %1_Changed AFTER UPDATE ON %2 REFERENCING OLD TABLE AS DashOld NEW TABLE AS DashNew "
                    u"FOR EACH STATEMENT EXECUTE FUNCTION %1()"_s.arg(name, f.table)
                 << u"CREATE TRIGGER %1_Removed AFTER DELETE ON %2 REFERENCING OLD TABLE AS DashOld FOR EACH STATEMENT "
                    u"EXECUTE FUNCTION %1()"_s.arg(name, f.table);
    for (const QString& event : {u"Added"_s, u"Changed"_s, u"Removed"_s})
        out.names << (name + u"_"_s + event).toLower();
}

Definitions definitions(bool pg)
{
    Definitions out;
    out.tables << kOwner.create(false) << kPart.create(false)
               // The quoted live parts of a company, read without the parts that never were.
               << u"CREATE INDEX IF NOT EXISTS IX_DashPart_Quoted ON DashPart (CorpGUID, Bought, Quotes, Live) "
                  u"WHERE Quotes > 0 AND Live > 0"_s;
    if (pg)
        out.tables << kOwner.create(true) << kPart.create(true);
    for (const Followed& f : followed()) {
        if (pg)
            postgresTriggers(f, out);
        else
            sqliteTriggers(f, out);
    }
    return out;
}

// The digest of the definitions the totals were last made from (a row of Counters).
const QString kDefinitionsDigest = u"DashboardTotals"_s;

qlonglong digestOf(const Definitions& d)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString& sql : d.tables + d.triggers)
        digest.addData((sql + u'\n').toUtf8());
    return qFromBigEndian<qlonglong>(digest.result().constData()) & std::numeric_limits<qlonglong>::max();
}

// The tables of the totals (with their logs on PostgreSQL, and the rows put aside on SQLite).
QStringList totalsTables(bool pg)
{
    QStringList out{kOwner.table, kPart.table};
    if (pg)
        out << kOwner.log() << kPart.log();
    else
        for (const Followed& f : followed())
            out << replacedTable(f);
    return out;
}

// Folds take their turn on this lock, and so does counting the totals again (which empties the logs): a fold
// beside a count would add again what the count had read.
void takeFoldTurn(QSqlDatabase& db)
{
    lockName(db, u"DashTotals/fold"_s);
}

// The triggers of the totals the database holds, as the catalogue names them, with the tables they are on.
QList<std::pair<QString, QString>> madeTriggers(QSqlDatabase& db, bool pg)
{
    QList<std::pair<QString, QString>> out;
    QSqlQuery q = exec(db, pg ? u"SELECT t.tgname, c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                u"WHERE NOT t.tgisinternal AND c.relnamespace = current_schema()::regnamespace "
                                u"AND t.tgname LIKE 'dashtotals%'"_s
                              : u"SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' "
                                u"AND name LIKE 'DashTotals%'"_s);
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Whether the database holds the totals whole, as these definitions make them: the tables, each with its marker,
// every trigger and no other, made from the same definitions.
bool totalsWhole(QSqlDatabase& db, bool pg, const Definitions& d)
{
    QSqlQuery kept = exec(db, u"SELECT Value FROM Counters WHERE Name = ?"_s, {kDefinitionsDigest});
    if (!kept.next() || kept.value(0).toLongLong() != digestOf(d))
        return false;
    kept.finish();
    const QStringList tables = totalsTables(pg);
    QStringList asked;
    for (const QString& t : tables)
        asked << literal(pg ? t.toLower() : t);
    QSqlQuery present = exec(db, (pg ? u"SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema() AND tablename IN (%1)"_s
                                     : u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN (%1)"_s)
                                     .arg(asked.join(u", "_s)));
    if (!present.next() || present.value(0).toInt() != tables.size())
        return false;
    present.finish();
    QSet<QString> names;
    for (const auto& [trigger, table] : madeTriggers(db, pg))
        names.insert(trigger);
    if (names != QSet<QString>(d.names.cbegin(), d.names.cend()))
        return false;
    QSqlQuery marked = exec(db, u"SELECT (SELECT COUNT(*) FROM DashOwner WHERE CorpGUID = '' AND Owner = '') "
                                u"+ (SELECT COUNT(*) FROM DashPart WHERE CorpGUID = '' AND Part = '')"_s);
    return marked.next() && marked.value(0).toInt() == 2;
}

// The tables, their triggers, and the totals of the documents the database holds (the triggers come first: on
// PostgreSQL making them waits for the writers of the tables and holds off new ones until this commits).
void makeTotals(QSqlDatabase& db)
{
    const bool pg = dialectOf(db) == Dialect::PostgreSQL;
    const Definitions d = definitions(pg);
    for (const QString& sql : d.tables)
        exec(db, sql);
    for (const auto& [trigger, table] : madeTriggers(db, pg))
        exec(db, pg ? u"DROP TRIGGER IF EXISTS %1 ON %2"_s.arg(trigger, table) : u"DROP TRIGGER IF EXISTS "_s + trigger);
    for (const QString& sql : d.triggers)
        exec(db, sql);
    // Making the triggers locked out the writers of the tables they follow, so the logs hold nothing that the
    // count below does not read again.
    if (pg) {
        takeFoldTurn(db);
        exec(db, u"DELETE FROM "_s + kOwner.log());
        exec(db, u"DELETE FROM "_s + kPart.log());
    }
    exec(db, u"DELETE FROM DashOwner"_s);
    exec(db, u"DELETE FROM DashPart"_s);
    const QString lines = u" FROM POR1 l JOIN OPOR o ON o.CorpGUID = l.CorpGUID AND o.DocEntry = l.DocEntry WHERE "_s
                          + purchased(u"l"_s, u"o"_s);
    exec(db, u"INSERT INTO DashOwner (CorpGUID, Owner, Lines, Amount) "
             u"SELECT l.CorpGUID, COALESCE(l.KQOwnID, ''), COUNT(*), COALESCE(SUM(l.LineTotal), 0)"_s
                 + lines + u" GROUP BY l.CorpGUID, COALESCE(l.KQOwnID, '')"_s);
    exec(db, u"INSERT INTO DashPart (CorpGUID, Part, Quotes, Bought, Live) SELECT c, p, SUM(q), SUM(b), SUM(v) FROM ("
             u"SELECT CorpGUID AS c, DocEntry AS p, 1 AS q, 0 AS b, 0 AS v FROM OIPQ "
             u"WHERE CorpGUID IS NOT NULL AND DocEntry IS NOT NULL "
             u"UNION ALL SELECT l.CorpGUID, l.InqPartID, 0, 1, 0"_s
                 + lines
                 + u" AND l.InqPartID IS NOT NULL UNION ALL SELECT CorpGUID, DocEntry, 0, 0, 1 FROM OIPD "
                   u"WHERE CorpGUID IS NOT NULL AND DocEntry IS NOT NULL AND (Status IS NULL OR Status NOT IN (%1, %2))) x "
                   u"GROUP BY c, p"_s.arg(literal(recVoided), literal(recDeleted)));
    exec(db, marker(kOwner));
    exec(db, marker(kPart));
    exec(db, u"INSERT INTO Counters (Name, Value) VALUES (?, ?) ON CONFLICT (Name) DO UPDATE SET Value = excluded.Value"_s,
         {kDefinitionsDigest, digestOf(d)});
}

// At every start: the totals made again and counted again when any part of them is missing; otherwise what the logs
// hold folded into them, so that no log outlives a server that nobody read the dashboard of. On PostgreSQL a count
// or a fold that moved rows is analyzed at once: the statistics taken at start do not see what this transaction
// wrote, and planned on a table they still think empty, a company's quoted parts would be read out of all of them.
void repairTotals(QSqlDatabase& db)
{
    const bool pg = dialectOf(db) == Dialect::PostgreSQL;
    bool moved = true;
    if (totalsWhole(db, pg, definitions(pg)))
        moved = foldDashboardTotals(db) > 0;
    else
        makeTotals(db);
    if (pg && moved)
        exec(db, u"ANALYZE "_s + kOwner.table + u", "_s + kPart.table);
}

}  // namespace

void registerDashboardTotals(Registry& r)
{
    for (const QString& t : {purchasing::kOrders, purchasing::kOrderLines, enquiry::kLines, enquiry::kQuotes})
        if (!r.table(t))
            return;
    r.addMigration({u"dashboard"_s, 1, {}, &makeTotals});
    QStringList tables = totalsTables(false) + totalsTables(true);
    tables.removeDuplicates();
    r.addStartRepair(tables, &repairTotals);
}

// Log rows written by transactions still open are left for a later fold.
qint64 foldDashboardTotals(QSqlDatabase db)
{
    if (dialectOf(db) != Dialect::PostgreSQL)
        return 0;
    qint64 added = 0;
    Transaction folding(db);
    takeFoldTurn(db);
    for (const Totals* t : {&kOwner, &kPart}) {
        QStringList logged;
        const QStringList columns = t->keys + t->counts;
        for (qsizetype i = 0; i < columns.size(); ++i)
            logged << columns[i] + u" AS v"_s + QString::number(i);
        added += execState(db, u"WITH gone AS (DELETE FROM %1 RETURNING *) %2"_s.arg(
                                   t->log(), addUp(*t, {u"SELECT "_s + logged.join(u", "_s) + u" FROM gone"_s})))
                     .numRowsAffected();
    }
    folding.commit();
    return added;
}

DashboardTotals dashboardTotals(QSqlDatabase db, const QString& corp)
{
    foldDashboardTotals(db);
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
