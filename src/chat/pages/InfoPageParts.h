#pragma once
// The parts the information pages of a conversation share: a paged panel grid in a box of fixed height (the pager
// along the box's bottom), a silver column header, and the fonts and colours of the pages.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

class MemTable;

namespace kq {

class TkqPanelGrid;
class TkqBtnPanel;
struct TkqBandTemplate;

namespace infopage {

constexpr int kWidth = 295;
const QColor kPageColour(233, 241, 250);
const QColor kHeaderColour(192, 192, 192);
const QColor kStatusColour(0, 0, 255);

QFont font(int pointSize, bool bold = false);

struct GridBox {
    QWidget* box = nullptr;
    TkqPanelGrid* grid = nullptr;
    TkqBtnPanel* pager = nullptr;
};
// A grid of `maxRow` master bands a page over `table`, in a box at `geometry` of `parent`.
GridBox makeGridBox(QWidget* parent, const QRect& geometry, MemTable* table, int maxRow);

// A band template of a page: the rows of `table`, told apart by `guidField`, in white bands `height` high across
// the grid inside its left border.
void rowBand(TkqBandTemplate& t, MemTable* table, const QString& guidField, int height);

// One column header label: centred, the given lines drawn in grey.
struct HeaderColumn {
    QString text;
    int width;
};
// A silver header row of columns side by side.
QWidget* makeHeader(QWidget* parent, const QRect& geometry, const QList<HeaderColumn>& columns);

}  // namespace infopage
}  // namespace kq
