/*
 * Draws the login window's rotating banner: a timer advances the current slide, and each paint
 * renders that slide from its colours and texts. A slide is drawn as a sky gradient, a glow, two
 * bands of hills, three leaves, a title, a subtitle and a dot indicator. Everything is drawn in
 * paintEvent from the fixed slide list; no image is loaded.
 */
#include "frame/LoginBanner.h"

#include "frame/uBase.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace {

struct Metrics {
    static constexpr int titlePx = 26;
    static constexpr int subtitlePx = 13;
    static constexpr int textLeft = 34;
    static constexpr int dotSize = 7;
    static constexpr int dotGap = 8;
    static constexpr int dotBottom = 14;
};

// A soft range of hills across the width: a sum of two sine waves, closed along the bottom edge.
QPainterPath hills(const QRectF& r, double baseline, double amplitude, double phase, double waves)
{
    QPainterPath path;
    // Samples 49 points (steps 0 to 48) from the left edge to the right edge; filling the path
    // covers everything below the crest.
    path.moveTo(r.left(), r.bottom());
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double x = r.left() + t * r.width();
        // The two waves are weighted 0.65 and 0.35, so the crest never strays more than amplitude
        // from the baseline. The phase depends on the slide, so each slide's hills differ.
        const double y = baseline - amplitude * (0.65 * std::sin(phase + t * waves * 2 * M_PI)
                                                 + 0.35 * std::sin(phase * 1.7 + t * waves * 4.3 * M_PI));
        path.lineTo(x, y);
    }
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

// A stylised five-lobed leaf (our own motif) centred on the origin, radius 1.
QPainterPath leaf()
{
    QPainterPath path;
    const int lobes = 5;
    for (int i = 0; i <= lobes * 2; ++i) {
        // Angles start at the top and step by π/5, so i = 0 to 10 goes round once. Even steps
        // reach radius 1 (the five tips, the last closing on the first), and odd steps dip to
        // 0.45.
        const double angle = -M_PI / 2 + i * M_PI / lobes;
        const double radius = (i % 2 == 0) ? 1.0 : 0.45;
        const QPointF p(radius * std::cos(angle), radius * std::sin(angle) * 0.95);
        if (i == 0)
            path.moveTo(p);
        else
            path.quadTo(QPointF(p.x() * 0.9 + 0.05, p.y() * 0.9), p);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

const QList<LoginBanner::Slide>& LoginBanner::slides()
{
    // Built once on first use and then shared; its size sets the number of indicator dots and the
    // modulus used by setCurrentSlide.
    static const QList<Slide> list = {
        {QColor(0x1F, 0x6F, 0x5C), QColor(0x7C, 0xC4, 0xA4), QColor(0x2B, 0x82, 0x6A), QColor(0x16, 0x5A, 0x4A),
         QColor(0xF2, 0xC9, 0x4C), QStringLiteral("青枫鹿汽配平台"), QStringLiteral("询价 · 报价 · 采购 · 售后，一站完成")},
        {QColor(0x1D, 0x4E, 0x89), QColor(0x6F, 0xA8, 0xDC), QColor(0x2C, 0x64, 0xA0), QColor(0x17, 0x3F, 0x70),
         QColor(0xFF, 0xFF, 0xFF), QStringLiteral("按车架号精准询价"), QStringLiteral("输入 VIN，车型与配件一目了然")},
        {QColor(0x8A, 0x3B, 0x12), QColor(0xE8, 0x9F, 0x4F), QColor(0xA8, 0x52, 0x1E), QColor(0x6E, 0x2C, 0x0C),
         QColor(0xFF, 0xE0, 0x8A), QStringLiteral("多家供应商实时报价"), QStringLiteral("比价更省心，采购更放心")},
        {QColor(0x3B, 0x2F, 0x6B), QColor(0x9A, 0x8F, 0xD0), QColor(0x50, 0x44, 0x8A), QColor(0x2E, 0x24, 0x57),
         QColor(0xC8, 0xF0, 0xD8), QStringLiteral("订单与物流全程跟踪"), QStringLiteral("发货、收货、退货，进度随时掌握")},
        {QColor(0x0F, 0x5E, 0x6E), QColor(0x5E, 0xC2, 0xC6), QColor(0x1A, 0x78, 0x86), QColor(0x0B, 0x4A, 0x57),
         QColor(0xF7, 0xB2, 0x67), QStringLiteral("专属客服在线沟通"), QStringLiteral("服务热线 400-613-2870")},
    };
    return list;
}

LoginBanner::LoginBanner(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlSlider"));
    // paintSlide fills the whole rect with the sky gradient, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &LoginBanner::next);
    m_timer.start();
}

void LoginBanner::setCurrentSlide(int index)
{
    const int n = int(slides().size());
    // Wraps in both directions: with 5 slides, index 5 gives 0 and index -1 gives 4.
    m_current = ((index % n) + n) % n;
    update();
}

void LoginBanner::next()
{
    setCurrentSlide(m_current + 1);
}

void LoginBanner::paintSlide(QPainter& p, const QRect& rect, const Slide& s, int index)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect);

    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, s.skyTop);
    sky.setColorAt(1, s.skyBottom);
    p.fillRect(r, sky);

    // A low sun (or moon) glow on the right.
    QRadialGradient glow(QPointF(r.right() - 96, r.top() + 62), 90);
    glow.setColorAt(0, QColor(255, 255, 255, 110));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r, glow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(r.right() - 96, r.top() + 62), 24, 24);

    p.setBrush(s.hillFar);
    // The far band sits higher and waves more; the near band is lower and flatter, and is drawn
    // after so it covers the far band's foot.
    p.drawPath(hills(r, r.bottom() - 52, 16, 0.8 + index, 1.3));
    p.setBrush(s.hillNear);
    p.drawPath(hills(r, r.bottom() - 24, 12, 2.1 + index * 0.7, 0.9));

    // Three leaves drifting over the hills.
    const QPainterPath shape = leaf();
    const struct {
        double x, y, size, angle;
        int alpha;
    } leaves[] = {{r.right() - 150, r.top() + 112, 15, 18, 230},
                  {r.right() - 60, r.top() + 128, 10, -28, 200},
                  {r.right() - 118, r.top() + 146, 7, 40, 170}};
    for (const auto& l : leaves) {
        p.save();
        p.translate(l.x, l.y);
        p.rotate(l.angle);
        p.scale(l.size, l.size);
        QColor c = s.accent;
        c.setAlpha(l.alpha);
        p.setBrush(c);
        p.drawPath(shape);
        p.restore();
    }

    // The title is drawn heavier by outlining the regular face: the window uses one weight of the form font, as
    // opening the bold CJK face would cost about as much as building the whole window at every start.
    QFont titleFont = formFont(Metrics::titlePx);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    const QRectF titleRect(r.left() + Metrics::textLeft, r.top() + 44, r.width() * 0.7, 40);
    const QFontMetricsF titleMetrics(titleFont);
    QPainterPath title;
    // The baseline is the rect's centre plus half of ascent minus descent, which centres the glyph
    // height in the 40-pixel title rect.
    title.addText(titleRect.left(), titleRect.center().y() + (titleMetrics.ascent() - titleMetrics.descent()) / 2,
                  titleFont, s.title);
    const auto drawTitle = [&p](const QPainterPath& path, const QColor& colour) {
        // The 0.9-pixel outline stroked around the filled glyphs is what thickens them.
        p.setPen(QPen(colour, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(colour);
        p.drawPath(path);
    };
    // A faint dark copy offset by (1, 1.5) is drawn first as a shadow, and the white title is
    // drawn over it.
    drawTitle(title.translated(1, 1.5), QColor(0, 0, 0, 50));
    drawTitle(title, Qt::white);

    p.setFont(formFont(Metrics::subtitlePx));
    p.setPen(QColor(255, 255, 255, 225));
    p.drawText(QRectF(titleRect.left() + 1, titleRect.bottom() + 4, titleRect.width(), 22),
               Qt::AlignLeft | Qt::AlignVCenter, s.subtitle);

    // The slide indicator, bottom right.
    const int n = int(slides().size());
    // With 5 slides this is 5 × 7 + 4 × 8 = 67 pixels, so the first dot starts 91 pixels left of
    // the right edge.
    const double total = n * Metrics::dotSize + (n - 1) * Metrics::dotGap;
    double x = r.right() - 24 - total;
    const double y = r.bottom() - Metrics::dotBottom - Metrics::dotSize;
    for (int i = 0; i < n; ++i) {
        p.setBrush(i == index ? QColor(Qt::white) : QColor(255, 255, 255, 90));
        p.drawEllipse(QRectF(x, y, Metrics::dotSize, Metrics::dotSize));
        x += Metrics::dotSize + Metrics::dotGap;
    }
    p.restore();
}

void LoginBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The slide index also seeds the hill phases, so each slide keeps the same hills between
    // repaints.
    paintSlide(p, rect(), slides().at(m_current), m_current);
}
