// The dashboard's running totals when a database lost them: their tables emptied, one of them emptied, both
// dropped, or their triggers (on PostgreSQL their logs) dropped while documents were written. The server that starts
// on such a database makes what is missing again and counts the totals again, and cancellations and solutions (which
// write orders and their lines) and enquiry parts with quotations are stored and counted from then on. Tables
// dropped under a running server stop no write either. Run on SQLite and on PostgreSQL.

#include "tests/server/dashboard/DashboardReference.h"
#include "tests/support/WorkshopBooks.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using namespace domain::codes;

const QString kRpOrders = u"GetPurchaseDocumentsNew"_s;
const QString kRpCancelled = u"1|取消采购已经处理完成!"_s;
const QString kRpAccepted = u"1|已接受解决方案，新采购单号："_s;

class DashboardTotalsRepair : public testsupport::WorkshopBooksTest {
protected:
    void SetUp() override
    {
        WorkshopBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        open(Money::fromInteger(100000));
    }

    bool pg() const { return GetParam() == testsupport::Database::PostgreSQL; }

    void expectTotalsHold(const std::string& when)
    {
        const dashboardtest::AllTime shown = dashboardtest::shown(srv, key);
        const dashboardtest::AllTime expected = dashboardtest::recomputed(srv, testsupport::demo::kCorpGuid);
        EXPECT_EQ(shown, expected) << when << ": shown " << shown.text() << "; recomputed " << expected.text();
    }

    // The statements that drop the totals' triggers (on PostgreSQL with their functions).
    QStringList triggerDrops()
    {
        QStringList drops;
        QSqlQuery q(srv.db());
        EXPECT_TRUE(q.exec(pg() ? u"SELECT proname FROM pg_proc WHERE proname LIKE 'dashtotals%'"_s
                                : u"SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'DashTotals%'"_s));
        while (q.next())
            drops << (pg() ? QString(u"DROP FUNCTION "_s + q.value(0).toString() + u"() CASCADE"_s)
                           : QString(u"DROP TRIGGER "_s + q.value(0).toString()));
        EXPECT_FALSE(drops.isEmpty());
        return drops;
    }

    // Documents of every followed kind written straight to the database: an order with a purchased line of a
    // quoted enquiry part.
    void writeDocuments(const QString& tag)
    {
        const QString& corp = testsupport::demo::kCorpGuid;
        const QString order = tag + u"-ORDER"_s, part = tag + u"-PART"_s;
        srv.exec(u"INSERT INTO OPOR (DocEntry, CorpGUID, Status, PchStats) VALUES (?, ?, ?, ?)"_s,
                 {order, corp, recLive, pstConfirmed});
        srv.exec(u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, KQOwnID, InqPartID, LineTotal, Status) "
                 u"VALUES (?, ?, ?, ?, ?, 4200, ?)"_s,
                 {QString(tag + u"-LINE"_s), corp, order, QString(tag + u"-OWNER"_s), part, recLive});
        srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, Status) VALUES (?, ?, ?)"_s, {part, corp, recLive});
        srv.exec(u"INSERT INTO OIPQ (DatarowID, CorpGUID, DocEntry) VALUES (?, ?, ?)"_s,
                 {QString(tag + u"-QUOTE"_s), corp, part});
    }

    // Writes through the server: a cancellation and an accepted solution, then documents of every kind.
    void writeThroughTheServer(const std::string& when, const QString& tag)
    {
        const dashboardtest::AllTime ahead = dashboardtest::shown(srv, key);
        EXPECT_EQ(send(business(kRpOrders, cancelLines(orderWithStockProblem(2, Money::fromInteger(70))[0]))),
                  kRpCancelled)
            << when;
        EXPECT_TRUE(send(business(kRpOrders, acceptLines(orderAwaitingSolution(Money::fromInteger(300),
                                                                                Money::fromInteger(260)))))
                        .startsWith(kRpAccepted))
            << when;
        writeDocuments(tag);
        EXPECT_NE(dashboardtest::shown(srv, key).amount, ahead.amount) << when;
    }
};

ORVANE_ON_BOTH_DATABASES(DashboardTotalsRepair);

TEST_P(DashboardTotalsRepair, WhatIsMissingIsMadeAndCountedAgainAtStart)
{
    const QStringList drop{u"DROP TABLE DashOwner"_s, u"DROP TABLE DashPart"_s};
    struct Damage {
        const char* what;
        QStringList sql;
        bool triggersGone;
        bool uncountedWrites;
    };
    std::vector<Damage> damages{
        {"both tables emptied", {u"DELETE FROM DashOwner"_s, u"DELETE FROM DashPart"_s}, false, false},
        {"the parts' table emptied", {u"DELETE FROM DashPart"_s}, false, false},
        {"the owners' table emptied", {u"DELETE FROM DashOwner"_s}, false, false},
        {"both tables dropped", drop, false, false},
        {"the triggers dropped", {}, true, true},
    };
    if (pg())
        damages.push_back({"the logs dropped", {u"DROP TABLE DashOwnerLog"_s, u"DROP TABLE DashPartLog"_s}, false, true});
    int round = 0;
    for (const Damage& d : damages) {
        const std::string when = d.what;
        srv.stop();
        for (const QString& sql : d.triggersGone ? triggerDrops() : d.sql)
            srv.exec(sql);
        // Written while nothing counts.
        if (d.uncountedWrites)
            writeDocuments(u"TT-UNCOUNTED-%1"_s.arg(round));
        ASSERT_TRUE(srv.start()) << when;
        expectTotalsHold(when + ", at start");
        const dashboardtest::AllTime counted = dashboardtest::shown(srv, key);
        EXPECT_GT(counted.amount, Money()) << when;
        EXPECT_GT(counted.quoted, 0) << when;
        writeThroughTheServer(when, u"TT-REPAIR-%1"_s.arg(++round));
        expectTotalsHold(when + ", after writes");
    }
}

// The totals' tables dropped under the running server: no write stops (a call that meets a table gone makes it again
// and runs again; on PostgreSQL the triggers let a write through while the tables are gone), and the dashboard
// that reads them next shows the totals counted again.
TEST_P(DashboardTotalsRepair, TablesDroppedUnderTheRunningServerStopNoWrite)
{
    QList<QStringList> drops{{u"DROP TABLE DashOwner"_s, u"DROP TABLE DashPart"_s}, {u"DROP TABLE DashPart"_s}};
    if (pg())
        drops << QStringList{u"DROP TABLE DashOwnerLog"_s, u"DROP TABLE DashPartLog"_s}
              << QStringList{u"DROP TABLE DashPartLog"_s};
    else
        drops << QStringList{u"DROP TABLE DashReplaced_POR1"_s};
    int round = 0;
    for (const QStringList& drop : std::as_const(drops)) {
        const std::string when = drop.join(u", "_s).toStdString();
        // The orders the calls write are there before the tables go (on SQLite nothing writes an order then).
        const QString cancelled = orderWithStockProblem(2, Money::fromInteger(70))[0];
        const QString solved = orderAwaitingSolution(Money::fromInteger(300), Money::fromInteger(260));
        const dashboardtest::AllTime before = dashboardtest::shown(srv, key);
        for (const QString& sql : drop)
            srv.exec(sql);
        EXPECT_EQ(send(business(kRpOrders, cancelLines(cancelled))), kRpCancelled) << when;
        EXPECT_TRUE(send(business(kRpOrders, acceptLines(solved))).startsWith(kRpAccepted)) << when;
        // (A read first: this connection dropped the tables itself, and SQLite compiles its next write against the
        // schema it last read.)
        EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ? AND PchStats = ?"_s, {cancelled, pstCancelled}), 2) << when;
        writeDocuments(u"TT-GONE-%1"_s.arg(++round));
        expectTotalsHold(when);
        EXPECT_NE(dashboardtest::shown(srv, key), before) << when;
    }
}

}  // namespace
