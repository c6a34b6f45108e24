#include "tests/support/CraftedJpegs.h"

#include <QtGlobal>

namespace testsupport::jpegs {

namespace {

void putWord(QByteArray& out, int value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

// A marker segment: the marker, the length (itself included) and the body.
void segment(QByteArray& out, unsigned char marker, const QByteArray& body)
{
    out.append(char(0xFF));
    out.append(char(marker));
    putWord(out, int(body.size()) + 2);
    out.append(body);
}

QByteArray tables()
{
    QByteArray out;
    segment(out, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
    // DC: the category 0 (no difference) as the one-bit code "0".
    QByteArray dc(1, '\x00');
    dc.append(char(1));
    dc.append(QByteArray(15, '\0'));
    dc.append(char(0x00));
    segment(out, 0xC4, dc);
    // AC: the end-of-band runs EOB0 … EOB14 (0x00, 0x10, …, 0xE0) as the 4-bit codes 0 … 14, in that order.
    QByteArray ac(1, '\x10');
    QByteArray counts(16, '\0');
    counts[3] = char(15);
    ac.append(counts);
    for (int r = 0; r <= 14; ++r)
        ac.append(char(r << 4));
    segment(out, 0xC4, ac);
    return out;
}

QByteArray frame(unsigned char marker, int width, int height, int components)
{
    QByteArray body;
    body.append(char(8));
    putWord(body, height);
    putWord(body, width);
    body.append(char(components));
    for (int i = 0; i < components; ++i) {
        body.append(char(i + 1));
        body.append(char(0x11));
        body.append(char(0));
    }
    QByteArray out("\xFF\xD8", 2);
    segment(out, marker, body);
    return out + tables();
}

// A scan header of the components first … first + count - 1, the spectral band and the successive approximation.
QByteArray scanHeader(int first, int count, int ss, int se, int ah = 0, int al = 0)
{
    QByteArray body;
    body.append(char(count));
    for (int i = first; i < first + count; ++i) {
        body.append(char(i + 1));
        body.append(char(0x00));
    }
    body.append(char(ss));
    body.append(char(se));
    body.append(char((ah << 4) | al));
    QByteArray out;
    segment(out, 0xDA, body);
    return out;
}

// Entropy-coded bits, with a zero byte stuffed after every 0xFF and the last byte filled up with ones.
class Bits {
public:
    void put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = (m_byte << 1) | ((value >> i) & 1);
            if (++m_used == 8)
                flushByte();
        }
    }
    QByteArray finish()
    {
        while (m_used != 0)
            put(1, 1);
        return m_out;
    }

private:
    void flushByte()
    {
        m_out.append(char(m_byte));
        if (m_byte == 0xFF)
            m_out.append('\0');
        m_byte = 0;
        m_used = 0;
    }
    QByteArray m_out;
    quint32 m_byte = 0;
    int m_used = 0;
};

qint64 blocksOf(int width, int height)
{
    return qint64((width + 7) / 8) * ((height + 7) / 8);
}

// The AC coefficients of `blocks` blocks, all zero, as end-of-band runs (each run at most 32767 blocks).
QByteArray eobRuns(qint64 blocks)
{
    Bits bits;
    while (blocks > 0) {
        int r = 0;
        while (r < 14 && (qint64(1) << (r + 1)) <= blocks)
            ++r;
        const qint64 run = qMin(blocks, (qint64(1) << (r + 1)) - 1);
        bits.put(quint32(r), 4);
        bits.put(quint32(run - (qint64(1) << r)), r);
        blocks -= run;
    }
    return bits.finish();
}

// The DC scan's data: the code "0" for each block of each component.
QByteArray zeroDc(qint64 blocks, int components)
{
    Bits bits;
    for (qint64 i = 0; i < blocks * components; ++i)
        bits.put(0, 1);
    return bits.finish();
}

const QByteArray kEnd("\xFF\xD9", 2);

} // namespace

QByteArray progressiveClaim(int width, int height, int components)
{
    return frame(0xC2, width, height, components) + scanHeader(0, components, 0, 0) + kEnd;
}

QByteArray oneScanPerComponent(int width, int height, int components)
{
    return frame(0xC0, width, height, components) + scanHeader(0, 1, 0, 63) + kEnd;
}

QByteArray manyScans(int width, int height, int components, int scans, bool withData)
{
    const qint64 blocks = blocksOf(width, height);
    QByteArray out = frame(0xC2, width, height, components) + scanHeader(0, components, 0, 0);
    if (withData)
        out += zeroDc(blocks, components);
    const QByteArray ac = withData ? eobRuns(blocks) : QByteArray();
    for (int i = 1; i < scans; ++i)
        out += scanHeader(0, 1, 1, 63) + ac;
    return out + kEnd;
}

QByteArray refinementScans(int width, int height, int components, int scans)
{
    const qint64 blocks = blocksOf(width, height);
    QByteArray out = frame(0xC2, width, height, components) + scanHeader(0, components, 0, 0)
                     + zeroDc(blocks, components);
    // The end-of-band runs serve refinements too: a coefficient that is zero takes no correction bit.
    const QByteArray ac = eobRuns(blocks);
    for (int i = 1; i < scans; ++i) {
        const int step = (i - 1) % 14; // a first scan of the 13 lower bits, then one refinement per bit
        out += scanHeader(0, 1, 1, 63, step == 0 ? 0 : 14 - step, 13 - step) + ac;
    }
    return out + kEnd;
}

QByteArray baseline(int width, int height, int components)
{
    QByteArray out = frame(0xC0, width, height, components) + scanHeader(0, components, 0, 63);
    Bits bits;
    for (qint64 i = 0; i < blocksOf(width, height) * components; ++i) {
        bits.put(0, 1); // DC: no difference
        bits.put(0, 4); // AC: end of block
    }
    return out + bits.finish() + kEnd;
}

} // namespace testsupport::jpegs
