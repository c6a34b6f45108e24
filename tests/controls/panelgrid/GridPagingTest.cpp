// Paging through the pager strip, clicks that make a band current and position its table.

#include "GridFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace kq;
using namespace gridtest;

namespace {

// Members are destroyed in reverse order: footer (and the pager it parents) first, then the grid,
// then the table the grid reads.
struct PagedGrid {
    std::unique_ptr<MemTable> orders;
    TkqPanelGrid grid;
    // Parented to footer, so Qt deletes it with the footer; no explicit delete is needed.
    TkqBtnPanel* pager = nullptr;
    QWidget footer;

    explicit PagedGrid(int records, int maxRow)
    {
        orders = makeTable(orderFields(), orderRows(records));
        grid.resize(400, 100);
        // A 400 by 30 master band with spacing 2 on a grid 100 high, so a page of ten bands
        // overflows the grid height.
        masterTemplate(grid, orders.get(), QRect(0, 0, 400, 30), 2);
        // MaxRow is the page size; with 0 the grid shows every record and the pager stays hidden.
        grid.MaxRow = maxRow;
        footer.resize(300, 24);
        pager = new TkqBtnPanel(&footer);
        // The pager is attached before open(), and the tests read its page count, label and
        // buttons right after construction.
        pager->setPanelGrid(&grid);
        grid.open();
    }
    // Keys of the master bands on the shown page only.
    QStringList shown() const { return bandKeys(grid.masterBands()); }
};

TEST(Pager, PagesOfTwentyFiveRecords)
{
    PagedGrid g(25, 10);
    // 25 records at 10 per page give 3 pages, the last holding O21 to O25.
    EXPECT_EQ(g.pager->PageCount(), 3);
    EXPECT_EQ(g.pager->PageIndex(), 1);
    EXPECT_EQ(g.pager->NoLabel1()->text(), QStringLiteral("页/共3页"));
    EXPECT_EQ(g.pager->NoEdit()->text(), QStringLiteral("1"));
    EXPECT_FALSE(g.pager->isHidden());
    EXPECT_FALSE(g.pager->FirstBtn()->isEnabled());
    EXPECT_FALSE(g.pager->PriorBtn()->isEnabled());
    EXPECT_EQ(g.shown().size(), 10);

    // The button's click() and the direct slot calls below both move pages and are used
    // interchangeably.
    g.pager->LastBtn()->click();
    EXPECT_EQ(g.pager->PageIndex(), 3);
    EXPECT_EQ(g.shown(), (QStringList{QStringLiteral("O21"), QStringLiteral("O22"), QStringLiteral("O23"),
                                      QStringLiteral("O24"), QStringLiteral("O25")}));
    EXPECT_FALSE(g.pager->NextBtn()->isEnabled());
    EXPECT_FALSE(g.pager->LastBtn()->isEnabled());
    EXPECT_TRUE(g.pager->PriorBtn()->isEnabled());

    g.pager->PriorBtnClick();
    EXPECT_EQ(g.pager->PageIndex(), 2);
    EXPECT_EQ(g.shown().first(), QStringLiteral("O11"));
    g.pager->PriorBtnClick();
    EXPECT_EQ(g.shown().first(), QStringLiteral("O1"));
    g.pager->NextBtnClick();
    EXPECT_EQ(g.shown().first(), QStringLiteral("O11"));
    g.pager->FirstBtnClick();
    EXPECT_EQ(g.pager->PageIndex(), 1);
}

TEST(Pager, RebuildingKeepsTheShownPage)
{
    PagedGrid g(25, 10);
    g.pager->NextBtnClick();
    ASSERT_EQ(g.shown().first(), QStringLiteral("O11"));
    // Closing and reopening rebuilds the bands but keeps the page index, so the rebuilt page
    // starts again at O11.
    g.grid.close();
    g.grid.open();
    EXPECT_EQ(g.shown().first(), QStringLiteral("O11")) << "a rebuild after a data change stays on page 2";
}

TEST(Pager, RecordCountAMultipleOfThePageSize)
{
    // 20 records at 10 per page give exactly 2 pages, so the last page is full.
    PagedGrid g(20, 10);
    EXPECT_EQ(g.pager->NoLabel1()->text(), QStringLiteral("页/共2页"));
    g.pager->LastBtnClick();
    EXPECT_EQ(g.shown().first(), QStringLiteral("O11"));
    EXPECT_EQ(g.shown().size(), 10);
    // Next on the last page would ask for record 21 of 20: the table stays and the page is rebuilt as it was.
    g.pager->NextBtnClick();
    EXPECT_EQ(g.shown().first(), QStringLiteral("O11"));
    EXPECT_EQ(g.pager->PageIndex(), 2);
}

TEST(Pager, HiddenWhenOnePageHoldsAll)
{
    PagedGrid g(10, 10);
    EXPECT_TRUE(g.pager->isHidden());
    EXPECT_EQ(g.shown().size(), 10);
}

TEST(Pager, JumpClampsToTheLastPageAndIgnoresAnEmptyBox)
{
    PagedGrid g(25, 10);
    // Page 7 of 3 is clamped to 3.
    g.pager->NoEdit()->setText(QStringLiteral("7"));
    g.pager->JumpBtn()->click();
    EXPECT_EQ(g.pager->PageIndex(), 3);
    EXPECT_EQ(g.shown().first(), QStringLiteral("O21"));

    // Band pointers are compared, so an equal list means the page was not rebuilt.
    const QList<TkqBand*> before = g.grid.bands();
    g.pager->NoEdit()->clear();
    g.pager->JumpBtnClick();
    EXPECT_EQ(g.grid.bands(), before) << "nothing rebuilt";
    EXPECT_EQ(g.pager->PageIndex(), 3);

    g.pager->NoEdit()->setText(QStringLiteral("3"));
    g.pager->JumpBtnClick();
    EXPECT_EQ(g.grid.bands(), before) << "the shown page: nothing happens";

    g.pager->NoEdit()->setText(QStringLiteral("0"));
    g.pager->JumpBtnClick();
    EXPECT_EQ(g.shown().first(), QStringLiteral("O21")) << "page 0 does not move the table";
}

TEST(Pager, MaxRowZeroShowsAllAndPagerActionsDoNothing)
{
    // With MaxRow 0 all 25 bands are built on one page and every pager action leaves them as they
    // are.
    PagedGrid g(25, 0);
    EXPECT_TRUE(g.pager->isHidden());
    EXPECT_EQ(g.shown().size(), 25);
    const QList<TkqBand*> before = g.grid.bands();
    g.pager->NextBtnClick();
    g.pager->LastBtnClick();
    g.pager->NoEdit()->setText(QStringLiteral("2"));
    g.pager->JumpBtnClick();
    EXPECT_EQ(g.grid.bands(), before);
}

TEST(CurrentBand, ClickColoursTheBandAndPositionsItsRecord)
{
    auto orders = makeTable(orderFields(), orderRows(4));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 30), 2);
    // With GuidField cleared, a click positions the table by the band's index instead of by key.
    m.GuidField.clear();
    m.style.isCurrently = true;
    m.style.isCurrentlyColor = QColor(0xFF, 0xF2, 0xCC);
    m.DEFAULTCOLOR = QColor(255, 255, 255);
    QStringList clicks;
    // The handler receives the band as a QObject and casts it back to read its key.
    m.events.OnClick = [&](QObject* w) { clicks << static_cast<TkqBand*>(w)->DataRecordGuid; };
    ASSERT_TRUE(grid.open());
    // The grid must be shown for grab() to paint the current-band colour.
    grid.show();
    TkqBand* third = grid.masterBands().at(2);
    // The third band has index 2 and puts the table on record 3, so recNo counts from 1.
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(grid.gCurrentlyBand(), third);
    EXPECT_EQ(orders->recNo(), 3) << "no GuidField, no paging: record BandSubIndex";
    const QImage shot = grid.grab().toImage();
    // Samples the middle of the 400 by 30 band, away from its edges.
    EXPECT_EQ(shot.pixelColor(third->x() + 200, third->y() + 15), QColor(0xFF, 0xF2, 0xCC));
    const TkqBand* first = grid.masterBands().at(0);
    EXPECT_EQ(shot.pixelColor(first->x() + 200, first->y() + 15), QColor(255, 255, 255));
    EXPECT_EQ(clicks.size(), 1);
}

TEST(CurrentBand, PagedGridWithoutGuidPositionsByPageAndIndex)
{
    PagedGrid g(25, 10);
    g.grid.gFirstBand().GuidField.clear();
    g.grid.gFirstBand().style.isCurrently = true;
    g.pager->NextBtnClick();
    g.grid.masterBands().at(3)->DoClick();
    // Page 2 starts after 10 records and index 3 is the fourth band on the page: 10 + 3 + 1 = 14.
    EXPECT_EQ(g.orders->recNo(), 14);
}

TEST(CurrentBand, LocatingASubBandSwitchesTheStaleFilterOff)
{
    auto orders = makeTable(orderFields(), orderRows(2));
    auto parts = makeTable(partFields(), {
        {QStringLiteral("P1"), QStringLiteral("O1"), QStringLiteral("刹车片"), 2, money("10")},
        {QStringLiteral("P2"), QStringLiteral("O2"), QStringLiteral("机油"), 1, money("20")},
    });
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 30), 2);
    TkqBandTemplate& p = m.subBand();
    p.DataSource = parts.get();
    p.KeyField = QStringLiteral("OrderID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.GuidField = QStringLiteral("DocEntry");
    p.style.isCurrently = true;
    p.Width = 400;
    p.Height = 20;
    ASSERT_TRUE(grid.open());
    // After the build the parts table is left filtered to the last order's parts, so P1 is outside
    // the filter.
    ASSERT_EQ(parts->recordCount(), 1) << "left filtered on the last order";
    TkqBand* p1 = grid.firstBand()->BSubBand;
    // Clicking P1's band must turn the filter off to locate P1 by its DocEntry key.
    p1->DoClick();
    EXPECT_EQ(parts->fieldByName(QStringLiteral("DocEntry")).asString(), QStringLiteral("P1"));
}

TEST(Pager, PagingForgetsTheMarkedBand)
{
    PagedGrid g(25, 10);
    // The label is added after open(), so the grid is closed and reopened to build bands that
    // carry it.
    g.grid.gFirstBand().addLabel(QRect(0, 0, 200, 20)).kqFieldName = QStringLiteral("Customer");
    g.grid.close();
    g.grid.open();
    g.grid.Mark(nullptr, QStringLiteral("客户"), false);
    // markedBand is the band after the hit, where the next search resumes: the hit is in band 0,
    // so band 1 is marked.
    EXPECT_EQ(g.grid.markedBand(), g.grid.masterBands().at(1));
    g.pager->NextBtnClick();
    EXPECT_FALSE(g.grid.markedBand());
    // true continues the search; after paging it starts at the new page's first band, whose O11
    // customer text holds the word.
    g.grid.Mark(nullptr, QStringLiteral("客户1"), true);
    TkqDBLable* hit = g.grid.masterBands().at(0)->labels().at(0);
    EXPECT_EQ(hit->text(), QStringLiteral("客户11"));
    EXPECT_FALSE(hit->isTransparentBackground()) << "the search starts again at the top of the new page";
}

}  // namespace
