#pragma once
// The row-number column of the library's data grids: a vertical header that numbers the rows in the order
// the view shows them (after sorting too), the selected rows bold and red.

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QString>

namespace kq {

struct RowNumberCell {
    QString text;
    QFont font;
    QColor color;
};

// What the indicator cell of view row `viewRow` (0-based) shows.
RowNumberCell DrawIndicatorRowNumber(int viewRow, bool selected, const QFont& baseFont, const QColor& baseColor);

class TkqRowNumberHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TkqRowNumberHeader(QWidget* parent = nullptr);
    RowNumberCell cellFor(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

}  // namespace kq
