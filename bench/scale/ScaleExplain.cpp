#include "bench/scale/ScaleExplain.h"

#include "bench/scale/ScaleTools.h"
#include "server/Store.h"
#include "server/areas/DashboardFigures.h"
#include "tests/support/ChatClones.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DocumentClones.h"
#include "tests/support/PgPlans.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/VehicleClones.h"

#include <QDate>
#include <QElapsedTimer>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace scalebench {

namespace {

// PostgreSQL: the plan made once for any values (as a statement the server plans once runs), as it runs with `values`.
void explainGeneric(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QString error;
    const QStringList plan = testsupport::genericPlan(db, sql, values, u"(ANALYZE, BUFFERS)"_s, &error);
    if (plan.isEmpty())
        fail(u"explain: "_s + error);
    std::printf("  planned once for any values:\n");
    for (const QString& line : plan)
        std::printf("    %s\n", qPrintable(line));
}

// Each statement with values that `calls` ran, timed again alone on the bench's connection, with its plan; on
// PostgreSQL, where the server plans them once for any values (`plannedOnce`: a page's details), that plan too (a
// statement the server plans for its values may run for very long with a plan made for any).
// `settingsOf` names what the server sets for the transaction a statement runs in ("SET LOCAL …"), which the statement
// is timed and explained under too.
void explainCalls(ServerFixture& srv, const QString& title, const std::function<void()>& calls,
                  bool plannedOnce = false,
                  const std::function<QStringList(const QString& sql)>& settingsOf = nullptr)
{
    struct Seen {
        QString sql;
        QVariantList values;
        double at = 0; // ms from the start of the calls
    };
    QMutex mutex;
    std::vector<Seen> seen;
    QElapsedTimer clock;
    for (int i = 0; i < kWarm; ++i)
        calls();
    clock.start();
    server::setStatementObserver([&](const QString& sql, const QVariantList& values) {
        if (values.isEmpty())
            return;  // the transactions' own statements and settings: settingsOf gives those a statement runs with
        QMutexLocker lock(&mutex);
        seen.push_back({sql, values, double(clock.nsecsElapsed()) / 1e6});
    });
    calls();
    const double total = double(clock.nsecsElapsed()) / 1e6;
    server::setStatementObserver({});
    const bool pg = srv.db().driverName() == u"QPSQL"_s;
    std::printf("\n-- %s: %zu statements with values, %.3f ms in all; they began at (ms):", qPrintable(title),
                seen.size(), total);
    for (const Seen& s : seen)
        std::printf(" %.3f", s.at);
    std::printf("\n");
    Floor floor(srv.db());
    for (const Seen& s : seen) {
        const QStringList settings = pg && settingsOf ? settingsOf(s.sql) : QStringList();
        QSqlQuery q(srv.db());
        if (!settings.isEmpty()) {
            run(srv.db(), u"BEGIN"_s);
            for (const QString& setting : settings)
                run(srv.db(), setting);
        }
        floor(s.sql, s.values);
        const Spread t = timeRuns(5, [&] { floor(s.sql, s.values); });
        std::printf("\n%.3f ms  %s%s\n", t.median, settings.isEmpty() ? "" : "(with its settings) ",
                    qPrintable(s.sql));
        // PostgreSQL prepares no EXPLAIN: the values go into its text (the bench's own values).
        const QString withValues = testsupport::withLiterals(s.sql, s.values);
        const bool ok = pg ? q.exec(u"EXPLAIN (ANALYZE, BUFFERS) "_s + withValues) : [&] {
            if (!q.prepare(u"EXPLAIN QUERY PLAN "_s + s.sql))
                return false;
            for (const QVariant& v : s.values)
                q.addBindValue(v);
            return q.exec();
        }();
        if (!ok)
            fail(u"explain: "_s + q.lastError().text());
        while (q.next())
            std::printf("    %s\n", qPrintable(pg ? q.value(0).toString() : q.value(3).toString()));
        if (!settings.isEmpty())
            run(srv.db(), u"ROLLBACK"_s);
        if (pg && plannedOnce)
            explainGeneric(srv.db(), s.sql, s.values);
    }
    std::fflush(stdout);
}

} // namespace

void explainSize(ServerFixture& srv)
{
    using namespace testsupport::demo;
    Client client(srv.port(), srv.login({kCorpGuid, kCorp, {}, kAdmin, kAdminPassword}));
    for (const auto& [list, idColumn] : std::initializer_list<std::pair<testsupport::ListCalls, QString>>{
             {testsupport::enquiryList(), u"DocEntry"_s},
             {testsupport::orderList(), u"DocEntry"_s},
             {testsupport::deliveryList(), u"DocEntry"_s},
             {testsupport::cancellationList(), u"DatarowID"_s},
             {testsupport::returnApplicationList(), u"DatarowID"_s},
             {testsupport::returnList(), u"DatarowID"_s}}) {
        const QStringList first = columnOf(client.getData(list.business, list.page(10, 10)), idColumn);
        explainCalls(
            srv, list.business + u" details of the first page"_s,
            [&, &list = list] { client.getData(list.business, list.details(first)); }, true);
    }
    const auto countOf = [](Client& caller, const testsupport::ListCalls& list) {
        return columnOf(caller.getData(list.business, list.count()), u"CountNum"_s).value(0).toLongLong();
    };
    // The chat's last pages: the history window's messages and notices of one kind over all time.
    Client user(srv.port(), srv.loginDemoUser());
    const QString to = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    for (const testsupport::ListCalls& list :
         {testsupport::historyMessages(testsupport::ChatClones::longConversation()),
          testsupport::historyNotices(testsupport::ChatClones::noticeKinds().value(1), u"2000-01-01"_s, to)}) {
        const qint64 count = countOf(user, list);
        explainCalls(srv, list.business + u" count and last page"_s, [&] {
            user.getData(list.business, list.count());
            user.getData(list.business, list.page(list.lastTopOf(count), count));
        });
    }
    // The vehicle register's first and last pages, of all of it and of a search.
    for (const QString& keyword : {QString(), testsupport::VehicleClones::searchOneInTen()}) {
        const testsupport::ListCalls list = testsupport::vehicleList(keyword);
        const qint64 count = countOf(client, list);
        explainCalls(srv, u"vehicles \""_s + keyword + u"\" first and last page"_s, [&] {
            client.getData(list.business, list.page(list.pageSize, list.pageSize));
            client.getData(list.business, list.page(list.lastTopOf(count), count));
        });
    }
    explainCalls(
        srv, u"the dashboard"_s,
        [&] {
            client.getData(u"GetDataForMainUI"_s, {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s});
        },
        false,
        [](const QString& sql) { return sql.contains(u"POR1"_s) ? server::dashboardPlanSettings() : QStringList(); });
}

} // namespace scalebench
