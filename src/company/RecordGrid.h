#pragma once
// The read-only record grid of the company's lists and pickers: row numbers in the indicator, whole rows selected
// one at a time, a context menu asked for by the form, and the model's current row following the selection.

#include <QString>

class QTableView;
class QWidget;

namespace records {
class RecordTableModel;
}

namespace company {

QTableView* makeRecordGrid(QWidget* owner, const QString& objectName, records::RecordTableModel* model);

}  // namespace company
