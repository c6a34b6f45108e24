/*
 * Geometry rules for windows. keptInside clamps a rectangle into an area, and availableAreaAt
 * picks the screen's usable area at a point. moveOnScreen, fitOnScreen and fitBeforeShowing
 * combine the two to shrink and move a window's frame onto one screen. fitBeforeShowing runs
 * before the first show, when the frame is unknown, so it uses a fixed frame allowance and skips
 * windows marked through a dynamic property. setTitleBarButtons and fitTitle handle the title bar:
 * its window flags, and widening a message box to fit its title.
 */
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

namespace ui {

void setTitleBarButtons(QWidget* dialog, TitleBarButtons buttons)
{
    // CustomizeWindowHint with only the title (and optionally the system menu and close button)
    // leaves out the minimise and maximise buttons Qt would otherwise add.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (buttons == TitleBarButtons::Close)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // setWindowFlags hides a widget that is already visible, so this belongs before the dialog is
    // shown.
    dialog->setWindowFlags(flags);
}

int titleWidth(const QString& title, const QWidget* window)
{
    QFont f = window ? window->font() : QApplication::font();
    f.setBold(true);
    // The title font is the window's font, bold and 1.25 times larger; for example, 9 pt becomes
    // 11.25 pt. A font sized in pixels reports a point size of -1 and gets 12 pt instead.
    f.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() * 1.25 : 12);
    // Icon, padding and the close button of the frame beside the title.
    constexpr int kFrameAllowance = 140;
    return QFontMetrics(f).horizontalAdvance(title) + kFrameAllowance;
}

void fitTitle(QMessageBox* box)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    // A message box sizes itself from its text; a spacer across its whole width is the one way to widen it.
    const int width = std::min(titleWidth(box->windowTitle(), box), availableAreaAt(box->pos()).width() - 40);
    // The spacer goes into a new last row spanning every column, so it widens the box without
    // shifting the existing items.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QRect keptInside(const QRect& rect, const QRect& area)
{
    QRect r = rect;
    // The rectangle is shrunk first, so the moves that follow cannot push it out the other side.
    // Example: rect (1800,100, 300×200) in area (0,0, 1920×1080) has right 2099 > 1919, so it
    // moves to left 1620.
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

QRect availableAreaAt(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the fallback is a 1×1 rectangle at the point, and keptInside clamps
    // to that.
    return screen ? screen->availableGeometry() : QRect(point, QSize(1, 1));
}

void moveOnScreen(QWidget* window, const QPoint& globalPos)
{
    // A top-level window's move() places its frame.
    window->move(keptInside(QRect(globalPos, window->frameGeometry().size()), availableAreaAt(globalPos)).topLeft());
}

void fitOnScreen(QWidget* window, const QPoint& near, bool centre)
{
    const QRect area = availableAreaAt(near);
    // The frame's extra size (title bar and borders) is subtracted so the whole frame fits.
    // Example: an area 1080 high with a 30-pixel frame height caps the client area at 1050.
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    const QSize most = area.size() - frameExtra;
    if (window->width() > most.width() || window->height() > most.height())
        window->resize(std::min(window->width(), most.width()), std::min(window->height(), most.height()));
    // For a top-level window, pos() is the top-left of its frame, so this rectangle is the frame.
    QRect frame(window->pos(), window->frameGeometry().size());
    if (centre)
        frame.moveCenter(area.center());
    window->move(keptInside(frame, area).topLeft());
}

namespace {

const char* const kCoversDesktop = "orvaneCoversDesktop";

}  // namespace

void markCoversDesktop(QWidget* window)
{
    window->setProperty(kCoversDesktop, true);
}

void fitBeforeShowing(QWidget* window)
{
    // Only a first showing is fitted: a visible window keeps its size, and a window marked as
    // covering the desktop is never shrunk.
    if (!window || window->isVisible() || window->property(kCoversDesktop).toBool())
        return;
    // Polishing and activating the layout first makes sizeHint and minimumSize reflect the style
    // and layout before they are read.
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    // If the program already resized the window, that size is what will show; otherwise Qt will
    // use the size hint, raised to the minimum size.
    const QSize size =
        window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint().expandedTo(window->minimumSize());
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QPoint near = owner && owner->isVisible() ? owner->frameGeometry().center() : QCursor::pos();
    const QRect area = availableAreaAt(near);
    // Before the first showing the window manager's frame is not known: room for a title bar and borders.
    constexpr int kFrameWidth = 16;
    constexpr int kFrameHeight = 40;
    const QSize most(area.width() - kFrameWidth, area.height() - kFrameHeight);
    if (size.width() > most.width() || size.height() > most.height())
        window->resize(size.boundedTo(most).expandedTo(window->minimumSize()));
    // A window placed by the program itself is not moved by Qt: it is kept on the screen here.
    if (window->testAttribute(Qt::WA_Moved)) {
        // The frame is estimated by adding the same fixed allowance used for the limit.
        const QRect frame(window->pos(), window->size() + QSize(kFrameWidth, kFrameHeight));
        window->move(keptInside(frame, area).topLeft());
    }
}

}  // namespace ui

