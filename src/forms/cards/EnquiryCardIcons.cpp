/*
 * Draws the small card pictures with QPainter onto transparent pixmaps at twice the pixel density.
 * Each public function starts from canvas(), paints in logical 16-unit coordinates with
 * antialiasing, and returns the pixmap. The shapes come either from the platform's small-picture
 * helpers (letter tile, landscape, clock face, dog-eared page) or from paths drawn here. Quality
 * badges are looked up by image index, fall back to a neutral badge, and are kept per index so
 * each one is painted only once.
 */
#include "forms/cards/EnquiryCardIcons.h"

#include "platform/widgets/SmallPictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace enquirycards {

namespace {

// kSize is the logical size every painter here draws in. kRatio doubles the backing pixels, so a
// pixmap holds 32 x 32 pixels but lays out as 16 x 16.
constexpr int kSize = 16;
constexpr qreal kRatio = 2.0;

QPixmap canvas()
{
    // The backing store is kSize * kRatio = 32 pixels a side. Setting the device pixel ratio
    // afterwards makes QPainter map the 0..16 coordinates used below onto all 32 pixels.
    QPixmap pm(int(kSize * kRatio), int(kSize * kRatio));
    pm.setDevicePixelRatio(kRatio);
    // A new QPixmap's content is undefined, so it is filled transparent; the pictures then paint
    // only their own shapes.
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap letterBadge(const QString& letter, const QColor& colour)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    ui::letterTile(p, QRectF(0, 0, kSize, kSize), colour, letter);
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
    // The tail is added as a separate subpath that overlaps the rounded body. simplified() merges
    // them into one outline so they fill as a single bubble.
    bubble.moveTo(4, 11.5);
    bubble.lineTo(3.5, 15);
    bubble.lineTo(8, 11.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x9B, 0x5E));
    p.drawPath(bubble.simplified());
    p.setBrush(Qt::white);
    // Three dots 3.2 apart, centred at x 4.8, 8.0 and 11.2, all at y 7 inside the body that spans
    // y 2 to 12.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(4.8 + i * 3.2, 7), 1.1, 1.1);
    return pm;
}

QPixmap pictureIcon()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x3A, 0x6E, 0xB5);
    ui::landscape(p, {.frame = QRectF(1, 3, 14, 11),
                      .corner = 2,
                      .edge = QPen(blue, 1.2),
                      .paper = QColor(0xE8, 0xF0, 0xFB),
                      .ground = QLineF(2.5, 12.5, 13.5, 12.5),
                      .hill = blue,
                      .sun = QPointF(11.2, 6.2),
                      .sunColour = QColor(0xF2, 0xB1, 0x34)});
    return pm;
}

QPixmap orderPeriodIcon()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor amber(0xD9, 0x7A, 0x00);
    ui::clockFace(p, {.centre = QPointF(8, 8),
                      .radius = 6.5,
                      .rim = QPen(amber, 1.4),
                      .face = QColor(0xFF, 0xF4, 0xE0),
                      .hands = QPen(amber, 1.4, Qt::SolidLine, Qt::RoundCap),
                      .longTip = QPointF(8, 4.2),
                      .shortTip = QPointF(11, 9.5)});
    return pm;
}

QPixmap remarkIcon()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8A, 0x6D, 0x1F), 1));
    p.setBrush(QColor(0xFF, 0xE9, 0x8F));
    p.drawPath(ui::dogEaredPage(QRectF(2, 1.5, 12, 13), 3));
    // Three text rules at y 6, 8.6 and 11.2, inside the page that runs from y 1.5 to 14.5.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(4.5, 6 + i * 2.6), QPointF(11.5, 6 + i * 2.6));
    return pm;
}

namespace {

// Finds the letter and colour for an index by a linear scan of the eight entries. Any index not
// listed, including -1 from qualityImage, gets the grey fallback badge.
QPixmap drawQualityBadge(int index)
{
    struct Badge {
        int index;
        const char16_t* letter;
        QColor colour;
    };
    static const Badge kBadges[] = {
        {0, u"原", QColor(0xC0, 0x39, 0x2B)},  {2, u"拆", QColor(0x7F, 0x8C, 0x8D)},
        {8, u"配", QColor(0x29, 0x80, 0xB9)},  {9, u"进", QColor(0x8E, 0x44, 0xAD)},
        {10, u"台", QColor(0x16, 0xA0, 0x85)}, {11, u"国", QColor(0xD3, 0x54, 0x00)},
        {12, u"新", QColor(0x27, 0xAE, 0x60)}, {13, u"旧", QColor(0x95, 0x7A, 0x4A)},
    };
    for (const Badge& b : kBadges)
        if (b.index == index)
            return letterBadge(QString::fromUtf16(b.letter), b.colour);
    return letterBadge(QStringLiteral("品"), QColor(0xA0, 0xA6, 0xAE));
}

}  // namespace

QPixmap qualityBadge(int index)
{
    // Every quotation card shows one: drawn once per kind, shared by all (pixmaps are made on the GUI thread only).
    static QHash<int, QPixmap> drawn;
    auto it = drawn.find(index);
    // On a miss, insert returns an iterator to the new entry, so the single return below serves
    // both cases.
    if (it == drawn.end())
        it = drawn.insert(index, drawQualityBadge(index));
    return *it;
}

}  // namespace enquirycards
