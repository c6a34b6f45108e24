// The dashboard's all-time figures (TotalMoney, InCarCom, TotalPri, TotalPart) are running totals the database keeps
// with every write of order lines, orders, quotations and enquiry parts. After random writes of every kind, in
// transactions that commit or roll back, each company's figures as the server shows them equal the figures
// recomputed over all its documents; a database made before the totals gets them filled once when the server
// starts on it. Run on SQLite and on PostgreSQL.

#include "tests/server/dashboard/DashboardReference.h"

#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"

#include <QHash>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

using namespace domain::codes;

// Random documents of three companies drawn from small pools of ids, so that writes meet the rows of earlier ones.
class RandomDocuments {
public:
    RandomDocuments(ServerFixture& srv, QStringList corps) : m_srv(srv), m_corps(std::move(corps))
    {
        for (int i = 0; i < 10; ++i)
            m_orders << u"TT-ORDER-%1"_s.arg(i);
        for (int i = 0; i < 36; ++i)
            m_lines << u"TT-LINE-%1"_s.arg(i);
        for (int i = 0; i < 14; ++i)
            m_parts << u"TT-PART-%1"_s.arg(i);
        for (int i = 0; i < 28; ++i)
            m_quotes << u"TT-QUOTE-%1"_s.arg(i);
    }

    // One transaction of a few random writes, committed or (now and then) rolled back.
    void transaction()
    {
        QSqlQuery q(m_srv.db());
        ASSERT_TRUE(q.exec(m_srv.db().driverName() == u"QPSQL"_s ? u"BEGIN"_s : u"BEGIN IMMEDIATE"_s));
        const int writes = pick(1, 6);
        for (int i = 0; i < writes; ++i)
            write(pick(0, 3), std::min(pick(0, 4) / 2, 2));
        ASSERT_TRUE(q.exec(pick(0, 5) == 0 ? u"ROLLBACK"_s : u"COMMIT"_s));
    }

    // Every pooled row written once (as random as the others), in one transaction.
    void fill()
    {
        QSqlQuery q(m_srv.db());
        ASSERT_TRUE(q.exec(m_srv.db().driverName() == u"QPSQL"_s ? u"BEGIN"_s : u"BEGIN IMMEDIATE"_s));
        for (int kind = 0; kind < 4; ++kind)
            for (int i = 0; i < 40; ++i)
                write(kind, 0);
        ASSERT_TRUE(q.exec(u"COMMIT"_s));
    }

private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    template <typename T>
    T any(const QList<T>& from) { return from[pick(0, int(from.size()) - 1)]; }
    // Mostly the company a pooled id belongs to, now and then another one.
    QString corpOf(int index) { return pick(0, 7) == 0 ? any(m_corps) : m_corps[index % m_corps.size()]; }
    QVariant orNull(const QString& v) { return pick(0, 6) == 0 ? QVariant() : QVariant(v); }

    QVariant orderStatus() { return orNull(any(QStringList{recLive, recLive, recVoided})); }
    QVariant lineState()
    {
        return orNull(any(QStringList{u""_s, pstPending, pstConfirmed, pstStockReady, pstShipped, pstCancelled}));
    }
    QVariant partStatus() { return orNull(any(QStringList{recLive, recDraft, recVoided, recDeleted})); }
    QVariant owner() { return orNull(any(QStringList{u""_s, u"TT-OWNER-1"_s, u"TT-OWNER-2"_s, u"TT-OWNER-3"_s})); }
    QVariant amount() { return pick(0, 8) == 0 ? QVariant() : QVariant(qint64(pick(0, 500000)) * 100); }
    // An enquiry part for a line of order `o`: mostly one of the order's company.
    QVariant partFor(int o)
    {
        if (pick(0, 4) == 0)
            return {};
        int p = pick(0, int(m_parts.size()) - 1);
        if (pick(0, 7) != 0)
            p = std::min(p - p % 3 + o % 3, int(m_parts.size()) - 1);
        return m_parts[p];
    }

    void run(const QString& sql, const QVariantList& values)
    {
        QSqlQuery q(m_srv.db());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // An insert of a pooled id that may be there already: nothing then.
    void insert(const QString& table, const QString& key, const QStringList& columns, const QVariantList& values)
    {
        run(u"INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING"_s.arg(
                table, columns.join(u", "_s), QStringList(columns.size(), u"?"_s).join(u", "_s), key),
            values);
    }

    // A write to orders (kind 0), lines (1), enquiry parts (2) or quotations (3): an insert (what 0), an update (1)
    // or a delete (2).
    void write(int kind, int what)
    {
        if (kind == 0) {
            const int i = pick(0, int(m_orders.size()) - 1);
            const QString id = m_orders[i];
            if (what == 0)
                insert(u"OPOR"_s, u"DocEntry"_s, {u"DocEntry"_s, u"CorpGUID"_s, u"Status"_s, u"PchStats"_s, u"Credate"_s},
                       {id, corpOf(i), orderStatus(), lineState(), u"2026-01-02 10:00:00"_s});
            else if (what == 1)
                run(u"UPDATE OPOR SET Status = ?, PchStats = ?, CorpGUID = ? WHERE DocEntry = ?"_s,
                    {orderStatus(), lineState(), corpOf(i), id});
            else
                run(u"DELETE FROM OPOR WHERE DocEntry = ?"_s, {id});
        } else if (kind == 1) {
            const QString id = any(m_lines);
            const int o = pick(0, int(m_orders.size()) - 1);
            if (what == 0) {
                insert(u"POR1"_s, u"DatarowID"_s,
                       {u"DatarowID"_s, u"CorpGUID"_s, u"DocEntry"_s, u"KQOwnID"_s, u"CarID"_s, u"InqPartID"_s,
                        u"LineTotal"_s, u"Status"_s, u"PchStats"_s},
                       {id, corpOf(o), m_orders[o], owner(), u"TT-CAR"_s, partFor(o), amount(), orderStatus(), lineState()});
            } else if (what == 1) {
                // One of what the totals read, or something they do not.
                switch (pick(0, 5)) {
                case 0:
                    run(u"UPDATE POR1 SET DocEntry = ?, CorpGUID = ? WHERE DatarowID = ?"_s, {m_orders[o], corpOf(o), id});
                    break;
                case 1:
                    run(u"UPDATE POR1 SET Status = ?, PchStats = ? WHERE DatarowID = ?"_s, {orderStatus(), lineState(), id});
                    break;
                case 2:
                    run(u"UPDATE POR1 SET KQOwnID = ?, LineTotal = ? WHERE DatarowID = ?"_s, {owner(), amount(), id});
                    break;
                case 3:
                    run(u"UPDATE POR1 SET InqPartID = ? WHERE DatarowID = ?"_s, {partFor(o), id});
                    break;
                case 4:
                    run(u"UPDATE POR1 SET PchStats = ?, Remark = ? WHERE DatarowID = ?"_s, {lineState(), u"r"_s, id});
                    break;
                default:
                    run(u"UPDATE POR1 SET Remark = ? WHERE DatarowID = ?"_s, {u"nothing counted"_s, id});
                }
            } else {
                run(u"DELETE FROM POR1 WHERE DatarowID = ?"_s, {id});
            }
        } else if (kind == 2) {
            const int i = pick(0, int(m_parts.size()) - 1);
            const QString id = m_parts[i];
            if (what == 0)
                insert(u"OIPD"_s, u"DocEntry"_s, {u"DocEntry"_s, u"CorpGUID"_s, u"Status"_s}, {id, corpOf(i), partStatus()});
            else if (what == 1)
                run(u"UPDATE OIPD SET Status = ?, CorpGUID = ? WHERE DocEntry = ?"_s, {partStatus(), corpOf(i), id});
            else
                run(u"DELETE FROM OIPD WHERE DocEntry = ?"_s, {id});
        } else {
            const QString id = any(m_quotes);
            const int p = pick(0, int(m_parts.size()) - 1);
            if (what == 0)
                insert(u"OIPQ"_s, u"DatarowID"_s, {u"DatarowID"_s, u"CorpGUID"_s, u"DocEntry"_s},
                       {id, corpOf(p), m_parts[p]});
            else if (what == 1)
                run(u"UPDATE OIPQ SET DocEntry = ?, CorpGUID = ? WHERE DatarowID = ?"_s, {m_parts[p], corpOf(p), id});
            else
                run(u"DELETE FROM OIPQ WHERE DatarowID = ?"_s, {id});
        }
    }

    ServerFixture& m_srv;
    QStringList m_corps, m_orders, m_lines, m_parts, m_quotes;
    std::mt19937 m_random{20261216};
};

class DashboardTotalsTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        keys << srv.loginDemoUser();
        corps << testsupport::demo::kCorpGuid;
        for (const QString& account : {u"3100000071"_s, u"3100000072"_s}) {
            const ServerFixture::Account a = srv.addAccount(account, u"keepr"_s, QString(u"Pw-"_s + account));
            corps << a.corpGuid;
            keys << srv.login(a);
        }
        for (const QString& key : std::as_const(keys))
            ASSERT_FALSE(key.isEmpty());
    }

    void expectTotalsHold(const std::string& when)
    {
        for (qsizetype i = 0; i < corps.size(); ++i) {
            const dashboardtest::AllTime shown = dashboardtest::shown(srv, keys[i]);
            const dashboardtest::AllTime expected = dashboardtest::recomputed(srv, corps[i]);
            EXPECT_EQ(shown, expected) << when << ", company " << i << ": shown " << shown.text() << "; recomputed "
                                       << expected.text();
            counted[i][0] |= shown.amount != Money();
            counted[i][1] |= shown.owners > 0;
            counted[i][2] |= shown.quoted > 0;
            counted[i][3] |= shown.dealt > 0;
        }
    }

    ServerFixture srv;
    QStringList corps, keys;
    bool counted[3][4] = {};  // whether each figure of a company was seen above zero
};

ORVANE_ON_BOTH_DATABASES(DashboardTotalsTest);

TEST_P(DashboardTotalsTest, TheTotalsFollowRandomWritesOfEveryKind)
{
    // The demo documents were written by the server's own seeds.
    expectTotalsHold("after the demo seeds");
    const dashboardtest::AllTime demo = dashboardtest::shown(srv, keys[0]);
    EXPECT_GT(demo.amount, Money());
    EXPECT_GT(demo.quoted, 0);

    RandomDocuments documents(srv, corps);
    documents.fill();
    expectTotalsHold("after the first documents");
    for (int round = 1; round <= 60; ++round) {
        for (int t = 0; t < 5; ++t)
            documents.transaction();  // inserts, updates and deletes at 2 : 2 : 1
        if (HasFatalFailure())
            return;
        expectTotalsHold("round " + std::to_string(round));
    }
    // The random writes reached every figure of the companies made for the test.
    for (int c = 1; c < 3; ++c)
        for (int figure = 0; figure < 4; ++figure)
            EXPECT_TRUE(counted[c][figure]) << "company " << c << ", figure " << figure;
}

// A database of a server from before the totals: their tables, triggers and step of the schema gone, and documents
// written since. The server that starts on it fills the totals from the documents, and keeps them from then on.
TEST_P(DashboardTotalsTest, AnExistingDatabaseGetsItsTotalsFilledOnce)
{
    const bool pg = GetParam() == testsupport::Database::PostgreSQL;
    srv.stop();
    QStringList drops;
    QSqlQuery q(srv.db());
    ASSERT_TRUE(q.exec(pg ? u"SELECT proname FROM pg_proc WHERE proname LIKE 'dashtotals%'"_s
                          : u"SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'DashTotals%'"_s));
    while (q.next())
        drops << (pg ? QString(u"DROP FUNCTION "_s + q.value(0).toString() + u"() CASCADE"_s)
                     : QString(u"DROP TRIGGER "_s + q.value(0).toString()));
    q.finish();
    EXPECT_EQ(drops.size(), pg ? 4 : 24);
    drops << u"DROP TABLE DashOwner"_s << u"DROP TABLE DashPart"_s << u"DELETE FROM SchemaVersion WHERE Area = 'dashboard'"_s;
    for (const QString& sql : std::as_const(drops))
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();

    // Written while no trigger counts: an order of the workshop with two lines, one of a quoted part.
    srv.exec(u"INSERT INTO OPOR (DocEntry, CorpGUID, Status, PchStats) VALUES ('TT-OLD', ?, ?, ?)"_s,
             {corps[0], recLive, pstConfirmed});
    srv.exec(u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, KQOwnID, InqPartID, LineTotal, Status) "
             u"VALUES ('TT-OLD-1', ?, 'TT-OLD', 'TT-NEW-OWNER', 'TT-OLD-PART', 12345600, ?), "
             u"('TT-OLD-2', ?, 'TT-OLD', 'TT-NEW-OWNER', NULL, 700, ?)"_s,
             {corps[0], recLive, corps[0], recLive});
    srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, Status) VALUES ('TT-OLD-PART', ?, ?)"_s, {corps[0], recLive});
    srv.exec(u"INSERT INTO OIPQ (DatarowID, CorpGUID, DocEntry) VALUES ('TT-OLD-QUOTE', ?, 'TT-OLD-PART')"_s,
             {corps[0]});

    ASSERT_TRUE(srv.start());
    EXPECT_EQ(srv.count(u"SchemaVersion"_s, u"Area = 'dashboard'"_s), 1);
    expectTotalsHold("after the fill");
    const dashboardtest::AllTime filled = dashboardtest::shown(srv, keys[0]);
    EXPECT_GT(filled.amount, Money::fromUnits(12346300));
    EXPECT_GT(filled.dealt, 0);

    // The triggers count what is written from now on.
    srv.exec(u"UPDATE OPOR SET PchStats = ? WHERE DocEntry = 'TT-OLD'"_s, {pstCancelled});
    expectTotalsHold("after a cancellation");
    EXPECT_EQ(dashboardtest::shown(srv, keys[0]).amount, filled.amount - Money::fromUnits(12346300));
}

// An import of years of orders in one statement, and a change of all of them in another: every order and line counts,
// however many one transaction writes. On PostgreSQL the orders' locks share a bounded set of keys, so such a
// transaction does not fill the server's lock table (at a hundred thousand orders it failed "out of shared memory").
TEST_P(DashboardTotalsTest, OneStatementWritingThousandsOfOrdersIsCounted)
{
    const bool pg = GetParam() == testsupport::Database::PostgreSQL;
    const QString numbers = pg ? u"SELECT i FROM generate_series(1, 3000) AS s(i)"_s
                               : u"WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 3000) "
                                 u"SELECT i FROM s"_s;
    const QString orders = u"INSERT INTO OPOR (DocEntry, CorpGUID, Status, PchStats) SELECT 'TT-BULK-' || i, ?, ?, ? "
                           u"FROM ("_s + numbers + u") n"_s;
    if (pg) {
        const server::SeedScope rows;
        QSqlDatabase db = srv.db();
        ASSERT_TRUE(db.transaction());
        server::exec(db, orders, {corps[1], recLive, pstConfirmed});
        QSqlQuery held = server::exec(
            db, u"SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()"_s);
        ASSERT_TRUE(held.next());
        EXPECT_LE(held.value(0).toInt(), 1024);
        held.finish();
        ASSERT_TRUE(db.rollback());
    }
    srv.exec(orders, {corps[1], recLive, pstConfirmed});
    srv.exec(u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, KQOwnID, InqPartID, LineTotal, Status) "
             u"SELECT 'TT-BULK-' || i || '-1', ?, 'TT-BULK-' || i, 'TT-BULK-OWNER', NULL, 100, ? FROM ("_s
                 + numbers + u") n"_s,
             {corps[1], recLive});
    expectTotalsHold("after three thousand orders");
    EXPECT_EQ(dashboardtest::shown(srv, keys[1]).amount, Money::fromUnits(300000));

    srv.exec(u"UPDATE OPOR SET PchStats = ? WHERE DocEntry LIKE 'TT-BULK-%'"_s, {pstCancelled});
    expectTotalsHold("after they were cancelled");
    EXPECT_EQ(dashboardtest::shown(srv, keys[1]).amount, Money());
}

}  // namespace

// Rows written again in their own place, as an operator's tool may write them: a replacement counts as the removal
// and the insertion it is (on SQLite whether or not the writing connection runs the delete triggers of a
// replacement), and an insert that leaves the row it meets changes nothing. Every row of the four followed tables
// at once, then (SQLite) rows moved onto others by a change of their key, then one line and one order replaced by
// changed ones.
TEST_P(DashboardTotalsTest, ARowWrittenAgainInItsPlaceCountsAsWhatItIs)
{
    const bool pg = GetParam() == testsupport::Database::PostgreSQL;
    RandomDocuments documents(srv, corps);
    documents.fill();
    expectTotalsHold("after the first documents");
    const dashboardtest::AllTime before = dashboardtest::shown(srv, keys[0]);

    struct Followed {
        const char* table;
        const char* key;
    };
    const Followed tables[] = {{"POR1", "DatarowID"}, {"OPOR", "DocEntry"}, {"OIPQ", "DatarowID"}, {"OIPD", "DocEntry"}};
    // %T: the table, %K: its key. A form that is not a statement of a table (a setting of the connection) runs once.
    QStringList forms{u"INSERT INTO %T SELECT * FROM %T WHERE 1 = 1 ON CONFLICT (%K) DO UPDATE SET CorpGUID = excluded.CorpGUID"_s,
                      u"INSERT INTO %T SELECT * FROM %T WHERE 1 = 1 ON CONFLICT (%K) DO NOTHING"_s};
    if (!pg)
        forms << u"INSERT OR REPLACE INTO %T SELECT * FROM %T"_s << u"REPLACE INTO %T SELECT * FROM %T"_s
              << u"INSERT OR IGNORE INTO %T SELECT * FROM %T"_s << u"PRAGMA recursive_triggers = ON"_s
              << u"INSERT OR REPLACE INTO %T SELECT * FROM %T"_s << u"PRAGMA recursive_triggers = OFF"_s;
    for (const QString& form : std::as_const(forms)) {
        if (!form.contains(u"%T"_s)) {
            srv.exec(form);
            continue;
        }
        for (const Followed& t : tables) {
            const QString sql = QString(form).replace(u"%T"_s, QLatin1StringView(t.table)).replace(u"%K"_s, QLatin1StringView(t.key));
            srv.exec(sql);
            expectTotalsHold(sql.toStdString());
            EXPECT_EQ(dashboardtest::shown(srv, keys[0]), before) << sql.toStdString();
        }
    }

    // On SQLite a row whose key is moved onto another row's replaces that one.
    if (!pg)
        for (const QString& setting : {u"OFF"_s, u"ON"_s, u"OFF"_s}) {
            srv.exec(u"PRAGMA recursive_triggers = "_s + setting);
            for (const Followed& t : tables) {
                const QString sql = u"UPDATE OR REPLACE %1 SET %2 = (SELECT MIN(%2) FROM %1) WHERE %2 = (SELECT MAX(%2) FROM %1)"_s
                                        .arg(QLatin1StringView(t.table), QLatin1StringView(t.key));
                srv.exec(sql);
                expectTotalsHold(sql.toStdString() + ", recursive triggers " + setting.toStdString());
            }
        }
    const dashboardtest::AllTime kept = dashboardtest::shown(srv, keys[0]);

    // A purchased line replaced by one of another amount, and its order by a voided one.
    const QString line = srv.scalar(u"SELECT l.DatarowID FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry AND "
                                    u"o.CorpGUID = l.CorpGUID WHERE l.CorpGUID = ? AND o.Status = ? AND l.Status = ? "
                                    u"AND l.PchStats = ? AND l.LineTotal > 0"_s,
                                    {corps[0], recLive, recLive, pstConfirmed})
                             .toString();
    ASSERT_FALSE(line.isEmpty());
    const QString order = srv.scalar(u"SELECT DocEntry FROM POR1 WHERE DatarowID = ?"_s, {line}).toString();
    const QString lineSql = pg ? u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, KQOwnID, LineTotal, Status, PchStats) "
                                 u"SELECT DatarowID, CorpGUID, DocEntry, KQOwnID, LineTotal + 100, Status, PchStats FROM POR1 "
                                 u"WHERE DatarowID = ? ON CONFLICT (DatarowID) DO UPDATE SET LineTotal = excluded.LineTotal"_s
                               : u"REPLACE INTO POR1 (DatarowID, CorpGUID, DocEntry, KQOwnID, LineTotal, Status, PchStats) "
                                 u"SELECT DatarowID, CorpGUID, DocEntry, KQOwnID, LineTotal + 100, Status, PchStats FROM POR1 "
                                 u"WHERE DatarowID = ?"_s;
    srv.exec(lineSql, {line});
    expectTotalsHold("after a line was replaced");
    EXPECT_EQ(dashboardtest::shown(srv, keys[0]).amount, kept.amount + Money::fromUnits(100));
    srv.exec(pg ? u"INSERT INTO OPOR (DocEntry, CorpGUID, Status, PchStats) VALUES (?, ?, ?, ?) "
                  u"ON CONFLICT (DocEntry) DO UPDATE SET Status = excluded.Status"_s
                : u"INSERT OR REPLACE INTO OPOR (DocEntry, CorpGUID, Status, PchStats) VALUES (?, ?, ?, ?)"_s,
             {order, corps[0], recVoided, pstConfirmed});
    expectTotalsHold("after its order was replaced by a voided one");
    EXPECT_LT(dashboardtest::shown(srv, keys[0]).amount, kept.amount);
}

// One statement over thousands of lines adds to each total it moves once, not once per line: a trigger per line
// made the counter row of the company's owner as many versions as the statement had lines, each upsert walking
// the versions before it. The statement appends one row per total it moves to the totals' logs and leaves the
// totals themselves to the next read, which folds the logs into them.
TEST_P(DashboardTotalsTest, OneStatementAddsToEachTotalOnce)
{
    if (GetParam() != testsupport::Database::PostgreSQL)
        GTEST_SKIP() << "SQLite counts per row, which costs it a moment per line";
    const QString numbers = u"SELECT i FROM generate_series(1, 2000) AS s(i)"_s;
    srv.exec(u"INSERT INTO OPOR (DocEntry, CorpGUID, Status, PchStats) SELECT 'TT-ONCE-' || i, ?, ?, ? FROM ("_s + numbers
                 + u") n"_s,
             {corps[1], recLive, pstConfirmed});
    const server::SeedScope rows;
    QSqlDatabase db = srv.db();
    // Rows the transaction wrote to a table (the connection's counts of earlier work not yet handed on are taken off).
    const auto counted = [&db](const QString& table) {
        QSqlQuery q = server::exec(db, u"SELECT n_tup_ins + n_tup_upd FROM pg_stat_xact_user_tables WHERE relname = ?"_s,
                                   {table});
        return q.next() ? q.value(0).toLongLong() : -1;
    };
    ASSERT_TRUE(db.transaction());
    QHash<QString, qint64> before;
    for (const QString& table : {u"dashownerlog"_s, u"dashpartlog"_s, u"dashowner"_s, u"dashpart"_s})
        before[table] = counted(table);
    const auto written = [&](const QString& table) { return counted(table) - before.value(table); };
    server::exec(db,
                 u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, KQOwnID, InqPartID, LineTotal, Status) "
                 u"SELECT 'TT-ONCE-' || i || '-' || j, ?, 'TT-ONCE-' || i, 'TT-ONCE-OWNER-' || (j % 2), 'TT-ONCE-PART', 100, ? "
                 u"FROM ("_s + numbers + u") n, (VALUES (1), (2)) m(j)"_s,
                 {corps[1], recLive});
    // Two owners and one part: two rows of the owners' log and one of the parts' written, no row of the totals.
    EXPECT_EQ(written(u"dashownerlog"_s), 2);
    EXPECT_EQ(written(u"dashpartlog"_s), 1);
    server::exec(db, u"UPDATE OPOR SET PchStats = ? WHERE DocEntry LIKE 'TT-ONCE-%'"_s, {pstCancelled});
    EXPECT_EQ(written(u"dashownerlog"_s), 4);
    EXPECT_EQ(written(u"dashpartlog"_s), 2);
    EXPECT_EQ(written(u"dashowner"_s), 0);
    EXPECT_EQ(written(u"dashpart"_s), 0);
    ASSERT_TRUE(db.commit());
    expectTotalsHold("after four thousand lines were written and cancelled");
    // The read folded the logs into the totals.
    EXPECT_EQ(srv.count(u"DashOwnerLog"_s), 0);
    EXPECT_EQ(srv.count(u"DashPartLog"_s), 0);
}
