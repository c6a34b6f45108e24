// The dashboard's figures ("GetDataForMainUI" 0) against the server with its demo documents: every figure equals
// what the stored documents of the caller's company give when counted here with SQL of the test's own, the
// figures follow the documents as they change, another company's documents never count, and a company without
// documents gets a row of zeros. Run on SQLite and on PostgreSQL.

#include "platform/core/Money.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

const QString& kWorkshop = testsupport::demo::kCorpGuid;
const QString& kDealer = server::demo::kDealer;
const QString& kLihua = testsupport::demo::kUserGuid;
const QString& kDealerKeepr = server::demo::kDealerKeepr;
using domain::codes::recLive;
using domain::codes::recVoided;
using domain::codes::recDeleted;
using domain::codes::pstCancelled;
using domain::codes::pstPending;
using domain::codes::pstConfirmed;
using domain::codes::pstStockReady;
using domain::codes::pstShipped;

// What a group of purchased parts shows: "N 辆车", "M 项配件" and the amount.
struct Group {
    qint64 cars = 0;
    qint64 parts = 0;
    Money money;
};

class DashboardFiguresTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        key = srv.loginDemoUser();
        ASSERT_FALSE(key.isEmpty());
    }

    rpc::Table figures(const QString& sessionKey)
    {
        const rpc::Reply r = srv.getData(u"GetDataForMainUI"_s,
                                         {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s}, sessionKey);
        EXPECT_FALSE(r.isError());
        const rpc::Record answer = r.result.record();
        EXPECT_TRUE(answer.value(u"Result"_s).boolean());
        return ServerFixture::dataset(answer, 0);
    }
    static const rpc::Value& value(const rpc::Table& t, QStringView field)
    {
        static const rpc::Value missing;
        const qsizetype c = t.fieldIndex(field);
        EXPECT_GE(c, 0) << field.toString().toStdString();
        EXPECT_EQ(t.rows.size(), 1);
        return c < 0 || t.rows.isEmpty() ? missing : t.rows[0][c];
    }
    static qint64 number(const rpc::Table& t, QStringView field)
    {
        const rpc::Value& v = value(t, field);
        EXPECT_TRUE(v.isInteger()) << field.toString().toStdString();
        return v.toText().toLongLong();
    }
    static Money money(const rpc::Table& t, QStringView field)
    {
        const rpc::Value& v = value(t, field);
        EXPECT_TRUE(v.isCurrency()) << field.toString().toStdString();
        return v.isCurrency() ? v.currency() : Money();
    }
    static Group group(const rpc::Table& t, const QString& prefix)
    {
        return {number(t, QString(prefix + u"CarNum"_s)), number(t, QString(prefix + u"CarComNum"_s)),
                money(t, QString(prefix + u"Money"_s))};
    }

    qint64 count(const QString& sql, const QVariantList& values)
    {
        return srv.scalar(sql, values).toLongLong();
    }

    // The purchased parts of a company: live lines of live orders, not cancelled, in the line's own state or
    // else the order's, narrowed by `where` over that state ("st") and the order ("o").
    Group purchased(const QString& corp, const QString& where, const QVariantList& values)
    {
        const QString lines =
            u"SELECT l.DocEntry AS doc, l.KQOwnID AS owner, l.CarID AS car, l.LineTotal AS amount, o.Credate AS made, "
            u"CASE WHEN l.PchStats IS NULL OR l.PchStats = '' THEN o.PchStats ELSE l.PchStats END AS st "
            u"FROM POR1 l, OPOR o WHERE o.DocEntry = l.DocEntry AND l.CorpGUID = ? AND o.CorpGUID = ? "
            u"AND o.Status <> ? AND l.Status <> ?"_s;
        QVariantList all{corp, corp, recVoided, recVoided};
        const QString kept = u"("_s + lines + u") x WHERE x.st <> ? AND ("_s + where + u")"_s;
        all << pstCancelled << values;
        Group g;
        g.parts = count(u"SELECT COUNT(*) FROM "_s + kept, all);
        g.cars = count(u"SELECT COUNT(*) FROM (SELECT DISTINCT x.doc, x.owner, x.car FROM "_s + kept + u") v"_s, all);
        QSqlQuery q(srv.db());
        q.prepare(u"SELECT x.amount FROM "_s + kept);
        for (const QVariant& v : all)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        while (q.next())
            g.money += Money::fromUnits(q.value(0).toLongLong());
        return g;
    }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
    static QString tomorrow() { return QDate::currentDate().addDays(1).toString(Qt::ISODate); }

    void expectFigures(const QString& corp, const QString& sessionKey)
    {
        const rpc::Table t = figures(sessionKey);
        const Group preparing = purchased(corp, u"x.st IN (?, ?)"_s, {pstPending, pstConfirmed});
        const Group ready = purchased(corp, u"x.st = ?"_s, {pstStockReady});
        const Group transit = purchased(corp, u"x.st = ?"_s, {pstShipped});
        const Group todays = purchased(corp, u"x.made >= ? AND x.made < ?"_s, {today(), tomorrow()});
        const Group all = purchased(corp, u"1 = 1"_s, {});

        const auto expectGroup = [&](const QString& prefix, const Group& expected) {
            const Group shown = group(t, prefix);
            EXPECT_EQ(shown.cars, expected.cars) << prefix.toStdString();
            EXPECT_EQ(shown.parts, expected.parts) << prefix.toStdString();
            EXPECT_EQ(shown.money, expected.money) << prefix.toStdString() << " " << shown.money.toString().toStdString()
                                                   << " / " << expected.money.toString().toStdString();
        };
        expectGroup(u"TotalPrePur"_s, preparing);
        expectGroup(u"TotalStockPur"_s, ready);
        expectGroup(u"TotalDlvrPur"_s, transit);
        expectGroup(u"TotalPur"_s, todays);
        EXPECT_EQ(money(t, u"TotalMoney"), all.money);

        const QString enteredToday = u"SELECT DocEntry FROM OIDD WHERE CorpGUID = ? AND Status NOT IN (?, ?) AND Credate >= ? "
                               u"AND Credate < ?"_s;
        EXPECT_EQ(number(t, u"TotalEnqCarNum"), count(u"SELECT COUNT(*) FROM ("_s + enteredToday + u") x"_s,
                                                      {corp, recVoided, recDeleted, today(), tomorrow()}));
        EXPECT_EQ(number(t, u"TotalEnqCarComNum"),
                  count(u"SELECT COUNT(*) FROM OIPD WHERE Status NOT IN (?, ?) AND InquiryID IN ("_s + enteredToday + u")"_s,
                        {recVoided, recDeleted, corp, recVoided, recDeleted, today(), tomorrow()}));

        const QString quoted = u"SELECT DISTINCT p.DocEntry FROM OIPD p, OIPQ q WHERE q.DocEntry = p.DocEntry AND "
                               u"p.CorpGUID = ? AND q.CorpGUID = ? AND p.Status NOT IN (?, ?)"_s;
        EXPECT_EQ(number(t, u"TotalPri"),
                  count(u"SELECT COUNT(*) FROM ("_s + quoted + u") x"_s, {corp, corp, recVoided, recDeleted}));
        EXPECT_EQ(number(t, u"TotalPart"),
                  count(u"SELECT COUNT(*) FROM ("_s + quoted + u") x WHERE x.DocEntry IN (SELECT l.InqPartID FROM "
                        u"POR1 l, OPOR o WHERE o.DocEntry = l.DocEntry AND o.CorpGUID = ? AND o.Status <> ? AND "
                        u"l.Status <> ? AND (CASE WHEN l.PchStats IS NULL OR l.PchStats = '' THEN o.PchStats "
                        u"ELSE l.PchStats END) <> ?)"_s,
                        {corp, corp, recVoided, recDeleted, corp, recVoided, recVoided, pstCancelled}));
        EXPECT_LE(number(t, u"TotalPart"), number(t, u"TotalPri"));
        EXPECT_EQ(number(t, u"InCarCom"),
                  count(u"SELECT COUNT(DISTINCT l.KQOwnID) FROM POR1 l, OPOR o WHERE o.DocEntry = l.DocEntry AND "
                        u"o.CorpGUID = ? AND o.Status <> ? AND l.Status <> ? AND l.KQOwnID <> '' AND (CASE WHEN "
                        u"l.PchStats IS NULL OR l.PchStats = '' THEN o.PchStats ELSE l.PchStats END) <> ?"_s,
                        {corp, recVoided, recVoided, pstCancelled}));
        EXPECT_EQ(number(t, u"InputCar"), count(u"SELECT COUNT(*) FROM MCOI WHERE CorpID = ?"_s, {corp}));
        EXPECT_EQ(number(t, u"Car1"), count(u"SELECT COUNT(*) FROM (SELECT DISTINCT Origin FROM CarModels) x"_s, {}));
        EXPECT_EQ(number(t, u"Car1"), 14) << "as many countries as the car-model library shows origins";
        EXPECT_EQ(number(t, u"Car2"), count(u"SELECT COUNT(*) FROM (SELECT DISTINCT Brand FROM CarModels) x"_s, {}));
        EXPECT_EQ(number(t, u"Car3"), count(u"SELECT COUNT(*) FROM CarModels"_s, {}));
        const QVariant balance = srv.scalar(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {corp});
        EXPECT_EQ(money(t, u"Balance"), Money::fromUnits(balance.toLongLong()));
    }

    ServerFixture srv;
    QString key;
};

}  // namespace

TEST_P(DashboardFiguresTest, EveryFigureIsCountedFromTheCompanysDocuments)
{
    expectFigures(kWorkshop, key);

    // The demo workshop has something in every group, so none of the comparisons above was of two zeros.
    const rpc::Table t = figures(key);
    for (const QString& field : {u"TotalEnqCarNum"_s, u"TotalEnqCarComNum"_s, u"TotalPrePurCarNum"_s,
                                 u"TotalStockPurCarNum"_s, u"TotalDlvrPurCarNum"_s, u"TotalPurCarNum"_s,
                                 u"TotalPri"_s, u"TotalPart"_s, u"InputCar"_s, u"InCarCom"_s, u"Car1"_s, u"Car2"_s,
                                 u"Car3"_s})
        EXPECT_GT(number(t, field), 0) << field.toStdString();
    EXPECT_GT(money(t, u"TotalMoney"), money(t, u"TotalDlvrPurMoney"));
    EXPECT_LT(number(t, u"TotalPart"), number(t, u"TotalPri"));
}

TEST_P(DashboardFiguresTest, AnotherCompanyCountsOnlyItsOwnDocuments)
{
    const QString dealerKey = srv.login({kDealer, testsupport::demo::kCorp2, kDealerKeepr, testsupport::demo::kAdmin,
                                         testsupport::demo::kCorp2AdminPassword});
    ASSERT_FALSE(dealerKey.isEmpty());
    expectFigures(kDealer, dealerKey);
    const rpc::Table dealer = figures(dealerKey);
    const rpc::Table workshop = figures(key);
    EXPECT_NE(number(dealer, u"TotalPrePurCarComNum"), number(workshop, u"TotalPrePurCarComNum"));
    EXPECT_NE(money(dealer, u"TotalMoney"), money(workshop, u"TotalMoney"));
    // The platform's library is everyone's.
    EXPECT_EQ(number(dealer, u"Car3"), number(workshop, u"Car3"));

    // A company without documents: a row of zeros, but the library.
    const auto empty = srv.addAccount(u"3100000099"_s, u"keepr"_s, u"Empty2026"_s);
    const QString emptyKey = srv.login(empty);
    ASSERT_FALSE(emptyKey.isEmpty());
    const rpc::Table none = figures(emptyKey);
    ASSERT_EQ(none.rows.size(), 1);
    for (const rpc::Field& f : none.fields) {
        if (f.name.startsWith(u"Car"))
            continue;
        const rpc::Value& v = value(none, f.name);
        EXPECT_EQ(v.isCurrency() ? v.currency().toString() : v.toText(), u"0"_s) << f.name.toStdString();
    }
}

TEST_P(DashboardFiguresTest, FiguresFollowTheDocumentsAsTheyChange)
{
    const rpc::Table before = figures(key);

    // A part of a stock-ready order is shipped: one part moves from "ready" to "in transit".
    const QString line = srv.scalar(u"SELECT l.DatarowID FROM POR1 l, OPOR o WHERE o.DocEntry = l.DocEntry AND "
                                     u"o.CorpGUID = ? AND o.Status = ? AND l.Status = ? AND l.PchStats = ? "
                                     u"ORDER BY l.DatarowID"_s,
                                     {kWorkshop, recLive, recLive, pstStockReady})
                             .toString();
    ASSERT_FALSE(line.isEmpty());
    srv.exec(u"UPDATE POR1 SET PchStats = ? WHERE DatarowID = ?"_s, {pstShipped, line});
    // Today's draft enquiry is voided: it and its parts no longer count.
    const QString draft = srv.scalar(u"SELECT DocEntry FROM OIDD WHERE CorpGUID = ? AND Status <> ? AND Credate >= ? "
                                     u"ORDER BY DocEntry"_s,
                                     {kWorkshop, recLive, today()})
                              .toString();
    ASSERT_FALSE(draft.isEmpty());
    const qint64 draftParts = count(u"SELECT COUNT(*) FROM OIPD WHERE InquiryID = ?"_s, {draft});
    ASSERT_GT(draftParts, 0);
    srv.exec(u"UPDATE OIDD SET Status = ? WHERE DocEntry = ?"_s, {recVoided, draft});

    const rpc::Table after = figures(key);
    EXPECT_EQ(number(after, u"TotalStockPurCarComNum"), number(before, u"TotalStockPurCarComNum") - 1);
    EXPECT_EQ(number(after, u"TotalDlvrPurCarComNum"), number(before, u"TotalDlvrPurCarComNum") + 1);
    EXPECT_EQ(money(after, u"TotalStockPurMoney") + money(after, u"TotalDlvrPurMoney"),
              money(before, u"TotalStockPurMoney") + money(before, u"TotalDlvrPurMoney"));
    EXPECT_EQ(number(after, u"TotalEnqCarNum"), number(before, u"TotalEnqCarNum") - 1);
    EXPECT_EQ(number(after, u"TotalEnqCarComNum"), number(before, u"TotalEnqCarComNum") - draftParts);
    expectFigures(kWorkshop, key);
}

ORVANE_ON_BOTH_DATABASES(DashboardFiguresTest);
