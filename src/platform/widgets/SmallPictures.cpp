/*
 * Draws motifs with a caller's QPainter; each function leaves the pen, brush and (in letterTile)
 * font it set, so a caller sets its own before drawing on, and dogEaredPage only builds a path.
 */
#include "platform/widgets/SmallPictures.h"

#include <QPainter>

namespace ui {

// The outline runs clockwise from the top left, the fold cutting the corner diagonally: a page
// from x 0 to 10 with fold 3 runs from (7, top) to (10, top + 3).
QPainterPath dogEaredPage(const QRectF& page, qreal fold)
{
    QPainterPath path;
    path.moveTo(page.left(), page.top());
    path.lineTo(page.right() - fold, page.top());
    path.lineTo(page.right(), page.top() + fold);
    path.lineTo(page.right(), page.bottom());
    path.lineTo(page.left(), page.bottom());
    path.closeSubpath();
    return path;
}

void letterTile(QPainter& p, const QRectF& tile, const QColor& fill, const QString& letter)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(tile, Qt::AlignCenter, letter);
}

void landscape(QPainter& p, const LandscapeLook& look)
{
    p.setPen(look.edge);
    p.setBrush(look.paper);
    p.drawRoundedRect(look.frame, look.corner, look.corner);
    p.setPen(Qt::NoPen);
    p.setBrush(look.hill);
    QPainterPath hill;
    hill.moveTo(look.ground.p1());
    // The hill's inner points are fixed on the 16-unit grid; only its two ends come from the look.
    hill.lineTo(6.5, 7.5);
    hill.lineTo(9.5, 10.5);
    hill.lineTo(11, 9);
    hill.lineTo(look.ground.p2());
    hill.closeSubpath();
    p.drawPath(hill);
    p.setBrush(look.sunColour);
    p.drawEllipse(look.sun, 1.5, 1.5);
}

void clockFace(QPainter& p, const ClockLook& look)
{
    p.setPen(look.rim);
    p.setBrush(look.face);
    p.drawEllipse(look.centre, look.radius, look.radius);
    p.setPen(look.hands);
    p.drawLine(look.centre, look.longTip);
    p.drawLine(look.centre, look.shortTip);
}

}  // namespace ui
