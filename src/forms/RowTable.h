#pragma once
// The read-only tables the dialogs pick rows from.

class QTableView;

namespace forms {

// Whole rows selected one at a time, nothing edited in place, no row header.
void readOnlyRows(QTableView* table);

}  // namespace forms
