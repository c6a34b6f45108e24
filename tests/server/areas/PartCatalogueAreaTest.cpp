// The parts catalogue on the real server, on both databases: a part's configuration items, linked parts and
// options with the empty result tables that still carry their columns, the standard-name check, and parts
// entered by hand, which stay their company's and never become catalogue names or suggestions.

#include "platform/core/ParamText.h"
#include "server/Autocomplete.h"
#include "server/areas/PartCatalogueArea.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
namespace catalogue = server::catalogue;

namespace {

// A fixed upper-case GUID text that the client sends as its own id for a hand-entered part. The
// tests reuse it from the other company and under another name, and its lower-cased form is one of
// the ids that registration refuses.
const QString kManualId = u"ABCDEF00-1111-4222-8333-444455556666"_s;

class PartCatalogueAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        srv.options().database = GetParam();
        // The demo seed is what puts the catalogue::kDemo... parts and their items and options
        // into the store. It has to be set before start().
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        workshop = srv.addAccount(u"3100000021"_s, u"keepr"_s, u"Pw-21x"_s);
        other = srv.addAccount(u"3100000022"_s, u"keepr"_s, u"Pw-22x"_s);
        // The workshop's key becomes the default session for every helper below. otherKey is
        // passed explicitly when a test needs the second company.
        key = srv.login(workshop);
        otherKey = srv.login(other);
        ASSERT_FALSE(key.isEmpty());
        ASSERT_FALSE(otherKey.isEmpty());
    }

    // Each call carries a new request id ("req-1", "req-2", ...). Two identical calls are
    // therefore two separate requests, which the duplicate-registration check depends on. An error
    // reply fails the current test instead of stopping it.
    rpc::Record getData(const QString& business, const ParamText& p, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, p.text()},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}},
                                      rpc::Value(QString(u"req-"_s + QString::number(++requestNo))));
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    // With DataAction 1 the answer holds five tables: items, linked parts, options and two empty
    // ones. With DataAction 2 it holds only items and options, as the tests below show.
    rpc::Record config(int action, const QString& part)
    {
        ParamText p;
        p.add(u"DataAction"_s, action).add(u"DocEntry"_s, part).add(u"ResultDataset"_s, 1);
        return getData(u"GetPartConfig"_s, p);
    }

    // DataAction 6 of GetPart is the exact-name lookup. It answers a Result flag and one table of
    // DocEntry and Name.
    rpc::Record standardName(const QString& name, const QString& sessionKey = {})
    {
        ParamText p;
        p.add(u"DataAction"_s, 6).add(u"SearchText"_s, name).add(u"ResultDataset"_s, 1);
        return getData(u"GetPart"_s, p, sessionKey);
    }

    // DataAction 3 of GetPart registers a hand-entered part under the client's id. The first table
    // holds the registered row, or no rows when nothing was registered.
    rpc::Record registerPart(const QString& id, const QString& name, const QString& sessionKey = {})
    {
        ParamText p;
        p.add(u"DataAction"_s, 3).add(u"DocEntry"_s, id).add(u"Name"_s, name).add(u"ResultDataset"_s, 1);
        return getData(u"GetPart"_s, p, sessionKey);
    }

    static rpc::Table dataset(const rpc::Record& r, int n)
    {
        // Answer tables are numbered from zero under the names "Dataset0", "Dataset1" and so on.
        return r.value(QString(u"Dataset"_s + QString::number(n))).table();
    }

    // If the column is missing, every row gives "<missing>". A wrong column name then shows up as
    // a mismatch rather than a failed lookup. A table with no rows gives an empty list either way.
    static QStringList column(const rpc::Table& t, QStringView name)
    {
        const qsizetype c = t.fieldIndex(name);
        QStringList out;
        for (const auto& row : t.rows)
            out << (c < 0 ? u"<missing>"_s : row[c].toText());
        return out;
    }

    // Field names in their answered order. This is how the tests check that an empty table still
    // carries its columns.
    static QStringList fieldNames(const rpc::Table& t)
    {
        QStringList out;
        for (const rpc::Field& f : t.fields)
            out << f.name;
        return out;
    }

    // The suggestion service's answer body.
    QString suggestions(const QString& keyword)
    {
        // The request body goes straight to the autocomplete handler on the fixture's database,
        // bypassing the RPC path, with a page size of 50. The tests only look at whether a name
        // appears anywhere in the returned text.
        const QByteArray body =
            (u"<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
             u"<GetResult xmlns=\"http://tempuri.org/\"><keyworkd>"_s
             + keyword + u"</keyworkd><pageSize>50</pageSize></GetResult></s:Body></s:Envelope>"_s)
                .toUtf8();
        const auto answer = server::autocomplete::handle(srv.db(), u"http://tempuri.org/IAutocomplete/GetResult"_s, body);
        return QString::fromUtf8(answer.body);
    }

    ServerFixture srv;
    ServerFixture::Account workshop, other;
    QString key, otherKey;
    // Counts requests across the whole test so that each request id in getData is distinct.
    int requestNo = 0;
};

}  // namespace

TEST_P(PartCatalogueAreaTest, PartConfigAnswersItemsLinkedPartsOptionsAndEmptyResultTables)
{
    const rpc::Record r = config(1, catalogue::kDemoFrontPads);
    ASSERT_TRUE(r.boolean(u"Result"));
    EXPECT_EQ(r.value(u"ResultCount").toInteger(), 5);

    const rpc::Table items = dataset(r, 0);
    // The column order is checked along with the names, because the lines below read cells by
    // position: index 0 is DatarowID and index 2 is Required.
    EXPECT_EQ(fieldNames(items), (QStringList{u"DatarowID"_s, u"Name"_s, u"Required"_s, u"SelModel"_s}));
    EXPECT_EQ(column(items, u"Name"), (QStringList{u"品牌"_s, u"包装"_s, u"随附配件"_s}));
    EXPECT_EQ(items.fields[2].type, FieldType::Boolean);
    EXPECT_TRUE(items.rows[0][2].toBool());
    EXPECT_FALSE(items.rows[1][2].toBool());
    EXPECT_EQ(column(items, u"SelModel"), (QStringList{u"0"_s, u"0"_s, u"1"_s}));

    const rpc::Table links = dataset(r, 1);
    EXPECT_EQ(fieldNames(links), (QStringList{u"Name"_s, u"ContPart"_s}));
    EXPECT_EQ(column(links, u"Name"), (QStringList{u"前刹车盘"_s, u"刹车分泵"_s}));
    EXPECT_EQ(column(links, u"ContPart"), (QStringList{catalogue::kDemoFrontDisc, catalogue::kDemoCaliper}));

    const rpc::Table options = dataset(r, 2);
    EXPECT_EQ(fieldNames(options), (QStringList{u"DocEntry"_s, u"value"_s, u"DatarowID"_s}));
    EXPECT_EQ(column(options, u"value"),
              (QStringList{u"原厂配套"_s, u"博世"_s, u"菲罗多"_s, u"不限"_s, u"单轮(两片)"_s, u"一车(四片)"_s,
                           u"报警线"_s, u"安装螺丝"_s, u"消音片"_s}));
    const QString brand = items.rows[0][0].toText();
    // The first four options point at the first item through its DatarowID. This is how the client
    // groups options under items.
    EXPECT_EQ(column(options, u"DocEntry").mid(0, 4), QStringList(4, brand)) << "options name their item";

    // The last two tables have no rows for this part but must still answer their full column
    // lists.
    EXPECT_TRUE(dataset(r, 3).rows.isEmpty());
    EXPECT_EQ(fieldNames(dataset(r, 3)), (QStringList{u"DocEntry"_s, u"KQPartID"_s, u"Name"_s, u"Num"_s,
                                                      u"CstPartNO"_s, u"Remark"_s, u"CstQlt"_s}));
    EXPECT_TRUE(dataset(r, 4).rows.isEmpty());
    EXPECT_EQ(fieldNames(dataset(r, 4)),
              (QStringList{u"DocEntry"_s, u"name"_s, u"Value"_s, u"ConfigID"_s, u"CfgValueID"_s, u"ShowOrder"_s}));
}

TEST_P(PartCatalogueAreaTest, LinkedPartConfigAnswersItemsAndOptionsOnly)
{
    const rpc::Record disc = config(2, catalogue::kDemoFrontDisc);
    ASSERT_TRUE(disc.boolean(u"Result"));
    // For a linked part, DataAction 2 answers only two tables: items in Dataset0 and options in
    // Dataset1.
    EXPECT_EQ(disc.value(u"ResultCount").toInteger(), 2);
    EXPECT_EQ(column(dataset(disc, 0), u"Name"), (QStringList{u"安装位置"_s, u"表面处理"_s}));
    EXPECT_EQ(column(dataset(disc, 1), u"value"),
              (QStringList{u"左"_s, u"右"_s, u"左右一对"_s, u"打孔"_s, u"划线"_s, u"涂层"_s}));

    // A part without items: the tables come empty, with their columns.
    const rpc::Record caliper = config(2, catalogue::kDemoCaliper);
    ASSERT_TRUE(caliper.boolean(u"Result"));
    EXPECT_TRUE(dataset(caliper, 0).rows.isEmpty());
    EXPECT_EQ(fieldNames(dataset(caliper, 0)), (QStringList{u"DatarowID"_s, u"Name"_s, u"Required"_s, u"SelModel"_s}));
    EXPECT_EQ(fieldNames(dataset(caliper, 1)), (QStringList{u"DocEntry"_s, u"value"_s, u"DatarowID"_s}));
}

// Only a bare upper-case GUID text passes. A well-formed unknown id answers Result true with empty
// tables that still carry their four item columns. Lower case, braces, quoted SQL and empty text
// all answer Result false.
TEST_P(PartCatalogueAreaTest, PartIdsOtherThanGuidTextsAreRefusedAndUnknownOnesAnswerNoRows)
{
    struct Case {
        const char* name;
        QString id;
        bool result;
    };
    const Case cases[] = {
        {"unknown_part", u"00000000-0000-4000-8000-000000000000"_s, true},
        {"lower_case", catalogue::kDemoFrontPads.toLower(), false},
        {"braces", u"{"_s + catalogue::kDemoFrontPads + u"}"_s, false},
        {"injection", u"' OR '1'='1"_s, false},
        {"empty", QString(), false},
    };
    for (const Case& c : cases) {
        // The same id rule holds for both configuration actions.
        for (int action : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " DataAction " + std::to_string(action));
            const rpc::Record r = config(action, c.id);
            EXPECT_EQ(r.boolean(u"Result"), c.result);
            if (c.result) {
                EXPECT_TRUE(dataset(r, 0).rows.isEmpty());
                EXPECT_EQ(dataset(r, 0).fields.size(), 4);
            }
        }
    }
}

TEST_P(PartCatalogueAreaTest, StandardNameIsAnExactMatchOfThePlatformsParts)
{
    // Registers a hand-entered part first, so the "hand_entered_part" case shows that such a name
    // is never matched as a catalogue name.
    ASSERT_FALSE(dataset(registerPart(kManualId, u"左前门饰板"_s), 0).rows.isEmpty());
    struct Case {
        const char* name;
        QString text;
        QStringList ids;
    };
    // Matching is exact after blanks around the text are trimmed. A part of a name, a longer name,
    // empty text and a quoted tail all match nothing.
    const Case cases[] = {
        {"catalogue_name", u"前刹车片"_s, {catalogue::kDemoFrontPads}},
        {"blanks_around", u"  前刹车片 "_s, {catalogue::kDemoFrontPads}},
        {"part_of_a_name", u"刹车"_s, {}},
        {"longer_name", u"前刹车片套装"_s, {}},
        {"empty", QString(), {}},
        {"hand_entered_part", u"左前门饰板"_s, {}},
        {"quote", u"前刹车片' OR '1'='1"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rpc::Record r = standardName(c.text);
        // The lookup succeeds even when nothing matches. It then answers an empty table that still
        // carries DocEntry and Name.
        ASSERT_TRUE(r.boolean(u"Result"));
        EXPECT_EQ(column(dataset(r, 0), u"DocEntry"), c.ids);
        EXPECT_EQ(fieldNames(dataset(r, 0)), (QStringList{u"DocEntry"_s, u"Name"_s}));
    }
}

TEST_P(PartCatalogueAreaTest, HandEnteredPartIsRegisteredUnderTheClientsIdForItsCompanyOnce)
{
    // The blanks around the name are trimmed before storing. The row keeps the client's id and the
    // workshop's company.
    const rpc::Record r = registerPart(kManualId, u"  左前门饰板 "_s);
    ASSERT_TRUE(r.boolean(u"Result"));
    EXPECT_EQ(column(dataset(r, 0), u"DocEntry"), QStringList{kManualId});
    EXPECT_EQ(column(dataset(r, 0), u"Name"), QStringList{u"左前门饰板"_s});
    EXPECT_EQ(srv.count(u"PartCatalogue"_s, u"DocEntry = ? AND CorpGUID = ? AND Name = ?"_s,
                        {kManualId, workshop.corpGuid, u"左前门饰板"_s}),
              1);

    // Sent again (a new request for the same attempt): the same row, nothing added.
    const int parts = srv.count(u"PartCatalogue"_s);
    // Sending the same id and name again answers the same row and adds nothing.
    EXPECT_EQ(column(dataset(registerPart(kManualId, u"左前门饰板"_s), 0), u"DocEntry"), QStringList{kManualId});
    EXPECT_EQ(srv.count(u"PartCatalogue"_s), parts);

    // Another company naming the same id, or the same company another name under it, registers nothing.
    EXPECT_TRUE(dataset(registerPart(kManualId, u"左前门饰板"_s, otherKey), 0).rows.isEmpty());
    EXPECT_TRUE(dataset(registerPart(kManualId, u"右前门饰板"_s), 0).rows.isEmpty());
    EXPECT_EQ(srv.count(u"PartCatalogue"_s, u"DocEntry = ? AND CorpGUID = ? AND Name = ?"_s,
                        {kManualId, workshop.corpGuid, u"左前门饰板"_s}),
              1);
    EXPECT_EQ(srv.count(u"PartCatalogue"_s), parts);

    // A hand-entered part is neither a catalogue name for anyone nor a suggestion.
    EXPECT_TRUE(dataset(standardName(u"左前门饰板"_s, otherKey), 0).rows.isEmpty());
    EXPECT_FALSE(suggestions(u"门饰板"_s).contains(u"左前门饰板"_s));
    EXPECT_TRUE(suggestions(u"刹车片"_s).contains(u"前刹车片"_s));
}

TEST_P(PartCatalogueAreaTest, RegistrationRefusesCatalogueNamesAndMalformedInputAndStoresNothing)
{
    // The part count is taken once, before any case runs. Every refused case must leave it
    // unchanged.
    const int parts = srv.count(u"PartCatalogue"_s);
    struct Case {
        const char* name;
        QString id;
        QString partName;
        bool result;
    };
    // A catalogue name answers Result true with no row. Malformed input answers Result false: a
    // non-GUID id, a lower-case id, a blank name, a line break in the name, or a name of 101
    // characters.
    const Case cases[] = {
        {"catalogue_name", kManualId, u"前刹车片"_s, true},
        {"not_a_guid", u"manual-1"_s, u"左前门饰板"_s, false},
        {"lower_case_id", kManualId.toLower(), u"左前门饰板"_s, false},
        {"blank_name", kManualId, u"   "_s, false},
        {"line_break_in_name", kManualId, u"左前\n门饰板"_s, false},
        {"name_too_long", kManualId, QString(101, u'件'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rpc::Record r = registerPart(c.id, c.partName);
        EXPECT_EQ(r.boolean(u"Result"), c.result);
        EXPECT_TRUE(dataset(r, 0).rows.isEmpty());
        EXPECT_EQ(srv.count(u"PartCatalogue"_s), parts);
    }
}

TEST_P(PartCatalogueAreaTest, DemoCatalogueCarriesNumbersAndGroupsUnderItsIds)
{
    EXPECT_EQ(srv.scalar(u"SELECT PartNO FROM PartCatalogue WHERE DocEntry = ?"_s, {catalogue::kDemoFrontPads}).toString(),
              u"ZD-0002"_s);
    EXPECT_EQ(srv.scalar(u"SELECT PartGroup FROM PartCatalogue WHERE DocEntry = ?"_s, {catalogue::kDemoFrontBumper})
                  .toString(),
              u"车身覆盖件"_s);
    // The demo catalogue parts have no company. Here the 38 rows with a NULL CorpGUID are counted.
    EXPECT_EQ(srv.count(u"PartCatalogue"_s, u"CorpGUID IS NULL"_s), 38);
    // demoPartId(2) gives the same id as kDemoFrontPads.
    EXPECT_EQ(catalogue::demoPartId(2), catalogue::kDemoFrontPads);
}

// Instantiates every TEST_P above once for each database.
ORVANE_ON_BOTH_DATABASES(PartCatalogueAreaTest);
