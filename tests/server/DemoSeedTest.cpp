// The demo data: the same ids on every database, seeding again adds nothing, and its dates count from today.

#include "platform/core/RpcValue.h"
#include "tests/support/ServerFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// Every registered table's keys, table by table, sorted.
QStringList allKeys(ServerFixture& srv)
{
    QStringList keys;
    for (const server::TableDef& t : srv.server().registry().tables()) {
        if (t.keyField.isEmpty())
            continue;
        QSqlQuery q = server::exec(srv.db(), u"SELECT "_s + t.keyField + u" FROM "_s + t.name + u" ORDER BY 1"_s);
        while (q.next())
            keys << t.name + u'/' + q.value(0).toString();
    }
    return keys;
}

} // namespace

TEST(DemoSeed, SameIdsOnEveryDatabaseAndNoDuplicatesWhenSeededAgain)
{
    ServerFixture first;
    first.options().demo = true;
    ASSERT_TRUE(first.start());
    const QStringList keys = allKeys(first);
    ASSERT_GT(keys.size(), 20);

    first.server().seedDemo();
    EXPECT_EQ(allKeys(first), keys);

    ServerFixture second;
    second.options().demo = true;
    ASSERT_TRUE(second.start());
    EXPECT_EQ(allKeys(second), keys);
}

TEST(DemoSeed, SeedingAgainMovesTheDemoDatesToToday)
{
    ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    // As if the database had been seeded two months ago.
    const QString longAgo = rpc::dateTimeToWire(QDateTime::currentDateTime().addDays(-60));
    srv.exec(u"UPDATE News SET StartDate = ?, CreDate = ?, StartDate2 = ?, EndDate2 = ?"_s,
             {longAgo, longAgo, longAgo, longAgo});

    srv.server().seedDemo();
    const QDate today = QDate::currentDate();
    QSqlQuery q = server::exec(srv.db(), u"SELECT Title, StartDate, EndDate2 FROM News ORDER BY StartDate DESC"_s);
    int rows = 0;
    while (q.next()) {
        ++rows;
        const auto start = rpc::dateTimeFromWire(q.value(1).toString());
        const auto end = rpc::dateTimeFromWire(q.value(2).toString());
        ASSERT_TRUE(start && end) << q.value(0).toString().toStdString();
        EXPECT_LE(start->date().daysTo(today), 10) << q.value(0).toString().toStdString();
        EXPECT_GT(end->date(), today) << q.value(0).toString().toStdString();
    }
    EXPECT_EQ(rows, 3);
    // The newest item is today's, the one the main window shows at the first entry of the day.
    QSqlQuery newest = server::exec(srv.db(), u"SELECT StartDate FROM News ORDER BY StartDate DESC"_s);
    ASSERT_TRUE(newest.next());
    EXPECT_EQ(rpc::dateTimeFromWire(newest.value(0).toString())->date(), today);
}
