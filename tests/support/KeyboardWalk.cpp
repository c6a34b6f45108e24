#include "tests/support/KeyboardWalk.h"

#include <QAbstractSpinBox>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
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

}  // namespace testsupport
