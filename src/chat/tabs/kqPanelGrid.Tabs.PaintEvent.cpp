// The tab control's paint event: background, cards from back to front, tabs, the current tab, the card of row 0
// and the drop marker, drawn with QPainter. Geometry comes from the layout engine (TabLayout.h), colours and
// shapes from the widget-free rules in TabPaintRules.h.

#include "chat/tabs/kqPanelGrid.Tabs.h"

#include "chat/tabs/TabPaintRules.h"

#include <QDebug>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QStyle>

namespace kq {

// Gives the number of points the layout must produce for a tab outline of each style, so
// Drawtaboutline can reject a shape that does not match. Soft corners raise the slanted styles to
// 6 points; without them a single slant or back slant needs 5 and a double slant needs 4. An enum
// value not listed falls through to 0, and then no shape passes the check.
static int expectedPointCount(Tkqtabstyle style, bool soft)
{
    switch (style) {
    case Tkqtabstyle::Tssingleslant:
    case Tkqtabstyle::Tsbackslant:
    case Tkqtabstyle::Tsdoubleslant:
        return soft ? 6 : (style == Tkqtabstyle::Tsdoubleslant ? 4 : 5);
    case Tkqtabstyle::Tscutcorner:
        return 5;
    case Tkqtabstyle::Tsroundcorners:
        return 6;
    case Tkqtabstyle::Tssquarecorners:
        return 4;
    }
    return 0;
}

void Tkqcustomtabcontrol::paintEvent(QPaintEvent* event)
{
    // Lays out first, so the geometry read below matches the current tab list and properties.
    ensureLayout();
    QPainter p(this);
    // Clips to the damaged region, which lets Drawtab skip tabs that lie wholly outside it.
    p.setClipRegion(event->region());
    bool handled = false;
    // The background hook may claim the whole widget. When it does not and the control is not
    // transparent, the gradient fills it, using the tab height for the gradient's placement.
    Dopaintbackground(p, rect(), handled);
    if (!handled && !Ftransparent)
        Paintgradientbackground(p, size(), Fbackgroundcolor, Fendcolor, Fgradientalign, Ftabheight);
    Drawtabs(p);
    // The drop marker is painted last, so it stays above every tab and card. Its outline is a
    // darker shade of the fill colour.
    if (!Fdropmarker.isEmpty()) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Fdragindicatorcolor.darker(130), 1));
        p.setBrush(Fdragindicatorcolor);
        p.drawPolygon(Fdropmarker);
        p.restore();
    }
}

// Paints back to front. Cards of farther rows come first, each before the tabs of a nearer row, so
// those tabs overlap the card behind them. The current tab comes after all the other tabs and
// cards except row 0's card, which is painted last of all.
void Tkqcustomtabcontrol::Drawtabs(QPainter& p)
{
    const int n = Tabcount();
    const int first = Flayout.firstVisible();
    // With no visible tab, only the card of row 0 is painted.
    if (first < 0) {
        Drawcard(p, 0);
        return;
    }
    // Finds the first visible tab in row 0. If no visible tab is in row 0, the first visible tab
    // is used instead.
    int firstOfRow0 = -1;
    for (int i = 0; i < n && firstOfRow0 < 0; ++i)
        if (Flayout.Visible(i) && Flayout.Row(i) == 0)
            firstOfRow0 = i;
    if (firstOfRow0 < 0)
        firstOfRow0 = first;
    const int rows = Flayout.rowCount();
    std::vector<bool> cardDrawn(rows, false);
    int level = rows - 1;  // farthest row whose card is still to come
    // The walk starts just before that tab and goes backwards with wrap-around over all n tabs.
    // For example, n = 5 and firstOfRow0 = 2 give the order 1, 0, 4, 3, 2, so tab 2 is the last of
    // the tabs drawn here.
    int i = firstOfRow0 == 0 ? n - 1 : firstOfRow0 - 1;
    for (int k = 0; k < n; ++k, i = (i - 1 + n) % n) {
        // Skipped here: hidden tabs, tabs scrolled out ahead of Ffirstinview or outside the view,
        // and the current tab, which is painted separately below.
        if (!Flayout.Visible(i) || i == Ftabindex || i < Ffirstinview || !Flayout.Tabinview(i))
            continue;
        const int r = Flayout.Row(i);
        // Before a tab of row r is painted, every card of a row farther than r that is still
        // pending is painted. cardDrawn records them so the loop below does not paint them twice.
        while (level > r) {
            Drawcard(p, level);
            cardDrawn[level] = true;
            --level;
        }
        Drawtab(p, i, Ftabdatalist.Getitem(i)->Msghint);
    }
    // Rows with no tab painted in the walk still get their cards. Row 0 is left out because its
    // card comes last.
    for (int r = rows - 1; r >= 1; --r)
        if (!cardDrawn[r])
            Drawcard(p, r);
    // The current tab is painted over its neighbours, but only when it is in view and not before
    // Ffirstinview.
    if (Ftabindex >= 0 && Ftabindex >= Ffirstinview && Flayout.Tabinview(Ftabindex))
        Drawtab(p, Ftabindex, Ftabdatalist.Getitem(Ftabindex)->Msghint);
    Drawcard(p, 0);
}

void Tkqcustomtabcontrol::Drawcard(QPainter& p, int row)
{
    // An empty row rectangle means there is no such row, and nothing is painted.
    const EdgeRect card = Flayout.Getrowrect(row);
    if (card.isEmpty())
        return;
    // The shadow is drawn only for top tabs in standard sequence with both the shadow and the card
    // frame shown.
    const bool shadowed = Ftaborientation == Tkqtaborientation::Totop && Ftabsequence == Tkqtabsequence::Tsstandard
                          && Fshowshadow && Fshowcardframe;
    // The card is filled to its frame; with a shadow the last two lines show the darkened background instead.
    const QRect fill = card.adjusted(0, 0, shadowed ? -1 : 1, shadowed ? -1 : 1).qrect();
    bool handled = false;
    // The card background hook may fill the card. Otherwise the card takes the current tab's
    // colour when coloured tabs are on and a current tab exists, and the control colour in every
    // other case.
    Dopaintcardbackground(p, row, handled, fill);
    if (!handled) {
        const QColor c = (Fusecoloredtabs && Ftabindex >= 0) ? Ftabdatalist.Getitem(Ftabindex)->Color : Fcolor;
        p.fillRect(fill, c);
    }
    if (!Fshowcardframe)
        return;
    CardFrameInput in;
    in.Card = card;
    in.Orientation = Ftaborientation;
    in.Standard = Ftabsequence == Tkqtabsequence::Tsstandard;
    in.Showfullframe = Fshowfullframe;
    in.Showshadow = Fshowshadow;
    // On row 0, when the current tab is in view, the frame is broken between the first and last
    // points of that tab's outline, so the tab opens into its card. At least two points are needed
    // to span the gap.
    if (row == 0 && Ftabindex >= 0 && Flayout.Tabinview(Ftabindex) && Ftabindex >= Ffirstinview) {
        const QPolygon shape = Flayout.Gettabshape(Ftabindex);
        if (shape.size() >= 2) {
            in.Gap = true;
            in.GapFrom = shape.first();
            in.GapTo = shape.last();
        }
    }
    p.save();
    // Antialiasing is off so the 1-pixel frame lines fall on whole pixels. Lines that carry a
    // ShadowAlpha are drawn in translucent black; all other lines use the strip frame colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor outline = Stripframecolor();
    for (const FrameLine& l : cardFrameLines(in)) {
        p.setPen(l.ShadowAlpha ? QColor(0, 0, 0, l.ShadowAlpha) : outline);
        p.drawLine(l.From, l.To);
    }
    p.restore();
}

void Tkqcustomtabcontrol::Drawtab(QPainter& p, int index, bool hint)
{
    const QRect r = Flayout.Gettabrect(index).qrect();
    // A tab is skipped when its rectangle is empty or misses the clip. The rectangle is grown one
    // pixel right and down for the test, so a tab whose edge just touches the damaged area is
    // still painted.
    if (r.isEmpty() || (p.hasClipping() && !p.clipBoundingRect().toAlignedRect().intersects(r.adjusted(0, 0, 1, 1))))
        return;
    const QRegion region = Flayout.Gettabregion(index);
    if (!region.isEmpty()) {
        p.save();
        // Clips to the tab's own region, intersected with the event clip when there is one, so the
        // fill and content cannot spill past the tab's shape.
        p.setClipRegion(region, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        Drawtabbackground(p, index, r, hint);
        Drawtabcontent(p, index);
        p.restore();
    }
    // The outline is drawn after the clip is restored, so the region does not cut it off. It is
    // drawn even when the region is empty.
    Drawtaboutline(p, index);
}

void Tkqcustomtabcontrol::Drawtabbackground(QPainter& p, int index, const QRect& rect, bool hint)
{
    bool handled = false;
    // The tab background hook comes first. When it reports handled, the rules in tabFill are not
    // consulted.
    Dopainttabbackground(p, index, handled, rect);
    if (handled)
        return;
    const Tkqtabdata* t = Ftabdatalist.Getitem(index);
    TabFillInput in;
    in.Usecoloredtabs = Fusecoloredtabs;
    in.Tabcolor = t->Color;
    in.ControlColor = Fcolor;
    in.Tabcolors = Ftabcolors;
    in.Hot = Fhottrack && Fhottrackstyle == Tkqtabhottrackstyle::Htstab && index == Fhottrackindex;
    in.Hottrackcolorsource = Fhottrackcolorsource;
    in.Hottrackcolortype = Fhottrackcolortype;
    in.Hottrackcolor = Fhottrackcolor;
    in.Current = index == Ftabindex;
    in.Usegradients = Fusegradients;
    in.Msghint = hint;
    // tabFill returns either one solid colour or a Face/Edge pair for a gradient, depending on the
    // colour, hot and current inputs.
    const TabFill fill = tabFill(in);
    if (!fill.Gradient) {
        p.fillRect(rect, fill.Solid);
        return;
    }
    QPointF outer, inner;
    // The gradient runs across the strip, from the tab's free edge (Face) to the edge next to the
    // card (Edge). Top tabs go top to bottom, bottom tabs bottom to top, left tabs left to right
    // and right tabs right to left.
    switch (Ftaborientation) {
    case Tkqtaborientation::Totop: outer = rect.topLeft(); inner = rect.bottomLeft(); break;
    case Tkqtaborientation::Tobottom: outer = rect.bottomLeft(); inner = rect.topLeft(); break;
    case Tkqtaborientation::Toleft: outer = rect.topLeft(); inner = rect.topRight(); break;
    case Tkqtaborientation::Toright: outer = rect.topRight(); inner = rect.topLeft(); break;
    }
    QLinearGradient g(outer, inner);
    g.setColorAt(0, fill.Face);
    g.setColorAt(1, fill.Edge);
    p.fillRect(rect, g);
}

void Tkqcustomtabcontrol::Drawtabcontent(QPainter& p, int index)
{
    const Tkqtabdata* t = Ftabdatalist.Getitem(index);
    const bool current = index == Ftabindex;
    const bool focusCues = Fkeyboardcues && Fshowfocusrect;
    const bool vertText = Ftextorientation == TOrientation::orVertical;
    const bool standard = Ftabsequence == Tkqtabsequence::Tsstandard;
    const auto o = Ftaborientation;
    const bool horizontalStrip = o == Tkqtaborientation::Totop || o == Tkqtaborientation::Tobottom;
    // The content rectangle depends on focus cues, which reserve room for the focus rectangle. An
    // empty rectangle means nothing is drawn.
    const QRect content = Flayout.contentRect(index, focusCues).qrect();
    if (content.isEmpty())
        return;

    // Text box and image box.
    const QSize img = Fimages.isEmpty() ? QSize() : Fimages.first().deviceIndependentSize().toSize();
    const bool hasImage = !Fimages.isEmpty() && t->Imageindex != -1;
    const int m = hasImage ? Fimagemargin : 0;
    const int iw = hasImage ? img.width() : 0, ih = hasImage ? img.height() : 0;
    QRect textBox = content, imageBox = content;
    // Splits the content into an image box and a text box, with Fimagemargin between them. For
    // example, with Ipright, content.right() = 100, a 16-pixel image and a margin of 4, the image
    // box spans 85..100 and the text box ends at 80. Ipback and Ipstretch leave both boxes
    // covering the whole content.
    switch (Fimageposition) {
    case Tkqimageposition::Ipleft: textBox.setLeft(content.left() + iw + m); imageBox.setWidth(iw); break;
    case Tkqimageposition::Iptop: textBox.setTop(content.top() + ih + m); imageBox.setHeight(ih); break;
    case Tkqimageposition::Ipright: textBox.setRight(content.right() - iw - m); imageBox.setLeft(content.right() - iw + 1); break;
    case Tkqimageposition::Ipbottom: textBox.setBottom(content.bottom() - ih - m); imageBox.setTop(content.bottom() - ih + 1); break;
    case Tkqimageposition::Ipback:
    case Tkqimageposition::Ipstretch: break;
    }
    // The close button on the current tab is used only when the text runs along the strip:
    // horizontal text on top or bottom tabs, or turned text on left or right tabs.
    const bool closeShown = current && Fshowclosebuttononactivetab && (horizontalStrip != vertText);
    // Takes 20 pixels from the text box at the button's end. In standard sequence that is the
    // right end for horizontal strips, the top for left tabs and the bottom for right tabs; the
    // reversed sequence uses the opposite end.
    if (closeShown) {
        if (horizontalStrip) {
            if (standard) textBox.setRight(textBox.right() - 20); else textBox.setLeft(textBox.left() + 20);
        } else if (o == Tkqtaborientation::Toleft) {
            if (standard) textBox.setTop(textBox.top() + 20); else textBox.setBottom(textBox.bottom() - 20);
        } else {
            if (standard) textBox.setBottom(textBox.bottom() - 20); else textBox.setTop(textBox.top() + 20);
        }
        // On horizontal strips an image at the same end as the button is moved 20 pixels inward,
        // so the button does not cover it.
        const bool imageAtCloseEnd = (horizontalStrip && Fimageposition == (standard ? Tkqimageposition::Ipright : Tkqimageposition::Ipleft));
        if (imageAtCloseEnd)
            imageBox.translate(standard ? -20 : 20, 0);
    }
    const bool roundOrSquare = Ftabstyle == Tkqtabstyle::Tsroundcorners || Ftabstyle == Tkqtabstyle::Tssquarecorners;
    // On the current tab, in round or square style with standard sequence, the image is moved 2
    // pixels in the cases listed.
    if (current && roundOrSquare && standard) {
        if (horizontalStrip && Fimageposition == Tkqimageposition::Ipleft) imageBox.translate(2, 0);
        if (o == Tkqtaborientation::Toright && Fimageposition == Tkqimageposition::Iptop) imageBox.translate(0, 2);
        if (o == Tkqtaborientation::Toleft && Fimageposition == Tkqimageposition::Ipbottom) imageBox.translate(0, -2);
    }

    // Image.
    if (!Fimages.isEmpty()) {
        int imageIndex = t->Imageindex;
        bool greyed = false;
        // A disabled tab shows its Disabledindex image when it has one. Otherwise its normal image
        // is greyed with the style's disabled-icon pixmap.
        if (!t->Enabled) {
            if (t->Disabledindex != -1)
                imageIndex = t->Disabledindex;
            else
                greyed = true;
        }
        // An index outside the image list draws no image.
        if (imageIndex >= 0 && imageIndex < Fimages.size()) {
            QPixmap pm = Fimages.at(imageIndex);
            if (greyed)
                pm = style()->generatedIconPixmap(QIcon::Disabled, pm, nullptr);
            if (Fimageposition == Tkqimageposition::Ipstretch) {
                p.drawPixmap(imageBox, pm);
            } else {
                const QSize s = pm.deviceIndependentSize().toSize();
                int x = imageBox.left(), y = imageBox.top();
                // Aligns the pixmap within the image box. For example, a 20-pixel box with a
                // 16-pixel pixmap centred gives x = left + 2.
                if (Fimagealignment == Tkqhorizontalalignment::Hacenter) x += (imageBox.width() - s.width()) / 2;
                else if (Fimagealignment == Tkqhorizontalalignment::Haright) x = imageBox.right() - s.width() + 1;
                if (Fimagealignmentvertical == Tkqverticalalignment::Vacenter) y += (imageBox.height() - s.height()) / 2;
                else if (Fimagealignmentvertical == Tkqverticalalignment::Vabottom) y = imageBox.bottom() - s.height() + 1;
                p.drawPixmap(x, y, pm);
            }
        }
    }

    // Text colour and bars.
    TextColorInput ci;
    ci.Enabled = t->Enabled;
    ci.Hot = index == Fhottrackindex;
    ci.Hottrack = Fhottrack;
    ci.Current = current;
    ci.Hottrackstyle = Fhottrackstyle;
    ci.Hottrackcolorsource = Fhottrackcolorsource;
    ci.Hottrackcolortype = Fhottrackcolortype;
    ci.Hottrackcolor = Fhottrackcolor;
    ci.Textcolors = Ftextcolors;
    ci.Tabcolors = Ftabcolors;
    ci.Tabcolor = t->Color;
    // tabTextColor picks the colour, a text style and an optional edge bar. Dogettextcolor then
    // gets that colour as its starting value and may replace it.
    const TextColorChoice choice = tabTextColor(ci);
    QColor textColor = choice.Color;
    bool handled = false;
    QColor asked = textColor;
    Dogettextcolor(index, choice.Style, handled, asked);
    if (handled)
        textColor = asked;
    // The bar is laid over the tab rectangle grown by one pixel on each side. It is 6 pixels deep
    // on the outer edge of top and left tabs; on bottom and right tabs it runs from three pixels
    // inside the far edge to that edge.
    if (choice.Bar != TabEdgeBar::None) {
        const QRect tab = Flayout.Gettabrect(index).adjusted(-1, -1, 1, 1).qrect();
        QRect bar = tab;
        switch (o) {
        case Tkqtaborientation::Totop: bar.setHeight(6); break;
        case Tkqtaborientation::Toleft: bar.setWidth(6); break;
        case Tkqtaborientation::Tobottom: bar.setTop(tab.bottom() - 3); break;
        case Tkqtaborientation::Toright: bar.setLeft(tab.right() - 3); break;
        }
        p.fillRect(bar, choice.BarColor);
    }

    // Text.
    if (!t->Caption.isEmpty()) {
        QFont f = font();
        if (current && Fboldcurrenttab)
            f.setBold(true);
        p.save();
        p.setFont(f);
        p.setPen(textColor);
        // Each caption line gets one row of font height. The whole block is placed by the vertical
        // alignment; for example, a 40-pixel box at y = 10 with two 14-pixel lines, centred,
        // starts at y = 16.
        const QStringList lines = splitCaptionLines(t->Caption);
        const int lh = QFontMetrics(f).height();
        // Mnemonic underlines appear only while keyboard cues are on.
        const int mnemonic = Fkeyboardcues ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
        auto hflag = [](Tkqhorizontalalignment a) {
            return a == Tkqhorizontalalignment::Haleft ? Qt::AlignLeft : a == Tkqhorizontalalignment::Haright ? Qt::AlignRight : Qt::AlignHCenter;
        };
        auto blockStart = [](Tkqverticalalignment a, int from, int extent, int block) {
            if (a == Tkqverticalalignment::Vatop) return from;
            if (a == Tkqverticalalignment::Vabottom) return from + extent - block;
            return from + (extent - block) / 2;
        };
        if (!vertText) {
            int y = blockStart(Ftextalignmentvertical, textBox.top(), textBox.height(), lh * int(lines.size()));
            for (const QString& line : lines) {
                p.drawText(QRect(textBox.left(), y, textBox.width(), lh), hflag(Ftextalignment) | Qt::AlignVCenter | mnemonic, line);
                y += lh;
            }
        } else {
            // Turned text: 90 degrees (reads upward), 270 degrees on right-hand tabs (reads downward).
            const bool down = o == Tkqtaborientation::Toright;
            p.translate(textBox.center());
            p.rotate(down ? 90 : -90);
            // Rotated about the text box centre, the box swaps its width and height. The
            // horizontal alignment then places the block of lines across the turned text, and the
            // vertical alignment sets the alignment along each line.
            const QRect box(-textBox.height() / 2, -textBox.width() / 2, textBox.height(), textBox.width());
            const int block = lh * int(lines.size());
            int y = blockStart(Ftextalignment == Tkqhorizontalalignment::Haleft ? Tkqverticalalignment::Vatop
                               : Ftextalignment == Tkqhorizontalalignment::Haright ? Tkqverticalalignment::Vabottom
                                                                                   : Tkqverticalalignment::Vacenter,
                               box.top(), box.height(), block);
            Qt::Alignment along = Ftextalignmentvertical == Tkqverticalalignment::Vatop ? Qt::AlignLeft
                                  : Ftextalignmentvertical == Tkqverticalalignment::Vabottom ? Qt::AlignRight
                                                                                             : Qt::AlignHCenter;
            for (const QString& line : lines) {
                p.drawText(QRect(box.left(), y, box.width(), lh), along | Qt::AlignVCenter | mnemonic, line);
                y += lh;
            }
        }
        p.restore();
    }

    // Focus rectangle around the text box.
    if (focusCues && current && hasFocus()) {
        QRect fr = horizontalStrip ? textBox.adjusted(-1, 0, 1, 1) : textBox.adjusted(0, -1, 1, 1);
        // In round and square styles the rectangle moves one pixel toward the card.
        if (roundOrSquare) {
            switch (o) {
            case Tkqtaborientation::Totop: fr.translate(0, 1); break;
            case Tkqtaborientation::Tobottom: fr.translate(0, -1); break;
            case Tkqtaborientation::Toleft: fr.translate(1, 0); break;
            case Tkqtaborientation::Toright: fr.translate(-1, 0); break;
            }
        }
        p.save();
        QPen pen(textColor, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one pixel at the right and bottom, because a 1-pixel pen in
        // drawRect covers one pixel past the QRect's width and height.
        p.drawRect(fr.adjusted(0, 0, -1, -1));
        p.restore();
    }
}

void Tkqcustomtabcontrol::Drawtaboutline(QPainter& p, int index)
{
    const QPolygon shape = Flayout.Gettabshape(index);
    // A point count that does not match the style means the layout and this painter disagree about
    // the outline. Debug builds stop at the assertion.
    if (shape.size() != expectedPointCount(Ftabstyle, Fsoftcorners)) {
        // An outline of the wrong size is an internal fault: skip it rather than abort the paint.
        Q_ASSERT_X(false, "Drawtaboutline", "Incorrect number of points in tab shape");
        qWarning() << "tab control: Incorrect number of points in tab shape";
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Stripframecolor());
    p.setBrush(Qt::NoBrush);
    // The outline is an open polyline: no segment joins the last and first points, which is the
    // span the row-0 card frame leaves open.
    p.drawPolyline(shape);
    p.restore();
}

}  // namespace kq
