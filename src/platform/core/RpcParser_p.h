#pragma once
// The wire's JSON reader, shared by the general reader (RpcDecode.cpp) and its fast path for tables in the
// writer's own form (RpcDecode.Tables.cpp). Private to the codec.

#include "platform/core/RpcCodec.h"
#include "platform/core/RpcWire.h"

#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rpc::wirejson {

class Parser {
public:
    Parser(const QByteArray& json, const Limits& limits) : m_p(json.constData()), m_end(json.constData() + json.size()), m_limits(limits) {}
    ~Parser()
    {
        if (m_interned)
            t_spareInterned = std::move(m_interned);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Parses exactly one JSON value with nothing but white space after it.
    std::optional<Value> parseDocument()
    {
        skipSpace();
        // Each value after the first takes two bytes at least ("1,"): only a longer document can hold too many.
        if ((m_end - m_p) / 2 + 1 > m_limits.maxValues && valuesAhead() > m_limits.maxValues)
            return fail("too many values");
        std::optional<Value> v = parseValue(0);
        if (!v)
            return std::nullopt;
        skipSpace();
        if (m_p != m_end)
            return fail("unexpected text after the value");
        return v;
    }

    QString error() const { return m_error; }

private:
    std::nullopt_t fail(const char* what)
    {
        if (m_error.isEmpty())
            m_error = QString::fromLatin1(what);
        return std::nullopt;
    }

    // fail() for a reader that answers with a bool.
    bool refuse(const char* what)
    {
        fail(what);
        return false;
    }

    // The values parseValue counts in the well-formed document ahead: the outermost one, and one more for each comma
    // and for the first element or member of each array or object that has one (texts skipped whole). Nothing is
    // made: a document of millions of tiny values ("[[],[],…]") is refused without making and freeing each of them.
    // (A malformed document, or one with another fault before its values run over, may so be refused for its number
    // of values rather than for its fault.)
    qsizetype valuesAhead() const
    {
        qsizetype n = 1;
        bool opened = false; // after '[' or '{' and white space only
        for (const char* p = m_p; p < m_end; ++p) {
            const char c = *p;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                continue;
            if (opened && c != ']' && c != '}')
                ++n;
            opened = c == '[' || c == '{';
            if (c == ',') {
                ++n;
            } else if (c == '"') {
                p = closingQuote(p + 1);
                if (p == m_end)
                    break;
            }
        }
        return n;
    }

    // The quote that ends the text starting at `from` (one not escaped by an odd number of backslashes), or m_end.
    const char* closingQuote(const char* from) const
    {
        for (const char* q = from; q < m_end; ++q) {
            q = static_cast<const char*>(std::memchr(q, '"', size_t(m_end - q)));
            if (!q)
                return m_end;
            const char* b = q;
            while (b > from && b[-1] == '\\')
                --b;
            if ((q - b) % 2 == 0)
                return q;
        }
        return m_end;
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    bool literal(const char* word)
    {
        const char* p = m_p;
        for (; *word; ++word, ++p)
            if (p >= m_end || *p != *word)
                return false;
        m_p = p;
        return true;
    }

    std::optional<Value> parseValue(int depth)
    {
        if (m_p >= m_end)
            return fail("truncated body");
        // Bytes and depth alone do not bound memory: "[[],[],…]" makes a value of every two bytes.
        if (++m_values > m_limits.maxValues)
            return fail("too many values");
        switch (*m_p) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            QString s;
            if (!readString(s))
                return std::nullopt;
            return Value(std::move(s));
        }
        case 't':
            if (literal("true"))
                return Value(true);
            break;
        case 'f':
            if (literal("false"))
                return Value(false);
            break;
        case 'n':
            if (literal("null"))
                return Value();
            break;
        default:
            if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9'))
                return parseNumber();
        }
        return fail("malformed value");
    }

    std::optional<Value> parseNumber()
    {
        const std::optional<Number> n = readNumber();
        if (!n)
            return std::nullopt;
        return n->isFloat ? Value(n->floating) : Value(n->integer);
    }

    // A JSON number: an integer, or a float when it has a point or an exponent.
    struct Number {
        bool isFloat = false;
        qint64 integer = 0;
        double floating = 0;
    };

    std::optional<Number> readNumber()
    {
        const char* start = m_p;
        bool isFloat = false;
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        if (m_p >= m_end)
            return fail("truncated number");
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        } else {
            return fail("malformed number");
        }
        if (m_p < m_end && *m_p == '.') {
            isFloat = true;
            ++m_p;
            if (m_p >= m_end || !(*m_p >= '0' && *m_p <= '9'))
                return fail("malformed number");
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            isFloat = true;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p >= m_end || !(*m_p >= '0' && *m_p <= '9'))
                return fail("malformed number");
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        }
        if (m_p - start > 400)
            return fail("number too long");
        if (!isFloat) {
            // The shape is checked above: digits with an optional minus, nothing else.
            qint64 i = 0;
            const auto [end, ec] = std::from_chars(start, m_p, i);
            if (ec != std::errc() || end != m_p)
                return fail("integer out of range");
            return Number{false, i, 0};
        }
        const QByteArray token(start, m_p - start);
        bool ok = false;
        const double d = token.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return fail("float out of range");
        return Number{true, 0, d};
    }

    bool appendUtf16(QString& out, const char* from, const char* to)
    {
        if (from == to)
            return true;
        m_utf8.resetState();
        out += m_utf8(QByteArrayView(from, to - from));
        return !m_utf8.hasError();
    }

    int hex4()
    {
        if (m_end - m_p < 4)
            return -1;
        int r = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_p++;
            r <<= 4;
            if (c >= '0' && c <= '9')
                r |= c - '0';
            else if (c >= 'a' && c <= 'f')
                r |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                r |= c - 'A' + 10;
            else
                return -1;
        }
        return r;
    }

    std::optional<QString> parseString()
    {
        QString s;
        if (!readString(s))
            return std::nullopt;
        return s;
    }

    // UTF-16 of UTF-8 text made of sequences of one to three bytes (the Basic Multilingual Plane), as QStringDecoder
    // makes it, into out; false, with out untouched, for anything else (a four-byte sequence, a malformed one, a byte
    // order mark at the start, which the decoder drops), left to the decoder.
    static bool planeFromUtf8(const char* from, qsizetype n, QString& out)
    {
        const auto* u = reinterpret_cast<const unsigned char*>(from);
        const auto* end = u + n;
        if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
            return false;
        QString text(n, Qt::Uninitialized); // never more units than bytes
        char16_t* const first = reinterpret_cast<char16_t*>(text.data());
        char16_t* d = first;
        while (u < end) {
            const unsigned c = *u;
            if (c < 0x80) {
                *d++ = char16_t(c);
                ++u;
            } else if (c < 0xC2) {
                return false; // a continuation byte, or the lead of an overlong form
            } else if (c < 0xE0) {
                if (end - u < 2 || (u[1] & 0xC0) != 0x80)
                    return false;
                *d++ = char16_t(((c & 0x1F) << 6) | (u[1] & 0x3F));
                u += 2;
            } else if (c < 0xF0) {
                if (end - u < 3 || (u[1] & 0xC0) != 0x80 || (u[2] & 0xC0) != 0x80)
                    return false;
                const unsigned cp = ((c & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
                if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                    return false; // overlong, or a surrogate
                *d++ = char16_t(cp);
                u += 3;
            } else {
                return false;
            }
        }
        text.truncate(d - first);
        out = std::move(text);
        return true;
    }

    // The text at m_p (on its opening quote) into out.
    bool readString(QString& out)
    {
        ++m_p; // opening quote
        // Most texts have no escape: they are taken in one piece, as Latin-1 when they are plain ASCII.
        const char* run = m_p;
        unsigned char seen = 0; // every byte or'ed: bit 7 set once a byte is not ASCII
#if defined(__SSE2__)
        // Sixteen bytes at a time up to the byte that ends the run, which the loop below then looks at.
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i lastControl = _mm_set1_epi8(0x1F);
        while (m_end - m_p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p));
            const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v); // 0x00..0x1F
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), control);
            const uint ends = uint(_mm_movemask_epi8(stop));
            const uint high = uint(_mm_movemask_epi8(v)); // bytes of 0x80 and above
            if (ends != 0) {
                const uint before = qCountTrailingZeroBits(ends);
                if (high & ((1u << before) - 1))
                    seen = 0x80;
                m_p += before;
                break;
            }
            if (high)
                seen = 0x80;
            m_p += 16;
        }
#endif
        while (m_p < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (kEndsRun[c])
                break;
            seen |= c;
            ++m_p;
        }
        if (m_p < m_end && *m_p == '"') {
            const char* end = m_p++;
            // A text met again (a status, a clerk, a company in every row) shares the first one's characters.
            Interned* slot = m_interned ? m_interned->slotFor(run, end - run) : nullptr;
            // (Texts are shared by copying and moving: QString's copy assignment is a call into the library.)
            if (slot && slot->body == m_interned->body && slot->size == end - run
                && std::memcmp(slot->bytes, run, size_t(end - run)) == 0) {
                out = QString(slot->text);
                return true;
            }
            if (!(seen & 0x80)) {
                out = QString::fromLatin1(run, end - run);
            } else if (!planeFromUtf8(run, end - run, out)) {
                m_utf8.resetState();
                out = m_utf8(QByteArrayView(run, end - run));
                if (m_utf8.hasError())
                    return refuse("text is not UTF-8");
            }
            if (slot) {
                slot->body = m_interned->body;
                slot->bytes = run;
                slot->size = end - run;
                slot->text = QString(out);
            }
            return true;
        }
        out.clear();
        while (true) {
            if (m_p >= m_end)
                return refuse("truncated text");
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                if (!appendUtf16(out, run, m_p))
                    return refuse("text is not UTF-8");
                ++m_p;
                return true;
            }
            if (c < 0x20)
                return refuse("control character inside a text");
            if (c != '\\') {
                ++m_p;
                continue;
            }
            if (!appendUtf16(out, run, m_p))
                return refuse("text is not UTF-8");
            ++m_p;
            if (m_p >= m_end)
                return refuse("truncated text");
            const char e = *m_p++;
            switch (e) {
            case '"':
                out += u'"';
                break;
            case '\\':
                out += u'\\';
                break;
            case '/':
                out += u'/';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                const int u = hex4();
                if (u < 0)
                    return refuse("malformed \\u escape");
                if (u >= 0xD800 && u <= 0xDBFF) {
                    if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                        return refuse("lone surrogate in text");
                    m_p += 2;
                    const int low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        return refuse("lone surrogate in text");
                    out += QChar(char16_t(u));
                    out += QChar(char16_t(low));
                } else if (u >= 0xDC00 && u <= 0xDFFF) {
                    return refuse("lone surrogate in text");
                } else {
                    out += QChar(char16_t(u));
                }
                break;
            }
            default:
                return refuse("unknown escape in text");
            }
            run = m_p;
        }
    }

    std::optional<Value> parseArray(int depth)
    {
        if (depth > m_limits.maxDepth)
            return fail("nesting too deep");
        ++m_p;
        Array a;
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return Value(std::move(a));
        }
        // The rows of a table are arrays of one length after each other at one depth: the last array's length at
        // this depth sizes the next one, up to a table's width (so no body can make room for more than it sent).
        qsizetype& hint = m_lengthAtDepth[qMin<qsizetype>(depth, kHintDepths - 1)];
        if (hint > 0 && hint <= kMaxHint)
            a.reserve(hint);
        while (true) {
            skipSpace();
            std::optional<Value> v = parseValue(depth);
            if (!v)
                return std::nullopt;
            a.append(std::move(*v));
            skipSpace();
            if (m_p >= m_end)
                return fail("truncated array");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                hint = a.size();
                return Value(std::move(a));
            }
            return fail("malformed array");
        }
    }

    std::optional<Value> parseObject(int depth)
    {
        if (depth > m_limits.maxDepth)
            return fail("nesting too deep");
        ++m_p;
        QList<Record::Entry> entries;
        // Names are unique without regard to case. A few members are compared with each other; a set keeps the
        // check linear for objects with many members.
        QSet<QString> seen;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return Value(Record());
        }
        while (true) {
            skipSpace();
            if (m_p >= m_end)
                return fail("truncated object");
            if (*m_p != '"')
                return fail("malformed object");
            std::optional<QString> name = entries.isEmpty() ? knownTag() : std::nullopt;
            if (!name)
                name = parseString();
            if (!name)
                return std::nullopt;
            skipSpace();
            if (m_p >= m_end || *m_p != ':')
                return fail("malformed object");
            ++m_p;
            skipSpace();
            if (entries.isEmpty() && *name == u"$table")
                if (std::optional<Value> t = quickTable(depth))
                    return t;
            if (entries.isEmpty() && *name == u"$bytes")
                if (std::optional<Value> b = quickBytes())
                    return b;
            std::optional<Value> v = parseValue(depth);
            if (!v)
                return std::nullopt;
            // The most frequent object is a tagged value: one member, nothing to compare or collect.
            if (entries.isEmpty() && name->startsWith(u'$')) {
                skipSpace();
                if (m_p < m_end && *m_p == '}') {
                    ++m_p;
                    return untag(*name, *v);
                }
            }
            if (entries.size() < kLinearNames) {
                for (const Record::Entry& e : std::as_const(entries))
                    if (e.first.size() == name->size() && e.first.compare(*name, Qt::CaseInsensitive) == 0)
                        return fail("duplicate name in object");
            } else {
                if (seen.isEmpty())
                    for (const Record::Entry& e : std::as_const(entries))
                        seen.insert(e.first.toCaseFolded());
                QString folded = name->toCaseFolded();
                if (seen.contains(folded))
                    return fail("duplicate name in object");
                seen.insert(std::move(folded));
            }
            entries.append({std::move(*name), std::move(*v)});
            skipSpace();
            if (m_p >= m_end)
                return fail("truncated object");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                break;
            }
            return fail("malformed object");
        }
        // An object whose only member has a name starting with "$" is a tagged value; "$" names anywhere else are
        // refused so no record can pass for one.
        if (entries.size() == 1 && entries.first().first.startsWith(u'$'))
            return untag(entries.first().first, entries.first().second);
        for (const auto& e : entries)
            if (e.first.startsWith(u'$'))
                return fail("tagged value with extra members");
        return Value(Record::fromUniqueEntries(std::move(entries)));
    }

    // The name of a tagged value, read without making a text for it; nullopt (nothing read) for any other name.
    std::optional<QString> knownTag()
    {
        static const QString tags[] = {QStringLiteral("$dt"), QStringLiteral("$cur"), QStringLiteral("$table"),
                                       QStringLiteral("$bytes")};
        if (m_end - m_p < 3 || m_p[1] != '$')
            return std::nullopt;
        for (const QString& tag : tags) {
            const qsizetype n = tag.size();
            if (m_end - m_p < n + 2 || m_p[n + 1] != '"')
                continue;
            bool same = true;
            for (qsizetype i = 0; i < n && same; ++i)
                same = m_p[1 + i] == char(tag[i].unicode());
            if (same) {
                m_p += n + 2;
                return tag;
            }
        }
        return std::nullopt;
    }

    // A table in the form the encoder writes it, {"fields":[{"name":…,"type":…[,"size":…]},…],"rows":[[…],…]}, up
    // to the closing brace of its tagged value, read straight into its fields and rows: no tree of records and
    // arrays in between, each cell read as its column's type, date-times and amounts from the body's bytes.
    // Anything else (members in another order or spelling, a fault, a limit reached) leaves the reader where it
    // was, with nothing counted: the general reader then reads the same table, or reports the same fault, as it
    // would have without this. What this reads is what the general reader makes of the same text, value for value.
    std::optional<Value> quickTable(int depth);

    // The text of a tagged value of bytes in the form the encoder writes it (plain base64, the object closed after
    // it), read from the body straight into the bytes it stands for: a file of a few megabytes is not made a text
    // of twice its size, and a Latin-1 copy of that, on its way. Anything else leaves the reader where it was, with
    // nothing counted: the general reader then reads the same bytes, or finds the same fault.
    std::optional<Value> quickBytes();

    // One more value counted, as parseValue counts it; false past the limit.
    bool countValue() { return ++m_values <= m_limits.maxValues; }

    // The exact bytes of a member name with its quotes and the colon after it (spaces around the colon allowed).
    template <size_t N>
    bool memberName(const char (&quoted)[N]);

    // The character c, after any white space (the writer writes none: that is tried first, in place).
    bool punct(char c)
    {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        skipSpace();
        if (m_p >= m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    // depth: that of the tagged value's object (parseObject's), as the general reader counts it.
    std::optional<Value> readQuickTable(int depth);

    // {"name": text, "type": text[, "size": integer]} at the given depth, checked as parseTable checks a field.
    bool readQuickField(int depth, QVarLengthArray<Field, 32>& fields);

    static std::optional<FieldType> fieldTypeOfBytes(const char* p, qsizetype n);

    // Table::fieldIndex's comparison (letter case ignored, one UTF-16 unit against one), plain ASCII names compared
    // without the general case folding.
    static bool sameFieldName(const QString& a, const QString& b);

    // One cell (m_p on its first byte) as parseValue and fitCell make it, appended to the row: its own forms read
    // here, any other through parseValue. false for a fault or a cell its column does not take.
    bool quickCell(int depth, FieldType type, QList<Value>& row);

    // The text of a tagged value written without spaces ({"$dt":"…"}), m_p at its opening brace: its first byte and
    // its closing quote, or nullptrs when the value is not in that form, its text not plain printable ASCII without
    // escapes, or the value would pass a limit (the general reader then reads it and finds what is wrong).
    template <size_t N>
    std::pair<const char*, const char*> taggedText(const char (&open)[N], int depth) const;

    // A tagged value read by taggedText: its object and its text counted, the reader past its closing brace.
    bool takeTagged(const char* end);

    std::optional<Value> untag(const QString& tag, Value& body)
    {
        if (tag == u"$dt") {
            if (!body.isText())
                return fail("$dt is not a text");
            std::optional<QDateTime> dt = dateTimeFromWire(body.text());
            if (!dt)
                return fail("malformed $dt");
            return Value(*dt);
        }
        if (tag == u"$cur") {
            if (!body.isText())
                return fail("$cur is not a text");
            std::optional<Currency> c = currencyFromWire(body.text());
            if (!c)
                return fail("malformed $cur");
            return Value(*c);
        }
        if (tag == u"$bytes") {
            if (!body.isText())
                return fail("$bytes is not a text");
            const QByteArray latin = body.text().toLatin1();
            if (latin.size() != body.text().size())
                return fail("malformed $bytes");
            auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return fail("malformed $bytes");
            return Value(std::move(decoded.decoded));
        }
        if (tag == u"$table")
            return parseTable(body);
        return fail("unknown tag");
    }

    std::optional<Value> parseTable(Value& body)
    {
        if (!body.isRecord())
            return fail("$table is not an object");
        Record& tr = body.record();
        const Value* fields = std::as_const(tr).find(u"fields");
        Value* rows = tr.find(u"rows");
        if (tr.size() != 2 || !fields || !rows || !fields->isArray() || !rows->isArray())
            return fail("$table needs exactly fields and rows");
        if (fields->array().size() > m_limits.maxTableFields)
            return fail("table has too many fields");
        Table t;
        for (const Value& f : fields->array()) {
            if (!f.isRecord())
                return fail("table field is not an object");
            const Record& fr = f.record();
            const Value* name = fr.find(u"name");
            const Value* type = fr.find(u"type");
            const Value* size = fr.find(u"size");
            if (!name || !name->isText() || name->text().isEmpty() || !type || !type->isText())
                return fail("table field needs a name and a type");
            if (fr.size() != (size ? 3 : 2))
                return fail("table field has unknown members");
            std::optional<FieldType> ft = fieldTypeFromName(type->text());
            if (!ft)
                return fail("unknown table field type");
            Field field{name->text(), *ft, 0};
            if (size) {
                if (!size->isInteger() || size->integer() < 0 || size->integer() > 1024 * 1024)
                    return fail("table field size out of range");
                field.size = int(size->integer());
            }
            if (t.fieldIndex(field.name) >= 0)
                return fail("duplicate table field");
            t.fields.append(field);
        }
        const qsizetype cols = t.fields.size();
        if (cols > 0 && rows->array().size() > m_limits.maxTableCells / cols)
            return fail("table too large");
        // The rows are taken over as they were parsed, not copied: this value tree is the parser's own.
        Array& parsed = rows->array();
        t.rows.reserve(parsed.size());
        for (Value& r : parsed) {
            if (!r.isArray() || std::as_const(r).array().size() != cols)
                return fail("table row does not match its fields");
            Array& row = r.array();
            for (qsizetype c = 0; c < cols; ++c)
                if (!fitCell(t.fields[c].type, row[c]))
                    return fail("table cell does not match its field type");
            t.rows.append(std::move(row));
        }
        return Value(std::move(t));
    }

    static bool isTextType(FieldType type)
    {
        return type == FieldType::String || type == FieldType::Memo || type == FieldType::Guid;
    }

    static bool fitCell(FieldType type, Value& cell)
    {
        if (cell.isNull())
            return true;
        switch (type) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Guid:
            return cell.isText();
        case FieldType::Integer:
        case FieldType::LargeInt:
            return cell.isInteger();
        case FieldType::Float:
            if (cell.isInteger())
                cell = Value(double(cell.integer()));
            return cell.isFloat();
        case FieldType::Currency:
            return cell.isCurrency();
        case FieldType::Boolean:
            return cell.isBoolean();
        case FieldType::DateTime:
            return cell.isDateTime();
        case FieldType::Blob:
            return cell.isBytes();
        }
        return false;
    }

    // The bytes that end a run of plain text inside quotes: the closing quote, an escape, a control character.
    static constexpr std::array<bool, 256> kEndsRun = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 0x20; ++c)
            t[c] = true;
        t['"'] = true;
        t['\\'] = true;
        return t;
    }();
    static constexpr qsizetype kLinearNames = 16;
    static constexpr qsizetype kHintDepths = 8;
    static constexpr qsizetype kMaxHint = 1024;

    // The texts read lately, found again by their bytes in the body (which outlives the parser).
    struct Interned {
        quint32 body = 0; // the number of the body whose bytes these are
        const char* bytes = nullptr;
        qsizetype size = -1;
        QString text;
    };
    // A cache of 1024 places with one text each: the details of a page hold a few hundred different texts, and with
    // 256 places about one in eight of the texts met again had lost its place to another.
    struct InternedTexts {
        static constexpr qsizetype kLongest = 64;
        std::array<Interned, 1024> kept;
        quint32 body = 1;
        // The slot a text of these bytes is kept in; nullptr for a text too long or empty to be worth it.
        Interned* slotFor(const char* p, qsizetype n)
        {
            if (n == 0 || n > kLongest)
                return nullptr;
            quint64 h = quint64(n) * 0x9E3779B97F4A7C15ull;
            qsizetype i = 0;
            for (; i + 8 <= n; i += 8) {
                quint64 w;
                std::memcpy(&w, p + i, 8);
                h = (h ^ w) * 0xFF51AFD7ED558CCDull;
                h ^= h >> 29;
            }
            for (; i < n; ++i)
                h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001B3ull;
            h ^= h >> 32;
            return &kept[size_t(h & (kept.size() - 1))];
        }
        // Forgets the texts of an earlier body, whose bytes are gone, by numbering the next one; each slot holds on
        // to its text until it is taken for another.
        void forget()
        {
            if (++body != 0)
                return;
            for (Interned& slot : kept)
                slot.body = 0;
            body = 1;
        }
    };
    std::unique_ptr<InternedTexts> m_interned;
    // The table of a thread's last parser, for its next one: making one (tens of kilobytes) for every reply also made
    // the C library sort out its lists of freed small blocks each time, before the reply's texts were allocated.
    static inline thread_local std::unique_ptr<InternedTexts> t_spareInterned;

    qsizetype m_values = 0;
    const char* m_p;
    const char* m_end;
    const Limits& m_limits;
    QString m_error;
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    std::array<qsizetype, kHintDepths> m_lengthAtDepth{};
};

} // namespace rpc::wirejson
