#pragma once
// The paging and tile arithmetic of the car-model library browser, without widgets: pages of a total, the
// tiles of a page laid out by their row numbers, and what the pager's buttons do.

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace library {

inline constexpr int kBrandsPerPage = 100;
inline constexpr int kCarTypesPerPage = 30;
inline constexpr int kBrandsPerRow = 4;
inline constexpr int kCarTypesPerRow = 3;
inline constexpr int kLinksPerCarType = 4;

// total div size, plus one for a remainder; 0 for no rows.
int pageCount(qint64 total, int pageSize);

// One row of a page's table: its name and its number across pages (1-based).
struct NumberedName {
    QString name;
    qint64 rowid = 0;
};
// The names of page p (from 0) as rows of `perRow`: row i holds the names numbered i·perRow + p·pageSize + 1 …
// i·perRow + p·pageSize + perRow, in table order. Rows whose number lies outside the page are not shown; a
// row holds fewer names where numbers are missing.
QList<QStringList> tileRows(const QList<NumberedName>& rows, int page, int pageSize, int perRow);

// Where tile (row i, column j) stands in its scroll box.
inline QPoint brandTilePos(int i, int j) { return {24 + j * 252, 24 + i * 139}; }
inline QPoint carTypeTilePos(int i, int j) { return {12 + j * 332, 24 + i * 137}; }
// The tops of a car-type tile's sales-version links.
inline int saleLinkTop(int k)
{
    static constexpr int tops[kLinksPerCarType] = {37, 58, 78, 99};
    return tops[k];
}

// The pager: what a button asks for, from the current page (0-based) of `pages`.
enum class PagerButton { First, Previous, Next, Last };
struct PagerStep {
    std::optional<int> page;  // the page to select
    QString message;          // "已经是第一页了" / "已经是尾页了" at the edge
};
PagerStep pagerStep(PagerButton button, int current, int pages);

QString firstPageText();  // "已经是第一页了"
QString lastPageText();   // "已经是尾页了"

}  // namespace library
