/*
 * Pure layout and paging arithmetic for the panel grid, with no widget state: each function takes
 * plain numbers, strings or colours and returns a point, list, rectangle set or optional target.
 * The pager functions work on 1-based record numbers and return the record a page starts with. The
 * painting functions turn a panel's settings into rectangles, using right and bottom as exclusive
 * edges via ltrb.
 */
#include "controls/panelgrid/kqPanelGrid.Layout.h"

#include "platform/core/DelimitedText.h"

#include <cmath>

namespace kq {

QPoint placeBand(const PlaceRequest& r)
{
    const BandBox& p = r.previous;
    // The room check is strict: a band exactly as wide as the space left goes to a new row.
    // Example: gridWidth 600, previous left 0 and width 200 gives room 400, so a 200-wide band
    // goes beside it at x 200.
    const int room = r.gridWidth - p.left - p.width;
    if (!r.previousIsTemplate && room > r.width && r.level >= p.level)
        return {p.left + p.width, p.top + r.spacing};
    return {r.templateLeft, p.top + p.height + r.spacing};
}

QStringList splitKeyList(const QString& list)
{
    // Example: "a;b;" splits to a, b and an empty item, and dropping the last keeps a and b; "a;b"
    // keeps only a.
    if (!list.contains(QLatin1Char(';')))
        return list.isEmpty() ? QStringList() : QStringList{list};
    QStringList names = list.split(QLatin1Char(';'));
    names.removeLast();  // whatever follows the last ";" is not a name
    return names;
}

QList<KeyPair> keyPairs(const QString& keyField, const QString& keyFieldParent)
{
    const QStringList detail = splitKeyList(keyField);
    const QStringList parent = splitKeyList(keyFieldParent);
    QList<KeyPair> pairs;
    for (qsizetype i = 0; i < detail.size() && i < parent.size(); ++i)
        pairs.append({detail[i].trimmed(), parent[i].trimmed()});
    return pairs;
}

int pageOfRecord(int recNo, int maxRow)
{
    if (maxRow <= 0)
        return 0;
    // Rounds up: recNo 21 with maxRow 10 gives 2 + 1 = page 3; recNo 20 gives page 2; recNo 0
    // gives 0.
    return recNo / maxRow + (recNo % maxRow != 0 ? 1 : 0);
}

int pageCount(int recordCount, int maxRow)
{
    return pageOfRecord(recordCount, maxRow);
}

int priorPageRecord(int maxRow, int pageIndex)
{
    // pageIndex is the page shown, so the prior page starts at maxRow*(pageIndex-2)+1: page 3 of
    // 10-row pages gives 11. Pages 1 and 2 both give record 1.
    const int r = maxRow * (pageIndex - 2);
    return r > 0 ? r + 1 : 1;
}

int nextPageRecord(int maxRow, int pageIndex, int recordCount)
{
    if (maxRow * pageIndex < recordCount)
        return maxRow * pageIndex + 1;
    // Past the data the first record of the partial last page is used: 25 records, 10 rows, page 3
    // gives 25 - 5 + 1 = 21.
    return recordCount - recordCount % maxRow + 1;
}

int lastPageRecord(int maxRow, int recordCount)
{
    // With one row per page every record is a page, so the last record is the last page.
    if (maxRow == 1)
        return recordCount;
    if (recordCount % maxRow != 0)
        return recordCount - recordCount % maxRow + 1;
    return recordCount - maxRow + 1;
}

std::optional<JumpTarget> jumpTarget(int n, int pageIndex, int maxRow, int recordCount)
{
    if (n == pageIndex || maxRow <= 0)
        return std::nullopt;
    const int pages = pageCount(recordCount, maxRow);
    JumpTarget t;
    // A page number above the page count is cut to the last page. Example: 25 records, maxRow 10,
    // n 5: pages 3, so page 3; 30 is not below 25 and the remainder is 5, so recNo 21. For n 2, 20
    // < 25 gives recNo 11.
    t.pageIndex = pages < n ? pages : n;
    if (maxRow * t.pageIndex < recordCount)
        t.recNo = maxRow * (t.pageIndex - 1) + 1;
    else if (recordCount % maxRow != 0)
        t.recNo = recordCount - recordCount % maxRow + 1;
    else
        t.recNo = recordCount - maxRow + 1;
    return t;
}

QStringList splitFilterWords(const QString& text)
{
    QStringList words = delimited::split(text);
    words.removeAll(QString());
    return words;
}

bool matchesAnyWord(const QString& caption, const QStringList& words)
{
    for (const QString& w : words)
        if (!w.isEmpty() && caption.contains(w, Qt::CaseSensitive))
            return true;
    return false;
}

int mixChannel(int from, int to, double t)
{
    return int(std::lrint(from * (1.0 - t) + to * t));
}

QColor gradientAt(const QColor& first, const QColor& last, int i, int n)
{
    // With n 1 or less t stays 0 and the first colour is used. Example: n 3, i 1 gives t 0.5, so
    // red channels 0 and 255 mix to 127.5, rounded to 128.
    const double t = n > 1 ? double(i) / double(n - 1) : 0.0;
    return QColor(mixChannel(first.red(), last.red(), t), mixChannel(first.green(), last.green(), t),
                  mixChannel(first.blue(), last.blue(), t));
}

std::pair<QColor, QColor> gradientEnds(const QColor& start, const QColor& end, TGradientPosition pos)
{
    if (pos == gpLeftToRight || pos == gpTopToBottom)
        return {end, start};
    return {start, end};
}

namespace {
QRect ltrb(int l, int t, int r, int b)
{
    // An empty or inverted span yields a null rectangle, which the painter skips.
    if (r <= l || b <= t)
        return {};
    return QRect(l, t, r - l, b - t);
}
}  // namespace

PanelPlan planPanel(const StripSettings& s)
{
    PanelPlan p;
    const int W = s.width, H = s.height, bw = s.borderWidth, hc = s.restoreStripHeight;
    if (s.borderLines & blTop)
        p.borderTop = ltrb(0, 0, W, bw);
    if (s.borderLines & blLeft)
        p.borderLeft = ltrb(0, 0, bw, H);
    if (s.borderLines & blRight)
        p.borderRight = ltrb(W - bw, 0, W, H);
    if (s.borderLines & blBottom)
        p.borderBottom = ltrb(0, H - bw, W, H);
    if (s.hotLine)
        p.hotLine = ltrb(0, H - 1, W, H);
    // The hot line is the bottom pixel row and the big line the bottom two rows.
    if (s.bigLine)
        p.bigLine = ltrb(0, H - 2, W, H);
    const int hh1 = s.headHeight1, hh2 = s.headHeight2, fh1 = s.footHeight1, fh2 = s.footHeight2;
    if (s.head1)
        p.head1 = ltrb(bw, bw, W - bw, hh1 - bw);
    if (s.head2)
        p.head2 = s.head1 ? ltrb(bw, hh1 + bw, W - bw, hh1 + hh2 - bw) : ltrb(bw, bw, W - bw, hh2 - bw);
    if (s.foot1)
        p.foot1 = s.foot2 ? ltrb(bw, H - fh1 - fh2 - hc + bw, W - bw, H - fh2 - hc - bw)
                          : ltrb(bw, H - fh1 - hc + bw, W - bw, H - hc - bw);
    if (s.foot2)
        p.foot2 = ltrb(bw, H - fh2 - hc, W - bw, H - hc - bw);
    return p;
}

BandControlGeometry bandControlGeometry(const BandControlInput& in)
{
    BandControlGeometry g;
    const int big = in.bigLine ? 2 : 0;
    // The bool strip flags add as 0 or 1 each, so strips is their sum and head1 + head2 is their
    // count.
    const int strips = in.head1 + in.head2 + in.foot1 + in.foot2;
    if (in.showTreeButton)
        g.treeButton = QRect(in.borderWidth + 1, in.head1 + in.head2 + in.borderWidth + 1, 20,
                             qMax(0, in.bandHeight - big - strips - in.borderWidth - 2));
    if (in.showCheckBox) {
        // The check box follows the tree button when that is shown, otherwise it starts at the
        // border.
        const int left = in.showTreeButton ? g.treeButton.left() + 20 : in.borderWidth;
        g.checkBox = QRect(left, in.head1 + in.head2 + in.borderWidth, 20,
                           qMax(0, in.bandHeight - big - strips - in.borderWidth));
    }
    return g;
}

}  // namespace kq
