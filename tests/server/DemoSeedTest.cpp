// The demo data: the same ids on every database, seeding again adds nothing, and its dates count from today.

#include "platform/core/RpcValue.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QSqlQuery>
#include <QSqlRecord>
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

// Every row of every registered table with all its columns, by table, in the order of the table's key.
QMap<QString, QStringList> allRows(ServerFixture& srv)
{
    QMap<QString, QStringList> rows;
    for (const server::TableDef& t : srv.server().registry().tables()) {
        if (t.keyField.isEmpty())
            continue;
        QSqlQuery q = server::exec(srv.db(), u"SELECT * FROM "_s + t.name + u" ORDER BY "_s + t.keyField);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.record().fieldName(i) + u'=' + q.value(i).toString();
            rows[t.name] << values.join(u"; "_s);
        }
    }
    return rows;
}

} // namespace

TEST(DemoSeed, SeedingAgainChangesNoRowOfEitherCompany)
{
    ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    const QMap<QString, QStringList> before = allRows(srv);
    for (const server::demo::DemoCompany* c : server::demo::kDemoCompanies)
        ASSERT_GT(srv.count(u"OPOR"_s, u"CorpGUID = ?"_s, {c->corp}), 20);

    srv.server().seedDemo();
    const QMap<QString, QStringList> after = allRows(srv);
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it) {
        // The news are the exception: seeding moves them to the time of seeding (the test below).
        if (it.key() == u"News"_s)
            continue;
        EXPECT_EQ(after.value(it.key()).join(u'\n').toStdString(), it.value().join(u'\n').toStdString())
            << it.key().toStdString();
    }
}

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

// What the README and the forms take for granted of the demo records: the platform, whose staff log in, has its
// invoice title (else every login of theirs asks for it); a vehicle owner company invoiced with VAT has the bank,
// account and tax number such an invoice needs; the workshop keeps no vehicle under the VIN the decoder does not know.
TEST(DemoSeed, TheDemoRecordsHoldWhatTheirUseNeeds)
{
    ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    const QString& platform = domain::codes::corpPlatform;
    const QString title = srv.scalar(u"SELECT BlHisID FROM BCPL WHERE DocEntry = ?"_s, {platform}).toString();
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(srv.scalar(u"SELECT BlName FROM BCPL5 WHERE DatarowID = ? AND CorpID = ?"_s, {title, platform}).toString(),
              u"澄岚商联网络科技有限公司"_s);

    QSqlQuery vat = server::exec(srv.db(), u"SELECT Name, AcctBank, CprtAcct, DtPrgrph FROM MCOC WHERE AcctType = 0"_s);
    int vatCompanies = 0;
    while (vat.next()) {
        ++vatCompanies;
        for (int c = 1; c <= 3; ++c)
            EXPECT_FALSE(vat.value(c).toString().isEmpty()) << vat.value(0).toString().toStdString() << ' ' << c;
    }
    EXPECT_GT(vatCompanies, 0);

    EXPECT_EQ(srv.count(u"MCOI"_s, u"VIN = ? AND CorpID = ?"_s,
                        {u"WDDGF4HB8CA612345"_s, server::demo::kWorkshop}),
              0);
}

// The platform's pending solution of an order splits a part into parts of the same car: each proposed part of a split
// is for the vehicle of the line it splits, and names a part that belongs with it.
TEST(DemoSeed, ThePendingSolutionSplitsAHeadlightIntoPartsOfTheSameCar)
{
    ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    const QString order = u"D0C70000-0000-4000-8000-000000000002"_s;
    const QString split = srv.scalar(u"SELECT LastLkID FROM POSL WHERE PurchaseID = ? AND SerialNo = 1"_s, {order})
                              .toString();
    ASSERT_FALSE(split.isEmpty());
    const QString vehicle =
        srv.scalar(u"SELECT l.KQOwnID FROM POR1 l JOIN PORL k ON k.DatarowID = l.DatarowID WHERE k.NextLkID = ?"_s,
                   {split})
            .toString();
    ASSERT_FALSE(vehicle.isEmpty());
    QSqlQuery q = server::exec(srv.db(),
                               u"SELECT PartName, KQOwnID, Num, LastKind FROM POSL WHERE PurchaseID = ? "
                               u"AND LastLkID = ? ORDER BY SerialNo"_s,
                               {order, split});
    QStringList parts;
    while (q.next()) {
        parts << q.value(0).toString() + u" ×"_s + q.value(2).toString();
        EXPECT_EQ(q.value(1).toString(), vehicle) << q.value(0).toString().toStdString();
        EXPECT_EQ(q.value(3).toInt(), 2) << "a split";
    }
    EXPECT_EQ(parts, (QStringList{u"前大灯总成 ×1"_s, u"前大灯灯泡（卤素） ×2"_s}));
}
