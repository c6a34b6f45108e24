// A built tree of orders, parts and supplier prices: text filter and restore strips, keyword marking,
// summaries, check boxes, expand/collapse and the live refresh.

#include "GridFixture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kq;
using namespace gridtest;

namespace {

// Orders O1 (parts P1..P4, P1 with two prices) and O2 (part P5 with one price).
class OrderTree : public ::testing::Test {
protected:
    // Builds a three-level tree: 600 by 60 orders, 400 by 40 parts, and 190 by 20 prices placed at
    // x 400 beside their part.
    void SetUp() override
    {
        orders = makeTable(orderFields(), orderRows(2));
        parts = makeTable(partFields(), {
            {QStringLiteral("P1"), QStringLiteral("O1"), QStringLiteral("前刹车片"), 2, money("180.00")},
            {QStringLiteral("P2"), QStringLiteral("O1"), QStringLiteral("机油滤清器"), 1, money("35.50")},
            {QStringLiteral("P3"), QStringLiteral("O1"), QStringLiteral("空气滤芯"), 1, money("48.00")},
            {QStringLiteral("P4"), QStringLiteral("O1"), QStringLiteral("火花塞"), 4, money("22.25")},
            {QStringLiteral("P5"), QStringLiteral("O2"), QStringLiteral("雨刮片"), 2, money("39.90")},
        });
        prices = makeTable(priceFields(), {
            {QStringLiteral("Q1"), QStringLiteral("P1"), QStringLiteral("华东汽配"), money("175.00")},
            {QStringLiteral("Q2"), QStringLiteral("P1"), QStringLiteral("联众配件"), money("182.50")},
            {QStringLiteral("Q3"), QStringLiteral("P5"), QStringLiteral("华东汽配"), money("38.00")},
        });
        grid.resize(600, 100);
        // Spacing 10 sets both the first band's top and the gap before the next order.
        TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 600, 60), 10);
        m.ShowTreeBtn = true;
        m.showCheckBtn = true;
        // The height of the restore strip that a filter adds under a band whose children it hid,
        // as the filter test shows.
        m.ClickPanelHeight = 24;
        m.addLabel(QRect(50, 5, 120, 20)).kqFieldName = QStringLiteral("DocNum");
        m.addLabel(QRect(200, 5, 120, 20)).kqFieldName = QStringLiteral("Customer");
        // Records "key:flag"; the flag comes out 0 for a tick and 1 for an untick in the check
        // test.
        m.OnCheck = [this](TkqBand* b, bool per) { checks << QStringLiteral("%1:%2").arg(b->DataRecordGuid).arg(per); };
        TkqBandTemplate& p = m.subBand();
        p.DataSource = parts.get();
        p.KeyField = QStringLiteral("OrderID");
        p.KeyFieldParent = QStringLiteral("DocEntry");
        p.GuidField = QStringLiteral("DocEntry");
        p.BandLevel = 1;
        p.Width = 400;
        p.Height = 40;
        // With AutoHeightWihtSub the part's height follows its price bands; P1's two 20-high
        // prices make 40.
        p.AutoHeightWihtSub = true;
        p.ShowTreeBtn = true;
        p.showCheckBtn = true;
        p.addLabel(QRect(50, 5, 150, 20)).kqFieldName = QStringLiteral("PartName");
        LabelSpec& num = p.addLabel(QRect(210, 5, 40, 20));
        num.kqFieldName = QStringLiteral("Num");
        // Every level shares the same recorder, so one list shows the order in which checks
        // spread.
        p.OnCheck = m.OnCheck;
        TkqBandTemplate& q = p.subBand();
        q.DataSource = prices.get();
        q.KeyField = QStringLiteral("PartID");
        q.KeyFieldParent = QStringLiteral("DocEntry");
        q.GuidField = QStringLiteral("DatarowID");
        q.BandLevel = 2;
        // x 400 puts a price beside its part rather than below it, so prices take no vertical
        // space of their own.
        q.Left = 400;
        q.Width = 190;
        q.Height = 20;
        q.showCheckBtn = true;
        q.addLabel(QRect(25, 0, 100, 20)).kqFieldName = QStringLiteral("Supplier");
        q.OnCheck = m.OnCheck;
    }

    // Linear search of the built bands by key; returns nullptr when no band has that key.
    TkqBand* band(const QString& key) const
    {
        for (TkqBand* b : grid.bands())
            if (b->DataRecordGuid == key)
                return b;
        return nullptr;
    }
    // Keys come out in bands() order, which the expected lists show is depth-first: an order, then
    // each part followed by its prices.
    QStringList visibleKeys() const
    {
        QStringList out;
        for (TkqBand* b : grid.bands())
            if (!b->isHidden())
                out << b->DataRecordGuid;
        return out;
    }
    // Band tops in bands() order, compared before and after a collapse to prove the layout returns
    // exactly.
    QList<int> allTops() const
    {
        QList<int> out;
        for (TkqBand* b : grid.bands())
            out << b->y();
        return out;
    }

    std::unique_ptr<MemTable> orders, parts, prices;
    TkqPanelGrid grid;
    QStringList checks;
};

TEST_F(OrderTree, BuiltLayout)
{
    ASSERT_TRUE(grid.open()) << grid.lastError().toStdString();
    // O1 sits at the spacing, 10; P1 follows at 10 + 60 = 70.
    EXPECT_EQ(band(QStringLiteral("O1"))->pos(), QPoint(0, 10));
    EXPECT_EQ(band(QStringLiteral("P1"))->pos(), QPoint(0, 70));
    // Q1 and Q2 stack at 70 and 90 beside P1, filling its 40 of height.
    EXPECT_EQ(band(QStringLiteral("Q1"))->pos(), QPoint(400, 70));
    EXPECT_EQ(band(QStringLiteral("Q2"))->pos(), QPoint(400, 90));
    // P2, P3 and P4 follow at 110, 150 and 190, ending at 230; O2 is 10 below, at 240.
    EXPECT_EQ(band(QStringLiteral("P2"))->pos(), QPoint(0, 110));
    EXPECT_EQ(band(QStringLiteral("O2"))->pos(), QPoint(0, 240));
    EXPECT_EQ(band(QStringLiteral("Q3"))->height(), 40) << "the lone price grows to its part's height";
    EXPECT_FALSE(band(QStringLiteral("P1"))->treeButton()->isHidden());
    EXPECT_TRUE(band(QStringLiteral("P2"))->treeButton()->isHidden()) << "no prices, no tree button";
}

// The tree button and the check box are the band's first controls: its labels lie over them where they meet.
TEST_F(OrderTree, LabelsLieOverTheTreeButtonAndTheCheckBox)
{
    TkqBandTemplate& m = grid.gFirstBand();
    m.TreeBtnColor = QColor(0, 0, 255);
    // A red opaque strip across the band's bottom rows, from y 48 to 60, laid over the tree
    // button.
    LabelSpec& strip = m.addLabel(QRect(0, 48, 600, 12));
    strip.Transparent = false;
    strip.Color = QColor(255, 0, 0);
    ASSERT_TRUE(grid.open());
    grid.show();
    TkqBand* o1 = band(QStringLiteral("O1"));
    const QRect tree = o1->treeButton()->geometry();
    const QRect check = o1->CtlCheckBtn()->geometry();
    ASSERT_FALSE(o1->treeButton()->isHidden());
    ASSERT_FALSE(o1->CtlCheckBtn()->isHidden());
    ASSERT_TRUE(tree.intersects(strip.geometry)) << "the case needs the strip across the tree button";
    const QImage shown = o1->grab().toImage();
    // Row 54 is inside the strip, so the label's red must be painted above the button's blue.
    EXPECT_EQ(shown.pixelColor(tree.center().x(), 54), QColor(255, 0, 0)) << "the label over the tree button";
    EXPECT_EQ(shown.pixelColor(tree.center().x(), tree.top() + 2), QColor(0, 0, 255)) << "the tree button elsewhere";
    if (check.intersects(strip.geometry)) {
        // qMax(..., 49) picks a row that lies in both the strip and the check box.
        EXPECT_EQ(shown.pixelColor(check.center().x(), qMax(check.top(), 49)), QColor(255, 0, 0)) << "over the check box";
    }
}

TEST_F(OrderTree, FilterKeepsTheHitWithItsAncestorsAndOffersTheRestoreStrip)
{
    ASSERT_TRUE(grid.open());
    // The word occurs only in Q2's supplier, so the hit stays with its part P1 and its order O1.
    grid.DoFilter(QStringLiteral("联众"));
    EXPECT_EQ(visibleKeys(), (QStringList{QStringLiteral("O1"), QStringLiteral("P1"), QStringLiteral("Q2")}));
    TkqBand* o1 = band(QStringLiteral("O1"));
    // O1 grows by ClickPanelHeight to hold the restore strip under its own 60.
    EXPECT_EQ(o1->height(), 60 + 24);
    ASSERT_TRUE(o1->restoreStrip());
    EXPECT_FALSE(o1->restoreStrip()->isHidden());
    EXPECT_EQ(o1->restoreStrip()->Caption(), QStringLiteral("[ 显示所有信息 ]"));
    EXPECT_EQ(o1->restoreStrip()->geometry(), QRect(0, 60, 600, 24));
    // 10 + 84 = 94, and Q2 keeps its 20 offset from its part: 94 + 20 = 114.
    EXPECT_EQ(band(QStringLiteral("P1"))->y(), 94) << "right under the grown order band";
    EXPECT_EQ(band(QStringLiteral("Q2"))->y(), 114) << "re-stacked beside its part";
    // O2 moves up by the three hidden parts (120) less the restore strip (24).
    EXPECT_EQ(band(QStringLiteral("O2"))->y(), 240 - 120 + 24);
    EXPECT_TRUE(band(QStringLiteral("O2"))->isHidden());

    // The strip's click restores the order's bands and the ones after it.
    QTest::mouseClick(o1->restoreStrip(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(visibleKeys(), (QStringList{QStringLiteral("O1"), QStringLiteral("P1"), QStringLiteral("Q1"),
                                          QStringLiteral("Q2"), QStringLiteral("P2"), QStringLiteral("P3"),
                                          QStringLiteral("P4")}));
    // The strip's click returns O1 to 60, drops the strip and puts every band back at its built
    // top.
    EXPECT_EQ(o1->height(), 60);
    EXPECT_FALSE(o1->restoreStrip());
    EXPECT_EQ(band(QStringLiteral("P1"))->y(), 70);
    EXPECT_EQ(band(QStringLiteral("Q2"))->y(), 90);
    EXPECT_EQ(band(QStringLiteral("O2"))->y(), 240);
}

TEST_F(OrderTree, FilterHidingAWholeOrderClosesItsGapLessTwenty)
{
    ASSERT_TRUE(grid.open());
    // The word occurs only in P5's name, so all of O1 and its tree are hidden.
    grid.DoFilter(QStringLiteral("雨刮"));
    EXPECT_EQ(visibleKeys(), (QStringList{QStringLiteral("O2"), QStringLiteral("P5")}));
    // O1 (60 + spacing 10) and its four parts (4 x 40) are gone, less the 20 the filter keeps.
    EXPECT_EQ(band(QStringLiteral("O2"))->y(), 240 - (60 + 10 + 160 - 20));
    // O2 lands at 240 - 210 = 30, and P5 sits under O2's 60 plus its 24 restore strip.
    EXPECT_EQ(band(QStringLiteral("P5"))->y(), band(QStringLiteral("O2"))->y() + 60 + 24);
}

TEST_F(OrderTree, FilterWordsWithQuotesAndCommas)
{
    ASSERT_TRUE(grid.open());
    // The comma splits the words and the quotes hold the second as one word; only P4's name
    // contains a word, so P3 stays hidden.
    grid.DoFilter(QStringLiteral("火花塞,\"空气 \"\"滤芯\""));
    EXPECT_EQ(visibleKeys(), (QStringList{QStringLiteral("O1"), QStringLiteral("P4")}));
    // Splitting yields no words, and with no words every band is hidden.
    grid.DoFilter(QStringLiteral(" , "));
    EXPECT_TRUE(visibleKeys().isEmpty()) << "no words: nothing matches";
}

TEST_F(OrderTree, ExpandDuringAFilterShowsOnlyWhatStayedVisible)
{
    ASSERT_TRUE(grid.open());
    grid.DoFilter(QStringLiteral("联众"));
    TkqBand* o1 = band(QStringLiteral("O1"));
    // The first click folds O1, hiding P1 and Q2; the second shows only the bands that passed the
    // filter, not Q1 or P2 to P4.
    o1->DoCtlLBclick();
    EXPECT_EQ(visibleKeys(), (QStringList{QStringLiteral("O1")}));
    o1->DoCtlLBclick();
    EXPECT_EQ(visibleKeys(), (QStringList{QStringLiteral("O1"), QStringLiteral("P1"), QStringLiteral("Q2")}));
    // O2 returns to 144, the same place the filter gave it.
    EXPECT_EQ(band(QStringLiteral("O2"))->y(), 144);
}

TEST_F(OrderTree, MarkHighlightsTheNextHitAndOpensAFoldedParent)
{
    ASSERT_TRUE(grid.open());
    // The word occurs in P2's and P3's names; a new search highlights P2's label and marks P3, the
    // band after the hit.
    grid.Mark(nullptr, QStringLiteral("滤"), false);
    TkqDBLable* p2 = band(QStringLiteral("P2"))->labels().at(0);
    EXPECT_FALSE(p2->isTransparentBackground());
    EXPECT_EQ(p2->backgroundColour(), QColor(255, 128, 192));
    EXPECT_EQ(grid.markedBand(), band(QStringLiteral("P3")));
    // true resumes from the marked band, so the next hit is P3 and the mark moves on to P4.
    grid.Mark(nullptr, QStringLiteral("滤"), true);
    EXPECT_FALSE(band(QStringLiteral("P3"))->labels().at(0)->isTransparentBackground());
    EXPECT_EQ(grid.markedBand(), band(QStringLiteral("P4")));
    grid.Mark(nullptr, QStringLiteral("滤"), true);
    EXPECT_EQ(grid.markedBand(), band(QStringLiteral("P4"))) << "nothing further: nothing changes";

    // The cancel clears every highlight and the mark.
    grid.MarkCanel();
    EXPECT_TRUE(p2->isTransparentBackground());
    EXPECT_FALSE(grid.markedBand());

    TkqBand* p1 = band(QStringLiteral("P1"));
    p1->DoCtlLBclick();
    ASSERT_TRUE(band(QStringLiteral("Q2"))->isHidden());
    // Q2 is hidden under the folded P1; a hit there expands P1 so the highlighted label can be
    // seen.
    grid.Mark(nullptr, QStringLiteral("联众"), false);
    EXPECT_FALSE(band(QStringLiteral("Q2"))->isHidden()) << "the folded part opened for the hit";
    EXPECT_EQ(p1->TreeState, kqExtended);
    grid.Mark(nullptr, QString(), false);  // an empty word matches nothing
}

TEST_F(OrderTree, CollapseAndExpandMoveTheFollowingBands)
{
    ASSERT_TRUE(grid.open());
    const QList<int> built = allTops();
    TkqBand* o1 = band(QStringLiteral("O1"));
    // The folded O1 hides its four parts and their prices; O2 and its tree stay visible.
    o1->DoCtlLBclick();
    EXPECT_EQ(o1->TreeState, kqClose);
    EXPECT_EQ(visibleKeys(), (QStringList{QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("P5"),
                                          QStringLiteral("Q3")}));
    // O2 moves up by the four parts (160) and the spacing (10), to 70, right at O1's bottom.
    EXPECT_EQ(band(QStringLiteral("O2"))->y(), 240 - (240 - 70));
    EXPECT_EQ(grid.height(), band(QStringLiteral("Q3"))->y() + 40 + 21);
    o1->DoCtlLBclick();
    EXPECT_EQ(allTops(), built);

    // The last sub-band of an order moves the next order; the last order moves nothing.
    TkqBand* p4 = band(QStringLiteral("P4"));
    p4->DoCtlLBclick();
    // P4 has no prices, yet folding it moves O2 up by 10.
    EXPECT_EQ(band(QStringLiteral("O2"))->y(), 240 - 10);
    p4->DoCtlLBclick();
    band(QStringLiteral("O2"))->DoCtlLBclick();
    EXPECT_TRUE(band(QStringLiteral("P5"))->isHidden());
    EXPECT_TRUE(band(QStringLiteral("Q3"))->isHidden());
    band(QStringLiteral("O2"))->DoCtlLBclick();
    EXPECT_EQ(allTops(), built);

    // Collapsing a part hides its prices beside it: nothing below moves.
    band(QStringLiteral("P1"))->DoCtlLBclick();
    EXPECT_TRUE(band(QStringLiteral("Q1"))->isHidden());
    EXPECT_EQ(allTops(), built);
    // Expanding every band restores the hidden prices and leaves the layout as built.
    grid.TreeExtendedALL();
    EXPECT_EQ(allTops(), built);
    EXPECT_FALSE(band(QStringLiteral("Q1"))->isHidden());
}

TEST_F(OrderTree, CollapseCoversTheFooterStrips)
{
    TkqBandTemplate& m = grid.gFirstBand();
    // A taller order band with two footer strips, 34 and 22 high.
    m.Height = 120;
    m.style.FooterLine1 = true;
    m.style.FooterLineHeight1 = 34;
    m.style.FooterLine2 = true;
    m.style.FooterLineHeight2 = 22;
    ASSERT_TRUE(grid.open());
    TkqBand* o1 = band(QStringLiteral("O1"));
    TkqBand* o2 = band(QStringLiteral("O2"));
    const int subExtent = o2->y() - (o1->y() + o1->height());
    const int before = o2->y();
    o1->DoCtlLBclick();
    // A fold also covers the footer strips, so O2 moves up by the sub-band gap plus 34 + 22 = 56.
    EXPECT_EQ(o2->y(), before - (subExtent + 56));
    o1->DoCtlLBclick();
    EXPECT_EQ(o2->y(), before);
}

TEST_F(OrderTree, ChecksGoDownToDescendantsAndUpWhenAllSiblingsAre)
{
    TkqCheckBox all;
    // The all box is bound before open(), so it reflects whether every band is ticked.
    grid.setKqCheckBox(&all);
    ASSERT_TRUE(grid.open());
    band(QStringLiteral("P1"))->CtlCheckBtn()->click();
    // A tick reaches the clicked band first, then its descendants in tree order.
    EXPECT_EQ(checks, (QStringList{QStringLiteral("P1:0"), QStringLiteral("Q1:0"), QStringLiteral("Q2:0")}));
    EXPECT_TRUE(band(QStringLiteral("Q2"))->CtlCheckBtn()->Checked());
    EXPECT_FALSE(band(QStringLiteral("O1"))->CtlCheckBtn()->Checked()) << "the other parts are not ticked";
    checks.clear();
    for (const char* key : {"P2", "P3", "P4"})
        band(QString::fromLatin1(key))->CtlCheckBtn()->click();
    EXPECT_TRUE(band(QStringLiteral("O1"))->CtlCheckBtn()->Checked());
    // Once all four parts are ticked the order is ticked too, reported last.
    EXPECT_EQ(checks.last(), QStringLiteral("O1:0")) << "the order follows once every part is ticked";
    EXPECT_FALSE(all.Checked()) << "O2 is not ticked";

    checks.clear();
    band(QStringLiteral("Q3"))->CtlCheckBtn()->click();
    // Q3 is P5's only price and P5 is O2's only part, so a single tick climbs to O2, after which
    // every band is ticked and the all box follows.
    EXPECT_EQ(checks, (QStringList{QStringLiteral("Q3:0"), QStringLiteral("P5:0"), QStringLiteral("O2:0")}));
    EXPECT_TRUE(all.Checked());

    checks.clear();
    band(QStringLiteral("Q1"))->CtlCheckBtn()->click();
    // Unticking one price unticks its part and its order, reported upward, and clears the all box.
    EXPECT_EQ(checks, (QStringList{QStringLiteral("Q1:1"), QStringLiteral("P1:1"), QStringLiteral("O1:1")}));
    EXPECT_FALSE(all.Checked());
}

TEST_F(OrderTree, CheckAllTicksEveryRealBandAndNoTemplate)
{
    TkqCheckBox all;
    grid.setKqCheckBox(&all);
    ASSERT_TRUE(grid.open());
    QList<TkqBand*> senders;
    auto record = [&](TkqBand* b, bool) { senders << b; };
    // The handlers are swapped after open(), and the built bands still call the new ones.
    grid.gFirstBand().OnCheck = record;
    grid.gFirstBand().BSubBand->OnCheck = record;
    grid.gFirstBand().BSubBand->BSubBand->OnCheck = record;
    all.click();
    // One call per built band, ten in all, with no call for a template.
    EXPECT_EQ(senders.size(), grid.bands().size());
    for (TkqBand* b : senders)
        EXPECT_TRUE(grid.bands().contains(b));
    for (TkqBand* b : grid.bands())
        EXPECT_TRUE(b->CtlCheckBtn()->Checked());
    EXPECT_TRUE(all.Checked());
}

TEST_F(OrderTree, SummariesAreExactMoneyInTwoDecimals)
{
    TkqBandTemplate& m = grid.gFirstBand();
    auto sum = [&](TkqBandTemplate& t, TsumType type, const char* field, const char* caption, const char* tag) {
        LabelSpec& l = t.addLabel(QRect(0, 30, 150, 20));
        l.sumUsed = true;
        l.sumType = type;
        l.sumSubField = QString::fromLatin1(field);
        l.FieldCaption = QString::fromUtf8(caption);
        l.tags.ConstUserData1 = QString::fromLatin1(tag);
    };
    // 180.00 + 35.50 + 48.00 + 22.25 = 285.75 over O1's parts.
    sum(m, kqSum, "Price", "配件金额：", "partSum");
    sum(m, kqCount, "", "项目数量：", "count");
    // Counts O1's prices, Q1 and Q2, which gives 2.
    sum(m, kqSubsCount, "", "报价数：", "quotes");
    sum(m, kqSubsSum, "Quote", "报价合计：", "quoteSum");
    // Each part sums its own prices: P1 gives 175.00 + 182.50 = 357.50.
    sum(*m.BSubBand, kqSum, "Price", "", "priceSum");
    m.BSubBand->labels.last().sumSubField = QStringLiteral("Price");
    // kqSubsSum matches the part's label by its sumSubField tag.
    m.labels.last().sumSubField = QStringLiteral("Price");
    ASSERT_TRUE(grid.open());
    TkqBand* o1 = band(QStringLiteral("O1"));
    // A summary label shows its FieldCaption followed by the value; sums show two decimals, counts
    // none.
    EXPECT_EQ(o1->labelByTag(QStringLiteral("partSum"))->text(), QStringLiteral("配件金额：285.75"));
    EXPECT_EQ(o1->labelByTag(QStringLiteral("count"))->text(), QStringLiteral("项目数量：4"));
    EXPECT_EQ(o1->labelByTag(QStringLiteral("quotes"))->text(), QStringLiteral("报价数：2"));
    EXPECT_EQ(band(QStringLiteral("P1"))->labelByTag(QStringLiteral("priceSum"))->text(), QStringLiteral("357.50"));
    EXPECT_EQ(band(QStringLiteral("P2"))->labelByTag(QStringLiteral("priceSum"))->text(), QStringLiteral("0.00"))
        << "a part without prices shows a zero sum, not the label's internal name";
    // Adds the parts' price sums, 357.50 + 0 + 0 + 0.
    EXPECT_EQ(o1->labelByTag(QStringLiteral("quoteSum"))->text(), QStringLiteral("报价合计：357.50"));
    // sumValue keeps the exact Money, not just the formatted text.
    EXPECT_EQ(o1->labelByTag(QStringLiteral("partSum"))->sumValue, *Money::parse(u"285.75"));
}

TEST(Summaries, AddUpWithoutRoundingEachStep)
{
    auto orders = makeTable(orderFields(), orderRows(1));
    auto parts = makeTable(partFields(), {
        {QStringLiteral("P1"), QStringLiteral("O1"), QStringLiteral("垫片"), 1, money("1.0025")},
        {QStringLiteral("P2"), QStringLiteral("O1"), QStringLiteral("垫片"), 1, money("1.0025")},
    });
    TkqPanelGrid grid;
    grid.resize(300, 100);
    // Spacing 0, and one order whose two parts each carry a price of 1.0025.
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 300, 40), 0);
    LabelSpec& l = m.addLabel(QRect(0, 0, 100, 20));
    l.sumUsed = true;
    l.sumSubField = QStringLiteral("Price");
    TkqBandTemplate& p = m.subBand();
    p.DataSource = parts.get();
    p.KeyField = QStringLiteral("OrderID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.Width = 300;
    p.Height = 20;
    ASSERT_TRUE(grid.open());
    // 1.0025 + 1.0025 = 2.005, rounded half away from zero once; "1.00" + 1.0025 would have given "2.00".
    EXPECT_EQ(grid.firstBand()->labels().at(0)->text(), QStringLiteral("2.01"));
}

TEST_F(OrderTree, LiveRefreshAfterTheTableOpensAdjustsTheOrderSum)
{
    TkqBandTemplate& m = grid.gFirstBand();
    LabelSpec& s = m.addLabel(QRect(0, 30, 150, 20));
    s.sumUsed = true;
    s.sumSubField = QStringLiteral("Num");
    s.FieldCaption = QStringLiteral("件数：");
    m.BSubBand->UpdateOnDataSetChanged = true;
    // The grid builds itself when its master table opens.
    auto fresh = std::make_unique<MemTable>();
    // The table is empty and not yet loaded, so the grid has nothing to build until loadFrom
    // below.
    grid.setMasterDataSource(fresh.get());
    m.DataSource = fresh.get();
    fresh->loadFrom(orderFields(), orderRows(2));
    // Two orders, five parts and three prices make ten bands.
    ASSERT_EQ(grid.bands().size(), 10);
    ASSERT_TRUE(grid.liveRefreshOn());
    TkqDBLable* total = band(QStringLiteral("O1"))->labels().back();
    // O1's part quantities sum to 2 + 1 + 1 + 4 = 8, shown with two decimals.
    EXPECT_EQ(total->text(), QStringLiteral("件数：8.00"));

    // The build leaves the parts table filtered on the last order, so the filter must go off
    // before locating P1.
    parts->setFiltered(false);
    ASSERT_TRUE(parts->locate(QStringLiteral("DocEntry"), QStringLiteral("P1")));
    parts->fieldByName(QStringLiteral("Num")).setAsInteger(5);
    parts->post();
    // The post updates the total to 8 - 2 + 5 = 11, and P1's own Num label shows 5.
    EXPECT_EQ(total->text(), QStringLiteral("件数：11.00"));
    EXPECT_EQ(band(QStringLiteral("P1"))->labels().at(1)->text(), QStringLiteral("5"));

    // After open (the way forms rebuild) the refresh stays off.
    grid.close();
    ASSERT_TRUE(grid.open());
    EXPECT_FALSE(grid.liveRefreshOn());
    total = band(QStringLiteral("O1"))->labels().back();
    parts->setFiltered(false);
    ASSERT_TRUE(parts->locate(QStringLiteral("DocEntry"), QStringLiteral("P1")));
    parts->fieldByName(QStringLiteral("Num")).setAsInteger(7);
    parts->post();
    // After a plain open() the edit to 7 leaves the total at 11.
    EXPECT_EQ(total->text(), QStringLiteral("件数：11.00"));

    // Closing the master table clears the grid.
    fresh->close();
    EXPECT_TRUE(grid.bands().isEmpty());
}

TEST_F(OrderTree, LiveRefreshLeavesBandsWithoutARecordFieldAlone)
{
    TkqBandTemplate& m = grid.gFirstBand();
    LabelSpec& s = m.addLabel(QRect(0, 30, 150, 20));
    s.sumUsed = true;
    s.sumSubField = QStringLiteral("Num");
    m.BSubBand->UpdateOnDataSetChanged = true;
    // Without GuidField the part bands carry no key to match an edited record against.
    m.BSubBand->GuidField.clear();
    auto fresh = std::make_unique<MemTable>();
    grid.setMasterDataSource(fresh.get());
    m.DataSource = fresh.get();
    fresh->loadFrom(orderFields(), orderRows(2));
    ASSERT_TRUE(grid.liveRefreshOn());
    TkqBand* o1 = grid.firstBand();
    ASSERT_NE(o1, nullptr);
    TkqDBLable* total = o1->labels().back();
    ASSERT_EQ(total->text(), QStringLiteral("8.00"));

    // P3 is edited; without a record field no band can be told to be its band.
    parts->setFiltered(false);
    ASSERT_TRUE(parts->locate(QStringLiteral("DocEntry"), QStringLiteral("P3")));
    parts->fieldByName(QStringLiteral("Num")).setAsInteger(9);
    parts->post();
    // O1's first part band still shows P1's name and quantity 2, and the total stays at 8.
    EXPECT_EQ(o1->BSubBand->labels().at(0)->text(), QStringLiteral("前刹车片"));
    EXPECT_EQ(o1->BSubBand->labels().at(1)->text(), QStringLiteral("2"));
    EXPECT_EQ(total->text(), QStringLiteral("8.00"));
}

TEST_F(OrderTree, CloseFromABandsOwnHandlerIsSafe)
{
    // The handler destroys and rebuilds the very band whose click is running.
    grid.gFirstBand().events.OnClick = [this](QObject*) {
        grid.close();
        grid.open();
    };
    ASSERT_TRUE(grid.open());
    QPointer<TkqBand> first = grid.firstBand();
    first->DoClick();
    EXPECT_TRUE(first) << "freed later, not inside its own handler";
    // Until the deferred deletes are delivered the old band still exists, hidden.
    EXPECT_TRUE(first->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Delivering the posted DeferredDelete events frees the old band, and the grid holds the ten
    // rebuilt bands.
    EXPECT_FALSE(first);
    EXPECT_EQ(grid.bands().size(), 10);
}

}  // namespace
