/*
 * Paints a small translucent mark image and composites it once onto a picture's centre, returning
 * a 32-bit picture that keeps alpha only if the source had it.
 */
#include "imaging/FaintMark.h"

#include <QFont>
#include <QPainter>

namespace imaging {

QImage faintMark()
{
    QImage mark(kMarkWidth, kMarkHeight, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor white(255, 255, 255, kMarkMaxAlpha);
    // Bars at y 11–14, 28 pixels wide at each end; the text box between starts at x 30 and stops
    // 30 pixels short of the right edge.
    p.fillRect(QRect(0, 11, 28, 4), white);
    p.fillRect(QRect(kMarkWidth - 28, 11, 28, 4), white);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(white);
    p.drawText(QRect(30, 0, kMarkWidth - 60, kMarkHeight), Qt::AlignCenter, QStringLiteral("青枫鹿平台"));
    p.end();
    return mark;
}

QImage withCentredMark(const QImage& picture, const QImage& mark)
{
    if (picture.isNull())
        return picture;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // A 400×300 picture puts the mark at (110, 137), since 109.5 rounds up.
    p.drawImage(qRound((picture.width() - mark.width()) / 2.0), qRound((picture.height() - mark.height()) / 2.0), mark);
    p.end();
    return out.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

}  // namespace imaging
