// The dashboard's running totals under writers that meet: cancellations of orders and acceptances of solutions (which
// void an order and make a new one with new lines), sent at once to a real server and to a second server process on
// one database, on SQLite and on PostgreSQL. Every order's lines are for the same owner and enquiry part, so every
// write adds to the same rows of the totals. After each round the workshop's figures equal those recomputed over all
// its documents.

#include "tests/server/dashboard/DashboardReference.h"
#include "tests/server/races/TwoProcessBooks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::raceCalls;

namespace {

const QString kDtOrders = u"GetPurchaseDocumentsNew"_s;
const QString kDtCancelled = u"1|取消采购已经处理完成!"_s;
const QString kDtAccepted = u"1|已接受解决方案，新采购单号："_s;
constexpr int kDtRounds = 8;

class DashboardTotalsRaces : public racestest::FundedBooksTest {};

ORVANE_ON_BOTH_DATABASES(DashboardTotalsRaces);

// Each round: three orders of two confirmed lines cancelled, and two pending orders whose solutions are accepted, all
// at once.
TEST_P(DashboardTotalsRaces, CancellationsAndSolutionsKeepTheTotals)
{
    const dashboardtest::AllTime before = dashboardtest::shown(srv, key);
    EXPECT_EQ(before, dashboardtest::recomputed(srv, testsupport::demo::kCorpGuid)) << before.text();
    for (int round = 0; round < kDtRounds; ++round) {
        std::vector<testsupport::RaceCall> calls;
        for (int i = 0; i < 3; ++i)
            calls.push_back(business(kDtOrders, cancelLines(orderWithStockProblem(2, Money::fromInteger(100 + i))[0]),
                                     serverFor(round, i)));
        for (int i = 0; i < 2; ++i)
            calls.push_back(business(
                kDtOrders, acceptLines(orderAwaitingSolution(Money::fromInteger(300), Money::fromInteger(250 + i))),
                serverFor(round, 3 + i)));
        const dashboardtest::AllTime ahead = dashboardtest::shown(srv, key);
        const QStringList answers = texts(raceCalls(calls));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(answers[i], kDtCancelled) << seen;
        for (int i = 3; i < 5; ++i)
            EXPECT_TRUE(answers[i].startsWith(kDtAccepted)) << seen;

        const dashboardtest::AllTime shown = dashboardtest::shown(srv, key);
        const dashboardtest::AllTime expected = dashboardtest::recomputed(srv, testsupport::demo::kCorpGuid);
        EXPECT_EQ(shown, expected) << seen << "\nshown " << shown.text() << "\nrecomputed " << expected.text();
        // The cancelled orders left the figures; each solution's order replaced the order it came from.
        EXPECT_NE(shown.amount, ahead.amount) << seen;
    }
    expectBooksHold();
}

}  // namespace
