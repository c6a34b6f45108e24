#include "tests/support/KeyboardWalk.h"

#include "platform/widgets/TabChain.h"

#include <QAbstractSpinBox>
#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

namespace testsupport {

bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

QWidget* pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    QTest::keyClick(focus, key, modifiers);
    return QApplication::focusWidget();
}

bool tabTo(QWidget* target)
{
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 300; ++i) {
        if (QApplication::focusWidget() == target)
            return true;
        if (pressOnFocus(Qt::Key_Tab) == start)
            return false;
    }
    return false;
}

namespace {

// The control a focused part belongs to: the combo box of its line edit, the spin box of its editor.
const QWidget* owningControl(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            return w;
    return widget;
}

QRect placeIn(const QWidget* widget, const QWidget* reference)
{
    return QRect(widget->mapTo(reference, QPoint(0, 0)), widget->size());
}

// The child of `ancestor` that holds `widget` (or the widget itself).
const QWidget* childOfHolding(const QWidget* ancestor, const QWidget* widget)
{
    const QWidget* w = widget;
    while (w && w->parentWidget() != ancestor)
        w = w->parentWidget();
    return w;
}

bool holds(const QWidget* ancestor, const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// True when `b` stands after `a`: inside it, or compared as the two children of their nearest common container that
// hold them.
bool standsAfter(const QWidget* a, const QWidget* b)
{
    // A control inside the one before it (a button in a table's row) comes after it.
    if (holds(a, b))
        return true;
    const QWidget* common = a->parentWidget();
    while (common && !holds(common, b))
        common = common->parentWidget();
    if (!common)
        return true;
    const QWidget* ca = childOfHolding(common, a);
    const QWidget* cb = childOfHolding(common, b);
    const QRect ra = placeIn(ca, common);
    const QRect rb = placeIn(cb, common);
    const bool sameLine = (ra.center().y() >= rb.top() && ra.center().y() <= rb.bottom())
                          || (rb.center().y() >= ra.top() && rb.center().y() <= ra.bottom());
    if (sameLine)
        return rb.center().x() > ra.center().x();
    return rb.center().y() > ra.center().y();
}

}  // namespace

QString controlName(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    const QWidget* control = owningControl(widget);
    if (!control->objectName().isEmpty())
        return control->objectName();
    if (auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
        return button->text();
    return QString::fromLatin1(control->metaObject()->className());
}

QStringList controlNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* w : widgets)
        names << controlName(w);
    return names;
}

QString focusName()
{
    return controlName(QApplication::focusWidget());
}

void typeText(const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
}

namespace {

// The Tab stops of the window's chain other than `except`, in its order.
QList<QWidget*> tabStops(QWidget* window, const QWidget* except = nullptr)
{
    QList<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w != except && w->window() == window && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            stops << w;
    return stops;
}

}  // namespace

TabWalk walkTab(QWidget* window, QWidget* start, int limit)
{
    TabWalk walk;
    if (!showActive(window))
        return walk;
    if (!start)
        start = tabStops(window).value(0);
    if (!start)
        return walk;
    start->setFocus(Qt::TabFocusReason);
    QWidget* first = QApplication::focusWidget();
    if (!first)
        return walk;
    walk.visited << first;
    for (int i = 0; i < limit; ++i) {
        QWidget* before = QApplication::focusWidget();
        QWidget* after = pressOnFocus(Qt::Key_Tab);
        // The round of a window's only Tab stop is that control again; with others to go to, it kept the focus.
        if (after == first && (after != before || tabStops(window, first).isEmpty()))
            break;
        if (!after || after == before) {
            walk.stuckIn = before;
            break;
        }
        if (walk.visited.contains(after)) {
            walk.loopsAt = after;
            break;
        }
        walk.visited << after;
    }
    return walk;
}

::testing::AssertionResult tabFollowsTheLayout(QWidget* window, QWidget* start)
{
    const TabWalk walk = walkTab(window, start);
    const QStringList names = controlNames(walk.visited);
    if (walk.visited.isEmpty())
        return ::testing::AssertionFailure() << "no control of the window takes the focus by Tab";
    if (walk.stuckIn)
        return ::testing::AssertionFailure()
               << "Tab stays in " << controlName(walk.stuckIn).toStdString() << " after "
               << names.join(QStringLiteral(" → ")).toStdString();
    if (walk.loopsAt)
        return ::testing::AssertionFailure()
               << "Tab goes round to " << controlName(walk.loopsAt).toStdString() << " and never back to "
               << names.first().toStdString() << ": " << names.join(QStringLiteral(" → ")).toStdString();
    QStringList wrong;
    for (int i = 1; i < walk.visited.size(); ++i)
        if (!standsAfter(owningControl(walk.visited[i - 1]), owningControl(walk.visited[i])))
            wrong << names[i - 1] + QStringLiteral(" → ") + names[i];
    if (!wrong.isEmpty())
        return ::testing::AssertionFailure()
               << "Tab leaves the layout's order at " << wrong.join(QStringLiteral(", ")).toStdString()
               << "\n  the walk: " << names.join(QStringLiteral(" → ")).toStdString();
    return ::testing::AssertionSuccess() << names.join(QStringLiteral(" → ")).toStdString();
}

namespace {

bool isReadOnlyField(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->isReadOnly();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return memo->isReadOnly() && !(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->isReadOnly()
               && !(rich->textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard));
    return false;
}

// A control a user must reach by Tab: a field that can be typed in or chosen from, a button, a list, a row of tabs.
bool isControl(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QSlider*>(w))
        return true;
    if (const auto* tabs = qobject_cast<const QTabBar*>(w))
        return tabs->count() > 1;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return !isReadOnlyField(w);
    return false;
}

// A part of a control that is a Tab stop itself (a combo box's line, a card of a card list, a button inside a
// list's rows) goes with it. An icon inside a field is a control of its own: it acts on its own when clicked.
bool partOfAnotherStop(const QWidget* w, const QWidget* window)
{
    const bool iconInField = qobject_cast<const QAbstractButton*>(w) && qobject_cast<const QLineEdit*>(w->parentWidget());
    if (iconInField)
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if ((p->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractItemView*>(p)
            || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

// Our own widgets that take the focus are controls (card lists, tiles); Qt's plain containers and labels are not. A
// row of tabs is the one stop of its tabs, however many there are.
bool isBareContainer(const QWidget* w)
{
    if (isControl(w) || qobject_cast<const QTabBar*>(w) || !w->accessibleName().isEmpty())
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !(label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
    return QByteArray(w->metaObject()->className()).startsWith('Q');
}

// Shown on the screen: visible, and neither it nor a container holding it closed to nothing (an area a splitter
// closed keeps its controls visible, with no room to show them).
bool isShown(const QWidget* w, const QWidget* window)
{
    if (!w->isVisible())
        return false;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (p->width() <= 0 || p->height() <= 0)
            return false;
    return true;
}

// Controls that are one Tab stop together, the arrow keys going along them: a group of radio buttons, a menu.
bool sameArrowGroup(const QWidget* a, const QWidget* b)
{
    const auto* ra = qobject_cast<const QRadioButton*>(a);
    const auto* rb = qobject_cast<const QRadioButton*>(b);
    if (ra && rb && ra->autoExclusive() && rb->autoExclusive() && ra->parentWidget() == rb->parentWidget())
        return true;
    const QWidget* group = ui::oneTabStopOf(a);
    return group && group == ui::oneTabStopOf(b);
}

}  // namespace

QStringList keyboardRuleFindings(QWidget* window, QWidget* part, QStringList* visitedNames)
{
    QStringList findings;
    const auto inPart = [window, part](const QWidget* w) { return holds(part ? part : window, w); };
    // A form inside a larger window is a round of its own (an MDI child's Tab goes round inside it): it is looked
    // at from its first control by place, the top left one.
    QWidget* start = nullptr;
    if (part)
        for (QWidget* w : tabStops(window)) {
            const auto place = [window](const QWidget* c) {
                const QPoint at = c->mapTo(window, QPoint(0, 0));
                return std::pair(at.y(), at.x());
            };
            if (inPart(w) && (!start || place(w) < place(start)))
                start = w;
        }
    const TabWalk walk = walkTab(window, start);
    const QStringList names = controlNames(walk.visited);
    if (visitedNames)
        *visitedNames = names;
    const QString round = names.join(QStringLiteral(" → "));
    const auto anyControl = [&] {
        const QList<QWidget*> all = (part ? part : window)->findChildren<QWidget*>();
        return std::any_of(all.cbegin(), all.cend(),
                           [](const QWidget* w) { return w->isVisible() && w->isEnabled() && isControl(w); });
    };
    // A window without controls (a surface to draw a rectangle on) has no round to go.
    if (walk.visited.isEmpty() && !anyControl())
        return {};
    if (walk.visited.isEmpty() || (part && !inPart(walk.visited.first())))
        return {QStringLiteral("no control takes the focus by Tab")};
    if (walk.stuckIn)
        findings << QStringLiteral("Tab stays in %1 after %2").arg(controlName(walk.stuckIn), round);
    if (walk.loopsAt)
        findings << QStringLiteral("Tab goes round to %1 and never back to %2: %3")
                        .arg(controlName(walk.loopsAt), names.first(), round);
    // Shift+Tab: the same round backwards.
    if (findings.isEmpty()) {
        walk.visited.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> back{QApplication::focusWidget()};
        for (int i = 1; i < walk.visited.size(); ++i)
            back << pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QList<QWidget*> expected{walk.visited.first()};
        for (int i = int(walk.visited.size()) - 1; i > 0; --i)
            expected << walk.visited[i];
        if (back != expected)
            findings << QStringLiteral("Shift+Tab goes %1 instead of back the round %2")
                            .arg(controlNames(back).join(QStringLiteral(" → ")), round);
    }
    for (QWidget* w : walk.visited) {
        // Nothing out of sight takes the focus, in the part or beside it.
        if (!isShown(w, window))
            findings << QStringLiteral("Tab reaches %1, which is not shown").arg(controlName(w));
        else if (!inPart(w))
            continue;
        else if (isReadOnlyField(w))
            findings << QStringLiteral("Tab reaches the read-only %1").arg(controlName(w));
        else if (isBareContainer(w))
            findings << QStringLiteral("Tab reaches %1, a container without a name").arg(controlName(w));
    }
    for (QWidget* w : (part ? part : window)->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !isControl(w) || partOfAnotherStop(w, window))
            continue;
        const bool reached = std::any_of(walk.visited.cbegin(), walk.visited.cend(), [w](const QWidget* v) {
            return v == w || owningControl(v) == w || sameArrowGroup(v, w) || v->focusProxy() == w
                   || w->focusProxy() == v;
        });
        if (!reached)
            findings << (qobject_cast<const QLineEdit*>(w->parentWidget())
                             ? QStringLiteral("Tab never reaches the icon in %1 (%2)")
                                   .arg(controlName(w->parentWidget()), w->toolTip())
                             : QStringLiteral("Tab never reaches %1 (%2)")
                                   .arg(controlName(w), QString::fromLatin1(w->metaObject()->className())));
    }
    if (!findings.isEmpty())
        return findings;
    QStringList wrong;
    for (int i = 1; i < walk.visited.size(); ++i)
        if (inPart(walk.visited[i - 1]) && inPart(walk.visited[i])
            && !standsAfter(owningControl(walk.visited[i - 1]), owningControl(walk.visited[i])))
            wrong << names[i - 1] + QStringLiteral(" → ") + names[i];
    if (!wrong.isEmpty())
        findings << QStringLiteral("Tab leaves the layout's order at %1; the round: %2")
                        .arg(wrong.join(QStringLiteral(", ")), round);
    return findings;
}

}  // namespace testsupport
