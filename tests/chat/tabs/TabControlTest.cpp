// The tab control driven offscreen: current tab by setter, click and keyboard; the close button on the current
// tab; window buttons; owner-window moving; tab dragging; property couplings; a few painted pixels.

#include "TabControlFixture.h"

#include "tests/support/DialogDriver.h"

#include <QSignalSpy>
#include <QToolTip>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace kq;
using tabtest::TestTabs;

namespace {

struct Recorder {
    QStringList events;
    void attach(Tkqcustomtabcontrol& c)
    {
        QObject::connect(&c, &Tkqcustomtabcontrol::Onchange, [this] { events << QStringLiteral("change"); });
        QObject::connect(&c, &Tkqcustomtabcontrol::Onpagechange, [this] { events << QStringLiteral("pagechange"); });
        QObject::connect(&c, &Tkqcustomtabcontrol::Ontabclick, [this] { events << QStringLiteral("tabclick"); });
        c.Onchanging = [this](int i, bool&) { events << QStringLiteral("changing %1").arg(i); };
    }
};

}  // namespace

TEST(TabControl, TabindexSetter)
{
    TestTabs c;
    c.addTabs({"A", "B", "C"});
    Recorder r;
    r.attach(c);

    // Setting index 1 on a fresh three-tab control asks Onchanging first, then emits Onchange and
    // then Onpagechange, in exactly that order.
    c.setTabindex(1);
    EXPECT_EQ(c.Tabindex(), 1);
    EXPECT_EQ(r.events, (QStringList{QStringLiteral("changing 1"), QStringLiteral("change"), QStringLiteral("pagechange")}));

    r.events.clear();
    // Setting the index that is already current asks nothing and emits nothing, so the list
    // cleared just before stays empty.
    c.setTabindex(1);
    EXPECT_TRUE(r.events.isEmpty()) << "same index: no question, no change";

    // Index 5 lies outside the three tabs, and the expected result is -1, meaning no current tab,
    // without any Onchange.
    c.setTabindex(5);
    EXPECT_EQ(c.Tabindex(), -1);
    EXPECT_FALSE(r.events.contains(QStringLiteral("change")));

    // The index is reset to 0 before the list is cleared, so the events from this reset cannot
    // leak into the refusal check that follows.
    c.setTabindex(0);
    r.events.clear();
    // The refusing handler replaces the Recorder's but still records, so the expectation below
    // sees exactly one question and the index staying at 0.
    c.Onchanging = [&](int i, bool& allow) {
        r.events << QStringLiteral("changing %1").arg(i);
        allow = false;
    };
    c.setTabindex(2);
    EXPECT_EQ(c.Tabindex(), 0);
    EXPECT_EQ(r.events, QStringList{QStringLiteral("changing 2")});

    // Onchanging is cleared so no handler can be the reason for the refusal; only the disabled
    // state of tab 1 keeps the index at 0.
    c.tab(1).Enabled = false;
    c.Onchanging = nullptr;
    c.setTabindex(1);
    EXPECT_EQ(c.Tabindex(), 0) << "a disabled tab cannot become current";
}

// Visibility changes are followed by Invalidatetabs and Recalctabs so the layout sees them. Hiding
// current tab 1 moves to the next visible tab, 2. Hiding tab 2, with nothing visible after it,
// falls back to the previous visible tab, 0, because tab 1 is hidden too.
TEST(TabControl, HidingTheCurrentTabSelectsTheNextThenThePrevious)
{
    TestTabs c;
    c.addTabs({"A", "B", "C"});
    c.setTabindex(1);
    c.tab(1).Visible = false;
    c.Invalidatetabs();
    c.Recalctabs();
    EXPECT_EQ(c.Tabindex(), 2);
    c.tab(2).Visible = false;
    c.Invalidatetabs();
    c.Recalctabs();
    EXPECT_EQ(c.Tabindex(), 0);
}

// One keyboard-navigation case: the strip's orientation and sequence, the starting index (-1 for
// no current tab), the key pressed, the tabs disabled beforehand, the indices Onchanging refuses,
// and the index expected afterwards. The name becomes the gtest parameter name.
struct KeyCase {
    const char* name;
    Tkqtaborientation orientation;
    Tkqtabsequence sequence;
    int start;
    Qt::Key key;
    std::vector<int> disabled;
    std::vector<int> refused;
    int expected;
};

class TabKeys : public ::testing::TestWithParam<KeyCase> {};

// Each case builds four tabs A to D, applies the case's layout and restrictions, presses one key
// and checks the resulting index and how many tab clicks were reported.
TEST_P(TabKeys, StepToTheNextAllowedTab)
{
    const KeyCase& k = GetParam();
    TestTabs c;
    c.resize(400, 300);
    c.setTaborientation(k.orientation);
    c.setTabsequence(k.sequence);
    c.addTabs({"A", "B", "C", "D"});
    // The start index is set before any tab is disabled, so the setter's disabled-tab rule cannot
    // block the starting state.
    c.setTabindex(k.start);
    for (int i : k.disabled)
        c.tab(i).Enabled = false;
    int asked = 0;
    // Every question is counted, and a change is allowed unless its index is listed in refused.
    // For example, RefusedTriesNext starts at 0 with 1 and 2 refused: tabs 1, 2 and 3 are asked,
    // and it ends on 3.
    c.Onchanging = [&](int i, bool& allow) {
        ++asked;
        allow = std::find(k.refused.begin(), k.refused.end(), i) == k.refused.end();
    };
    QSignalSpy clicks(&c, &Tkqcustomtabcontrol::Ontabclick);
    QTest::keyClick(&c, k.key);
    EXPECT_EQ(c.Tabindex(), k.expected);
    // Ontabclick is expected exactly once when the index really moved, and never when the key left
    // it where it was.
    EXPECT_EQ(clicks.count(), k.expected != k.start ? 1 : 0);
    // With four tabs, at most four questions may be asked. AllRefusedStays asks 1, 2 and 3, then
    // stays on 0 instead of going round again.
    EXPECT_LE(asked, 4) << "every tab is asked at most once";
}

// With tabs on top, Right and Down go forward and Left goes back; the reverse sequence swaps them.
// With tabs on the left, Up goes forward and Right goes back. From 3, forward wraps to 0, and from
// 0 back wraps to 3. Home takes the first enabled tab, so with 0 disabled it lands on 1, or stays
// there when 1 is already current. Left tabs or the reverse sequence send Home to 3.
INSTANTIATE_TEST_SUITE_P(
    TabControl, TabKeys,
    ::testing::Values(
        KeyCase{"RightMovesForward", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 1, Qt::Key_Right, {}, {}, 2},
        KeyCase{"DownMovesForward", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 1, Qt::Key_Down, {}, {}, 2},
        KeyCase{"LeftMovesBack", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 1, Qt::Key_Left, {}, {}, 0},
        KeyCase{"ForwardWraps", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 3, Qt::Key_Right, {}, {}, 0},
        KeyCase{"BackwardWraps", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 0, Qt::Key_Left, {}, {}, 3},
        KeyCase{"ReverseSwapsArrows", Tkqtaborientation::Totop, Tkqtabsequence::Tsreverse, 1, Qt::Key_Left, {}, {}, 2},
        KeyCase{"LeftTabsUpMovesForward", Tkqtaborientation::Toleft, Tkqtabsequence::Tsstandard, 1, Qt::Key_Up, {}, {}, 2},
        KeyCase{"LeftTabsRightMovesBack", Tkqtaborientation::Toleft, Tkqtabsequence::Tsstandard, 1, Qt::Key_Right, {}, {}, 0},
        KeyCase{"SkipsDisabled", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 0, Qt::Key_Right, {1}, {}, 2},
        KeyCase{"RefusedTriesNext", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 0, Qt::Key_Right, {}, {1, 2}, 3},
        KeyCase{"AllRefusedStays", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 0, Qt::Key_Right, {}, {1, 2, 3}, 0},
        KeyCase{"NoCurrentAllRefusedStops", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, -1, Qt::Key_Right, {}, {0, 1, 2, 3}, -1},
        KeyCase{"NoCurrentBackwardTakesLast", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, -1, Qt::Key_Left, {}, {}, 3},
        KeyCase{"HomeSkipsDisabledFirst", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 3, Qt::Key_Home, {0}, {}, 1},
        KeyCase{"EndTakesLast", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 0, Qt::Key_End, {}, {}, 3},
        KeyCase{"HomeStopsAtCurrent", Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, 1, Qt::Key_Home, {0}, {}, 1},
        KeyCase{"LeftTabsHomeIsEnd", Tkqtaborientation::Toleft, Tkqtabsequence::Tsstandard, 1, Qt::Key_Home, {}, {}, 3},
        KeyCase{"ReverseHomeIsEnd", Tkqtaborientation::Totop, Tkqtabsequence::Tsreverse, 1, Qt::Key_Home, {}, {}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Clicks go to tab centres only after show and settle, because tabCenter depends on the laid-out
// geometry.
TEST(TabControl, ClickSelectsAndReportsTheClick)
{
    TestTabs c;
    c.resize(400, 200);
    c.addTabs({"Alpha", "Beta", "Gamma"});
    c.setTabindex(0);
    c.show();
    tabtest::settle();
    QSignalSpy clicks(&c, &Tkqcustomtabcontrol::Ontabclick);
    QSignalSpy changes(&c, &Tkqcustomtabcontrol::Onchange);

    QTest::mouseClick(&c, Qt::LeftButton, {}, c.tabCenter(2));
    EXPECT_EQ(c.Tabindex(), 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clicks.count(), 1);

    // A second click on the already current tab changes nothing but is still reported, which takes
    // the click count to 2.
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.tabCenter(2));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clicks.count(), 2) << "a click on the current tab is still a click";

    // A click on a disabled tab neither selects it nor counts as a click; the index stays 2 and
    // the click count stays 2.
    c.tab(1).Enabled = false;
    c.Invalidatetabs();
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.tabCenter(1));
    EXPECT_EQ(c.Tabindex(), 2);
    EXPECT_EQ(clicks.count(), 2);
}

// The point is taken from the old layout. The longer first caption then widens tab 0 over that
// point, so Tabatpos must use the new geometry without a paint in between.
TEST(TabControl, HitTestBeforeTheNextPaintUsesCurrentGeometry)
{
    TestTabs c;
    c.resize(400, 200);
    c.addTabs({"Alpha", "Beta"});
    const QPoint onBeta = c.tabCenter(1);
    c.tab(0).Caption = QStringLiteral("A much longer first caption");
    c.Invalidatetabs();  // no paint in between
    EXPECT_EQ(c.Tabatpos(onBeta.x(), onBeta.y()), 0);
}

TEST(TabControl, AListChangedWithoutInvalidatingIsStillSafe)
{
    TestTabs c;
    c.resize(400, 200);
    c.addTabs({"Alpha", "Beta", "Gamma"});
    const QPoint onGamma = c.tabCenter(2);
    // The entries are deleted from the data list directly, the higher index first so that index 1
    // still names Beta. No Invalidatetabs call follows.
    c.Tabdatalist().Delete(2);
    c.Tabdatalist().Delete(1);
    // Only Alpha remains, so the old Gamma point must hit no tab. The click and the grab
    // afterwards must also get through on the shortened list.
    EXPECT_EQ(c.Tabatpos(onGamma.x(), onGamma.y()), -1);
    QTest::mouseClick(&c, Qt::LeftButton, {}, onGamma);
    EXPECT_EQ(c.grab().size(), QSize(400, 200));
}

TEST(TabControl, CloseButtonOnTheCurrentTabClosesIt)
{
    TestTabs c;
    tabtest::configureChat(c);
    c.resize(600, 300);
    c.addTabs({"One", "Two", "Three"});
    c.setTabindex(1);
    c.show();
    tabtest::settle();
    // After the fixture's chat configuration and with tab 1 current, a visible close button is
    // expected. It is 15 by 13 and lies inside the current tab's rectangle.
    Tkqactivetabclosebutton* b = c.Activetabclosebutton();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    EXPECT_EQ(b->size(), QSize(15, 13));
    EXPECT_TRUE(c.Gettabrect(1).contains(b->geometry())) << "the button sits on the current tab";

    // (7, 6) lies inside the 15 by 13 button. A right click there removes nothing.
    QTest::mouseClick(b, Qt::RightButton, {}, QPoint(7, 6));
    EXPECT_EQ(c.removals, 0) << "only the left button closes";
    // The pointer is pressed inside, then moved to x = 40, past the button's 15-pixel width, and
    // released there, which must not close.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(7, 6));
    QTest::mouseMove(b, QPoint(40, 6));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 6));
    EXPECT_EQ(c.removals, 0) << "released outside: nothing";

    // A full left click calls the fixture's removal once. Two tabs remain, the current index lands
    // on 0 and "Three" shifts down to index 1.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, 6));
    EXPECT_EQ(c.removals, 1);
    ASSERT_EQ(c.Tabcount(), 2);
    EXPECT_EQ(c.Tabindex(), 0);
    EXPECT_EQ(c.tab(1).Caption, QStringLiteral("Three"));
}

TEST(TabControl, WindowButtons)
{
    QWidget window;
    // The control is a child covering a frameless window, so its window buttons act on that
    // window.
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(600, 400);
    TestTabs c(&window);
    tabtest::configureChat(c);
    c.setGeometry(0, 0, 600, 400);
    c.addTabs({"One"});
    window.show();
    tabtest::settle();

    QStringList order;
    // The handler records the window state at the moment Onmaxwin fires. The expected order, first
    // "while normal" and then "while maximised", shows the signal is emitted before each state
    // change.
    QObject::connect(&c, &Tkqcustomtabcontrol::Onmaxwin, [&] {
        order << (window.isMaximized() ? QStringLiteral("max signal while maximised") : QStringLiteral("max signal while normal"));
    });
    auto* maxButton = c.MaxWinButton();
    ASSERT_NE(maxButton, nullptr);
    EXPECT_EQ(maxButton->Buttontype(), WindowButtonType::Maximise);
    // Each click toggles the window and swaps the glyph: Maximise becomes Restore, then becomes
    // Maximise again.
    QTest::mouseClick(maxButton, Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(maxButton->Buttontype(), WindowButtonType::Restore);
    QTest::mouseClick(maxButton, Qt::LeftButton);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(maxButton->Buttontype(), WindowButtonType::Maximise);
    EXPECT_EQ(order, (QStringList{QStringLiteral("max signal while normal"), QStringLiteral("max signal while maximised")}));

    // The glyph follows a state change made elsewhere.
    window.showMaximized();
    // settle lets the state-change events from showMaximized and showNormal reach the control
    // before the glyph is read.
    tabtest::settle();
    EXPECT_EQ(maxButton->Buttontype(), WindowButtonType::Restore);
    window.showNormal();
    tabtest::settle();
    EXPECT_EQ(maxButton->Buttontype(), WindowButtonType::Maximise);

    QSignalSpy closes(&c, &Tkqcustomtabcontrol::Onfrmclose);
    // The pointer is pressed on the close button, moved to x = -20 left of it and released there,
    // which gives no Onfrmclose.
    QTest::mousePress(c.CloseButton(), Qt::LeftButton);
    QTest::mouseMove(c.CloseButton(), QPoint(-20, 5));
    QTest::mouseRelease(c.CloseButton(), Qt::LeftButton, {}, QPoint(-20, 5));
    EXPECT_EQ(closes.count(), 0) << "released outside the button";
    QTest::mouseClick(c.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(closes.count(), 1);
    // The signal's single argument is the close button itself, passed as a QObject pointer. The
    // window stays visible afterwards.
    EXPECT_EQ(closes.at(0).at(0).value<QObject*>(), c.CloseButton());
    EXPECT_TRUE(window.isVisible()) << "the control closes nothing itself";

    bool minimisedBefore = true;
    // The handler samples isMinimized when Onminwin fires; it reads false then, and true after the
    // click.
    QObject::connect(&c, &Tkqcustomtabcontrol::Onminwin, [&] { minimisedBefore = window.isMinimized(); });
    QTest::mouseClick(c.MinWinButton(), Qt::LeftButton);
    EXPECT_FALSE(minimisedBefore);
    EXPECT_TRUE(window.isMinimized());
}

// With no tabs at all, the close button still shows at 23 by 23 and still emits Onfrmclose on a
// click.
TEST(TabControl, WindowButtonsKeepTheirSizeWithoutTabs)
{
    TestTabs c;
    tabtest::configureChat(c);
    c.resize(600, 300);
    c.show();
    tabtest::settle();
    ASSERT_TRUE(c.CloseButton()->isVisible());
    EXPECT_EQ(c.CloseButton()->size(), QSize(23, 23));
    QSignalSpy closes(&c, &Tkqcustomtabcontrol::Onfrmclose);
    QTest::mouseClick(c.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(closes.count(), 1);
}

TEST(TabControl, DraggingMovesTheOwnerWindowUnlessLocked)
{
    // Both mouse buttons, each with and without Lockmove, run four times against a fresh window
    // and control.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        for (bool locked : {false, true}) {
            QWidget window;
            window.setWindowFlags(Qt::FramelessWindowHint);
            window.setGeometry(100, 100, 500, 300);
            TestTabs c(&window);
            c.setGeometry(0, 0, 500, 300);
            c.setLockmove(locked);
            c.addTabs({"One", "Two"});
            window.show();
            tabtest::settle();
            const QPoint start = window.pos();
            // (450, 10) lies in the strip to the right of the two short tabs, so the press starts
            // a window move rather than a tab drag.
            const QPoint empty(450, 10);  // strip, no tab
            QTest::mousePress(&c, button, {}, empty);
            // The move event is built by hand so that it reports the held button, which matters
            // for the right-button runs. The pointer moves 30 right and 20 down.
            QMouseEvent move(QEvent::MouseMove, QPointF(empty + QPoint(30, 20)), c.mapToGlobal(QPointF(empty + QPoint(30, 20))),
                             Qt::NoButton, button, {});
            QApplication::sendEvent(&c, &move);
            QTest::mouseRelease(&c, button, {}, empty + QPoint(30, 20));
            // When locked, the window must stay put. When unlocked, it must move by the pointer's
            // (30, 20) offset, for example from start to start + (30, 20).
            if (locked) {
                EXPECT_EQ(window.pos(), start) << int(button);
            } else {
                EXPECT_EQ(window.pos(), start + QPoint(30, 20)) << int(button);
            }
        }
    }
}

TEST(TabControl, DraggingATabMovesTheTabNotTheWindow)
{
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 600, 300);
    TestTabs c(&window);
    tabtest::configureChat(c);
    c.setGeometry(0, 0, 600, 300);
    c.addTabs({"One", "Two", "Three", "Four"});
    c.setTabindex(0);
    window.show();
    tabtest::settle();
    const QPoint start = window.pos();
    QSignalSpy order(&c, &Tkqcustomtabcontrol::Ontaborderchange);

    const QPoint from = c.tabCenter(0);
    const QPoint to = c.tabCenter(2);
    // The pointer is pressed on tab 0, moved 20 pixels, then moved onto tab 2's centre, which must
    // start a drag with drop target 2.
    QTest::mousePress(&c, Qt::LeftButton, {}, from);
    QTest::mouseMove(&c, from + QPoint(20, 0));
    QTest::mouseMove(&c, to);
    EXPECT_TRUE(c.Dragging());
    EXPECT_EQ(c.Droptarget(), 2);
    const QPolygon marker = c.Dropmarkerpolygon();
    ASSERT_FALSE(marker.isEmpty());
    // Trailing edge of the target (it lies after the current tab), pointing down at the strip.
    EXPECT_NEAR(marker.boundingRect().center().x(), c.Gettabrect(2).right(), 3);
    EXPECT_LE(marker.boundingRect().top(), c.Gettabrect(2).top());

    // The release records one move to 2. "One" now sits at index 2 and stays current, the window
    // does not move, one Ontaborderchange is emitted and the marker is cleared.
    QTest::mouseRelease(&c, Qt::LeftButton, {}, to);
    EXPECT_EQ(c.moves, std::vector<int>{2});
    EXPECT_EQ(c.tab(2).Caption, QStringLiteral("One"));
    EXPECT_EQ(c.Tabindex(), 2);
    EXPECT_EQ(window.pos(), start);
    ASSERT_EQ(order.count(), 1);
    EXPECT_TRUE(c.Dropmarkerpolygon().isEmpty());

    // Dropped on the current tab or on an empty part of the strip: nothing moves.
    for (QPoint target : {c.tabCenter(2) + QPoint(3, 0), QPoint(450, 12)}) {
        const QPoint f = c.tabCenter(2);
        QTest::mousePress(&c, Qt::LeftButton, {}, f);
        QTest::mouseMove(&c, f + QPoint(20, 0));
        QTest::mouseMove(&c, target);
        QTest::mouseRelease(&c, Qt::LeftButton, {}, target);
    }
    EXPECT_EQ(c.moves.size(), 1u);
}

TEST(TabControl, DragScrollTimerAndDirections)
{
    using O = Tkqtaborientation;
    using S = Tkqtabsequence;
    const QSize size(200, 100);
    struct Row {
        O o;
        S s;
        QPoint pos;
        int dir;
    };
    // A point past the strip's leading end gives -1, past its trailing end gives 1, and inside the
    // control gives 0, all in a 200 by 100 control. On top, x = -5 gives -1 and x = 205 gives 1,
    // and the reverse sequence flips -5 to 1. Left tabs give y = -5 as 1 and y = 105 as -1, right
    // tabs give the opposite, and the reverse sequence flips again.
    const Row rows[] = {
        {O::Totop, S::Tsstandard, {-5, 10}, -1},   {O::Totop, S::Tsstandard, {205, 10}, 1},
        {O::Totop, S::Tsstandard, {100, 10}, 0},   {O::Totop, S::Tsreverse, {-5, 10}, 1},
        {O::Tobottom, S::Tsstandard, {205, 90}, 1}, {O::Toleft, S::Tsstandard, {5, -5}, 1},
        {O::Toleft, S::Tsstandard, {5, 105}, -1},  {O::Toright, S::Tsstandard, {195, -5}, -1},
        {O::Toright, S::Tsstandard, {195, 105}, 1}, {O::Toright, S::Tsreverse, {195, 105}, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(dragScrollDirection(r.o, r.s, r.pos, size), r.dir) << int(r.o) << int(r.s) << r.pos.x() << r.pos.y();

    // A dragged tab held left of a scrolled single row scrolls it back: 400 ms first, then every 300 ms.
    TestTabs c;
    tabtest::configureSidePanel(c);
    c.setAllowtabdragging(true);
    c.resize(200, 120);
    // Six wide captions cannot fit in 200 pixels, so a scroller is needed. Making tab 5 current
    // scrolls the row, so firstInView is above 0.
    c.addTabs({"一二三四", "一二三四", "一二三四", "一二三四", "一二三四", "一二三四"});
    c.setTabindex(5);
    c.show();
    tabtest::settle();
    ASSERT_TRUE(c.Layout().scrollerNeeded());
    const int first = c.Layout().firstInView();
    ASSERT_GT(first, 0);
    QSignalSpy scrolled(&c, &Tkqcustomtabcontrol::Onscrolledtabs);
    const QPoint from = c.tabCenter(5);
    QTest::mousePress(&c, Qt::LeftButton, {}, from);
    // After a small move starts the drag, the pointer goes to (-10, 10), left of the control and
    // level with the strip.
    QTest::mouseMove(&c, from - QPoint(20, 0));
    QTest::mouseMove(&c, QPoint(-10, 10));
    ASSERT_TRUE(c.Dragging());
    ASSERT_NE(c.Dragscrolltimer(), nullptr);
    EXPECT_TRUE(c.Dragscrolltimer()->isActive());
    EXPECT_EQ(c.Dragscrolltimer()->interval(), 400);
    // The tick is called directly instead of waiting. After it, the interval drops from 400 to
    // 300, the row scrolls back by exactly one tab and one Onscrolledtabs is emitted.
    c.Dragscrolltick();
    EXPECT_EQ(c.Dragscrolltimer()->interval(), 300);
    EXPECT_EQ(c.Layout().firstInView(), first - 1);
    EXPECT_EQ(scrolled.count(), 1);
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(-10, 10));
    // Releasing the drag stops the scroll timer.
    EXPECT_FALSE(c.Dragscrolltimer()->isActive());
}

TEST(TabControl, ScrollerClicksAtPressTimingAndRelease)
{
    TestTabs c;
    tabtest::configureSidePanel(c);
    c.resize(200, 120);
    c.addTabs({"一二三四", "一二三四", "一二三四", "一二三四", "一二三四", "一二三四"});
    c.setTabindex(0);
    c.show();
    tabtest::settle();
    Tkqtabscroller* s = c.Scroller();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isVisible());
    // With tab 0 current, the true half (backward) is off and the false half (forward) is on.
    EXPECT_FALSE(c.Scrollerhalfenabled(true)) << "nothing before the first tab";
    EXPECT_TRUE(c.Scrollerhalfenabled(false));
    QSignalSpy forward(s, &Tkqtabscroller::Onuprightclick);
    // The point is 4 pixels in from the scroller's right edge at mid-height, inside the forward
    // half.
    const QPoint right(s->width() - 4, s->height() / 2);

    // A press only arms the 400 ms timer. Each tick clicks once and sets 100 ms, and the release
    // adds a final click, so three clicks scroll firstInView from 0 to 3.
    QTest::mousePress(s, Qt::LeftButton, {}, right);
    ASSERT_NE(s->Repeattimer(), nullptr);
    EXPECT_EQ(s->Repeattimer()->interval(), 400);
    EXPECT_EQ(forward.count(), 0) << "no click at the press";
    s->Timertick();
    EXPECT_EQ(s->Repeattimer()->interval(), 100);
    EXPECT_EQ(forward.count(), 1);
    s->Timertick();
    EXPECT_EQ(forward.count(), 2);
    QTest::mouseRelease(s, Qt::LeftButton, {}, right);
    EXPECT_EQ(forward.count(), 3) << "one more click at release";
    EXPECT_FALSE(s->Repeattimer()->isActive());
    EXPECT_EQ(c.Layout().firstInView(), 3);
    EXPECT_TRUE(c.Scrollerhalfenabled(true));

    // Pressed, moved off the half, released: no further click.
    QTest::mousePress(s, Qt::LeftButton, {}, right);
    // After the press, the pointer moves to x = 3 in the back half. Neither the tick nor the
    // release there adds a forward click, so the count stays at 3.
    QTest::mouseMove(s, QPoint(3, s->height() / 2));
    s->Timertick();
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(3, s->height() / 2));
    EXPECT_EQ(forward.count(), 3);

    // A plain click clicks once; the left half scrolls back.
    QSignalSpy back(s, &Tkqtabscroller::Ondownleftclick);
    // One plain click on the left half gives one Ondownleftclick, and firstInView moves from 3 to
    // 2.
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(3, s->height() / 2));
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(c.Layout().firstInView(), 2);
}

TEST(TabControl, PropertyCouplings)
{
    TestTabs c;
    // Turning the full frame off also turns the shadow off, and turning the shadow on turns the
    // full frame back on.
    c.setShowfullframe(false);
    EXPECT_FALSE(c.Showshadow());
    c.setShowshadow(true);
    EXPECT_TRUE(c.Showfullframe());

    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(pal);
    // A child starts out following its parent's Window colour (10, 20, 30). An explicit colour
    // clears that link, and re-enabling the link restores the parent's colour.
    TestTabs child(&parent);
    EXPECT_TRUE(child.Parentbackgroundcolor());
    EXPECT_EQ(child.Backgroundcolor(), QColor(10, 20, 30));
    child.setBackgroundcolor(QColor(1, 2, 3));
    EXPECT_FALSE(child.Parentbackgroundcolor());
    child.setParentbackgroundcolor(true);
    EXPECT_EQ(child.Backgroundcolor(), QColor(10, 20, 30));

    // The values read back are 0 for margin, height and width, 5 for row indent and overlap, 2 for
    // image margin, 6 for cut corner and 1 for the cache size.
    c.setMargin(-1);
    c.setTabheight(-3);
    c.setTabwidth(-1);
    c.setRowindent(-1);
    c.setRowoverlap(-1);
    c.setImagemargin(-1);
    c.setCutcornersize(-1);
    c.setTabregioncachesize(0);
    EXPECT_EQ(c.Margin(), 0);
    EXPECT_EQ(c.Tabheight(), 0);
    EXPECT_EQ(c.Tabwidth(), 0);
    EXPECT_EQ(c.Rowindent(), 5);
    EXPECT_EQ(c.Rowoverlap(), 5);
    EXPECT_EQ(c.Imagemargin(), 2);
    EXPECT_EQ(c.Cutcornersize(), 6);
    EXPECT_EQ(c.Tabregioncachesize(), 1);
}

TEST(TabControl, DataCaptionsCarryNoAccelerator)
{
    // Datacaption doubles each ampersand, so "A&B" becomes "A&&B", shows a literal ampersand and
    // carries no accelerator.
    EXPECT_EQ(Tkqcustomtabcontrol::Datacaption(QStringLiteral("A&B 汽配")), QStringLiteral("A&&B 汽配"));
    EXPECT_TRUE(mnemonicChar(Tkqcustomtabcontrol::Datacaption(QStringLiteral("A&B"))).isNull());
}

TEST(TabControl, PaintedPixels)
{
    TestTabs c;
    tabtest::configureChat(c);
    c.setShowclosebutton(false);
    c.setShowmaxwinbutton(false);
    c.setShowminwinbutton(false);
    c.resize(500, 200);
    c.addTabs({"One", "Two", "Three"});
    // Every tab gets the same white colour, so the card colour checked below is white whichever
    // tab is current.
    const QColor page(255, 255, 255);
    for (int i = 0; i < 3; ++i)
        c.tab(i).Color = page;
    // Tab 2 carries Msghint; its marker colour is expected 4 pixels from the tab's left and 3 from
    // its top.
    c.tab(2).Msghint = true;
    c.setTabindex(0);
    c.show();
    tabtest::settle();
    const QImage img = c.grab().toImage();

    // The top-left pixel is compared with the colour that ui::bgrColor builds from the given
    // value.
    EXPECT_EQ(img.pixelColor(0, 0), ui::bgrColor(15314812)) << "background gradient starts with the background colour";
    EXPECT_EQ(img.pixelColor(250, 120), page) << "the card takes the current tab's colour";
    EXPECT_EQ(img.pixelColor(c.Gettabrect(0).center().x(), c.Gettabrect(0).top() + 3), page);
    const QRect hinted = c.Gettabrect(2);
    EXPECT_EQ(img.pixelColor(hinted.left() + 4, hinted.top() + 3), QColor(250, 205, 131)) << "message-hint marker";
    const QColor outline = c.Stripframecolor();
    // At x = 250 the row's top line is the frame colour, but at the current tab's centre it is the
    // page colour, where the tab joins the card.
    EXPECT_EQ(img.pixelColor(250, c.Getrowrect(0).top()), outline) << "card frame along the tabs";
    const QRect current = c.Gettabrect(0);
    EXPECT_EQ(img.pixelColor(current.center().x(), c.Getrowrect(0).top()), page) << "the current tab opens into the card";
    // Shadow: the last two columns blend the background toward black.
    const QColor shadowed = img.pixelColor(499, 100);
    EXPECT_LT(shadowed.lightness(), img.pixelColor(499, 10).lightness() + 1);
    EXPECT_EQ(img.pixelColor(497, 100), outline);
}

TEST(TabControl, AcceleratorSelectsTheFirstEnabledVisibleTab)
{
    TestTabs c;
    c.resize(400, 200);
    // "A&&B" has no accelerator, so Alt+B matches "&Bills" first and "&Back orders" second.
    c.addTabs({"&Orders", "&Bills", "A&&B", "&Back orders"});
    c.setTabindex(0);
    c.show();
    // The Alt key is sent only once the window is confirmed active.
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    tabtest::settle();
    QSignalSpy clicks(&c, &Tkqcustomtabcontrol::Ontabclick);
    QTest::keyClick(&c, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(c.Tabindex(), 1);
    EXPECT_EQ(clicks.count(), 1);
    // With Bills disabled and the index back at 0, Alt+B passes over tabs 1 and 2 to "&Back
    // orders" at 3.
    c.tab(1).Enabled = false;
    c.Invalidatetabs();
    c.setTabindex(0);
    QTest::keyClick(&c, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(c.Tabindex(), 3) << "the disabled tab passes the key on";
}

TEST(TabControl, TabHintsFollowThePointer)
{
    TestTabs c;
    c.resize(400, 200);
    c.addTabs({"One", "Two"});
    c.tab(1).Hint = QStringLiteral("共 3 条新消息");
    c.setHint(QStringLiteral("会话"));
    c.setTabhints(true);
    c.show();
    tabtest::settle();
    // Hintat is queried directly instead of showing a tooltip. A tab returns its own Hint, an
    // empty part of the strip returns nothing and the card returns the control's hint.
    auto tipAt = [&](QPoint pos) { return c.Hintat(pos); };
    EXPECT_EQ(tipAt(c.tabCenter(1)), QStringLiteral("共 3 条新消息"));
    EXPECT_EQ(tipAt(QPoint(300, 10)), QString()) << "an empty part of the strip shows no hint";
    EXPECT_EQ(tipAt(QPoint(200, 150)), QStringLiteral("会话")) << "the card shows the control's own hint";
    // With Tabhints off, a tab falls back to the control's own hint.
    c.setTabhints(false);
    EXPECT_EQ(tipAt(c.tabCenter(1)), QStringLiteral("会话"));
}

TEST(TabControl, AFailingHandlerDoesNotEscapeTheEventLoop)
{
    TestTabs c;
    c.resize(400, 200);
    c.addTabs({"One", "Two"});
    c.setTabindex(0);
    c.show();
    tabtest::settle();
    // Onchanging throws on every question. The click must neither let the exception escape QTest
    // nor change the index.
    c.Onchanging = [](int, bool&) { throw std::runtime_error("page refused to open"); };
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.tabCenter(1));
    EXPECT_EQ(c.Tabindex(), 0);
    c.Onchanging = nullptr;
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.tabCenter(1));
    EXPECT_EQ(c.Tabindex(), 1) << "the control still works afterwards";
}

TEST(TabControl, ImagesWidenTabsAndArePainted)
{
    TestTabs c;
    c.setTabstyle(Tkqtabstyle::Tssquarecorners);
    c.resize(400, 200);
    c.addTabs({"Conversation one", "Conversation two"});
    // The width is measured before any image is set. A 16-pixel image on tab 1 must widen it by
    // exactly 16.
    const int plain = c.Gettabrect(1).width();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    c.setImages({red});
    c.tab(1).Imageindex = 0;
    c.Invalidatetabs();
    EXPECT_EQ(c.Gettabrect(1).width(), plain + 16);
    c.show();
    tabtest::settle();
    const QImage img = c.grab().toImage();
    const QRect r = c.Gettabrect(1);
    // The scan covers the first 30 pixels of tab 1's middle row and stops at the first pure red
    // pixel.
    bool sawRed = false;
    for (int x = r.left(); x < r.left() + 30 && !sawRed; ++x)
        sawRed = img.pixelColor(x, r.center().y()) == QColor(Qt::red);
    EXPECT_TRUE(sawRed);
}

TEST(TabControl, MenuButtonListsTheVisibleTabsAndSelects)
{
    TestTabs c;
    c.resize(400, 200);
    c.setShowmenubutton(true);
    c.addTabs({"Orders", "Bills", "Hidden", "Accounts"});
    // Hidden tab 2 must be left out of the menu, leaving three actions in alphabetical order.
    c.tab(2).Visible = false;
    c.setTabindex(3);
    c.show();
    tabtest::settle();
    ASSERT_NE(c.MenuButton(), nullptr);
    EXPECT_TRUE(c.MenuButton()->isVisible());
    // Preparemenu fills the menu on demand. "Accounts" comes first and is checked as current tab
    // 3. Triggering "Bills" selects index 1.
    c.MenuButton()->Preparemenu();
    const QList<QAction*> actions = c.MenuButton()->Menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Accounts"));
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Bills"));
    actions[1]->trigger();
    EXPECT_EQ(c.Tabindex(), 1);
}

TEST(TabControl, OnlyAClickOnTheCurrentTabTakesTheFocus)
{
    QWidget window;
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    TestTabs c(&window);
    c.setGeometry(0, 0, 400, 200);
    c.addTabs({"One", "Two"});
    c.setTabindex(0);
    window.resize(400, 260);
    other->setGeometry(0, 210, 400, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus starts on another widget. Clicking a non-current tab switches tabs but leaves focus
    // there; a second click, now on the current tab, takes the focus.
    other->setFocus();
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.tabCenter(1));
    EXPECT_EQ(c.Tabindex(), 1);
    EXPECT_TRUE(other->hasFocus()) << "changing conversations leaves the focus where it was";
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.tabCenter(1));
    EXPECT_TRUE(c.hasFocus());
}

TEST(TabControl, ScrollerHalvesFollowOrientationAndSequence)
{
    // At the start of a scrolled row the back half (something before) is off and the forward half (something after)
    // is on.
    struct Row {
        Tkqtaborientation o;
        Tkqtabsequence s;
        bool downleftUsesRuleA;
    };
    const Row rows[] = {{Tkqtaborientation::Totop, Tkqtabsequence::Tsstandard, true},
                        {Tkqtaborientation::Toleft, Tkqtabsequence::Tsstandard, true},
                        {Tkqtaborientation::Toright, Tkqtabsequence::Tsstandard, false},
                        {Tkqtaborientation::Totop, Tkqtabsequence::Tsreverse, false},
                        {Tkqtaborientation::Toright, Tkqtabsequence::Tsreverse, true}};
    for (const Row& r : rows) {
        TestTabs c;
        c.setTaborientation(r.o);
        c.setTabsequence(r.s);
        c.resize(200, 200);
        // Six captions do not fit in 200 pixels. The control is never shown, so the layout must
        // come from Layout() on demand.
        c.addTabs({"Conversation", "Conversation", "Conversation", "Conversation", "Conversation", "Conversation"});
        c.setTabindex(0);
        ASSERT_TRUE(c.Layout().scrollerNeeded());
        ASSERT_EQ(c.Layout().firstInView(), 0);
        EXPECT_EQ(c.Scrollerhalfenabled(true), !r.downleftUsesRuleA) << int(r.o) << int(r.s);
        EXPECT_EQ(c.Scrollerhalfenabled(false), r.downleftUsesRuleA) << int(r.o) << int(r.s);
    }
}

TEST(TabControl, PaintHooksOverrideTheirPart)
{
    TestTabs c;
    c.setTabstyle(Tkqtabstyle::Tssquarecorners);
    c.resize(400, 200);
    c.addTabs({"Alpha", "Beta"});
    c.setTabindex(0);
    std::vector<int> cardRows;
    // Each hook sets handled, so its own painting replaces the default for that part. The card
    // hook also records every row it is asked to paint.
    c.Onpaintcardbackground = [&](QPainter& p, int row, const QRect& r, bool& handled) {
        cardRows.push_back(row);
        p.fillRect(r, QColor(0, 160, 0));
        handled = true;
    };
    std::vector<std::pair<int, Tkqtextstyle>> asked;
    c.Ongettextcolor = [&](int i, Tkqtextstyle style, QColor& color, bool& handled) {
        asked.emplace_back(i, style);
        color = QColor(200, 0, 0);
        handled = true;
    };
    c.Onpaintbackground = [](QPainter& p, const QRect& r, bool& handled) {
        p.fillRect(r, QColor(0, 0, 90));
        handled = true;
    };
    c.show();
    tabtest::settle();
    // The rows recorded while showing are cleared, so only the grab's paint is checked.
    cardRows.clear();
    const QImage img = c.grab().toImage();
    // (200, 150) lies in the card and must be green; (395, 5) lies in the strip past both tabs and
    // must be the dark blue background.
    EXPECT_EQ(img.pixelColor(200, 150), QColor(0, 160, 0));
    EXPECT_EQ(img.pixelColor(395, 5), QColor(0, 0, 90));
    EXPECT_EQ(cardRows, std::vector<int>{0}) << "a single row draws only the card of row 0";
    // Text colours must be asked for tab 0 as selected and tab 1 as unselected.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(std::count(asked.begin(), asked.end(), std::make_pair(0, Tkqtextstyle::Tsselected)) >= 1);
    EXPECT_TRUE(std::count(asked.begin(), asked.end(), std::make_pair(1, Tkqtextstyle::Tsunselected)) >= 1);
    bool sawRedText = false;
    const QRect beta = c.Gettabrect(1);
    // Any strongly red, weakly green pixel in Beta's rectangle counts as the hook's red text,
    // which leaves room for antialiased edges.
    for (int y = beta.top(); y <= beta.bottom() && !sawRedText; ++y)
        for (int x = beta.left(); x <= beta.right() && !sawRedText; ++x)
            sawRedText = img.pixelColor(x, y).red() > 150 && img.pixelColor(x, y).green() < 100;
    EXPECT_TRUE(sawRedText);
}

TEST(TabControl, CardsOfFartherRowsArePaintedBehindNearerTabs)
{
    TestTabs c;
    tabtest::configureChat(c);
    c.resize(400, 200);
    c.addTabs({"Conversation 1", "Conversation 2", "Conversation 3", "Conversation 4", "Conversation 5",
               "Conversation 6", "Conversation 7", "Conversation 8"});
    // Eight captions in 400 pixels make three rows. The card hook leaves handled untouched, so the
    // default painting still runs.
    c.setTabindex(7);
    std::vector<int> order;
    c.Onpaintcardbackground = [&](QPainter&, int row, const QRect&, bool&) { order.push_back(row); };
    c.show();
    tabtest::settle();
    ASSERT_EQ(c.Layout().rowCount(), 3);
    order.clear();
    c.grab();
    // Cards are painted farthest row first, 2, 1 and then 0, so nearer rows cover them.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST(TabControl, AcceleratorUnderlineOnlyWithKeyboardCues)
{
    TestTabs c;
    c.setTabstyle(Tkqtabstyle::Tssquarecorners);
    c.setShowfocusrect(false);  // keep the content box still, so only the underline can differ
    c.resize(400, 120);
    c.addTabs({"&Orders", "Bills"});
    c.setTabindex(1);
    c.show();
    tabtest::settle();
    const QRect tab = c.Gettabrect(0);
    // Tab 0 is captured unselected before any keyboard use, so no underline shows.
    const QImage before = c.grab(tab).toImage();
    ASSERT_FALSE(c.Keyboardcues());
    QTest::keyClick(&c, Qt::Key_Right);  // to tab 0 by wrapping; cues come on with the keyboard
    ASSERT_TRUE(c.Keyboardcues());
    // Going back to tab 1 makes tab 0 unselected again, so the two images differ only by the
    // keyboard cues.
    c.setTabindex(1);
    tabtest::settle();
    const QImage after = c.grab(tab).toImage();
    EXPECT_NE(before, after) << "the accelerator letter is underlined once the keyboard was used";

    TestTabs plain;
    plain.setTabstyle(Tkqtabstyle::Tssquarecorners);
    plain.setShowfocusrect(false);
    plain.resize(400, 120);
    plain.addTabs({"A&&B", "Bills"});
    plain.setTabindex(1);
    plain.show();
    tabtest::settle();
    const QImage ampBefore = plain.grab(plain.Gettabrect(0)).toImage();
    QTest::keyClick(&plain, Qt::Key_Right);
    plain.setTabindex(1);
    tabtest::settle();
    // With "A&&B", the same key sequence must leave tab 0's pixels unchanged, because a doubled
    // ampersand marks no letter.
    EXPECT_EQ(ampBefore, plain.grab(plain.Gettabrect(0)).toImage()) << "a doubled ampersand underlines nothing";
}
