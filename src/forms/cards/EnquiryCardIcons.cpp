#include "forms/cards/EnquiryCardIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace enquirycards {

namespace {

constexpr int kSize = 16;
constexpr qreal kRatio = 2.0;

QPixmap canvas()
{
    QPixmap pm(int(kSize * kRatio), int(kSize * kRatio));
    pm.setDevicePixelRatio(kRatio);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap letterBadge(const QString& letter, const QColor& colour)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, letter);
    return pm;
}

}  // namespace

QPixmap chatIcon()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1, 2, 14, 10), 3, 3);
    bubble.moveTo(4, 11.5);
    bubble.lineTo(3.5, 15);
    bubble.lineTo(8, 11.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x9B, 0x5E));
    p.drawPath(bubble.simplified());
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(4.8 + i * 3.2, 7), 1.1, 1.1);
    return pm;
}

QPixmap pictureIcon()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3A, 0x6E, 0xB5), 1.2));
    p.setBrush(QColor(0xE8, 0xF0, 0xFB));
    p.drawRoundedRect(QRectF(1, 3, 14, 11), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x6E, 0xB5));
    QPainterPath hill;
    hill.moveTo(2.5, 12.5);
    hill.lineTo(6.5, 7.5);
    hill.lineTo(9.5, 10.5);
    hill.lineTo(11, 9);
    hill.lineTo(13.5, 12.5);
    hill.closeSubpath();
    p.drawPath(hill);
    p.setBrush(QColor(0xF2, 0xB1, 0x34));
    p.drawEllipse(QPointF(11.2, 6.2), 1.5, 1.5);
    return pm;
}

QPixmap orderPeriodIcon()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xD9, 0x7A, 0x00), 1.4));
    p.setBrush(QColor(0xFF, 0xF4, 0xE0));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(0xD9, 0x7A, 0x00), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4.2));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    return pm;
}

QPixmap remarkIcon()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8A, 0x6D, 0x1F), 1));
    p.setBrush(QColor(0xFF, 0xE9, 0x8F));
    QPainterPath note;
    note.moveTo(2, 1.5);
    note.lineTo(11, 1.5);
    note.lineTo(14, 4.5);
    note.lineTo(14, 14.5);
    note.lineTo(2, 14.5);
    note.closeSubpath();
    p.drawPath(note);
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(4.5, 6 + i * 2.6), QPointF(11.5, 6 + i * 2.6));
    return pm;
}

namespace {

QPixmap drawQualityBadge(int index)
{
    switch (index) {
    case 0:
        return letterBadge(QStringLiteral("原"), QColor(0xC0, 0x39, 0x2B));
    case 2:
        return letterBadge(QStringLiteral("拆"), QColor(0x7F, 0x8C, 0x8D));
    case 8:
        return letterBadge(QStringLiteral("配"), QColor(0x29, 0x80, 0xB9));
    case 9:
        return letterBadge(QStringLiteral("进"), QColor(0x8E, 0x44, 0xAD));
    case 10:
        return letterBadge(QStringLiteral("台"), QColor(0x16, 0xA0, 0x85));
    case 11:
        return letterBadge(QStringLiteral("国"), QColor(0xD3, 0x54, 0x00));
    case 12:
        return letterBadge(QStringLiteral("新"), QColor(0x27, 0xAE, 0x60));
    case 13:
        return letterBadge(QStringLiteral("旧"), QColor(0x95, 0x7A, 0x4A));
    default:
        return letterBadge(QStringLiteral("品"), QColor(0xA0, 0xA6, 0xAE));
    }
}

}  // namespace

QPixmap qualityBadge(int index)
{
    // Every quotation card shows one: drawn once per kind, shared by all (pixmaps are made on the GUI thread only).
    static QHash<int, QPixmap> drawn;
    auto it = drawn.find(index);
    if (it == drawn.end())
        it = drawn.insert(index, drawQualityBadge(index));
    return *it;
}

}  // namespace enquirycards
