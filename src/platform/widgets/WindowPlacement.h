#pragma once
// Where a window opens and what its title bar offers: one place for the rules every dialog follows.
// - A dialog's title bar has no minimise or maximise button; it has a close button only when closing does what
//   one of the dialog's own buttons does.
// - A window opens near what opened it and wholly on that screen.
// - A window is wide enough for its own title.

#include <QPoint>
#include <QRect>

class QMessageBox;
class QString;
class QWidget;

namespace ui {

enum class TitleBarButtons { None, Close };

// Sets the window flags of a dialog: a title, no minimise or maximise, a close button when asked for. Qt alone
// tells an X11 window manager "every button" for a dialog without a close button; the title-bar watcher of
// TitleBarHints.h puts that right when the dialog is shown.
void setTitleBarButtons(QWidget* dialog, TitleBarButtons buttons);

// The width a window needs for its title in the window manager's title bar (the title font is larger and bold,
// and the bar holds an icon and the close button beside it).
int titleWidth(const QString& title, const QWidget* window);
// Makes the message box at least as wide as its title needs.
void fitTitle(QMessageBox* box);

// `rect` moved (not resized, unless it is larger) so that it lies wholly inside `area`.
QRect keptInside(const QRect& rect, const QRect& area);
// The available area of the screen that shows `point`.
QRect availableAreaAt(const QPoint& point);
// Moves a top-level window so that its top-left corner is at `globalPos` (for a pop-up: just under its anchor),
// kept on the screen of that point.
void moveOnScreen(QWidget* window, const QPoint& globalPos);
// Shrinks a top-level window that is larger than the available area of the screen at `near` and moves it onto
// that screen; `centre` puts it in the middle of the screen (a first showing).
void fitOnScreen(QWidget* window, const QPoint& near, bool centre = false);
// Shrinks a window about to be shown for the first time that would not fit, frame included, on the screen it opens
// on (its owner's, else the pointer's), as far as its layout allows; where it is placed stays Qt's (a dialog is
// centred on its owner and kept on the screen). A window marked as covering the desktop is left as it is.
void fitBeforeShowing(QWidget* window);
// Marks a frameless window that is placed over the whole desktop, every screen and the strips under panels and
// task bars included (the screenshot tool's overlay): no fitting shrinks or moves it into the available area.
void markCoversDesktop(QWidget* window);

}  // namespace ui
