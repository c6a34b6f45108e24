/*
 * Encodes a list of frames into one looping GIF byte array. A first pass maps every opaque pixel
 * of every frame into one shared palette: colours are rounded down, index 0 is kept for
 * transparent pixels, and once the palette is full each new colour takes its nearest entry. A
 * second pass writes the header, the palette padded to 128 entries and the loop block. It then
 * writes each frame with its delay, as 8-bit literal codes with regular clear codes. An empty
 * frame list or an empty delay list gives an empty array.
 */
#include "controls/panelgrid/kqPanelGrid.GifWriter.h"

#include <algorithm>

#include <QHash>

namespace kq {

namespace {

constexpr int kMaxColours = 127;  // index 0 is transparent; 7-bit codes plus clear/end need 8 bits
constexpr int kMinCodeSize = 7;
// Codes 0 to 127 are pixel literals, so clear is 128 and end is 129.
constexpr int kClear = 1 << kMinCodeSize;
constexpr int kEnd = kClear + 1;
// The decoder widens its codes once its table reaches 256 entries; a clear before that keeps them 8 bits.
constexpr int kLiteralsPerClear = 100;

void put16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

// Drops the low three bits of each channel so that close colours share one entry: (0x7F, 0x80,
// 0xFF) becomes (0x78, 0x80, 0xF8).
QRgb quantise(QRgb c)
{
    return qRgb(qRed(c) & 0xF8, qGreen(c) & 0xF8, qBlue(c) & 0xF8);
}

// Starts at entry 1 so that an opaque colour never lands on the transparent index 0; on a tie the
// lower index wins.
int nearest(const QList<QRgb>& palette, QRgb c)
{
    int best = 1;
    int bestDist = INT_MAX;
    for (int i = 1; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(c), dg = qGreen(palette[i]) - qGreen(c),
                  db = qBlue(palette[i]) - qBlue(c);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

QByteArray encodeAnimatedGif(const QList<QImage>& frames, const QList<int>& delayCentiseconds)
{
    if (frames.isEmpty() || delayCentiseconds.isEmpty())
        return {};
    const int w = frames.first().width();
    const int h = frames.first().height();

    // One global palette for all frames.
    QList<QRgb> palette{qRgb(255, 0, 255)};
    QHash<QRgb, int> indexOf;
    QList<QByteArray> indexed;
    for (const QImage& frame : frames) {
        const QImage img = frame.convertToFormat(QImage::Format_ARGB32);
        // Zero-filled, so the pixels skipped for low alpha stay at index 0, which is transparent.
        QByteArray px(w * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = img.pixel(x, y);
                if (qAlpha(c) < 128)
                    continue;
                const QRgb q = quantise(c);
                auto it = indexOf.find(q);
                int idx;
                if (it != indexOf.end()) {
                    idx = it.value();
                } else if (palette.size() <= kMaxColours) {
                    idx = int(palette.size());
                    palette << q;
                    indexOf.insert(q, idx);
                } else {
                    idx = nearest(palette, q);
                }
                px[y * w + x] = char(idx);
            }
        indexed << px;
    }
    // Padded because the header always declares a table of 128 entries.
    while (palette.size() < 128)
        palette << qRgb(0, 0, 0);

    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    out.append(char(0xF0 | (kMinCodeSize - 1)));  // global colour table of 2^7 entries
    out.append(char(0)).append(char(0));
    for (QRgb c : palette)
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    // Loop for ever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    put16(out, 0);
    out.append(char(0));

    for (qsizetype f = 0; f < indexed.size(); ++f) {
        const QByteArray& px = indexed.at(f);
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x09));  // dispose to background, transparent colour given
        // Frames past the end of the delay list take its last delay: with three frames and delays
        // {10}, every frame shows for 10.
        put16(out, delayCentiseconds.at(std::min(f, delayCentiseconds.size() - 1)));
        out.append(char(0)).append(char(0));
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, w);
        put16(out, h);
        out.append(char(0));
        out.append(char(kMinCodeSize));
        QByteArray codes;
        codes.append(char(kClear));
        for (int i = 0; i < px.size(); ++i) {
            // For a 26x26 frame (676 pixels), clears go before pixels 0, 100, … 600, which makes
            // seven clears.
            if (i > 0 && i % kLiteralsPerClear == 0)
                codes.append(char(kClear));
            codes.append(px[i]);
        }
        codes.append(char(kEnd));
        // Data goes out in chunks of at most 255 bytes, each led by its length; the zero byte
        // after the loop ends the frame's data.
        for (int i = 0; i < codes.size(); i += 255) {
            const QByteArray block = codes.mid(i, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

}  // namespace kq
