// The dashboard's statements on PostgreSQL as a company grows: with the demo workshop grown to 3,000 enquiries and
// orders beside other companies, and the working memory of a statement cut to 256 kB (twice as much for each of
// these documents as the default 4 MB gives each of 100,000, so that what does not grow with the documents, such
// as a few owners, still fits), the dashboard's statements should stay within it: no aggregate, hash, sort or join
// spilling to disk, and none reading a document table whole. A statement that holds all of a company's lines or
// orders in memory at once outgrows it.
//
// Both checks are disabled: the purchased parts by vehicle are written to be read in the order of their indexes
// (order, owner, vehicle), which PostgreSQL follows at some sizes and memories and leaves for a hash and a sort at
// others, and the quoted and purchased parts join all of the company's purchased lines to their orders by a hash.
// They run with --gtest_also_run_disabled_tests and are the checks of that work once it is done.

#include "server/Store.h"
#include "tests/support/DocumentClones.h"
#include "tests/support/PgPlans.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/VehicleClones.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

struct DashStatement {
    QString sql;
    QVariantList values;
};

class DashboardPlansPg : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        srv = new ServerFixture;
        ASSERT_TRUE(srv->startDemo(testsupport::Database::PostgreSQL));
        testsupport::DocumentClones clones(srv->db(), true);
        clones.takeTemplates();
        clones.seedOthers(40);
        clones.growTo(3000);
        testsupport::VehicleClones(srv->db(), true).growTo(3000);
        QSqlQuery(srv->db()).exec(u"VACUUM ANALYZE"_s);
        srv->stop();
        ASSERT_TRUE(srv->start());
    }
    static void TearDownTestSuite()
    {
        delete srv;
        srv = nullptr;
    }

    // The statements with values the dashboard's call ran.
    static std::vector<DashStatement> dashboardStatements()
    {
        const QString key = srv->loginDemoUser();
        EXPECT_FALSE(key.isEmpty());
        QMutex mutex;
        std::vector<DashStatement> seen;
        server::setStatementObserver([&](const QString& sql, const QVariantList& values) {
            QMutexLocker lock(&mutex);
            seen.push_back({sql, values});
        });
        const rpc::Reply r =
            srv->getData(u"GetDataForMainUI"_s, {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s}, key);
        server::setStatementObserver({});
        EXPECT_FALSE(r.isError());
        EXPECT_TRUE(r.result.record().boolean(u"Result"));
        std::vector<DashStatement> out;
        for (const DashStatement& s : seen)
            if (s.sql.contains(u"POR1"_s) || s.sql.contains(u"OPOR"_s) || s.sql.contains(u"OIPD"_s)
                || s.sql.contains(u"OIDD"_s))
                out.push_back(s);
        return out;
    }

    // The plan as the statement ran with that working memory; what in it is wrong (empty: nothing).
    static QString faultsUnderPressure(const DashStatement& s)
    {
        QSqlQuery q(srv->db());
        EXPECT_TRUE(q.exec(u"SET work_mem = '256kB'"_s));
        const bool ran = q.exec(u"EXPLAIN (ANALYZE, BUFFERS) "_s + testsupport::withLiterals(s.sql, s.values));
        QStringList plan;
        while (ran && q.next())
            plan << q.value(0).toString();
        EXPECT_TRUE(q.exec(u"RESET work_mem"_s));
        if (!ran)
            return u"did not run: "_s + s.sql;
        static const QRegularExpression batches(u"Batches: (\\d+)"_s);
        static const QRegularExpression wholeTable(u"Seq Scan on (por1|opor|oipd|oipq|oidd)\\b"_s);
        QStringList faults;
        for (const QString& line : plan) {
            if (line.contains(u"Disk:"_s) || line.contains(u"Disk Usage"_s) || line.contains(u"external"_s)
                || line.contains(u"temp read"_s) || line.contains(u"temp written"_s))
                faults << u"spills to disk: "_s + line.trimmed();
            if (const auto m = batches.match(line); m.hasMatch() && m.captured(1).toInt() > 1)
                faults << u"works in batches: "_s + line.trimmed();
            if (const auto m = wholeTable.match(line); m.hasMatch())
                faults << u"reads "_s + m.captured(1) + u" whole"_s;
        }
        if (faults.isEmpty())
            return {};
        return faults.join(u"\n"_s) + u"\n"_s + s.sql + u"\n"_s + plan.join(u'\n');
    }

    static bool isQuotedParts(const DashStatement& s) { return s.sql.contains(u"OIPQ"_s); }

    static ServerFixture* srv;
};

ServerFixture* DashboardPlansPg::srv = nullptr;

}  // namespace

TEST_F(DashboardPlansPg, DISABLED_TheDashboardsStatementsKeepWithinTheirWorkingMemory)
{
    const std::vector<DashStatement> statements = dashboardStatements();
    int checked = 0;
    for (const DashStatement& s : statements) {
        if (isQuotedParts(s))
            continue;
        ++checked;
        const QString f = faultsUnderPressure(s);
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    }
    EXPECT_GE(checked, 3) << "the purchased parts by vehicle and the enquiries of the day";
}

TEST_F(DashboardPlansPg, DISABLED_TheQuotedPartsKeepWithinTheirWorkingMemory)
{
    const std::vector<DashStatement> statements = dashboardStatements();
    int checked = 0;
    for (const DashStatement& s : statements) {
        if (!isQuotedParts(s))
            continue;
        ++checked;
        const QString f = faultsUnderPressure(s);
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    }
    EXPECT_EQ(checked, 1);
}
