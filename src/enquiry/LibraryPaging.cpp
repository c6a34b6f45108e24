/*
 * Implements the widget-free paging arithmetic: page counts, the tile rows of one page found by
 * row number, and the outcome of each pager button, including the edge messages.
 */
#include "enquiry/LibraryPaging.h"

namespace library {

int pageCount(qint64 total, int pageSize)
{
    // A non-positive total or page size gives 0 pages. This check also prevents a division by zero
    // below.
    if (total <= 0 || pageSize <= 0)
        return 0;
    // Ceiling division: a total of 205 with a page size of 100 gives 2 + 1 = 3 pages.
    return int(total / pageSize + (total % pageSize ? 1 : 0));
}

QList<QStringList> tileRows(const QList<NumberedName>& rows, int page, int pageSize, int perRow)
{
    QList<QStringList> out;
    // Number of tile rows needed for the names received, rounded up. For example, 10 names with 4
    // per row give 3 rows.
    const qsizetype count = (rows.size() + perRow - 1) / perRow;
    for (qsizetype i = 0; i < count; ++i) {
        // Row numbers continue across pages. On page 1 with a page size of 30 and 3 per row, row 0
        // covers numbers 31–33.
        const qint64 from = i * perRow + qint64(page) * pageSize + 1;
        const qint64 to = from + perRow - 1;
        QStringList names;
        // Every input row is scanned for each tile row. The size check caps a row at perRow names
        // even if numbers repeat.
        for (const NumberedName& r : rows)
            if (r.rowid >= from && r.rowid <= to && names.size() < perRow)
                names << r.name;
        out << names;
    }
    return out;
}

QString firstPageText() { return QStringLiteral("已经是第一页了"); }
QString lastPageText() { return QStringLiteral("已经是尾页了"); }

PagerStep pagerStep(PagerButton button, int current, int pages)
{
    // With no pages or a negative current page, the result has neither a page nor a message.
    if (pages <= 0 || current < 0)
        return {};
    const bool first = current == 0;
    // A current page past the end also counts as the last page.
    const bool last = current >= pages - 1;
    switch (button) {
    case PagerButton::First:
        return first ? PagerStep{std::nullopt, firstPageText()} : PagerStep{0, {}};
    case PagerButton::Previous:
        return first ? PagerStep{std::nullopt, firstPageText()} : PagerStep{current - 1, {}};
    case PagerButton::Next:
        return last ? PagerStep{std::nullopt, lastPageText()} : PagerStep{current + 1, {}};
    case PagerButton::Last:
        return last ? PagerStep{std::nullopt, lastPageText()} : PagerStep{pages - 1, {}};
    }
    return {};
}

}  // namespace library
