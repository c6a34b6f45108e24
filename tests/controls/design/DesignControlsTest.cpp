// The designable controls and their overlays: the tri-state box, selecting, dragging, resizing, snapping and
// deleting in design mode.

#include "tests/controls/design/DesignFixture.h"
#include "tests/controls/design/DesignInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

using namespace designtest;
using namespace kq;

namespace {

// Presses at `from` (overlay coordinates), moves by `by` and releases there.
void drag(TGlass* g, QPoint from, QPoint by)
{
    // The release passes Qt::NoButton as the buttons still held. There is exactly one move, so a
    // single step must both move and resize.
    mouse(g, QEvent::MouseButtonPress, from);
    mouse(g, QEvent::MouseMove, from + by);
    mouse(g, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

// ---- tri-state box -------------------------------------------------------------------------------------------------

TEST(DesignCheckBox, ClicksMoveTheStateAndNeverBackToUnanswered)
{
    TkqDesignCheckBox box;
    box.setText(QStringLiteral("品质"));
    box.show();
    // The default size of a new box, 100 by 22.
    EXPECT_EQ(box.width(), 100);
    EXPECT_EQ(box.height(), 22);
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(&box, Qt::LeftButton);
        seen << box.Check();
    }
    // From unanswered (0), three clicks give 1, 2, 1: the clicks alternate between 1 and 2 and
    // never return to 0.
    EXPECT_EQ(seen, QList<int>({1, 2, 1}));
    EXPECT_EQ(box.valueText(), QStringLiteral("1"));
}

TEST(DesignCheckBox, AnUnknownStateKeepsTheGlyphAndAClickCrossesIt)
{
    TkqDesignCheckBox box;
    box.show();
    box.setCheck(1);
    // 3 is no state a click produces. The check value holds it, while the glyph keeps the previous
    // one, 1.
    box.setCheck(3);
    EXPECT_EQ(box.Check(), 3);
    EXPECT_EQ(box.shownGlyph(), 1);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(box.Check(), 2);
    EXPECT_EQ(box.shownGlyph(), 2);
}

TEST(DesignCheckBox, ADisabledBoxIgnoresClicks)
{
    TkqDesignCheckBox box;
    box.show();
    box.setEnabled(false);
    QTest::mouseClick(&box, Qt::LeftButton);
    // A disabled box stays at 0.
    EXPECT_EQ(box.Check(), 0);
}

TEST(DesignCheckBox, StoredTextThatIsNoNumberShowsUnanswered)
{
    TkqDesignCheckBox box;
    box.showValue(QStringLiteral("2"));
    EXPECT_EQ(box.Check(), 2);
    box.showValue(QStringLiteral("x"));
    // Text that is not a number gives 0; it does not keep the previous 2.
    EXPECT_EQ(box.Check(), 0);
}

TEST(DesignLabel, ShowsAStoredValueAsTyped)
{
    TkqDesignLable label;
    label.resize(200, 20);
    label.showValue(QStringLiteral("<b>内径</b> < 5mm"));
    EXPECT_EQ(label.valueText(), QStringLiteral("<b>内径</b> < 5mm"));
    // Markup and "<" are shown literally, and valueText returns the text unchanged.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(DesignCombo, StyleFollowsTheKind)
{
    TkqDesignComboBox combo;
    combo.setItems({QStringLiteral("前轮"), QStringLiteral("后轮")});
    // Kind 0 is set first on a fresh combo, which is editable. After kind 2, setting 0 again
    // leaves the combo non-editable, so kind 0 leaves editability as it was. Kind 1 makes it
    // editable.
    combo.setcbbType(0);
    EXPECT_TRUE(combo.isEditable());
    EXPECT_EQ(combo.currentText(), QString());  // items alone choose nothing
    combo.setcbbType(2);
    EXPECT_FALSE(combo.isEditable());
    combo.setcbbType(0);
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(combo.cbbType(), 0);
    combo.setcbbType(1);
    EXPECT_TRUE(combo.isEditable());
}

TEST(DesignInput, TypingStopsAtFiftyCharacters)
{
    const QString sixty(60, QLatin1Char('x'));
    TkqDesignEdit edit;
    QTest::keyClicks(&edit, sixty);
    // Typing 60 characters keeps 50. The memo and the combo's line edit stop at 50 the same way.
    EXPECT_EQ(edit.text().size(), 50);

    TkqDesignMemo memo;
    memo.insertPlainText(sixty);
    EXPECT_EQ(memo.toPlainText().size(), 50);
    // A stored value is shown as it is.
    memo.showValue(sixty + QChar(11) + QStringLiteral("y"));
    // showValue is not cut at 50, and character 11 is shown as a line break.
    EXPECT_EQ(memo.toPlainText(), sixty + QStringLiteral("\ny"));

    TkqDesignComboBox combo;
    QTest::keyClicks(combo.lineEdit(), sixty);
    EXPECT_EQ(combo.currentText().size(), 50);
}

// ---- overlays ------------------------------------------------------------------------------------------------------

class OverlayTest : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        // Three controls: an edit (type 1), a combo (type 2) with items "a;b", and a label (type
        // 3). The first five numbers of each row are id, x, y, width and height. BeginDesgin puts
        // an overlay over each control.
        panel = std::make_unique<TDesginPanel>(remote.get());
        panel->resize(400, 300);
        MemTable tpl;
        fillTemplate(tpl, {{id(1), 10, 2, 100, 20, 1, {}, {}, {}, QStringLiteral("info1")},
                           {id(2), 10, 26, 110, 20, 2, {}, QStringLiteral("a;b"), 1, QStringLiteral("info2")},
                           {id(3), 150, 50, 60, 20, 3, QStringLiteral("标签:"), {}, {}, {}}});
        panel->LoadCtl(tpl, false);
        panel->show();
        panel->BeginDesgin();
    }

    // Returns the overlay that belongs to the design control at `index` in the panel's order.
    TGlass* glass(int index) { return asDesignControl(panel->designControls()[index].ctl)->DPanel(); }
    QWidget* control(int index) { return panel->designControls()[index].ctl; }

    std::unique_ptr<TDesginPanel> panel;
};

TEST_F(OverlayTest, CoversItsControlWithTwoPixelsEachSide)
{
    TGlass* g = glass(0);
    ASSERT_TRUE(g);
    // Overlay from the control at (10, 2, 100×20): x = 10 − 2 = 8, width = 100 + 4 = 104. The top
    // and height are the same as the control's.
    EXPECT_EQ(g->geometry(), QRect(8, 2, 104, 20));
    EXPECT_EQ(g->CtlType, int(dctEdit));
    EXPECT_EQ(g->CtlGuid, id(1));
    EXPECT_EQ(g->toolTip(), QStringLiteral("双击进入设置窗口"));
    // The overlays form a chain: the panel starts at the first, each overlay points to the first,
    // and NextPanel leads to the following one.
    EXPECT_EQ(panel->TranPanel(), g);
    EXPECT_EQ(glass(1)->FirstPanel, g);
    EXPECT_EQ(g->NextPanel, glass(1));
    EXPECT_TRUE(panel->ShowLine());

    // Resizing at the right handle: the control takes the overlay's width - 4.
    drag(g, QPoint(101, 10), QPoint(30, 0));
    EXPECT_EQ(g->width(), 131 + 6);
    // The control keeps its left edge at 10, and its width is 137 − 4 = 133.
    EXPECT_EQ(control(0)->geometry(), QRect(10, 2, 133, 20));
}

TEST_F(OverlayTest, DropSnapsTheTopToTheGrid)
{
    TGlass* g = glass(0);
    // The expected tops are 2, 26 and 50, 24 apart. Moving 2 by 48 lands on 50. Moving 50 by −3
    // gives 47, which lands on 26, not 50. −10 lands on 2 rather than below it.
    drag(g, QPoint(50, 10), QPoint(0, 48));
    EXPECT_EQ(g->y(), 50);
    EXPECT_EQ(control(0)->y(), 50);
    drag(g, QPoint(50, 10), QPoint(0, -3));
    EXPECT_EQ(g->y(), 26);
    EXPECT_EQ(control(0)->pos(), QPoint(10, 26));
    EXPECT_EQ(TGlass::snapTop(-10), 2);  // the division truncates toward zero
}

TEST_F(OverlayTest, LeftHandlePastTheRightEdgeLeavesTheMinimum)
{
    TGlass* g = glass(0);
    // Dragging the left handle 130 pixels to the right passes the right edge. The overlay stays at
    // its minimum width, 6, and the control inside it is 6 − 4 = 2 wide, 2 pixels in from the
    // overlay.
    drag(g, QPoint(3, 10), QPoint(130, 0));
    EXPECT_EQ(g->width(), 6);
    EXPECT_EQ(control(0)->width(), 2);
    EXPECT_EQ(control(0)->x(), g->x() + 2);
}

TEST_F(OverlayTest, AMoveDragsEverySelectedOverlay)
{
    panel->SelAll();
    // With every overlay selected, one drag moves all three controls by 20.
    drag(glass(0), QPoint(50, 10), QPoint(20, 0));
    EXPECT_EQ(control(0)->pos(), QPoint(30, 2));
    EXPECT_EQ(control(1)->pos(), QPoint(30, 26));
    EXPECT_EQ(control(2)->pos(), QPoint(170, 50));

    // Pressing an overlay that is not selected selects it alone.
    panel->setFocus();
    // A click on an empty spot of the panel clears the selection before the next drag.
    mouse(panel.get(), QEvent::MouseButtonPress, QPoint(390, 290));
    mouse(panel.get(), QEvent::MouseButtonRelease, QPoint(390, 290), Qt::NoButton);
    drag(glass(1), QPoint(50, 10), QPoint(20, 0));
    EXPECT_TRUE(glass(1)->IsFocus);
    EXPECT_FALSE(glass(0)->IsFocus);
    EXPECT_EQ(control(0)->pos(), QPoint(30, 2));
    // Only the second control moved. The first stays at the x of 30 from the earlier group move.
    EXPECT_EQ(control(1)->pos(), QPoint(50, 26));
}

TEST_F(OverlayTest, LeavingTheOverlayEndsTheDrag)
{
    TGlass* g = glass(0);
    mouse(g, QEvent::MouseButtonPress, QPoint(50, 10));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(g, &leave);
    mouse(g, QEvent::MouseMove, QPoint(80, 30));
    // After Leave, the move is ignored and the control stays at (10, 2).
    EXPECT_EQ(control(0)->pos(), QPoint(10, 2));
}

TEST_F(OverlayTest, DeleteKeySendsOneDeletePerSelectedControl)
{
    glass(0)->setSelected(true);
    glass(2)->setSelected(true);
    // A Delete released on one overlay sends one request per selected control, first and third.
    // flushDeletes lets the queued deletes run before the checks.
    keyUp(glass(0), Qt::Key_Delete);
    flushDeletes();

    EXPECT_EQ(net->params(),
              QStringList({QStringLiteral("DataAction=5\r\nCtlID=") + id(1) + QStringLiteral("\r\nResultDataset=0\r\n"),
                           QStringLiteral("DataAction=5\r\nCtlID=") + id(3) + QStringLiteral("\r\nResultDataset=0\r\n")}));
    ASSERT_EQ(panel->controlCount(), 1);
    // The middle control is the one left.
    EXPECT_EQ(asDesignControl(control(0))->c_Guid, id(2));
    // The chain starts at the remaining overlay now.
    EXPECT_EQ(panel->TranPanel(), glass(0));
    EXPECT_EQ(glass(0)->FirstPanel, glass(0));
    EXPECT_EQ(glass(0)->NextPanel, nullptr);
    // The deleted controls' overlays are gone as well as the controls.
    EXPECT_EQ(panel->findChildren<TGlass*>().size(), 1);
}

TEST_F(OverlayTest, AControlTheServerKeepsStays)
{
    net->onGetData = [](const QString&) { return ScriptedTransport::refused(); };
    panel->SelAll();
    keyUp(panel.get(), Qt::Key_Delete);
    flushDeletes();
    // Every control is still asked for, one request each. A refusal keeps its control and overlay,
    // so all three remain chained.
    EXPECT_EQ(net->params().size(), 3);
    EXPECT_EQ(panel->controlCount(), 3);
    EXPECT_EQ(TGlass::chain(panel->TranPanel()).size(), 3);
}

}  // namespace
