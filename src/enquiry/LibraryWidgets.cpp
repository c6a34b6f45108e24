/*
 * Supplies the library browser's small widgets and its pictures, all drawn in code. ClickLabel
 * emits clicked on a left-button release inside itself. PageBar combines a page list with four
 * arrow buttons and passes each button press through library::pagerStep, emitting either
 * pageChosen with a 0-based page or edgeReached with the edge message. The libraryart functions
 * paint origin badges chosen by origin name, a car silhouette, a brand shield and the pager
 * arrows, and pick the tile font.
 */
#include "enquiry/LibraryWidgets.h"

#include "enquiry/LibraryPaging.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QToolButton>

#include <cmath>
#include <numbers>

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent)
{
    // The pointing cursor marks the label as clickable.
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first. clicked fires only for the left button released inside the
    // label's own rect, so pressing and then releasing outside emits nothing.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

PageBar::PageBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageBar"));
    // Without WA_StyledBackground, a plain QWidget does not paint the "#PageBar" background rule.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#PageBar { background:#FBFBFB; }"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(8, 4, 8, 4);
    l->addStretch(1);
    // The order matches PagerButton (First, Previous, Next, Last), so step() can cast a button's
    // index straight to the enum.
    const libraryart::Arrow kinds[] = {libraryart::Arrow::First, libraryart::Arrow::Previous, libraryart::Arrow::Next,
                                       libraryart::Arrow::Last};
    const char16_t* tips[] = {u"首页", u"上一页", u"下一页", u"尾页"};
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cmbPage"));
    m_list->setMinimumWidth(64);
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QToolButton(this);
        m_buttons[i]->setIcon(QIcon(libraryart::arrow(kinds[i])));
        m_buttons[i]->setToolTip(QString::fromUtf16(tips[i]));
        m_buttons[i]->setAutoRaise(true);
        connect(m_buttons[i], &QToolButton::clicked, this, [this, i] { step(i); });
        // The list is inserted just before the Next button, giving First, Previous, list, Next,
        // Last, pushed to the right by the stretch.
        if (i == 2)
            l->addWidget(m_list);
        l->addWidget(m_buttons[i]);
    }
    // A combo index is a 0-based page because item i shows the number i + 1.
    connect(m_list, &QComboBox::activated, this, [this](int index) { emit pageChosen(index); });
    // The bar stays hidden until setPages reports at least two pages.
    hide();
}

void PageBar::setPages(int pages)
{
    m_pages = pages;
    // Signals from the combo are blocked while it is rebuilt, so clearing and refilling it reaches
    // no listener.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (int p = 1; p <= pages; ++p)
        m_list->addItem(QString::number(p));
    // With pages, the first page is selected. With none, the combo has no selection and
    // currentPage() returns -1.
    m_list->setCurrentIndex(pages > 0 ? 0 : -1);
    // A single page needs no pager, so the bar shows only for two or more pages.
    setVisible(pages >= 2);
}

void PageBar::setCurrentPage(int page)
{
    const QSignalBlocker block(m_list);
    // Only moves the list's selection. No pageChosen is emitted, so callers can sync the bar
    // without a feedback loop.
    m_list->setCurrentIndex(page);
}

int PageBar::currentPage() const
{
    return m_list->currentIndex();
}

void PageBar::step(int which)
{
    // For example, on page 0 the Previous button yields only a message, so edgeReached fires and
    // the page stays.
    const library::PagerStep s =
        library::pagerStep(static_cast<library::PagerButton>(which), currentPage(), m_pages);
    if (!s.message.isEmpty()) {
        emit edgeReached(s.message);
        return;
    }
    // With no pages or no selection, pagerStep returns neither a page nor a message, and the press
    // does nothing.
    if (!s.page)
        return;
    // The list is synced before pageChosen is emitted, so listeners that read currentPage() see
    // the new page.
    setCurrentPage(*s.page);
    emit pageChosen(*s.page);
}

namespace libraryart {

namespace {

struct Palette3 {
    QColor a, b, c;
};

// Looks up three colours by origin name. Any name not in the table gets the fallback palette
// below.
Palette3 originColours(const QString& origin)
{
    static const QHash<QString, Palette3> colours{
        {QStringLiteral("中国"), {QColor(0xDE, 0x29, 0x10), QColor(0xFF, 0xDE, 0x00), QColor(0xDE, 0x29, 0x10)}},
        {QStringLiteral("韩国"), {QColor(0xFF, 0xFF, 0xFF), QColor(0xCD, 0x2E, 0x3A), QColor(0x00, 0x47, 0xA0)}},
        {QStringLiteral("日本"), {QColor(0xFF, 0xFF, 0xFF), QColor(0xBC, 0x00, 0x2D), QColor(0xFF, 0xFF, 0xFF)}},
        {QStringLiteral("马来西亚"), {QColor(0x01, 0x00, 0x66), QColor(0xFF, 0xCC, 0x00), QColor(0xCC, 0x00, 0x01)}},
        {QStringLiteral("澳大利亚"), {QColor(0x01, 0x21, 0x69), QColor(0xFF, 0xFF, 0xFF), QColor(0xE4, 0x00, 0x2B)}},
        {QStringLiteral("美国"), {QColor(0x3C, 0x3B, 0x6E), QColor(0xFF, 0xFF, 0xFF), QColor(0xB2, 0x22, 0x34)}},
        {QStringLiteral("英国"), {QColor(0x01, 0x21, 0x69), QColor(0xFF, 0xFF, 0xFF), QColor(0xC8, 0x10, 0x2E)}},
        {QStringLiteral("西班牙"), {QColor(0xAA, 0x15, 0x1B), QColor(0xF1, 0xBF, 0x00), QColor(0xAA, 0x15, 0x1B)}},
        {QStringLiteral("法国"), {QColor(0x00, 0x23, 0x95), QColor(0xFF, 0xFF, 0xFF), QColor(0xED, 0x29, 0x39)}},
        {QStringLiteral("荷兰"), {QColor(0xAE, 0x1C, 0x28), QColor(0xFF, 0xFF, 0xFF), QColor(0x21, 0x46, 0x8B)}},
        {QStringLiteral("德国"), {QColor(0x00, 0x00, 0x00), QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}},
        {QStringLiteral("捷克"), {QColor(0xFF, 0xFF, 0xFF), QColor(0x11, 0x45, 0x7E), QColor(0xD7, 0x14, 0x1A)}},
        {QStringLiteral("瑞典"), {QColor(0x00, 0x6A, 0xA7), QColor(0xFE, 0xCC, 0x00), QColor(0x00, 0x6A, 0xA7)}},
        {QStringLiteral("意大利"), {QColor(0x00, 0x92, 0x46), QColor(0xFF, 0xFF, 0xFF), QColor(0xCE, 0x2B, 0x37)}},
    };
    return colours.value(origin, {QColor(0x88, 0x99, 0xAA), QColor(0xDD, 0xE3, 0xEA), QColor(0x88, 0x99, 0xAA)});
}

// Three bands, the way a tricolour reads at a glance.
void bands(QPainter& p, const QRectF& r, const Palette3& c, bool vertical)
{
    for (int i = 0; i < 3; ++i) {
        const QColor col = i == 0 ? c.a : (i == 1 ? c.b : c.c);
        // Each band starts at an exact third and is widened by 0.5, so fractional edges overlap
        // instead of leaving seams.
        const QRectF part = vertical ? QRectF(r.left() + r.width() * i / 3, r.top(), r.width() / 3 + 0.5, r.height())
                                     : QRectF(r.left(), r.top() + r.height() * i / 3, r.width(), r.height() / 3 + 0.5);
        p.fillRect(part, col);
    }
}

// A five-pointed (or seven-pointed) star around `centre`.
void star(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour, int points = 5)
{
    QPolygonF poly;
    // The polygon has 2·points vertices, alternating between the outer radius and 0.42 of it,
    // starting straight up and stepping π/points. Five points give ten vertices 36° apart.
    for (int i = 0; i < 2 * points; ++i) {
        const qreal r = i % 2 == 0 ? radius : radius * 0.42;
        const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        poly << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(poly);
}

// Czech Republic: white over red, a blue wedge from the hoist to the middle.
void czechFlag(QPainter& p, const QRectF& f, const Palette3& c)
{
    p.fillRect(QRectF(f.left(), f.top(), f.width(), f.height() / 2), c.a);
    p.fillRect(QRectF(f.left(), f.center().y(), f.width(), f.height() / 2), c.c);
    p.setPen(Qt::NoPen);
    p.setBrush(c.b);
    // The wedge's apex is the centre of the field, so it reaches halfway across.
    p.drawPolygon(QPolygonF{f.topLeft(), QPointF(f.left() + f.width() / 2, f.center().y()), f.bottomLeft()});
}

// The union flag within `r`: the white saltire with the red one on it, the white cross with the red one on it,
// on the blue field the caller laid.
void unionCross(QPainter& p, const QRectF& r, const Palette3& c)
{
    // On the 24-pixel badge field a unit is 2, so the c.b cross is 8 pixels wide and the c.c cross
    // 4.8.
    const qreal unit = r.height() / 12;  // strokes scale with the field they are drawn on
    p.save();
    // The clip keeps the wide diagonal pens inside r. Without it they would spill outside a
    // canton.
    p.setClipRect(r);
    p.setPen(QPen(c.b, 2.4 * unit));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.setPen(QPen(c.c, unit));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    // The straight crosses are filled after the diagonals so they cover them. The narrower c.c
    // fill goes last, on top of the wider c.b one.
    p.fillRect(QRectF(r.center().x() - 2 * unit, r.top(), 4 * unit, r.height()), c.b);
    p.fillRect(QRectF(r.left(), r.center().y() - 2 * unit, r.width(), 4 * unit), c.b);
    p.fillRect(QRectF(r.center().x() - 1.2 * unit, r.top(), 2.4 * unit, r.height()), c.c);
    p.fillRect(QRectF(r.left(), r.center().y() - 1.2 * unit, r.width(), 2.4 * unit), c.c);
    p.restore();
}

// Australia: blue, the union canton, the large star under it and the Southern Cross on the fly.
void australianFlag(QPainter& p, const QRectF& f, const Palette3& c)
{
    p.fillRect(f, c.a);
    // The canton is the top-left quarter of the field.
    unionCross(p, QRectF(f.left(), f.top(), f.width() / 2, f.height() / 2), c);
    // The star radii are fixed pixel sizes, chosen for the 40×26 badge rather than scaled to f.
    star(p, QPointF(f.left() + f.width() / 4, f.top() + f.height() * 0.75), 3.6, c.b, 7);
    const qreal x = f.left() + f.width() * 0.75, h = f.height();
    star(p, QPointF(x, f.top() + h * 0.82), 2.2, c.b, 7);
    star(p, QPointF(x, f.top() + h * 0.2), 2.2, c.b, 7);
    star(p, QPointF(x - f.width() * 0.12, f.top() + h * 0.42), 2.2, c.b, 7);
    star(p, QPointF(x + f.width() * 0.13, f.top() + h * 0.36), 2.2, c.b, 7);
    star(p, QPointF(x + f.width() * 0.06, f.top() + h * 0.56), 1.3, c.b);
}

// The United Kingdom: the union flag over the whole field.
void britishFlag(QPainter& p, const QRectF& f, const Palette3& c)
{
    p.fillRect(f, c.a);
    unionCross(p, f, c);
}

// The United States: thirteen red and white stripes, a blue canton over seven of them with rows of white stars.
void americanFlag(QPainter& p, const QRectF& f, const Palette3& c)
{
    // Stripe height is one thirteenth of the field, with 0.3 of overlap against seams. Even
    // stripes use c.c, so the first and last stripes share a colour.
    const qreal stripe = f.height() / 13;
    for (int i = 0; i < 13; ++i)
        p.fillRect(QRectF(f.left(), f.top() + i * stripe, f.width(), stripe + 0.3), i % 2 == 0 ? c.c : c.b);
    const QRectF canton(f.left(), f.top(), f.width() * 0.4, stripe * 7);
    p.fillRect(canton, c.a);
    p.setPen(Qt::NoPen);
    p.setBrush(c.b);
    // The canton holds 20 small dots in a 4×5 grid rather than star polygons.
    constexpr int rows = 4, columns = 5;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            p.drawEllipse(QPointF(canton.left() + canton.width() * (column + 0.5) / columns,
                                  canton.top() + canton.height() * (row + 0.5) / rows),
                          0.55, 0.55);
}

// Malaysia: fourteen red and white stripes, a blue canton with a yellow crescent and star.
void malaysianFlag(QPainter& p, const QRectF& f, const Palette3& c)
{
    const qreal stripe = f.height() / 14;
    for (int i = 0; i < 14; ++i)
        p.fillRect(QRectF(f.left(), f.top() + i * stripe, f.width(), stripe + 0.3), i % 2 == 0 ? c.c : QColor(Qt::white));
    const QRectF canton(f.left(), f.top(), f.width() / 2, stripe * 8);
    p.fillRect(canton, c.a);
    const qreal r = canton.height() * 0.36;
    const QPointF moon(canton.left() + canton.width() * 0.36, canton.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(c.b);
    // The crescent is a c.b disc partly covered by a canton-coloured disc shifted right by 0.3r
    // with radius 0.85r.
    p.drawEllipse(moon, r, r);
    p.setBrush(c.a);
    p.drawEllipse(moon + QPointF(r * 0.3, 0), r * 0.85, r * 0.85);
    star(p, QPointF(canton.left() + canton.width() * 0.72, canton.center().y()), r * 0.75, c.b, 14);
}

void carShape(QPainter& p, const QRectF& r, const QColor& body)
{
    QPainterPath path;
    // Every coordinate is a fraction of r, so the same shape scales to any rectangle: body,
    // window, then two wheels with hubs.
    const qreal w = r.width(), h = r.height(), x = r.left(), y = r.top();
    path.moveTo(x + 0.05 * w, y + 0.72 * h);
    path.lineTo(x + 0.05 * w, y + 0.52 * h);
    path.quadTo(x + 0.08 * w, y + 0.44 * h, x + 0.2 * w, y + 0.42 * h);
    path.lineTo(x + 0.33 * w, y + 0.24 * h);
    path.quadTo(x + 0.36 * w, y + 0.2 * h, x + 0.42 * w, y + 0.2 * h);
    path.lineTo(x + 0.66 * w, y + 0.2 * h);
    path.quadTo(x + 0.71 * w, y + 0.2 * h, x + 0.75 * w, y + 0.26 * h);
    path.lineTo(x + 0.86 * w, y + 0.42 * h);
    path.quadTo(x + 0.95 * w, y + 0.45 * h, x + 0.95 * w, y + 0.55 * h);
    path.lineTo(x + 0.95 * w, y + 0.72 * h);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(path);
    p.setBrush(QColor(0xD6, 0xE6, 0xF5));
    QPainterPath glass;
    glass.moveTo(x + 0.37 * w, y + 0.27 * h);
    glass.lineTo(x + 0.66 * w, y + 0.27 * h);
    glass.lineTo(x + 0.76 * w, y + 0.42 * h);
    glass.lineTo(x + 0.27 * w, y + 0.42 * h);
    glass.closeSubpath();
    p.drawPath(glass);
    p.setBrush(QColor(0x2B, 0x2F, 0x36));
    p.drawEllipse(QPointF(x + 0.25 * w, y + 0.74 * h), 0.09 * w, 0.09 * w);
    p.drawEllipse(QPointF(x + 0.75 * w, y + 0.74 * h), 0.09 * w, 0.09 * w);
    p.setBrush(QColor(0xC9, 0xCE, 0xD6));
    p.drawEllipse(QPointF(x + 0.25 * w, y + 0.74 * h), 0.04 * w, 0.04 * w);
    p.drawEllipse(QPointF(x + 0.75 * w, y + 0.74 * h), 0.04 * w, 0.04 * w);
}

}  // namespace

QPixmap originSmall(const QString& origin)
{
    // A 40×26 badge. The field is inset by one pixel, leaving room for the border drawn last.
    QPixmap pm(40, 26);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette3 c = originColours(origin);
    const QRectF field(1, 1, 38, 24);
    // These three origins draw a filled field with one disc instead of bands. For 中国 the disc is
    // small and near the top left; for the other two it is 14 pixels across.
    if (origin == u"中国" || origin == u"日本" || origin == u"韩国") {
        // A field with one disc: the emblems that are no bands.
        p.fillRect(field, c.a);
        p.setPen(Qt::NoPen);
        p.setBrush(c.b);
        if (origin == u"中国")
            p.drawEllipse(QRectF(6, 5, 8, 8));
        else
            p.drawEllipse(QRectF(13, 6, 14, 14));
        if (origin == u"韩国") {
            p.setBrush(c.c);
            // Angles are in sixteenths of a degree: starting at 180° and sweeping 180°
            // counter-clockwise fills the lower half of the disc with c.c.
            p.drawChord(QRectF(13, 6, 14, 14), 180 * 16, 180 * 16);
        }
    } else if (origin == u"捷克") {
        czechFlag(p, field, c);
    } else if (origin == u"澳大利亚") {
        australianFlag(p, field, c);
    } else if (origin == u"马来西亚") {
        malaysianFlag(p, field, c);
    } else if (origin == u"美国") {
        americanFlag(p, field, c);
    } else if (origin == u"英国") {
        britishFlag(p, field, c);
    } else if (origin == u"瑞典") {
        p.fillRect(field, c.a);
        // A vertical bar at x 11–16 and a horizontal bar at y 11–15, in c.b on a c.a field, form
        // an off-centre cross.
        p.fillRect(QRectF(11, 1, 5, 24), c.b);
        p.fillRect(QRectF(1, 11, 38, 4), c.b);
    } else {
        // Every origin not handled above, including unknown ones, gets three bands, horizontal
        // except for 法国 and 意大利.
        const bool vertical = origin == u"法国" || origin == u"意大利";
        bands(p, field, c, vertical);
    }
    // Antialiasing is turned off and the border sits on half-pixel coordinates, so it draws as a
    // crisp one-pixel line.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0xB8, 0xBE, 0xC6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 39, 25));
    return pm;
}

QPixmap originLarge(const QString& origin)
{
    // A 150×84 picture with a sky gradient inside a rounded frame and a grey ground strip from y
    // 62 down.
    QPixmap pm(150, 84);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette3 c = originColours(origin);
    QLinearGradient sky(0, 0, 0, 84);
    sky.setColorAt(0, QColor(0xE9, 0xF1, 0xFA));
    sky.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 0.5, 149, 83), 6, 6);
    p.fillPath(frame, sky);
    p.fillRect(QRectF(0, 62, 150, 22), QColor(0xE4, 0xE7, 0xEC));
    // The car takes the palette's first colour, or its second when the first is white, so it stays
    // visible against the light sky.
    carShape(p, QRectF(20, 14, 110, 66), c.a == QColor(Qt::white) ? c.b : c.a);
    p.setPen(QPen(QColor(0xD0, 0xD6, 0xDE), 1));
    p.setBrush(Qt::NoBrush);
    // The frame outline is drawn last so it lies over the car and the ground strip.
    p.drawPath(frame);
    return pm;
}

QPixmap brandPicture()
{
    // A 206×86 tile showing a gradient shield with three shortening, semi-transparent white lines.
    QPixmap pm(206, 86);
    pm.fill(QColor(0xF6, 0xF8, 0xFB));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(103, 10);
    shield.lineTo(133, 20);
    shield.quadTo(133, 58, 103, 76);
    shield.quadTo(73, 58, 73, 20);
    shield.closeSubpath();
    QLinearGradient g(73, 10, 133, 76);
    g.setColorAt(0, QColor(0x4A, 0x7F, 0xC1));
    g.setColorAt(1, QColor(0x23, 0x4E, 0x8C));
    p.fillPath(shield, g);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 200), 3));
    p.drawLine(QPointF(88, 34), QPointF(118, 34));
    p.drawLine(QPointF(92, 46), QPointF(114, 46));
    p.drawLine(QPointF(97, 58), QPointF(109, 58));
    return pm;
}

QPixmap carPicture()
{
    QPixmap pm(110, 90);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The car silhouette in one fixed blue on a transparent 110×90 pixmap.
    carShape(p, QRectF(4, 14, 102, 66), QColor(0x5B, 0x8D, 0xD0));
    return pm;
}

QPixmap arrow(Arrow kind, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const bool back = kind == Arrow::Back;
    // Only Back uses blue. The four pager kinds are grey.
    p.setBrush(back ? QColor(0x3A, 0x8E, 0xE6) : QColor(0x6B, 0x72, 0x80));
    p.setPen(Qt::NoPen);
    const qreal s = size;
    // Draws a triangle whose tip is at tipX on the vertical middle, 0.32·size wide, pointing left
    // when `left` is true.
    auto triangle = [&](qreal tipX, bool left) {
        QPolygonF t;
        const qreal w = s * 0.32;
        if (left)
            t << QPointF(tipX, s / 2) << QPointF(tipX + w, s * 0.22) << QPointF(tipX + w, s * 0.78);
        else
            t << QPointF(tipX, s / 2) << QPointF(tipX - w, s * 0.22) << QPointF(tipX - w, s * 0.78);
        p.drawPolygon(t);
    };
    switch (kind) {
    case Arrow::First:
        // First and Last add a bar beside the triangle's base side to mark the end. First's bar
        // spans 0.2–0.3 of the width and its triangle tip sits at 0.34.
        p.drawRect(QRectF(s * 0.2, s * 0.22, s * 0.1, s * 0.56));
        triangle(s * 0.34, true);
        break;
    case Arrow::Previous:
        triangle(s * 0.3, true);
        break;
    case Arrow::Next:
        triangle(s * 0.7, false);
        break;
    case Arrow::Last:
        p.drawRect(QRectF(s * 0.7, s * 0.22, s * 0.1, s * 0.56));
        triangle(s * 0.66, false);
        break;
    case Arrow::Back:
        // Back is a blue disc with a white left-pointing triangle and a short shaft to its right.
        p.drawEllipse(QRectF(0, 0, s, s));
        p.setBrush(Qt::white);
        triangle(s * 0.28, true);
        p.drawRect(QRectF(s * 0.5, s * 0.42, s * 0.26, s * 0.16));
        break;
    }
    return pm;
}

QFont tileFont(int pointSize, bool bold)
{
    QFont f;
    // The first of the two serif families that is installed is used. If neither is installed, the
    // default QFont family stays.
    for (const QString& family : {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif SC")})
        if (QFontDatabase::hasFamily(family)) {
            f.setFamily(family);
            break;
        }
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

}  // namespace libraryart
