// The rules every window follows: a dialog's title bar has no minimise or maximise button, a message box is wide
// enough for its title, a window is kept on the screen it opens on, and what Qt places beside a borderless window
// (a drop-down list) lands where that window really is.

#include "platform/widgets/TitleBarHints.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/WindowPlacement.h"
#include "platform/widgets/WindowSystemPosition.h"
#include "tests/support/DialogDriver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// For both choices the window type must stay Dialog, the title hint must be set, neither minimise
// nor maximise may appear, and the close hint is present only for TitleBarButtons::Close.
TEST(TitleBar, DialogsOfferNoMinimiseNorMaximiseAndSayWhetherTheyClose)
{
    for (ui::TitleBarButtons buttons : {ui::TitleBarButtons::None, ui::TitleBarButtons::Close}) {
        QDialog d;
        ui::setTitleBarButtons(&d, buttons);
        const Qt::WindowFlags f = d.windowFlags();
        // Masking with WindowType_Mask keeps only the window-type bits, so the hint flags checked
        // below do not disturb this comparison.
        EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(f & Qt::WindowTitleHint);
        EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), buttons == ui::TitleBarButtons::Close);
    }
}

TEST(TitleBar, AMessageBoxIsWideEnoughForTheProgramsTitle)
{
    // The program's own services: no fake is installed in this test.
    int width = 0;
    int needed = 0;
    // The callback closes the box with done(0), which ends messageDlg's modal run so the test can
    // go on to compare the widths.
    testsupport::whenModalShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box) {
            width = box->width();
            // titleWidth measures the title for this box; a box at least this wide shows its title
            // without cutting it.
            needed = ui::titleWidth(box->windowTitle(), box);
            EXPECT_TRUE(testsupport::saveScreenshot(box, QStringLiteral("message_box_title")));
            box->done(0);
        }
    });
    // A one-character message keeps the box's own content narrow, so the title is what has to make
    // it wide.
    ui::services().messageDlg(QStringLiteral("好"));
    EXPECT_GE(width, needed);
    // The title needs more than 200 pixels, so the width check above cannot pass merely because
    // the title is short.
    EXPECT_GT(needed, 200);
}

TEST(Placement, AWindowIsMovedAndShrunkOntoItsScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A 200x100 rectangle hanging over the bottom-right corner is moved back inside with its size
    // kept: QRect's right() is left + width - 1, so the new left is area.right() - 199 and the new
    // top area.bottom() - 99.
    EXPECT_EQ(ui::keptInside(QRect(area.right() - 50, area.bottom() - 20, 200, 100), area),
              QRect(area.right() - 199, area.bottom() - 99, 200, 100));
    // A rectangle off the top-left is moved to the area's corner.
    EXPECT_EQ(ui::keptInside(QRect(-300, -10, 100, 100), area).topLeft(), area.topLeft());
    // A rectangle wider than the area is shrunk to the area's width, not only moved.
    EXPECT_EQ(ui::keptInside(QRect(0, 0, area.width() + 300, 10), area).width(), area.width());

    QWidget tall;
    // The widget is 400 pixels taller than the area and starts 300 pixels down, so fitOnScreen has
    // to both shrink it and move it up.
    tall.resize(area.width() / 2, area.height() + 400);
    tall.move(area.left() + 10, area.top() + 300);
    tall.show();  // its frame is known once shown
    // The point picks the screen; afterwards the frame geometry, title bar included, must lie
    // inside the available area.
    ui::fitOnScreen(&tall, area.center());
    EXPECT_TRUE(area.contains(tall.frameGeometry()))
        << tall.frameGeometry().x() << "," << tall.frameGeometry().y() << " " << tall.frameGeometry().width() << "x"
        << tall.frameGeometry().height() << " in " << area.width() << "x" << area.height();
}

// One window kind: its flags, and whether its position should follow what the window-system
// callback reports.
struct PlaceCase {
    const char* name;
    Qt::WindowFlags flags;
    bool followsWindowSystem;
};

TEST(Placement, ABorderlessWindowsDropDownOpensUnderItsComboWhereTheWindowManagerPutTheWindow)
{
    // The window manager showed every window at `shown`; Qt, having missed that move, holds another place.
    const QPoint shown(237, 81);
    int asked = 0;
    // The callback stands for the window system: it answers `shown` for any window and counts its
    // calls; the unique_ptr keeps the returned object alive across the whole loop.
    std::unique_ptr<QObject> keeper(ui::keepBorderlessWindowsPlaced([&](const QWindow*) -> std::optional<QPoint> {
        ++asked;
        return shown;
    }));
    const PlaceCase cases[] = {
        {"borderless dialog", Qt::Dialog | Qt::FramelessWindowHint, true},
        {"borderless window", Qt::Window | Qt::FramelessWindowHint, true},
        {"dialog with a frame", Qt::Dialog, false},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        asked = 0;
        QDialog form(nullptr, c.flags);
        auto* combo = new QComboBox(&form);
        combo->addItems({QStringLiteral("朋友介绍"), QStringLiteral("网络来源"), QStringLiteral("其他")});
        auto* rows = new QVBoxLayout(&form);
        // Margins of 150 and 300 put the combo well inside the form, so a list placed from Qt's
        // stale window position would land far from the combo.
        rows->setContentsMargins(150, 300, 40, 20);
        rows->addWidget(combo);
        form.resize(500, 360);
        form.move(0, 0);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // A framed dialog must never consult the callback and keeps a position of Qt's own that
        // differs from `shown`.
        if (!c.followsWindowSystem) {
            EXPECT_EQ(asked, 0);
            EXPECT_NE(form.windowHandle()->position(), shown);
            continue;
        }
        // Waits until the window handle has taken the reported position; only then do the widget
        // coordinates below refer to where the window really is.
        ASSERT_TRUE(testsupport::waitFor([&] { return form.windowHandle()->position() == shown; }));
        EXPECT_EQ(form.pos(), shown);
        combo->showPopup();
        QWidget* list = combo->view()->window();
        ASSERT_TRUE(testsupport::waitFor([&] { return list->isVisible(); }));
        // The combo's screen rectangle is `shown` plus its offset in the form; mapToGlobal must
        // agree, and the drop-down list must start at its left edge and overlap it.
        const QRect comboOnScreen(shown + combo->pos(), combo->size());
        EXPECT_EQ(combo->mapToGlobal(QPoint(0, 0)), comboOnScreen.topLeft());
        EXPECT_EQ(list->geometry().left(), comboOnScreen.left());
        EXPECT_TRUE(list->geometry().intersects(comboOnScreen))
            << list->geometry().x() << "," << list->geometry().y() << " against " << comboOnScreen.x() << ","
            << comboOnScreen.y();
        combo->hidePopup();
    }
}

// One set of flags with the Motif fields expected from it; written is false when no hints should
// be made at all.
struct TitleCase {
    const char* name;
    Qt::WindowFlags flags;
    bool resizable;
    bool written;
    quint32 functions;
    quint32 decorations;
};

TEST(TitleBar, AWindowWithoutButtonsTellsTheWindowManagerSo)
{
    // Motif bits: functions resize 2, move 4; decorations border 2, resize handle 4, title 8.
    const Qt::WindowFlags buttonless = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const TitleCase cases[] = {
        {"login: fixed, no button", buttonless | Qt::MSWindowsFixedSizeDialogHint, false, true, 4, 2 | 8},
        {"resizable, no button", buttonless, true, true, 4 | 2, 2 | 4 | 8},
        {"always on top, no button", buttonless | Qt::WindowStaysOnTopHint, false, true, 4, 2 | 8},
        {"a close button: Qt's own hints hold", buttonless | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
         false, false, 0, 0},
        {"a plain dialog: Qt's own hints hold", Qt::Dialog, false, false, 0, 0},
        {"borderless", buttonless | Qt::FramelessWindowHint, false, false, 0, 0},
        {"a pop-up", Qt::Popup | Qt::CustomizeWindowHint | Qt::WindowTitleHint, false, false, 0, 0},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // In these cases hints come only for the buttonless dialogs: the fixed and always-on-top
        // ones get move (4) with border and title (2 | 8), and the resizable one adds resize (2)
        // and the resize handle (4).
        const std::optional<ui::MotifHints> h = ui::buttonlessTitleHints(c.flags, c.resizable);
        ASSERT_EQ(h.has_value(), c.written);
        if (!h)
            continue;
        // Flags 3 marks both the functions and the decorations fields as present.
        EXPECT_EQ(h->flags, 3u);
        EXPECT_EQ(h->functions, c.functions);
        EXPECT_EQ(h->decorations, c.decorations);
    }
    // What setTitleBarButtons makes of a dialog without a close button is such a window.
    QDialog d;
    ui::setTitleBarButtons(&d, ui::TitleBarButtons::None);
    EXPECT_TRUE(ui::buttonlessTitleHints(d.windowFlags(), false).has_value());
}

// A form whose rows want more height than the screen has, and can do with less (its list scrolls).
class TallForm : public QDialog {
public:
    // wantedHeight is 200 pixels more than the primary screen's available height, read once when
    // the form is built.
    TallForm() : wantedHeight(QGuiApplication::primaryScreen()->availableGeometry().height() + 200)
    {
        auto* rows = new QVBoxLayout(this);
        auto* list = new QTextEdit(this);
        // The list can drop to 80 pixels and takes all the stretch, so the form can get much
        // shorter while the save button keeps its size.
        list->setMinimumHeight(80);
        rows->addWidget(list, 1);
        rows->addWidget(new QPushButton(QStringLiteral("保存"), this));
    }
    // The size hint asks for the full wanted height, so the form overruns the screen unless it is
    // shrunk.
    QSize sizeHint() const override { return {340, wantedHeight}; }
    const int wantedHeight;
};

TEST(Placement, ADialogTallerThanTheScreenIsShrunkSoItsButtonsStayOnIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Placed by Qt (centred), and placed by the form itself low on the screen before it is shown.
    for (bool placedByTheForm : {false, true}) {
        SCOPED_TRACE(placedByTheForm ? "placed by the form" : "placed by Qt");
        QRect shown;
        // The handler records the frame geometry of the modal form as shown, then closes it so
        // execDialog returns.
        testsupport::whenModalShown([&](QWidget* w) {
            shown = w->frameGeometry();
            EXPECT_TRUE(testsupport::saveScreenshot(w, QStringLiteral("tall_dialog_fitted")));
            static_cast<QDialog*>(w)->done(0);
        });
        TallForm form;
        ASSERT_GT(form.wantedHeight, area.height());
        if (placedByTheForm)
            form.move(area.left() + 20, area.top() + area.height() / 2);
        // In both cases the shown frame must be no taller than the available area and lie wholly
        // inside it.
        ui::services().execDialog(&form);
        ASSERT_TRUE(shown.isValid());
        EXPECT_LE(shown.height(), area.height());
        EXPECT_TRUE(area.contains(shown)) << shown.y() << "+" << shown.height() << " in " << area.height();
    }
}

}  // namespace

