// Areas derived from the layout: cards of the rows, the page area, the strip children, and the content rectangle
// of a tab with the box of the close button on the current tab.

#include "chat/tabs/TabLayout.h"

namespace kq {

EdgeRect TabLayout::Getrowrect(int row) const
{
    // Gives the card rectangle of one row in control coordinates. With no visible tab the whole
    // control is returned. Each row's card is shifted outward by k and indented at both ends, so
    // outer rows step in. Example: fixed dimension 20, Rowoverlap 5, Rowindent 5, three rows: row
    // 2 has k = 30, is indented 10 at the sequence start and 0 at the end.
    const int W = Fsize.width(), H = Fsize.height();
    if (firstVisible() < 0)
        return {0, 0, W - 1, H - 1};
    // Row 0 starts the strip depth away from the strip side. Higher rows start k pixels nearer to
    // it, with the opposite edge moved by the same k.
    const int D = Stripdepth();
    const int k = row * (Ffixeddimension - Fprops.Rowoverlap);
    const int atStart = row * Fprops.Rowindent;
    const int atEnd = (Frowextent - row - 1) * Fprops.Rowindent;
    const bool rev = reverse();
    EdgeRect r;
    switch (Fprops.Taborientation) {
    case Tkqtaborientation::Totop:
        r = {rev ? atEnd : atStart, D - k, W - 1 - (rev ? atStart : atEnd), H - 1 - k};
        break;
    case Tkqtaborientation::Tobottom:
        r = {rev ? atEnd : atStart, k, W - 1 - (rev ? atStart : atEnd), H - 1 - D + k};
        break;
    case Tkqtaborientation::Toleft:  // standard sequence starts at the bottom
        r = {D - k, rev ? atStart : atEnd, W - 1 - k, H - 1 - (rev ? atEnd : atStart)};
        break;
    case Tkqtaborientation::Toright:  // standard sequence starts at the top
        r = {k, rev ? atEnd : atStart, W - 1 - D + k, H - 1 - (rev ? atStart : atEnd)};
        break;
    }
    // A control too small for the indents and depth gives crossed edges, which become an empty
    // rectangle rather than an inverted one.
    if (r.Right < r.Left || r.Bottom < r.Top)
        return {};
    return r;
}

EdgeRect TabLayout::Getdisplayrect() const
{
    // The page area is row 0's card, adjusted for the frame that is painted around it. Edges are
    // inclusive (Right is W - 1), so the adjustments here are single pixels.
    EdgeRect r = Getrowrect(0);
    const auto o = Fprops.Taborientation;
    // A full card frame takes a pixel off the left and top. An unreversed top strip with a shadow
    // also gives two pixels on the right and bottom to the shadow.
    if (Fprops.Showcardframe && Fprops.Showfullframe) {
        r.Left += 1;
        r.Top += 1;
        if (o == Tkqtaborientation::Totop && !reverse() && Fprops.Showshadow) {
            r.Right -= 2;
            r.Bottom -= 2;
        }
    } else if (Fprops.Showcardframe) {
        if (o == Tkqtaborientation::Totop)
            r.Top += 1;
        r.Right += 1;
        r.Bottom += 1;
    } else {
        if (!Fprops.Showfullframe) {
            if (o == Tkqtaborientation::Toleft)
                r.Left -= 1;
            else if (o == Tkqtaborientation::Tobottom)
                r.Bottom += 1;
            else if (o == Tkqtaborientation::Toright)
                r.Right += 1;
        }
        r.Right += 1;
        r.Bottom += 1;
    }
    if (r.Right < r.Left || r.Bottom < r.Top)
        return {};
    return r;
}

StripChildRects TabLayout::stripChildRects() const
{
    // Lines the window buttons and the scroller up from the strip's end edge inward, in the order
    // close, maximise, minimise, menu, scroller. Each child takes the room left over by the ones
    // before it.
    StripChildRects out;
    const bool noTabs = firstVisible() < 0;
    // Without tabs the buttons keep their places only when Sizebuttonswithouttabs is set;
    // otherwise every child rectangle stays empty.
    if (noTabs && !Fprops.Sizebuttonswithouttabs)
        return out;  // no room and nothing to click
    const EdgeRect a = Gettabarea();
    const int m = Fprops.Margin;
    const bool rev = reverse();
    const int across = Fbuttonheight;
    int edge = 0;
    int dir = 0;  // +1: children line up towards larger coordinates, -1: towards smaller ones
    switch (Fprops.Taborientation) {
    case Tkqtaborientation::Totop:
        // A reversed sequence starts at the far side, so the children move to the near side and
        // line up the other way. On top, the shadow takes one pixel off the far edge.
        edge = rev ? a.Left + m : a.Right - m + 1 - (Fprops.Showshadow ? 1 : 0);
        dir = rev ? 1 : -1;
        break;
    case Tkqtaborientation::Tobottom:
        edge = rev ? a.Left + m : a.Right - m + 1;
        dir = rev ? 1 : -1;
        break;
    // A left strip runs its standard sequence from the bottom, so the children start at the top
    // and go down.
    case Tkqtaborientation::Toleft:
        edge = rev ? a.Bottom - m + 1 : a.Top + m;
        dir = rev ? -1 : 1;
        break;
    case Tkqtaborientation::Toright:
        edge = rev ? a.Top + m : a.Bottom - m + 1;
        dir = rev ? 1 : -1;
        break;
    }
    int pos = edge;
    auto next = [&](int length) {
        // A 2-pixel gap, then the child's length, measured from the end edge inward.
        int from = pos + 2 * dir;
        // Example: pos 100, dir -1, length 16: from 98, to 82, and the child covers 82..98. The
        // next child then starts at 80.
        int to = from + length * dir;
        pos = to;
        const int lo = std::min(from, to), hi = std::max(from, to);
        EdgeRect r;
        switch (Fprops.Taborientation) {
        case Tkqtaborientation::Totop:
            // Across the strip the child sits 2 pixels in from the strip area's card-side edge and
            // spans Fbuttonheight.
            r = {lo, a.Bottom - 2 - across, hi, a.Bottom - 2};
            break;
        case Tkqtaborientation::Tobottom:
            r = {lo, a.Top + 2, hi, a.Top + 2 + across};
            break;
        case Tkqtaborientation::Toleft:
            r = {a.Right - 2 - across, lo, a.Right - 2, hi};
            break;
        case Tkqtaborientation::Toright:
            r = {a.Left + 2, lo, a.Left + 2 + across, hi};
            break;
        }
        return r;
    };
    if (Fprops.Showclosebutton)
        out.CloseButton = next(Fbuttonwidth);
    if (Fprops.Showmaxwinbutton)
        out.MaxWinButton = next(Fbuttonwidth);
    if (Fprops.Showminwinbutton)
        out.MinWinButton = next(Fbuttonwidth);
    if (Fprops.Showmenubutton)
        out.MenuButton = next(Fbuttonwidth);
    // The scroller holds two halves, so it is one pixel short of two buttons. It only appears when
    // there are tabs to scroll.
    if (Fscrollerneeded && !noTabs)
        out.Scroller = next(2 * Fbuttonwidth - 1);
    return out;
}

int TabLayout::Getextentofalltabs() const
{
    // Measures the whole single row: the far edge of its last tab plus the frame. Multiline strips
    // and strips without tabs answer 0.
    if (Fprops.Multiline || firstVisible() < 0)
        return 0;
    const int far = reverse() ? Ftabs[firstVisible()].Rawrect.Right : Ftabs[lastVisible()].Rawrect.Right;
    const bool shadowed = Fprops.Taborientation == Tkqtaborientation::Totop && !reverse() && Fprops.Showshadow;
    // An unreversed top strip with a shadow needs 3 pixels past the last tab; any other strip
    // needs 1.
    return far + (shadowed ? 3 : 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Content rectangle and the current tab's close button

EdgeRect TabLayout::contentRect(int index, bool focusCues) const
{
    // Starts from the tab's rectangle and shrinks it past the style's border and slant. s is the
    // slant over the tab's depth across the strip.
    EdgeRect r = Gettabrect(index);
    if (r.isEmpty())
        return {};
    const auto o = Fprops.Taborientation;
    const bool hs = horizontalStrip();
    const bool top = o == Tkqtaborientation::Totop;
    const bool left = o == Tkqtaborientation::Toleft;
    const bool right = o == Tkqtaborientation::Toright;
    const bool vertText = Fprops.Textorientation == TOrientation::orVertical;
    const int s = slant(hs ? r.height() : r.width());
    const int ccs = Fprops.Cutcornersize;
    // The text side of a horizontal strip: two pixels off the row's edge.
    auto offRowEdge = [&](int shift) {
        if (top)
            r.Top += 2;
        else
            r = r.adjusted(0, 0, 0, -2).translated(0, shift);
    };
    // The text side of a vertical strip: two pixels off the row's edge, one more to the right on a right strip.
    auto offSideEdge = [&] {
        if (left)
            r.Left += 2;
        else
            r.Right -= 2;
        if (right)
            r = r.translated(1, 0);
    };
    switch (Fprops.Tabstyle) {
    case Tkqtabstyle::Tssingleslant:
    case Tkqtabstyle::Tsbackslant: {
        // The back slant is the single slant mirrored along the strip.
        const bool back = Fprops.Tabstyle == Tkqtabstyle::Tsbackslant;
        const int d = back ? -1 : 1;
        // The slanted end loses 2*s + 2 pixels and the content is shifted 3 pixels away from it.
        // Example: s = 4 takes 10 pixels off that end.
        r = r.adjusted(1, 1, -1, -1);
        if (hs) {
            if (back)
                r.Left += 2 * s + 2;
            else
                r.Right -= 2 * s + 2;
            r = r.translated(3 * d, 0);
            offRowEdge(d);
        } else {
            // On a vertical strip the slant's end flips between left and right strips and again
            // for the back slant. The comparison picks which end is trimmed.
            if (left != back)
                r = r.adjusted(0, 2 * s + 2, 0, 0).translated(0, -2);
            else
                r = r.adjusted(0, 0, 0, -(2 * s + 2)).translated(0, 2);
            r = r.translated(0, d);
            offSideEdge();
        }
        break;
    }
    case Tkqtabstyle::Tsdoubleslant:
        if (hs) {
            // Both ends of a double slant are slanted. After widening by one pixel each end loses
            // s - 2, so s = 6 takes 3 net pixels off each end.
            r = r.adjusted(-1, 1, 1, -1);
            r = r.adjusted(s - 2, 0, -(s - 2), 0).translated(1, 0);
            offRowEdge(1);
        } else {
            r = r.adjusted(1, -1, -1, 1);
            r = r.adjusted(0, s, 0, -s);
            r.Bottom += 2;
            r = r.translated(0, 1);
            offSideEdge();
        }
        break;
    case Tkqtabstyle::Tscutcorner:
        // Cut corners take ccs + 3 off the ends along the text's direction. Text running along the
        // strip loses its ends; vertical text instead loses depth on the row side. Example:
        // Cutcornersize 6 gives 9 pixels.
        if (hs) {
            if (!vertText) {
                r = r.adjusted(ccs + 3, 1, -(ccs + 3), -1);
                if (top)
                    r.Top += 3;
                else
                    r.Bottom -= 3;
            } else {
                r = r.adjusted(4, 1, -4, -1);
                if (top)
                    r.Top += ccs + 3;
                else
                    r.Bottom -= ccs + 3;
            }
            if (!top)
                r = r.translated(0, 1);
        } else {
            if (vertText) {
                r = r.adjusted(1, ccs + 3, -1, -(ccs + 3));
                if (left)
                    r.Left += 5;
                else
                    r.Right -= 5;
            } else {
                r = r.adjusted(1, 4, -1, -4);
                if (left)
                    r.Left += ccs + 5;
                else
                    r.Right -= ccs + 5;
            }
            if (right)
                r = r.translated(1, 0);
        }
        break;
    case Tkqtabstyle::Tsroundcorners:
    case Tkqtabstyle::Tssquarecorners:
        r = r.adjusted(2, 2, -2, -2);
        break;
    }
    // Focus cues take one more pixel on every side, leaving room for the focus rectangle.
    if (focusCues)
        r = r.adjusted(1, 1, -1, -1);
    return r;
}

EdgeRect TabLayout::activeCloseButtonBox(int index, bool focusCues) const
{
    // Only the current tab carries the box, and only while the option is on and the tab is at
    // least partly in view.
    if (!Fprops.Showclosebuttononactivetab || index != Ftabindex || index < 0 || !Tabinview(index))
        return {};
    const bool hs = horizontalStrip();
    const bool vertText = Fprops.Textorientation == TOrientation::orVertical;
    // Text running across the strip leaves no room at the content's end, so no box is given.
    if (hs == vertText)
        return {};
    const EdgeRect tab = Gettabrect(index);
    const EdgeRect c = contentRect(index, focusCues);
    const bool rev = reverse();
    if (hs) {
        // Tabs under 13 pixels deep get a 10 by 9 box, others 15 by 13. The box is centred across
        // the content: content rows 4..20 and a large box give top 6.
        const bool small = tab.height() < 13;
        const int along = small ? 10 : 15, across = small ? 9 : 13;
        const int top = (c.Top + c.Bottom) / 2 - (small ? 4 : 6);
        // The box sits at the content's end where the sequence runs out: the left edge for a
        // reversed sequence, otherwise the right edge.
        const int l = rev ? c.Left : c.Right - along;
        return {l, top, l + along, top + across};
    }
    const bool small = tab.width() < 15;
    const int along = small ? 10 : 15, across = small ? 9 : 13;
    const int l = (c.Left + c.Right) / 2 - (small ? 5 : 7);
    // On a vertical strip the box goes to the content's top on a left strip and to its bottom on a
    // right strip; a reversed sequence swaps these.
    const bool atTop = (Fprops.Taborientation == Tkqtaborientation::Toleft) != rev;
    const int t = atTop ? c.Top : c.Bottom - along;
    return {l, t, l + across, t + along};
}

}  // namespace kq
