#pragma once
// Motifs that several of the program's small drawn pictures share: a page with a folded corner, a letter on a
// coloured tile, a framed landscape (a picture) and a clock face. Each caller keeps its own sizes and colours;
// the motif is drawn one way everywhere.

#include <QColor>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace ui {

// The outline of a page whose top right corner is folded in by `fold`.
QPainterPath dogEaredPage(const QRectF& page, qreal fold);

// A tile with rounded corners (inset half a pixel) and a bold white letter in its middle.
void letterTile(QPainter& p, const QRectF& tile, const QColor& fill, const QString& letter);

// A picture: a framed pane with a hill standing on `ground` and a sun above it (on a small icon's 16-unit grid).
struct LandscapeLook {
    QRectF frame;
    qreal corner = 0;
    QPen edge;
    QColor paper;
    QLineF ground;
    QColor hill;
    QPointF sun;
    QColor sunColour;
};
void landscape(QPainter& p, const LandscapeLook& look);

// A clock face with its two hands, drawn from the centre to their tips.
struct ClockLook {
    QPointF centre;
    qreal radius = 0;
    QPen rim;
    QColor face;
    QPen hands;
    QPointF longTip;
    QPointF shortTip;
};
void clockFace(QPainter& p, const ClockLook& look);

}  // namespace ui
