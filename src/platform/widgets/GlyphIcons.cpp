/*
 * Paints the program's small icons from code. glyphImage sets up a transparent square image and
 * scales a painter so that paintGlyph can draw every glyph on a fixed 32-by-32 grid, whatever the
 * pixel size asked for. paintGlyph picks the drawing for one Glyph value and builds it from shared
 * helpers (a person, a page, a car, a coin, a round badge and so on), each taking its place and
 * colour from the caller. Every helper sets its own pen and brush before drawing, so it does not
 * depend on what an earlier one left on the painter. glyphIcon bundles several such images into
 * one QIcon.
 */
#include "platform/widgets/GlyphIcons.h"

#include "platform/widgets/SmallPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace ui {

namespace {

// A small palette so the icons read as one family.
const QColor kBlue(0x2B, 0x79, 0xD0);
const QColor kGreen(0x2E, 0x9E, 0x5B);
const QColor kOrange(0xE8, 0x8A, 0x1A);
const QColor kRed(0xD2, 0x3F, 0x3F);
const QColor kPurple(0x7B, 0x3F, 0xA0);
const QColor kTeal(0x1A, 0x9C, 0xA8);
const QColor kGrey(0x5F, 0x6B, 0x78);
const QColor kGold(0xD9, 0xA4, 0x0E);

// The stroke is a darker shade of the fill colour, so each shape keeps an edge against a
// background of a similar colour; round joins and caps keep thin lines from ending in sharp
// corners once scaled down.
QPen outline(const QColor& c, qreal w = 2.0)
{
    QPen p(c.darker(130), w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// `at` is the middle of the figure: the head is a circle of radius 5·scale centred 6·scale above
// it, and the shoulders are one curve from 9·scale left to 9·scale right at 10·scale below, closed
// along the bottom.
void person(QPainter& p, QPointF at, qreal scale, const QColor& c)
{
    p.setPen(outline(c, 1.5));
    p.setBrush(c.lighter(150));
    p.drawEllipse(QPointF(at.x(), at.y() - 6 * scale), 5 * scale, 5 * scale);
    QPainterPath body;
    body.moveTo(at.x() - 9 * scale, at.y() + 10 * scale);
    body.cubicTo(at.x() - 9 * scale, at.y() - 1 * scale, at.x() + 9 * scale, at.y() - 1 * scale, at.x() + 9 * scale,
                 at.y() + 10 * scale);
    body.closeSubpath();
    p.setBrush(c);
    p.drawPath(body);
}

// The ruled lines start 9 units below the top, step 4.5 and stop while still over 3 units above
// the bottom: for r = (5, 3, 18, 25) they fall at y 12, 16.5 and 21, three lines, and for (6, 3,
// 20, 26) a fourth one at 25.5.
void document(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(outline(c, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(dogEaredPage(r, 6));
    p.setPen(QPen(c, 1.6));
    for (qreal y = r.top() + 9; y < r.bottom() - 3; y += 4.5)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

// A filled disc of radius 7 with a white sign on it; `sign` picks among "+", "x", "<", "v" and "$"
// (drawn as a ¥ character), and any other string leaves the disc plain.
void badge(QPainter& p, QPointF centre, const QColor& c, const QString& sign)
{
    p.setPen(outline(c, 1.2));
    p.setBrush(c);
    p.drawEllipse(centre, 7, 7);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    if (sign == QLatin1String("+")) {
        p.drawLine(QPointF(centre.x() - 3.5, centre.y()), QPointF(centre.x() + 3.5, centre.y()));
        p.drawLine(QPointF(centre.x(), centre.y() - 3.5), QPointF(centre.x(), centre.y() + 3.5));
    } else if (sign == QLatin1String("x")) {
        p.drawLine(QPointF(centre.x() - 3, centre.y() - 3), QPointF(centre.x() + 3, centre.y() + 3));
        p.drawLine(QPointF(centre.x() + 3, centre.y() - 3), QPointF(centre.x() - 3, centre.y() + 3));
    } else if (sign == QLatin1String("<")) {
        p.drawLine(QPointF(centre.x() + 2.5, centre.y() - 3.5), QPointF(centre.x() - 2, centre.y()));
        p.drawLine(QPointF(centre.x() - 2, centre.y()), QPointF(centre.x() + 2.5, centre.y() + 3.5));
    } else if (sign == QLatin1String("v")) {
        p.drawLine(QPointF(centre.x() - 3.5, centre.y()), QPointF(centre.x() - 1, centre.y() + 3));
        p.drawLine(QPointF(centre.x() - 1, centre.y() + 3), QPointF(centre.x() + 4, centre.y() - 3));
    } else if (sign == QLatin1String("$")) {
        QFont f;
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(centre.x() - 7, centre.y() - 7, 14, 14), Qt::AlignCenter, QStringLiteral("¥"));
    }
}

// The body outline is laid out in fractions of r, so the same car fits any box; the wheels sit a
// quarter of the width in from each side and 5 units above the bottom, for r = (2, 9, 28, 17) at x
// 9 and 23, y 21.
void car(QPainter& p, const QRectF& r, const QColor& c)
{
    QPainterPath body;
    body.moveTo(r.left(), r.bottom() - 6);
    body.lineTo(r.left(), r.top() + r.height() * 0.45);
    body.lineTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.4);
    body.lineTo(r.left() + r.width() * 0.32, r.top());
    body.lineTo(r.left() + r.width() * 0.72, r.top());
    body.lineTo(r.left() + r.width() * 0.86, r.top() + r.height() * 0.4);
    body.lineTo(r.right(), r.top() + r.height() * 0.48);
    body.lineTo(r.right(), r.bottom() - 6);
    body.closeSubpath();
    p.setPen(outline(c, 1.5));
    p.setBrush(c);
    p.drawPath(body);
    p.setBrush(QColor(0xDD, 0xEE, 0xFF));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + r.width() * 0.36, r.top() + 3, r.width() * 0.32, r.height() * 0.3));
    p.setPen(outline(kGrey, 1.5));
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QPointF(r.left() + r.width() * 0.25, r.bottom() - 5), 4, 4);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.bottom() - 5), 4, 4);
}

// The handle starts at 0.7·radius along both axes, about where the 45° diagonal meets the rim, and
// runs to 1.6·radius: with centre (13, 13) and radius 8 it goes from (18.6, 18.6) to (25.8, 25.8).
void magnifier(QPainter& p, QPointF centre, qreal radius, const QColor& c)
{
    p.setPen(QPen(c.darker(120), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(centre, radius, radius);
    p.drawLine(QPointF(centre.x() + radius * 0.7, centre.y() + radius * 0.7),
               QPointF(centre.x() + radius * 1.6, centre.y() + radius * 1.6));
}

void bubble(QPainter& p, const QRectF& r, const QColor& c)
{
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    QPainterPath tail;
    tail.moveTo(r.left() + 6, r.bottom() - 1);
    tail.lineTo(r.left() + 4, r.bottom() + 6);
    tail.lineTo(r.left() + 13, r.bottom() - 1);
    // The tail is joined into the rounded rectangle as one path, so a single outline is stroked
    // around both with no seam where they meet; the three dots then sit 6 units apart about the
    // centre.
    path = path.united(tail);
    p.setPen(outline(c, 1.5));
    p.setBrush(c);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(r.center().x() - 6 + i * 6, r.center().y()), 1.7, 1.7);
}

void coin(QPainter& p, QPointF centre, qreal r, const QColor& c)
{
    p.setPen(outline(c, 1.5));
    p.setBrush(c);
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(Qt::white, 1.2));
    QFont f;
    // The ¥ sign's pixel size follows the coin's radius, truncated to a whole number: radius 7
    // gives 9, radius 9 gives 11, radius 6.5 gives 8.
    f.setPixelSize(int(r * 1.3));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("¥"));
}

// The top 30% is painted again in the full colour as a lid over the lighter box, with a white line
// down its middle.
void box(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(outline(c, 1.5));
    p.setBrush(c.lighter(130));
    p.drawRect(r);
    p.setBrush(c);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.3));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() * 0.3));
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // A zero-length arrow has no direction, and dividing by its length below would give no usable
    // point, so only the shaft dot is drawn.
    if (len <= 0)
        return;
    // u is the unit direction and n its normal; the two head strokes go 5 back along u and 4 out
    // along ±n, so the exit arrow from (14, 16) to (28, 16) gets strokes to (23, 20) and (23, 12).
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    p.drawLine(to, to - u * 5 + n * 4);
    p.drawLine(to, to - u * 5 - n * 4);
}

void building(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(outline(c, 1.5));
    p.setBrush(c);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xF4, 0xC8));
    // A 3-by-3 grid of windows: columns are spread over the width less 3 units of margin each
    // side, rows are a fixed 6 apart from 3 below the top whatever the height; for a width of 20
    // the columns start at x offsets 3, 7.67 and 12.33.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(r.left() + 3 + col * (r.width() - 6) / 3.0, r.top() + 3 + row * 6, 3.5, 3.5));
}

void lock(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(QPen(c.darker(130), 3));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: 0 to 180·16 is the upper half circle, the shackle,
    // and the body drawn next starts 38% down so it covers the shackle's lower ends.
    p.drawArc(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.7), 0, 180 * 16);
    p.setPen(outline(c, 1.5));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.38, r.width(), r.height() * 0.62), 2, 2);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.66), 2, 2);
}

// Every coordinate here is on the 32-by-32 grid that glyphImage scales to the real size; a Glyph
// value not listed draws nothing and leaves the image transparent.
void paintGlyph(QPainter& p, Glyph g)
{
    switch (g) {
    case Glyph::Exit:
        p.setPen(outline(kGrey, 1.5));
        p.setBrush(QColor(0xEC, 0xEF, 0xF2));
        p.drawRect(QRectF(5, 4, 14, 24));
        arrow(p, QPointF(14, 16), QPointF(28, 16), kRed);
        break;
    case Glyph::Department:
        building(p, QRectF(4, 8, 16, 20), kBlue);
        // The small badges mostly sit in the lower-right corner, near (24, 23), so the "add",
        // "done" and "cancel" marks are found in the same place on every glyph.
        badge(p, QPointF(24, 23), kGreen, QStringLiteral("+"));
        break;
    case Glyph::Staff:
        person(p, QPointF(14, 16), 1.0, kBlue);
        badge(p, QPointF(24, 23), kGreen, QStringLiteral("+"));
        break;
    case Glyph::Car:
        car(p, QRectF(2, 9, 28, 17), kBlue);
        badge(p, QPointF(25, 7), kGreen, QStringLiteral("+"));
        break;
    case Glyph::VinSearch:
        car(p, QRectF(1, 6, 24, 15), kTeal);
        magnifier(p, QPointF(20, 20), 6, kGrey);
        break;
    case Glyph::Price:
        document(p, QRectF(5, 3, 18, 25), kBlue);
        coin(p, QPointF(23, 23), 7, kOrange);
        break;
    case Glyph::Order:
        document(p, QRectF(6, 3, 20, 26), kGreen);
        badge(p, QPointF(24, 24), kGreen, QStringLiteral("v"));
        break;
    case Glyph::Delivery:
        box(p, QRectF(3, 10, 17, 16), kOrange);
        arrow(p, QPointF(21, 8), QPointF(21, 26), kGreen);
        break;
    // The braces give the locals of this case a scope of their own, since a jump to a later case
    // label may not pass the initialisation of a variable still in scope.
    case Glyph::Cart: {
        p.setPen(QPen(kGrey.darker(120), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kOrange);
        QPolygonF basket;
        basket << QPointF(7, 9) << QPointF(28, 9) << QPointF(25, 20) << QPointF(10, 20);
        p.drawPolygon(basket);
        p.drawLine(QPointF(2, 5), QPointF(7, 5));
        p.drawLine(QPointF(7, 5), QPointF(10, 20));
        p.setBrush(kGrey);
        p.drawEllipse(QPointF(12, 26), 2.5, 2.5);
        p.drawEllipse(QPointF(23, 26), 2.5, 2.5);
        break;
    }
    case Glyph::Payment:
        p.setPen(outline(kBlue, 1.5));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(2, 7, 24, 16), 2.5, 2.5);
        p.setBrush(QColor(0x22, 0x22, 0x22));
        p.drawRect(QRectF(2, 11, 24, 3));
        coin(p, QPointF(24, 22), 7, kGold);
        break;
    case Glyph::Cancel:
        document(p, QRectF(5, 3, 18, 25), kGrey);
        badge(p, QPointF(23, 23), kRed, QStringLiteral("x"));
        break;
    case Glyph::Return:
        box(p, QRectF(9, 11, 18, 16), kOrange);
        badge(p, QPointF(8, 9), kBlue, QStringLiteral("<"));
        break;
    case Glyph::ReturnManage:
        document(p, QRectF(4, 3, 17, 24), kPurple);
        box(p, QRectF(16, 17, 13, 11), kOrange);
        break;
    case Glyph::Account:
        p.setPen(outline(kGreen, 1.5));
        p.setBrush(kGreen);
        p.drawRoundedRect(QRectF(3, 5, 22, 24), 2, 2);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(7, 9, 14, 16));
        p.setPen(QPen(kGreen, 1.5));
        for (int y = 12; y < 24; y += 4)
            p.drawLine(QPointF(9, y), QPointF(19, y));
        coin(p, QPointF(24, 23), 6.5, kGold);
        break;
    case Glyph::Withdraw:
        coin(p, QPointF(12, 18), 9, kGold);
        arrow(p, QPointF(25, 24), QPointF(25, 5), kGreen);
        break;
    case Glyph::CarManage:
        car(p, QRectF(2, 6, 28, 17), kGreen);
        p.setPen(QPen(kGrey, 2));
        p.drawLine(QPointF(6, 28), QPointF(26, 28));
        break;
    case Glyph::CarUnit:
        building(p, QRectF(3, 4, 14, 22), kPurple);
        car(p, QRectF(12, 15, 18, 13), kBlue);
        break;
    case Glyph::Chat:
        bubble(p, QRectF(3, 4, 22, 16), kTeal);
        // The second bubble is drawn at 85% opacity so the first shows through where they overlap;
        // opacity is then put back to full for anything drawn after it.
        p.setOpacity(0.85);
        bubble(p, QRectF(12, 13, 17, 12), kGreen);
        p.setOpacity(1.0);
        break;
    case Glyph::ChatLog:
        document(p, QRectF(11, 4, 17, 24), kGrey);
        bubble(p, QRectF(2, 6, 17, 12), kTeal);
        break;
    case Glyph::Rights:
        person(p, QPointF(12, 16), 0.9, kBlue);
        lock(p, QRectF(18, 14, 11, 14), kGold);
        break;
    case Glyph::Service:
        person(p, QPointF(16, 17), 1.0, kTeal);
        p.setPen(QPen(kGrey.darker(120), 2.2));
        p.setBrush(Qt::NoBrush);
        // A headband arc from 20° to 160° over the head, with an ear piece at each end of it at x
        // 6 and 22.
        p.drawArc(QRectF(8, 3, 16, 16), 20 * 16, 140 * 16);
        p.setBrush(kGrey);
        p.drawRoundedRect(QRectF(6, 9, 4, 6), 1.5, 1.5);
        p.drawRoundedRect(QRectF(22, 9, 4, 6), 1.5, 1.5);
        break;
    case Glyph::Complaint:
        bubble(p, QRectF(3, 4, 26, 18), kOrange);
        break;
    case Glyph::User:
        person(p, QPointF(16, 17), 1.1, kBlue);
        break;
    case Glyph::Company:
        building(p, QRectF(6, 4, 20, 25), kBlue);
        break;
    case Glyph::Bank:
        p.setPen(outline(kGrey, 1.5));
        p.setBrush(kGrey.lighter(140));
        {
            QPolygonF roof;
            roof << QPointF(3, 11) << QPointF(16, 3) << QPointF(29, 11);
            p.drawPolygon(roof);
        }
        // Four columns at x 6, 12, 18 and 24 stand between the triangular roof above and the base
        // bar below.
        for (int x = 6; x <= 24; x += 6)
            p.drawRect(QRectF(x, 12, 3, 12));
        p.drawRect(QRectF(3, 25, 26, 3));
        break;
    case Glyph::Address: {
        QPainterPath pin;
        pin.moveTo(16, 29);
        pin.cubicTo(6, 17, 6, 13, 6, 12);
        // The pin is two curves meeting at its point (16, 29) and a half circle over the top,
        // swept from the left side at 180° through the top to the right side at 0°.
        pin.arcTo(QRectF(6, 2, 20, 20), 180, -180);
        pin.cubicTo(26, 13, 26, 17, 16, 29);
        p.setPen(outline(kRed, 1.5));
        p.setBrush(kRed);
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 12), 4, 4);
        break;
    }
    case Glyph::Password:
        lock(p, QRectF(7, 4, 18, 24), kGold);
        break;
    case Glyph::InputMethod:
        p.setPen(outline(kGrey, 1.5));
        p.setBrush(QColor(0xF4, 0xF6, 0xF8));
        p.drawRoundedRect(QRectF(2, 8, 28, 17), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGrey);
        // Two rows of six keys, each 2.5 units square and 4 apart, then a wider bar below them as
        // the space key.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 6; ++col)
                p.drawRect(QRectF(5 + col * 4, 11 + row * 4, 2.5, 2.5));
        p.drawRect(QRectF(9, 20, 14, 2.5));
        break;
    case Glyph::Refresh: {
        p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The arc begins at 40° and runs 280° round, leaving an 80° gap at the right; the triangle
        // drawn next sits near its start at the upper right as the arrowhead.
        p.drawArc(QRectF(6, 6, 20, 20), 40 * 16, 280 * 16);
        QPolygonF head;
        head << QPointF(24, 3) << QPointF(27, 11) << QPointF(19, 10);
        p.setBrush(kGreen);
        p.setPen(Qt::NoPen);
        p.drawPolygon(head);
        break;
    }
    case Glyph::Search:
        magnifier(p, QPointF(13, 13), 8, kBlue);
        break;
    case Glyph::Add:
        badge(p, QPointF(16, 16), kGreen, QStringLiteral("+"));
        break;
    case Glyph::Edit: {
        document(p, QRectF(4, 3, 18, 25), kBlue);
        p.setPen(QPen(kOrange.darker(120), 1.2));
        p.setBrush(kOrange);
        QPolygonF pencil;
        // The pencil lies diagonally over the page's lower-right part, its tip at (13, 26)
        // pointing down to the left.
        pencil << QPointF(27, 9) << QPointF(30, 12) << QPointF(17, 25) << QPointF(13, 26) << QPointF(14, 22);
        p.drawPolygon(pencil);
        break;
    }
    case Glyph::Delete:
        badge(p, QPointF(16, 16), kRed, QStringLiteral("x"));
        break;
    case Glyph::Save:
        p.setPen(outline(kBlue, 1.5));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(9, 4, 14, 8));
        p.drawRect(QRectF(8, 17, 16, 11));
        break;
    case Glyph::Print:
        p.setPen(outline(kGrey, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 9));
        p.setBrush(kGrey);
        p.drawRoundedRect(QRectF(3, 11, 26, 11), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 18, 14, 10));
        break;
    case Glyph::Document:
        document(p, QRectF(6, 3, 20, 26), kBlue);
        break;
    case Glyph::News:
        p.setPen(outline(kGrey, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(kRed);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(6, 8, 9, 7));
        p.setPen(QPen(kGrey, 1.5));
        for (int y = 9; y <= 14; y += 3)
            p.drawLine(QPointF(17, y), QPointF(26, y));
        for (int y = 18; y <= 24; y += 3)
            p.drawLine(QPointF(6, y), QPointF(26, y));
        break;
    // Four 12-unit tiles with a 2-unit gap between them, 3 units in from each edge of the grid.
    case Glyph::Dashboard:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(3, 3, 12, 12));
        p.setBrush(kGreen);
        p.drawRect(QRectF(17, 3, 12, 12));
        p.setBrush(kOrange);
        p.drawRect(QRectF(3, 17, 12, 12));
        p.setBrush(kPurple);
        p.drawRect(QRectF(17, 17, 12, 12));
        break;
    }
}

}  // namespace

QImage glyphImage(Glyph glyph, int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The painter's scale maps the 32-unit grid onto the image: for size 16 the factor is 0.5, for
    // 48 it is 1.5, so the glyph is redrawn at each size rather than a bitmap being stretched.
    p.scale(size / 32.0, size / 32.0);
    paintGlyph(p, glyph);
    return img;
}

QIcon glyphIcon(Glyph glyph)
{
    QIcon icon;
    // One image per common icon size, each painted afresh at that size, lets QIcon pick a ready
    // pixmap for the size a widget asks for.
    for (int s : {16, 24, 32, 48})
        icon.addPixmap(QPixmap::fromImage(glyphImage(glyph, s)));
    return icon;
}

}  // namespace ui
