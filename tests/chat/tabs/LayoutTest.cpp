// The tab layout engine with fixed metrics: the chat window's and the side panel's strips, rows and their
// rotation, single-row scrolling, mapping for every orientation, outlines and hit tests.

#include "FixedMetrics.h"

#include <gtest/gtest.h>

using namespace kq;
using tabtest::FixedMetrics;
using tabtest::tabsOf;

namespace {

struct Engine {
    TabLayout layout;
    FixedMetrics metrics;
    void run(const TabLayoutProps& p, const std::vector<TabLayoutInput>& tabs, QSize size, int current = -1,
             int first = 0)
    {
        layout.calculate(p, tabs, size, metrics, current, first);
    }
};

}  // namespace

namespace kq {
std::ostream& operator<<(std::ostream& os, const EdgeRect& r)
{
    return os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
}  // namespace kq

TEST(TabLayout, ChatWindowStripWithOneRow)
{
    Engine e;
    e.run(tabtest::chatProps(), tabsOf({"AB", "CD", "EF"}), QSize(780, 680), 1);
    const TabLayout& l = e.layout;

    EXPECT_EQ(l.fixedDimension(), 25);
    EXPECT_EQ(l.rowCount(), 1);
    EXPECT_EQ(l.Stripdepth(), 28);
    EXPECT_EQ(l.Gettabarea(), (EdgeRect{0, 0, 777, 28}));
    // Bold "AB" is narrower than the "AAA" minimum (24); every tab carries 20 pixels for the close button.
    EXPECT_EQ(l.Rawrect(0), (EdgeRect{0, 3, 50, 28}));
    EXPECT_EQ(l.Rawrect(1), (EdgeRect{52, 3, 102, 28}));  // round corners leave a 2-pixel gap
    EXPECT_EQ(l.Gettabrect(0), (EdgeRect{2, 3, 52, 28}));
    EXPECT_EQ(l.Gettabrect(1), (EdgeRect{52, 1, 106, 28}));  // the current tab grows 2 pixels at the ends and outward
    EXPECT_EQ(l.Getrowrect(0), (EdgeRect{0, 28, 779, 679}));
    EXPECT_EQ(l.Getdisplayrect(), (EdgeRect{1, 29, 777, 677}));
    EXPECT_EQ(l.Getdisplayrect().qrect(), QRect(1, 29, 776, 648));

    const StripChildRects s = l.stripChildRects();
    EXPECT_EQ(l.Buttonwidth(), 23);
    EXPECT_EQ(l.Buttonheight(), 23);
    // From the end edge (777) inward: 2-pixel gap, then the child; 2 pixels above the card.
    EXPECT_EQ(s.CloseButton, (EdgeRect{752, 3, 775, 26}));
    EXPECT_EQ(s.MaxWinButton, (EdgeRect{727, 3, 750, 26}));
    EXPECT_EQ(s.MinWinButton, (EdgeRect{702, 3, 725, 26}));
    EXPECT_TRUE(s.Scroller.isEmpty());
    EXPECT_FALSE(l.scrollerNeeded());
    EXPECT_EQ(l.Getextentofalltabs(), 0);  // multi-row
}

TEST(TabLayout, ChatWindowWithTwoRowsIsFortyEightDeep)
{
    Engine e;
    std::vector<TabLayoutInput> tabs;
    for (int i = 0; i < 10; ++i)  // 98 pixels each: seven fit the first row
        tabs.push_back({QStringLiteral("Company %1").arg(i), true, true, -1});
    e.run(tabtest::chatProps(), tabs, QSize(780, 680), 0);
    EXPECT_EQ(e.layout.rowCount(), 2);
    EXPECT_EQ(e.layout.Stripdepth(), 48);
    // The front card is shortened at the end, the farther one at the start: the cards look stacked.
    EXPECT_EQ(e.layout.Getrowrect(0), (EdgeRect{0, 48, 774, 679}));
    EXPECT_EQ(e.layout.Getrowrect(1), (EdgeRect{5, 28, 779, 659}));
    EXPECT_EQ(e.layout.Row(6), 0);
    EXPECT_EQ(e.layout.Row(7), 1);
    EXPECT_EQ(e.layout.Rawrect(0).Top, 23);
    EXPECT_EQ(e.layout.Rawrect(9).Top, 3);
    EXPECT_EQ(e.layout.Gettabrect(7).Left, 2 + 5);  // the farther row is shifted by the row indent
}

// Rows of fixed-width cut-corner tabs: 40 long, each next one 42 further (tabs overlap by slant - 1 = -2).
struct RowCase {
    const char* name;
    int width;
    int count;
    std::vector<int> rows;
};

class TabRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(TabRows, FillGreedilyAndRestartWithLessRoom)
{
    const RowCase& c = GetParam();
    TabLayoutProps p;
    p.Tabstyle = Tkqtabstyle::Tscutcorner;
    p.Tabwidth = 40;
    p.Multiline = true;
    p.Showshadow = false;
    std::vector<TabLayoutInput> tabs(c.count, TabLayoutInput{QStringLiteral("x"), true, true, -1});
    Engine e;
    e.run(p, tabs, QSize(c.width, 200));
    std::vector<int> rows;
    for (int i = 0; i < c.count; ++i)
        rows.push_back(e.layout.Row(i));
    EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, TabRows,
    ::testing::Values(
        // Third tab ends at 124: inside a 125-pixel strip it fits ...
        RowCase{"ThirdTabFits", 126, 3, {0, 0, 0}},
        // ... but ending exactly on the available length moves it to the next row.
        RowCase{"ExactFitMovesOn", 125, 3, {0, 0, 1}},
        // Four tabs need two rows; the second pass has one row indent less room, so the third tab wraps too.
        RowCase{"RestartTakesRowIndent", 126, 4, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabLayout, TabLongerThanTheStripKeepsItsRowAlone)
{
    TabLayoutProps p;
    p.Tabstyle = Tkqtabstyle::Tscutcorner;
    p.Multiline = true;
    p.Showshadow = false;
    Engine e;
    e.run(p, tabsOf({"A", "A very long company name indeed", "A"}), QSize(101, 200));
    EXPECT_EQ(e.layout.rowCount(), 3);
    EXPECT_EQ(e.layout.Row(0), 0);
    EXPECT_EQ(e.layout.Row(1), 1);
    EXPECT_EQ(e.layout.Row(2), 2);
    EXPECT_EQ(e.layout.Rawrect(1).width(), 100 - 2 * 5);  // cut to the available length of three rows
}

TEST(TabLayout, SelectingATabInTheThirdRowRotatesRows)
{
    TabLayoutProps p;
    p.Tabstyle = Tkqtabstyle::Tscutcorner;
    p.Multiline = true;
    p.Showshadow = false;
    Engine e;
    e.run(p, tabsOf({"A", "A very long company name indeed", "A"}), QSize(101, 200), 2);
    // Fixed dimension 13 + 7 = 20, rows 15 apart, strip depth 50.
    EXPECT_EQ(e.layout.fixedDimension(), 20);
    EXPECT_EQ(e.layout.Row(2), 0);
    EXPECT_EQ(e.layout.Row(0), 1);
    EXPECT_EQ(e.layout.Row(1), 2);
    EXPECT_EQ(e.layout.Rawrect(2).Top, 30);
    EXPECT_EQ(e.layout.Rawrect(0).Top, 15);
    EXPECT_EQ(e.layout.Rawrect(1).Top, 0);

    e.layout.setCurrent(0);  // back to the first tab: its row comes to the card, the others follow in order
    EXPECT_EQ(e.layout.Row(0), 0);
    EXPECT_EQ(e.layout.Row(1), 1);
    EXPECT_EQ(e.layout.Row(2), 2);
}

TEST(TabLayout, AlignTabsSharesTheSpareLengthFirstTabsFirst)
{
    TabLayoutProps p;
    p.Tabstyle = Tkqtabstyle::Tscutcorner;
    p.Multiline = true;
    p.Aligntabs = true;
    p.Showshadow = false;
    Engine e;
    e.run(p, tabsOf({"A", "A"}), QSize(102, 200));  // strip 101, tabs 27 long, row extent 56: spare 45
    EXPECT_EQ(e.layout.Rawrect(0).Left, 0);
    EXPECT_EQ(e.layout.Rawrect(0).Right, 27 + 23);
    EXPECT_EQ(e.layout.Rawrect(1).Left, 29 + 23);
    EXPECT_EQ(e.layout.Rawrect(1).Right, 56 + 45);
}

TEST(TabLayout, SidePanelRowFitsWithoutScroller)
{
    Engine e;
    e.run(tabtest::sidePanelProps(), tabsOf({"1234", "5678", "abcd", "efgh"}), QSize(295, 400), 0);
    EXPECT_FALSE(e.layout.scrollerNeeded());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(e.layout.Tabinview(i)) << i;
    EXPECT_EQ(e.layout.firstInView(), 0);
    // Bold "1234" is 32 wide; measuring adds the image margin (2) and the round-corner border (6).
    EXPECT_EQ(e.layout.Rawrect(0), (EdgeRect{0, 3, 40, 28}));
    EXPECT_EQ(e.layout.Getextentofalltabs(), 3 * 42 + 40 + 1);
    // No full frame: only the top of the card is drawn, so the page area starts below it and runs to the edges.
    EXPECT_EQ(e.layout.Getdisplayrect(), (EdgeRect{0, 29, 295, 400}));
}

TEST(TabLayout, SingleRowScrollsAndKeepsTheCurrentTabInView)
{
    Engine e;
    std::vector<TabLayoutInput> tabs = tabsOf({"1234", "1234", "1234", "1234", "1234", "1234", "1234", "1234"});
    e.run(tabtest::sidePanelProps(), tabs, QSize(295, 400), 0);
    TabLayout& l = e.layout;
    ASSERT_TRUE(l.scrollerNeeded());
    EXPECT_FALSE(l.canScrollBack());
    EXPECT_TRUE(l.canScrollForward());
    // Room for tabs: 294 - two scroller buttons (46) = 248, from the scroll offset -2.
    EXPECT_TRUE(l.Tabinview(4));
    EXPECT_FALSE(l.Tabinview(5));
    EXPECT_EQ(l.Tabatpos(230, 15), -1) << "a tab not wholly in view is not hit";
    EXPECT_EQ(l.stripChildRects().Scroller, (EdgeRect{248, 3, 293, 26}));

    EXPECT_FALSE(l.Scrolltabs(false));  // backward at the start: nothing moves
    for (int expected : {1, 2, 3}) {
        EXPECT_TRUE(l.Scrolltabs(true));
        EXPECT_EQ(l.firstInView(), expected);
    }
    EXPECT_TRUE(l.Tabinview(7));
    EXPECT_FALSE(l.Tabinview(2));
    EXPECT_FALSE(l.Scrolltabs(true));  // forward at the end: nothing moves
    EXPECT_EQ(l.firstInView(), 3);
    EXPECT_EQ(l.Gettabrect(3).Left, 2);
    EXPECT_EQ(l.Tabatpos(10, 15), 3);
    EXPECT_TRUE(l.canScrollBack());
    EXPECT_FALSE(l.canScrollForward());

    EXPECT_TRUE(l.bringIntoView(0));
    EXPECT_EQ(l.firstInView(), 0);
    EXPECT_TRUE(l.bringIntoView(7));
    EXPECT_EQ(l.firstInView(), 3);

    // The strip keeps the first tab in view over a recalculation.
    e.run(tabtest::sidePanelProps(), tabs, QSize(295, 400), 7, 3);
    EXPECT_EQ(l.firstInView(), 3);
    // A wider panel needs no scroller: every tab is back in view from the first one.
    e.run(tabtest::sidePanelProps(), tabs, QSize(400, 400), 7, 3);
    EXPECT_FALSE(l.scrollerNeeded());
    EXPECT_EQ(l.firstInView(), 0);
}

TEST(TabLayout, ATabThatNoLongerFitsBringsTheScrollerAndKeepsTheCurrentTabInView)
{
    Engine e;
    auto tabs = tabsOf({"1234", "1234", "1234", "1234"});
    e.run(tabtest::sidePanelProps(), tabs, QSize(295, 400), 3);
    ASSERT_FALSE(e.layout.scrollerNeeded());
    tabs = tabsOf({"1234", "1234", "1234", "1234", "1234", "1234", "1234"});
    e.run(tabtest::sidePanelProps(), tabs, QSize(295, 400), 6, 0);
    ASSERT_FALSE(e.layout.scrollerNeeded()) << "seven still fit: 6 * 42 + 40 = 292 of 294";
    tabs.push_back(tabs.back());
    e.run(tabtest::sidePanelProps(), tabs, QSize(295, 400), 7, 0);
    ASSERT_TRUE(e.layout.scrollerNeeded());
    EXPECT_TRUE(e.layout.Tabinview(7));
    EXPECT_EQ(e.layout.firstInView(), 3);
}

TEST(TabLayout, BringingAnOversizedTabIntoViewStops)
{
    Engine e;
    auto p = tabtest::sidePanelProps();
    p.Margin = 40;  // leaves no room for any tab to be wholly in view
    e.run(p, tabsOf({"1234", "1234", "1234", "1234"}), QSize(120, 100), 0);
    ASSERT_TRUE(e.layout.scrollerNeeded());
    e.layout.bringIntoView(3);
    EXPECT_EQ(e.layout.firstInView(), 3);
}

TEST(TabLayout, StripButtonsKeepTheirSizeWithoutTabs)
{
    Engine e;
    e.run(tabtest::chatProps(), {}, QSize(780, 680));
    EXPECT_EQ(e.layout.Getrowrect(0), (EdgeRect{0, 0, 779, 679}));
    EXPECT_EQ(e.layout.Tabatpos(100, 10), -1);
    const StripChildRects s = e.layout.stripChildRects();
    EXPECT_EQ(s.CloseButton, (EdgeRect{752, 3, 775, 26}));
    EXPECT_EQ(s.MinWinButton.width(), 23);
}

// Where tab 0 sits and where tab 1 lies from it, for every orientation and sequence.
enum class Side { Left, Top, Right, Bottom };

struct MapCase {
    const char* name;
    Tkqtaborientation orientation;
    Tkqtabsequence sequence;
    int dx, dy;       // sign of tab 1's offset from tab 0
    Side startSide;   // the end of the strip where tab 0 sits
};

class TabMapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(TabMapping, TabsRunFromTheSequenceStart)
{
    const MapCase& c = GetParam();
    TabLayoutProps p;
    p.Tabstyle = Tkqtabstyle::Tssquarecorners;
    p.Taborientation = c.orientation;
    p.Tabsequence = c.sequence;
    p.Showshadow = false;
    Engine e;
    e.run(p, tabsOf({"AB", "CD"}), QSize(300, 300), -1);
    const EdgeRect t0 = e.layout.Gettabrect(0);
    const EdgeRect t1 = e.layout.Gettabrect(1);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(t1.Left - t0.Left), c.dx);
    EXPECT_EQ(sign(t1.Top - t0.Top), c.dy);
    const EdgeRect a = e.layout.Gettabarea();
    switch (c.startSide) {
    case Side::Left: EXPECT_EQ(t0.Left, a.Left + 2) << t0; break;
    case Side::Top: EXPECT_EQ(t0.Top, a.Top + 2) << t0; break;
    case Side::Right: EXPECT_EQ(t0.Right, a.Right - 2) << t0; break;
    case Side::Bottom: EXPECT_EQ(t0.Bottom, a.Bottom - 2) << t0; break;
    }
    // The outline's two open ends sit on the card's edge.
    const QPolygon shape = e.layout.Gettabshape(0);
    const EdgeRect card = e.layout.Getrowrect(0);
    const QPoint first = shape.first(), last = shape.last();
    switch (c.orientation) {
    case Tkqtaborientation::Totop: EXPECT_EQ(first.y(), card.Top); EXPECT_EQ(last.y(), card.Top); break;
    case Tkqtaborientation::Tobottom: EXPECT_EQ(first.y(), card.Bottom); EXPECT_EQ(last.y(), card.Bottom); break;
    case Tkqtaborientation::Toleft: EXPECT_EQ(first.x(), card.Left); EXPECT_EQ(last.x(), card.Left); break;
    case Tkqtaborientation::Toright: EXPECT_EQ(first.x(), card.Right); EXPECT_EQ(last.x(), card.Right); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layout, TabMapping,
    ::testing::Values(
        MapCase{"TopStandard", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 1, 0, Side::Left},
        MapCase{"TopReverse", Tkqtaborientation::Totop, Tkqtabsequence::Tsreverse, -1, 0, Side::Right},
        MapCase{"LeftStandard", Tkqtaborientation::Toleft, Tkqtabsequence::Tsstandard, 0, -1, Side::Bottom},
        MapCase{"LeftReverse", Tkqtaborientation::Toleft, Tkqtabsequence::Tsreverse, 0, 1, Side::Top},
        MapCase{"BottomStandard", Tkqtaborientation::Tobottom, Tkqtabsequence::Tsstandard, 1, 0, Side::Left},
        MapCase{"BottomReverse", Tkqtaborientation::Tobottom, Tkqtabsequence::Tsreverse, -1, 0, Side::Right},
        MapCase{"RightStandard", Tkqtaborientation::Toright, Tkqtabsequence::Tsstandard, 0, 1, Side::Top},
        MapCase{"RightReverse", Tkqtaborientation::Toright, Tkqtabsequence::Tsreverse, 0, -1, Side::Bottom}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabLayout, OutlinePointCountsPerStyle)
{
    struct Row {
        Tkqtabstyle style;
        int plain, soft;
    };
    const Row rows[] = {{Tkqtabstyle::Tssingleslant, 5, 6}, {Tkqtabstyle::Tsdoubleslant, 4, 6},
                        {Tkqtabstyle::Tscutcorner, 5, 5},   {Tkqtabstyle::Tsroundcorners, 6, 6},
                        {Tkqtabstyle::Tsbackslant, 5, 6},   {Tkqtabstyle::Tssquarecorners, 4, 4}};
    for (const Row& r : rows) {
        for (bool soft : {false, true}) {
            TabLayoutProps p;
            p.Tabstyle = r.style;
            p.Softcorners = soft;
            Engine e;
            e.run(p, tabsOf({"AB"}), QSize(300, 100), 0);
            EXPECT_EQ(e.layout.Gettabshape(0).size(), soft ? r.soft : r.plain) << int(r.style) << soft;
        }
    }
}

struct HitCase {
    const char* name;
    int x, y;
    int expected;
};

class ChatHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ChatHitTest, FindsTheTabUnderThePoint)
{
    Engine e;
    e.run(tabtest::chatProps(), tabsOf({"AB", "CD", "EF"}), QSize(780, 680), 1);
    EXPECT_EQ(e.layout.Tabatpos(GetParam().x, GetParam().y), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, ChatHitTest,
    ::testing::Values(HitCase{"InsideFirstTab", 10, 10, 0},
                      HitCase{"FirstTabLeftEdge", 2, 10, 0},
                      HitCase{"FirstTabTopEdge", 30, 3, 0},
                      HitCase{"AboveFirstTab", 30, 2, -1},
                      HitCase{"FirstTabLastRow", 30, 27, 0},
                      HitCase{"CardLineIsNotATab", 30, 28, -1},
                      HitCase{"GrownCurrentTabCoversTheGap", 53, 20, 1},
                      HitCase{"CurrentTabRightEdgeExcluded", 106, 20, 2},
                      HitCase{"CurrentTabOuterEdge", 80, 1, 1},
                      HitCase{"CurrentTabCutCorner", 52, 1, -1},
                      HitCase{"EmptyStrip", 400, 10, -1},
                      HitCase{"InsideTheCard", 53, 40, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabLayout, OverlappingSlantedTabsPreferTheCurrentTab)
{
    TabLayoutProps p;  // single slant: neighbours overlap by slant - 1 pixels
    p.Showshadow = false;
    Engine e;
    e.run(p, tabsOf({"ABCD", "EFGH", "IJKL"}), QSize(400, 100), -1);
    const EdgeRect t0 = e.layout.Gettabrect(0), t1 = e.layout.Gettabrect(1);
    ASSERT_LT(t1.Left, t0.Right);
    const int x = t1.Left + 1, y = t0.Bottom - 2;  // low in the overlap: inside both outlines
    EXPECT_EQ(e.layout.Tabatpos(x, y), 0) << "first in the walk from the first tab in view";
    e.layout.setCurrent(1);
    EXPECT_EQ(e.layout.Tabatpos(x, y), 1);
}

TEST(TabLayout, NoTabsAndHiddenTabs)
{
    Engine e;
    e.run(tabtest::chatProps(), {}, QSize(300, 100));
    EXPECT_EQ(e.layout.firstInView(), -1);
    EXPECT_EQ(e.layout.scrollOffset(), 0);
    auto tabs = tabsOf({"AB", "CD"});
    tabs[0].Visible = false;
    tabs[1].Visible = false;
    e.run(tabtest::chatProps(), tabs, QSize(300, 100));
    EXPECT_EQ(e.layout.firstInView(), -1);
    EXPECT_EQ(e.layout.Tabatpos(10, 10), -1);
}

TEST(TabLayout, CaptionMeasureIgnoresAcceleratorMarksAndSplitsLines)
{
    EXPECT_EQ(stripMnemonics(QStringLiteral("A&&B")), QStringLiteral("A&B"));
    EXPECT_EQ(stripMnemonics(QStringLiteral("&File")), QStringLiteral("File"));
    EXPECT_EQ(splitCaptionLines(QStringLiteral("one\r\ntwo")), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));

    TabLayoutProps p;
    p.Tabstyle = Tkqtabstyle::Tsroundcorners;
    Engine e;
    e.run(p, tabsOf({"AB&&CDEF", "one\r\ntwo"}), QSize(400, 100));
    EXPECT_EQ(e.layout.Rawrect(0).width(), 7 * 7 + 2 + 6);
    EXPECT_EQ(e.layout.fixedDimension(), 2 * 13 + 6);  // two lines
}
