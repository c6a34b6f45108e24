// The dashboard's statements on PostgreSQL as a company grows: with the demo workshop grown to 3,000 enquiries and
// orders beside other companies, and the working memory of a statement cut to 256 kB (twice as much for each of
// these documents as the default 4 MB gives each of 100,000, so that what does not grow with the documents, such
// as a few owners, still fits), the dashboard's statements stay within it, planned as the server plans them: no
// aggregate, hash, sort or join spills to disk, and none reads a document table whole. A statement that holds all
// of a company's lines or orders in memory at once outgrows it.

#include "server/Store.h"
#include "server/areas/DashboardFigures.h"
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
    QStringList settings;  // what the server set for its transaction before it ("SET LOCAL …")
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
            seen.push_back({sql, values, {}});
        });
        const rpc::Reply r =
            srv->getData(u"GetDataForMainUI"_s, {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s}, key);
        server::setStatementObserver({});
        EXPECT_FALSE(r.isError());
        EXPECT_TRUE(r.result.record().boolean(u"Result"));
        std::vector<DashStatement> out;
        for (const DashStatement& s : seen) {
            // Those over a company's lines run in a transaction of their own with the dashboard's settings.
            if (s.sql.contains(u"POR1"_s))
                out.push_back({s.sql, s.values, server::dashboardPlanSettings()});
            else if (s.sql.contains(u"OPOR"_s) || s.sql.contains(u"OIPD"_s) || s.sql.contains(u"OIDD"_s))
                out.push_back(s);
        }
        return out;
    }

    // The plan as the statement ran with that working memory and what the server set for it; what in it is wrong
    // (empty: nothing).
    static QString faultsUnderPressure(const DashStatement& s)
    {
        QSqlQuery q(srv->db());
        EXPECT_TRUE(q.exec(u"BEGIN"_s));
        for (const QString& setting : s.settings)
            EXPECT_TRUE(q.exec(setting)) << setting.toStdString();
        EXPECT_TRUE(q.exec(u"SET LOCAL work_mem = '256kB'"_s));
        const bool ran = q.exec(u"EXPLAIN (ANALYZE, BUFFERS) "_s + testsupport::withLiterals(s.sql, s.values));
        QStringList plan;
        while (ran && q.next())
            plan << q.value(0).toString();
        EXPECT_TRUE(q.exec(u"ROLLBACK"_s));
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

    static ServerFixture* srv;
};

ServerFixture* DashboardPlansPg::srv = nullptr;

}  // namespace

TEST_F(DashboardPlansPg, TheDashboardsStatementsKeepWithinTheirWorkingMemory)
{
    const std::vector<DashStatement> statements = dashboardStatements();
    // The purchased parts by vehicle, the quoted and purchased parts, the enquiries of the day and their parts.
    ASSERT_GE(statements.size(), 4u);
    for (const DashStatement& s : statements) {
        const QString f = faultsUnderPressure(s);
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    }
}
