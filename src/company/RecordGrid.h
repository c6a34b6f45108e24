#pragma once
// The read-only record grid of the company's lists and pickers: row numbers in the indicator, whole rows selected
// one at a time, a context menu asked for by the form, and the model's current row following the selection.

#include <QString>

class MemTable;
class QTableView;
class QWidget;

namespace records {
class RecordTableModel;
}

namespace company {

// How a grid differs from the lists' own look.
struct GridLook {
    bool rowNumbers = true;  // false: no indicator column at all
    int rowHeight = 26;
    bool alternating = true;
};

QTableView* makeRecordGrid(QWidget* owner, const QString& objectName, records::RecordTableModel* model,
                           const GridLook& look = {});

// The columns fitted to their contents, each but the last then `padding` wider and at least `minWidth` wide.
void fitColumns(QTableView* grid, int padding, int minWidth);

// The table's current row selected in the grid (the first when none is current); nothing on an empty table.
void selectCurrentRow(QTableView* grid, const MemTable& table);

}  // namespace company
