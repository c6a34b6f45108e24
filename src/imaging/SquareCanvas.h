#pragma once
// The square pictures the server keeps: a picture fitted into S × S, centred on a plain canvas.

#include <QColor>
#include <QImage>
#include <QSize>

namespace imaging {

// The canvas colour around a fitted picture. A fixed grey rather than the desktop theme's button colour, so
// that the same picture gives the same file on every machine.
inline const QColor kCanvasColor{0xF0, 0xF0, 0xF0};

// The smallest side a square picture gets.
inline constexpr int kMinimumSquareSide = 100;

// The side of the square for a picture when `requested` is asked for: a picture smaller than the request in
// both directions gets its larger side instead (never enlarged to the request), and no side is below 100.
int squareSide(QSize picture, int requested);

// The size of the picture scaled so that its larger side becomes `side`, proportions kept (rounded).
QSize fittedSize(QSize picture, int side);

// The picture scaled without smoothing to fittedSize and centred on a squareSide × squareSide canvas.
QImage fitToSquare(const QImage& picture, int requested, const QColor& canvas = kCanvasColor);

}  // namespace imaging
