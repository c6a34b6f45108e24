/*
 * Scales a picture, aspect kept, to fit a square and centres it on an opaque canvas of one colour.
 */
#include "imaging/SquareCanvas.h"

#include <QPainter>

#include <algorithm>

namespace imaging {

int squareSide(QSize picture, int requested)
{
    int side = requested;
    // Only a picture smaller than the request on both axes shrinks the side, to its longer edge:
    // 300×200 with 512 requested gives 300, then the minimum applies.
    if (picture.width() < side && picture.height() < side)
        side = std::max(picture.width(), picture.height());
    return std::max(side, kMinimumSquareSide);
}

QSize fittedSize(QSize picture, int side)
{
    if (picture.isEmpty())
        return {};
    if (picture.width() >= picture.height())
        return {side, std::max(1, qRound(double(picture.height()) * side / picture.width()))};
    return {std::max(1, qRound(double(picture.width()) * side / picture.height())), side};
}

QImage fitToSquare(const QImage& picture, int requested, const QColor& canvas)
{
    if (picture.isNull())
        return {};
    const int side = squareSide(picture.size(), requested);
    const QSize size = fittedSize(picture.size(), side);
    const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage out(side, side, QImage::Format_RGB32);
    out.fill(canvas);
    QPainter p(&out);
    p.drawImage((side - size.width()) / 2, (side - size.height()) / 2, scaled);
    return out;
}

}  // namespace imaging
