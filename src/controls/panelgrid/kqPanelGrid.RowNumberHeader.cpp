/*
 * Draws the row-number column: each section of this vertical header shows a 1-based number in the
 * view's visual order, bold and in a fixed colour when its row is selected. paintSection has the
 * style draw an empty section, then draws the text that cellFor gets from the selection model and
 * DrawIndicatorRowNumber. sectionSizeFromContents widens sections so the largest number fits in
 * bold.
 */
#include "controls/panelgrid/kqPanelGrid.RowNumberHeader.h"

#include "platform/widgets/Colors.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOptionHeader>

namespace kq {

RowNumberCell DrawIndicatorRowNumber(int viewRow, bool selected, const QFont& baseFont, const QColor& baseColor)
{
    RowNumberCell cell;
    // viewRow is 0-based, so view row 0 shows "1".
    cell.text = QString::number(viewRow + 1);
    cell.font = baseFont;
    cell.font.setBold(selected);
    cell.color = selected ? ui::bgrColor(0x000000FF) : baseColor;
    return cell;
}

TkqRowNumberHeader::TkqRowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignCenter);
}

RowNumberCell TkqRowNumberHeader::cellFor(int logicalIndex) const
{
    // With no selection model set, no row counts as selected.
    const bool selected = selectionModel() && selectionModel()->isRowSelected(logicalIndex, rootIndex());
    // Sections of a vertical header are the view's rows, so the number follows the view's order even over a
    // sorting proxy (whose own header data would give the source rows).
    return DrawIndicatorRowNumber(visualIndex(logicalIndex), selected, font(), palette().color(QPalette::ButtonText));
}

void TkqRowNumberHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    // Cleared so the style draws only the section face; the number is drawn after it with the
    // cell's own font and colour.
    opt.text.clear();
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    const RowNumberCell cell = cellFor(logicalIndex);
    // Saving and restoring keeps the selected row's bold font and colour from leaking into the
    // next section.
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.color);
    painter->drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextSingleLine, cell.text);
    painter->restore();
}

QSize TkqRowNumberHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    QFont bold = font();
    bold.setBold(true);
    // Width fits as many bold eights as the row count has digits: 150 rows gives "888", plus 12
    // pixels. An empty view still gets one digit.
    const int digits = QString::number(qMax(1, count())).size();
    s.setWidth(qMax(s.width(), QFontMetrics(bold).horizontalAdvance(QString(digits, QLatin1Char('8'))) + 12));
    return s;
}

}  // namespace kq
