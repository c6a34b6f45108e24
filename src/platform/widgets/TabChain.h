#pragma once
// The Tab order of a form's controls in the order they stand, top to bottom and left to right, where the order in
// which they were made differs (fields made in groups, pages made before the tab control that shows them).

#include <QList>
#include <QWidget>

#include <initializer_list>

namespace ui {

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
