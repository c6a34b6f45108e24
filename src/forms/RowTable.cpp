/*
 * Configures a table for picking one row by four view settings applied in place; its model is
 * untouched.
 */
#include "forms/RowTable.h"

#include <QHeaderView>
#include <QTableView>

namespace forms {

void readOnlyRows(QTableView* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
}

}  // namespace forms
