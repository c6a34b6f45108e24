/*
 * Builds the read-only, single-row-select grids of the company's lists and pickers, fits their
 * columns and carries the table's current row into the selection.
 */
#include "company/RecordGrid.h"

#include "controls/panelgrid/kqPanelGrid.RowNumberHeader.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace company {

QTableView* makeRecordGrid(QWidget* owner, const QString& objectName, records::RecordTableModel* model,
                           const GridLook& look)
{
    auto* grid = new QTableView(owner);
    grid->setObjectName(objectName);
    if (look.rowNumbers)
        grid->setVerticalHeader(new kq::TkqRowNumberHeader(grid));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(look.alternating);
    if (!look.rowNumbers)
        grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(look.rowHeight);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A selection change moves the model's current row; an invalid index, as when the selection is
    // cleared, leaves that row unchanged.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [model](const QModelIndex& current) {
                         if (current.isValid())
                             model->setCurrentRow(current.row());
                     });
    return grid;
}

void fitColumns(QTableView* grid, int padding, int minWidth)
{
    grid->resizeColumnsToContents();
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    // The last column is skipped because it stretches. Example with padding 10 and minWidth 60: a
    // content width of 40 gives max(50, 60) = 60, and 80 gives 90.
    for (int column = 0; column + 1 < columns; ++column)
        grid->setColumnWidth(column, std::max(grid->columnWidth(column) + padding, minWidth));
}

void selectCurrentRow(QTableView* grid, const MemTable& table)
{
    // A current row of -1 becomes 0, so the first row is selected.
    if (table.recordCount() > 0)
        grid->selectRow(std::max(table.currentRow(), 0));
}

}  // namespace company
