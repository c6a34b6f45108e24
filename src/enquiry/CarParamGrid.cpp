/*
 * Shows a car model's parameter rows in a QTableWidget with four fixed columns, and every cell is
 * painted by ParamCellDelegate. The Look chosen at construction sets the column widths and the
 * caption colours. setRows replaces all items from carparams rows. Even columns (0 and 2) hold
 * captions and odd columns hold values.
 */
#include "enquiry/CarParamGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kTextMargin = 4;

class ParamCellDelegate : public QStyledItemDelegate {
public:
    ParamCellDelegate(const CarParamGrid::Look& look, QObject* parent) : QStyledItemDelegate(parent), m_look(look) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Column parity alone decides the style, so a value can never sit in an even column.
        const bool caption = index.column() % 2 == 0;
        // The text rectangles below are measured from this widened rectangle. The caption text
        // stops kTextMargin short of the cell's right edge, and the value text starts back at the
        // cell's own left edge.
        const QRect rect = option.rect.adjusted(-4, 0, 0, 0);
        const QString text = index.data().toString();
        // Saving and restoring keeps this cell's pen and font from carrying over into the next
        // cell drawn with the same painter.
        p->save();
        p->fillRect(rect, caption ? m_look.captionBack : option.palette.color(QPalette::Base));
        p->setFont(option.font);
        if (caption) {
            // An invalid captionText, as in libraryLook, falls back to the palette's text colour.
            p->setPen(m_look.captionText.isValid() ? m_look.captionText : option.palette.color(QPalette::Text));
            // A few pixels more than the blank, so a caption never seems to run into its value.
            p->drawText(rect.adjusted(0, 0, -kTextMargin, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                        text.isEmpty() ? text : text + u' ');
        } else {
            p->setPen(option.palette.color(QPalette::Text));
            p->drawText(rect.adjusted(kTextMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        u' ' + text);
        }
        p->restore();
    }

private:
    CarParamGrid::Look m_look;
};

}  // namespace

CarParamGrid::Look CarParamGrid::expandLook()
{
    // The widths total 640 pixels here and 780 in libraryLook.
    return {QColor(0x80, 0xC3, 0x69), QColor(Qt::white), {100, 220, 100, 220}};
}

CarParamGrid::Look CarParamGrid::libraryLook()
{
    return {QColor(0xEA, 0xEA, 0xEA), QColor(), {120, 270, 120, 270}};
}

CarParamGrid::CarParamGrid(const Look& look, QWidget* parent) : QTableWidget(parent), m_look(look)
{
    setColumnCount(4);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(27);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < 4; ++c)
        setColumnWidth(c, look.widths[c]);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The grid allows no selection but still takes the focus, so it can be scrolled from the
    // keyboard.
    setFocusPolicy(Qt::StrongFocus);
    // The delegate keeps its own copy of the look and is owned by the grid as its parent.
    setItemDelegate(new ParamCellDelegate(m_look, this));
    setGridStyle(Qt::SolidLine);
}

void CarParamGrid::setRows(const QList<carparams::Row>& rows)
{
    // The old items are deleted before the new row count is set, so rows from a longer previous
    // sheet do not linger.
    clearContents();
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // A new sheet always opens at its first row.
    scrollToTop();
}

QString CarParamGrid::cellText(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    // A cell without an item, including one out of range, reads as an empty string.
    return it ? it->text() : QString();
}
