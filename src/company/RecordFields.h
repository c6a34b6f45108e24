#pragma once
// The text fields of the company's records and the edits that show them, named once per dialog and used both to
// show a loaded record and to write the edits back into it.

#include <QList>

class MemTable;
class QWidget;

namespace company {

// How an edit's text goes into a record: trimmed, as typed, or not at all (a field only shown).
enum class Write { Trimmed, AsTyped, Never };
// A text field of a record and the edit (a line or a memo) that shows it.
struct TextField {
    const char16_t* field;
    QWidget* edit;
    Write write = Write::Trimmed;
};
// The record (the first row of `table`) shown in the edits; a field the table lacks shows empty.
void showFields(const MemTable& table, const QList<TextField>& fields);
// The edits' texts written into the current row of `table`, which is in edit mode.
void writeFields(MemTable& table, const QList<TextField>& fields);

}  // namespace company
