/*
 * Adds the clear-conditions button to a search row after a gap, then a stretch so the rest of the
 * row stays empty.
 */
#include "forms/ClearConditionsButton.h"

#include "forms/FormWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace paging {

QPushButton* clearConditionsButton(QHBoxLayout* row, QWidget* parent, int gap)
{
    row->addSpacing(gap);
    QPushButton* clear = forms::button(parent, QStringLiteral("清空查询条件"), "btnClear");
    row->addWidget(clear);
    row->addStretch(1);
    return clear;
}

}  // namespace paging
