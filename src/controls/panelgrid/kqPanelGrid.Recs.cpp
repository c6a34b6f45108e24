/*
 * Turns order-status and invoice codes into display text and provides the library's small
 * pictures: pager and tree glyphs, invoice badges, nine fixed pictures and two animated GIFs.
 * Every picture is painted in code with QPainter the first time it is asked for, then kept in a
 * function-local static cache and handed out from there. The GIFs are encoded from painted frames
 * and stored with a four-byte length prefix, which gifFromStream strips again. The Load* functions
 * at the end put a cached picture on a button, label or movie, and do nothing when the target is
 * null or the index has no picture.
 */
#include "controls/panelgrid/kqPanelGrid.Recs.h"

#include "controls/panelgrid/kqPanelGrid.GifWriter.h"
#include "platform/widgets/SmallPictures.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <array>

namespace kq {

// Each status is compared in turn against the table and the first match wins. Any status not in
// the table, the empty string included, gets the unknown text.
QString OrderStatusText(const QString& status)
{
    struct Entry {
        const QString& id;
        const char16_t* text;
    };
    // The table is built once, on the first call. Each entry holds a reference to the code string,
    // so a comparison reads the code's current contents.
    static const Entry kTable[] = {
        {codes::recVoided, u"已作废"},      {codes::pstCancelled, u"已取消"},
        {codes::pstNotSubmitted, u"未提交"}, {codes::pstPending, u"确认中"},
        {codes::pstConfirmed, u"已报价/确认"}, {codes::pstStockReady, u"完成备货"},
        {codes::pstShipped, u"已发货"},     {codes::pstReceived, u"已收货"},
    };
    for (const Entry& e : kTable)
        if (status == e.id)
            return QString::fromUtf16(e.text);
    return QStringLiteral("未知");
}

// Unlike OrderStatusText, an unmatched bill type gives an empty string rather than a placeholder,
// so a caller can show nothing.
QString InvoiceKindText(const QString& billType)
{
    if (billType == QStringView(codes::invNone))
        return QStringLiteral("不开票");
    if (billType == QStringView(codes::invOrdinary))
        return QStringLiteral("普通发票");
    if (billType == QStringView(codes::invVat))
        return QStringLiteral("增值税发票");
    return {};
}

namespace {

const QColor kInk(0x2F, 0x5D, 0x8C);      // the library's glyph blue
const QColor kInkLight(0x6F, 0x9F, 0xCF);
const QColor kAccent(0xE0, 0x7B, 0x1F);   // orange of the link marker and busy dot

enum class Edges { Sharp, Smooth };

// A picture of w x h pixels: `draw` paints it on a transparent ground, antialiased when its edges are smooth.
template <class Draw>
QPixmap painted(int w, int h, Edges edges, Draw draw)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (edges == Edges::Smooth)
        p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

// Fills a triangle whose base stands `length` behind the tip, using the painter's current brush,
// so the caller must set the brush first. For example, tip (12,8), halfHeight 5, length 8,
// pointing right gives the corners (12,8), (4,3) and (4,13).
void triangle(QPainter& p, QPointF tip, qreal halfHeight, qreal length, bool pointsRight)
{
    const qreal base = pointsRight ? tip.x() - length : tip.x() + length;
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(base, tip.y() - halfHeight);
    path.lineTo(base, tip.y() + halfHeight);
    path.closeSubpath();
    p.fillPath(path, p.brush());
}

// Kinds 0 to 4 are first, previous, next, last and jump. Any other kind gives a transparent 16x16
// picture, not a null one.
QPixmap drawPagerGlyph(int kind)
{
    return painted(16, 16, Edges::Smooth, [kind](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        switch (kind) {
        case 0:  // first page: bar and left arrow
            p.fillRect(QRectF(3, 3, 2, 10), kInk);
            triangle(p, QPointF(5.5, 8), 5, 7, false);
            break;
        case 1:  // previous page
            triangle(p, QPointF(4, 8), 5, 8, false);
            break;
        case 2:  // next page
            triangle(p, QPointF(12, 8), 5, 8, true);
            break;
        case 3:  // last page: right arrow and bar
            triangle(p, QPointF(10.5, 8), 5, 7, true);
            p.fillRect(QRectF(11, 3, 2, 10), kInk);
            break;
        // The bent shaft is stroked with a round-capped pen. Then the pen is cleared and the brush
        // set again, because triangle fills with the brush and the shaft drew with no brush.
        case 4: {  // jump: a bent arrow into the page
            QPen pen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPainterPath path;
            path.moveTo(3, 3);
            path.lineTo(3, 9);
            path.lineTo(10, 9);
            p.drawPath(path);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            triangle(p, QPointF(14, 9), 4, 5, true);
            break;
        }
        default:
            break;
        }
    });
}

// Draws a boxed minus sign, and adds the vertical bar that makes it a plus when the node is not
// expanded.
QPixmap drawTreeGlyph(bool expanded)
{
    return painted(12, 12, Edges::Sharp, [expanded](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRect(1, 1, 9, 9));
        p.fillRect(QRect(3, 5, 5, 1), kInk);
        if (!expanded)
            p.fillRect(QRect(5, 3, 1, 5), kInk);
    });
}

// Draws a person as a round head and a body whose top arches 1.15 head radii below the head's
// centre. The body's sides drop straight to bodyBottom. The painter is left with no pen and the
// given colour as its brush.
void drawPerson(QPainter& p, QPointF headCentre, qreal headRadius, qreal bodyWidth, qreal bodyBottom, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(headCentre, headRadius, headRadius);
    const qreal top = headCentre.y() + headRadius * 1.15;
    QPainterPath body;
    body.moveTo(headCentre.x() - bodyWidth / 2, bodyBottom);
    body.cubicTo(headCentre.x() - bodyWidth / 2, top, headCentre.x() + bodyWidth / 2, top,
                 headCentre.x() + bodyWidth / 2, bodyBottom);
    body.closeSubpath();
    p.drawPath(body);
}

// Indexes 0 to 8 give pictures; index 6 is 40x40, index 7 is 42x42, index 8 is 34x34 and the rest
// are 16x16. Any other index gives a null pixmap.
QPixmap drawPicture(int index)
{
    switch (index) {
    case 0:  // send picture: a small landscape
        return painted(16, 16, Edges::Smooth, [](QPainter& p) {
            ui::landscape(p, {.frame = QRectF(1.5, 2.5, 13, 11),
                              .corner = 1.5,
                              .edge = QPen(kInk, 1),
                              .paper = Qt::white,
                              .ground = QLineF(2, 13, 14, 13),
                              .hill = QColor(0x4C, 0xAF, 0x50),
                              .sun = QPointF(11, 5.5),
                              .sunColour = kAccent});
        });
    case 1:  // send file: a page with a folded corner
        return painted(16, 16, Edges::Smooth, [](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(Qt::white);
            p.drawPath(ui::dogEaredPage(QRectF(3.5, 1.5, 9, 13), 3));
            p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
            p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
            p.setPen(QPen(kInkLight, 1));
            for (int y = 7; y <= 12; y += 2)
                p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
        });
    case 2:  // screenshot: crop corners around a dashed frame
        return painted(16, 16, Edges::Sharp, [](QPainter& p) {
            p.setPen(QPen(kInk, 2));
            p.drawLine(4, 1, 4, 12);
            p.drawLine(4, 12, 15, 12);
            p.drawLine(1, 4, 12, 4);
            p.drawLine(12, 4, 12, 15);
        });
    case 3:  // invite members: a person and a plus
        return painted(16, 16, Edges::Smooth, [](QPainter& p) {
            drawPerson(p, QPointF(6, 5), 2.8, 9, 15, kInk);
            p.fillRect(QRectF(11, 3, 5, 1.6), kAccent);
            p.fillRect(QRectF(12.7, 1.3, 1.6, 5), kAccent);
        });
    case 4:  // calculator
        return painted(16, 16, Edges::Sharp, [](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(0xEE, 0xF2, 0xF7));
            p.drawRect(QRect(2, 1, 11, 14));
            p.fillRect(QRect(4, 3, 8, 3), kInkLight);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    p.fillRect(QRect(4 + c * 3, 8 + r * 2, 2, 1), kInk);
        });
    case 5:  // chat history: a clock
        return painted(16, 16, Edges::Smooth, [](QPainter& p) {
            const QPen ink(kInk, 1.4);
            ui::clockFace(p, {.centre = QPointF(8, 8),
                              .radius = 6.2,
                              .rim = ink,
                              .face = Qt::white,
                              .hands = ink,
                              .longTip = QPointF(8, 4),
                              .shortTip = QPointF(11, 9.5)});
        });
    case 6:  // group picture 40x40: three people on a rounded tile
        return painted(40, 40, Edges::Smooth, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x5B, 0x8D, 0xC9));
            p.drawRoundedRect(QRectF(0, 0, 40, 40), 6, 6);
            drawPerson(p, QPointF(11, 15), 4.5, 13, 34, QColor(0xC9, 0xDC, 0xF2));
            drawPerson(p, QPointF(29, 15), 4.5, 13, 34, QColor(0xC9, 0xDC, 0xF2));
            drawPerson(p, QPointF(20, 13), 5.5, 16, 36, Qt::white);
        });
    case 7:  // round icon 42x42
        return painted(42, 42, Edges::Smooth, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QRectF(1, 1, 40, 40));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(13, 13, 16, 16));
        });
    case 8:  // member picture 34x34
        return painted(34, 34, Edges::Smooth, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xD5, 0xDE, 0xE8));
            p.drawRoundedRect(QRectF(0, 0, 34, 34), 4, 4);
            p.setClipRect(QRect(0, 0, 34, 34));
            drawPerson(p, QPointF(17, 12.5), 6, 22, 36, QColor(0x7A, 0x8C, 0xA3));
        });
    default:
        return {};
    }
}

// GIF 0: eight dots on a ring, one bright dot running round.
QList<QImage> busyFrames()
{
    QList<QImage> frames;
    for (int f = 0; f < 8; ++f) {
        QImage img(20, 20, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4.0;
            const bool lit = i == f;
            p.setBrush(lit ? kAccent : QColor(0xB8, 0xC4, 0xD2));
            p.drawEllipse(QPointF(10 + 6.5 * std::cos(a), 10 + 6.5 * std::sin(a)), lit ? 2.4 : 1.7,
                          lit ? 2.4 : 1.7);
        }
        frames << img;
    }
    return frames;
}

// GIF 1: a link marker, an orange disc with a white arrow, beating: it rests, then swells for a moment (see
// kLinkDelays). Every frame it steps to repaints each marker in sight, and a list shows many: a beat of two frames
// in a second and a half wakes an idle list less than twice a second rather than seven times.
const QList<int> kLinkDelays{100, 40};  // centiseconds of the rest and of the beat
// The frame order must match kLinkDelays. The radius-9 disc is the resting frame, held 100, and
// the radius-12 disc is the beat, held 40. The arrow is the same in both frames, so only the disc
// swells.
QList<QImage> linkFrames()
{
    QList<QImage> frames;
    const qreal radii[] = {9.0, 12.0};
    for (qreal r : radii) {
        QImage img(26, 26, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(13, 13), r, r);
        p.setBrush(Qt::white);
        QPainterPath arrow;
        arrow.moveTo(9, 11.5);
        arrow.lineTo(13.5, 11.5);
        arrow.lineTo(13.5, 8.5);
        arrow.lineTo(18.5, 13);
        arrow.lineTo(13.5, 17.5);
        arrow.lineTo(13.5, 14.5);
        arrow.lineTo(9, 14.5);
        arrow.closeSubpath();
        p.drawPath(arrow);
        frames << img;
    }
    return frames;
}

// Prefixes the GIF with its byte count, low byte first. A 300-byte GIF gets the bytes 0x2C, 0x01,
// 0, 0.
QByteArray withLengthPrefix(const QByteArray& gif)
{
    QByteArray out;
    const quint32 n = quint32(gif.size());
    out.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF)).append(char((n >> 16) & 0xFF)).append(char(n >> 24));
    return out + gif;
}

// The library's pictures are drawn on first use and shared after that; an index out of range has none.
template <typename T, std::size_t N, typename Draw>
T drawnOnce(std::array<T, N>& cache, int index, Draw draw)
{
    if (index < 0 || index >= int(N))
        return {};
    T& drawn = cache[index];
    if (drawn.isNull())
        drawn = draw(index);
    return drawn;
}

}  // namespace

// Only the VAT and ordinary bill types have a badge; every other type, "none" included, gets a
// null pixmap. Slot 1 of the static pair holds the VAT badge and slot 0 the ordinary one.
QPixmap invoiceKindIcon(const QString& billType)
{
    const bool vat = billType == QStringView(codes::invVat);
    if (!vat && billType != QStringView(codes::invOrdinary))
        return {};
    // Every card of a list shows one: each badge is drawn once and shared.
    static QPixmap drawn[2];
    QPixmap& pm = drawn[vat ? 1 : 0];
    if (!pm.isNull())
        return pm;
    pm = painted(16, 16, Edges::Smooth, [vat](QPainter& p) {
        p.setRenderHint(QPainter::TextAntialiasing);
        ui::letterTile(p, QRectF(0, 0, 16, 16), vat ? QColor(0xD9, 0x48, 0x2B) : kInk,
                       vat ? QStringLiteral("增") : QStringLiteral("普"));
    });
    return pm;
}

// Kinds 0 to 4 are pager glyphs. Kind 5 is the collapsed tree glyph (a plus) and kind 6 the
// expanded one (a minus). Kinds outside 0 to 6 give a null pixmap.
QPixmap buttonGlyph(int kind)
{
    static std::array<QPixmap, 7> cache;
    return drawnOnce(cache, kind, [](int k) { return k <= 4 ? drawPagerGlyph(k) : drawTreeGlyph(k == 6); });
}

QPixmap embeddedPng(int index)
{
    static std::array<QPixmap, 9> cache;
    return drawnOnce(cache, index, drawPicture);
}

// Index 0 is the busy ring, whose frames share one delay of 10. Index 1 is the beating link marker
// with its two delays. The stream is cached with its length prefix.
QByteArray embeddedGifStream(int index)
{
    static std::array<QByteArray, 2> cache;
    return drawnOnce(cache, index, [](int i) {
        return withLengthPrefix(i == 0 ? encodeAnimatedGif(busyFrames(), 10) : encodeAnimatedGif(linkFrames(), kLinkDelays));
    });
}

// Takes either a bare GIF, recognised by its "GIF8" signature, or a prefixed stream. In the second
// case the first four bytes are dropped without checking them against the length. A stream shorter
// than four bytes gives an empty array.
QByteArray gifFromStream(const QByteArray& stream)
{
    if (stream.startsWith("GIF8"))
        return stream;
    return stream.size() >= 4 ? stream.mid(4) : QByteArray();
}

namespace {

// The icon size is set to the pixmap's own size, so a 40x40 picture is shown at 40x40 rather than
// at the button's default icon size.
void setButtonPixmap(QAbstractButton* button, const QPixmap& pm)
{
    if (!button || pm.isNull())
        return;
    button->setIcon(QIcon(pm));
    button->setIconSize(pm.size());
    button->update();
}

}  // namespace

void LoadButtonGlyph(QAbstractButton* button, int kind)
{
    setButtonPixmap(button, buttonGlyph(kind));
}

void LoadPngFromHex(QAbstractButton* button, int index)
{
    setButtonPixmap(button, embeddedPng(index));
}

void LoadPngFromHex(QLabel* label, int index)
{
    const QPixmap pm = embeddedPng(index);
    if (!label || pm.isNull())
        return;
    label->setPixmap(pm);
}

// The buffer is parented to the movie, so it is freed with it. The movie is stopped before its
// device is swapped, and its format is set because a buffer has no file name to guess the format
// from. The movie is not started here. The result is false for a null movie or an index with no
// GIF.
bool LoadGifFromHex(QMovie* gif, int index)
{
    const QByteArray stream = embeddedGifStream(index);
    if (!gif || stream.isEmpty())
        return false;
    auto* buffer = new QBuffer(gif);
    buffer->setData(gifFromStream(stream));
    buffer->open(QIODevice::ReadOnly);
    gif->stop();
    gif->setFormat("gif");
    gif->setDevice(buffer);
    return true;
}

}  // namespace kq
