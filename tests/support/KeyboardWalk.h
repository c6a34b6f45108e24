#pragma once
// Walks a window by keyboard as a user does: keys go to whatever has the focus, and the Tab chain is followed with
// real Tab presses. The order check compares the controls the Tab key visits with where they stand on the screen.

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <gtest/gtest.h>

class QWidget;

namespace testsupport {

// Shows the window and makes it the active one, so that its controls take the focus; false when it did not become so.
bool showActive(QWidget* window);

// Sends a press and a release of `key` to the focused widget (through the application, so its event filters see
// it) and returns the widget that has the focus afterwards. Null when nothing had the focus.
QWidget* pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Presses Tab until `target` has the focus, as a user looks for a control; false when the round came back to where
// it started first (the control is not in it).
bool tabTo(QWidget* target);

// A readable name of a control: its object name, else its caption or its class, with the named control it belongs
// to (the line edit of a combo box is the combo box).
QString controlName(const QWidget* widget);

// The controls that Tab visits in `window`, from `start` (the first Tab stop when null) until the focus comes back
// to the first one or stays where it was; at most `limit` presses. The window is shown and activated first.
struct TabWalk {
    QList<QWidget*> visited;
    QWidget* stuckIn = nullptr;  // the control that kept the focus at a Tab press, if any
    QWidget* loopsAt = nullptr;  // the control Tab came back to without coming back to the first one
};
TabWalk walkTab(QWidget* window, QWidget* start = nullptr, int limit = 300);

// Succeeds when each control that Tab visits stands after the one before it: further down, or on the same line
// and further right. Controls are compared by the places of the containers they sit in, so a group box's fields
// come before those of the box beside it. A control that keeps the focus at a Tab press fails it as well, and so
// does a round that never comes back to the first control.
::testing::AssertionResult tabFollowsTheLayout(QWidget* window, QWidget* start = nullptr);

// What breaks the keyboard's rule in `window`, one text each, empty when nothing does. The rule: Tab goes round the
// window and comes back to its first control, Shift+Tab goes the same round backwards, every visible and enabled
// control (a field that can be typed in or chosen from, a button, an icon in a field, a list, a row of tabs) is on
// the round, or one of its group is (radio buttons, a menu marked as one Tab stop: the arrows go along them), nothing
// read-only and no bare container is, and the round follows the layout (tabFollowsTheLayout).
// With `part` (a form inside a larger window) the round starts at its first control and what it must and must not
// reach, and the order, are looked at inside it. `visited` receives the names of the round.
QStringList keyboardRuleFindings(QWidget* window, QWidget* part = nullptr, QStringList* visited = nullptr);

// The names of the visited controls, for messages and expectations.
QStringList controlNames(const QList<QWidget*>& widgets);

// The name of the control that has the focus.
QString focusName();

// Types `text` into the focused field as an input method commits it (how Chinese is typed).
void typeText(const QString& text);

}  // namespace testsupport
