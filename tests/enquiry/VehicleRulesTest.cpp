// The widget-free rules of the vehicle lookup: the VIN normaliser and length label, the reading of the decoder's
// reply, the request texts, the choice among decoded models, the parameter sheet and the library's paging.

#include "enquiry/CarModelRules.h"
#include "enquiry/CarParamSheet.h"
#include "enquiry/LibraryPaging.h"
#include "enquiry/VinRules.h"
#include "platform/core/MemTable.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a two-column table with IDs numbered from ID1; open() comes before any appendRecord.
void fillModels(MemTable& t, const QStringList& names)
{
    t.addField(u"DocEntry"_s, FieldType::String, 36);
    t.addField(u"Name"_s, FieldType::String, 100);
    t.open();
    int n = 0;
    for (const QString& name : names)
        t.appendRecord({u"ID%1"_s.arg(++n), name});
}

}  // namespace

TEST(VinRulesTest, NormaliserAndLengthLabel)
{
    struct Case {
        const char* name;
        QString typed, normalized, length;
        bool searchable;
    };
    // From these cases: I, O and Q, in either case, become 1, 0 and 9, while blanks are kept. The
    // length label and searchable ignore the surrounding blanks, so " LSVAM4187C2184750" counts as
    // 17 and can be searched. normalizerChanges is true exactly when the output differs from the
    // input.
    const Case cases[] = {
        {"clean_17", u"LSVAM4187C2184750"_s, u"LSVAM4187C2184750"_s, u"【号码长度：17位】"_s, true},
        {"i_o_q_upper", u"LSVAM418IC2184O5Q"_s, u"LSVAM4181C2184059"_s, u"【号码长度：17位】"_s, true},
        {"i_o_q_lower", u"lsvam418ic2184o5q"_s, u"lsvam4181c2184059"_s, u"【号码长度：17位】"_s, true},
        {"length_16", u"LSVAM4187C218475"_s, u"LSVAM4187C218475"_s, u"【号码长度：16位】"_s, false},
        {"length_18", u"LSVAM4187C21847501"_s, u"LSVAM4187C21847501"_s, u"【号码长度：18位】"_s, false},
        {"blanks_round_16", u" LSVAM4187C218475 "_s, u" LSVAM4187C218475 "_s, u"【号码长度：16位】"_s, false},
        {"blanks_round_17", u" LSVAM4187C2184750"_s, u" LSVAM4187C2184750"_s, u"【号码长度：17位】"_s, true},
        {"empty", QString(), QString(), u"【号码长度：0位】"_s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vin::NormalizeVIN(c.typed), c.normalized) << c.name;
        EXPECT_EQ(vin::normalizerChanges(c.typed), c.typed != c.normalized) << c.name;
        EXPECT_EQ(vin::lengthText(c.typed), c.length) << c.name;
        EXPECT_EQ(vin::searchable(c.typed), c.searchable) << c.name;
    }
    EXPECT_NE(vin::noticeText(), vin::noticeTextFullWidth());
    EXPECT_TRUE(vin::noticeTextFullWidth().startsWith(u"（"_s));
}

TEST(VinRulesTest, ReplyLinesGiveIdsOrTheNotFoundLabel)
{
    struct Case {
        const char* name;
        bool result;
        QString list;
        QStringList ids;
        QString label, liyangResult, liYangID;
    };
    const QString none = u"没有查询到对应的车型信息"_s;
    // A false result or an empty list gives the not-found label. A single known E code maps to its
    // own message, while lowercase "e1" falls through to the E9 message. With several lines,
    // liyangResult joins every line as CSV, quoting a field with a space, comma or quote and
    // doubling its quotes; liYangID wraps the taken ids in single quotes.
    const Case cases[] = {
        {"result_false", false, u"LY1"_s, {}, none, u"没有返回数据"_s, {}},
        {"no_lines", true, QString(), {}, none, QString(), {}},
        {"e1", true, u"E1"_s, {}, u"VIN码不是17位"_s, u"E1"_s, {}},
        {"e2", true, u"E2"_s, {}, u"VIN码包含了错误字符 ‘ O ’ ， ‘ I ’ ， ‘ Q ’ ！"_s, u"E2"_s, {}},
        {"e3", true, u"E3"_s, {}, u"此VIN码是奔驰的底盘号非标准VIN码"_s, u"E3"_s, {}},
        {"e4", true, u"E4"_s, {}, u"此VIN码是非国标码"_s, u"E4"_s, {}},
        {"e9", true, u"E9"_s, {}, u"此VIN码不符合校验规则或为非国标码"_s, u"E9"_s, {}},
        {"lower_e1", true, u"e1"_s, {}, u"此VIN码不符合校验规则或为非国标码"_s, u"e1"_s, {}},
        {"two_lines", true, u"X\r\nY"_s, {u"X"_s}, {}, u"X,Y"_s, u"'X'"_s},
        {"three_lines", true, u"X\r\nY\r\nZ"_s, {u"X"_s}, {}, u"X,Y,Z"_s, u"'X'"_s},
        {"four_lines", true, u"A\r\nB\r\nC\r\nD"_s, {u"A"_s, u"B"_s}, {}, u"A,B,C,D"_s, u"'A','B'"_s},
        {"five_lines_lf", true, u"A\nB\nC\nD\nE\n"_s, {u"A"_s, u"B"_s, u"C"_s}, {}, u"A,B,C,D,E"_s, u"'A','B','C'"_s},
        {"csv_quoting", true, u"A1\r\nLS V\r\nx,\"y"_s, {u"A1"_s}, {}, u"A1,\"LS V\",\"x,\"\"y\""_s, u"'A1'"_s},
    };
    for (const Case& c : cases) {
        const vin::DecodedReply r = vin::readReply(c.result, c.list);
        EXPECT_EQ(r.ids, c.ids) << c.name;
        EXPECT_EQ(r.notFoundLabel, c.label) << c.name;
        EXPECT_EQ(r.liyangResult, c.liyangResult) << c.name;
        EXPECT_EQ(r.liYangID, c.liYangID) << c.name;
    }
    EXPECT_EQ(vin::quotedIdList({u"A1"_s, u"B2"_s}), u"'A1','B2'"_s);
    // An embedded single quote is doubled inside the quotes.
    EXPECT_EQ(vin::quotedIdList({u"A'1"_s}), u"'A''1'"_s);
}

TEST(VinRulesTest, RequestTextsOfTheDecoding)
{
    // Each request text is key=value lines, each ending in CRLF, with DataAction selecting the
    // operation: 1 fetches models, 6 writes the log and 9 looks up the owner. ownerParams trims
    // the VIN, and an empty CarTypeID still writes its key.
    EXPECT_EQ(vin::modelsParams(u"'A1','B2'"_s).text(), u"DataAction=1\r\nLiYangID='A1','B2'\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(vin::logParams(u"LSVAM418IC2184750"_s, u"LSVAM4181C2184750"_s, u"E2"_s, u"VIN码不是17位"_s, {}).text(),
              u"DataAction=6\r\nVINOld=LSVAM418IC2184750\r\nVINNew=LSVAM4181C2184750\r\nliyangResult=E2\r\n"
              u"SResult=VIN码不是17位\r\nCarTypeID=\r\nResultDataset=0\r\n"_s);
    EXPECT_EQ(vin::ownerParams(u" LSVAM4187C2184750 "_s).text(),
              u"DataAction=9\r\nVIN=LSVAM4187C2184750\r\nResultDataset=1\r\n"_s);
}

TEST(VinRulesTest, ChoiceAmongTheModelsFound)
{
    struct Case {
        const char* name;
        QStringList names;
        bool showDialog;
        int row;
    };
    // No dialog is needed for one row or for rows that all share a name, and the choice is then
    // the last row (row 2 of three). Differing names, an empty table and a closed table all ask
    // via the dialog, with row −1.
    const Case cases[] = {
        {"none", {}, true, -1},
        {"one", {u"甲"_s}, false, 0},
        {"three_same_name", {u"甲"_s, u"甲"_s, u"甲"_s}, false, 2},
        {"differing", {u"甲"_s, u"甲"_s, u"乙"_s}, true, -1},
    };
    for (const Case& c : cases) {
        MemTable t;
        fillModels(t, c.names);
        const vin::Choice choice = vin::chooseModel(t);
        EXPECT_EQ(choice.showDialog, c.showDialog) << c.name;
        EXPECT_EQ(choice.row, c.row) << c.name;
    }
    MemTable closed;
    EXPECT_TRUE(vin::chooseModel(closed).showDialog);
}

TEST(CarParamSheetTest, ExtendedParametersTwoToARow)
{
    MemTable captions;
    captions.addField(u"name"_s, FieldType::String, 50);
    captions.addField(u"cndesc"_s, FieldType::String, 50);
    captions.open();
    // Captions are matched to columns ignoring case ("turbo" finds "TURBO") and are trimmed.
    captions.appendRecord({u"TURBO"_s, u" 涡轮增压 "_s});

    // basicRows builds four fixed rows from the getter's values, trimmed: " v-ProdYear" becomes
    // "v-ProdYear". The last row's third cell is empty.
    QList<carparams::Row> rows = carparams::basicRows([](const QString& f) { return QString(u" v-"_s + f); });
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2], (carparams::Row{u"生产年份"_s, u"v-ProdYear"_s, u"品牌生产厂"_s, u"v-BrandVed"_s}));
    EXPECT_EQ(rows[3][2], QString());

    // Excluded columns are skipped, and so are the values "-1" and empty. "1" reads as 有 and "0"
    // as 无, and other values are trimmed.
    carparams::appendExtended(rows,
                              {{u"DocEntry"_s, u"X"_s}, {u"turbo"_s, u"1"_s}, {u"Abs"_s, u"0"_s},
                               {u"Sunroof"_s, u"-1"_s}, {u"Navigation"_s, QString()}, {u"Volume"_s, u" 1.6L "_s},
                               {u"DataRowID"_s, u"1"_s}, {u"CreDate"_s, u"2026-01-01"_s}, {u"id"_s, u"1"_s},
                               {u"Seats"_s, u"5"_s}, {u"Doors"_s, u"4"_s}},
                              carparams::expandExclusions(), &captions);
    // 5 parameters taken: 4 + 2 + 1 rows, the last one half filled.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[4], (carparams::Row{u"涡轮增压"_s, u"有"_s, u"Abs"_s, u"无"_s}));
    EXPECT_EQ(rows[5], (carparams::Row{u"Volume"_s, u"1.6L"_s, u"Seats"_s, u"5"_s}));
    EXPECT_EQ(rows[6], (carparams::Row{u"Doors"_s, u"4"_s, QString(), QString()}));

    QList<carparams::Row> none;
    // The exclusion also matches a lowercase "credate", so appending leaves the list empty, and a
    // null captions table is accepted. An empty column name is never excluded. SaleName is
    // excluded only from the library's list.
    carparams::appendExtended(none, {{u"credate"_s, u"x"_s}}, carparams::expandExclusions(), nullptr);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(carparams::excludedColumn(QString(), carparams::expandExclusions()));
    EXPECT_TRUE(carparams::excludedColumn(u"SaleName"_s, carparams::libraryExclusions()));
    EXPECT_FALSE(carparams::excludedColumn(u"SaleName"_s, carparams::expandExclusions()));
}

TEST(LibraryPagingTest, PagesTilesAndPager)
{
    // pageCount rounds count/perPage up, so 101 items at 100 per page give 2 pages and 0 items
    // give 0 pages.
    EXPECT_EQ(library::pageCount(0, 100), 0);
    EXPECT_EQ(library::pageCount(100, 100), 1);
    EXPECT_EQ(library::pageCount(101, 100), 2);
    EXPECT_EQ(library::pageCount(36, 30), 2);

    QList<library::NumberedName> seven;
    for (int i = 1; i <= 7; ++i)
        seven.append({u"B%1"_s.arg(i), 100 + i});
    // tileRows keeps the items whose number lies in the given page and breaks them into rows of at
    // most perRow. Items 101–107 on page 1 of size 100 give rows of 4 + 3; on page 0, item 250 is
    // dropped.
    const QList<QStringList> rows = library::tileRows(seven, 1, 100, 4);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{u"B1"_s, u"B2"_s, u"B3"_s, u"B4"_s}));
    EXPECT_EQ(rows[1], (QStringList{u"B5"_s, u"B6"_s, u"B7"_s}));
    // A row numbered for another page is not shown.
    QList<library::NumberedName> stray{{u"A"_s, 1}, {u"B"_s, 2}, {u"X"_s, 250}};
    EXPECT_EQ(library::tileRows(stray, 0, 100, 4), (QList<QStringList>{{u"A"_s, u"B"_s}}));

    // Arguments are row, then column: a brand tile sits at x = 24 + col·252 and y = 24 + row·139,
    // a car type tile at x = 12 + col·332 and y = 24 + row·137.
    EXPECT_EQ(library::brandTilePos(1, 3), QPoint(24 + 3 * 252, 24 + 139));
    EXPECT_EQ(library::carTypeTilePos(2, 1), QPoint(12 + 332, 24 + 2 * 137));

    using library::PagerButton;
    struct Case {
        const char* name;
        PagerButton button;
        int current, pages;
        std::optional<int> page;
        QString message;
    };
    // current is zero-based. A step past either end gives no page, only the matching boundary
    // message; any other step gives its target page and no message.
    const Case cases[] = {
        {"first_on_first", PagerButton::First, 0, 3, std::nullopt, u"已经是第一页了"_s},
        {"previous_on_first", PagerButton::Previous, 0, 3, std::nullopt, u"已经是第一页了"_s},
        {"previous", PagerButton::Previous, 2, 3, 1, {}},
        {"first", PagerButton::First, 2, 3, 0, {}},
        {"next_on_last", PagerButton::Next, 2, 3, std::nullopt, u"已经是尾页了"_s},
        {"last_on_last", PagerButton::Last, 2, 3, std::nullopt, u"已经是尾页了"_s},
        {"next", PagerButton::Next, 0, 3, 1, {}},
        {"last", PagerButton::Last, 0, 3, 2, {}},
    };
    for (const Case& c : cases) {
        const library::PagerStep s = library::pagerStep(c.button, c.current, c.pages);
        EXPECT_EQ(s.page, c.page) << c.name;
        EXPECT_EQ(s.message, c.message) << c.name;
    }
}

TEST(CarModelRulesTest, CascadeRequestsAreCumulative)
{
    // Each level repeats DataAction 31, FieldSign set to the level, gearbox and car type. From
    // level 3 on, it adds one more field per level on top of those before, so level 6 carries all
    // four extras. cascadeColumn(6) names BrandVed as the column for level 6.
    const carmodel::CascadeValues v{u"自动档"_s, u"星途 T3"_s, u"2013"_s, u"2.0L"_s, u"CL20"_s, u"2013款"_s};
    const QString head = u"DataAction=31\r\nFieldSign=%1\r\nGboxTyp=自动档\r\nCarType=星途 T3\r\n"_s;
    const QString tail = u"ResultDataset=1\r\n"_s;
    const QString more[] = {u""_s, u""_s, u"ProdYear=2013\r\n"_s, u"OutpVolu=2.0L\r\n"_s, u"EnginTyp=CL20\r\n"_s,
                            u"ModlYear=2013款\r\n"_s};
    QString acc;
    for (int level = 1; level <= 6; ++level) {
        acc += more[level - 1];
        EXPECT_EQ(carmodel::cascadeParams(level, v).text(), head.arg(level) + acc + tail) << level;
    }
    EXPECT_EQ(carmodel::cascadeColumn(6), u"BrandVed"_s);
}

TEST(CarModelRulesTest, CustomModelNameIsTrimmedWhileTheSavedTextsAreNot)
{
    // customComplete fails once any field is blank, even if it is made only of spaces. The name
    // trims each part; the DataAction 4 text keeps the untrimmed values and ends with the trimmed
    // name.
    carmodel::CustomModel m{u" 远程 V6 "_s, u"2024"_s, u" 1.5T "_s, u"自动档"_s, u"YC15T"_s, u"2024"_s,
                            u"中国"_s,    u"  远程"_s, u"LABCD123456789012"_s};
    EXPECT_TRUE(carmodel::customComplete(m));
    EXPECT_EQ(carmodel::customModelName(m), u"远程 远程 V6 2024 1.5T 自动档"_s);
    EXPECT_EQ(carmodel::customModelParams(u"G-1"_s, m).text(),
              u"DataAction=4\r\nDocEntry=G-1\r\nCarType= 远程 V6 \r\nProdYear=2024\r\nOutpVolu= 1.5T \r\n"
              u"GboxTyp=自动档\r\nEnginTyp=YC15T\r\nModlYear=2024\r\nOrigin=中国\r\nBrand=  远程\r\n"
              u"VIN=LABCD123456789012\r\nName=远程 远程 V6 2024 1.5T 自动档\r\n"_s);
    m.outpVolu = u"  "_s;
    EXPECT_FALSE(carmodel::customComplete(m));

    // yearItems runs from 1990 through the given year inclusive. The accept request (14) puts
    // ResultDataset before KQOwnID, while the correction query (13) sends Kind and then InquiryID.
    const int year = QDate::currentDate().year();
    const QStringList years = carmodel::yearItems(year);
    EXPECT_EQ(years.first(), u"1990"_s);
    EXPECT_EQ(years.last(), QString::number(year));
    EXPECT_EQ(carmodel::manualOrigins().size(), 14);
    EXPECT_EQ(carmodel::acceptCorrectionParams(u"V1"_s).text(), u"DataAction=14\r\nResultDataset=0\r\nKQOwnID=V1\r\n"_s);
    EXPECT_EQ(carmodel::correctionParams(u"0"_s, u"E1"_s).text(),
              u"DataAction=13\r\nKind=0\r\nInquiryID=E1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(carmodel::originText(2), u"自定义"_s);
}
