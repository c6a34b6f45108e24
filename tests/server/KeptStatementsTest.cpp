// The store prepares a statement once per connection and lends it out again: a statement run many times is
// prepared once, the same statement run inside a loop over itself reads its own rows, and a statement left half
// read holds nothing once its query is gone, so that a write transaction begun afterwards on the same connection
// takes its lock although another connection wrote meanwhile. The reads of a batch answer their own rows, in order.

#include "server/Store.h"
#include "tests/support/ServerFixture.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// How a PostgreSQL connection plans its prepared statements now.
QString planningWay(QSqlDatabase db)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(u"SHOW plan_cache_mode"_s));
    return q.next() ? q.value(0).toString() : QString();
}

class KeptStatements : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        location = testsupport::databaseLocation(GetParam(), dir, u"kept.db"_s, &error);
        ASSERT_FALSE(location.isEmpty()) << error.toStdString();
        store = std::make_unique<server::Store>(location);
        other = std::make_unique<server::Store>(location);
        const server::SeedScope seeding;
        server::exec(store->db(), u"CREATE TABLE Kept (K INTEGER PRIMARY KEY, V INTEGER NOT NULL)"_s);
        for (int k = 1; k <= 100; ++k)
            server::exec(store->db(), u"INSERT INTO Kept (K, V) VALUES (?, ?)"_s, {k, k * 10});
    }
    void TearDown() override
    {
        other.reset();
        store.reset();
    }

    // How many statements the store's connection holds prepared that begin with `head` (the drivers write their
    // own placeholders in place of "?").
    int prepared(const QString& head)
    {
        QSqlDatabase db = store->db();
        if (GetParam() == testsupport::Database::PostgreSQL) {
            // The view shows the statements of the connection that asks.
            QSqlQuery q(db);
            EXPECT_TRUE(q.prepare(u"SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"_s));
            q.addBindValue(QString(u"%AS "_s + head + u'%'));
            EXPECT_TRUE(q.exec());
            return q.next() ? q.value(0).toInt() : -1;
        }
        const QVariant handle = db.driver()->handle();
        sqlite3* conn = *static_cast<sqlite3* const*>(handle.data());
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(conn, nullptr); s; s = sqlite3_next_stmt(conn, s))
            if (QString::fromUtf8(sqlite3_sql(s)).startsWith(head))
                ++n;
        return n;
    }

    QTemporaryDir dir;
    QString location;
    std::unique_ptr<server::Store> store, other;
};

const QString kFrom = u"SELECT K, V FROM Kept WHERE K >= ? ORDER BY K"_s;

TEST_P(KeptStatements, AStatementRunManyTimesIsPreparedOnce)
{
    for (int k = 1; k <= 10; ++k) {
        QSqlQuery q = server::exec(store->db(), kFrom, {k});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), k);
        EXPECT_EQ(q.value(1).toInt(), k * 10);
    }
    EXPECT_EQ(prepared(u"SELECT K, V FROM Kept WHERE K >= "_s), 1);
}

TEST_P(KeptStatements, TheSameStatementInsideALoopOverItselfReadsItsOwnRows)
{
    // Two rows from `from`, and under each the same statement from ten further on: six levels deep, more than the
    // store keeps of one text, so the deepest ones are prepared for one use.
    std::function<QString(int, int)> walk = [&](int from, int depth) {
        QString seen;
        QSqlQuery q = server::exec(store->db(), kFrom, {from});
        for (int n = 0; n < 2 && q.next(); ++n) {
            const int k = q.value(0).toInt();
            seen += u' ' + QString::number(k) + u':' + QString::number(q.value(1).toInt());
            if (depth > 0)
                seen += u" ("_s + walk(k + 10, depth - 1) + u')';
        }
        return seen.trimmed();
    };
    std::function<QString(int, int)> expected = [&](int from, int depth) {
        QString out;
        for (int k = from; k < from + 2; ++k) {
            out += u' ' + QString::number(k) + u':' + QString::number(k * 10);
            if (depth > 0)
                out += u" ("_s + expected(k + 10, depth - 1) + u')';
        }
        return out.trimmed();
    };
    EXPECT_EQ(walk(1, 1), u"1:10 (11:110 12:120) 2:20 (12:120 13:130)"_s);
    EXPECT_EQ(walk(1, 5), expected(1, 5));
    EXPECT_EQ(walk(3, 5), expected(3, 5)); // again, with the statements kept from the first walk
}

TEST_P(KeptStatements, AStatementLeftHalfReadHoldsNothingOnceItsQueryIsGone)
{
    {
        QSqlQuery q = server::exec(store->db(), kFrom, {1});
        ASSERT_TRUE(q.next()); // one row of a hundred
    }
    {
        server::WriteTransaction tx(other->db());
        server::exec(other->db(), u"UPDATE Kept SET V = V + 1 WHERE K = ?"_s, {2});
        tx.commit();
    }
    // The store's connection sees that write and can write after it.
    {
        server::WriteTransaction tx(store->db());
        server::exec(store->db(), u"UPDATE Kept SET V = V + 100 WHERE K = ?"_s, {2});
        tx.commit();
    }
    QSqlQuery again = server::exec(store->db(), kFrom, {2});
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.value(1).toInt(), 121);
    again.finish();
    QSqlQuery seen = server::exec(other->db(), kFrom, {2});
    ASSERT_TRUE(seen.next());
    EXPECT_EQ(seen.value(1).toInt(), 121);
}

// A statement run again reads what its first run read, value for value and type for type, whichever way the store
// runs it then; a text bound to it holds until its last row although the caller's copy is gone as soon as it ran.
TEST_P(KeptStatements, AStatementRunAgainReadsWhatItsFirstRunRead)
{
    const bool pg = GetParam() == testsupport::Database::PostgreSQL;
    QSqlDatabase db = store->db();
    std::optional<server::SeedScope> seeding(std::in_place);
    server::exec(db, u"CREATE TABLE Typed (K INTEGER PRIMARY KEY, S TEXT, R DOUBLE PRECISION, B "_s
                         + (pg ? u"BYTEA"_s : u"BLOB"_s) + u", N TEXT)"_s);
    for (int k = 1; k <= 5; ++k)
        server::exec(db, u"INSERT INTO Typed (K, S, R, B, N) VALUES (?, ?, ?, ?, ?)"_s,
                     {k, QString(u"配件 «%1» 'x'"_s).arg(k), k + 0.25, QByteArray(QByteArray("\0\x01\xff", 3) + char('0' + k)),
                      QVariant(QMetaType::fromType<QString>())});
    seeding.reset();
    const QString sql = u"SELECT K, S, R, B, N, CAST(? AS TEXT) FROM Typed WHERE S >= ? ORDER BY K"_s;
    const auto readAll = [&](int run) {
        // Both texts are made for this run and gone once exec() has returned; the rows are read after.
        QSqlQuery q = server::exec(db, sql, {QString(u"第%1次"_s).arg(run), QString(u"配件"_s)});
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < 6; ++c)
                row << (q.isNull(c) ? QVariant() : q.value(c));
            rows << row;
        }
        return rows;
    };
    const QList<QVariantList> first = readAll(1);
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[2].value(1).toString(), u"配件 «3» 'x'"_s);
    EXPECT_DOUBLE_EQ(first[2].value(2).toDouble(), 3.25);
    EXPECT_EQ(first[2].value(3).toByteArray(), QByteArray(QByteArray("\0\x01\xff", 3) + char('3')));
    EXPECT_FALSE(first[2].value(4).isValid());
    EXPECT_EQ(first[4].value(5).toString(), u"第1次"_s);
    for (int run = 2; run <= 3; ++run) {
        const QList<QVariantList> again = readAll(run);
        ASSERT_EQ(again.size(), first.size());
        for (qsizetype r = 0; r < first.size(); ++r) {
            for (int c = 0; c < 5; ++c) {
                EXPECT_EQ(again[r][c], first[r][c]) << "row " << r << " column " << c;
                EXPECT_EQ(again[r][c].typeId(), first[r][c].typeId()) << "row " << r << " column " << c;
            }
            EXPECT_EQ(again[r][5].toString(), QString(u"第%1次"_s).arg(run)) << "row " << r;
        }
    }
}

// PostgreSQL: how often the statement that begins with `head` was planned once for any values (generic) and for the
// values of a run (custom), as the connection's own prepared statements count them.
std::pair<int, int> plansOf(QSqlDatabase db, const QString& head)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(u"SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement LIKE ?"_s));
    q.addBindValue(QString(u"%AS "_s + head + u'%'));
    EXPECT_TRUE(q.exec());
    return q.next() ? std::pair{q.value(0).toInt(), q.value(1).toInt()} : std::pair{-1, -1};
}

// A statement whose plan no value can change is planned once for any values; the others for the values of each
// run, and so is every statement of a transaction. The way of planning changes outside transactions only: a
// rollback would undo a change made inside one unseen, and the statements after it would be planned once.
TEST_P(KeptStatements, AStatementPlannedOnceIsPlannedForAnyValuesAndTheOthersForTheirs)
{
    if (GetParam() != testsupport::Database::PostgreSQL)
        GTEST_SKIP() << "SQLite plans a statement once whatever its values";
    QSqlDatabase db = store->db();
    const QString once = u"SELECT V FROM Kept WHERE K = ?"_s;
    for (int k = 1; k <= 3; ++k) {
        QSqlQuery q = server::exec(db, once, {k}, server::kept::Plan::Once);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), k * 10);
    }
    {
        server::Transaction tx(db);
        server::exec(db, kFrom, {1});
        server::exec(db, once, {4}, server::kept::Plan::Once);
    } // rolled back
    for (int k = 1; k <= 3; ++k) {
        QSqlQuery q = server::exec(db, kFrom, {k});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), k);
    }
    EXPECT_EQ(plansOf(db, u"SELECT V FROM Kept WHERE K = $1"_s), (std::pair{3, 1}));
    EXPECT_EQ(plansOf(db, u"SELECT K, V FROM Kept WHERE K >= $1"_s), (std::pair{0, 4}));
}

// A statement planned either way (a row by its key, as the session and right checks that begin every call) runs as
// the connection plans now: changing the way is a round trip of its own, which the checks made twice a call when
// the call went on with statements planned once.
TEST_P(KeptStatements, AStatementPlannedEitherWayLeavesTheConnectionsWayAsItIs)
{
    if (GetParam() != testsupport::Database::PostgreSQL)
        GTEST_SKIP() << "SQLite plans a statement once whatever its values";
    QSqlDatabase db = store->db();
    const auto way = [&] { return planningWay(db); };
    const QString either = u"SELECT V FROM Kept WHERE K = ? AND V > 0"_s;
    const auto runEither = [&](int k) {
        QSqlQuery q = server::exec(db, either, {k}, server::kept::Plan::Either);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), k * 10);
    };
    server::exec(db, u"SELECT V FROM Kept WHERE K = ?"_s, {1}, server::kept::Plan::Once);
    runEither(2);
    EXPECT_EQ(way(), u"force_generic_plan"_s);
    server::exec(db, kFrom, {1});
    runEither(3);
    EXPECT_EQ(way(), u"force_custom_plan"_s);
    EXPECT_EQ(plansOf(db, u"SELECT V FROM Kept WHERE K = $1 AND V > 0"_s), (std::pair{1, 1}));
}

// The reads of a batch answer each its own rows in the order they were added, none, one or many, with the values
// bound as they were given (a quote, a "?" in the text, NULL); a batch sent again uses the statements prepared for
// the first (PostgreSQL sends the reads together, SQLite runs each as exec() does).
TEST_P(KeptStatements, TheReadsOfABatchAnswerTheirOwnRowsInTheOrderAdded)
{
    QSqlDatabase db = store->db();
    const server::SeedScope seeding;
    server::exec(db, u"CREATE TABLE Named (K INTEGER PRIMARY KEY, Name TEXT)"_s);
    server::exec(db, u"INSERT INTO Named (K, Name) VALUES (?, ?), (?, ?)"_s, {1, u"O'Neil ?"_s, 2, QVariant()});
    const auto rowsOf = [](QSqlQuery q) {
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + u'|' + (q.isNull(1) ? u"NULL"_s : q.value(1).toString());
        return rows;
    };
    // Every statement the store's connection holds prepared now.
    const auto preparedNow = [&] {
        if (GetParam() == testsupport::Database::PostgreSQL) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(u"SELECT COUNT(*) FROM pg_prepared_statements"_s));
            return q.next() ? q.value(0).toInt() : -1;
        }
        sqlite3* conn = *static_cast<sqlite3* const*>(db.driver()->handle().data());
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(conn, nullptr); s; s = sqlite3_next_stmt(conn, s))
            ++n;
        return n;
    };
    std::vector<int> held;
    for (int round = 0; round < 2; ++round) {
        server::ReadBatch batch(db, server::kept::Plan::Once);
        EXPECT_EQ(batch.together(), GetParam() == testsupport::Database::PostgreSQL);
        batch.add(u"SELECT K, V FROM Kept WHERE K >= ? AND K <= ? ORDER BY K"_s, {3, 5});
        batch.add(u"SELECT K, Name FROM Named WHERE Name = ? AND Name <> '?'"_s, {u"O'Neil ?"_s});
        batch.add(u"SELECT K, V FROM Kept WHERE K > ?"_s, {1000});
        batch.add(u"SELECT K, COALESCE(?, Name) FROM Named ORDER BY K"_s, {QVariant(QString())});
        EXPECT_EQ(rowsOf(batch.next()), (QStringList{u"3|30"_s, u"4|40"_s, u"5|50"_s}));
        EXPECT_EQ(rowsOf(batch.next()), (QStringList{u"1|O'Neil ?"_s}));
        EXPECT_EQ(rowsOf(batch.next()), QStringList());
        EXPECT_EQ(rowsOf(batch.next()), (QStringList{u"1|O'Neil ?"_s, u"2|NULL"_s}));
        EXPECT_THROW(batch.next(), server::DbError);
        held.push_back(preparedNow());
    }
    EXPECT_EQ(held[1], held[0]) << "the second batch prepared its reads again";
}

// A read added after the rows it depends on were read (its ids taken from them) answers its own rows too: on
// PostgreSQL it goes in one more round trip with the reads added with it.
TEST_P(KeptStatements, AReadAddedAfterTheRowsItNeedsWereReadAnswersItsRows)
{
    QSqlDatabase db = store->db();
    server::ReadBatch batch(db);
    batch.add(u"SELECT K FROM Kept WHERE K IN (?, ?) ORDER BY K"_s, {7, 9});
    QSqlQuery first = batch.next();
    QVariantList keys;
    while (first.next())
        keys << first.value(0).toInt();
    ASSERT_EQ(keys, (QVariantList{7, 9}));
    batch.add(u"SELECT K, V FROM Kept WHERE K IN (?, ?) ORDER BY K DESC"_s, keys);
    batch.add(u"SELECT COUNT(*) FROM Kept WHERE K > ?"_s, {keys.last()});
    QSqlQuery second = batch.next();
    QStringList rows;
    while (second.next())
        rows << second.value(0).toString() + u'|' + second.value(1).toString();
    EXPECT_EQ(rows, (QStringList{u"9|90"_s, u"7|70"_s}));
    QSqlQuery third = batch.next();
    ASSERT_TRUE(third.next());
    EXPECT_EQ(third.value(0).toInt(), 91);
}

// A read that fails fails its batch's call with the statement named; the next batch on the connection, with the same
// reads, runs.
TEST_P(KeptStatements, AReadThatFailsFailsItsBatchAndTheNextBatchRuns)
{
    QSqlDatabase db = store->db();
    const auto run = [&](int divisor) {
        server::ReadBatch batch(db);
        batch.add(u"SELECT K FROM Kept WHERE K = ?"_s, {1});
        batch.add(u"SELECT CAST(V AS INTEGER) / CAST(? AS INTEGER) FROM Kept WHERE K = ? AND V / ? > 0"_s,
                  {divisor, 2, divisor});
        QSqlQuery first = batch.next();
        EXPECT_TRUE(first.next());
        EXPECT_EQ(first.value(0).toInt(), 1);
        QSqlQuery second = batch.next();
        return second.next() ? second.value(0).toInt() : -1;
    };
    if (GetParam() == testsupport::Database::PostgreSQL)
        EXPECT_THROW(run(0), server::DbError);
    else
        EXPECT_EQ(run(0), -1); // SQLite divides by zero into NULL
    EXPECT_EQ(run(2), 10);
}

// PostgreSQL: the reads of a batch are planned as the batch asks, and the connection's way of planning stays as it
// was: the batch asks for its own way alone, in the same round trip.
TEST_P(KeptStatements, ABatchIsPlannedAsItAsksAndLeavesTheConnectionsWayAsItIs)
{
    if (GetParam() != testsupport::Database::PostgreSQL)
        GTEST_SKIP() << "SQLite plans a statement once whatever its values";
    QSqlDatabase db = store->db();
    const auto way = [&] { return planningWay(db); };
    const QString before = way();
    for (int k = 1; k <= 3; ++k) {
        server::ReadBatch once(db, server::kept::Plan::Once);
        once.add(u"SELECT V FROM Kept WHERE K = ? AND V >= 0"_s, {k});
        QSqlQuery q = once.next();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), k * 10);
        EXPECT_EQ(way(), before);
    }
    server::ReadBatch forValues(db);
    forValues.add(u"SELECT V FROM Kept WHERE K >= ? AND V >= 0"_s, {99});
    EXPECT_TRUE(forValues.next().next());
    EXPECT_EQ(way(), before);
    EXPECT_EQ(plansOf(db, u"SELECT V FROM Kept WHERE K = $1 AND V >= 0"_s), (std::pair{3, 0}));
    EXPECT_EQ(plansOf(db, u"SELECT V FROM Kept WHERE K >= $1 AND V >= 0"_s), (std::pair{0, 1}));
}

ORVANE_ON_BOTH_DATABASES(KeptStatements);

} // namespace
