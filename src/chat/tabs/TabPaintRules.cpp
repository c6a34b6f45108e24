/*
 * Computes the tab control's paint decisions as pure functions and draws the primitives shared by
 * the strip buttons. The colour rules (tabFill, tabTextColor and stripButtonFace) take an input
 * struct or flags and return a choice struct for the caller to paint. Drawstripbuttonface paints
 * the ButtonFace that stripButtonFace builds. The geometry rules return lines or polygons in
 * control coordinates: cardFrameLines works from a card rectangle, and dropMarker reads a
 * TabLayout for the target tab's raw rectangle, its row and the point mapping. The drawing helpers
 * save and restore the painter, so its pen, brush and render hints come back unchanged.
 */
#include "chat/tabs/TabPaintRules.h"

#include "platform/widgets/Colors.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace kq {

QColor messageHintColor()
{
    return ui::bgrColor(0x0083CDFA);
}

QColor gradientLineColor(const QColor& first, const QColor& second, int pos, int extent)
{
    // The extent-0 guard avoids a division by zero. With pos 1 and extent 4, t is 0.25, so mixing
    // red 0 with red 200 gives round(0.75*0 + 0.25*200) = 50.
    const double t = extent == 0 ? 0.0 : double(pos) / double(extent);
    // lrint rounds to the nearest value instead of truncating. Alpha is not mixed, so the result
    // is opaque.
    auto mix = [t](int a, int b) { return int(std::lrint((1.0 - t) * a + t * b)); };
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()),
                  mix(first.blue(), second.blue()));
}

void Paintgradientbackground(QPainter& p, QSize size, const QColor& backgroundcolor, const QColor& endcolor,
                             TGradientPosition align, int tabheight)
{
    const int w = size.width();
    const int h = size.height();
    // An empty size paints nothing. When the two colours are equal, one fill covers the whole area
    // instead of the line-by-line loop.
    if (w <= 0 || h <= 0)
        return;
    if (backgroundcolor == endcolor) {
        p.fillRect(QRect(0, 0, w, h), backgroundcolor);
        return;
    }
    switch (align) {
    case TGradientPosition::gpLeftToRight:
    case TGradientPosition::gpRightToLeft: {
        // The reversed directions swap the end colours instead of walking backwards, so column 0
        // always gets a and column w gets b.
        const bool ltr = align == TGradientPosition::gpLeftToRight;
        const QColor& a = ltr ? backgroundcolor : endcolor;
        const QColor& b = ltr ? endcolor : backgroundcolor;
        // The loop runs up to and including x == w, so t reaches exactly 1 and the last column
        // gets b. For w = 4 the columns take t = 0, 0.25, 0.5, 0.75 and 1.
        for (int x = 0; x <= w; ++x)
            p.fillRect(QRect(x, 0, 1, h), gradientLineColor(a, b, x, w));
        break;
    }
    case TGradientPosition::gpTopToBottom:
    case TGradientPosition::gpBottomToTop: {
        const bool ttb = align == TGradientPosition::gpTopToBottom;
        const QColor& a = ttb ? backgroundcolor : endcolor;
        const QColor& b = ttb ? endcolor : backgroundcolor;
        const int band = tabheight > 0 ? tabheight : 25;
        for (int y = 0; y <= band && y < h; ++y)
            p.fillRect(QRect(0, y, w, 1), gradientLineColor(a, b, y, band));
        // This is skipped when the band already reaches the bottom, so no fill with a zero or
        // negative height is issued.
        if (band + 1 < h)
            p.fillRect(QRect(0, band + 1, w, h - band - 1), b);
        break;
    }
    }
}

TabFill tabFill(const TabFillInput& in)
{
    QColor base, face, edge;
    // Coloured tabs derive face and edge from the tab's own colour. When closeToWhite reports the
    // lightened face as near white, the edge falls back to the system button-face colour instead
    // of a darkened base.
    if (in.Usecoloredtabs) {
        base = in.Tabcolor;
        face = Lighter(base, 20);
        edge = closeToWhite(face) ? syscolor::btnFace() : Darker(base, 40);
    } else {
        base = in.ControlColor;
        face = in.Tabcolors.Unselected;
        edge = in.Tabcolors.Shadow;
    }
    // Hot tracking changes only face and edge, never base, so a hot current tab keeps its solid
    // base fill.
    if (in.Hot) {
        // With the tab colour as source, only the edge darkens. Otherwise the edge becomes the hot
        // colour (or its complement, for the non-actual colour type) and the face a lightened
        // version of it.
        if (in.Hottrackcolorsource == Tkqtabhottrackcolorsource::Htcstabcolor) {
            edge = Darker(edge, 30);
        } else if (in.Hottrackcolortype == TkqHotTrackColorType::htctActual) {
            edge = in.Hottrackcolor;
            face = Lighter(in.Hottrackcolor, 60);
        } else {
            edge = Complement(in.Hottrackcolor);
            face = Lighter(edge, 60);
        }
    }
    TabFill out;
    out.Face = face;
    out.Edge = edge;
    // Precedence: the current tab is always solid in base, then gradients apply, then the
    // message-hint colour. The hint therefore shows only on non-current tabs painted without
    // gradients.
    if (in.Current) {
        out.Solid = base;
    } else if (in.Usegradients) {
        out.Gradient = true;
    } else {
        out.Solid = in.Msghint ? messageHintColor() : face;
    }
    return out;
}

TextColorChoice tabTextColor(const TextColorInput& in)
{
    TextColorChoice out;
    // Resolves the hot-track colour on demand, as the actual colour or its complement, for both
    // the text and the bar.
    auto hotColor = [&] {
        return in.Hottrackcolortype == TkqHotTrackColorType::htctActual ? in.Hottrackcolor
                                                                        : Complement(in.Hottrackcolor);
    };
    // The hot branch wins over Current, so a hot current tab gets the hot-track style. A disabled
    // tab never takes this branch.
    if (in.Enabled && in.Hot && in.Hottrack) {
        out.Style = Tkqtextstyle::Tshottrack;
        // Only the Htstext style colours the text itself. The other hot styles keep the selected
        // text colour, and Htstabbar also adds a bar.
        out.Color = in.Hottrackstyle == Tkqtabhottrackstyle::Htstext ? hotColor() : in.Textcolors.Selected;
        if (in.Hottrackstyle == Tkqtabhottrackstyle::Htstabbar) {
            out.Bar = TabEdgeBar::Hot;
            out.BarColor = in.Hottrackcolorsource == Tkqtabhottrackcolorsource::Htcstabcolor
                               ? Darker(in.Tabcolor, 40)
                               : hotColor();
        }
    } else if (in.Current) {
        out.Style = Tkqtextstyle::Tsselected;
        out.Color = in.Textcolors.Selected;
        // The current tab shows the highlight bar whenever hot tracking uses the bar style, even
        // when the tab is not hot.
        if (in.Hottrack && in.Hottrackstyle == Tkqtabhottrackstyle::Htstabbar) {
            out.Bar = TabEdgeBar::Highlight;
            out.BarColor = in.Tabcolors.Highlightbar;
        }
    } else if (in.Enabled) {
        out.Style = Tkqtextstyle::Tsunselected;
        out.Color = in.Textcolors.Unselected;
    } else {
        out.Style = Tkqtextstyle::Tsdisabled;
        out.Color = in.Textcolors.Disabled;
    }
    return out;
}

QChar mnemonicChar(const QString& caption)
{
    // The loop stops one character before the end, so a trailing single "&" names nothing and
    // gives no mnemonic.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            // Together with the loop's own increment, this skips both characters. In "Save &&
            // &Quit" the pair is passed over and 'q' is returned.
            ++i;  // "&&" is a literal ampersand
            continue;
        }
        // Only the first single ampersand counts; any later ones are ignored.
        return caption.at(i + 1).toLower();
    }
    return {};
}

ButtonFace stripButtonFace(const QColor& buttoncolor, const QColor& buttoncolordisabled, bool usegradients,
                              bool enabled, bool hover, bool down)
{
    ButtonFace f;
    // A disabled button is always flat, whatever usegradients says, and hover and down are
    // ignored.
    if (!enabled) {
        f.Fill = isDefault(buttoncolordisabled) ? Lighter(syscolor::btnShadow(), 30) : buttoncolordisabled;
        return f;
    }
    // A colour left at default falls back to the system button face before any lightening or
    // darkening.
    const QColor base = isDefault(buttoncolor) ? syscolor::btnFace() : buttoncolor;
    if (usegradients) {
        f.Gradient = true;
        f.Light = Lighter(base, 20);
        f.Dark = Darker(base, 20);
        // Pressing wins over hovering. Both gradient ends darken by 30 when down and lighten by 30
        // when only hovered.
        if (down) {
            f.Light = Darker(f.Light, 30);
            f.Dark = Darker(f.Dark, 30);
        } else if (hover) {
            f.Light = Lighter(f.Light, 30);
            f.Dark = Lighter(f.Dark, 30);
        }
        return f;
    }
    f.Fill = down ? Darker(base, 30) : hover ? Lighter(base, 30) : base;
    return f;
}

void Drawstripbuttonface(QPainter& p, const QRect& rect, const ButtonFace& face, const QColor& framecolor)
{
    if (rect.isEmpty())
        return;
    p.save();
    // Antialiasing is off so the 1-pixel frame lands on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (face.Gradient) {
        // The gradient stays inside the 1-pixel frame drawn below. A flat fill instead covers the
        // whole rect, and the frame then overwrites its edge.
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        QLinearGradient g(inner.topLeft(), inner.bottomLeft());
        g.setColorAt(0, face.Light);
        g.setColorAt(1, face.Dark);
        p.fillRect(inner, g);
    } else {
        p.fillRect(rect, face.Fill);
    }
    p.setPen(framecolor);
    p.setBrush(Qt::NoBrush);
    // With a 1-pixel non-antialiased pen, drawRect on a QRect covers one extra column and row.
    // Shrinking by one keeps the frame on the rect's outermost pixels.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.restore();
}

void drawArrow(QPainter& p, const QRect& box, ArrowDirection direction, const QColor& color)
{
    const QPoint c = box.center();
    // The arrow scales with the smaller side of the box, with a minimum of 2. For a 15 by 20 box s
    // is 3, so a left arrow's tip sits 2 pixels left of centre and its base 2 pixels right,
    // spanning 3 pixels above and below.
    const int s = std::max(2, std::min(box.width(), box.height()) / 5);
    QPolygon tri;
    switch (direction) {
    case ArrowDirection::Left: tri << QPoint(c.x() - s / 2 - 1, c.y()) << QPoint(c.x() + s / 2 + 1, c.y() - s) << QPoint(c.x() + s / 2 + 1, c.y() + s); break;
    case ArrowDirection::Right: tri << QPoint(c.x() + s / 2 + 1, c.y()) << QPoint(c.x() - s / 2 - 1, c.y() - s) << QPoint(c.x() - s / 2 - 1, c.y() + s); break;
    case ArrowDirection::Up: tri << QPoint(c.x(), c.y() - s / 2 - 1) << QPoint(c.x() - s, c.y() + s / 2 + 1) << QPoint(c.x() + s, c.y() + s / 2 + 1); break;
    case ArrowDirection::Down: tri << QPoint(c.x(), c.y() + s / 2 + 1) << QPoint(c.x() - s, c.y() - s / 2 - 1) << QPoint(c.x() + s, c.y() - s / 2 - 1); break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(tri);
    p.restore();
}

void drawCloseCross(QPainter& p, const QRect& box, const QColor& color)
{
    // This is half the length of each stroke, keeping a 3-pixel margin inside the box, with a
    // minimum of 2. A 16 by 16 box gives 5, so each diagonal spans 10 pixels around the centre.
    const qreal h = std::max(2.0, std::min(box.width(), box.height()) / 2.0 - 3.0);
    const QPointF c = QRectF(box).center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Boxes at least 13 pixels high get the thicker 2-pixel stroke.
    QPen pen(color, box.height() >= 13 ? 2.0 : 1.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
    p.drawLine(QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() - h));
    p.restore();
}

void drawWindowGlyph(QPainter& p, const QRect& client, WindowButtonType buttontype)
{
    // L, T, R, B of the client rectangle in left/top/right/bottom terms.
    const int L = client.left(), T = client.top(), R = client.left() + client.width(),
              B = client.top() + client.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A 2-pixel pen centred on integer coordinates covers the pixels on both sides; shift by half a pixel so the
    // line covers the coordinate's pixel and the one after it.
    auto rectOutline = [&](int l, int t, int r, int b) {
        p.drawRect(QRectF(l + 0.5, t + 0.5, r - l, b - t));
    };
    switch (buttontype) {
    case WindowButtonType::Maximise:
        // R and B lie one past the client's right and bottom edges. Subtracting the 5-pixel margin
        // plus 1 makes the outline symmetric with the left and top margins.
        rectOutline(L + 5, T + 5, R - 5 - 1, B - 5 - 1);
        break;
    case WindowButtonType::Minimise:
        // The minimise bar sits 5 pixels above the bottom, shifted half a pixel like the outlines.
        p.drawLine(QPointF(L + 5, B - 5 + 0.5), QPointF(R - 5, B - 5 + 0.5));
        break;
    case WindowButtonType::Restore:
        // The restore glyph is two outlines offset by 5 pixels: the back one toward the top left,
        // the front one toward the bottom right.
        rectOutline(L + 5, T + 5, R - 10 - 1, B - 10 - 1);
        rectOutline(L + 10, T + 10, R - 5 - 1, B - 5 - 1);
        break;
    case WindowButtonType::Close:
        break;
    }
    p.restore();
}

QColor defaultSymbolColor(bool enabled)
{
    return enabled ? QColor(60, 60, 60) : QColor(150, 150, 150);
}

std::vector<FrameLine> cardFrameLines(const CardFrameInput& in)
{
    std::vector<FrameLine> out;
    const EdgeRect c = in.Card;
    // An empty card yields no lines at all.
    if (c.isEmpty())
        return out;
    // The shadow exists only for top-oriented standard tabs with Showshadow set. It reserves 2
    // pixels at the right and bottom for its lines, so the outline shrinks by 2 on those sides.
    const bool shadow = in.Orientation == Tkqtaborientation::Totop && in.Standard && in.Showshadow;
    const int R = shadow ? c.Right - 2 : c.Right;
    const int B = shadow ? c.Bottom - 2 : c.Bottom;
    const int L = c.Left, T = c.Top;

    // The side facing the tabs, with the current tab's opening left out.
    auto tabSide = [&](QPoint a, QPoint b) {
        // Without a gap, the whole side is one segment.
        if (!in.Gap) {
            out.push_back({a, b});
            return;
        }
        const bool horizontal = a.y() == b.y();
        // The gap ends are sorted, so GapFrom and GapTo may arrive in either order.
        const int g1 = horizontal ? std::min(in.GapFrom.x(), in.GapTo.x()) : std::min(in.GapFrom.y(), in.GapTo.y());
        const int g2 = horizontal ? std::max(in.GapFrom.x(), in.GapTo.x()) : std::max(in.GapFrom.y(), in.GapTo.y());
        const int lo = horizontal ? a.x() : a.y();
        const int hi = horizontal ? b.x() : b.y();
        auto at = [&](int v) { return horizontal ? QPoint(v, a.y()) : QPoint(a.x(), v); };
        // Each piece is clipped to the side. A top side from 0 to 100 with a gap from 30 to 60
        // gives the segments 0–30 and 60–100; a gap covering one end leaves only the other piece.
        if (g1 > lo)
            out.push_back({at(lo), at(std::min(g1, hi))});
        if (g2 < hi)
            out.push_back({at(std::max(g2, lo)), at(hi)});
    };
    switch (in.Orientation) {
    case Tkqtaborientation::Totop: tabSide({L, T}, {R, T}); break;
    case Tkqtaborientation::Tobottom: tabSide({L, B}, {R, B}); break;
    case Tkqtaborientation::Toleft: tabSide({L, T}, {L, B}); break;
    case Tkqtaborientation::Toright: tabSide({R, T}, {R, B}); break;
    }
    // Only the tab side is returned unless a full frame is requested or a shadow is drawn; a
    // shadow forces the full outline.
    if (!in.Showfullframe && !shadow)
        return out;
    // The remaining sides are added by skipping the one that already faces the tabs.
    if (in.Orientation != Tkqtaborientation::Totop)
        out.push_back({{L, T}, {R, T}});
    if (in.Orientation != Tkqtaborientation::Tobottom)
        out.push_back({{L, B}, {R, B}});
    if (in.Orientation != Tkqtaborientation::Toleft)
        out.push_back({{L, T}, {L, B}});
    if (in.Orientation != Tkqtaborientation::Toright)
        out.push_back({{R, T}, {R, B}});
    // Each shadow layer is a pair of lines along the right and bottom edges: the inner pair one
    // pixel out at alpha 30, the outer pair two pixels out at alpha 15.
    if (shadow) {
        out.push_back({{R + 1, T + 1}, {R + 1, B + 1}, 30});
        out.push_back({{L + 1, B + 1}, {R, B + 1}, 30});
        out.push_back({{R + 2, T + 2}, {R + 2, B + 2}, 15});
        out.push_back({{L + 2, B + 2}, {R + 1, B + 2}, 15});
    }
    return out;
}

QPolygon dropMarker(const TabLayout& layout, int target, bool leadingEdge, QSize control)
{
    // An invisible target gives an empty polygon.
    if (!layout.Visible(target))
        return {};
    const TabLayoutProps& pr = layout.props();
    const bool rev = pr.Tabsequence == Tkqtabsequence::Tsreverse;
    EdgeRect r = layout.Rawrect(target);
    // Rows are indented by row times Rowindent, toward negative x in reverse sequence. Row 2 with
    // Rowindent 8 moves the rect 16 pixels.
    const int shift = layout.Row(target) * pr.Rowindent;
    r = r.translated(rev ? -shift : shift, 0);
    const int d = r.height();
    // Leading means facing the sequence start, which lies at smaller raw x only in standard sequence.
    const bool atLeft = leadingEdge != rev;
    int x = atLeft ? r.Left : r.Right;
    const auto style = pr.Tabstyle;
    // On the slanted side the marker moves inward by half the tab height; a 20-pixel tab moves it
    // 10 pixels.
    if (atLeft && (style == Tkqtabstyle::Tsdoubleslant || style == Tkqtabstyle::Tsbackslant))
        x += d / 2;
    if (!atLeft && (style == Tkqtabstyle::Tssingleslant || style == Tkqtabstyle::Tsdoubleslant))
        x -= d / 2;
    const int base = r.Top - 2;
    QPolygon poly;
    // The four corners form a shape 15 pixels wide at base (x-7 to x+8), narrowing to a 2-pixel
    // end 8 pixels further on. Each corner is passed through Maptabpoint.
    poly << layout.Maptabpoint(x - 7, base) << layout.Maptabpoint(x + 8, base) << layout.Maptabpoint(x + 1, base + 8)
         << layout.Maptabpoint(x, base + 8);
    // Keep the whole marker inside the control: the outermost row touches the control's edge.
    const QRect bounds = poly.boundingRect();
    int dx = 0, dy = 0;
    // At most one horizontal and one vertical shift applies. A box starting at x = -3 moves 3
    // pixels right; one ending 4 pixels past the right edge moves 4 pixels left.
    if (bounds.left() < 0)
        dx = -bounds.left();
    else if (bounds.right() > control.width() - 1)
        dx = control.width() - 1 - bounds.right();
    if (bounds.top() < 0)
        dy = -bounds.top();
    else if (bounds.bottom() > control.height() - 1)
        dy = control.height() - 1 - bounds.bottom();
    poly.translate(dx, dy);
    return poly;
}

}  // namespace kq
