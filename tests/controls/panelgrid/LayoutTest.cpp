// The grid's pure arithmetic: placement, key lists, pager record numbers, filter words, panel strips,
// gradients and the tree/check geometry.

#include "controls/panelgrid/kqPanelGrid.Layout.h"

#include <gtest/gtest.h>

using namespace kq;

namespace {

// One row of the placement table. The request lists the previous band's box (left, top, width,
// height, level), a flag set when that box is the master template, and then the new band's left,
// width, height and level, the spacing and the grid width, as the inline comments read.
struct PlaceCase {
    const char* name;
    PlaceRequest request;
    QPoint expected;
};

// gtest prints a parameter with this overload, so a failing case shows its name instead of a raw
// dump of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, PutsTheBandWhereTheFlowRuleSays)
{
    // placeBand sees only the request, so each case pins one flow rule without a live grid.
    EXPECT_EQ(placeBand(GetParam().request), GetParam().expected);
}

// Master template as wide as the grid (450), design top 2, height 120, spacing 15: moved to top -118.
const BandBox kMovedTemplate{0, -118, 450, 120, 0};

// The name generator turns each case name into the test name, so names must stay unique valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Grid, Placement,
    ::testing::Values(
        PlaceCase{"FirstCloneUnderMovedTemplate", {kMovedTemplate, true, 0, 450, 120, 0, 15, 450}, {0, 17}},
        PlaceCase{"SecondCloneUnderFirst", {{0, 17, 450, 120, 0}, false, 0, 450, 120, 0, 15, 450}, {0, 152}},
        // Sub-bands 136 wide, template left 24, under a 449-wide master in a 450 grid, spacing 0.
        PlaceCase{"FirstSubStartsRowUnderMaster", {{0, 17, 449, 120, 0}, false, 24, 136, 40, 0, 0, 450}, {24, 137}},
        PlaceCase{"SecondSubBeside", {{24, 137, 136, 40, 0}, false, 24, 136, 40, 0, 0, 450}, {160, 137}},
        PlaceCase{"ThirdSubBeside", {{160, 137, 136, 40, 0}, false, 24, 136, 40, 0, 0, 450}, {296, 137}},
        PlaceCase{"FourthSubWraps", {{296, 137, 136, 40, 0}, false, 24, 136, 40, 0, 0, 450}, {24, 177}},
        PlaceCase{"HigherLevelStartsNewRowEvenWhenItFits",
                  {{0, 100, 100, 30, 2}, false, 0, 100, 30, 1, 0, 450}, {0, 130}},
        PlaceCase{"DeeperLevelGoesBeside", {{0, 100, 100, 30, 1}, false, 100, 100, 30, 2, 0, 450}, {100, 100}},
        // A narrow template must not pull the first clone beside it, at its negative top.
        PlaceCase{"NarrowTemplateFirstCloneStartsNewRow", {{0, -58, 100, 60, 0}, true, 0, 100, 60, 0, 2, 450}, {0, 4}},
        PlaceCase{"NarrowClonesFlowBesideEachOther", {{0, 4, 100, 60, 0}, false, 0, 100, 60, 0, 2, 450}, {100, 6}},
        PlaceCase{"NoRoomWhenExactlyTheWidthLeft", {{0, 0, 350, 30, 0}, false, 0, 100, 30, 0, 0, 450}, {0, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

// A name is only taken when a ";" ends it, except when the list holds no ";" at all. keyPairs
// pairs detail and parent names by position: "a;b" and "x;y" each keep one name, so one pair
// results.
TEST(KeyLists, OneNameOrNamesEachEndedBySemicolon)
{
    EXPECT_EQ(splitKeyList(QStringLiteral("InquiryID")), QStringList{QStringLiteral("InquiryID")});
    EXPECT_EQ(splitKeyList(QStringLiteral("a;b;")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Text after the last ";" is not a name.
    EXPECT_EQ(splitKeyList(QStringLiteral("a;b")), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(splitKeyList(QString()).isEmpty());

    const QList<KeyPair> pairs = keyPairs(QStringLiteral("OrderID;Line;"), QStringLiteral("DocEntry;LineNo;"));
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].detailField, QStringLiteral("OrderID"));
    EXPECT_EQ(pairs[0].parentField, QStringLiteral("DocEntry"));
    EXPECT_EQ(pairs[1].detailField, QStringLiteral("Line"));
    EXPECT_EQ(pairs[1].parentField, QStringLiteral("LineNo"));
    EXPECT_EQ(keyPairs(QStringLiteral("a;b"), QStringLiteral("x;y")).size(), 1);
}

// One pager position (records, rows per page and a 1-based page index), with the record numbers
// the prior, next and last buttons are expected to move to.
struct PagerCase {
    const char* name;
    int recordCount, maxRow, pageIndex;
    int prior, next, last;
};

void PrintTo(const PagerCase& c, std::ostream* os)
{
    *os << c.name;
}

class PagerArithmetic : public ::testing::TestWithParam<PagerCase> {};

TEST_P(PagerArithmetic, RecordNumbersOfThePageButtons)
{
    const PagerCase& c = GetParam();
    EXPECT_EQ(priorPageRecord(c.maxRow, c.pageIndex), c.prior);
    EXPECT_EQ(nextPageRecord(c.maxRow, c.pageIndex, c.recordCount), c.next);
    EXPECT_EQ(lastPageRecord(c.maxRow, c.recordCount), c.last);
}

// On page 3 of 25, next would be 3 * 10 + 1 = 31, past the records, and the case expects 21, the
// last page's first record. Prior is the first record of the page before, never below 1. For
// example, page 3 gives 11, and page 3 at one per page gives 2.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagerArithmetic,
    ::testing::Values(PagerCase{"Page1Of25", 25, 10, 1, 1, 11, 21}, PagerCase{"Page2Of25", 25, 10, 2, 1, 21, 21},
                      PagerCase{"Page3Of25", 25, 10, 3, 11, 21, 21},
                      // A multiple of the page size: Next on the last page gives RC+1, which the pager refuses.
                      PagerCase{"Page2Of20", 20, 10, 2, 1, 21, 11}, PagerCase{"OnePerPage", 5, 1, 3, 2, 4, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// pageCount rounds up, so 25 records over 10 rows is 3 pages and 0 records is 0 pages.
// pageOfRecord maps records 1..10 to page 1 and 11 to page 2. Asking jumpTarget for page 7 from
// page 1 expects page 3 and record 21. Asking for the page already shown expects no target.
TEST(PagerArithmetic, PageNumbersAndJumps)
{
    EXPECT_EQ(pageCount(25, 10), 3);
    EXPECT_EQ(pageCount(20, 10), 2);
    EXPECT_EQ(pageCount(0, 10), 0);
    EXPECT_EQ(pageOfRecord(11, 10), 2);
    EXPECT_EQ(pageOfRecord(10, 10), 1);
    EXPECT_EQ(pageOfRecord(5, 0), 0);  // MaxRow 0 never divides

    auto j = jumpTarget(7, 1, 10, 25);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->pageIndex, 3);
    EXPECT_EQ(j->recNo, 21);
    EXPECT_FALSE(jumpTarget(2, 2, 10, 25)) << "the shown page: nothing happens";
    j = jumpTarget(2, 1, 10, 20);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->recNo, 11);
    j = jumpTarget(0, 1, 10, 25);
    ASSERT_TRUE(j);
    EXPECT_FALSE(isValidRecord(j->recNo, 25)) << "page 0 leaves the table where it is";
    EXPECT_FALSE(jumpTarget(3, 1, 0, 25)) << "MaxRow 0";
    EXPECT_FALSE(isValidRecord(21, 20));
}

// Blanks and commas both separate words, and double quotes keep a phrase whole. A doubled quote
// inside a phrase yields one literal quote, and a single quote is ordinary text. Matching is a
// case-sensitive substring test, so "刹车" is found inside "前刹车片".
TEST(FilterWords, SplitAtBlanksAndCommasWithQuotedPhrases)
{
    EXPECT_EQ(splitFilterWords(QStringLiteral("刹车片 机油,滤清器")),
              (QStringList{QStringLiteral("刹车片"), QStringLiteral("机油"), QStringLiteral("滤清器")}));
    EXPECT_EQ(splitFilterWords(QStringLiteral("\"front brake\",oil")),
              (QStringList{QStringLiteral("front brake"), QStringLiteral("oil")}));
    EXPECT_EQ(splitFilterWords(QStringLiteral("\"12\"\" rim\"")), QStringList{QStringLiteral("12\" rim")});
    EXPECT_EQ(splitFilterWords(QStringLiteral("O'Brien")), QStringList{QStringLiteral("O'Brien")});
    // Nothing but separators gives no words, and no words match nothing.
    EXPECT_TRUE(splitFilterWords(QStringLiteral(" , ,")).isEmpty());
    EXPECT_FALSE(matchesAnyWord(QStringLiteral("anything"), {}));
    EXPECT_TRUE(matchesAnyWord(QStringLiteral("前刹车片"), {QStringLiteral("刹车")}));
    EXPECT_FALSE(matchesAnyWord(QStringLiteral("Brake"), {QStringLiteral("brake")})) << "case-sensitive";
}

// With border 1 and foot strip 2 of height 22, the strip spans x 1..298 and y 98..118: 298 wide
// and 21 high. A restore strip of 20 lifts it to top 78. Foot strip 1 then ends at 76, one pixel
// above, and starts at 45. Without foot strip 2, foot strip 1 rests on the restore strip at 67,
// with height 34 - 2.
TEST(PanelPlan, FooterStripsSitAboveTheRestoreStrip)
{
    StripSettings s;
    s.width = 300;
    s.height = 120;
    s.borderWidth = 1;
    s.foot2 = true;
    s.footHeight2 = 22;
    PanelPlan p = planPanel(s);
    EXPECT_TRUE(p.foot1.isNull());
    EXPECT_EQ(p.foot2, QRect(1, 120 - 22, 298, 21));  // (1, H-fh2)-(W-1, H-1), right/bottom exclusive

    s.restoreStripHeight = 20;
    s.foot1 = true;
    s.footHeight1 = 34;
    p = planPanel(s);
    EXPECT_EQ(p.foot2.top(), 120 - 22 - 20);
    EXPECT_EQ(p.foot1.top(), 120 - 34 - 22 - 20 + 1);
    EXPECT_EQ(p.foot1.bottom() + 1, 120 - 22 - 20 - 1);

    s.foot2 = false;
    p = planPanel(s);
    EXPECT_EQ(p.foot1, QRect(1, 120 - 34 - 20 + 1, 298, 34 - 2));
}

// With border 2 the strips are 200 - 4 = 196 wide and lose 4 from their height, so head strip 2 of
// 8 becomes 4 high and head strip 1 of 5 becomes 1. Head strip 2 moves down by head strip 1's full
// 5, to top 7. Only the sides listed in borderLines get a border rect. The hot line is the bottom
// row, and the big line is the bottom two rows.
TEST(PanelPlan, HeadStripsBordersAndBottomLines)
{
    StripSettings s;
    s.width = 200;
    s.height = 50;
    s.borderWidth = 2;
    s.head2 = true;
    s.headHeight2 = 8;
    PanelPlan p = planPanel(s);
    EXPECT_EQ(p.head2, QRect(2, 2, 196, 4)) << "head strip 2 alone starts at the top";
    s.head1 = true;
    s.headHeight1 = 5;
    p = planPanel(s);
    EXPECT_EQ(p.head1, QRect(2, 2, 196, 1));
    EXPECT_EQ(p.head2, QRect(2, 7, 196, 4)) << "below head strip 1";

    s.borderLines = blLeft | blRight | blBottom;
    s.hotLine = true;
    s.bigLine = true;
    p = planPanel(s);
    EXPECT_TRUE(p.borderTop.isNull());
    EXPECT_EQ(p.borderLeft, QRect(0, 0, 2, 50));
    EXPECT_EQ(p.borderRight, QRect(198, 0, 2, 50));
    EXPECT_EQ(p.borderBottom, QRect(0, 48, 200, 2));
    EXPECT_EQ(p.hotLine, QRect(0, 49, 200, 1));
    EXPECT_EQ(p.bigLine, QRect(0, 48, 200, 2));
}

// Left to right puts the end colour (black) at x 0 and the start colour at the last pixel; right
// to left puts the start at x 0. Halves round to even: 0.5 becomes 0 and 1.5 becomes 2.
TEST(Gradient, EndsAreExactAndMixingRoundsHalfToEven)
{
    const QColor white(255, 255, 255), black(0, 0, 0);
    auto [l2rFirst, l2rLast] = gradientEnds(white, black, gpLeftToRight);
    EXPECT_EQ(gradientAt(l2rFirst, l2rLast, 0, 100), black) << "left edge has the end colour";
    EXPECT_EQ(gradientAt(l2rFirst, l2rLast, 99, 100), white);
    auto [r2lFirst, r2lLast] = gradientEnds(white, black, gpRightToLeft);
    EXPECT_EQ(gradientAt(r2lFirst, r2lLast, 0, 100), white);
    EXPECT_EQ(mixChannel(0, 1, 0.5), 0);
    EXPECT_EQ(mixChannel(0, 3, 0.5), 2);
}

// The check box's expected height is 120 less 2, less head strip 1's 5, less both footer strips'
// 34 + 22 = 56, less 1, which is 56. The tree button is 2 shorter and sits at 2, 7. The check box
// follows at x 22, right after the 20-wide button. Without the tree button, the check box moves to
// x 1.
TEST(BandControls, TreeButtonAndCheckBoxFitBetweenTheStrips)
{
    BandControlInput in;
    in.bandHeight = 120;
    in.borderWidth = 1;
    in.head1 = 5;
    in.foot1 = 34;
    in.foot2 = 22;
    in.bigLine = true;
    in.showTreeButton = true;
    in.showCheckBox = true;
    BandControlGeometry g = bandControlGeometry(in);
    EXPECT_EQ(g.treeButton, QRect(2, 7, 20, 120 - 2 - 5 - 56 - 1 - 2));
    EXPECT_EQ(g.checkBox, QRect(22, 6, 20, 120 - 2 - 5 - 56 - 1));
    in.showTreeButton = false;
    g = bandControlGeometry(in);
    EXPECT_TRUE(g.treeButton.isNull());
    EXPECT_EQ(g.checkBox.left(), 1);
}

}  // namespace
