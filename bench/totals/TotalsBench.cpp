// What the dashboard's running totals cost a large statement: one statement over N order lines (100,000 by default)
// of many orders, owners and enquiry parts, on a database with the totals and on the same database with the totals'
// triggers switched off for that statement (the floor: the same write without the totals), on SQLite and on
// PostgreSQL. Timed: an insert of N lines, an update of their state (which moves every total), an update of a column
// the totals do not read, and a delete of them. Each statement runs in a transaction that is rolled back, so every
// run meets the same database; runs of ours and of the floor take turns. Prints per database and statement the
// median (min-max) seconds of ours and of the floor, and their ratio. On PostgreSQL a statement only logs what it
// gives to the totals, and the next read of the dashboard folds the log into them: the seconds of that fold (in the
// same transaction, after the statement) are printed last.
//
//     bench_totals [--smoke] [--sqlite-only|--postgres-only] [--runs N] [--lines N]

#include "bench/support/BenchDatabases.h"
#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/DashboardTotals.h"
#include "tests/support/ServerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::Database;
using testsupport::ServerFixture;

namespace {

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "bench_totals: %s\n", qPrintable(why));
    std::exit(1);
}

void run(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    const server::SeedScope rows;
    try {
        server::exec(db, sql, values);
    } catch (const std::exception& e) {
        fail(sql + u": "_s + QString::fromUtf8(e.what()));
    }
}

struct Spread {
    double median = 0, min = 0, max = 0;
};

Spread spread(std::vector<double> s)
{
    std::sort(s.begin(), s.end());
    return {s[s.size() / 2], s.front(), s.back()};
}

// The numbers 1 … n as a query of one column i.
QString numbers(bool pg, qint64 n)
{
    return pg ? u"SELECT i FROM generate_series(1, %1) AS s(i)"_s.arg(n)
              : u"WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) SELECT i FROM s"_s.arg(n);
}

// N lines of N / 100 orders of three companies, for 500 owners and 5,000 enquiry parts (each with a quotation).
// `prefix` names the lines (the orders are shared).
QString insertLines(bool pg, qint64 lines, const QString& prefix)
{
    return u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, KQOwnID, InqPartID, LineTotal, Status, PchStats) "
           u"SELECT '%1' || i, 'BT-CORP-' || ((i / 100) % 3), 'BT-ORDER-' || (i / 100), 'BT-OWNER-' || (i % 500), "
           u"'BT-PART-' || (i % 5000), 100 * (i % 97), '%2', '' FROM (%3) n"_s.arg(prefix, domain::codes::recLive,
                                                                                numbers(pg, lines));
}

// The triggers of the totals on the order lines, switched off for the rest of the transaction.
QStringList withoutTotals(QSqlDatabase db, bool pg)
{
    if (pg)
        return {u"ALTER TABLE POR1 DISABLE TRIGGER USER"_s};
    QStringList drops;
    QSqlQuery q = server::exec(db, u"SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'POR1' "
                                   u"AND name LIKE 'DashTotals%'"_s);
    while (q.next())
        drops << u"DROP TRIGGER "_s + q.value(0).toString();
    return drops;
}

struct Timed {
    double statement = 0;
    double fold = 0;
};

// Seconds of `sql` in a transaction that is rolled back, after `before` in the same transaction, and of folding
// what it logged into the totals.
Timed timed(QSqlDatabase db, const QStringList& before, const QString& sql)
{
    const server::Transaction rolledBack(db);
    for (const QString& s : before)
        run(db, s);
    QElapsedTimer t;
    t.start();
    run(db, sql);
    Timed out;
    out.statement = double(t.nsecsElapsed()) / 1e9;
    t.restart();
    try {
        server::foldDashboardTotals(db);
    } catch (const std::exception& e) {
        fail(u"the fold: "_s + QString::fromUtf8(e.what()));
    }
    out.fold = double(t.nsecsElapsed()) / 1e9;
    return out;
}

void benchDatabase(Database database, qint64 lines, int runs)
{
    const bool pg = database == Database::PostgreSQL;
    ServerFixture srv;
    srv.options().database = database;
    srv.options().recordCalls = false;
    if (!srv.start())
        fail(u"the server did not start on "_s + QString::fromStdString(testsupport::databaseName(database)));
    QSqlDatabase db = srv.db();
    QElapsedTimer t;
    t.start();
    run(db, u"INSERT INTO OPOR (DocEntry, CorpGUID, Status, PchStats) SELECT 'BT-ORDER-' || i, 'BT-CORP-' || (i % 3), "
            u"?, ? FROM ("_s + numbers(pg, lines / 100 + 1) + u") n"_s,
        {domain::codes::recLive, domain::codes::pstConfirmed});
    run(db, u"INSERT INTO OPOR (DocEntry, CorpGUID, Status, PchStats) VALUES ('BT-ORDER-0', 'BT-CORP-0', ?, ?) "
            u"ON CONFLICT (DocEntry) DO NOTHING"_s,
        {domain::codes::recLive, domain::codes::pstConfirmed});
    run(db, u"INSERT INTO OIPD (DocEntry, CorpGUID, Status) SELECT 'BT-PART-' || (i - 1), 'BT-CORP-' || ((i - 1) % 3), ? "
            u"FROM ("_s + numbers(pg, 5000) + u") n"_s,
        {domain::codes::recLive});
    run(db, u"INSERT INTO OIPQ (DatarowID, CorpGUID, DocEntry) SELECT 'BT-QUOTE-' || (i - 1), 'BT-CORP-' || ((i - 1) % 3), "
            u"'BT-PART-' || (i - 1) FROM ("_s + numbers(pg, 5000) + u") n"_s);
    run(db, insertLines(pg, lines, u"BT-LINE-"_s));
    server::foldDashboardTotals(db);  // as the dashboard's reads do while documents are written
    run(db, pg ? u"VACUUM ANALYZE"_s : u"ANALYZE"_s);
    std::printf("\n== %s: %lld order lines of %lld orders loaded in %.1f s\n",
                testsupport::databaseName(database).c_str(), lines, lines / 100 + 1, double(t.elapsed()) / 1000);
    std::printf("%-48s %22s %22s %7s %20s\n", "one statement", "ours (s)", "without the totals (s)", "ratio",
                pg ? "then its fold (s)" : "");

    struct Statement {
        const char* what;
        QString sql;
    };
    const Statement statements[] = {
        {"INSERT of the lines", insertLines(pg, lines, u"BT-MORE-"_s)},
        {"UPDATE of the lines' state (every total moves)",
         u"UPDATE POR1 SET PchStats = '%1' WHERE DatarowID LIKE 'BT-LINE-%'"_s.arg(domain::codes::pstCancelled)},
        {"UPDATE of a column the totals do not read", u"UPDATE POR1 SET Remark = 'bench' WHERE DatarowID LIKE 'BT-LINE-%'"_s},
        {"DELETE of the lines", u"DELETE FROM POR1 WHERE DatarowID LIKE 'BT-LINE-%'"_s},
    };
    for (const Statement& s : statements) {
        std::vector<double> ours, floor, folds;
        for (int r = 0; r < runs; ++r) {
            const bool oursFirst = r % 2 == 0;
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == oursFirst) {
                    // Rows the runs before wrote to the totals and rolled back are gone, as autovacuum keeps them
                    // for the server's short-lived logs.
                    if (pg)
                        run(db, u"VACUUM DashOwnerLog, DashPartLog, DashOwner, DashPart"_s);
                    const Timed t = timed(db, {}, s.sql);
                    ours.push_back(t.statement);
                    folds.push_back(t.fold);
                } else {
                    floor.push_back(timed(db, withoutTotals(db, pg), s.sql).statement);
                }
            }
        }
        const Spread o = spread(ours), f = spread(floor), d = spread(folds);
        std::printf("%-48s %7.3f (%5.3f-%5.3f) %7.3f (%5.3f-%5.3f) %6.2fx", s.what, o.median, o.min, o.max, f.median,
                    f.min, f.max, o.median / f.median);
        if (pg)
            std::printf(" %7.3f (%5.3f-%5.3f)", d.median, d.min, d.max);
        std::printf("\n");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::DatabaseRuns databases;
    databases.runs = 3;
    qint64 lines = 100000;
    for (int i = 1; i < argc; ++i) {
        if (databases.take(argc, argv, i))
            continue;
        if (!std::strcmp(argv[i], "--lines") && i + 1 < argc)
            lines = std::max(100LL, std::atoll(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_totals [--smoke] [--sqlite-only|--postgres-only] [--runs N] [--lines N]\n");
            return 2;
        }
    }
    if (databases.smoke) {
        lines = 2000;
        databases.runs = 1;
    }
    databases.onEach([&](Database database) { benchDatabase(database, lines, databases.runs); });
    return 0;
}
