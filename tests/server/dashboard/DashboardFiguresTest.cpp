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
#include <QUuid>

#include <gtest/gtest.h>

#include <array>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// kWorkshop is the company whose documents are compared with the demo user's session from SetUp.
// kDealer, signed in with kDealerKeepr, is the second company used in
// AnotherCompanyCountsOnlyItsOwnDocuments.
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
using domain::codes::pstReceived;

// What a group of purchased parts shows: "N 辆车", "M 项配件" and the amount.
struct Group {
    // cars counts distinct (order, KQOwnID, CarID) triples among a group's lines, and parts counts
    // the lines themselves. Two lines of one order, with the same owner and car, give 1 car and 2
    // parts.
    qint64 cars = 0;
    qint64 parts = 0;
    Money money;
};

// The fixture is parameterised over testsupport::Database, so each TEST_P runs once for each
// database the instantiation at the end supplies.
class DashboardFiguresTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    // Each test gets a freshly started demo server and a demo-user session. The ASSERTs abort the
    // test if either fails, because every figure below needs both.
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        key = srv.loginDemoUser();
        ASSERT_FALSE(key.isEmpty());
    }

    // Asks for dataset 0 of GetDataForMainUI with DataAction=0. An error reply or a false Result
    // only records a failure, and the table is still returned, so the lookups after it report each
    // missing field instead of crashing.
    rpc::Table figures(const QString& sessionKey)
    {
        const rpc::Reply r = srv.getData(u"GetDataForMainUI"_s,
                                         {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s}, sessionKey);
        EXPECT_FALSE(r.isError());
        const rpc::Record answer = r.result.record();
        EXPECT_TRUE(answer.value(u"Result"_s).boolean());
        return ServerFixture::dataset(answer, 0);
    }
    // Every figure lives in the single row of the dataset. A missing field or an empty table
    // returns a function-static default Value, so the returned reference stays valid and callers
    // carry on after the recorded failure.
    static const rpc::Value& value(const rpc::Table& t, QStringView field)
    {
        static const rpc::Value missing;
        const qsizetype c = t.fieldIndex(field);
        EXPECT_GE(c, 0) << field.toString().toStdString();
        EXPECT_EQ(t.rows.size(), 1);
        return c < 0 || t.rows.isEmpty() ? missing : t.rows[0][c];
    }
    // The integer is read through its text. After a failed isInteger check, text that is not a
    // number reads as 0, because QString::toLongLong returns 0 when it cannot parse.
    static qint64 number(const rpc::Table& t, QStringView field)
    {
        const rpc::Value& v = value(t, field);
        EXPECT_TRUE(v.isInteger()) << field.toString().toStdString();
        return v.toText().toLongLong();
    }
    // A value that is not currency records a failure and reads as zero Money, so the comparisons
    // that follow still run.
    static Money money(const rpc::Table& t, QStringView field)
    {
        const rpc::Value& v = value(t, field);
        EXPECT_TRUE(v.isCurrency()) << field.toString().toStdString();
        return v.isCurrency() ? v.currency() : Money();
    }
    // The three figures of a group share a prefix. For "TotalDlvrPur", the fields read are
    // TotalDlvrPurCarNum (cars), TotalDlvrPurCarComNum (parts) and TotalDlvrPurMoney.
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
        // st is the line's effective state: its own PchStats unless that is NULL or '', otherwise
        // the order's. Both the line and the order must belong to `corp` and must not be voided.
        const QString lines =
            u"SELECT l.DocEntry AS doc, l.KQOwnID AS owner, l.CarID AS car, l.LineTotal AS amount, o.Credate AS made, "
            u"CASE WHEN l.PchStats IS NULL OR l.PchStats = '' THEN o.PchStats ELSE l.PchStats END AS st "
            u"FROM POR1 l, OPOR o WHERE o.DocEntry = l.DocEntry AND l.CorpGUID = ? AND o.CorpGUID = ? "
            u"AND o.Status <> ? AND l.Status <> ?"_s;
        // Bind values follow the order of the placeholders: corp twice, voided for the order and
        // then the line, cancelled for `x.st <> ?`, and finally the caller's values. The `where`
        // placeholders must therefore come last in the text.
        QVariantList all{corp, corp, recVoided, recVoided};
        const QString kept = u"("_s + lines + u") x WHERE x.st <> ? AND ("_s + where + u")"_s;
        all << pstCancelled << values;
        Group g;
        // Both counts run over the same derived table, so parts and cars always describe the same
        // set of lines.
        g.parts = count(u"SELECT COUNT(*) FROM "_s + kept, all);
        g.cars = count(u"SELECT COUNT(*) FROM (SELECT DISTINCT x.doc, x.owner, x.car FROM "_s + kept + u") v"_s, all);
        // The amount is added up row by row with Money::fromUnits. Each LineTotal is read as an
        // integer number of units, the same unit the Balance check uses.
        QSqlQuery q(srv.db());
        q.prepare(u"SELECT x.amount FROM "_s + kept);
        for (const QVariant& v : all)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        while (q.next())
            g.money += Money::fromUnits(q.value(0).toLongLong());
        return g;
    }
    // today() and tomorrow() bound Credate to the half-open range [today, tomorrow). A timestamp
    // such as today's date at 09:00 falls inside it.
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
    static QString tomorrow() { return QDate::currentDate().addDays(1).toString(Qt::ISODate); }

    // Groups by effective state: preparing is pending or confirmed, ready is stock ready, in
    // transit is shipped, and today's group is any state except cancelled with the order created
    // today. TotalMoney is the amount of every line that is not cancelled.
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

        // TotalEnqCarNum counts today's enquiries that are neither voided nor deleted.
        // TotalEnqCarComNum counts their parts in the same two statuses. The outer status pair is
        // bound before the subquery's five values because it comes first in the text.
        const QString enteredToday = u"SELECT DocEntry FROM OIDD WHERE CorpGUID = ? AND Status NOT IN (?, ?) AND Credate >= ? "
                               u"AND Credate < ?"_s;
        EXPECT_EQ(number(t, u"TotalEnqCarNum"), count(u"SELECT COUNT(*) FROM ("_s + enteredToday + u") x"_s,
                                                      {corp, recVoided, recDeleted, today(), tomorrow()}));
        EXPECT_EQ(number(t, u"TotalEnqCarComNum"),
                  count(u"SELECT COUNT(*) FROM OIPD WHERE Status NOT IN (?, ?) AND InquiryID IN ("_s + enteredToday + u")"_s,
                        {recVoided, recDeleted, corp, recVoided, recDeleted, today(), tomorrow()}));

        // TotalPri counts live enquiry parts that have at least one OIPQ row with the same
        // DocEntry. TotalPart counts those among them named as InqPartID by a live line, not
        // cancelled, of a live order. Because it counts a subset, TotalPart never exceeds
        // TotalPri.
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
        // InCarCom counts the distinct non-empty KQOwnIDs on the company's live lines that are not
        // cancelled, using the same effective-state rule.
        EXPECT_EQ(number(t, u"InCarCom"),
                  count(u"SELECT COUNT(DISTINCT l.KQOwnID) FROM POR1 l, OPOR o WHERE o.DocEntry = l.DocEntry AND "
                        u"o.CorpGUID = ? AND o.Status <> ? AND l.Status <> ? AND l.KQOwnID <> '' AND (CASE WHEN "
                        u"l.PchStats IS NULL OR l.PchStats = '' THEN o.PchStats ELSE l.PchStats END) <> ?"_s,
                        {corp, recVoided, recVoided, pstCancelled}));
        // InputCar is filtered by the company. Car1, Car2 and Car3 read the shared CarModels table
        // with no company filter: distinct origins, distinct brands, and all models.
        EXPECT_EQ(number(t, u"InputCar"), count(u"SELECT COUNT(*) FROM MCOI WHERE CorpID = ?"_s, {corp}));
        EXPECT_EQ(number(t, u"Car1"), count(u"SELECT COUNT(*) FROM (SELECT DISTINCT Origin FROM CarModels) x"_s, {}));
        EXPECT_EQ(number(t, u"Car1"), 14) << "as many countries as the car-model library shows origins";
        EXPECT_EQ(number(t, u"Car2"), count(u"SELECT COUNT(*) FROM (SELECT DISTINCT Brand FROM CarModels) x"_s, {}));
        EXPECT_EQ(number(t, u"Car3"), count(u"SELECT COUNT(*) FROM CarModels"_s, {}));
        // If the company has no OCBL row, the scalar is a null QVariant, which reads as 0 units.
        const QVariant balance = srv.scalar(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {corp});
        EXPECT_EQ(money(t, u"Balance"), Money::fromUnits(balance.toLongLong()));
    }

    // The four groups of parts being worked on and of today, counted the plain way in one pass over every line of
    // the company: each line's state is its own where it has one, else its order's; then per vehicle.
    std::array<Group, 4> fullPass(const QString& corp)
    {
        // This follows the same rule as purchased's CASE, written differently. It adds a final '':
        // when both the line's state and the order's are NULL, st is '', which still passes `<>
        // cancelled` but falls into no group.
        const QString st = u"COALESCE(NULLIF(l.PchStats, ''), o.PchStats, '')"_s;
        const QString kinds[] = {st + u" IN (?, ?)"_s, st + u" = ?"_s, st + u" = ?"_s,
                                 u"o.Credate >= ? AND o.Credate < ?"_s};
        const QVariantList kindValues[] = {{pstPending, pstConfirmed}, {pstStockReady}, {pstShipped},
                                           {today(), tomorrow()}};
        QStringList perVehicle, overAll;
        QVariantList values;
        // The inner query groups lines by vehicle (DocEntry, KQOwnID, CarID) and gives, for each
        // kind k, nk (matching lines) and mk (their LineTotal). The outer query then sums the
        // vehicles with nk > 0, all nk, and all mk. Each kind's condition appears twice, so its
        // values are appended twice, in column order.
        for (int k = 0; k < 4; ++k) {
            perVehicle << u"SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS n%2"_s.arg(kinds[k]).arg(k)
                       << u"SUM(CASE WHEN %1 THEN l.LineTotal ELSE 0 END) AS m%2"_s.arg(kinds[k]).arg(k);
            values << kindValues[k] << kindValues[k];
            overAll << u"SUM(CASE WHEN v.n%1 > 0 THEN 1 ELSE 0 END)"_s.arg(k) << u"SUM(v.n%1)"_s.arg(k)
                    << u"CAST(SUM(v.m%1) AS BIGINT)"_s.arg(k);
        }
        QSqlQuery q(srv.db());
        q.prepare(u"SELECT "_s + overAll.join(u", "_s) + u" FROM (SELECT "_s + perVehicle.join(u", "_s)
                  + u" FROM POR1 l JOIN OPOR o ON o.CorpGUID = l.CorpGUID AND o.DocEntry = l.DocEntry "
                    u"WHERE l.CorpGUID = ? AND (o.Status IS NULL OR o.Status <> ?) "
                    u"AND (l.Status IS NULL OR l.Status <> ?) AND "_s
                  + st + u" <> ? GROUP BY l.DocEntry, l.KQOwnID, l.CarID) v"_s);
        // Placeholders in the select list come before those in the WHERE clause. So the kind
        // values are bound first, then corp, voided, voided and cancelled. Orders and lines with a
        // NULL Status count as live here.
        for (const QVariant& v : values + QVariantList{corp, recVoided, recVoided, pstCancelled})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        std::array<Group, 4> out;
        // Columns 3k, 3k+1 and 3k+2 hold cars, parts and money for kind k. An aggregate without
        // GROUP BY returns one row even with no lines; its NULL sums read as 0.
        if (q.next())
            for (int k = 0; k < 4; ++k)
                out[size_t(k)] = {q.value(3 * k).toLongLong(), q.value(3 * k + 1).toLongLong(),
                                  Money::fromUnits(q.value(3 * k + 2).toLongLong())};
        return out;
    }

    ServerFixture srv;
    QString key;
};

// An order made for the cases below: its state, whether it is voided, when it was placed, and its lines.
struct CaseLine {
    // state is a state code, '' or kNone (SQL NULL), and only a non-empty code overrides the
    // order's. car tells apart vehicles within an order, and units becomes LineTotal.
    QVariant state;  // the line's own state: a state, '' or none (NULL)
    QVariant status = recLive;
    QString car = u"car-1"_s;
    qint64 units = 1000;
};
struct CaseOrder {
    const char* name;
    QVariant state;
    QVariant status;
    QVariant placed;  // "today", an earlier day or none (NULL)
    std::vector<CaseLine> lines;
    // Expected parts per group, in the order preparing, ready, in transit, today. They are
    // compared with the dashboard and summed for the shared company.
    std::array<qint64, 4> parts;  // parts shown being prepared, ready, in transit and bought today
};

// A null QVariant of QString type, so it binds as SQL NULL in text columns.
const QVariant kNone = QVariant(QMetaType::fromType<QString>());
// A fixed past timestamp, so orders placed on it stay out of today's group.
const QString kEarlier = u"2025-06-02T09:00:00.000"_s;

// Example trace, "one vehicle's lines…": the order is shipped. Its lines '', shipped, pending and
// NULL resolve to shipped, shipped, pending and shipped, which gives {1, 0, 3, 0}. In "today's
// order cancelled", the '' line inherits cancelled and drops out, while the shipped line counts as
// in transit and as today's: {0, 0, 1, 1}.
std::vector<CaseOrder> stateCases()
{
    // Today's date at 09:00 falls inside the [today, tomorrow) range that both counts use.
    const QString today = QDate::currentDate().toString(Qt::ISODate) + u"T09:00:00.000"_s;
    const QString empty;
    return {
        {"own state being worked on, the order finished", pstReceived, recLive, kEarlier,
         {{pstShipped}, {empty}}, {0, 0, 1, 0}},
        {"no state of its own, the order being worked on", pstConfirmed, recLive, kEarlier,
         {{empty}, {empty, recLive, u"car-2"_s, 500}}, {2, 0, 0, 0}},
        {"no state at all of its own, the order ready", pstStockReady, recLive, kEarlier, {{kNone}}, {0, 1, 0, 0}},
        {"own state cancelled, the order pending", pstPending, recLive, kEarlier, {{pstCancelled}, {empty}},
         {1, 0, 0, 0}},
        {"own state finished, the order in transit", pstShipped, recLive, kEarlier, {{pstReceived}, {pstPending}},
         {1, 0, 0, 0}},
        {"voided lines", pstPending, recLive, kEarlier, {{empty, recVoided}, {pstShipped, recVoided}, {empty}},
         {1, 0, 0, 0}},
        {"a voided order", pstPending, recVoided, kEarlier, {{empty}, {pstShipped}}, {0, 0, 0, 0}},
        {"today's order finished", pstReceived, recLive, today, {{empty}, {pstShipped}, {pstCancelled}},
         {0, 0, 1, 2}},
        {"today's order pending", pstPending, recLive, today, {{empty}, {pstConfirmed}, {pstReceived}},
         {2, 0, 0, 3}},
        {"today's order cancelled", pstCancelled, recLive, today, {{empty}, {pstShipped}}, {0, 0, 1, 1}},
        {"one vehicle's lines in their own state and in the order's", pstShipped, recLive, kEarlier,
         {{empty}, {pstShipped}, {pstPending}, {kNone}}, {1, 0, 3, 0}},
        {"an order without a state or a status", kNone, kNone, kEarlier,
         {{empty, kNone}, {pstStockReady, kNone}}, {0, 1, 0, 0}},
        {"an order without a date", pstPending, recLive, kNone, {{empty}}, {1, 0, 0, 0}},
    };
}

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
    // The strict > requires the demo data to hold priced lines in states other than shipped. The
    // strict < requires at least one quoted part that was not purchased.
    EXPECT_GT(money(t, u"TotalMoney"), money(t, u"TotalDlvrPurMoney"));
    EXPECT_LT(number(t, u"TotalPart"), number(t, u"TotalPri"));
}

TEST_P(DashboardFiguresTest, AnotherCompanyCountsOnlyItsOwnDocuments)
{
    // The dealer's own session is checked against the dealer's own documents. Then the two
    // companies' figures must differ, which they would not if the server ignored the caller's
    // company.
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
    // Only the part counts and the combined money are checked. Moving one line can leave the
    // vehicle counts unchanged or change them, depending on the vehicle's other lines.
    EXPECT_EQ(number(after, u"TotalStockPurCarComNum"), number(before, u"TotalStockPurCarComNum") - 1);
    EXPECT_EQ(number(after, u"TotalDlvrPurCarComNum"), number(before, u"TotalDlvrPurCarComNum") + 1);
    EXPECT_EQ(money(after, u"TotalStockPurMoney") + money(after, u"TotalDlvrPurMoney"),
              money(before, u"TotalStockPurMoney") + money(before, u"TotalDlvrPurMoney"));
    EXPECT_EQ(number(after, u"TotalEnqCarNum"), number(before, u"TotalEnqCarNum") - 1);
    EXPECT_EQ(number(after, u"TotalEnqCarComNum"), number(before, u"TotalEnqCarComNum") - draftParts);
    // After the targeted deltas, every figure is checked again against a fresh count of the
    // changed documents.
    expectFigures(kWorkshop, key);
}

// Lines whose own state differs from their order's, voided lines and orders, today's orders in any state: the
// groups shown are those of the plain count over every line of the company, for each order in a company of its
// own and for all of them together.
TEST_P(DashboardFiguresTest, TheGroupsFollowEachLinesOwnStateOrElseItsOrders)
{
    // Each order gets an upper-case UUID as DocEntry and its first 12 characters as DocNum. All
    // lines share the owner "owner-1", so vehicles differ only by order and CarID. SerialNo runs
    // 1, 2, … in list order.
    const auto place = [&](const QString& corp, const CaseOrder& c) {
        const QString order = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        srv.exec(u"INSERT INTO OPOR (DocEntry, CorpGUID, DocNum, Status, PchStats, Credate) VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {order, corp, order.left(12), c.status, c.state, c.placed});
        int n = 0;
        for (const CaseLine& l : c.lines)
            srv.exec(u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, SerialNo, KQOwnID, CarID, LineTotal, Status, "
                     u"PchStats) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), corp, order, ++n,
                      u"owner-1"_s, l.car, l.units, l.status, l.state});
    };
    // Returns the parts shown so the caller can also check them against the hand-counted
    // CaseOrder::parts. The dashboard must therefore agree with both the independent SQL and the
    // expected numbers.
    const auto expectAsTheFullPass = [&](const QString& corp, const QString& session) {
        const rpc::Table t = figures(session);
        const std::array<Group, 4> plain = fullPass(corp);
        const QString prefixes[] = {u"TotalPrePur"_s, u"TotalStockPur"_s, u"TotalDlvrPur"_s, u"TotalPur"_s};
        std::array<qint64, 4> parts{};
        for (size_t k = 0; k < 4; ++k) {
            const Group shown = group(t, prefixes[k]);
            EXPECT_EQ(shown.cars, plain[k].cars) << prefixes[k].toStdString();
            EXPECT_EQ(shown.parts, plain[k].parts) << prefixes[k].toStdString();
            EXPECT_EQ(shown.money, plain[k].money) << prefixes[k].toStdString();
            parts[k] = shown.parts;
        }
        return parts;
    };

    // One company receives every case's order. Because the vehicle key includes DocEntry, groups
    // simply add up across orders, and its expected parts are the sum over all cases.
    const auto together = srv.addAccount(u"3100000200"_s, u"keepr"_s, u"Cases2026"_s);
    std::array<qint64, 4> all{};
    int n = 0;
    for (const CaseOrder& c : stateCases()) {
        SCOPED_TRACE(c.name);
        // Accounts are numbered with a two-digit suffix, so n = 3 gives "3100000203". Numbering
        // starts at 1, which keeps "3100000200" free for `together`.
        const auto own = srv.addAccount(u"31000002%1"_s.arg(++n, 2, 10, QChar(u'0')), u"keepr"_s, u"Cases2026"_s);
        place(own.corpGuid, c);
        place(together.corpGuid, c);
        const QString session = srv.login(own);
        ASSERT_FALSE(session.isEmpty());
        EXPECT_EQ(expectAsTheFullPass(own.corpGuid, session), c.parts);
        for (size_t k = 0; k < 4; ++k)
            all[k] += c.parts[k];
    }
    const QString session = srv.login(together);
    ASSERT_FALSE(session.isEmpty());
    EXPECT_EQ(expectAsTheFullPass(together.corpGuid, session), all);
    // The demo workshop's documents, too.
    expectAsTheFullPass(kWorkshop, key);
}

// Instantiates every TEST_P of this fixture for each database in the parameter set.
ORVANE_ON_BOTH_DATABASES(DashboardFiguresTest);
