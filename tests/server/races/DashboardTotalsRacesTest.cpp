// The dashboard's running totals under writers that meet: cancellations of orders and acceptances of solutions (which
// void an order and make a new one with new lines), sent at once to a real server and to a second server process on
// one database, on SQLite and on PostgreSQL. Every order's lines are for the same owner and enquiry part, so every
// write adds to the same rows of the totals. After each round the workshop's figures equal those recomputed over all
// its documents. And the same beside tools writing many rows a statement (an import, a change of years of orders):
// lines added, moved between states and deleted, orders voided and revived, quotations added and parts voided,
// each in one statement over the orders and parts the others write too. Reads of the dashboard go with the writes
// of every round, to both processes: on PostgreSQL each folds what the writes logged into the totals, beside the
// writers and the other reads.

#include "tests/server/dashboard/DashboardReference.h"
#include "tests/server/races/TwoProcessBooks.h"

#include "server/Store.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

using namespace Qt::StringLiterals;
using testsupport::raceCalls;

namespace {

const QString kDtOrders = u"GetPurchaseDocumentsNew"_s;
const QString kDtCancelled = u"1|取消采购已经处理完成!"_s;
const QString kDtAccepted = u"1|已接受解决方案，新采购单号："_s;
constexpr int kDtRounds = 8;
constexpr int kDtTools = 4;
constexpr int kDtWrites = 5;  // the calls of a round that write; the dashboard's reads follow
constexpr int kDtReads = 4;

class DashboardTotalsRaces : public racestest::FundedBooksTest {
protected:
    // A round's calls: three orders of two confirmed lines cancelled, two pending orders whose solutions are
    // accepted, and reads of the dashboard, the calls going to the two processes in turn.
    std::vector<testsupport::RaceCall> roundCalls(int round)
    {
        std::vector<testsupport::RaceCall> calls;
        for (int i = 0; i < 3; ++i)
            calls.push_back(business(kDtOrders, cancelLines(orderWithStockProblem(2, Money::fromInteger(100 + i))[0]),
                                     serverFor(round, i)));
        for (int i = 0; i < 2; ++i)
            calls.push_back(business(
                kDtOrders, acceptLines(orderAwaitingSolution(Money::fromInteger(300), Money::fromInteger(250 + i))),
                serverFor(round, 3 + i)));
        for (int i = 0; i < kDtReads; ++i)
            calls.push_back(business(u"GetDataForMainUI"_s, {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s},
                                     serverFor(round, kDtWrites + i)));
        return calls;
    }

    // Each call of a round did what it was sent for; what the round's messages start with.
    std::string expectDone(int round, const QStringList& answers)
    {
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(answers[i], kDtCancelled) << seen;
        for (int i = 3; i < kDtWrites; ++i)
            EXPECT_TRUE(answers[i].startsWith(kDtAccepted)) << seen;
        for (int i = kDtWrites; i < answers.size(); ++i)
            for (const QString& failed : {u"error:"_s, u"transport:"_s, u"Result false"_s})
                EXPECT_FALSE(answers[i].startsWith(failed)) << seen;
        return seen;
    }

    // The workshop's figures equal those recomputed over all its documents; the figures shown.
    dashboardtest::AllTime expectTotalsHold(const std::string& seen)
    {
        const dashboardtest::AllTime shown = dashboardtest::shown(srv, key);
        const dashboardtest::AllTime expected = dashboardtest::recomputed(srv, testsupport::demo::kCorpGuid);
        EXPECT_EQ(shown, expected) << seen << "\nshown " << shown.text() << "\nrecomputed " << expected.text();
        return shown;
    }
};

ORVANE_ON_BOTH_DATABASES(DashboardTotalsRaces);

// Each round: three orders of two confirmed lines cancelled, and two pending orders whose solutions are accepted, all
// at once.
TEST_P(DashboardTotalsRaces, CancellationsAndSolutionsKeepTheTotals)
{
    const dashboardtest::AllTime before = dashboardtest::shown(srv, key);
    EXPECT_EQ(before, dashboardtest::recomputed(srv, testsupport::demo::kCorpGuid)) << before.text();
    for (int round = 0; round < kDtRounds; ++round) {
        const std::vector<testsupport::RaceCall> calls = roundCalls(round);
        const dashboardtest::AllTime ahead = dashboardtest::shown(srv, key);
        const std::string seen = expectDone(round, texts(raceCalls(calls)));
        const dashboardtest::AllTime shown = expectTotalsHold(seen);
        // The cancelled orders left the figures; each solution's order replaced the order it came from.
        EXPECT_NE(shown.amount, ahead.amount) << seen;
    }
    expectBooksHold();
}

// Each round the totals' tables (on PostgreSQL their logs too) are dropped just before the round's calls: both
// processes meet them gone, beside each other's writes and reads, and each makes them again and counts them again
// (one after the other) or finds them made and folds; the writes that met them gone run again.
TEST_P(DashboardTotalsRaces, TablesDroppedUnderBothProcessesAreMadeAgainBesideTheWrites)
{
    QStringList drops{u"DROP TABLE DashOwner"_s, u"DROP TABLE DashPart"_s};
    if (GetParam() == testsupport::Database::PostgreSQL)
        drops << u"DROP TABLE DashOwnerLog"_s << u"DROP TABLE DashPartLog"_s;
    for (int round = 0; round < kDtRounds / 2; ++round) {
        const std::vector<testsupport::RaceCall> calls = roundCalls(round);
        for (const QString& sql : drops)
            srv.exec(sql);
        const std::string seen = expectDone(round, texts(raceCalls(calls)));
        expectTotalsHold(seen);
    }
    expectBooksHold();
}

// A tool's writes of round `round` (each statement many rows) over the orders `orders` and the workshop's enquiry
// parts, run by tool `tool` on a connection of its own thread. What failed is returned.
QStringList dtToolWrites(testsupport::ServerFixture& srv, int round, int tool, const QStringList& orders)
{
    using namespace domain::codes;
    const QString mine = u"TT-TOOL-%1-%2-"_s.arg(round).arg(tool);
    const QString minePattern = mine + u"%"_s;
    const QString in = u"('"_s + orders.join(u"', '"_s) + u"')"_s;
    const QString& corp = testsupport::demo::kCorpGuid;
    const QString states[] = {pstConfirmed, pstCancelled, u""_s, pstShipped};
    const std::pair<QString, QVariantList> statements[] = {
        {u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, KQOwnID, InqPartID, LineTotal, Status, PchStats) "
         u"SELECT ? || l.DatarowID, l.CorpGUID, l.DocEntry, l.KQOwnID, l.InqPartID, l.LineTotal + ?, l.Status, "
         u"l.PchStats FROM POR1 l WHERE l.DocEntry IN "_s + in + u" AND l.DatarowID NOT LIKE 'TT-TOOL-%'"_s,
         {mine, tool + 1}},
        {u"UPDATE POR1 SET PchStats = ? WHERE DocEntry IN "_s + in, {states[(round + tool) % 4]}},
        {u"UPDATE OPOR SET Status = ? WHERE DocEntry IN "_s + in, {tool % 2 ? recVoided : recLive}},
        {u"INSERT INTO OIPQ (DatarowID, CorpGUID, DocEntry) SELECT ? || DocEntry, CorpGUID, DocEntry FROM OIPD "
         u"WHERE CorpGUID = ?"_s,
         {mine, corp}},
        {u"UPDATE OIPD SET Status = ? WHERE CorpGUID = ? AND DocEntry IN (SELECT InqPartID FROM POR1 WHERE DocEntry IN "_s
             + in + u")"_s,
         {tool % 2 ? recLive : recVoided, corp}},
        {u"DELETE FROM POR1 WHERE DatarowID LIKE ? AND DocEntry = ?"_s, {minePattern, orders[tool % orders.size()]}},
        {u"DELETE FROM OIPQ WHERE DatarowID LIKE ? AND DocEntry IN (SELECT DocEntry FROM OIPD WHERE Status = ?)"_s,
         {minePattern, recVoided}},
    };
    QStringList failed;
    const server::SeedScope rows;
    for (const auto& [sql, values] : statements) {
        // A deadlock with a call of the servers (which runs its own again) gives the statement nothing: it runs
        // again as well.
        for (int attempt = 1;; ++attempt) {
            try {
                server::exec(srv.db(), sql, values);
                break;
            } catch (const server::DbError& e) {
                if (!e.gaveWay() || attempt == 5) {
                    failed << sql + u": "_s + QString::fromUtf8(e.what());
                    break;
                }
            }
        }
    }
    return failed;
}

// Each round: the cancellations and solutions of the other race, and at the same time four tools each writing
// seven statements of many rows over the same three orders (whose lines are of the same owner and part) and the
// workshop's enquiry parts. The tools keep their threads (and their connections) from round to round.
TEST_P(DashboardTotalsRaces, ToolsWritingManyRowsAStatementKeepTheTotals)
{
    constexpr int rounds = kDtRounds / 2;
    std::vector<QStringList> shared(rounds);
    std::vector<std::vector<testsupport::RaceCall>> calls(rounds);
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 3; ++i)
            shared[size_t(round)] << orderWithStockProblem(3, Money::fromInteger(40 + i))[0];
        calls[size_t(round)] = roundCalls(round);
    }
    std::barrier turns(kDtTools + 1);
    std::vector<QStringList> failed(kDtTools);
    std::vector<std::thread> tools;
    for (int t = 0; t < kDtTools; ++t)
        tools.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                turns.arrive_and_wait();  // the round starts
                failed[size_t(t)] << dtToolWrites(srv, round, t, shared[size_t(round)]);
                turns.arrive_and_wait();  // the round's writes are done
            }
        });
    for (int round = 0; round < rounds; ++round) {
        turns.arrive_and_wait();
        const QStringList answers = texts(raceCalls(calls[size_t(round)]));
        turns.arrive_and_wait();
        const std::string seen = expectDone(round, answers);
        EXPECT_GT(srv.count(u"POR1"_s, u"DatarowID LIKE ?"_s, {u"TT-TOOL-%1-%"_s.arg(round)}), 0) << seen;
        expectTotalsHold(seen);
    }
    for (std::thread& t : tools)
        t.join();
    for (const QStringList& f : failed)
        EXPECT_TRUE(f.isEmpty()) << f.join(u"\n"_s).toStdString();
    expectBooksHold();
}

}  // namespace
