#pragma once
// The look the company's record dialogs share: labelled rows of fields, length-limited edits (digits only where
// a number is typed), a memo with a character limit, and the save and cancel buttons at the bottom right.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QCheckBox;
class QGridLayout;
class QLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace accounts {

// The record's remark ("mmoRemark"), `height` pixels high: a memo that refuses text past 500 characters (what was
// typed beyond is cut off).
QPlainTextEdit* remarkMemo(QWidget* parent, int height);
// Rows of "caption：field", captions right-aligned in a column at least `captionWidth` pixels wide, the fields
// taking the rest of the width.
void addRecordRows(QWidget* parent, QGridLayout* grid, const QList<std::pair<QString, QWidget*>>& rows,
                   int captionWidth = 0);
// Fields side by side in a widget of their own, for one field cell of a record grid: no margins, each field taking
// the stretch given for it; where none is given a caption among them keeps its width and the others share the rest.
QWidget* fieldsInRow(QWidget* parent, const QList<QWidget*>& fields, const QList<int>& stretch = {});
// A field of a record grid of caption and field column pairs: the caption right-aligned at (row, column), the
// field (a widget, or a row of them) after it over `span` grid columns.
struct GridField {
    int row = 0;
    int column = 0;
    QString caption;
    QWidget* field = nullptr;
    QLayout* fields = nullptr;
    int span = 1;
};
// The fields on `grid`, 8 pixels apart, the field columns sharing the width.
void addGridFields(QWidget* parent, QGridLayout* grid, const QList<GridField>& cells);
// The same on the grid's own spacing.
void placeGridFields(QWidget* parent, QGridLayout* grid, const QList<GridField>& cells);
QHBoxLayout* recordButtons(QPushButton* save, QPushButton* cancel);
// The buttons of a record picker: add and edit at the left, select and cancel at the right; none is a default
// button (Enter belongs to the search and the list).
QHBoxLayout* pickerButtons(QPushButton* add, QPushButton* edit, QPushButton* select, QPushButton* cancel);
// The dialog's layout in the record dialogs' margins: its rows, the panel of further fields (when there is one),
// then the save and cancel buttons at the bottom right, `spacing` apart.
void layRecordDialog(QWidget* dialog, QLayout* rows, QWidget* more, QPushButton* save, QPushButton* cancel,
                     int spacing);
// The panel of further fields behind a check box: its rows as addRecordRows lays them out, hidden until the box is
// ticked; ticking shows it, fits the dialog to it and puts the focus on `first`.
void addMoreRows(QWidget* dialog, QWidget* panel, QCheckBox* more, const QList<std::pair<QString, QWidget*>>& rows,
                 QWidget* first);
// The read-only record fields "编码" and "创建时间" of the panel.
QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, int maxLength);
// A stored time as the dialogs show it ("2026-12-12 23:40:05"); empty for none.
QString dateTimeText(const QVariant& value);

}  // namespace accounts
