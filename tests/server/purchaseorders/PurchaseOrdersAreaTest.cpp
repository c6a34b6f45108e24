// The purchase-order list's three requests and the order detail's loads against the server with its demo orders:
// what each list kind, status and filter finds, pages that neither overlap nor skip, the eight tables of a page
// and of one order by id, the enquiry line and the conversation topic of a part, only ever of the caller's own
// company, and the refusals of bad input. Run on SQLite and on PostgreSQL.

#include "platform/core/Money.h"
#include "platform/core/RightIds.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
using testsupport::cell;
using testsupport::column;

namespace {

// Runs the purchase-order business of a fresh ServerFixture demo server through GetData calls and
// checks the replies against the seeded orders. Each test starts the demo in SetUp and logs in the
// demo user, whose session key every helper uses unless another is passed. listLines builds the
// kind, status and filter lines shared by count and page. details asks for several orders by
// numbered id lines, and byId asks for one order through the payment business. Every reply is read
// back through dataset, cell and column, and ORVANE_ON_BOTH_DATABASES runs each test once per
// database parameter.
const QString& kWorkshop = testsupport::demo::kCorpGuid;
const QString& kLihua = testsupport::demo::kUserGuid;

using domain::codes::recLive;
using domain::codes::recVoided;
using domain::codes::pstCancelled;
using domain::codes::pstPending;
using domain::codes::pstConfirmed;
using domain::codes::pstStockReady;
using domain::codes::pstShipped;
using domain::codes::pstReceived;
// A vehicle owner's id from the demo data; the vehicle filter case expects 11 orders for it.
const QString vehicleZhao = u"C0A1B2C3-0000-4000-8000-000000000004"_s;

QString orderId(int n)
{
    // Demo order ids differ only in the last group, which holds the number zero-padded to 12
    // digits, so orderId(9) ends in 000000000009. Tests compare these strings with server output
    // as text, so the padding and case must match the seeded ids exactly.
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString lineId(int order, int line)
{
    // The order number in 8 digits followed by the line number in 4 fills the 12-character last
    // group, so lineId(6, 1) ends in 000000060001.
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
QString enquiryLineId(int enquiry, int line)
{
    // Same layout as lineId under the enquiry-line prefix: enquiryLineId(4, 1) ends in
    // 000000040001.
    return u"E1A70001-0000-4000-8000-%1%2"_s.arg(enquiry, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

// Parameterised by database so the same assertions run on each backend. gtest makes a new fixture
// object for each test, and each one calls startDemo again.
class PurchaseOrdersAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before its body when the demo server or the login
        // fails.
        ASSERT_TRUE(srv.startDemo(GetParam()));
        key = srv.loginDemoUser();
        ASSERT_FALSE(key.isEmpty());
    }

    rpc::Record call(const QString& business, const QStringList& lines, const QString& sessionKey = {})
    {
        // An empty sessionKey falls back to the demo user's key, so callers pass one only to act
        // as another account.
        const rpc::Reply r = srv.getData(business, lines, sessionKey.isEmpty() ? key : sessionKey);
        // Uses EXPECT rather than ASSERT, so a transport error is reported and the test still goes
        // on to read the record. Business refusals arrive inside the record as Result and Message,
        // which the tests check themselves.
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    rpc::Record orders(const QStringList& lines, const QString& sessionKey = {})
    {
        return call(server::purchaseorders::kBusiness, lines, sessionKey);
    }

    // Result is the business outcome flag. Message carries the refusal text, which for bad input
    // is the format-error text ending in the offending key.
    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }
    static rpc::Table dataset(const rpc::Record& r, int n) { return ServerFixture::dataset(r, n); }
    // The row whose `field` is `value`; -1 when none.
    static int rowOf(const rpc::Table& t, QStringView field, const QString& value)
    {
        // When the column repeats a value, only the first matching row is found.
        return int(column(t, field).indexOf(value));
    }

    static QStringList listLines(const QString& kind, const QString& status, const QStringList& filter)
    {
        // Kind and status are always sent, even when empty; an empty status means any status of
        // the kind, as the my orders and voided either counts show.
        QStringList lines{u"DocKind="_s + kind, u"PchStats="_s + status};
        // SearchPPCount tells the server how many filter lines precede it, so it is sent only when
        // there are filters. For example, two filters add both lines and then SearchPPCount=2.
        if (!filter.isEmpty())
            lines << filter << u"SearchPPCount=%1"_s.arg(filter.size());
        lines << u"ResultDataset=1"_s;
        return lines;
    }
    rpc::Record countReply(const QStringList& filter, const QString& kind = u"0"_s, const QString& status = {})
    {
        // Count request: the reply's first dataset holds one row with a count column.
        return orders(QStringList{u"DataAction=3"_s} + listLines(kind, status, filter));
    }
    qint64 count(const QStringList& filter, const QString& kind = u"0"_s, const QString& status = {})
    {
        const rpc::Record r = countReply(filter, kind, status);
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        return cell(dataset(r, 0), 0, u"count").toLongLong();
    }
    // top is the page size and max the position of the page's last row, so page(10, 20) asks for
    // rows 11 to 20. The refusal cases require top between 1 and 100 and top no greater than max.
    QStringList page(int top, int max, const QStringList& filter = {}, const QString& kind = u"0"_s,
                     const QString& status = {})
    {
        const rpc::Record r = orders(QStringList{u"DataAction=4"_s, u"TopNum=%1"_s.arg(top), u"MaxNum=%1"_s.arg(max)}
                                     + listLines(kind, status, filter));
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        // Only the DocEntry ids are kept, in the order the server sent them.
        return column(dataset(r, 0), u"DocEntry");
    }
    rpc::Record details(const QStringList& ids, const QString& sessionKey = {}, const QString& kind = u"0"_s)
    {
        QStringList lines;
        // Ids are numbered from 1 as PurchaseID1, PurchaseID2 and so on, and DocEntryCount gives
        // how many there are; the heads come back in this same order.
        for (int i = 0; i < ids.size(); ++i)
            lines << u"PurchaseID%1=%2"_s.arg(i + 1).arg(ids[i]);
        // The kind decides which lines come back: kind 1 also returns voided lines, as
        // AVoidedLineShowsOnlyInTheVoidedList checks.
        lines << u"DocEntryCount=%1"_s.arg(ids.size()) << u"DataAction=5"_s << u"ResultDataset=1"_s << u"DocKind="_s + kind
              << u"PchStats="_s;
        return orders(lines, sessionKey);
    }
    rpc::Record byId(const QString& id, const QString& sessionKey = {})
    {
        // Goes through the payment business rather than the order list, yet
        // OneOrderByIdHasTheSameTablesAsItsPage expects the same eight tables as details gives for
        // one id.
        return call(server::purchaseorders::kPaymentBusiness,
                    {u"DataAction=31"_s, u"ResultDataset=1"_s, u"PurchaseID="_s + id}, sessionKey);
    }

    // Owns the demo server for one test; key holds the demo user's session from SetUp.
    ServerFixture srv;
    QString key;
};

TEST_P(PurchaseOrdersAreaTest, EachListKindAndStatusCountsItsOrders)
{
    // The expected counts come from the demo data. The six status counts 5+7+3+4+5+3 add up to the
    // 27 of my orders, and the voided list's whole (3) and partly (2) cases add up to its 5.
    const struct {
        const char* name;
        QString kind, status;
        qint64 expected;
    } cases[] = {
        {"my orders", u"0"_s, {}, 27},
        {"pending", u"0"_s, pstPending, 5},
        {"confirmed", u"0"_s, pstConfirmed, 7},
        {"stock ready", u"0"_s, pstStockReady, 3},
        {"shipped", u"0"_s, pstShipped, 4},
        {"received", u"0"_s, pstReceived, 5},
        {"cancelled", u"0"_s, pstCancelled, 3},
        {"voided whole", u"1"_s, u"0"_s, 3},
        {"voided partly", u"1"_s, u"1"_s, 2},
        {"voided either", u"1"_s, {}, 5},
    };
    // The case name goes into the failure message, so a failing case can be told apart inside the
    // loop.
    for (const auto& c : cases)
        EXPECT_EQ(count({}, c.kind, c.status), c.expected) << c.name;
}

TEST_P(PurchaseOrdersAreaTest, FiltersFindWhatTheyName)
{
    // The date range covers the seven days before today up to today, sent as ISO dates; the
    // refusal cases show that a slash-separated date is rejected.
    const QDate today = QDate::currentDate();
    const struct {
        const char* name;
        QStringList filter;
        qint64 expected;
    } cases[] = {
        {"part name", {u"PartName=火花塞"_s}, 5},
        {"any word of the part name", {u"PartName= 蓄电池  火花塞 "_s}, 8},
        {"part name contained", {u"PartName=刹车"_s}, 12},
        {"plate without letter case", {u"PlateNum=e8p"_s}, 9},
        {"vehicle", {u"KQOwnID="_s + vehicleZhao}, 11},
        {"order number", {u"DocNum=900012"_s}, 1},
        {"date range", {u"CredateF="_s + today.addDays(-7).toString(Qt::ISODate), u"CredateE="_s + today.toString(Qt::ISODate)}, 8},
        {"logistics", {u"Logistics=汽运"_s}, 4},
        {"settlement", {u"Settlment=代收"_s}, 2},
        {"part name and plate together", {u"PartName=刹车"_s, u"PlateNum=苏E8P"_s}, 9},
        {"wildcards are plain text", {u"PartName=%"_s}, 0},
        {"an underscore is plain text", {u"DocNum=_"_s}, 0},
        {"quotes are plain text", {u"PartName=' OR 1=1 --"_s}, 0},
    };
    // Several words in one part name match any of them, and surrounding or repeated spaces are
    // ignored: the first name alone finds 5, and adding a second word finds 8. The last three
    // cases expect 0, so %, _ and quotes are matched as literal text, not as patterns or SQL.
    for (const auto& c : cases)
        EXPECT_EQ(count(c.filter), c.expected) << c.name;
    // A filter combines with a status: of the 4 orders with that logistics value, 1 is received.
    EXPECT_EQ(count({u"Logistics=汽运"_s}, u"0"_s, pstReceived), 1);
    // Orders 18 and 19 voided their shock absorbers: among my orders they are not found by them (18 is an oil
    // filter order now); the voided list still finds both by the voided part.
    EXPECT_EQ(count({u"PartName=前减震器"_s}), 6);
    EXPECT_EQ(count({u"PartName=前减震器"_s}, u"1"_s, u"1"_s), 2);
    // The 4 oil filter orders include order 18, whose only live line is that part.
    EXPECT_EQ(count({u"PartName=机油滤清器"_s}), 4);
}

TEST_P(PurchaseOrdersAreaTest, PagesCoverTheListNewestFirstWithoutOverlap)
{
    // The three pages cover positions 1 to 10, 11 to 20 and 21 to 27 of the 27 orders.
    const QStringList first = page(10, 10);
    const QStringList second = page(10, 20);
    const QStringList last = page(7, 27);
    ASSERT_EQ(first.size(), 10);
    ASSERT_EQ(second.size(), 10);
    ASSERT_EQ(last.size(), 7);
    // Newest first puts order 1 at the head of the list and order 30 at its tail.
    EXPECT_EQ(first.first(), orderId(1));
    EXPECT_EQ(last.last(), orderId(30));
    QSet<QString> all;
    for (const QString& id : first + second + last)
        all.insert(id);
    // Collecting 27 ids into a set of size 27 proves that no id appears on two pages.
    EXPECT_EQ(all.size(), 27);
    EXPECT_FALSE(all.contains(orderId(16))) << "a voided order is not among my orders";
    EXPECT_FALSE(all.contains(orderId(31))) << "another company's order";
    // The filters narrow the pages as they narrow the count.
    EXPECT_EQ(page(10, 10, {u"Settlment=代收"_s}), (QStringList{orderId(13), orderId(21)}));
    // Kind 1 with status 0 pages the three wholly voided orders, in the order the server sorts
    // them.
    EXPECT_EQ(page(10, 10, {}, u"1"_s, u"0"_s), (QStringList{orderId(20), orderId(16), orderId(17)}));
}

TEST_P(PurchaseOrdersAreaTest, DetailsCarryTheEightTablesOfThePage)
{
    // The ids are asked out of numeric order, so the check that follows proves the heads keep the
    // request's order.
    const rpc::Record r = details({orderId(24), orderId(6), orderId(11), orderId(9), orderId(5)});
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    // The eight tables, by dataset number, are: heads, vehicles, parts, enquiry configuration,
    // order pictures, part pictures, payments and enquiry remarks.
    EXPECT_EQ(r.value(u"ResultCount"_s).integer(), 8);

    const rpc::Table heads = dataset(r, 0);
    EXPECT_EQ(column(heads, u"DocEntry"), (QStringList{orderId(24), orderId(6), orderId(11), orderId(9), orderId(5)}))
        << "the orders come in the order they were asked for";
    // Only the presence of each column is checked here; fieldIndex gives -1 for a missing one.
    for (const char16_t* field :
         {u"DocEntry", u"DocNum", u"Status", u"PchStats", u"BillType", u"IsAbnormal", u"PayStats", u"LastLkID",
          u"StmtType", u"CreManName", u"Credate", u"Settlment", u"InputKind", u"Priority", u"PCRemark", u"DdtnPay",
          u"OthrPay", u"Linkman", u"LinkPhone", u"AreaCode", u"LinkTel", u"ExtsNum", u"DlvAddr", u"Remark", u"PchAmnt"})
        EXPECT_GE(heads.fieldIndex(QString::fromUtf16(field)), 0) << QString::fromUtf16(field).toStdString();
    const int o9 = rowOf(heads, u"DocEntry", orderId(9));
    EXPECT_EQ(cell(heads, o9, u"PchStats"), pstStockReady);
    EXPECT_EQ(cell(heads, o9, u"Status"), recLive);
    EXPECT_EQ(cell(heads, o9, u"DdtnPay"), u"50"_s);
    EXPECT_EQ(cell(heads, o9, u"OthrPay"), u"200"_s);
    EXPECT_EQ(cell(heads, o9, u"PayStats"), u"0"_s);
    EXPECT_EQ(cell(heads, o9, u"Settlment"), u"转账"_s);
    EXPECT_EQ(cell(heads, o9, u"CreManName"), u"管理员"_s);
    EXPECT_EQ(cell(heads, rowOf(heads, u"DocEntry", orderId(11)), u"CreManName"), u"李华"_s);
    EXPECT_TRUE(cell(heads, o9, u"DocNum").endsWith(u"900009"_s));
    // Order 9's amount is 860 plus two of 38.5, which is 937. It is built with Money so the
    // expected text has the same format as the server's.
    const Money amount9 = *Money::parse(u"860"_s) + *Money::parse(u"38.5"_s) * 2;
    EXPECT_EQ(cell(heads, o9, u"PchAmnt"), amount9.toString());
    // IsAbnormal 2 on order 5 is the stock problem that the solution tests cancel on.
    EXPECT_EQ(cell(heads, rowOf(heads, u"DocEntry", orderId(5)), u"IsAbnormal"), u"2"_s);
    EXPECT_EQ(cell(heads, rowOf(heads, u"DocEntry", orderId(11)), u"PayStats"), u"1"_s);

    // Order 24 has three vehicles, in the order of their first parts; each part sits under its vehicle.
    const rpc::Table cars = dataset(r, 1);
    QStringList names24;
    // Only order 24's vehicles are collected, as owner|plate, so their order can be checked.
    for (int i = 0; i < cars.rows.size(); ++i)
        if (cell(cars, i, u"PurchaseID") == orderId(24))
            names24 << cell(cars, i, u"KQOwnName") + u"|"_s + cell(cars, i, u"PlateNum");
    EXPECT_EQ(names24, (QStringList{u"赵总|沪C99Q18"_s, u"李女士|苏E8P203"_s, u"张先生|沪A3K521"_s}));
    const rpc::Table parts = dataset(r, 2);
    for (int i = 0; i < parts.rows.size(); ++i) {
        // Parts link to vehicles by PSCVID, and the vehicle found must belong to the same order as
        // the part.
        const int car = rowOf(cars, u"PSCVID", cell(parts, i, u"PSCVID"));
        ASSERT_GE(car, 0) << "a part without its vehicle";
        EXPECT_EQ(cell(cars, car, u"PurchaseID"), cell(parts, i, u"PurchaseID"));
    }
    // Ten lines across the five orders, with order 24's 3 first in the sum.
    EXPECT_EQ(parts.rows.size(), 3 + 2 + 2 + 2 + 1);

    // A part's own state, the order's until the platform set one; its price line from the quotation.
    const int l61 = rowOf(parts, u"DocEntry", lineId(6, 1));
    EXPECT_EQ(cell(parts, l61, u"PchStats"), pstConfirmed) << "applied for, in a state the order lists name";
    EXPECT_EQ(cell(parts, l61, u"IsRtApply"), u"1"_s);
    EXPECT_EQ(cell(parts, l61, u"Num"), u"4"_s);
    EXPECT_EQ(cell(parts, l61, u"MoneyT"), u"154"_s);
    EXPECT_EQ(cell(parts, l61, u"OdStat"), u"1"_s);
    EXPECT_EQ(cell(parts, l61, u"ODDay"), u"3"_s);
    EXPECT_EQ(cell(parts, l61, u"SupplyName"), u"鑫达配件"_s);
    EXPECT_EQ(cell(parts, l61, u"CreManName"), u"刘敏"_s);
    EXPECT_EQ(cell(parts, l61, u"PrcCreMan"), u"5A1E0001-0000-4000-8000-000000000002"_s);
    EXPECT_EQ(cell(parts, l61, u"PartName"), u"火花塞"_s);
    EXPECT_EQ(cell(parts, l61, u"PartType"), u"0"_s);
    // -1 is also what a NULL LastKind reads as, as the defaults test shows. A line made from a
    // solution carries 2 instead.
    EXPECT_EQ(cell(parts, l61, u"LastKind"), u"-1"_s);
    const int l62 = rowOf(parts, u"DocEntry", lineId(6, 2));
    EXPECT_EQ(cell(parts, l62, u"PchStats"), pstConfirmed);
    EXPECT_EQ(cell(parts, l62, u"IsRtApply"), u"0"_s);
    const int l111 = rowOf(parts, u"DocEntry", lineId(11, 1));
    EXPECT_FALSE(cell(parts, l111, u"DlvCfmID").isEmpty()) << "a shipped part names its delivery";
    const int l91 = rowOf(parts, u"DocEntry", lineId(9, 1));
    EXPECT_EQ(cell(parts, l91, u"QltBak"), u"原厂正品"_s);
    // InqPartID ties the part to the enquiry line it was bought from, the same line whose
    // configuration dataset 3 lists below.
    EXPECT_EQ(cell(parts, l91, u"InqPartID"), enquiryLineId(4, 1));
    EXPECT_EQ(cell(parts, l91, u"BillType"), cell(heads, o9, u"BillType"));
    // Only the length is checked: the remark must have at least 40 characters.
    EXPECT_GT(cell(parts, l91, u"Remark").size(), 39);

    // The enquiry lines' configuration and remarks, picture counts of orders and parts, an empty payment table.
    const rpc::Table config = dataset(r, 3);
    QStringList config41;
    for (int i = 0; i < config.rows.size(); ++i)
        if (cell(config, i, u"DocEntry") == enquiryLineId(4, 1))
            config41 << cell(config, i, u"Name") + u"："_s + cell(config, i, u"CfgValue");
    EXPECT_EQ(config41, (QStringList{u"安装位置：前左"_s, u"减震类型：原厂规格"_s}));
    const rpc::Table orderPictures = dataset(r, 4);
    // Only orders 11 and 24 among the five have pictures, so there are exactly two rows.
    ASSERT_EQ(orderPictures.rows.size(), 2);
    EXPECT_EQ(cell(orderPictures, rowOf(orderPictures, u"DocID", orderId(11)), u"CarImgNum"), u"2"_s);
    EXPECT_EQ(cell(orderPictures, rowOf(orderPictures, u"DocID", orderId(24)), u"CarImgNum"), u"1"_s);
    EXPECT_EQ(column(dataset(r, 5), u"DocID"), QStringList{lineId(11, 1)});
    EXPECT_EQ(column(dataset(r, 5), u"PartImgNum"), QStringList{u"1"_s});
    // The online payments: a deposit, an order paid online in full; none for orders not paid online.
    const rpc::Table payments = dataset(r, 6);
    QStringList paid;
    for (int i = 0; i < payments.rows.size(); ++i)
        paid << cell(payments, i, u"PurchaseID").right(2) + u":"_s + cell(payments, i, u"PayAmount") + u":"_s
                    + cell(payments, i, u"PayStat");
    EXPECT_EQ(paid, (QStringList{u"09:200:0"_s, u"11:1490:0"_s, u"24:1956:0"_s}));
    const rpc::Table remarks = dataset(r, 7);
    const int remark = rowOf(remarks, u"DocEntry", enquiryLineId(2, 2));
    ASSERT_GE(remark, 0) << "order 5 bought the enquiry line with the long description";
    EXPECT_TRUE(cell(remarks, remark, u"Remark").startsWith(u"原车配件在左前轮处有异响"_s));

    // Every id of every table is upper-case GUID text.
    for (int n = 0; n < 8; ++n) {
        const rpc::Table t = dataset(r, n);
        for (const rpc::Field& f : t.fields) {
            if (f.type != FieldType::Guid)
                continue;
            for (const QString& v : column(t, f.name))
                EXPECT_EQ(v, v.toUpper()) << f.name.toStdString();
        }
    }
}

TEST_P(PurchaseOrdersAreaTest, AFailedPaymentIsKeptWithNothingPaid)
{
    // Dataset 6 is the payments table. Order 1's single payment failed (PayStat 1) and records the
    // 828 owed with 0 paid.
    const rpc::Table payments = dataset(byId(orderId(1)), 6);
    ASSERT_EQ(payments.rows.size(), 1);
    EXPECT_EQ(cell(payments, 0, u"PayStat"), u"1"_s);
    EXPECT_EQ(cell(payments, 0, u"OrderAmount"), u"828"_s);
    EXPECT_EQ(cell(payments, 0, u"PayAmount"), u"0"_s);
    EXPECT_EQ(cell(payments, 0, u"Kind"), u"0"_s);
}

TEST_P(PurchaseOrdersAreaTest, SolutionOrdersCarryTheirLinksAndKinds)
{
    const rpc::Record r = details({orderId(2), orderId(3)});
    const rpc::Table heads = dataset(r, 0);
    // Heads come in the asked order, so row 0 is order 2 and row 1 is order 3.
    EXPECT_EQ(cell(heads, 0, u"IsAbnormal"), u"3"_s);
    EXPECT_EQ(cell(heads, 0, u"LastLkID"), QString());
    EXPECT_FALSE(cell(heads, 1, u"LastLkID").isEmpty());
    EXPECT_EQ(cell(heads, 1, u"Priority"), u"1"_s);
    const rpc::Table parts = dataset(r, 2);
    // NextKind 2 on order 2's line and LastKind 2 on order 3's line are the two ends of a solution
    // link.
    EXPECT_EQ(cell(parts, rowOf(parts, u"DocEntry", lineId(2, 1)), u"NextKind"), u"2"_s);
    EXPECT_EQ(cell(parts, rowOf(parts, u"DocEntry", lineId(2, 1)), u"IsAbnormal"), u"3"_s)
        << "a line is as abnormal as its order";
    EXPECT_EQ(cell(parts, rowOf(parts, u"DocEntry", lineId(3, 2)), u"LastKind"), u"2"_s);
}

TEST_P(PurchaseOrdersAreaTest, AVoidedLineShowsOnlyInTheVoidedList)
{
    // Dataset 2 holds the parts; only their line ids are compared.
    auto lines = [](const rpc::Record& r) { return column(dataset(r, 2), u"DocEntry"); };
    // Order 18's first line is voided: the normal details and byId leave it out, while kind 1
    // shows both lines.
    EXPECT_EQ(lines(details({orderId(18)})), QStringList{lineId(18, 2)});
    EXPECT_EQ(lines(details({orderId(18)}, {}, u"1"_s)), (QStringList{lineId(18, 1), lineId(18, 2)}));
    EXPECT_EQ(lines(byId(orderId(18))), QStringList{lineId(18, 2)});
    const rpc::Record voided = details({orderId(18)}, {}, u"1"_s);
    EXPECT_EQ(cell(dataset(voided, 2), 0, u"Status"), recVoided);
    EXPECT_EQ(cell(dataset(voided, 2), 0, u"PchStats"), pstCancelled);
    // Only the live line's 45 remains in the head amount.
    EXPECT_EQ(cell(dataset(voided, 0), 0, u"PchAmnt"), u"45"_s) << "voiding took the line off the amount";
    // An order voided as a whole keeps its lines.
    EXPECT_EQ(lines(details({orderId(17)}, {}, u"1"_s)).size(), 2);
    EXPECT_EQ(lines(byId(orderId(17))).size(), 2);
}

TEST_P(PurchaseOrdersAreaTest, AnOrderWrittenBeforeThePlatformSetItsStatesReadsWithDefaults)
{
    // What the checkout writes: no line states, no payment states.
    srv.exec(u"UPDATE POR1 SET PchStats = NULL, IsRtApply = NULL, LastKind = NULL, NextKind = NULL, Status = NULL "
             u"WHERE DocEntry = ?"_s,
             {orderId(1)});
    srv.exec(u"UPDATE OPOR SET IsAbnormal = NULL, PayStats = NULL, OthrPay = NULL, LastLkID = NULL, InputKind = NULL, "
             u"Priority = NULL, PCRemark = NULL WHERE DocEntry = ? OR DocEntry = ?"_s,
             {orderId(1), orderId(4)});
    // With PayMoney 0, order 4 owes nothing beyond its deduction, so its PayStats reads 1 while
    // order 1 reads 0.
    srv.exec(u"UPDATE OPOR SET PayMoney = 0 WHERE DocEntry = ?"_s, {orderId(4)});
    const rpc::Record r = details({orderId(1), orderId(4)});
    const rpc::Table heads = dataset(r, 0);
    EXPECT_EQ(column(heads, u"PayStats"), (QStringList{u"0"_s, u"1"_s})) << "paid when the deduction covered it";
    EXPECT_EQ(column(heads, u"IsAbnormal"), (QStringList{u"0"_s, u"0"_s}));
    EXPECT_EQ(column(heads, u"OthrPay"), (QStringList{u"0"_s, u"0"_s}));
    const rpc::Table parts = dataset(r, 2);
    const int l = rowOf(parts, u"DocEntry", lineId(1, 1));
    EXPECT_EQ(cell(parts, l, u"PchStats"), pstPending);
    EXPECT_EQ(cell(parts, l, u"IsRtApply"), u"0"_s);
    EXPECT_EQ(cell(parts, l, u"LastKind"), u"-1"_s);
    EXPECT_EQ(cell(parts, l, u"NextKind"), u"-1"_s);
    EXPECT_EQ(cell(parts, l, u"Status"), recLive);
}

TEST_P(PurchaseOrdersAreaTest, OneOrderByIdHasTheSameTablesAsItsPage)
{
    const rpc::Record page = details({orderId(11)});
    const rpc::Record one = byId(orderId(11));
    ASSERT_TRUE(ok(one)) << message(one).toStdString();
    // Compares field counts and rows of all eight tables between details for one id and byId.
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(dataset(one, n).fields.size(), dataset(page, n).fields.size()) << n;
        EXPECT_EQ(dataset(one, n).rows, dataset(page, n).rows) << n;
    }
    // A well-formed but unknown id gives empty tables and no refusal. Only a malformed id is
    // refused, with PurchaseID named.
    EXPECT_TRUE(dataset(byId(u"D0C70000-0000-4000-8000-999999999999"_s), 0).rows.isEmpty());
    const rpc::Record bad = byId(u"not-an-id"_s);
    EXPECT_FALSE(ok(bad));
    EXPECT_EQ(message(bad), u"参数格式错误：PurchaseID"_s);

    // The payment records open it too; a user with none of the rights that reach an order cannot.
    const auto payer = srv.addAccount(testsupport::demo::kCorp, u"kuaiji"_s, u"Pw-Kuaiji1"_s, {rights::payment});
    EXPECT_EQ(dataset(byId(orderId(11), srv.login(payer)), 0).rows.size(), 1);
    const auto clerk = srv.addAccount(testsupport::demo::kCorp, u"wangli"_s, u"Pw-Wangli1"_s, {rights::vehicles});
    const QString clerkKey = srv.login(clerk);
    EXPECT_FALSE(ok(byId(orderId(11), clerkKey)));
    // The clerk holds only the vehicles right, which reaches neither byId nor the list.
    EXPECT_FALSE(ok(orders({u"DataAction=3"_s, u"DocKind=0"_s, u"PchStats="_s}, clerkKey)))
        << "the list needs the purchase right";
}

TEST_P(PurchaseOrdersAreaTest, AnotherCompanysOrdersReadAsMissing)
{
    const QString dealerOrder = orderId(31);
    // Order 31 belongs to another company. Details, parts, byId, the topic request and the enquiry
    // line all come back empty rather than refused.
    EXPECT_TRUE(dataset(details({dealerOrder}), 0).rows.isEmpty());
    EXPECT_TRUE(dataset(details({dealerOrder}), 2).rows.isEmpty());
    EXPECT_TRUE(dataset(byId(dealerOrder), 0).rows.isEmpty());
    EXPECT_TRUE(dataset(orders({u"DataAction=14"_s, u"Kind=0"_s, u"DocEntry="_s + dealerOrder, u"ResultDataset=1"_s}), 0)
                    .rows.isEmpty());
    // The topic request for the other company's order must not have stored a ChatGUID on that
    // order.
    EXPECT_TRUE(srv.scalar(u"SELECT ChatGUID FROM OPOR WHERE DocEntry = ?"_s, {dealerOrder}).toString().isEmpty());
    EXPECT_TRUE(dataset(orders({u"DataAction=8"_s, u"DocEntry="_s + enquiryLineId(17, 1), u"ResultDataset=1"_s}), 0)
                    .rows.isEmpty());

    // The dealer sees its own orders only: every live one it has (its first among them), none of the workshop's.
    const QString dealerKey = srv.login({server::demo::kDealer, testsupport::demo::kCorp2, {},
                                         testsupport::demo::kAdmin, testsupport::demo::kCorp2AdminPassword});
    ASSERT_FALSE(dealerKey.isEmpty());
    const auto listed = [&](const QString& sessionKey) {
        const rpc::Record r = orders({u"DataAction=4"_s, u"TopNum=100"_s, u"MaxNum=100"_s, u"DocKind=0"_s,
                                      u"PchStats="_s, u"ResultDataset=1"_s},
                                     sessionKey);
        QStringList ids = column(dataset(r, 0), u"DocEntry");
        // Both lists are sorted before comparing, so only membership matters, not page order.
        ids.sort();
        return ids;
    };
    QStringList own;
    // The expected set is read straight from OPOR: the dealer's rows whose Status is not voided.
    QSqlQuery q = server::exec(srv.db(), u"SELECT DocEntry FROM OPOR WHERE CorpGUID = ? AND Status <> ? ORDER BY 1"_s,
                               {server::demo::kDealer, recVoided});
    while (q.next())
        own << q.value(0).toString();
    const QStringList dealerIds = listed(dealerKey);
    EXPECT_EQ(dealerIds, own);
    EXPECT_TRUE(dealerIds.contains(dealerOrder));
    EXPECT_TRUE(dealerIds.contains(orderId(504)));
    // No order from the workshop user's list may appear in the dealer's list.
    for (const QString& id : listed(key))
        EXPECT_FALSE(dealerIds.contains(id)) << id.toStdString();
}

TEST_P(PurchaseOrdersAreaTest, AnEnquiryLineOfAPurchasedPart)
{
    // The enquiry line bought by order 9's first part comes back as one row, with its quantity,
    // enquiry, part and quality.
    const rpc::Record r = orders({u"DataAction=8"_s, u"DocEntry="_s + enquiryLineId(4, 1), u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(r));
    const rpc::Table t = dataset(r, 0);
    ASSERT_EQ(t.rows.size(), 1);
    EXPECT_EQ(cell(t, 0, u"Num"), u"2"_s);
    EXPECT_EQ(cell(t, 0, u"InquiryID"), u"E1A70000-0000-4000-8000-000000000004"_s);
    EXPECT_EQ(cell(t, 0, u"KQPartID"), u"9A4F0C2D-6B1E-4F70-8D3A-000000000032"_s);
    EXPECT_EQ(cell(t, 0, u"CstQlt"), domain::codes::pqNew);
    EXPECT_GE(t.fieldIndex(u"Remark"), 0);
    // An id that is not a GUID is refused, with DocEntry named.
    EXPECT_EQ(message(orders({u"DataAction=8"_s, u"DocEntry=x"_s, u"ResultDataset=1"_s})), u"参数格式错误：DocEntry"_s);
}

TEST_P(PurchaseOrdersAreaTest, ATopicIsMadeOnceForAnOrderAndForEachPart)
{
    auto topic = [this](const QString& kind, const QString& id) {
        // Kind 0 asks for an order's topic and kind 1 for a part's; any other kind is refused,
        // with Kind named.
        const rpc::Record r = orders({u"DataAction=14"_s, u"Kind="_s + kind, u"DocEntry="_s + id, u"ResultDataset=1"_s});
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        const rpc::Table t = dataset(r, 0);
        return std::pair{cell(t, 0, u"ChatGUID"), cell(t, 0, u"Lever")};
    };
    const auto order = topic(u"0"_s, orderId(1));
    // The topic id must be upper-case GUID text without braces.
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                    .match(order.first)
                    .hasMatch());
    EXPECT_EQ(order.second, u"2"_s);
    EXPECT_EQ(topic(u"0"_s, orderId(1)), order) << "asked again, the same topic";
    // The order's topic is stored on its OPOR row, and asking again returns that same value.
    EXPECT_EQ(srv.scalar(u"SELECT ChatGUID FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}).toString(), order.first);
    const auto part = topic(u"1"_s, lineId(1, 2));
    EXPECT_NE(part.first, order.first);
    EXPECT_EQ(topic(u"1"_s, lineId(1, 2)), part);
    // cell gives <missing> for an absent row, so a part topic asked with an order id finds
    // nothing.
    EXPECT_EQ(topic(u"1"_s, orderId(1)).first, u"<missing>"_s) << "an order id is no part id";
    EXPECT_EQ(message(orders({u"DataAction=14"_s, u"Kind=2"_s, u"DocEntry="_s + orderId(1)})), u"参数格式错误：Kind"_s);
}

TEST_P(PurchaseOrdersAreaTest, MalformedRequestsAreRefusedNamingTheKey)
{
    const struct {
        const char* name;
        QStringList lines;
        QString key;
    } cases[] = {
        {"unknown kind", {u"DataAction=3"_s, u"DocKind=2"_s, u"PchStats="_s}, u"DocKind"_s},
        {"status not an id", {u"DataAction=3"_s, u"DocKind=0"_s, u"PchStats=已确认"_s}, u"PchStats"_s},
        {"a status id in the voided list", {u"DataAction=3"_s, u"DocKind=1"_s, u"PchStats="_s + pstPending}, u"PchStats"_s},
        {"date in a local format", {u"DataAction=3"_s, u"DocKind=0"_s, u"PchStats="_s, u"CredateF=2026/12/01"_s}, u"CredateF"_s},
        {"vehicle not an id", {u"DataAction=3"_s, u"DocKind=0"_s, u"PchStats="_s, u"KQOwnID=赵总"_s}, u"KQOwnID"_s},
        {"filter count not a number", {u"DataAction=3"_s, u"DocKind=0"_s, u"PchStats="_s, u"PartName=a"_s, u"SearchPPCount=x"_s}, u"SearchPPCount"_s},
        {"empty page", {u"DataAction=4"_s, u"TopNum=0"_s, u"MaxNum=10"_s, u"DocKind=0"_s, u"PchStats="_s}, u"TopNum"_s},
        {"page too large", {u"DataAction=4"_s, u"TopNum=101"_s, u"MaxNum=101"_s, u"DocKind=0"_s, u"PchStats="_s}, u"TopNum"_s},
        {"page before its start", {u"DataAction=4"_s, u"TopNum=10"_s, u"MaxNum=5"_s, u"DocKind=0"_s, u"PchStats="_s}, u"MaxNum"_s},
        {"details without a count", {u"DataAction=5"_s, u"PurchaseID1="_s + orderId(1)}, u"DocEntryCount"_s},
        {"details of a bad id", {u"DataAction=5"_s, u"PurchaseID1=1' OR '1'='1"_s, u"DocEntryCount=1"_s}, u"PurchaseID1"_s},
    };
    // Every case must be refused, with the format-error text followed by exactly the key the case
    // names. For example, TopNum is named for a page of 0 or of 101 rows, and MaxNum when the page
    // ends before it starts.
    for (const auto& c : cases) {
        const rpc::Record r = orders(c.lines);
        EXPECT_FALSE(ok(r)) << c.name;
        EXPECT_EQ(message(r), u"参数格式错误："_s + c.key) << c.name;
    }
}

// Instantiates the suite for each database backend.
ORVANE_ON_BOTH_DATABASES(PurchaseOrdersAreaTest);

}  // namespace
