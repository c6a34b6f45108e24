// Base panels, band controls and the scroll box, driven offscreen.

#include "GridFixture.h"
#include "tests/support/TimeScale.h"
#include "controls/panelgrid/kqPanelGrid.Animation.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"

#include <QLabel>
#include <QMap>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace kq;
using namespace gridtest;

namespace {

// Grabs the widget through its own paint path into a pixmap and converts it to a QImage, so the
// tests can read single pixels with pixelColor.
QImage render(QWidget& w)
{
    return w.grab().toImage();
}

// The mouse moving over a band, with no button down, at a point of the band.
void moveMouse(QWidget& band, QPoint pos)
{
    // Both buttons are Qt::NoButton, so this is a plain hover move. The global point comes from
    // mapToGlobal, so the local and global positions agree.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(band.mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move at once, so it needs no real cursor or event loop. The band's
    // hover state can be checked on the next line.
    QCoreApplication::sendEvent(&band, &move);
}

// The panel reports a border width of 0 until it is painted and 1 afterwards. The pixels show a
// one-pixel line: x=0 is red and x=1 is already the white fill on the left edge, and (30,0) is red
// on the top edge.
TEST(BasePanel, ZeroBorderWidthPaintsAsOneAndReadsBackOne)
{
    TkqBasePanel panel;
    panel.resize(60, 30);
    panel.style().Color = QColor(255, 255, 255);
    panel.style().BorderLine = blLeft | blTop;
    panel.style().BorderColor = QColor(255, 0, 0);
    EXPECT_EQ(panel.BorderLineWidthkq(), 0);
    const QImage img = render(panel);
    EXPECT_EQ(panel.BorderLineWidthkq(), 1);
    EXPECT_EQ(img.pixelColor(0, 15), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(1, 15), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(30, 0), QColor(255, 0, 0));
}

// The default direction starts from the end colour: x=0 is black (end) and x=49 is white (start).
// gpRightToLeft reverses this. A zero-width panel must paint without a fatal failure.
TEST(BasePanel, GradientEndsAndZeroWidth)
{
    TkqBasePanel panel;
    panel.resize(50, 10);
    panel.style().Gradient = true;
    panel.style().GradientStartColor = QColor(255, 255, 255);
    panel.style().GradientEndColor = QColor(0, 0, 0);
    QImage img = render(panel);
    EXPECT_EQ(img.pixelColor(0, 5), QColor(0, 0, 0)) << "left to right starts with the end colour";
    EXPECT_EQ(img.pixelColor(49, 5), QColor(255, 255, 255));
    panel.style().GradientPosition = gpRightToLeft;
    img = render(panel);
    EXPECT_EQ(img.pixelColor(0, 5), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(49, 5), QColor(0, 0, 0));
    panel.resize(0, 10);
    EXPECT_NO_FATAL_FAILURE(render(panel));
}

// A press grows the panel by 2 pixels on each side, from (20,20,100,50) to (18,18,104,54). It also
// swaps the start colour with the on-click colour. Release undoes both, and hovering swaps start
// and end.
TEST(BasePanel, PressAndHoverAreStatesThatAlwaysUndo)
{
    QWidget host;
    host.resize(300, 200);
    auto* panel = new TkqCustomPanel(&host);
    panel->setGeometry(20, 20, 100, 50);
    panel->style().ClickColorChange = true;
    panel->style().GradientStartColor = QColor(1, 1, 1);
    panel->style().GradientEndColor = QColor(2, 2, 2);
    panel->style().GradientOnClickColor = QColor(3, 3, 3);
    host.show();

    // A press at (5,5) with no modifiers: ClickColorChange is on, so the click colour is taken in
    // and the start colour is held in GradientOnClickColor.
    panel->DoMouseDown(Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panel->geometry(), QRect(18, 18, 104, 54));
    EXPECT_EQ(panel->GradientStartColor(), QColor(3, 3, 3));
    EXPECT_EQ(panel->GradientOnClickColor(), QColor(1, 1, 1));
    // A leave between press and release used to leave the colours swapped for good.
    panel->DoMouseEnter();
    panel->DoMouseLeave();
    // The release must restore the geometry and all three colours, even though a hover pair came
    // between the press and the release.
    panel->doMouseUp(Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panel->geometry(), QRect(20, 20, 100, 50));
    EXPECT_EQ(panel->GradientStartColor(), QColor(1, 1, 1));
    EXPECT_EQ(panel->GradientEndColor(), QColor(2, 2, 2));
    EXPECT_EQ(panel->GradientOnClickColor(), QColor(3, 3, 3));

    // Hover swaps the start and end colours: start 2, end 1.
    panel->DoMouseEnter();
    EXPECT_EQ(panel->GradientStartColor(), QColor(2, 2, 2));
    EXPECT_EQ(panel->GradientEndColor(), QColor(1, 1, 1));
    panel->DoMouseEnter();  // a child passing its hover on again changes nothing
    // One leave after two enters already restores the colours, so a repeated enter is not counted
    // as a second swap.
    panel->DoMouseLeave();
    panel->DoMouseEnter();
    panel->DoMouseLeave();
    EXPECT_EQ(panel->GradientStartColor(), QColor(1, 1, 1));
    EXPECT_EQ(panel->GradientEndColor(), QColor(2, 2, 2));
}

// The bottom row (y=19 of a 20-high panel) shows BottomLimeColor only when BottomLime is set and
// the panel is hovered. Otherwise it shows the fill colour.
TEST(BasePanel, HotLineOnlyWhileHoveredAndEnabled)
{
    TkqCustomPanel panel;
    panel.resize(40, 20);
    panel.style().Color = QColor(255, 255, 255);
    panel.style().BottomLimeColor = QColor(0, 0, 255);
    panel.DoMouseEnter();
    EXPECT_EQ(render(panel).pixelColor(10, 19), QColor(255, 255, 255)) << "BottomLime off";
    panel.style().BottomLime = true;
    EXPECT_EQ(render(panel).pixelColor(10, 19), QColor(0, 0, 255));
    panel.DoMouseLeave();
    EXPECT_EQ(render(panel).pixelColor(10, 19), QColor(255, 255, 255));
}

// The label's text is its FieldCaption followed by the row's VIN value. With ParentHot set,
// hovering the label makes the band hot, which paints the band's bottom row (y=39) in the band's
// BottomLimeColor at x=300, well away from the label.
TEST(BandControls, LabelShowsCaptionThenValueAndParentHotLightsTheBand)
{
    auto orders = makeTable(orderFields(), orderRows(1));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    m.style.Color = QColor(255, 255, 255);
    m.style.BottomLime = true;
    m.style.BottomLimeColor = QColor(255, 0, 0);
    LabelSpec& vin = m.addLabel(QRect(10, 5, 250, 20));
    vin.kqFieldName = QStringLiteral("VIN");
    vin.FieldCaption = QStringLiteral("车架号码：");
    vin.ParentHot = true;
    vin.FontColor = QColor(0, 0, 128);
    ASSERT_TRUE(grid.open());
    // The label is read from the built band, not from the template spec: open() turns each
    // LabelSpec into a TkqDBLable on every band.
    TkqBand* b = grid.firstBand();
    TkqDBLable* l = b->labels().at(0);
    EXPECT_EQ(l->text(), QStringLiteral("车架号码：LSVAB4180E2000001"));

    moveMouse(*b, l->geometry().center());
    EXPECT_EQ(b->hoveredLabel(), l);
    EXPECT_TRUE(b->isHot());
    EXPECT_EQ(render(*b).pixelColor(300, 39), QColor(255, 0, 0));
    EXPECT_EQ(l->textColour(), QColor(0, 0, 128)) << "the label keeps its colour";
    // (300,30) lies below the label's rectangle (10,5,250,20). The hover moves off the label, and
    // the band stops being hot.
    moveMouse(*b, QPoint(300, 30));
    EXPECT_EQ(b->hoveredLabel(), nullptr);
    EXPECT_FALSE(b->isHot()) << "off the label, on a band the mouse is not really over";
}

// "<b>12</b>" must be shown literally, so the label forces Qt::PlainText instead of letting the
// text be detected as rich text.
TEST(BandControls, LabelShowsMarkupAsPlainText)
{
    TkqDBLable l;
    l.FieldValue = QStringLiteral("<b>12</b>");
    l.refreshCaption();
    EXPECT_EQ(l.textFormat(), Qt::PlainText);
}

// setChecked and setState change the state without emitting OnKqClick. A real click emits it once,
// and the handler already reads the new state.
TEST(BandControls, CheckBoxReportsOnlyTheUsersToggles)
{
    TkqCheckBox box;
    QList<bool> seen;
    QObject::connect(&box, &TkqCheckBox::OnKqClick, [&] { seen << box.Checked(); });
    box.setChecked(true);
    box.setState(Qt::Unchecked);
    EXPECT_TRUE(seen.isEmpty());
    box.show();
    // The click lands 5 pixels from the left at half height, on the box's indicator side.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    EXPECT_EQ(seen, QList<bool>{true}) << "once, with the new state already visible";

    // From Unchecked with AllowGrayed, each click() goes Unchecked → PartiallyChecked → Checked →
    // Unchecked. After three clicks the box is back to unchecked.
    box.setChecked(false);
    box.setAllowGrayed(true);
    QList<Qt::CheckState> states;
    for (int i = 0; i < 3; ++i) {
        box.click();
        states << box.State();
    }
    EXPECT_EQ(states, (QList<Qt::CheckState>{Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked}));
    EXPECT_FALSE(box.Checked());
}

// With no ImageList, setImageIndex stores the index (3) but the picture stays the band's own green
// pixmap. Once the band has an ImageList, index 1 selects the listed picture.
TEST(BandControls, ImageKeepsItsPictureWithoutAnImageList)
{
    auto orders = makeTable(orderFields(), orderRows(1));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    QPixmap own(16, 16);
    own.fill(Qt::green);
    m.addImage(QRect(5, 5, 16, 16)).Picture = own;
    ASSERT_TRUE(grid.open());
    TkqImage* img = grid.firstBand()->images().at(0);
    img->setImageIndex(3);
    EXPECT_EQ(img->ImageIndex(), 3);
    EXPECT_EQ(img->pixmap().toImage().pixelColor(8, 8), QColor(Qt::green));

    // A white 16x16 image with a blue 8x8 square at 4..11. The centre (8,8) is blue and the corner
    // (1,1) is white, which is the colour taken from the top-left.
    QImage listed(16, 16, QImage::Format_RGB32);
    listed.fill(Qt::white);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            listed.setPixelColor(x, y, QColor(Qt::blue));
    grid.firstBand()->ImageList = {own, QPixmap::fromImage(listed)};
    img->setImageIndex(1);
    // Converted to ARGB32 so the alpha of the transparent corner can be read.
    const QImage shown = img->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(1, 1).alpha(), 0) << "the top-left colour becomes transparent";
}

// A grid of `orders` bands 40 high, each with two link markers, in a scroll box of 400x100.
struct MarkerGrid {
    // Builds one band template 380 wide and 40 high with two 26x26 UserGif images, opens the grid
    // inside the box, then relayouts the box so its scrolling range matches the built bands.
    explicit MarkerGrid(int orders) : table(makeTable(orderFields(), orderRows(orders)))
    {
        box.resize(400, 100);
        TkqPanelGrid& grid = *box.ItemsAppen();
        TkqBandTemplate& m = masterTemplate(grid, table.get(), QRect(0, 0, 380, 40), 0);
        m.addImage(QRect(5, 5, 26, 26)).UserGif = true;
        m.addImage(QRect(40, 5, 26, 26)).UserGif = true;
        EXPECT_TRUE(grid.open());
        box.relayout();
    }
    // Band index first, then the marker's index among that band's images.
    TkqImage* marker(int band, int n) const { return box.PanelGrid()->bands().at(band)->images().at(n); }
    QImage shot(int band, int n) const
    {
        // The shot is cut from the band's grab at the marker's rectangle, because the band paints
        // the marker's picture.
        TkqImage* i = marker(band, n);
        return i->band()->grab(i->geometry()).toImage();
    }

    // The table is declared before the box, so members are destroyed in reverse order: the box and
    // its grid go before the table they read from.
    std::unique_ptr<MemTable> table;
    TkqScrollBox box;
};

// Both markers return the same AnimationClock, sized to the marker (26x26) with more than one
// frame. The test expects the clock to run after a paint and to stop on a step when no marker is
// in sight.
TEST(BandControls, LinkMarkersShareOneClockThatSleepsWhenNoneIsInSight)
{
    MarkerGrid g(1);
    AnimationClock* clock = g.marker(0, 0)->animation();
    ASSERT_TRUE(clock);
    EXPECT_EQ(g.marker(0, 1)->animation(), clock) << "one clock, one set of frames";
    EXPECT_EQ(clock->frameSize(), QSize(26, 26));
    EXPECT_GT(clock->frameCount(), 1);

    g.box.show();
    // The grab paints the box, and that paint is what starts the clock.
    g.box.grab();  // painted: the markers are in sight
    EXPECT_TRUE(clock->isRunning());
    // Each step shows the next frame, the same in every marker.
    const QImage before = g.shot(0, 0);
    // Stepping by hand advances the frame, so the test needs no timer and no waiting.
    clock->step();
    EXPECT_NE(g.shot(0, 0), before);
    EXPECT_EQ(g.shot(0, 0), g.shot(0, 1));
    EXPECT_TRUE(clock->isRunning());

    g.marker(0, 0)->hide();
    g.marker(0, 1)->hide();
    // With both markers hidden, this step finds none in sight and stops the clock.
    clock->step();
    EXPECT_FALSE(clock->isRunning()) << "none in sight: the clock sleeps";
    g.marker(0, 1)->show();
    // Showing one marker is not enough on its own; the repaint from grab wakes the clock.
    g.box.grab();
    EXPECT_TRUE(clock->isRunning()) << "painted again, it wakes";
    g.box.hide();
    // A hidden box hides every marker, so the next step stops the clock again.
    clock->step();
    EXPECT_FALSE(clock->isRunning());
}

// The box shows 100 pixels of 40-high bands, so band 9 (at y=360) is out of view until the bar is
// at its maximum. Band 0 then scrolls out instead.
TEST(BandControls, LinkMarkersAreInSightOnlyInTheShownPartOfTheList)
{
    MarkerGrid g(10);
    g.box.show();
    TkqImage* top = g.marker(0, 0);
    TkqImage* far = g.marker(9, 0);
    EXPECT_TRUE(top->inSight());
    EXPECT_FALSE(far->inSight()) << "scrolled out of the list";
    g.box.verticalScrollBar()->setValue(g.box.verticalScrollBar()->maximum());
    EXPECT_FALSE(top->inSight());
    EXPECT_TRUE(far->inSight());
    // Minimising the window takes every marker out of sight, even the one in the scrolled-to part.
    g.box.showMinimized();
    EXPECT_FALSE(far->inSight()) << "the window is minimised";
}

// Records the regions each watched widget is asked to paint.
class PaintLog : public QObject {
public:
    // Watches each band given. The grid and its parent can be added later with installEventFilter,
    // as the step test does.
    explicit PaintLog(const QList<TkqBand*>& bands)
    {
        for (TkqBand* b : bands)
            b->installEventFilter(this);
    }
    // Per watched object, the union of every region a paint event asked for. An object that was
    // never painted has no entry.
    QMap<QObject*, QRegion> painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted[o] += static_cast<QPaintEvent*>(e)->region();
        // Returning false lets each paint event go on to the widget unchanged, so the log only
        // observes.
        return false;
    }
};

// After one step of the clock, only bands in view repaint, each only within its two marker
// rectangles. Neither the grid nor its parent repaints.
TEST(BandControls, AStepRepaintsOnlyTheMarkersInSightEachInItsOwnRectangle)
{
    MarkerGrid g(10);
    g.box.show();
    // The window must be exposed, painted and left with no posted events before the log starts, so
    // earlier layout and show repaints are not logged.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.box));
    g.box.grab();
    QCoreApplication::sendPostedEvents();
    const QList<TkqBand*> bands = g.box.PanelGrid()->bands();
    PaintLog log(bands);
    TkqPanelGrid* grid = g.box.PanelGrid();
    grid->installEventFilter(&log);
    grid->parentWidget()->installEventFilter(&log);
    g.marker(0, 0)->animation()->step();
    // The repaint is posted, so the test waits, up to a scaled 5000 ms, until band 0 has been
    // painted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.painted.contains(bands[0]); }, testsupport::scaledMs(5000)));
    // Flushes any repaints still pending for other bands before checking that they did not happen.
    QCoreApplication::sendPostedEvents();

    // The box shows 100 pixels of bands 40 high: bands 0 and 1 and the top of band 2.
    for (int i = 0; i < bands.size(); ++i) {
        const bool inSight = i <= 2;
        EXPECT_EQ(log.painted.contains(bands[i]), inSight) << "band " << i;
        if (log.painted.contains(bands[i])) {
            const QRegion own = QRegion(g.marker(i, 0)->geometry()) + QRegion(g.marker(i, 1)->geometry());
            // Subtracting both marker rectangles must leave nothing. A band that repainted its
            // whole area, for example, would fail here.
            EXPECT_TRUE((log.painted[bands[i]] - own).isEmpty()) << "band " << i << " painted beyond its markers";
        }
    }
    // The bands are solid: what lies beneath a marker is not painted again.
    EXPECT_FALSE(log.painted.contains(grid));
    EXPECT_FALSE(log.painted.contains(grid->parentWidget()));
}

// One notch of -120 sent to the inner box's viewport scrolls its 3000-high grid by 120 pixels. The
// outer scroll area must stay at 0, so the wheel is taken and not passed on.
TEST(ScrollBox, WheelNotchScrolls120AndStaysInside)
{
    QScrollArea outer;
    outer.resize(400, 300);
    auto* outerContent = new QWidget;
    outerContent->resize(380, 2000);
    auto* box = new TkqScrollBox(outerContent);
    box->setGeometry(0, 0, 360, 250);
    auto* grid = new TkqPanelGrid;
    grid->resize(300, 3000);
    box->setPanelGrid(grid);
    outer.setWidget(outerContent);
    outer.show();
    QWheelEvent wheel(QPointF(50, 50), box->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // QAbstractScrollArea takes wheel events on its viewport, so the event is sent there.
    QCoreApplication::sendEvent(box->viewport(), &wheel);
    EXPECT_EQ(box->verticalScrollBar()->value(), 120);
    EXPECT_EQ(outer.verticalScrollBar()->value(), 0);
}

// The grid is centred in the viewport, and head and footer take the grid's x and width. The footer
// sits one pixel below the grid's bottom: with the grid at y=30 and 200 high, that gives y=231.
TEST(ScrollBox, CentresTheGridAndLinesUpHeadAndFooter)
{
    TkqScrollBox box;
    box.resize(800, 400);
    auto* head = new TBasePanel;
    head->resize(100, 30);
    auto* footer = new TBasePanel;
    footer->resize(100, 30);
    auto* grid = new TkqPanelGrid;
    grid->setGeometry(0, 30, 500, 200);
    box.setHead(head);
    box.setFooter(footer);
    box.setPanelGrid(grid);
    box.show();
    // For example, a viewport 800 wide gives left = (800 − 500) / 2 = 150.
    const int left = (box.viewport()->width() - 500) / 2;
    EXPECT_EQ(grid->x(), left);
    EXPECT_EQ(head->geometry(), QRect(left, 0, 500, 30));
    EXPECT_EQ(footer->geometry(), QRect(left, 231, 500, 30));
    // Growing the grid to 350 moves the footer to 30 + 350 + 1 = 381 and the content to 381 + 30 =
    // 411 high.
    grid->resize(500, 350);
    EXPECT_EQ(footer->y(), 30 + 350 + 1) << "the footer follows the grid's bottom";
    EXPECT_EQ(box.content()->height(), 30 + 350 + 1 + 30);
}

// Attaching a 20-high restore strip lifts the first footer strip's top in the paint plan by
// exactly the strip's height.
TEST(BasePanel, AttachedRestoreStripLiftsTheFooterStrips)
{
    TkqBasePanel panel;
    panel.resize(200, 100);
    panel.style().FooterLine1 = true;
    panel.style().FooterLineHeight1 = 10;
    const int before = panel.paintPlan().foot1.top();
    auto* strip = new TkqBasePanel(&panel);
    strip->setGeometry(0, 80, 200, 20);
    panel.setRestoreStrip(strip);
    EXPECT_EQ(panel.paintPlan().foot1.top(), before - 20);
}

// With MouseHot, hoverEnter swaps the text colour and MouseHotColor. A second hoverLeave after the
// first does not swap them back again.
TEST(BandControls, MouseHotSwapsTheFontColourWhileHovered)
{
    TkqDBLable l;
    l.MouseHot = true;
    l.setFontColor(QColor(0, 0, 0));
    l.setMouseHotColor(QColor(255, 0, 0));
    l.hoverEnter();
    EXPECT_EQ(l.textColour(), QColor(255, 0, 0));
    EXPECT_EQ(l.MouseHotColor(), QColor(0, 0, 0)) << "holds the normal colour while hovered";
    l.hoverLeave();
    l.hoverLeave();
    EXPECT_EQ(l.textColour(), QColor(0, 0, 0));
    EXPECT_EQ(l.MouseHotColor(), QColor(255, 0, 0));
}

// The band tracks which label is under the mouse. It applies that label's hover colour and cursor,
// fires its enter and leave events once per entry, and drops the hover when the label is hidden.
TEST(BandControls, TheBandHoversTheLabelUnderTheMouseWithItsColourAndCursor)
{
    auto orders = makeTable(orderFields(), orderRows(1));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    m.Cursor = Qt::SizeAllCursor;
    LabelSpec& link = m.addLabel(QRect(10, 5, 100, 20));
    link.caption = QStringLiteral("查看详情");
    link.MouseHot = true;
    link.MouseHotColor = QColor(255, 0, 0);
    link.Cursor = Qt::PointingHandCursor;
    QStringList seen;
    link.events.OnMouseEnter = [&](QObject* sender) { seen << QStringLiteral("enter ") + static_cast<TkqDBLable*>(sender)->text(); };
    link.events.OnMouseLeave = [&](QObject*) { seen << QStringLiteral("leave"); };
    ASSERT_TRUE(grid.open());
    TkqBand* b = grid.firstBand();
    TkqDBLable* l = b->labels().at(0);

    moveMouse(*b, QPoint(20, 10));
    // (60,12) is still inside the label (10,5,100,20), so this second move fires no second enter.
    moveMouse(*b, QPoint(60, 12));
    EXPECT_EQ(l->textColour(), QColor(255, 0, 0));
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    // (200,12) is past the label's right edge at x=110. The leave fires, the colour returns to
    // black and the band's own cursor comes back.
    moveMouse(*b, QPoint(200, 12));
    EXPECT_EQ(l->textColour(), QColor(0, 0, 0));
    EXPECT_EQ(b->cursor().shape(), Qt::SizeAllCursor) << "the band's own cursor again";
    moveMouse(*b, QPoint(20, 10));
    // Hiding the hovered label fires its leave and clears the hover, with no mouse move needed.
    l->hide();
    EXPECT_EQ(b->hoveredLabel(), nullptr) << "a hidden label is no longer hovered";
    EXPECT_EQ(seen, (QStringList{QStringLiteral("enter 查看详情"), QStringLiteral("leave"),
                                 QStringLiteral("enter 查看详情"), QStringLiteral("leave")}));
    EXPECT_EQ(b->cursor().shape(), Qt::SizeAllCursor);
}

// Mouse down and click go to the label under the press, with label-local positions. A
// DoParentClick label hands its clicks to the band, while hidden labels are skipped and disabled
// ones swallow clicks.
TEST(BandControls, ClicksOnALabelGoToItAndThroughItToItsBand)
{
    auto orders = makeTable(orderFields(), orderRows(1));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    QStringList seen;
    m.events.OnClick = [&](QObject*) { seen << QStringLiteral("band click"); };
    m.events.OnDblClick = [&](QObject*) { seen << QStringLiteral("band double click"); };
    m.events.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { seen << QStringLiteral("band down"); };
    LabelSpec& plain = m.addLabel(QRect(10, 5, 100, 20));
    plain.caption = QStringLiteral("单号");
    plain.events.OnClick = [&](QObject* sender) { seen << QStringLiteral("click ") + static_cast<TkqDBLable*>(sender)->text(); };
    plain.events.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos) {
        seen << QStringLiteral("down %1,%2").arg(pos.x()).arg(pos.y());
    };
    LabelSpec& through = m.addLabel(QRect(150, 5, 100, 20));
    through.caption = QStringLiteral("状态");
    through.DoParentClick = true;
    through.DoParentDBLClick = true;
    LabelSpec& hidden = m.addLabel(QRect(280, 5, 100, 20));
    hidden.Visible = false;
    hidden.events.OnClick = [&](QObject*) { seen << QStringLiteral("hidden label"); };
    ASSERT_TRUE(grid.open());
    grid.show();
    TkqBand* b = grid.firstBand();

    // (14,8) on the band is (4,3) inside the label at (10,5), which is the position OnMouseDown
    // reports.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(14, 8));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("down 4,3"), QStringLiteral("click 单号")}))
        << "the label takes the click: the band sees nothing of it";
    seen.clear();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(160, 10));
    // The press on the pass-through label gives no "band down"; only its click reaches the band.
    EXPECT_EQ(seen, QStringList{QStringLiteral("band click")});
    seen.clear();
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(160, 10));
    EXPECT_TRUE(seen.contains(QStringLiteral("band double click")));
    seen.clear();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(14, 8));
    // A press on the label with the release at (390,30), off it, gives the down but no click.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(390, 30));
    EXPECT_EQ(seen, QStringList{QStringLiteral("down 4,3")}) << "released off the label: no click";
    seen.clear();
    // (300,10) lies inside the hidden label's rectangle (280..380), yet the band gets the down and
    // the click.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("band down"), QStringLiteral("band click")}))
        << "a hidden label is not there for the mouse";
    seen.clear();
    TkqDBLable* label = b->labelAt(QPoint(14, 8));
    ASSERT_NE(label, nullptr);
    label->setEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(14, 8));
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(14, 8));
    EXPECT_TRUE(seen.isEmpty()) << "a disabled label takes no clicks, and hands none on";
    label->setEnabled(true);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(14, 8));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("down 4,3"), QStringLiteral("click 单号")}));
}

// The band paints its labels as a plain text label of the same font, colours and alignment would show them.
TEST(BandControls, PaintedLabelsLookLikeTextLabels)
{
    // Each case's label is painted by the band and compared, pixel by pixel inside its own
    // rectangle, with a QLabel of the same text, geometry, alignment, wrap, font and colours on a
    // white widget.
    auto orders = makeTable(orderFields(), orderRows(1));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 80), 0);
    m.style.Color = QColor(255, 255, 255);
    QFont bold = grid.font();
    bold.setBold(true);
    bold.setPointSize(11);
    struct Case {
        QRect geometry;
        QString text;
        Qt::Alignment alignment;
        bool wordWrap;
        QColor colour;
        // An invalid background colour marks the case as transparent.
        QColor background;  // invalid: transparent
        std::optional<QFont> font;
    };
    const Case cases[] = {
        {QRect(5, 5, 120, 20), QStringLiteral("车架号码：LSVAB4180E2"), Qt::AlignLeft | Qt::AlignVCenter, false,
         QColor(0, 0, 128), QColor(), std::nullopt},
        {QRect(130, 5, 60, 20), QStringLiteral("校正"), Qt::AlignCenter, false, Qt::white, QColor(200, 30, 30),
         std::nullopt},
        {QRect(200, 5, 90, 20), QStringLiteral("¥ 1,285.75"), Qt::AlignRight | Qt::AlignVCenter, false,
         QColor(200, 40, 40), QColor(), bold},
        {QRect(5, 30, 120, 45), QStringLiteral("前刹车片 左右各一 原厂包装 带报警线"), Qt::AlignLeft | Qt::AlignTop, true,
         QColor(128, 0, 128), QColor(), std::nullopt},
    };
    for (const Case& c : cases) {
        LabelSpec& l = m.addLabel(c.geometry);
        l.caption = c.text;
        l.Alignment = c.alignment;
        l.WordWrap = c.wordWrap;
        l.FontColor = c.colour;
        // Transparent follows the background case: only a valid background colour is filled.
        l.Transparent = !c.background.isValid();
        l.Color = c.background;
        l.Font = c.font;
    }
    ASSERT_TRUE(grid.open());
    const QImage painted = render(*grid.firstBand());

    QWidget plain;
    // The reference widget takes the grid's font, so labels with no font of their own match the
    // band's.
    plain.setFont(grid.font());
    plain.resize(400, 80);
    QPalette white = plain.palette();
    white.setColor(QPalette::Window, Qt::white);
    plain.setPalette(white);
    plain.setAutoFillBackground(true);
    for (const Case& c : cases) {
        auto* q = new QLabel(c.text, &plain);
        q->setTextFormat(Qt::PlainText);
        q->setGeometry(c.geometry);
        q->setAlignment(c.alignment);
        q->setWordWrap(c.wordWrap);
        if (c.font)
            q->setFont(*c.font);
        QPalette pal = q->palette();
        pal.setColor(QPalette::WindowText, c.colour);
        // Only a case with a valid background fills it, by turning on autoFillBackground with that
        // Window colour.
        if (c.background.isValid()) {
            pal.setColor(QPalette::Window, c.background);
            q->setAutoFillBackground(true);
        }
        q->setPalette(pal);
    }
    const QImage expected = render(plain);
    // Both crops are converted to the same ARGB32 format before the comparison.
    const auto pixels = [](const QImage& image, const QRect& r) { return image.copy(r).convertToFormat(QImage::Format_ARGB32); };
    for (const Case& c : cases)
        EXPECT_EQ(pixels(painted, c.geometry), pixels(expected, c.geometry)) << qPrintable(c.text);
}

// With ShowID the first band shows its index label as "0". A DoParentMouseDown image gives the
// band's OnMouseDown one call. The tree button is framed only between an enter and a leave.
TEST(BandControls, TreeButtonFramesWhileHoveredAndImagesPassMouseDownOn)
{
    auto orders = makeTable(orderFields(), orderRows(1));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    grid.ShowID = true;
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    QPixmap pic(16, 16);
    pic.fill(Qt::white);
    m.ImageList = {pic};
    ImageSpec& img = m.addImage(QRect(100, 5, 16, 16));
    img.ImageIndex = 0;
    img.DoParentMouseDown = true;
    int downs = 0;
    m.events.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++downs; };
    ASSERT_TRUE(grid.open());
    grid.show();
    TkqBand* b = grid.firstBand();
    EXPECT_FALSE(b->indexLabel()->isHidden());
    EXPECT_EQ(b->indexLabel()->text(), QStringLiteral("0"));

    // The picture is painted by its band: the press lands on the band where the picture is.
    QTest::mousePress(b, Qt::LeftButton, {}, b->images().at(0)->pos() + QPoint(4, 4));
    EXPECT_EQ(downs, 1);

    TkqTreeButton* tree = b->treeButton();
    // The local, scene and global points are all (1,1), inside the tree button.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(tree, &enter);
    EXPECT_TRUE(tree->framed());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tree, &leave);
    EXPECT_FALSE(tree->framed());
}

// A grid opened before its form is shown becomes visible with the form. A grid hidden and then
// closed stays hidden when reopened, though it still builds its two bands.
TEST(GridVisibility, AGridTheFormHidStaysHiddenAndAnUnshownFormsGridShowsWithIt)
{
    auto orders = makeTable(orderFields(), orderRows(2));
    QWidget form;
    auto* grid = new TkqPanelGrid(&form);
    grid->resize(400, 100);
    masterTemplate(*grid, orders.get(), QRect(0, 0, 400, 40), 0);
    ASSERT_TRUE(grid->open());
    form.show();
    EXPECT_TRUE(grid->isVisible());
    grid->hide();
    grid->close();
    ASSERT_TRUE(grid->open());
    EXPECT_TRUE(grid->isHidden());
    EXPECT_EQ(grid->bands().size(), 2);
}

// The helpers size the grid to the box less 10 in each direction (600x400 gives 590x390) and give
// it a white colour. The head is 30 high on an olive (128,128,0) window colour. The footer is as
// wide as the grid and one pixel below it.
TEST(ScrollBox, SetUpHelpersMakeAWhiteGridAndOliveStrips)
{
    TkqScrollBox box;
    box.resize(600, 400);
    TkqPanelGrid* grid = box.ItemsAppen();
    QWidget* head = box.ItemsAppenHead();
    QWidget* footer = box.ItemsAppenFooter();
    EXPECT_EQ(box.PanelGrid(), grid);
    EXPECT_EQ(grid->size(), QSize(590, 390));
    EXPECT_EQ(grid->style().Color, QColor(255, 255, 255));
    EXPECT_EQ(head->height(), 30);
    EXPECT_EQ(head->palette().color(QPalette::Window), QColor(128, 128, 0));
    EXPECT_EQ(footer->width(), 590);
    EXPECT_EQ(footer->y(), grid->y() + grid->height() + 1);
}

}  // namespace

// A band's flat buttons (every card list's) are painted as a tool button of the same settings would show them.
TEST(BandControls, PaintedFlatButtonsLookLikeToolButtons)
{
    // Each flat button the band paints must match, inside its rectangle, a QToolButton with the
    // same caption, geometry, font, text colour and enabled state.
    auto orders = makeTable(orderFields(), orderRows(1));
    TkqPanelGrid grid;
    grid.resize(400, 100);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 60), 0);
    m.style.Color = QColor(255, 255, 255);
    QFont bold = grid.font();
    bold.setBold(true);
    struct Case {
        QRect geometry;
        QString caption;
        QColor colour;
        bool flat;
        bool enabled;
        std::optional<QFont> font;
    };
    const Case cases[] = {
        {QRect(40, 5, 90, 24), QStringLiteral("单据图片管理"), QColor(66, 123, 189), true, true, std::nullopt},
        {QRect(140, 5, 80, 24), QStringLiteral("作废询价单"), QColor(200, 30, 30), true, true, bold},
        {QRect(310, 5, 70, 24), QStringLiteral("已加入"), QColor(66, 123, 189), true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        ButtonSpec& b = m.addButton(c.geometry, c.caption);
        b.FontColor = c.colour;
        b.Flat = c.flat;
        b.Enabled = c.enabled;
        b.Font = c.font;
    }
    ASSERT_TRUE(grid.open());
    TkqBand* band = grid.firstBand();
    const QImage painted = render(*band);

    QWidget plain;
    plain.setFont(grid.font());
    plain.resize(band->size());
    QPalette white = plain.palette();
    white.setColor(QPalette::Window, Qt::white);
    plain.setPalette(white);
    plain.setAutoFillBackground(true);
    // The band paints its own colour and keeps the program's palette, from which the style shades its controls.
    auto* controls = new QWidget(&plain);
    // The buttons' parent takes the application palette, while the outer widget keeps its white
    // fill.
    controls->setPalette(QApplication::palette());
    controls->resize(band->size());
    for (const Case& c : cases) {
        auto* q = new QToolButton(controls);
        q->setGeometry(c.geometry);
        q->setText(c.caption);
        // A flat button maps to autoRaise. NoFocus keeps a focus frame out of the reference
        // picture.
        q->setAutoRaise(c.flat);
        q->setFocusPolicy(Qt::NoFocus);
        q->setEnabled(c.enabled);
        if (c.font)
            q->setFont(*c.font);
        QPalette pal = q->palette();
        // The caption colour goes in ButtonText, the role a tool button draws its text with.
        pal.setColor(QPalette::ButtonText, c.colour);
        q->setPalette(pal);
    }
    const QImage expected = render(plain);
    // Both crops are converted to the same ARGB32 format before the comparison.
    const auto pixels = [](const QImage& image, const QRect& r) { return image.copy(r).convertToFormat(QImage::Format_ARGB32); };
    for (const Case& c : cases)
        EXPECT_EQ(pixels(painted, c.geometry), pixels(expected, c.geometry)) << qPrintable(c.caption);
}

// A page of cards makes no widget for a button or a check box: the band paints them and hands them their clicks.
TEST(BandControls, ButtonsAndCheckBoxesAreNoWidgetsAndTakeTheirClicks)
{
    // On bands with no sub-bands, buttons and check boxes are not child widgets. The band paints
    // them and routes clicks to them: the button over a label wins, a press released off it clicks
    // nothing, a disabled one takes no clicks, and the check box reports only clicks.
    auto orders = makeTable(orderFields(), orderRows(2));
    TkqPanelGrid grid;
    grid.resize(400, 140);
    TkqBandTemplate& m = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 40), 0);
    m.showCheckBtn = true;
    QStringList seen;
    m.OnCheck = [&](TkqBand* b, bool perCheck) {
        seen << QStringLiteral("check %1 %2").arg(b->DataRecordGuid).arg(int(perCheck));
    };
    m.events.OnClick = [&](QObject*) { seen << QStringLiteral("band click"); };
    LabelSpec& under = m.addLabel(QRect(100, 5, 200, 24));
    under.caption = QStringLiteral("单号");
    under.events.OnClick = [&](QObject*) { seen << QStringLiteral("label click"); };
    ButtonSpec& voidIt = m.addButton(QRect(200, 5, 80, 24), QStringLiteral("作废"));
    voidIt.events.OnClick = [&](QObject* sender) {
        // bandOf maps the sender back to its band, so the handler can report which record was
        // voided; "void O2" names the second band.
        TkqBand* b = bandOf(sender);
        seen << QStringLiteral("void ") + (b ? b->DataRecordGuid : QString());
    };
    ASSERT_TRUE(grid.open());
    grid.show();
    for (TkqBand* b : grid.bands())
        EXPECT_TRUE(b->findChildren<QWidget*>().isEmpty()) << "no widget on a band without sub-bands";

    TkqBand* second = grid.bands().at(1);
    TkqBandButton* button = second->buttonByTag({});
    ASSERT_NE(button, nullptr);
    // (210,15) is inside both the button (200..280) and the label under it (100..300). Only the
    // button's click is recorded.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(210, 15));
    EXPECT_EQ(seen, QStringList{QStringLiteral("void O2")}) << "the button lies over the label and takes the click";
    seen.clear();
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(210, 15));
    EXPECT_TRUE(button->isDown());
    // Releasing at (390,35), off the button, clears its down state and gives no click.
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(390, 35));
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(seen.isEmpty()) << "released off the button: no click";
    button->setEnabled(false);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(210, 15));
    // click() on a disabled button also does nothing, like the mouse click.
    button->click();
    EXPECT_TRUE(seen.isEmpty()) << "a disabled button takes no clicks";
    button->setEnabled(true);
    button->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("void O2")});
    seen.clear();

    TkqBandCheckBox* check = second->CtlCheckBtn();
    const QPoint onBox = check->geometry().center();
    QTest::mouseClick(second, Qt::LeftButton, {}, onBox);
    EXPECT_TRUE(check->Checked());
    // The click checks the box and calls OnCheck with the band and perCheck 0.
    EXPECT_EQ(seen, QStringList{QStringLiteral("check O2 0")});
    seen.clear();
    check->setChecked(false);
    EXPECT_TRUE(seen.isEmpty()) << "a state set from code fires nothing";
    // click() behaves like the mouse click: it checks the box and fires OnCheck again.
    check->click();
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(seen, QStringList{QStringLiteral("check O2 0")});
}
