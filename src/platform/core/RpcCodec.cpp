#include "platform/core/RpcCodec.h"
#include "platform/core/Adler32.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/RpcParts_p.h"
#include "platform/core/RpcWire.h"

#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace rpc {

// ============================================================================================================
// Encoding
// ============================================================================================================

namespace {

// The text being written: a buffer that grows by doubling and is written through a pointer, so that appending a
// value costs a bounds check, not a call per byte.
class Out {
public:
    explicit Out(qsizetype expected)
    {
        m_buf.resize(qMax<qsizetype>(expected, 64));
        platform::preferHugePages(m_buf.data(), m_buf.size());
    }
    // Writes into the room `kept` has already (a buffer used again for each text). A buffer whose text is still
    // shared is left to that text: growing a copy of it would make each copy's room larger than the last.
    Out(QByteArray&& kept, qsizetype expected)
    {
        if (kept.isDetached())
            m_buf = std::move(kept);
        m_buf.resize(std::max({m_buf.capacity(), expected, qsizetype(64)}));
        platform::preferHugePages(m_buf.data(), m_buf.size());
    }

    // Room for n more bytes at the returned pointer; done(end) says how far they were used.
    char* room(qsizetype n)
    {
        if (m_len + n > m_buf.size()) {
            m_buf.resize(qMax(m_buf.size() * 2, m_len + n));
            platform::preferHugePages(m_buf.data(), m_buf.size());
        }
        return m_buf.data() + m_len;
    }
    void done(const char* end) { m_len = end - m_buf.constData(); }

    void put(char c) { *room(1) = c; ++m_len; }
    void put(const char* s, qsizetype n)
    {
        std::memcpy(room(n), s, size_t(n));
        m_len += n;
    }
    template <size_t N>
    void lit(const char (&s)[N]) { put(s, qsizetype(N - 1)); }
    void put(QByteArrayView b) { put(b.data(), b.size()); }

    QByteArray take()
    {
        m_buf.truncate(m_len);
        return std::move(m_buf);
    }

private:
    QByteArray m_buf;
    qsizetype m_len = 0;
};

// A JSON string of UTF-16 text, written as UTF-8 in one pass. A lone surrogate has no UTF-8 form and becomes "?",
// as QString::toUtf8 makes it.
void writeString(Out& out, QStringView s)
{
    static const char hex[] = "0123456789abcdef";
    const qsizetype n = s.size();
    // At most six bytes per UTF-16 unit (a \u00XX escape), plus the quotes.
    char* p = out.room(6 * n + 2);
    *p++ = '"';
    const char16_t* u = s.utf16();
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Eight units at a time while they are printable ASCII that needs no escape: each is its own byte.
        const __m128i space = _mm_set1_epi16(0x20);
        const __m128i lastAscii = _mm_set1_epi16(0x7F);
        const __m128i quote = _mm_set1_epi16('"');
        const __m128i backslash = _mm_set1_epi16('\\');
        while (n - i >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
            // Signed units: below the space are the control characters and every unit of 0x8000 and above.
            const __m128i other = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(v, space), _mm_cmpgt_epi16(v, lastAscii)),
                                               _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)));
            const uint mask = uint(_mm_movemask_epi8(other));
            // The plain units before the first other one are written either way (the room holds all eight).
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            if (mask != 0) {
                const qsizetype plain = qCountTrailingZeroBits(mask) / 2;
                p += plain;
                i += plain;
                break;
            }
            p += 8;
            i += 8;
        }
        if (i >= n)
            break;
#endif
        // One unit at a time up to the next plain ASCII one.
        do {
            const char16_t c = u[i];
            if (c < 0x80) {
                if (c >= 0x20 && c != u'"' && c != u'\\') {
                    *p++ = char(c);
                    ++i;
                    break;
                }
                *p++ = '\\';
                switch (c) {
                case u'"': *p++ = '"'; break;
                case u'\\': *p++ = '\\'; break;
                case u'\n': *p++ = 'n'; break;
                case u'\r': *p++ = 'r'; break;
                case u'\t': *p++ = 't'; break;
                case u'\b': *p++ = 'b'; break;
                case u'\f': *p++ = 'f'; break;
                default:
                    *p++ = 'u';
                    *p++ = '0';
                    *p++ = '0';
                    *p++ = hex[c >> 4];
                    *p++ = hex[c & 15];
                }
            } else if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3F));
            } else if (!QChar::isSurrogate(c)) {
                *p++ = char(0xE0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
                const char32_t cp = QChar::surrogateToUcs4(c, u[++i]);
                *p++ = char(0xF0 | (cp >> 18));
                *p++ = char(0x80 | ((cp >> 12) & 0x3F));
                *p++ = char(0x80 | ((cp >> 6) & 0x3F));
                *p++ = char(0x80 | (cp & 0x3F));
            } else {
                *p++ = '?';
            }
            ++i;
        } while (i < n && (u[i] >= 0x80 || u[i] < 0x20 || u[i] == u'"' || u[i] == u'\\'));
    }
    *p++ = '"';
    out.done(p);
}

// A JSON string of text that is UTF-8 already (valid: Utf8Text holds no other), written as writeString writes the
// same characters: the bytes as they are but for the escapes of quote, backslash and the control characters.
// Utf8Text::bytes() may be read in whole blocks of sixteen bytes (Utf8Text::kReadAhead), so that a short text costs
// one block.
void writeUtf8String(Out& out, QByteArrayView s)
{
    static const char hex[] = "0123456789abcdef";
    const qsizetype n = s.size();
    // At most six bytes per byte (a \u00XX escape), plus the quotes, plus room for a block stored whole.
    char* p = out.room(6 * n + 2 + 16);
    *p++ = '"';
    const char* u = s.data();
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        const __m128i lastControl = _mm_set1_epi8(0x1F);
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        static_assert(Utf8Text::kReadAhead >= 16);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
        // Unsigned bytes up to 0x1F are the control characters; bytes of 0x80 and above are copied as they are. The
        // bytes past the text's end are not its own: the plain run stops there.
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
        uint mask = uint(_mm_movemask_epi8(other)) | 0x10000u;
        if (n - i < 16)
            mask |= 1u << (n - i);
        // The plain bytes before the first other one are written either way (the room holds all sixteen).
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        const qsizetype plain = qCountTrailingZeroBits(mask);
        p += plain;
        i += plain;
        if (i >= n || plain == 16)
            continue;
#endif
        const uchar c = uchar(u[i++]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            *p++ = char(c);
            continue;
        }
        *p++ = '\\';
        switch (c) {
        case '"': *p++ = '"'; break;
        case '\\': *p++ = '\\'; break;
        case '\n': *p++ = 'n'; break;
        case '\r': *p++ = 'r'; break;
        case '\t': *p++ = 't'; break;
        case '\b': *p++ = 'b'; break;
        case '\f': *p++ = 'f'; break;
        default:
            *p++ = 'u';
            *p++ = '0';
            *p++ = '0';
            *p++ = hex[c >> 4];
            *p++ = hex[c & 15];
        }
    }
    *p++ = '"';
    out.done(p);
}

void writeInteger(Out& out, qint64 i)
{
    char* p = out.room(24);
    out.done(std::to_chars(p, p + 24, i).ptr);
}

void writeFloat(Out& out, double d)
{
    if (!std::isfinite(d)) {
        out.lit("null");
        return;
    }
    const QByteArray s = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    out.put(s);
    // A float always shows that it is one, so the reader keeps integers and floats apart.
    if (!s.contains('.') && !s.contains('e') && !s.contains('E'))
        out.lit(".0");
}

void writeValue(Out& out, const Value& v);

void writeTagged(Out& out, const char* tag, const QString& text)
{
    out.lit("{\"");
    out.put(tag, qsizetype(std::strlen(tag)));
    out.lit("\":");
    writeString(out, text);
    out.put('}');
}

void writeDateTime(Out& out, const QDateTime& dt)
{
    if (!dt.isValid()) {
        out.lit("null");
        return;
    }
    char text[kDateTimeWireLength];
    if (!writeDateTimeWire(dt, text)) {
        writeTagged(out, "$dt", dateTimeToWire(dt));
        return;
    }
    out.lit("{\"$dt\":\"");
    out.put(text, kDateTimeWireLength);
    out.lit("\"}");
}

// The wire name of a field type, in quotes (fieldTypeName's, without making a text of it).
void writeTypeName(Out& out, FieldType type)
{
    switch (type) {
    case FieldType::String: out.lit("\"string\""); return;
    case FieldType::Memo: out.lit("\"memo\""); return;
    case FieldType::Integer: out.lit("\"integer\""); return;
    case FieldType::LargeInt: out.lit("\"largeint\""); return;
    case FieldType::Float: out.lit("\"float\""); return;
    case FieldType::Currency: out.lit("\"currency\""); return;
    case FieldType::Boolean: out.lit("\"boolean\""); return;
    case FieldType::DateTime: out.lit("\"datetime\""); return;
    case FieldType::Blob: out.lit("\"blob\""); return;
    case FieldType::Guid: out.lit("\"guid\""); return;
    }
    writeString(out, fieldTypeName(type));
}

// {"$cur":"…"} with the amount's wire text (Money::toWireText: the sign, the whole units, a point, four places).
void writeCurrency(Out& out, Currency c)
{
    const qint64 units = c.units();
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    char* p = out.room(48);
    constexpr char open[] = "{\"$cur\":\"";
    std::memcpy(p, open, sizeof(open) - 1);
    p += sizeof(open) - 1;
    if (units < 0)
        *p++ = '-';
    p = std::to_chars(p, p + 24, magnitude / quint64(Money::Scale)).ptr;
    *p++ = '.';
    quint64 frac = magnitude % quint64(Money::Scale);
    for (int k = 3; k >= 0; --k, frac /= 10)
        p[k] = char('0' + frac % 10);
    p += 4;
    *p++ = '"';
    *p++ = '}';
    out.done(p);
}

// Rows [begin, end) of a table, each but the table's first after a comma.
void writeRows(Out& out, const Table& t, qsizetype begin, qsizetype end)
{
    for (qsizetype r = begin; r < end; ++r) {
        if (r)
            out.put(',');
        out.put('[');
        const auto& row = t.rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c)
                out.put(',');
            writeValue(out, row[c]);
        }
        out.put(']');
    }
}

// The cells a part of a table holds at the least: some two megabytes of text.
constexpr qsizetype kCellsPerPart = 128 * 1024;

void writeTable(Out& out, const Table& t)
{
    out.lit("{\"$table\":{\"fields\":[");
    for (qsizetype i = 0; i < t.fields.size(); ++i) {
        const Field& f = t.fields[i];
        if (i)
            out.put(',');
        out.lit("{\"name\":");
        writeString(out, f.name);
        out.lit(",\"type\":");
        writeTypeName(out, f.type);
        if (f.size > 0 || f.type == FieldType::String || f.type == FieldType::Guid) {
            out.lit(",\"size\":");
            writeInteger(out, f.size > 0 ? f.size : (f.type == FieldType::Guid ? 36 : 0));
        }
        out.put('}');
    }
    out.lit("],\"rows\":[");
    // A large table is written in parts of rows, each on a thread of its own, and the parts appended in order.
    const qsizetype columns = qMax<qsizetype>(1, t.fields.size());
    const int n = parts::count(t.rows.size() * columns, kCellsPerPart);
    if (n == 1) {
        writeRows(out, t, 0, t.rows.size());
        out.lit("]}}");
        return;
    }
    std::vector<QByteArray> written(static_cast<size_t>(n));
    parts::run(n, [&](int i) {
        const qsizetype begin = parts::from(i, n, t.rows.size());
        const qsizetype end = parts::from(i + 1, n, t.rows.size());
        if (i == 0) {
            writeRows(out, t, begin, end);
            return;
        }
        Out part(16 * columns * (end - begin));
        writeRows(part, t, begin, end);
        written[size_t(i)] = part.take();
    });
    // Part 0 is in `out` already.
    for (size_t i = 1; i < written.size(); ++i)
        out.put(written[i]);
    out.lit("]}}");
}

void writeRecord(Out& out, const Record& rec)
{
    out.put('{');
    bool first = true;
    for (const auto& [name, value] : rec.entries()) {
        if (!first)
            out.put(',');
        first = false;
        writeString(out, name);
        out.put(':');
        writeValue(out, value);
    }
    out.put('}');
}

void writeValue(Out& out, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null:
        out.lit("null");
        break;
    case Value::Type::Text:
        if (const QString* utf16 = v.utf16If())
            writeString(out, *utf16);
        else
            writeUtf8String(out, v.utf8If()->bytes());
        break;
    case Value::Type::Integer:
        writeInteger(out, v.integer());
        break;
    case Value::Type::Boolean:
        if (v.boolean())
            out.lit("true");
        else
            out.lit("false");
        break;
    case Value::Type::Float:
        writeFloat(out, v.floatValue());
        break;
    case Value::Type::DateTime:
        writeDateTime(out, v.dateTime());
        break;
    case Value::Type::Currency:
        writeCurrency(out, v.currency());
        break;
    case Value::Type::Bytes:
        writeTagged(out, "$bytes", QString::fromLatin1(v.bytes().toBase64()));
        break;
    case Value::Type::Record:
        writeRecord(out, v.record());
        break;
    case Value::Type::Array: {
        out.put('[');
        const Array& a = v.array();
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (i)
                out.put(',');
            writeValue(out, a[i]);
        }
        out.put(']');
        break;
    }
    case Value::Type::Table:
        writeTable(out, v.table());
        break;
    case Value::Type::Error:
        // An error is a whole answer, never a value inside one; inside a record it travels as its text.
        writeString(out, v.errorText());
        break;
    }
}

void writeId(Out& out, const Value& id)
{
    if (id.isText() || id.isInteger())
        writeValue(out, id);
    else
        out.lit("null");
}

// A first guess at the size of a value's text, so that a large table is written without regrowing the buffer
// many times: a table's cells are counted, anything else is small.
qsizetype expectedSize(const Value& v)
{
    if (v.isRecord()) {
        qsizetype n = 64;
        for (const auto& e : v.record().entries())
            n += expectedSize(e.second);
        return n;
    }
    if (v.isTable()) {
        const Table& t = v.table();
        return 64 * t.fields.size() + 16 * t.fields.size() * t.rows.size();
    }
    return 32;
}

} // namespace

QByteArray encodeValueJson(const Value& v)
{
    Out out(expectedSize(v));
    writeValue(out, v);
    return out.take();
}

QByteArray encodeRequestJson(const Request& r)
{
    Out out(256 + expectedSize(Value(r.params)));
    out.lit("{\"jsonrpc\":\"2.0\",\"id\":");
    writeId(out, r.id);
    out.lit(",\"method\":");
    writeString(out, r.method);
    out.lit(",\"params\":");
    writeRecord(out, r.params);
    out.put('}');
    return out.take();
}

namespace {
void writeReply(Out& out, const Reply& r)
{
    out.lit("{\"jsonrpc\":\"2.0\",\"id\":");
    writeId(out, r.id);
    if (!r.error) {
        out.lit(",\"result\":");
        writeValue(out, r.result);
        out.put('}');
        return;
    }
    out.lit(",\"error\":{\"code\":");
    writeInteger(out, r.errorCode);
    out.lit(",\"message\":");
    writeString(out, r.error->text);
    out.lit("}}");
}

qsizetype expectedSize(const Reply& r)
{
    return r.error ? 256 : 96 + expectedSize(r.result);
}
} // namespace

QByteArray encodeReplyJson(const Reply& r)
{
    Out out(expectedSize(r));
    writeReply(out, r);
    return out.take();
}

void encodeReplyJson(const Reply& r, QByteArray& into)
{
    Out out(std::move(into), expectedSize(r));
    writeReply(out, r);
    into = out.take();
}

QByteArray encodeReplyJson(const Value& id, QByteArrayView resultJson)
{
    Out out(resultJson.size() + 96);
    out.lit("{\"jsonrpc\":\"2.0\",\"id\":");
    writeId(out, id);
    out.lit(",\"result\":");
    out.put(resultJson);
    out.put('}');
    return out.take();
}

// ============================================================================================================
// Compression
// ============================================================================================================

namespace {

// Each thread keeps its zlib states and resets them between bodies: making a deflate state allocates a few hundred
// kilobytes, which the C library hands back to the system when it is freed, so a state per body costs more than
// compressing a small answer.
struct Deflater {
    z_stream zs{};
    bool ready = false;
    // The fastest level; memory level 8 is zlib's default.
    explicit Deflater(int memLevel = 8)
    {
        ready = deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS, memLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&zs);
    }
    // `plain` as one zlib stream; empty when the state could not be made or reset.
    QByteArray compress(const QByteArray& plain)
    {
        if (!ready || deflateReset(&zs) != Z_OK)
            return {};
        QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))), Qt::Uninitialized);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
        zs.avail_in = uInt(plain.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        if (deflate(&zs, Z_FINISH) != Z_STREAM_END)
            return {};
        out.truncate(qsizetype(zs.total_out));
        return out;
    }
};

struct Inflater {
    z_stream zs{};
    bool ready = false;
    // The checksum at the stream's end is compared by inflateInto, faster than zlib sums it.
    Inflater() { ready = inflateInit(&zs) == Z_OK && inflateValidate(&zs, 0) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&zs);
    }
};

} // namespace

QByteArray deflateBody(const QByteArray& plain)
{
    // Parts of four megabytes and more are compressed each on a thread of its own.
    if (const int n = parts::count(plain.size(), 4 * 1024 * 1024); n > 1)
        return parts::deflate(plain, n);
    thread_local Deflater d;
    return d.compress(plain);
}

namespace {

// Inflates a zlib stream into `out`, which it resizes to what came out: an empty text when the stream was whole and
// good, else the reason. The output is capped at maxOut bytes, so a small hostile body cannot inflate into gigabytes.
QString inflateInto(const QByteArray& compressed, qsizetype maxOut, QByteArray& out)
{
    thread_local Inflater inf;
    z_stream& zs = inf.zs;
    if (!inf.ready || inflateReset(&zs) != Z_OK)
        return QStringLiteral("cannot inflate");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    // The output grows by doubling from a guess (JSON packs to about a fifth) or the room `out` already has, never
    // past maxOut and one byte: that byte shows a body that inflates to more than the limit.
    const qsizetype guess = qMax<qsizetype>(4096, compressed.size() * 6);
    out.resize(qMin<qsizetype>(maxOut + 1, qMax(guess, out.capacity())));
    platform::preferHugePages(out.data(), out.size());
    qsizetype used = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (used == out.size()) {
            if (out.size() > maxOut)
                return QStringLiteral("body too large");
            out.resize(qMin<qsizetype>(maxOut + 1, out.size() * 2));
            platform::preferHugePages(out.data(), out.size());
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        zs.avail_out = uInt(out.size() - used);
        const uInt before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            // Z_BUF_ERROR here means the input ended before the stream did.
            return rc == Z_BUF_ERROR ? QStringLiteral("truncated compressed body")
                                     : QStringLiteral("malformed compressed body");
        const qsizetype got = qsizetype(before - zs.avail_out);
        used += got;
        if (used > maxOut)
            return QStringLiteral("body too large");
        if (rc == Z_OK && zs.avail_in == 0 && got == 0)
            return QStringLiteral("truncated compressed body");
    }
    // The stream ends with the checksum of what it inflates to (zlib reads it but leaves the check to us).
    const auto* check = reinterpret_cast<const unsigned char*>(zs.next_in) - 4;
    const quint32 sent = quint32(check[0]) << 24 | quint32(check[1]) << 16 | quint32(check[2]) << 8 | check[3];
    if (platform::adler32(1, out.constData(), used) != sent)
        return QStringLiteral("malformed compressed body");
    if (zs.avail_in != 0)
        return QStringLiteral("data after the compressed body");
    out.truncate(used);
    return {};
}

// The buffer a thread inflates bodies into, kept from one body to the next while it stays small: a new one for
// each reply cost an allocation of its size, which also made the C library sort out its lists of freed small blocks
// before the reader allocated the reply's texts. Taken for the time of one decoding; a second decoding at the same
// time on the thread makes a buffer of its own.
class KeptPlainText {
public:
    KeptPlainText() : bytes(std::move(t_spare)) {}
    ~KeptPlainText()
    {
        if (bytes.isDetached() && bytes.capacity() <= kKeptBytes)
            t_spare = std::move(bytes);
    }
    KeptPlainText(const KeptPlainText&) = delete;
    KeptPlainText& operator=(const KeptPlainText&) = delete;

    QByteArray bytes;

private:
    static constexpr qsizetype kKeptBytes = 1024 * 1024;
    static thread_local QByteArray t_spare;
};

thread_local QByteArray KeptPlainText::t_spare;

} // namespace

Decoded<QByteArray> inflateBody(const QByteArray& compressed, qsizetype maxOut)
{
    QByteArray out;
    const QString error = inflateInto(compressed, maxOut, out);
    if (!error.isEmpty())
        return failed<QByteArray>(error);
    return Decoded<QByteArray>{std::move(out), {}};
}

bool isZlibStream(const QByteArray& body)
{
    if (body.size() < 2)
        return false;
    const unsigned cmf = static_cast<unsigned char>(body[0]);
    const unsigned flg = static_cast<unsigned char>(body[1]);
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

namespace {

// A call's request is mostly a few hundred bytes. Resetting a deflate state clears its table of where each
// three-byte string was last seen: 64 KiB at the default memory level, as much as compressing such a body costs.
// Up to a kibibyte the body goes through a state of its own with a table of 2048 places (memory level 4), whose
// buffer of symbols still holds the whole body, so that it is compressed in one block as before: the same fastest
// level, window and header; only a string that the smaller table loses may be sent as literals instead of a match.
constexpr qsizetype kSmallBodyBytes = 1024;

QByteArray deflateSmallBody(const QByteArray& plain)
{
    thread_local Deflater d(4);
    return d.ready ? d.compress(plain) : deflateBody(plain);
}

} // namespace

QByteArray encodeRequestBody(const Request& r)
{
    const QByteArray json = encodeRequestJson(r);
    return json.size() <= kSmallBodyBytes ? deflateSmallBody(json) : deflateBody(json);
}

QByteArray encodeReplyBody(const Reply& r)
{
    return deflateBody(encodeReplyJson(r));
}

namespace {
// A body decoded by decodeJson from its JSON text, inflated first when it is deflated.
template <typename T, typename DecodeJson>
Decoded<T> decodeBody(const QByteArray& body, bool deflated, const Limits& limits, DecodeJson decodeJson)
{
    if (body.size() > limits.maxBodyBytes)
        return failed<T>(QStringLiteral("body too large"));
    if (!deflated)
        return decodeJson(body, limits);
    KeptPlainText plain;
    const QString error = inflateInto(body, limits.maxJsonBytes, plain.bytes);
    if (!error.isEmpty())
        return failed<T>(error);
    return decodeJson(plain.bytes, limits);
}
} // namespace

Decoded<Request> decodeRequestBody(const QByteArray& body, bool deflated, const Limits& limits)
{
    return decodeBody<Request>(body, deflated, limits, decodeRequestJson);
}

Decoded<Reply> decodeReplyBody(const QByteArray& body, bool deflated, const Limits& limits)
{
    return decodeBody<Reply>(body, deflated, limits, decodeReplyJson);
}

} // namespace rpc
