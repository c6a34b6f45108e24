/*
 * Computes the geometry of a tab strip without drawing it. calculate must run first: it measures
 * each caption through a TabTextMeasurer, sizes each tab for its style, places the tabs in one or
 * more rows along an abstract strip (x along the strip, y across it) and settles button sizes,
 * scrolling and the first tab in view. Queries such as Gettabrect, Gettabshape and Tabatpos then
 * map strip coordinates onto the control through Maptabpoint, by orientation, sequence and scroll
 * offset. setCurrent, Scrolltabs and bringIntoView change the current row or the first tab in view
 * and clear the region cache, which is keyed by the mapped rectangle of a tab.
 */
#include "chat/tabs/TabLayout.h"

#include <QFontMetrics>

#include <algorithm>

namespace kq {

int FontTextMeasurer::textWidth(const QString& line, bool bold) const
{
    // A copy of the font takes the weight, so Ffont stays as it is.
    QFont f = Ffont;
    f.setBold(bold);
    return QFontMetrics(f).horizontalAdvance(line);
}

int FontTextMeasurer::lineHeight(bool bold) const
{
    QFont f = Ffont;
    f.setBold(bold);
    return QFontMetrics(f).height();
}

QStringList splitCaptionLines(const QString& caption)
{
    QString text = caption;
    // "\r\n" is replaced before a lone '\r', so "a\r\nb" gives two lines and not three with an
    // empty one between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

QString stripMnemonics(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A trailing lone '&' is dropped: "a&" gives "a".
        if (line.at(i) == QLatin1Char('&')) {
            if (i + 1 < line.size()) {
                ++i;
                out.append(line.at(i));  // "&&" keeps one "&", "&x" keeps "x"
            }
            continue;
        }
        out.append(line.at(i));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Measures

bool TabLayout::horizontalStrip() const
{
    return Fprops.Taborientation == Tkqtaborientation::Totop || Fprops.Taborientation == Tkqtaborientation::Tobottom;
}

bool TabLayout::roundOrSquare() const
{
    return Fprops.Tabstyle == Tkqtabstyle::Tsroundcorners || Fprops.Tabstyle == Tkqtabstyle::Tssquarecorners;
}

// How far neighbouring tabs run into each other along the strip for a given depth: single or back
// slant at depth 22 gives 11, double slant gives 22, square corners Taboverlap + 1.
int TabLayout::slant(int x) const
{
    switch (Fprops.Tabstyle) {
    case Tkqtabstyle::Tssingleslant:
    case Tkqtabstyle::Tsbackslant:
        return x / 2;
    case Tkqtabstyle::Tsdoubleslant:
        return x;
    case Tkqtabstyle::Tssquarecorners:
        return Fprops.Taboverlap + 1;
    case Tkqtabstyle::Tscutcorner:
    case Tkqtabstyle::Tsroundcorners:
        return Fprops.Taboverlap;
    }
    return 0;
}

int TabLayout::Stripdepth() const
{
    // Rows overlap by Rowoverlap; round and square styles take 3 more. With a fixed dimension of
    // 24, overlap 4 and three rows: 24 + 20 * 2 = 64.
    const int extra = roundOrSquare() ? 3 : 0;
    return extra + Ffixeddimension + (Ffixeddimension - Fprops.Rowoverlap) * (Frowextent - 1);
}

EdgeRect TabLayout::Gettabarea() const
{
    const int w = Fsize.width();
    const int h = Fsize.height();
    const int d = Stripdepth();
    switch (Fprops.Taborientation) {
    case Tkqtaborientation::Totop: {
        EdgeRect a{0, 0, w - 1, d};
        // With a shadow, two pixels are taken from the right end of a forward top strip.
        if (Fprops.Showshadow && !reverse())
            a.Right -= 2;
        return a;
    }
    case Tkqtaborientation::Toleft:
        return {0, 0, d, h - 1};
    case Tkqtaborientation::Tobottom:
        return {0, h - 1 - d, w - 1, h - 1};
    case Tkqtaborientation::Toright:
        return {w - 1 - d, 0, w - 1, h - 1};
    }
    return {};
}

int TabLayout::stripLength() const
{
    const EdgeRect a = Gettabarea();
    return horizontalStrip() ? a.Right - a.Left : a.Bottom - a.Top;
}

int TabLayout::stripButtonsRoom() const
{
    // Each shown strip button takes its width plus 2: two buttons of width 18 need 40.
    const int shown = int(Fprops.Showclosebutton) + int(Fprops.Showmaxwinbutton) + int(Fprops.Showminwinbutton)
                      + int(Fprops.Showmenubutton);
    return shown * (Fbuttonwidth + 2);
}

QSize TabLayout::measureContent(const TabLayoutInput& tab, const TabTextMeasurer& m, bool bold) const
{
    int tw = 0, th = 0;
    const QStringList lines = splitCaptionLines(tab.Caption);
    for (const QString& line : lines) {
        // Captions are measured without mnemonic ampersands; the width is that of the widest line
        // and the height is the sum of the lines, two lines of 13 giving 26.
        tw = std::max(tw, m.textWidth(stripMnemonics(line), bold));
        th += m.lineHeight(bold);
    }
    if (Fprops.Textorientation == TOrientation::orVertical)
        std::swap(tw, th);
    int iw = 0, ih = 0;
    // The image counts only with a valid image size and an image index other than -1.
    if (Fprops.Imagesize.isValid() && tab.Imageindex != -1) {
        iw = Fprops.Imagesize.width();
        ih = Fprops.Imagesize.height();
    }
    switch (Fprops.Imageposition) {
    case Tkqimageposition::Ipleft:
    case Tkqimageposition::Ipright:
        // Beside the text the image adds its width and the margin; above or below it adds its
        // height and the margin.
        return {Fprops.Imagemargin + iw + tw, std::max(ih, th)};
    case Tkqimageposition::Iptop:
    case Tkqimageposition::Ipbottom:
        return {std::max(iw, tw), Fprops.Imagemargin + ih + th};
    case Tkqimageposition::Ipback:
        return {std::max(iw, tw), std::max(ih, th)};
    case Tkqimageposition::Ipstretch:
        // A stretched image fills the tab, so only the text is measured.
        return {tw, th};
    }
    return {tw, th};
}

QSize TabLayout::minimumContent(const TabTextMeasurer& m, bool bold) const
{
    // Round and square tabs are at least as wide as "AAA", other styles as "A"; vertical text
    // swaps the measures.
    const QString sample = roundOrSquare() ? QStringLiteral("AAA") : QStringLiteral("A");
    const int tw = m.textWidth(sample, bold);
    const int fh = m.lineHeight(bold);
    if (Fprops.Textorientation == TOrientation::orVertical)
        return {fh, tw};
    return {tw, fh};
}

QSize TabLayout::shapedSize(QSize content) const
{
    const int w = content.width();
    const int h = content.height();
    const int c = w + 2;
    const int d = h + 2;
    const int ccs = Fprops.Cutcornersize;
    const bool vertText = Fprops.Textorientation == TOrientation::orVertical;
    QSize s;
    switch (Fprops.Tabstyle) {
    case Tkqtabstyle::Tssingleslant:
    case Tkqtabstyle::Tsbackslant:
        // Example, single slant along a top strip, text 40 x 16, Tabheight 0: slant(22) = 11,
        // width 2 * 11 + 42 + 0 + 4 = 68, height 22.
        s = horizontalStrip() ? QSize(2 * slant(h + 6) + c + Fprops.Tabheight / 2 + 4, h + 6)
                              : QSize(w + 6, 2 * slant(w + 6) + d + Fprops.Tabheight / 2 + 4);
        break;
    case Tkqtabstyle::Tsdoubleslant:
        s = horizontalStrip() ? QSize(2 * d + c + Fprops.Tabheight + 4, h + 6)
                              : QSize(w + 6, 2 * c + d + Fprops.Tabheight + 4);
        break;
    case Tkqtabstyle::Tscutcorner:
        if (!vertText)
            s = horizontalStrip() ? QSize(2 * ccs + c + 6, h + 7) : QSize(c + ccs + 5, h + 10);
        else
            s = horizontalStrip() ? QSize(w + 10, d + ccs + 5) : QSize(w + 7, 2 * ccs + d + 6);
        break;
    case Tkqtabstyle::Tsroundcorners:
    case Tkqtabstyle::Tssquarecorners:
        s = QSize(w + 6, h + 6);
        break;
    }
    // A fixed Tabwidth or Tabheight overrides the computed size.
    if (Fprops.Tabwidth > 0)
        s.setWidth(Fprops.Tabwidth);
    if (Fprops.Tabheight > 0)
        s.setHeight(Fprops.Tabheight);
    return s;
}

// ---------------------------------------------------------------------------------------------------------------
// Calculation

void TabLayout::calculate(const TabLayoutProps& props, const std::vector<TabLayoutInput>& tabs,
                             QSize controlSize, const TabTextMeasurer& measurer, int tabindex, int firstinview)
{
    Fprops = props;
    Fsize = controlSize;
    // The region cache is cleared because every rectangle may change.
    Fregioncache.Clear();
    Ftabs.assign(tabs.size(), Geom{});
    for (size_t i = 0; i < tabs.size(); ++i)
        Ftabs[i].Visible = tabs[i].Visible;
    // An index out of range leaves no current tab (-1).
    Ftabindex = (tabindex >= 0 && tabindex < Count()) ? tabindex : -1;
    Frowextent = 1;

    const bool hs = horizontalStrip();
    const bool vertText = Fprops.Textorientation == TOrientation::orVertical;
    const bool bold = Fprops.Boldcurrenttab;
    const QSize minBold = minimumContent(measurer, bold);
    const QSize minPlain = minimumContent(measurer, false);
    // The close button on the active tab adds 20 px along the strip, but only when the text runs
    // along the strip.
    const bool closeAlong = Fprops.Showclosebuttononactivetab && (hs ? !vertText : vertText);

    // Only a dimension not fixed by Tabwidth or Tabheight is raised to the minimum.
    auto raiseToMinimum = [&](QSize c, QSize minimum) {
        if (Fprops.Tabwidth == 0)
            c.setWidth(std::max(c.width(), minimum.width()));
        if (Fprops.Tabheight == 0)
            c.setHeight(std::max(c.height(), minimum.height()));
        if (closeAlong) {
            if (hs)
                c.setWidth(c.width() + 20);
            else
                c.setHeight(c.height() + 20);
        }
        return c;
    };

    std::vector<QSize> contents(tabs.size());
    int fixedDim = 0;
    int maxContentDepth = 0;
    bool anyVisible = false;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i].Visible)
            continue;
        anyVisible = true;
        const QSize measured = measureContent(tabs[i], measurer, bold);
        // Lengths use the bold minimum, while the fixed dimension uses the plain one; it is the
        // largest across-strip size of any visible tab.
        contents[i] = raiseToMinimum(measured, minBold);
        const QSize forFixed = shapedSize(raiseToMinimum(measured, minPlain));
        fixedDim = std::max(fixedDim, hs ? forFixed.height() : forFixed.width());
        maxContentDepth = std::max(maxContentDepth, hs ? contents[i].height() : contents[i].width());
    }
    // Without visible tabs and without Sizebuttonswithouttabs the fixed dimension stays 0, and the
    // button height below then clamps to 0.
    if (!anyVisible && Fprops.Sizebuttonswithouttabs) {
        // Depth of an empty tab, so the strip buttons keep a usable size.
        const QSize empty = shapedSize(raiseToMinimum(QSize(0, 0), minPlain));
        fixedDim = hs ? empty.height() : empty.width();
    }
    Ffixeddimension = fixedDim;

    // Button sizes depend on the fixed dimension only.
    {
        // With a line height of 15 and horizontal text the base is 19.
        const int base = measurer.lineHeight(false) + 4 + (vertText ? 2 : 0);
        const bool fixedAcross = hs ? (!vertText && Fprops.Tabheight >= 1) : (vertText && Fprops.Tabwidth >= 1);
        Fbuttonwidth = fixedAcross ? std::max(base, Ffixeddimension - 2) : base;
        const int fixedProp = hs ? Fprops.Tabheight : Fprops.Tabwidth;
        const bool textAcross = hs ? vertText : !vertText;
        // Horizontal strip and text with Tabheight 0: 0 < 19, so the height is min(19, 24 - 2) =
        // 19; with Tabheight 30 and a fixed dimension of 30 it is max(19, 28) = 28.
        Fbuttonheight = (textAcross || fixedProp < base) ? std::min(base, Ffixeddimension - 2)
                                                         : std::max(base, Ffixeddimension - 2);
        Fbuttonheight = std::max(Fbuttonheight, 0);
    }

    // Lengths along the strip, with every tab at the shared content depth.
    std::vector<int> lengths(tabs.size(), 0);
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i].Visible)
            continue;
        // Every tab is shaped at the same content depth, so all tabs share one size across the
        // strip.
        QSize c = contents[i];
        if (hs)
            c.setHeight(maxContentDepth);
        else
            c.setWidth(maxContentDepth);
        const QSize shaped = shapedSize(c);
        lengths[i] = hs ? shaped.width() : shaped.height();
    }
    assignRows(lengths, Ffixeddimension);

    // Checkscrollerneeded (single row only).
    Fscrollerneeded = false;
    if (!Fprops.Multiline && anyVisible) {
        // For a reversed sequence the first visible tab has the far edge, since it sits nearest
        // the shifted start.
        const int available = stripLength() - 2 * Fprops.Margin - stripButtonsRoom();
        const int far = reverse() ? Ftabs[firstVisible()].Rawrect.Right : Ftabs[lastVisible()].Rawrect.Right;
        Fscrollerneeded = far > available;
    }

    // The current row is moved to row 0 before the first tab in view is chosen.
    rotateCurrentRow();
    chooseFirstinview(firstinview);
    // A row that starts to scroll (a new tab, a narrower control) keeps the current tab in view.
    if (Ftabindex >= 0)
        bringIntoView(Ftabindex);
}

void TabLayout::assignRows(const std::vector<int>& lengths, int depth)
{
    const int n = Count();
    const bool rev = reverse();
    // Round and square tabs keep 4 px in reserve when a tab length is capped.
    const int cutExtra = roundOrSquare() ? 4 : 0;
    const int advanceSlant = slant(depth);
    int visibleCount = 0;
    for (const Geom& g : Ftabs)
        visibleCount += g.Visible ? 1 : 0;

    // Single row: room is also taken by the strip buttons and the scroller.
    auto place = [&](int assumedRows, bool wrap) -> int {
        // Each extra row costs one Rowindent when wrapping; a single row gives up the strip
        // buttons, two scroller buttons and 2 px.
        int L = stripLength() - 2 * Fprops.Margin;
        if (wrap)
            L -= (assumedRows - 1) * Fprops.Rowindent;
        else
            L -= stripButtonsRoom() + 2 * Fbuttonwidth + 2;
        const int cut = L - cutExtra;
        int x = Fprops.Margin;  // distance from the sequence start
        int row = 0;
        bool rowHasTabs = false;
        bool forceNewRow = false;
        for (int i = 0; i < n; ++i) {
            Geom& g = Ftabs[i];
            g.Rawrect = {};
            g.Row = 0;
            if (!g.Visible)
                continue;
            // A tab is never longer than the room less the reserve, nor negative.
            const int len = std::max(0, std::min(lengths[i], cut));
            // A tab starts a new row when its row already holds a tab and it would reach the end,
            // or when the previous tab was too long to share a row.
            if (wrap && rowHasTabs && (forceNewRow || x + len >= L)) {
                ++row;
                x = Fprops.Margin;
                rowHasTabs = false;
            }
            forceNewRow = false;
            if (rev)
                g.Rawrect = {-x - len, 0, -x, depth};
            else
                g.Rawrect = {x, 0, x + len, depth};
            g.Row = row;
            rowHasTabs = true;
            if (wrap && x + len >= L)
                forceNewRow = true;  // too long for an empty row: it keeps the row alone
            // The next tab starts slant pixels back so neighbours overlap: x = 2, length 68, slant
            // 11 gives the next x = 60.
            x += len - advanceSlant + 1;
        }
        return rowHasTabs || row > 0 ? row + 1 : 1;
    };

    int rows = 1;
    if (Fprops.Multiline) {
        // The room shrinks with the number of rows, so the count is guessed, the tabs placed and
        // the guess raised until they fit; more than visibleCount guesses are never needed.
        for (int assumed = 1;; ++assumed) {
            rows = place(assumed, true);
            if (rows <= assumed || assumed > visibleCount)
                break;
        }
    } else {
        rows = place(1, false);
    }
    Frowextent = std::max(1, rows);
    if (Fprops.Multiline)
        alignRows(Frowextent);

    // Multiline reversed strips shift by the control's length along the strip; a single row shifts
    // by its farthest left edge so that edge lands on 0.
    if (rev) {
        int shift = 0;
        if (Fprops.Multiline) {
            shift = horizontalStrip() ? Fsize.width() : Fsize.height();
        } else {
            for (const Geom& g : Ftabs)
                if (g.Visible)
                    shift = std::max(shift, -g.Rawrect.Left);
        }
        for (Geom& g : Ftabs)
            if (g.Visible)
                g.Rawrect = g.Rawrect.translated(shift, 0);
    }
    placeRowsY();
}

void TabLayout::alignRows(int rowCount)
{
    // Rows are spread only when Aligntabs is set and the tab length along the strip is measured,
    // not fixed.
    const bool measuredAlong = horizontalStrip() ? Fprops.Tabwidth == 0 : Fprops.Tabheight == 0;
    if (!Fprops.Aligntabs || !measuredAlong)
        return;
    const bool rev = reverse();
    for (int r = 0; r < rowCount; ++r) {
        std::vector<int> members;
        for (int i = 0; i < Count(); ++i)
            if (Ftabs[i].Visible && Ftabs[i].Row == r)
                members.push_back(i);
        if (members.empty())
            continue;
        int lo = Ftabs[members.front()].Rawrect.Left, hi = Ftabs[members.front()].Rawrect.Right;
        for (int i : members) {
            lo = std::min(lo, Ftabs[i].Rawrect.Left);
            hi = std::max(hi, Ftabs[i].Rawrect.Right);
        }
        const int extent = hi - lo + (roundOrSquare() ? 4 : 0);
        const int spare = stripLength() - 2 * Fprops.Margin - (rowCount - 1) * Fprops.Rowindent - extent;
        if (spare < 1)
            continue;
        const int n = static_cast<int>(members.size());
        int shift = 0;
        for (int k = 0; k < n; ++k) {
            // Spare room is shared out and later tabs are pushed along: 10 px over three tabs
            // grows them by 4, 3 and 3 and moves them by 0, 4 and 7.
            const int grow = spare / n + (k < spare % n ? 1 : 0);
            EdgeRect& rc = Ftabs[members[k]].Rawrect;
            if (rev) {
                rc = rc.translated(-shift, 0);
                rc.Left -= grow;
            } else {
                rc = rc.translated(shift, 0);
                rc.Right += grow;
            }
            shift += grow;
        }
    }
}

void TabLayout::placeRowsY()
{
    const int depth = Stripdepth();
    for (Geom& g : Ftabs) {
        if (!g.Visible)
            continue;
        // Row 0 lies at the strip's full depth, nearest the page: depth 64, fixed dimension 24,
        // overlap 4 gives rows 40–64, 20–44 and 0–24.
        const int bottom = depth - g.Row * (Ffixeddimension - Fprops.Rowoverlap);
        g.Rawrect.Top = bottom - Ffixeddimension;
        g.Rawrect.Bottom = bottom;
    }
}

void TabLayout::rotateCurrentRow()
{
    if (!Fprops.Multiline || Ftabindex < 0 || !Ftabs[Ftabindex].Visible)
        return;
    const int R = Frowextent - 1;
    const int r = Ftabs[Ftabindex].Row;
    if (r == 0)
        return;
    for (Geom& g : Ftabs)
        if (g.Visible)
            g.Row = (g.Row + R - r + 1) % (R + 1);
    placeRowsY();
}

void TabLayout::setCurrent(int tabindex)
{
    // Only rows and the cache change; tab lengths and the first tab in view stay as calculate left
    // them.
    Ftabindex = (tabindex >= 0 && tabindex < Count()) ? tabindex : -1;
    rotateCurrentRow();
    Fregioncache.Clear();
}

int TabLayout::firstVisible() const
{
    for (int i = 0; i < Count(); ++i)
        if (Ftabs[i].Visible)
            return i;
    return -1;
}

int TabLayout::lastVisible() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Ftabs[i].Visible)
            return i;
    return -1;
}

void TabLayout::chooseFirstinview(int oldFirst)
{
    const int n = Count();
    // Without scrolling the first visible tab leads.
    if (!Fscrollerneeded) {
        Ffirstinview = firstVisible();
        return;
    }
    // The first tab in view is set before each test, because Tabinview measures from it; the
    // search takes the first tab from the old position onward that fits when it leads, and if none
    // fits, the nearest before it.
    const int start = std::clamp(oldFirst, 0, std::max(0, n - 1));
    for (int i = start; i < n; ++i) {
        Ffirstinview = i;
        if (Tabinview(i))
            return;
    }
    for (int i = std::min(start - 1, n - 1); i >= 0; --i) {
        Ffirstinview = i;
        if (Tabinview(i))
            return;
    }
    Ffirstinview = firstVisible();
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

EdgeRect TabLayout::Rawrect(int index) const
{
    // An index out of range gives an empty rectangle, row 0 or not visible.
    return index >= 0 && index < Count() ? Ftabs[index].Rawrect : EdgeRect{};
}

int TabLayout::Row(int index) const
{
    return index >= 0 && index < Count() ? Ftabs[index].Row : 0;
}

bool TabLayout::Visible(int index) const
{
    return index >= 0 && index < Count() && Ftabs[index].Visible;
}

int TabLayout::scrollOffset() const
{
    if (Ffirstinview < 0 || Ffirstinview >= Count())
        return 0;
    // The offset stands a margin before the first tab in view, 2 more for a grown round or square
    // tab: left edge 150 and margin 2 give 146.
    const int extra = roundOrSquare() ? 2 : 0;
    const EdgeRect& r = Ftabs[Ffirstinview].Rawrect;
    return reverse() ? r.Right + extra + Fprops.Margin : r.Left - extra - Fprops.Margin;
}

bool TabLayout::Tabinview(int index) const
{
    if (!Visible(index))
        return false;
    if (!Fscrollerneeded)
        return true;
    // The room in view is the strip less both margins, two scroller buttons and the strip buttons.
    const int c = stripLength() - 2 * Fbuttonwidth - 2 * Fprops.Margin - stripButtonsRoom();
    const int o = scrollOffset();
    const EdgeRect& r = Ftabs[index].Rawrect;
    if (reverse())
        return o >= r.Right && o - r.Left <= c;
    return r.Left >= o && r.Right - o <= c;
}

bool TabLayout::canScrollForward() const
{
    const int last = lastVisible();
    return last >= 0 && !Tabinview(last);
}

// Strip y 0 is always the control's outer edge; strip x runs left to right on top and bottom
// strips, upward on the left and downward on the right, each flipped by the reverse sequence and
// shifted by the scroll offset.
QPoint TabLayout::Maptabpoint(int x, int y) const
{
    const EdgeRect a = Gettabarea();
    const int o = scrollOffset();
    const bool rev = reverse();
    switch (Fprops.Taborientation) {
    case Tkqtaborientation::Totop:
        return rev ? QPoint(x + a.Right - o, y + a.Top) : QPoint(x + a.Left - o, y + a.Top);
    case Tkqtaborientation::Toleft:
        return rev ? QPoint(y + a.Left, o + a.Top - x) : QPoint(y + a.Left, a.Bottom + o - x);
    case Tkqtaborientation::Tobottom:
        return rev ? QPoint(x + a.Right - o, a.Bottom - y) : QPoint(x + a.Left - o, a.Bottom - y);
    case Tkqtaborientation::Toright:
        return rev ? QPoint(a.Right - y, a.Bottom + x - o) : QPoint(a.Right - y, x + a.Top - o);
    }
    return {x, y};
}

// The shifted (row indent) and, for the current round or square tab, grown rectangle in strip coordinates.
static EdgeRect stripRect(const TabLayout& l, int index)
{
    EdgeRect r = l.Rawrect(index);
    const int shift = l.Row(index) * l.props().Rowindent;
    // Each row is indented by Rowindent per row number: row 2 with an indent of 8 moves 16 px
    // along the strip.
    r = r.translated(l.props().Tabsequence == Tkqtabsequence::Tsreverse ? -shift : shift, 0);
    const bool grows = l.props().Tabstyle == Tkqtabstyle::Tsroundcorners
                       || l.props().Tabstyle == Tkqtabstyle::Tssquarecorners;
    // The current round or square tab grows 2 px at both ends and 2 px outward; its page-side edge
    // stays.
    if (grows && index == l.Tabindex())
        r = r.adjusted(-2, -2, 2, 0);
    return r;
}

EdgeRect TabLayout::Gettabrect(int index) const
{
    if (!Visible(index))
        return {};
    const EdgeRect r = stripRect(*this, index);
    const QPoint a = Maptabpoint(r.Left, r.Top);
    const QPoint b = Maptabpoint(r.Right, r.Bottom);
    // Mapping may swap or flip the axes, so the corners are normalized.
    return EdgeRect{a.x(), a.y(), b.x(), b.y()}.normalized();
}

QPolygon TabLayout::Gettabshape(int index) const
{
    if (!Visible(index))
        return {};
    const EdgeRect r = stripRect(*this, index);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    // B is the edge toward the page and T the outer edge; d is the run of a slanted side.
    const int d = B - T;
    const int ccs = Fprops.Cutcornersize;
    const bool soft = Fprops.Softcorners;
    std::vector<QPoint> p;
    switch (Fprops.Tabstyle) {
    case Tkqtabstyle::Tssingleslant:
        if (soft)
            p = {{L, B}, {L, T + 2}, {L + 2, T}, {R - d - 4, T}, {R - d + 2, T + 2}, {R, B}};
        else
            p = {{L, B}, {L, T + 2}, {L + 2, T}, {R - d, T}, {R, B}};
        break;
    case Tkqtabstyle::Tsdoubleslant:
        if (soft)
            p = {{L, B}, {L + d - 2, T + 2}, {L + d + 4, T}, {R - d - 4, T}, {R - d + 2, T + 2}, {R, B}};
        else
            p = {{L, B}, {L + d, T}, {R - d, T}, {R, B}};
        break;
    case Tkqtabstyle::Tscutcorner:
        p = {{L, B}, {L, T}, {R - ccs, T}, {R, T + ccs}, {R, B}};
        break;
    case Tkqtabstyle::Tsroundcorners:
        p = {{L, B}, {L, T + 2}, {L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B}};
        break;
    case Tkqtabstyle::Tsbackslant:
        if (soft)
            p = {{L, B}, {L + d - 2, T + 2}, {L + d + 4, T}, {R - 2, T}, {R, T + 2}, {R, B}};
        else
            p = {{L, B}, {L + d, T}, {R - 2, T}, {R, T + 2}, {R, B}};
        break;
    case Tkqtabstyle::Tssquarecorners:
        p = {{L, B}, {L, T}, {R, T}, {R, B}};
        break;
    }
    QPolygon poly;
    for (const QPoint& q : p)
        poly << Maptabpoint(q.x(), q.y());
    return poly;
}

QRegion TabLayout::Gettabregion(int index)
{
    const EdgeRect rect = Gettabrect(index);
    if (const QRegion* cached = Fregioncache.Find(rect))
        return *cached;
    const QPolygon shape = Gettabshape(index);
    // A polygon with fewer than three points gives an empty region, which is not cached.
    if (shape.size() < 3)
        return {};
    QRegion region(shape, Qt::OddEvenFill);
    Fregioncache.Add(rect, region);
    return region;
}

int TabLayout::Tabatpos(int x, int y)
{
    const int n = Count();
    if (n == 0 || Ffirstinview < 0)
        return -1;
    auto hit = [&](int i) {
        return Tabinview(i) && Gettabrect(i).contains(x, y) && Gettabregion(i).contains(QPoint(x, y));
    };
    // The current tab is tested first, so where it overlaps a neighbour it is the one hit.
    if (Ftabindex >= 0 && hit(Ftabindex))
        return Ftabindex;
    // The others are tried from the first tab in view, wrapping round through all indices.
    int i = std::min(Ffirstinview, n - 1);
    const int start = i;
    do {
        if (i != Ftabindex && hit(i))
            return i;
        i = (i + 1) % n;
    } while (i != start);
    return -1;
}

bool TabLayout::Scrolltabs(bool forward)
{
    const int n = Count();
    const int old = Ffirstinview;
    if (forward) {
        // Scrolling forward happens only while the last visible tab is out of view; it steps to
        // the next tab that fits when leading, and restores the old one if none does.
        if (Ffirstinview < n - 1 && !Tabinview(lastVisible())) {
            do {
                ++Ffirstinview;
            } while (Ffirstinview < n && !Tabinview(Ffirstinview));
            if (Ffirstinview >= n)
                Ffirstinview = old;
        }
    } else {
        // Backward scrolling happens only while the first visible tab is out of view, and mirrors
        // the forward case.
        if (Ffirstinview > 0 && !Tabinview(firstVisible())) {
            do {
                --Ffirstinview;
            } while (Ffirstinview >= 0 && !Tabinview(Ffirstinview));
            if (Ffirstinview < 0)
                Ffirstinview = old;
        }
    }
    if (Ffirstinview != old)
        Fregioncache.Clear();
    return Ffirstinview != old;
}

bool TabLayout::bringIntoView(int index)
{
    if (!Fscrollerneeded || !Visible(index))
        return false;
    const int old = Ffirstinview;
    // A tab before the first in view becomes the first; a later one moves the first forward until
    // it fits or the first reaches it.
    if (index < Ffirstinview) {
        Ffirstinview = index;
    } else {
        while (!Tabinview(index) && Ffirstinview < index)
            ++Ffirstinview;
    }
    if (Ffirstinview != old)
        Fregioncache.Clear();
    return Ffirstinview != old;
}

}  // namespace kq
