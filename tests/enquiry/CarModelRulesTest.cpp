// The widget-free rules of the car models: the parameter sheet, the library's paging, the cascade and custom-model
// request texts and the correction's texts.

#include "enquiry/CarModelRules.h"
#include "enquiry/CarParamSheet.h"
#include "enquiry/LibraryPaging.h"
#include "platform/core/MemTable.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CarParamSheetTest, ExtendedParametersTwoToARow)
{
    // This table maps a column name to its caption. The "turbo" parameter below picks up "TURBO"
    // and shows its caption trimmed, so the lookup ignores case.
    MemTable captions;
    captions.addField(u"name"_s, FieldType::String, 50);
    captions.addField(u"cndesc"_s, FieldType::String, 50);
    captions.open();
    captions.appendRecord({u"TURBO"_s, u" 涡轮增压 "_s});

    // basicRows calls the lambda with each basic field's name. The lambda's leading space shows in
    // the expectations that values are trimmed. Each row holds two caption/value pairs, and the
    // fourth row's second pair is empty.
    QList<carparams::Row> rows = carparams::basicRows([](const QString& f) { return QString(u" v-"_s + f); });
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2], (carparams::Row{u"生产年份"_s, u"v-ProdYear"_s, u"品牌生产厂"_s, u"v-BrandVed"_s}));
    EXPECT_EQ(rows[3][2], QString());

    // appendExtended skips excluded columns (DocEntry, DataRowID, CreDate, id) and empty values
    // such as Navigation. It shows "1" as 有 and "0" as 无, drops "-1" such as Sunroof, and trims
    // the rest. The five remaining parameters fill rows two at a time.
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
    // Lower-case "credate" is still excluded, so exclusions ignore case. A null caption table is
    // allowed.
    carparams::appendExtended(none, {{u"credate"_s, u"x"_s}}, carparams::expandExclusions(), nullptr);
    EXPECT_TRUE(none.isEmpty());
    // An empty name is never excluded. SaleName is in the library's list but not in the expand
    // list.
    EXPECT_FALSE(carparams::excludedColumn(QString(), carparams::expandExclusions()));
    EXPECT_TRUE(carparams::excludedColumn(u"SaleName"_s, carparams::libraryExclusions()));
    EXPECT_FALSE(carparams::excludedColumn(u"SaleName"_s, carparams::expandExclusions()));
}

TEST(LibraryPagingTest, PagesTilesAndPager)
{
    // pageCount rounds up (101 records of 100 per page give 2 pages) and gives 0 pages for 0
    // records.
    EXPECT_EQ(library::pageCount(0, 100), 0);
    EXPECT_EQ(library::pageCount(100, 100), 1);
    EXPECT_EQ(library::pageCount(101, 100), 2);
    EXPECT_EQ(library::pageCount(36, 30), 2);

    QList<library::NumberedName> seven;
    for (int i = 1; i <= 7; ++i)
        seven.append({u"B%1"_s.arg(i), 100 + i});
    // Items numbered 101 to 107 belong to page 1 at 100 per page and are laid out four to a row,
    // so the last row holds three.
    const QList<QStringList> rows = library::tileRows(seven, 1, 100, 4);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{u"B1"_s, u"B2"_s, u"B3"_s, u"B4"_s}));
    EXPECT_EQ(rows[1], (QStringList{u"B5"_s, u"B6"_s, u"B7"_s}));
    // A row numbered for another page is not shown.
    QList<library::NumberedName> stray{{u"A"_s, 1}, {u"B"_s, 2}, {u"X"_s, 250}};
    EXPECT_EQ(library::tileRows(stray, 0, 100, 4), (QList<QStringList>{{u"A"_s, u"B"_s}}));

    // Brand tiles start at 24,24 and step 252 across and 139 down. Car type tiles start at 12,24
    // and step 332 across and 137 down. In both, the first argument is the row and the second is
    // the column.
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
    // Pages are counted from 0. Moving before the first page or past the last gives no page and a
    // message instead.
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
    const carmodel::CascadeValues v{u"自动档"_s, u"星途 T3"_s, u"2013"_s, u"2.0L"_s, u"CL20"_s, u"2013款"_s};
    const QString head = u"DataAction=31\r\nFieldSign=%1\r\nGboxTyp=自动档\r\nCarType=星途 T3\r\n"_s;
    const QString tail = u"ResultDataset=1\r\n"_s;
    const QString more[] = {u""_s, u""_s, u"ProdYear=2013\r\n"_s, u"OutpVolu=2.0L\r\n"_s, u"EnginTyp=CL20\r\n"_s,
                            u"ModlYear=2013款\r\n"_s};
    QString acc;
    // The request for level L carries FieldSign=L and always the gearbox and car type. From level
    // 3 on it adds one more value per level, so level 6 holds all six.
    for (int level = 1; level <= 6; ++level) {
        acc += more[level - 1];
        EXPECT_EQ(carmodel::cascadeParams(level, v).text(), head.arg(level) + acc + tail) << level;
    }
    EXPECT_EQ(carmodel::cascadeColumn(6), u"BrandVed"_s);
}

TEST(CarModelRulesTest, CustomModelNameIsTrimmedWhileTheSavedTextsAreNot)
{
    // The brand carries leading spaces and the model name carries spaces at both ends.
    carmodel::CustomModel m{u" 远程 V6 "_s, u"2024"_s, u" 1.5T "_s, u"自动档"_s, u"YC15T"_s, u"2024"_s,
                            u"中国"_s,    u"  远程"_s, u"LABCD123456789012"_s};
    EXPECT_TRUE(carmodel::customComplete(m));
    // The name joins brand, model, year, volume and gearbox with single spaces, each part trimmed.
    // The request keeps the raw texts, spaces included, and adds only the trimmed name as Name.
    EXPECT_EQ(carmodel::customModelName(m), u"远程 远程 V6 2024 1.5T 自动档"_s);
    EXPECT_EQ(carmodel::customModelParams(u"G-1"_s, m).text(),
              u"DataAction=4\r\nDocEntry=G-1\r\nCarType= 远程 V6 \r\nProdYear=2024\r\nOutpVolu= 1.5T \r\n"
              u"GboxTyp=自动档\r\nEnginTyp=YC15T\r\nModlYear=2024\r\nOrigin=中国\r\nBrand=  远程\r\n"
              u"VIN=LABCD123456789012\r\nName=远程 远程 V6 2024 1.5T 自动档\r\n"_s);
    // A volume of spaces only makes the model incomplete.
    m.outpVolu = u"  "_s;
    EXPECT_FALSE(carmodel::customComplete(m));

    const int year = QDate::currentDate().year();
    // The year list runs from 1990 up to the given year, which here is the current year.
    const QStringList years = carmodel::yearItems(year);
    EXPECT_EQ(years.first(), u"1990"_s);
    EXPECT_EQ(years.last(), QString::number(year));
    EXPECT_EQ(carmodel::manualOrigins().size(), 14);
    EXPECT_EQ(carmodel::acceptCorrectionParams(u"V1"_s).text(), u"DataAction=14\r\nResultDataset=0\r\nKQOwnID=V1\r\n"_s);
    EXPECT_EQ(carmodel::correctionParams(u"0"_s, u"E1"_s).text(),
              u"DataAction=13\r\nKind=0\r\nInquiryID=E1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(carmodel::originText(2), u"自定义"_s);
}
