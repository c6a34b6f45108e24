#pragma once
// The small widgets the forms build by hand, made one way: the parent first, then what the widget shows, its
// object name, and its size last.

#include <QFont>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QAbstractItemModel;
class QIcon;
class QBoxLayout;
class QCheckBox;
class QColor;
class QHBoxLayout;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace forms {

// A caption in `font`.
QLabel* caption(QWidget* parent, const QString& text, const QFont& font);
// A field's caption, right-aligned before the field; `vertical` Qt::AlignTop puts it at the top of a field taller
// than a line.
QLabel* fieldCaption(QWidget* parent, const QString& text, Qt::Alignment vertical = Qt::AlignVCenter);
// A push button; `width` fixes its width (0 leaves it to the text).
QPushButton* button(QWidget* parent, const QString& text, const char* name, int width = 0);
// Paints a push button in a colour of its own with white text (the orange "立即下单 >>"), bold unless `bold` is
// false. Its focus shows as a dark ring: a style sheet's fill hides the style's own focus frame.
void fillButton(QPushButton* button, const QColor& fill, bool bold = true);
// A dialog's "确定" ("btnOK", the default button) and "取消" ("btnCancel") at the right end of a row of their own.
struct DialogButtons {
    QHBoxLayout* row = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
DialogButtons okCancelRow(QWidget* parent);
// A check box, ticked when `checked`.
QCheckBox* checkBox(QWidget* parent, const QString& text, const char* name, bool checked = false);
// A radio button.
QRadioButton* radio(QWidget* parent, const QString& text, const char* name);
// A line edit of fixed `width` (0 leaves it to the layout).
QLineEdit* lineEdit(QWidget* parent, const char* name, int width = 0);
// A record field of at most `maxLength` characters, digits only where a number is typed.
QLineEdit* limitedEdit(QWidget* parent, const QString& name, int maxLength, bool digitsOnly = false);
// A date picker showing today as yyyy-MM-dd, with its calendar.
QDateEdit* dateEdit(QWidget* parent, const char* name);
// A drop-down of these items, of fixed `width`.
QComboBox* choiceBox(QWidget* parent, const QStringList& items, const char* name, int width = 0);
// A form whose captions stand right-aligned before their fields, 10 pixels from them, rows `rowSpacing` apart.
QFormLayout* captionedForm(int rowSpacing);
// A read-only table of `model` whose rows are chosen one at a time, without a row-number column, rows `rowHeight`
// pixels high.
QTableView* rowTable(QWidget* parent, const QString& name, QAbstractItemModel* model, int rowHeight);
// A row of buttons at the right end, after a stretch.
QHBoxLayout* trailingButtons(std::initializer_list<QWidget*> buttons);
// A field with its caption before it, both added to `row`: the caption in `font`, then a line edit.
QLineEdit* labelledEdit(QBoxLayout* row, QWidget* parent, const QString& text, const QFont& font, const char* name,
                        int width = 0);
// The button beside a field that picks a record for it, made one way in every form: a Tab stop right after the
// field that Space and Enter click (the field itself is read-only in most forms, and no Tab stop then), and the
// Right arrow key in the field clicks it as well (at the end of its text where it can be typed in). The caller
// connects its click and lays it out after the field.
QToolButton* pickButton(QLineEdit* field, const QString& name, const QIcon& icon, const QString& toolTip);

}  // namespace forms
