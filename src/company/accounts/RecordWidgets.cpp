/*
 * Builds the parts the record dialogs share: rows and grids of captioned fields, a remark memo
 * with a length cap, the picker and save/cancel button rows, a hidden panel of further fields, and
 * read-only edits. After placing their fields, the row and grid helpers walk those fields in their
 * on-screen order. They chain Tab through each widget that takes focus, and look inside a row of
 * fields when the row itself takes no focus. As a result, Tab follows the screen rather than the
 * order in which the widgets were created.
 */
#include "company/accounts/RecordWidgets.h"

#include "forms/FormWidgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace accounts {

namespace {
// This is the memo's character cap; any text typed or pasted past it is cut back to the first 500
// characters.
constexpr int kRemarkLength = 500;
}  // namespace

QPlainTextEdit* remarkMemo(QWidget* parent, int height)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("mmoRemark"));
    memo->setFixedHeight(height);
    // setPlainText raises textChanged again, but the shortened text passes the size check, so the
    // handler returns at once instead of looping.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        if (text.size() <= kRemarkLength)
            return;
        memo->setPlainText(text.left(kRemarkLength));
        // setPlainText moves the cursor to the start, so the cursor is put back at the end where
        // typing left off.
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

namespace {

// The controls of a field cell as they stand: the field itself, or those of the row of fields it holds.
void collectStops(QLayout* layout, QList<QWidget*>& stops);

void collectStops(QWidget* field, QList<QWidget*>& stops)
{
    // A widget that takes focus becomes a stop itself, so its children are never added; only a
    // container without focus is searched.
    if (field->focusPolicy() != Qt::NoFocus)
        stops << field;
    else if (field->layout())
        collectStops(field->layout(), stops);
}

void collectStops(QLayout* layout, QList<QWidget*>& stops)
{
    // Items are visited in the order they were added to the layout, which for a row layout is left
    // to right.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            collectStops(item->widget(), stops);
        else if (item->layout())
            collectStops(item->layout(), stops);
    }
}

// Tab goes through the fields as they stand, line by line and along each line, whatever order they were made in.
void chainInOrder(const QList<QWidget*>& stops)
{
    // Each step links one stop to the next, so with fewer than two stops nothing is chained.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

}  // namespace

void addRecordRows(QWidget* parent, QGridLayout* grid, const QList<std::pair<QString, QWidget*>>& rows,
                   int captionWidth)
{
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(9);
    // The rows are appended after those the grid already has.
    int row = grid->rowCount();
    for (const auto& [caption, field] : rows) {
        // A memo's caption aligns to the top so that it sits beside the memo's first line rather
        // than its middle.
        const bool memo = qobject_cast<QPlainTextEdit*>(field);
        grid->addWidget(forms::fieldCaption(parent, caption, memo ? Qt::AlignTop : Qt::AlignVCenter), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    QList<QWidget*> stops;
    for (const auto& [caption, field] : rows)
        collectStops(field, stops);
    chainInOrder(stops);
    grid->setColumnStretch(1, 1);
    if (captionWidth > 0)
        grid->setColumnMinimumWidth(0, captionWidth);
}

QWidget* fieldsInRow(QWidget* parent, const QList<QWidget*>& fields, const QList<int>& stretch)
{
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < fields.size(); ++i)
        layout->addWidget(fields[i], stretch.value(i, qobject_cast<QLabel*>(fields[i]) ? 0 : 1));
    return w;
}

void addGridFields(QWidget* parent, QGridLayout* grid, const QList<GridField>& cells)
{
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    placeGridFields(parent, grid, cells);
}

void placeGridFields(QWidget* parent, QGridLayout* grid, const QList<GridField>& cells)
{
    for (const GridField& c : cells) {
        grid->addWidget(forms::fieldCaption(parent, c.caption), c.row, c.column);
        if (c.field)
            grid->addWidget(c.field, c.row, c.column + 1, 1, c.span);
        else
            grid->addLayout(c.fields, c.row, c.column + 1, 1, c.span);
        // Every field column stretches equally, so with two caption/field pairs on a row, the two
        // field columns split the spare width.
        grid->setColumnStretch(c.column + 1, 1);
    }
    // A stable sort by (row, column) gives a tab order that follows the screen even when the cells
    // are listed out of order, while cells that share a position keep their given order.
    QList<GridField> placed = cells;
    std::stable_sort(placed.begin(), placed.end(), [](const GridField& a, const GridField& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    QList<QWidget*> stops;
    for (const GridField& c : placed) {
        if (c.field)
            collectStops(c.field, stops);
        else
            collectStops(c.fields, stops);
    }
    chainInOrder(stops);
}

QHBoxLayout* recordButtons(QPushButton* save, QPushButton* cancel)
{
    save->setObjectName(QStringLiteral("btnSave"));
    save->setIcon(ui::glyphIcon(ui::Glyph::Save));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {save, cancel}) {
        // No auto-default is set, so neither button becomes the dialog's default when it gets the
        // focus.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    return forms::trailingButtons({save, cancel});
}

QHBoxLayout* pickerButtons(QPushButton* add, QPushButton* edit, QPushButton* select, QPushButton* cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    for (QPushButton* b : {add, edit, select, cancel})
        b->setAutoDefault(false);
    // Tab takes them as they stand, from left to right, whatever order the form made them in.
    QWidget::setTabOrder(add, edit);
    QWidget::setTabOrder(edit, select);
    QWidget::setTabOrder(select, cancel);
    return buttons;
}

void layRecordDialog(QWidget* dialog, QLayout* rows, QWidget* more, QPushButton* save, QPushButton* cancel,
                     int spacing)
{
    auto* root = new QVBoxLayout(dialog);
    root->setContentsMargins(20, 18, 20, 14);
    root->setSpacing(spacing);
    root->addLayout(rows);
    if (more)
        root->addWidget(more);
    root->addLayout(recordButtons(save, cancel));
}

void addMoreRows(QWidget* dialog, QWidget* panel, QCheckBox* more, const QList<std::pair<QString, QWidget*>>& rows,
                 QWidget* first)
{
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    addRecordRows(panel, grid, rows, 84);
    panel->setVisible(false);
    // The dialog is the connection's context, so the handler is dropped when the dialog goes.
    QObject::connect(more, &QCheckBox::toggled, dialog, [dialog, panel, first](bool on) {
        panel->setVisible(on);
        // The dialog is refitted both when the panel appears and when it disappears.
        dialog->adjustSize();
        if (on)
            first->setFocus();
    });
}

QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, int maxLength)
{
    QLineEdit* edit = forms::limitedEdit(parent, name, maxLength);
    edit->setReadOnly(true);
    return edit;
}

QString dateTimeText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // A QDateTime is formatted to the second; any other non-null value is shown as its own text.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

}  // namespace accounts
