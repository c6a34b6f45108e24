// The enquiry list's three requests against the server's enquiry area with its demo enquiries: what each filter
// finds, pages that neither overlap nor skip, details only of the caller's own company, prices only for a user
// who holds the right, and the refusals of bad input.

#include "platform/core/RightIds.h"
#include "server/areas/EnquiryArea.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The same code is the second field of lihua's account and the company argument of addAccount
// below, so the clerk and nobody accounts sit beside the demo user.
const QString kWorkshop = u"3100000001"_s;

// Pads n to twelve decimal digits as the last group, so enquiryId(2) gives
// "E1A70000-0000-4000-8000-000000000002" and enquiryId(14) ends in "000000000014".
QString enquiryId(int n)
{
    return u"E1A70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Each test gets a freshly started demo server and lihua's session in key, which every helper uses
// unless another session key is passed in.
class EnquiryAreaTest : public ::testing::Test {
protected:
    // A failed ASSERT here stops SetUp and gtest then skips the test body, so no test runs without
    // a started server and a session.
    void SetUp() override
    {
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        // A clerk who may open the list (price management) but not see quoted prices.
        clerk = srv.addAccount(kWorkshop, u"wangli"_s, u"Pw-Wangli1"_s, {rights::priceManage});
        // Holds only rights::purchase, which the price test uses to show that the list itself is
        // refused.
        nobody = srv.addAccount(kWorkshop, u"zhaoyun"_s, u"Pw-Zhaoyun1"_s, {rights::purchase});
        lihua = {server::demo::kWorkshop, kWorkshop, server::demo::kLihua,
                 testsupport::demo::kUser, testsupport::demo::kUserPassword};
        key = srv.login(lihua);
        ASSERT_FALSE(key.isEmpty());
    }

    // The parameters go as one string of CRLF-ended lines, the last line included. A transport
    // error fails the test here, but a business refusal arrives as Result false inside the
    // returned record, which the callers check themselves.
    rpc::Record getData(const QStringList& lines, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, server::enquiry::kBusiness},
                                       {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    // Returns an empty table when the reply has no "Dataset<n>", so callers see zero rows or a -1
    // field index rather than dereferencing null.
    static rpc::Table dataset(const rpc::Record& r, int n)
    {
        const rpc::Value* v = r.find(QString(u"Dataset"_s + QString::number(n)));
        return v ? v->table() : rpc::Table();
    }

    // Asks with DataAction=3 for the size of the list. SearchPPCount is added only when there are
    // filter lines, and it equals their number: {"PartName=a", "PlateNum=b"} adds SearchPPCount=2.
    // It returns -1 when the count dataset has no row, so a missing answer cannot pass for a count
    // of 0.
    qint64 count(const QStringList& filter, const QString& kind = u"0"_s, const QString& status = {})
    {
        QStringList lines{u"DataAction=3"_s, u"DocKind="_s + kind, u"InqStats="_s + status};
        lines += filter;
        if (!filter.isEmpty())
            lines << u"SearchPPCount="_s + QString::number(filter.size());
        lines << u"ResultDataset=1"_s;
        const rpc::Record r = getData(lines);
        EXPECT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
        const rpc::Table t = dataset(r, 0);
        return t.rows.isEmpty() ? -1 : t.rows[0].at(t.fieldIndex(u"count")).toInteger();
    }

    // The page test reads TopNum as the page length and MaxNum as the position of its last item:
    // (10, 10) gives items 1 to 10 and (5, 15) gives items 11 to 15. Filter lines are passed
    // through unchanged, and no SearchPPCount is added here.
    QStringList pageIds(int top, int max, const QStringList& filter = {})
    {
        QStringList lines{u"DataAction=4"_s, u"TopNum="_s + QString::number(top), u"MaxNum="_s + QString::number(max),
                          u"DocKind=0"_s, u"InqStats="_s};
        lines += filter;
        lines << u"ResultDataset=1"_s;
        const rpc::Table t = dataset(getData(lines), 0);
        QStringList ids;
        for (const auto& row : t.rows)
            ids << row.at(t.fieldIndex(u"DocEntry")).toText();
        return ids;
    }

    // Every id gets its own numbered keys from 1, all with the same vehicle and CarIDA, so two ids
    // send KQOwnID1, CarIDA1, IqryDocEntry1, KQOwnID2, and so on. DocEntryCount and CarIDACount
    // both equal the number of ids. IsCanLookPrice=1 is sent only when askPrices is true.
    rpc::Record details(const QStringList& ids, const QString& sessionKey = {}, bool askPrices = true)
    {
        QStringList lines;
        for (int i = 0; i < ids.size(); ++i)
            lines << u"KQOwnID%1=C0A1B2C3-0000-4000-8000-000000000001"_s.arg(i + 1)
                  << u"CarIDA%1=LY0100001"_s.arg(i + 1) << u"IqryDocEntry%1=%2"_s.arg(i + 1).arg(ids[i]);
        lines << u"DocEntryCount="_s + QString::number(ids.size()) << u"CarIDACount="_s + QString::number(ids.size())
              << u"CarIDBCount=0"_s << u"DataAction=5"_s << u"ResultDataset=1"_s;
        if (askPrices)
            lines << u"IsCanLookPrice=1"_s;
        return getData(lines, sessionKey);
    }

    testsupport::ServerFixture srv;
    // lihua is built from the demo constants, not added by addAccount, because the demo seed
    // already holds that user.
    testsupport::ServerFixture::Account lihua, clerk, nobody;
    QString key;
};

// Expected counts are those of the demo enquiries seen by lihua's company. Dates are computed from
// today because the seeded enquiries are dated relative to the day of seeding.
TEST_F(EnquiryAreaTest, EachFilterFindsItsDemoEnquiries)
{
    using namespace server::enquiry::codes;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString lastWeek = QDate::currentDate().addDays(-7).toString(Qt::ISODate);
    // Each case defaults to the own list (kind "0") with no status filter.
    struct Case {
        const char* name;
        QStringList filter;
        QString kind = u"0"_s;
        QString status = {};
        qint64 expected;
    };
    // The "%" and "_" cases expect 0, so the server must match these characters literally and not
    // as SQL LIKE wildcards, which would match every part name or plate.
    const Case cases[] = {
        {"own list", {}, u"0"_s, {}, 15},
        {"voided list", {}, u"1"_s, {}, 2},
        {"quoted", {}, u"0"_s, pstConfirmed, 8},
        {"not submitted", {}, u"0"_s, pstNotSubmitted, 2},
        {"cannot be quoted", {}, u"0"_s, pstCancelled, 1},
        {"part name", {u"PartName=前大灯"_s}, u"0"_s, {}, 3},
        {"any word of the part name", {u"PartName=蓄电池 减震"_s}, u"0"_s, {}, 3},
        {"own part name", {u"PartName=饰板卡扣"_s}, u"0"_s, {}, 1},
        {"plate", {u"PlateNum=沪A"_s}, u"0"_s, {}, 3},
        {"purchasable", {u"PchCheck=1"_s}, u"0"_s, {}, 8},
        {"purchasable and quoted", {u"PchCheck=1"_s}, u"0"_s, pstConfirmed, 6},
        {"vehicle", {u"KQOwnID=C0A1B2C3-0000-4000-8000-000000000004"_s}, u"0"_s, {}, 3},
        {"created today", {u"CredateF="_s + today, u"CredateE="_s + today}, u"0"_s, {}, 2},
        {"created in the last week", {u"CredateF="_s + lastWeek}, u"0"_s, {}, 9},
        {"created before last week", {u"CredateE="_s + lastWeek}, u"0"_s, {}, 6},
        {"document number", {u"DocNum=0004"_s}, u"0"_s, {}, 1},
        {"a wildcard is plain text", {u"PartName=%"_s}, u"0"_s, {}, 0},
        {"an underscore is plain text", {u"PlateNum=_"_s}, u"0"_s, {}, 0},
        {"both conditions", {u"PartName=火花塞"_s, u"PlateNum=沪C"_s}, u"0"_s, {}, 2},
    };
    // The case name is streamed with each failure so that a wrong count shows which filter
    // produced it.
    for (const Case& c : cases)
        EXPECT_EQ(count(c.filter, c.kind, c.status), c.expected) << c.name;
}

// The two pages cover positions 1 to 15. Their union having 15 distinct ids, as many as the own
// list counts, shows that they neither overlap nor leave a gap.
TEST_F(EnquiryAreaTest, PagesFollowOneAnotherNewestFirst)
{
    const QStringList first = pageIds(10, 10);
    const QStringList second = pageIds(5, 15);
    ASSERT_EQ(first.size(), 10);
    ASSERT_EQ(second.size(), 5);
    EXPECT_EQ(first.front(), enquiryId(2));  // today's, the later of the two
    EXPECT_EQ(second.back(), enquiryId(14)); // twenty days ago
    QSet<QString> all(first.begin(), first.end());
    all.unite(QSet<QString>(second.begin(), second.end()));
    EXPECT_EQ(all.size(), 15);
    EXPECT_FALSE(all.contains(enquiryId(15))) << "a voided enquiry in the own list";
    EXPECT_FALSE(all.contains(enquiryId(17))) << "another company's enquiry";
    // A page keeps the filter: the purchasable ones only.
    EXPECT_EQ(pageIds(8, 8, {u"PchCheck=1"_s, u"SearchPPCount=1"_s}).size(), 8);
    // Positions 21 to 30 lie beyond the 15 enquiries of the own list, so the page is empty and no
    // error is raised.
    EXPECT_TRUE(pageIds(10, 30).isEmpty()) << "past the end of the list";
}

TEST_F(EnquiryAreaTest, DetailsOfAPageHoldEveryTableTheCardsRead)
{
    // Enquiry 4 is asked for before enquiry 2, so the head order checked below cannot simply echo
    // the request.
    const rpc::Record r = details({enquiryId(4), enquiryId(2)});
    ASSERT_TRUE(r.boolean(u"Result"));
    // Six datasets come back: heads, lines, quotations, configuration, and the two picture counts
    // read below as Dataset0 to Dataset5.
    EXPECT_EQ(r.integer(u"ResultCount"), 6);
    const rpc::Table heads = dataset(r, 0);
    ASSERT_EQ(heads.rows.size(), 2);
    // In the list's order, whatever the request's.
    EXPECT_EQ(heads.rows[0].at(heads.fieldIndex(u"DocEntry")).toText(), enquiryId(2));
    for (const char* f : {"DocNum", "Status", "InqStats", "SubEqSt", "LastLkID", "BillType", "InputKind", "KQOwnName",
                          "PlateNum", "VIN", "CarID", "CarTpOrg", "CarTypeName", "OldCarID", "CreManName", "Credate",
                          "CmplDate", "ExpEdDat", "EndDate", "BrkDate", "BrkReson", "ChatGUID"})
        EXPECT_GE(heads.fieldIndex(QString::fromLatin1(f)), 0) << f;
    EXPECT_EQ(heads.rows[0].at(heads.fieldIndex(u"CreManName")).toText(), u"李华"_s);

    const rpc::Table lines = dataset(r, 1);
    EXPECT_EQ(lines.rows.size(), 6);
    // The loop keeps the last line whose PartType is non-zero; the name check below assumes the
    // page holds one such line.
    int ownPart = -1;
    for (int i = 0; i < lines.rows.size(); ++i)
        if (lines.rows[i].at(lines.fieldIndex(u"PartType")).toInteger() != 0)
            ownPart = i;
    ASSERT_GE(ownPart, 0);
    EXPECT_EQ(lines.rows[ownPart].at(lines.fieldIndex(u"PartName")).toText(), u"左前门饰板卡扣"_s);
    EXPECT_EQ(lines.rows[0].at(lines.fieldIndex(u"PartName")).toText(), u"前刹车片"_s);
    // Each line carries its enquiry's number.
    const rpc::Field docNum = lines.fields.at(lines.fieldIndex(u"DocNum"));
    // The DocNum column of the lines must be declared as a 20-character string, not only filled.
    EXPECT_EQ(docNum.type, FieldType::String);
    EXPECT_EQ(docNum.size, 20);
    for (const auto& line : lines.rows) {
        const QString enquiry = line.at(lines.fieldIndex(u"InquiryID")).toText();
        const auto head = std::find_if(heads.rows.begin(), heads.rows.end(), [&](const auto& h) {
            return h.at(heads.fieldIndex(u"DocEntry")).toText() == enquiry;
        });
        ASSERT_NE(head, heads.rows.end()) << enquiry.toStdString();
        EXPECT_FALSE(line.at(lines.fieldIndex(u"DocNum")).toText().isEmpty());
        EXPECT_EQ(line.at(lines.fieldIndex(u"DocNum")).toText(), head->at(heads.fieldIndex(u"DocNum")).toText());
    }

    // Seven quotations and four configuration rows are what the demo data holds for these two
    // enquiries' lines.
    const rpc::Table quotes = dataset(r, 2);
    EXPECT_EQ(quotes.rows.size(), 7);
    const rpc::Table config = dataset(r, 3);
    EXPECT_EQ(config.rows.size(), 4);
    EXPECT_EQ(dataset(r, 4).fields.size(), 2);
    EXPECT_EQ(dataset(r, 5).fields.at(1).name, u"PartImgNum"_s);
}

// The line is removed by setting its status straight in OIPD, outside the enquiry area, so the
// test checks that details filter out deleted lines and their dependent rows by status rather than
// through any area call.
TEST_F(EnquiryAreaTest, ARemovedLineTakesItsQuotationsAndConfigurationOutOfTheDetails)
{
    const auto column = [](const rpc::Table& t, const char* name) {
        QStringList out;
        for (const auto& row : t.rows)
            out << row.at(t.fieldIndex(QString::fromLatin1(name))).toText();
        return out;
    };
    const rpc::Record before = details({enquiryId(4)});
    const QStringList quotedLines = column(dataset(before, 2), "DocEntry");
    const QStringList configuredLines = column(dataset(before, 3), "DocEntry");
    // A line with both quotations and configuration, and another line of the enquiry that keeps its own.
    QString removed;
    // Keeps the last line that has both quotations and configuration, so both dependent datasets
    // have something to lose.
    for (const QString& line : column(dataset(before, 1), "DocEntry"))
        if (quotedLines.contains(line) && configuredLines.contains(line))
            removed = line;
    ASSERT_FALSE(removed.isEmpty());
    // Ensures that some other line still has quotations, so the comparison after removal also
    // checks that the remaining rows are kept in the same order.
    ASSERT_GT(quotedLines.size(), quotedLines.count(removed));

    QSqlQuery q(srv.db());
    ASSERT_TRUE(q.prepare(u"UPDATE OIPD SET Status = ? WHERE DocEntry = ?"_s));
    q.addBindValue(server::enquiry::codes::recDeleted);
    q.addBindValue(removed);
    ASSERT_TRUE(q.exec());

    const rpc::Record after = details({enquiryId(4)});
    EXPECT_FALSE(column(dataset(after, 1), "DocEntry").contains(removed));
    QStringList keptQuotes = quotedLines;
    keptQuotes.removeAll(removed);
    EXPECT_EQ(column(dataset(after, 2), "DocEntry"), keptQuotes);
    QStringList keptConfig = configuredLines;
    keptConfig.removeAll(removed);
    EXPECT_EQ(column(dataset(after, 3), "DocEntry"), keptConfig);
}

// The line id is read first because one picture below is filed under it.
TEST_F(EnquiryAreaTest, DetailsCountThePicturesOfEachEnquiryAndLine)
{
    const rpc::Table lines = dataset(details({enquiryId(2)}), 1);
    ASSERT_FALSE(lines.rows.isEmpty());
    const QString line = lines.rows[0].at(lines.fieldIndex(u"DocEntry")).toText();
    // Two pictures of enquiry 4's car model, one of a line of enquiry 2, and one of enquiry 2 filed as a line's.
    const QList<std::pair<QString, QString>> links{{enquiryId(4), server::enquiry::codes::fgCarModel},
                                                   {enquiryId(4), server::enquiry::codes::fgCarModel},
                                                   {line, server::enquiry::codes::fgEnquiryPart},
                                                   {enquiryId(2), server::enquiry::codes::fgEnquiryPart}};
    // The loop index becomes the last digit of each generated GUID, giving the four rows distinct
    // ids; this format only holds for single-digit indexes.
    for (qsizetype i = 0; i < links.size(); ++i) {
        QSqlQuery q(srv.db());
        ASSERT_TRUE(q.prepare(u"INSERT INTO ImagePairs (LinkNum, CorpGUID, DocID, FilGrpID, LargeID, SmallID) "
                              u"VALUES (?, ?, ?, ?, ?, ?)"_s));
        for (const QString& v : {u"B7D10000-0000-4000-8000-00000000000%1"_s.arg(i), QString(server::demo::kWorkshop),
                                 links[i].first, links[i].second, u"B7D10001-0000-4000-8000-00000000000%1"_s.arg(i),
                                 u"B7D10002-0000-4000-8000-00000000000%1"_s.arg(i)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    const rpc::Record r = details({enquiryId(4), enquiryId(2)});
    const auto rows = [](const rpc::Table& t) {
        QStringList out;
        for (const auto& row : t.rows)
            out << row.at(0).toText() + u'=' + row.at(1).toText();
        return out;
    };
    // Only enquiry 4 appears, with its two car-model pictures. Enquiry 2 has none of that kind,
    // and its picture filed under the line kind counts neither as a car-model picture nor toward
    // any line.
    EXPECT_EQ(rows(dataset(r, 4)), QStringList{enquiryId(4) + u"=2"_s});
    // Only the one picture filed under an actual line id is counted per line.
    EXPECT_EQ(rows(dataset(r, 5)), QStringList{line + u"=1"_s});
}

// The other company's id is dropped without an error: Result stays true and only enquiry 1 is
// detailed.
TEST_F(EnquiryAreaTest, AnotherCompanysEnquiryIsNeverDetailed)
{
    const rpc::Record r = details({enquiryId(17), enquiryId(1)});
    ASSERT_TRUE(r.boolean(u"Result"));
    const rpc::Table heads = dataset(r, 0);
    ASSERT_EQ(heads.rows.size(), 1);
    EXPECT_EQ(heads.rows[0].at(heads.fieldIndex(u"DocEntry")).toText(), enquiryId(1));
    for (const auto& row : dataset(r, 1).rows)
        EXPECT_EQ(row.at(dataset(r, 1).fieldIndex(u"InquiryID")).toText(), enquiryId(1));
}

TEST_F(EnquiryAreaTest, PricesGoOnlyToAUserWithThePriceRight)
{
    // Lihua's session sees the first quotation's price, 860.00 in the demo data.
    const rpc::Table withRight = dataset(details({enquiryId(4)}), 2);
    ASSERT_FALSE(withRight.rows.isEmpty());
    const int price = withRight.fieldIndex(u"Price");
    EXPECT_EQ(withRight.rows[0].at(price).currency().toFixed(2), u"860.00"_s);

    // The clerk asks for prices all the same: the right decides, not the request.
    const QString clerkKey = srv.login(clerk);
    // askPrices is true, yet the clerk's rows come back with a null Price. The row count and the
    // supplier name stay, so only the price is withheld.
    const rpc::Table without = dataset(details({enquiryId(4)}, clerkKey, true), 2);
    ASSERT_EQ(without.rows.size(), withRight.rows.size());
    for (const auto& row : without.rows) {
        EXPECT_TRUE(row.at(without.fieldIndex(u"Price")).isNull());
        EXPECT_FALSE(row.at(without.fieldIndex(u"SupplyName")).toText().isEmpty());
    }

    // Without either list right the list is refused.
    const rpc::Record refused =
        getData({u"DataAction=3"_s, u"DocKind=0"_s, u"InqStats="_s, u"ResultDataset=1"_s}, srv.login(nobody));
    EXPECT_FALSE(refused.boolean(u"Result"));
    EXPECT_EQ(refused.text(u"Message"), u"您没有此项操作的权限。"_s);
}

TEST_F(EnquiryAreaTest, BadInputIsRefusedWithTheKeyThatWasWrong)
{
    struct Case {
        const char* name;
        QStringList lines;
        QString key;
    };
    // The base count request has no DocKind, so each case supplies its own, valid or not, to test
    // one key at a time.
    const QStringList count{u"DataAction=3"_s, u"InqStats="_s, u"ResultDataset=1"_s};
    // Values shaped like SQL ("1 OR 1=1", "x' OR '1'='1") are expected to be refused as format
    // errors naming their key, not run as queries.
    const Case cases[] = {
        {"list kind", count + QStringList{u"DocKind=2"_s}, u"DocKind"_s},
        {"status", {u"DataAction=3"_s, u"DocKind=0"_s, u"InqStats=报价中"_s, u"ResultDataset=1"_s}, u"InqStats"_s},
        {"date in another form", count + QStringList{u"DocKind=0"_s, u"CredateF=2026/12/01"_s}, u"CredateF"_s},
        {"vehicle", count + QStringList{u"DocKind=0"_s, u"KQOwnID=1 OR 1=1"_s}, u"KQOwnID"_s},
        {"purchasable flag", count + QStringList{u"DocKind=0"_s, u"PchCheck=yes"_s}, u"PchCheck"_s},
        {"no page", {u"DataAction=4"_s, u"TopNum=0"_s, u"MaxNum=10"_s, u"DocKind=0"_s}, u"TopNum"_s},
        {"page too long", {u"DataAction=4"_s, u"TopNum=101"_s, u"MaxNum=101"_s, u"DocKind=0"_s}, u"TopNum"_s},
        {"page ends before it starts", {u"DataAction=4"_s, u"TopNum=10"_s, u"MaxNum=9"_s, u"DocKind=0"_s}, u"MaxNum"_s},
        {"too many ids", {u"DataAction=5"_s, u"DocEntryCount=101"_s}, u"DocEntryCount"_s},
        {"an id that is none", {u"DataAction=5"_s, u"DocEntryCount=1"_s, u"IqryDocEntry1=x' OR '1'='1"_s},
         u"IqryDocEntry1"_s},
    };
    // Each refusal must name exactly the key that was wrong, after the fixed prefix of the
    // message.
    for (const Case& c : cases) {
        const rpc::Record r = getData(c.lines);
        EXPECT_FALSE(r.boolean(u"Result")) << c.name;
        EXPECT_EQ(r.text(u"Message"), u"参数格式错误："_s + c.key) << c.name;
    }
    // A key given twice is refused as a whole.
    EXPECT_FALSE(getData({u"DataAction=3"_s, u"DocKind=0"_s, u"InqStats="_s, u"PchCheck=1"_s, u"PchCheck=1"_s})
                     .boolean(u"Result"));
}

// Restarting the same fixture with the demo option still set seeds again. The new login gives the
// calls below a session on the restarted server.
TEST_F(EnquiryAreaTest, SeedingAgainAddsNothingAndTodaysEnquiriesReachTheDashboard)
{
    srv.stop();
    ASSERT_TRUE(srv.start());
    key = srv.login(lihua);
    // The own list still counts 15, as in the filter test, so the second seeding added no
    // enquiries.
    EXPECT_EQ(count({}), 15);
    EXPECT_EQ(srv.count(u"OIPQ"_s, u"CorpGUID = ?"_s, {server::demo::kWorkshop}), 16);
    // The dealer's: its first enquiry's and the counterparts of the workshop's.
    EXPECT_EQ(srv.count(u"OIPQ"_s, u"CorpGUID = ?"_s, {server::demo::kDealer}), 17);

    // The main window's request is sent directly, outside the enquiry area's business, to read the
    // dashboard figures.
    const rpc::Reply reply = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, u"GetDataForMainUI"_s},
                                       {u"Params"_s, u"DataAction=0\r\nResultDataset=1\r\nVersionCode=KH\r\n"_s},
                                       {u"SessionKey"_s, key}});
    ASSERT_FALSE(reply.isError());
    const rpc::Table figures = reply.result.record().find(u"Dataset0")->table();
    ASSERT_EQ(figures.rows.size(), 1);
    // Today's two enquiries and their five lines.
    EXPECT_EQ(figures.rows[0].at(figures.fieldIndex(u"TotalEnqCarNum")).toInteger(), 2);
    EXPECT_EQ(figures.rows[0].at(figures.fieldIndex(u"TotalEnqCarComNum")).toInteger(), 5);
}

}  // namespace
