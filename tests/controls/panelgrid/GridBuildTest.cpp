// Building a grid: placement of clones and sub-bands, numbering and event order, key lists, height and width
// rules, the empty and failing cases.

#include "GridFixture.h"

#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "tests/support/FakeUiServices.h"

#include <QAccessible>
#include <QHash>
#include <QImage>
#include <QMoveEvent>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kq;
using namespace gridtest;

namespace {

// Collects each band's y in list order, so that a whole run of placements can be compared with one
// expected list.
QList<int> tops(const QList<TkqBand*>& bands)
{
    QList<int> out;
    for (TkqBand* b : bands)
        out << b->y();
    return out;
}

// Works like tops but collects x, for the tests where sub-bands flow sideways and wrap.
QList<int> lefts(const QList<TkqBand*>& bands)
{
    QList<int> out;
    for (TkqBand* b : bands)
        out << b->x();
    return out;
}

// Checks where master clones go when the template spans the whole grid width. It also checks that
// closing and opening again gives the same placement.
TEST(GridBuild, ClonesGoUnderTheMovedTemplateWithTheirSpacing)
{
    auto orders = makeTable(orderFields(), orderRows(3));
    TkqPanelGrid grid;
    grid.resize(450, 100);
    masterTemplate(grid, orders.get(), QRect(0, 2, 450, 120), 15);
    ASSERT_TRUE(grid.open()) << grid.lastError().toStdString();

    // The template at y 2, height 120, is lifted by its own height to 2 - 120 = -118. The clones
    // then start at 2 + 15 = 17 and step down by 120 + 15 = 135.
    EXPECT_EQ(grid.gFirstBand().Top, -118);
    EXPECT_EQ(tops(grid.masterBands()), (QList<int>{17, 152, 287}));
    // The grid ends 21 pixels below the last clone's bottom (287 + 120). The empty-table test gets
    // the same 21 under the lifted template.
    EXPECT_EQ(grid.height(), 287 + 120 + 21);
    // A second build starts from the same place: the template is not moved twice.
    grid.close();
    ASSERT_TRUE(grid.open());
    EXPECT_EQ(tops(grid.masterBands()), (QList<int>{17, 152, 287}));
}

// With a 140-wide template in a 450-wide grid, clones sit side by side while room remains, and
// each one sits one spacing lower than the one before it.
TEST(GridBuild, NarrowTemplateFirstCloneStaysInSight)
{
    auto orders = makeTable(orderFields(), orderRows(5));
    TkqPanelGrid grid;
    grid.resize(450, 100);
    masterTemplate(grid, orders.get(), QRect(0, 0, 140, 60), 5);
    ASSERT_TRUE(grid.open());
    const QList<TkqBand*> m = grid.masterBands();
    ASSERT_EQ(m.size(), 5);
    EXPECT_EQ(m[0]->pos(), QPoint(0, 5)) << "a new row under the moved template, not beside it at top -55";
    // The second clone sits at x 140 and y 5 + 5 = 10. The third sits at x 280 and y 15, because
    // 450 - 280 = 170 is still more than 140.
    EXPECT_EQ(m[1]->pos(), QPoint(140, 10));
    EXPECT_EQ(m[2]->pos(), QPoint(280, 15));
    // After the third clone only 450 - 420 = 30 pixels remain, which is not more than 140. So the
    // fourth starts a new row at x 0, y 15 + 60 + 5 = 80.
    EXPECT_EQ(m[3]->pos(), QPoint(0, 80)) << "wraps when the room left is not larger than the band";
}

// Keeps the three tables together. A test declares it before the grid, so the tables are destroyed
// after the grid whose templates point at them.
struct TreeTables {
    std::unique_ptr<MemTable> orders, parts, prices;
};

// Builds two orders. Parts P1 to P4 belong to O1 and P5 belongs to O2. Quotes Q1 and Q2 belong to
// P1, and Q3 belongs to P5. Several tests count on these links.
TreeTables treeTables()
{
    TreeTables t;
    t.orders = makeTable(orderFields(), orderRows(2));
    t.parts = makeTable(partFields(), {
        {QStringLiteral("P1"), QStringLiteral("O1"), QStringLiteral("前刹车片"), 2, money("180.00")},
        {QStringLiteral("P2"), QStringLiteral("O1"), QStringLiteral("机油滤清器"), 1, money("35.50")},
        {QStringLiteral("P3"), QStringLiteral("O1"), QStringLiteral("空气滤芯"), 1, money("48.00")},
        {QStringLiteral("P4"), QStringLiteral("O1"), QStringLiteral("火花塞"), 4, money("22.25")},
        {QStringLiteral("P5"), QStringLiteral("O2"), QStringLiteral("雨刮片"), 2, money("39.90")},
    });
    t.prices = makeTable(priceFields(), {
        {QStringLiteral("Q1"), QStringLiteral("P1"), QStringLiteral("华东汽配"), money("175.00")},
        {QStringLiteral("Q2"), QStringLiteral("P1"), QStringLiteral("联众配件"), money("182.50")},
        {QStringLiteral("Q3"), QStringLiteral("P5"), QStringLiteral("华东汽配"), money("38.00")},
    });
    return t;
}

// Places the parts of the first order using a 136-wide sub-band template that starts at x 24,
// under a master that nearly fills the 450-wide grid.
TEST(GridBuild, SubBandsFlowBesideEachOtherAndWrap)
{
    TreeTables tt = treeTables();
    TkqPanelGrid grid;
    grid.resize(450, 100);
    masterTemplate(grid, tt.orders.get(), QRect(0, 0, 449, 100), 0);
    TkqBandTemplate& parts = grid.gFirstBand().subBand();
    parts.DataSource = tt.parts.get();
    parts.KeyField = QStringLiteral("OrderID");
    parts.KeyFieldParent = QStringLiteral("DocEntry");
    parts.GuidField = QStringLiteral("DocEntry");
    parts.Left = 24;
    parts.Top = 100;
    parts.Width = 136;
    parts.Height = 40;
    ASSERT_TRUE(grid.open()) << grid.lastError().toStdString();

    TkqBand* o1 = grid.masterBands().at(0);
    const QList<TkqBand*> subs = o1->subBands();
    ASSERT_EQ(subs.size(), 4);
    // The parts sit at 24, then 24 + 136 = 160, then 296. After 296 + 136 = 432 only 18 pixels are
    // left, so the fourth part wraps back to x 24.
    EXPECT_EQ(lefts(subs), (QList<int>{24, 160, 296, 24}));
    // The wrapped part sits one band height lower, at 100 + 40 = 140.
    EXPECT_EQ(tops(subs), (QList<int>{100, 100, 100, 140}));
    EXPECT_EQ(parts.Top, -40) << "the sub-band template moved out of sight";
    EXPECT_EQ(o1->SubCount, 4);
    // A master after a sub-band level starts a new row.
    EXPECT_EQ(grid.masterBands().at(1)->pos(), QPoint(0, 180));
}

// Builds one template tree of orders and parts with logging handlers, to check the numbering, the
// links between bands and the order in which the events fire.
TEST(GridBuild, DisplayChainNumberingAndEventOrder)
{
    TreeTables tt = treeTables();
    TkqPanelGrid grid;
    grid.resize(600, 100);
    QStringList log;
    TkqBandTemplate& m = masterTemplate(grid, tt.orders.get(), QRect(0, 0, 600, 50), 4);
    m.addLabel(QRect(5, 5, 100, 20)).kqFieldName = QStringLiteral("DocNum");
    m.addButton(QRect(200, 5, 60, 20), QStringLiteral("作废"));
    m.addImage(QRect(300, 5, 16, 16));
    // This is a count label with sumUsed. At the moment the order's items are made it reads 0, and
    // it reads 4 once the four parts have been added.
    m.addLabel(QRect(5, 25, 100, 20)).sumUsed = true;
    m.labels.last().sumType = kqCount;
    m.OnAppenLabel = [&](TkqDBLable* l, TkqBand* b) { log << QStringLiteral("label %1 %2").arg(b->DataRecordGuid, l->text()); };
    m.OnAppenBtn = [&](TkqBandButton* b) { log << QStringLiteral("button ") + b->text(); };
    m.OnAppenImg = [&](TkqImage*) { log << QStringLiteral("image"); };
    TkqBandTemplate& p = m.subBand();
    p.DataSource = tt.parts.get();
    p.KeyField = QStringLiteral("OrderID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.GuidField = QStringLiteral("DocEntry");
    p.Width = 600;
    p.Height = 30;
    p.BandLevel = 1;
    p.addLabel(QRect(5, 5, 100, 20)).kqFieldName = QStringLiteral("PartName");
    p.OnAppenLabel = [&](TkqDBLable* l, TkqBand*) { log << QStringLiteral("part label ") + l->text(); };
    // This event fires before a band's items exist, so it logs the numbering the band has from the
    // start.
    grid.OnAppenBandWithOutItems = [&](TkqBand* b) {
        log << QStringLiteral("band %1 #%2 sub %3").arg(b->DataRecordGuid).arg(b->BandIndex).arg(b->BandSubIndex);
    };
    grid.OnAppenBand = [&](TkqBand* b) { log << QStringLiteral("done ") + b->DataRecordGuid; };
    ASSERT_TRUE(grid.open());

    // In display order, each order is followed by its own parts before the next order comes.
    EXPECT_EQ(bandKeys(grid.bands()), (QStringList{QStringLiteral("O1"), QStringLiteral("P1"), QStringLiteral("P2"),
                                                   QStringLiteral("P3"), QStringLiteral("P4"), QStringLiteral("O2"),
                                                   QStringLiteral("P5")}));
    QList<int> index, subIndex;
    for (TkqBand* b : grid.bands()) {
        index << b->BandIndex;
        subIndex << b->BandSubIndex;
    }
    // BandIndex runs over every band in display order, across both levels.
    EXPECT_EQ(index, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // BandSubIndex counts from 1 among siblings. O1 and O2 are the first and second orders, P1 to
    // P4 count 1 to 4 under O1, and P5 restarts at 1 under O2.
    EXPECT_EQ(subIndex, (QList<int>{1, 1, 2, 3, 4, 2, 1}));
    // IndexPriorBand links display neighbours. BParentBand links a sub-band to its owner.
    // BNextBand links a band to the next band of its own level.
    EXPECT_EQ(grid.bands().at(2)->IndexPriorBand, grid.bands().at(1));
    EXPECT_EQ(grid.bands().at(1)->BParentBand, grid.bands().at(0));
    EXPECT_EQ(grid.firstBand()->BNextBand, grid.bands().at(5));
    EXPECT_FALSE(grid.bands().at(4)->BNextBand) << "last of its level chain";

    // For O1 the log shows the band event, then its labels, button and image in template order,
    // then the done event. Only after that comes the first part's band event.
    const QStringList firstOrder = log.mid(0, 7);
    EXPECT_EQ(firstOrder, (QStringList{QStringLiteral("band O1 #0 sub 1"), QStringLiteral("label O1 XS-1001"),
                                       QStringLiteral("label O1 0"), QStringLiteral("button 作废"),
                                       QStringLiteral("image"), QStringLiteral("done O1"),
                                       QStringLiteral("band P1 #1 sub 1")}));
    // Index 1 is the count label that was logged as 0 while the order was being built.
    EXPECT_EQ(grid.firstBand()->labels().at(1)->text(), QStringLiteral("4")) << "count of the order's parts";
}

// A master table with no rows still builds and still lifts the template. close works before any
// open and can be called again.
TEST(GridBuild, EmptyMasterAndRepeatedClose)
{
    auto orders = makeTable(orderFields(), {});
    TkqPanelGrid grid;
    grid.resize(450, 100);
    grid.close();  // never opened: harmless
    masterTemplate(grid, orders.get(), QRect(0, 2, 450, 120), 15);
    ASSERT_TRUE(grid.open());
    EXPECT_TRUE(grid.bands().isEmpty());
    // With no clones, the height rests on the lifted template: -118 + 120 + 21 = 23.
    EXPECT_EQ(grid.height(), -118 + 120 + 21);
    grid.close();
    grid.close();
    EXPECT_TRUE(grid.bands().isEmpty());
    EXPECT_EQ(grid.gFirstBand().Width, 450) << "the template is intact";
}

// Describes one row of the key-matching cases below.
struct KeyCase {
    const char* name;
    const char* keyField;
    const char* keyFieldParent;
    const char* userFilter;
    QStringList expected;  // DocEntry of the parts under order O1
};

// Lets gtest print a case by its name instead of its raw bytes in failure output.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubBandKeys : public ::testing::TestWithParam<KeyCase> {};

// Uses one order whose Code holds a quote, and four parts that differ by code, branch and kind.
// Each case checks which parts land under that order.
TEST_P(SubBandKeys, SelectTheDetailRowsByEquality)
{
    const KeyCase& c = GetParam();
    // Orders keyed by code and branch; one code carries a quote.
    FieldDefs ofields{{QStringLiteral("Code"), FieldType::String, 20}, {QStringLiteral("Branch"), FieldType::String, 10}};
    auto orders = makeTable(ofields, {{QStringLiteral("O'1"), QStringLiteral("A")}});
    FieldDefs pfields{{QStringLiteral("DocEntry"), FieldType::String, 10}, {QStringLiteral("Code"), FieldType::String, 20},
                      {QStringLiteral("Branch"), FieldType::String, 10}, {QStringLiteral("Kind"), FieldType::String, 10}};
    auto parts = makeTable(pfields, {
        {QStringLiteral("P1"), QStringLiteral("O'1"), QStringLiteral("A"), QStringLiteral("OEM")},
        {QStringLiteral("P2"), QStringLiteral("O'1"), QStringLiteral("B"), QStringLiteral("OEM")},
        {QStringLiteral("P3"), QStringLiteral("O'1"), QStringLiteral("A"), QStringLiteral("AM")},
        {QStringLiteral("P4"), QStringLiteral("O2"), QStringLiteral("A"), QStringLiteral("OEM")},
    });
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    // The sub-band keys are read from the order's Code column, the one holding the quote.
    m.GuidField = QStringLiteral("Code");
    TkqBandTemplate& p = m.subBand();
    p.DataSource = parts.get();
    p.KeyField = QString::fromUtf8(c.keyField);
    p.KeyFieldParent = QString::fromUtf8(c.keyFieldParent);
    p.UserFilter = QString::fromUtf8(c.userFilter);
    p.GuidField = QStringLiteral("DocEntry");
    p.Width = 400;
    p.Height = 20;
    ASSERT_TRUE(grid.open()) << grid.lastError().toStdString();
    EXPECT_EQ(bandKeys(grid.firstBand()->subBands()), c.expected);
}

// In the two-key case with a final semicolon, Branch A is also required, which drops P2. Without
// the final semicolon only Code is used and P2 stays. The user filter on Kind drops P3. The name
// lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Grid, SubBandKeys,
    ::testing::Values(
        KeyCase{"OneNameWithQuoteInValue", "Code", "Code", "", {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}},
        KeyCase{"TwoNamesEachTerminated", "Code;Branch;", "Code;Branch;", "", {QStringLiteral("P1"), QStringLiteral("P3")}},
        KeyCase{"TwoNamesWithoutFinalSemicolonUseTheFirst", "Code;Branch", "Code;Branch", "",
                {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}},
        KeyCase{"UserFilterAndOneKey", "Code", "Code", "Kind='OEM'", {QStringLiteral("P1"), QStringLiteral("P2")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds two sub-band levels with AutoHeightWihtSub and NextLineOnSubIsEmpty on the parts level.
// It checks which band grows to match the other and how a part with no prices is laid out.
TEST(GridBuild, HeightRuleGrowsTheLastSubBandOrTheParent)
{
    TreeTables tt = treeTables();
    TkqPanelGrid grid;
    grid.resize(800, 100);
    TkqBandTemplate& m = masterTemplate(grid, tt.orders.get(), QRect(0, 0, 800, 40), 10);
    TkqBandTemplate& p = m.subBand();
    p.DataSource = tt.parts.get();
    p.KeyField = QStringLiteral("OrderID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.GuidField = QStringLiteral("DocEntry");
    p.Left = 0;
    p.Width = 500;
    p.Height = 65;
    p.BandLevel = 1;
    p.AutoHeightWihtSub = true;
    p.NextLineOnSubIsEmpty = true;
    // Adds a vertical line at x 200 inside each part, which is expected to span the part's full
    // height.
    p.addLine(200);
    TkqBandTemplate& q = p.subBand();
    q.DataSource = tt.prices.get();
    q.KeyField = QStringLiteral("PartID");
    q.KeyFieldParent = QStringLiteral("DocEntry");
    q.GuidField = QStringLiteral("DatarowID");
    q.Left = 500;
    q.Width = 290;
    q.Height = 31;
    q.BandLevel = 2;
    // Sets the grid's margins; the width of a part without prices comes out as 800 - 5 - 5.
    grid.Leftwidth = 5;
    grid.Rightwidth = 5;
    ASSERT_TRUE(grid.open());

    const QList<TkqBand*> parts = grid.firstBand()->subBands();
    TkqBand* p1 = parts.at(0);
    const QList<TkqBand*> prices = p1->subBands();
    ASSERT_EQ(prices.size(), 2);
    // Prices start beside their part at x 500. Since 500 + 290 = 790 leaves only 10 pixels, the
    // second price goes under the first, 31 pixels lower.
    EXPECT_EQ(prices[0]->pos(), QPoint(500, p1->y())) << "the first price goes beside its part";
    EXPECT_EQ(prices[1]->pos(), QPoint(500, p1->y() + 31));
    EXPECT_EQ(p1->height(), 65) << "two prices (62) are less than the part: the last price grows";
    // The part's 65 exceeds 31 + 31 = 62, so the last price takes the 3-pixel difference.
    EXPECT_EQ(prices[1]->height(), 31 + 3);
    EXPECT_EQ(p1->lines().at(0)->geometry(), QRect(200, 0, 1, 65));

    TkqBand* p2 = parts.at(1);
    EXPECT_EQ(p2->SubCount, 0);
    EXPECT_EQ(p2->width(), 800 - 10) << "no quotation: the part spans the grid less the margins";
    EXPECT_EQ(p2->y(), prices[1]->y() + prices[1]->height()) << "a part after a price starts a new row";
    EXPECT_TRUE(p1->treeButton()->isHidden()) << "ShowTreeBtn is off";
}

// Builds four levels (orders, parts, prices and notes), each beside the one above it and each with
// its own spacing. The heights seen at OnAppenBandWithOutItems must already equal the heights
// after the whole build.
TEST(GridBuild, BandsAreMadeAtTheirFinalHeightBeforeTheirItems)
{
    // Orders beside their parts, parts beside their prices, prices beside their notes, every level spaced.
    auto orders = makeTable(orderFields(), orderRows(2));
    auto parts = makeTable(partFields(), {
        {QStringLiteral("P1"), QStringLiteral("O1"), QStringLiteral("前刹车片"), 2, money("180.00")},
        {QStringLiteral("P2"), QStringLiteral("O1"), QStringLiteral("机油滤清器"), 1, money("35.50")},
        {QStringLiteral("P3"), QStringLiteral("O1"), QStringLiteral("空气滤芯"), 1, money("48.00")},
        {QStringLiteral("P4"), QStringLiteral("O2"), QStringLiteral("雨刮片"), 2, money("39.90")},
    });
    auto prices = makeTable(priceFields(), {
        {QStringLiteral("Q1"), QStringLiteral("P1"), QStringLiteral("华东汽配"), money("175.00")},
        {QStringLiteral("Q2"), QStringLiteral("P1"), QStringLiteral("联众配件"), money("182.50")},
        {QStringLiteral("Q3"), QStringLiteral("P2"), QStringLiteral("华东汽配"), money("34.00")},
        {QStringLiteral("Q4"), QStringLiteral("P4"), QStringLiteral("联众配件"), money("38.00")},
    });
    // Notes reuse the price columns; their second column refers to a price's DatarowID.
    auto notes = makeTable(priceFields(), {
        {QStringLiteral("N1"), QStringLiteral("Q1"), QStringLiteral("现货"), money("0.00")},
        {QStringLiteral("N2"), QStringLiteral("Q1"), QStringLiteral("原厂"), money("0.00")},
        {QStringLiteral("N3"), QStringLiteral("Q4"), QStringLiteral("三天"), money("0.00")},
    });
    TkqPanelGrid grid;
    grid.resize(800, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 200, 50), 10);
    m.AutoHeightWihtSub = true;
    // Sets up one level of the tree and puts on it one label that shows the level's GUID field.
    auto level = [](TkqBandTemplate& t, MemTable* table, const QString& guid, const QString& key,
                    const QString& parentKey, int left, int width, int height, int bandLevel,
                    int spacing) -> TkqBandTemplate& {
        t.DataSource = table;
        t.KeyField = key;
        t.KeyFieldParent = parentKey;
        t.GuidField = guid;
        t.Left = left;
        t.Width = width;
        t.Height = height;
        t.BandLevel = bandLevel;
        t.spacing = spacing;
        t.addLabel(QRect(5, 2, 80, 12)).kqFieldName = t.GuidField;
        return t;
    };
    const QString id = QStringLiteral("DocEntry"), rowId = QStringLiteral("DatarowID");
    TkqBandTemplate& p = level(m.subBand(), parts.get(), id, QStringLiteral("OrderID"), id, 200, 300, 50, 1, 4);
    p.AutoHeightWihtSub = true;
    TkqBandTemplate& q = level(p.subBand(), prices.get(), rowId, QStringLiteral("PartID"), id, 500, 150, 20, 2, 2);
    q.AutoHeightWihtSub = true;
    // Notes link PartID to the price's DatarowID, not to a part.
    level(q.subBand(), notes.get(), rowId, QStringLiteral("PartID"), rowId, 650, 140, 15, 3, 3);

    QHash<QString, int> made;
    // Records each band's height at the event and checks that no label exists on it yet.
    grid.OnAppenBandWithOutItems = [&](TkqBand* b) {
        EXPECT_TRUE(b->labels().empty()) << "the event comes before the band's items";
        made.insert(b->DataRecordGuid, b->height());
    };
    ASSERT_TRUE(grid.open()) << grid.lastError().toStdString();

    QHash<QString, int> final;
    for (TkqBand* b : grid.bands())
        final.insert(b->DataRecordGuid, b->height());
    // Compares every band's height at the event with its final one. A band resized after its event
    // would fail here.
    for (auto it = final.cbegin(); it != final.cend(); ++it)
        EXPECT_EQ(made.value(it.key()), it.value()) << it.key().toStdString();
    // There are 2 orders, 4 parts, 4 prices and 3 notes. Every GUID is distinct, so the hash holds
    // one entry per band.
    EXPECT_EQ(final.size(), 2 + 4 + 4 + 3);
    EXPECT_EQ(final.value(QStringLiteral("Q1")), 33) << "two notes stacked (15 + 3 + 15): the price grows";
    EXPECT_EQ(final.value(QStringLiteral("Q2")), 20) << "a price without notes keeps its template's height";
    // The part comes to 3 + 33 + 2 + 20 = 58, more than its template height of 50.
    EXPECT_EQ(final.value(QStringLiteral("P1")), 3 + 33 + 2 + 20) << "its prices (below the notes) outgrow the part";
    EXPECT_EQ(final.value(QStringLiteral("Q3")), 50) << "one short price is stretched to its part";
    EXPECT_EQ(final.value(QStringLiteral("P3")), 50) << "a part without prices keeps its template's height";
    EXPECT_EQ(final.value(QStringLiteral("O1")), 170) << "its parts and the prices between them";
    EXPECT_EQ(final.value(QStringLiteral("N3")), 15 + 5 + 27) << "stretched to its price, then to its part";
    EXPECT_EQ(final.value(QStringLiteral("O2")), 52) << "the part's subtree reaches below it";
}

// A label naming a field the table lacks makes open fail. The same template then opens once the
// field name is given in another case.
TEST(GridBuild, TemplateNamingAMissingFieldFailsCleanly)
{
    auto orders = makeTable(orderFields(), orderRows(2));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    // The grid is shown so the test can check that it is visible again after the failed build.
    grid.show();
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    m.addLabel(QRect(0, 0, 100, 20)).kqFieldName = QStringLiteral("NoSuchField");
    EXPECT_FALSE(grid.open());
    EXPECT_TRUE(grid.lastError().contains(QStringLiteral("NoSuchField")));
    EXPECT_TRUE(grid.bands().isEmpty());
    EXPECT_FALSE(grid.isHidden()) << "the grid is shown again";
    // Field names are case-insensitive.
    m.labels.last().kqFieldName = QStringLiteral("docnum");
    EXPECT_TRUE(grid.open());
    EXPECT_EQ(grid.firstBand()->labels().at(0)->text(), QStringLiteral("XS-1001"));
}

// A throw from the done event on the second order (BandSubIndex 2) makes open return false and
// carries the exception's text into lastError. The first order's band, already built, is gone as
// well.
TEST(GridBuild, HandlerThrowingEndsTheBuildWithoutHalfBands)
{
    auto orders = makeTable(orderFields(), orderRows(3));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    grid.OnAppenBand = [](TkqBand* b) {
        if (b->BandSubIndex == 2)
            throw std::runtime_error("form handler failed");
    };
    EXPECT_FALSE(grid.open());
    EXPECT_EQ(grid.lastError(), QStringLiteral("form handler failed"));
    EXPECT_TRUE(grid.bands().isEmpty());
    EXPECT_FALSE(grid.isHidden());
}

// Puts a sum label with no sumSubField on an order that has a parts level. templateProblems
// reports this before open. open still succeeds but shows the same message through the UI
// services.
TEST(GridBuild, SumWithoutFieldIsReportedPerSubBandAndByTheCheck)
{
    TreeTables tt = treeTables();
    testsupport::FakeUiServices ui;
    TkqPanelGrid grid;
    grid.setUiServices(&ui);  // as the form that holds the grid hands its services in
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, tt.orders.get(), QRect(0, 0, 400, 40), 0);
    LabelSpec& sum = m.addLabel(QRect(0, 0, 100, 20));
    sum.sumUsed = true;
    sum.sumType = kqSum;
    TkqBandTemplate& p = m.subBand();
    p.DataSource = tt.parts.get();
    p.KeyField = QStringLiteral("OrderID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.Width = 400;
    p.Height = 20;
    // templateProblems returns a list; joining it lets one contains check cover every entry.
    EXPECT_TRUE(grid.templateProblems().join(QString()).contains(QStringLiteral("sumSubField 为空时不能使用汇总功能")));
    ASSERT_TRUE(grid.open());
    // The five parts across both orders (4 under O1 and 1 under O2) give five messages.
    EXPECT_EQ(ui.messages.size(), 5) << "once for every part added";
    EXPECT_EQ(ui.lastText(), QStringLiteral("sumSubField 为空时不能使用汇总功能"));
}

// Uses integer keys. Order 5 gets parts 1 and 3, order 12 gets part 2, and part 4, keyed 51,
// belongs to neither. Matching is by value, so 5 does not match 51.
TEST(GridBuild, NumericKeysMatchTheirDetailRows)
{
    FieldDefs ofields{{QStringLiteral("DocEntry"), FieldType::Integer, 0}, {QStringLiteral("DocNum"), FieldType::String, 20}};
    auto orders = makeTable(ofields, {{5, QStringLiteral("A")}, {12, QStringLiteral("B")}});
    FieldDefs pfields{{QStringLiteral("DocEntry"), FieldType::Integer, 0}, {QStringLiteral("InquiryID"), FieldType::Integer, 0}};
    auto parts = makeTable(pfields, {{1, 5}, {2, 12}, {3, 5}, {4, 51}});
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    TkqBandTemplate& p = m.subBand();
    p.DataSource = parts.get();
    p.KeyField = QStringLiteral("InquiryID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.GuidField = QStringLiteral("DocEntry");
    p.Width = 400;
    p.Height = 20;
    ASSERT_TRUE(grid.open()) << grid.lastError().toStdString();
    EXPECT_EQ(bandKeys(grid.firstBand()->subBands()), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(bandKeys(grid.masterBands().at(1)->subBands()), QStringList{QStringLiteral("2")});
}

}  // namespace

namespace {

// close hides the bands and empties the list at once, but frees them only through deferred
// deletion. QPointer watches them across that gap.
TEST(GridBuild, AClosedPagesBandsVanishAtOnceAndAreFreedTogetherOnceTheEventIsDone)
{
    auto orders = makeTable(orderFields(), orderRows(3));
    TkqPanelGrid grid;
    grid.resize(450, 100);
    masterTemplate(grid, orders.get(), QRect(0, 2, 450, 120), 15);
    grid.show();
    ASSERT_TRUE(grid.open());
    QList<QPointer<TkqBand>> old;
    for (TkqBand* b : grid.bands())
        old << b;
    ASSERT_EQ(old.size(), 3);

    grid.close();
    EXPECT_TRUE(grid.bands().isEmpty());
    EXPECT_TRUE(grid.isVisible()) << "the grid itself stays shown";
    for (const QPointer<TkqBand>& b : old) {
        ASSERT_TRUE(b) << "a band's own handler may still be running";
        EXPECT_TRUE(b->isHidden());
    }
    // A new page shown before the old one is freed does not bring the old bands back.
    ASSERT_TRUE(grid.open());
    for (const QPointer<TkqBand>& b : old)
        EXPECT_TRUE(b && b->isHidden());
    // Processing DeferredDelete frees the old bands, while the three new ones stay in place and
    // visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<TkqBand>& b : old)
        EXPECT_FALSE(b);
    EXPECT_EQ(grid.bands().size(), 3);
    for (TkqBand* b : grid.bands())
        EXPECT_TRUE(b->isVisible());
}

// A band's accessibility interface reports the same role as a plain QWidget under the grid, and
// its parent is the grid.
TEST(GridBuild, ABandIsAccessibleAsAPlainWidget)
{
    auto orders = makeTable(orderFields(), orderRows(1));
    TkqPanelGrid grid;
    grid.resize(450, 100);
    masterTemplate(grid, orders.get(), QRect(0, 2, 450, 120), 15);
    ASSERT_TRUE(grid.open());
    TkqBand* band = grid.bands().value(0);
    ASSERT_TRUE(band);
    // Makes a plain child widget that supplies the role to compare with.
    QWidget plain(&grid);
    QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(band);
    QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(&plain);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(widget);
    EXPECT_EQ(ours->object(), band);
    EXPECT_EQ(ours->role(), widget->role());
    EXPECT_EQ(ours->parent()->object(), &grid);
}

// Forty orders of 100 pixels in the grid of a scroll box whose view shows three of them.
struct FortyOrdersInABox {
    // Members are initialised in declaration order: the table, then the box, then the grid made in
    // the box, then the template on that grid. Destruction runs the other way, so the box and grid
    // go before the table.
    std::unique_ptr<MemTable> orders = makeTable(orderFields(), orderRows(40));
    TkqScrollBox box;
    TkqPanelGrid& grid = inBox(box);
    // Uses a template of height 100 at y 2 with spacing 10, so the first band sits at 12 and each
    // next one 110 lower.
    TkqBandTemplate& master = masterTemplate(grid, orders.get(), QRect(0, 2, 450, 100), 10);

    // Static so that it can run from a member initialiser. It sizes the box, takes and sizes the
    // grid that ItemsAppen returns, and hands it back by reference.
    static TkqPanelGrid& inBox(TkqScrollBox& box)
    {
        box.resize(500, 300);
        TkqPanelGrid& grid = *box.ItemsAppen();
        grid.resize(480, 100);
        return grid;
    }
};

// A grid on screen shows the bands near its view only; the rest are shown as they are scrolled near, and count as shown
// for everything the grid does with its bands (its height, the filter, folding).
TEST(GridBuild, BandsOutOfSightAreShownOnlyWhenScrolledNear)
{
    FortyOrdersInABox f;
    TkqScrollBox& box = f.box;
    TkqPanelGrid& grid = f.grid;
    box.show();
    ASSERT_TRUE(grid.open());
    const QList<TkqBand*> bands = grid.bands();
    ASSERT_EQ(bands.size(), 40);
    // Counts the bands that are not hidden. A parked band counts as hidden here, yet as shown for
    // isShownInGrid.
    const auto shownCount = [&] {
        return int(std::count_if(bands.begin(), bands.end(), [](TkqBand* b) { return !b->isHidden(); }));
    };
    // The view (300) and a view's height below it: the first bands of 110 pixels each.
    EXPECT_FALSE(bands.first()->isHidden());
    EXPECT_FALSE(bands.first()->isParked());
    // Reaching 600 pixels from the view's top, at 110 pixels per band, covers about six bands; the
    // bound of 9 leaves some slack.
    EXPECT_LE(shownCount(), 9);
    EXPECT_TRUE(bands.last()->isParked());
    EXPECT_TRUE(bands.last()->isHidden());
    // Parked bands still count as shown for the grid's own logic.
    for (TkqBand* b : bands)
        EXPECT_TRUE(b->isShownInGrid());
    EXPECT_GE(grid.height(), bands.last()->y() + bands.last()->height()) << "the grid holds every band";

    // Scrolls to band 20's top. Band 23 lies 330 pixels below it, within the view plus one more
    // view's height.
    box.verticalScrollBar()->setValue(bands.at(20)->y());
    EXPECT_FALSE(bands.at(20)->isHidden()) << "scrolled into view";
    EXPECT_FALSE(bands.at(23)->isHidden()) << "and the next view's worth";
    EXPECT_TRUE(bands.last()->isParked());

    // A band the form hides stays hidden when it comes near; one it shows is shown at once.
    bands.at(30)->hide();
    bands.at(38)->show();
    EXPECT_FALSE(bands.at(38)->isHidden());
    // A band the form hid no longer counts as shown in the grid, even before it comes near.
    EXPECT_FALSE(bands.at(30)->isShownInGrid());
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    EXPECT_TRUE(bands.at(30)->isHidden());
    EXPECT_FALSE(bands.last()->isHidden());

    // A grid built hidden (a form not shown yet) shows every band as it did.
    box.hide();
    // With the box hidden, the rebuild parks nothing.
    grid.close();
    ASSERT_TRUE(grid.open());
    for (TkqBand* b : grid.bands())
        EXPECT_FALSE(b->isParked());
}

// A band left out of sight takes its template's cursor once it is shown, and a cursor the form gave it stays its own.
// Its labels, buttons and check box go with it.
TEST(GridBuild, ABandShownLateHasItsTemplatesCursorAndItsItemsGoWithIt)
{
    FortyOrdersInABox f;
    TkqScrollBox& box = f.box;
    TkqPanelGrid& grid = f.grid;
    TkqBandTemplate& m = f.master;
    m.Cursor = Qt::PointingHandCursor;
    m.showCheckBtn = true;
    m.addLabel(QRect(30, 5, 100, 20)).kqFieldName = QStringLiteral("DocNum");
    m.addButton(QRect(300, 5, 60, 24), QStringLiteral("作废"));
    // Gives the last band its own cursor at build time, while it is still parked.
    grid.OnAppenBand = [](TkqBand* b) {
        if (b->BandIndex == 39)
            b->setCursor(Qt::SizeAllCursor);
    };
    box.show();
    ASSERT_TRUE(grid.open());
    const QList<TkqBand*> bands = grid.bands();
    ASSERT_EQ(bands.size(), 40);
    EXPECT_EQ(bands.first()->cursor().shape(), Qt::PointingHandCursor);
    // Band 30 sits at 12 + 30 × 110 = 3312, far beyond the 600 pixels shown at first, so it starts
    // parked.
    ASSERT_TRUE(bands.at(30)->isParked());
    box.verticalScrollBar()->setValue(bands.at(30)->y());
    ASSERT_FALSE(bands.at(30)->isHidden());
    EXPECT_EQ(bands.at(30)->cursor().shape(), Qt::PointingHandCursor);
    bands.last()->show();
    EXPECT_EQ(bands.last()->cursor().shape(), Qt::SizeAllCursor) << "the form's cursor";

    // Each QPointer tracks one object, so the checks after deferred deletion can see whether it
    // was freed.
    QPointer<TkqBand> band = bands.at(30);
    QPointer<TkqDBLable> label = band->labels().at(0);
    QPointer<TkqBandButton> button = band->buttons().at(0);
    QPointer<TkqBandCheckBox> tick = band->CtlCheckBtn();
    // The label holds row 30's DocNum even though the band was made while parked.
    EXPECT_EQ(label->text(), f.orders->cell(30, f.orders->fieldIndex(u"DocNum")).toString());
    grid.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(band);
    EXPECT_FALSE(label);
    EXPECT_FALSE(button);
    EXPECT_FALSE(tick);
}


// What a widget is told before it is first shown (its place, its size, its style's polish) waits, for a band left out
// of sight, until the band is shown: the event loop and a painting of the whole box (a screenshot) pass the parked
// bands by, and a band shown by the keys, by the scroll or by the form is told and polished as it is shown.
class ToldPlaceAndSize : public QObject {
public:
    struct Told {
        int moves = 0;
        QPoint pos;
        int resizes = 0;
        QSize size;
    };
    // Keyed by object. operator[] creates an entry on the first event, so an object with no entry
    // has been told nothing.
    QHash<const QObject*, Told> told;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            ++told[watched].moves;
            told[watched].pos = static_cast<QMoveEvent*>(event)->pos();
        } else if (event->type() == QEvent::Resize) {
            ++told[watched].resizes;
            told[watched].size = static_cast<QResizeEvent*>(event)->size();
        }
        return false;
    }
};

// Installs the counter on each band at OnAppenBand. It then checks that the first band was told
// its place and size once and polished, while parked bands are told nothing until brought into
// sight.
TEST(GridBuild, AParkedBandIsToldItsPlaceAndSizeAndPolishedWhenShown)
{
    FortyOrdersInABox f;
    TkqScrollBox& box = f.box;
    TkqPanelGrid& grid = f.grid;
    f.master.addLabel(QRect(30, 5, 100, 20)).kqFieldName = QStringLiteral("DocNum");
    ToldPlaceAndSize events;
    grid.OnAppenBand = [&events](TkqBand* b) { b->installEventFilter(&events); };
    box.show();
    ASSERT_TRUE(grid.open());
    // Delivers pending events, so any deferred move or resize would already have reached the
    // filter.
    QCoreApplication::sendPostedEvents();
    // Painting the whole box must neither polish nor tell the parked bands.
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    box.render(&picture);
    const QList<TkqBand*> bands = grid.bands();
    ASSERT_EQ(bands.size(), 40);

    // Holds when the band is shown, polished, and told exactly one move and one resize matching
    // its current geometry.
    const auto toldAsShown = [&events](const TkqBand* b) {
        const ToldPlaceAndSize::Told t = events.told.value(b);
        return !b->isHidden() && b->testAttribute(Qt::WA_WState_Polished) && t.moves == 1 && t.pos == b->pos() &&
               t.resizes == 1 && t.size == b->size();
    };
    // Holds when the band is parked, unpolished and absent from the hash.
    const auto untold = [&events](const TkqBand* b) {
        return b->isParked() && !b->testAttribute(Qt::WA_WState_Polished) && !events.told.contains(b);
    };
    EXPECT_TRUE(toldAsShown(bands.first()));
    for (int i : {15, 30, 39})
        EXPECT_TRUE(untold(bands.at(i))) << "band " << i;

    // Making band 15 the key band brings it into sight.
    grid.setKeyBand(bands.at(15));
    EXPECT_TRUE(toldAsShown(bands.at(15))) << "brought into sight by the keys";
    EXPECT_TRUE(untold(bands.at(30)));

    box.verticalScrollBar()->setValue(bands.at(30)->y());
    EXPECT_TRUE(toldAsShown(bands.at(30))) << "scrolled into sight";
    EXPECT_EQ(bands.at(30)->labels().at(0)->text(), QStringLiteral("XS-1031"));

    // Hidden by the form while parked, then shown by it.
    TkqBand* last = bands.last();
    ASSERT_TRUE(untold(last));
    // Hiding a parked band sends no move or resize.
    last->hide();
    EXPECT_FALSE(events.told.contains(last));
    last->show();
    EXPECT_TRUE(toldAsShown(last));
}

}  // namespace
