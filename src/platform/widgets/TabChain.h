#pragma once
// The Tab order of a form's controls in the order they stand, top to bottom and left to right, where the order in
// which they were made differs (fields made in groups, pages made before the tab control that shows them).

#include <QList>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

namespace ui {

// Asks `from` for the next or the previous control of its Tab chain as Tab and Shift+Tab do, through the handling of
// every widget on its way up to its window (a sub-window keeps the round inside itself; asked of a window, the round
// is the window's whole chain). False when there was none to go to.
inline bool moveFocusOn(QWidget* from, bool next)
{
    // QWidget answers Tab through its protected focusNextPrevChild.
    struct FocusChain : QWidget {
        static bool moveOn(QWidget* w, bool forward) { return (w->*(&FocusChain::focusNextPrevChild))(forward); }
    };
    return FocusChain::moveOn(from, next);
}

// A container whose controls are together one Tab stop, the arrow keys going along them (a menu of buttons, as a
// list's rows or a row of tabs are): it carries this property, so that what looks at a window's Tab round takes the
// focus on any of them for the container's stop.
inline constexpr char kOneTabStop[] = "orvaneOneTabStop";

inline void markOneTabStop(QWidget* container)
{
    container->setProperty(kOneTabStop, true);
}

// The container marked as one Tab stop that holds `control`, or null.
inline const QWidget* oneTabStopOf(const QWidget* control)
{
    for (const QWidget* w = control ? control->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kOneTabStop).toBool())
            return w;
    return nullptr;
}

// Each control follows the one before it in the Tab chain of their window. Controls made later (tiles, rows of a
// list rebuilt on the fly) join the chain at its end; chained after the control they stand by, they come in place.
inline void chainTabOrder(const QList<QWidget*>& controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous && control)
            QWidget::setTabOrder(previous, control);
        if (control)
            previous = control;
    }
}

inline void chainTabOrder(std::initializer_list<QWidget*> controls)
{
    chainTabOrder(QList<QWidget*>(controls));
}

}  // namespace ui
