#include "platform/core/RpcCodec.h"

#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <zlib.h>

#include <cmath>
#include <limits>

namespace rpc {

// ============================================================================================================
// Encoding
// ============================================================================================================

namespace {

void writeString(QByteArray& out, QStringView s)
{
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void writeFloat(QByteArray& out, double d)
{
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    QByteArray s = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    // A float always shows that it is one, so the reader keeps integers and floats apart.
    if (!s.contains('.') && !s.contains('e') && !s.contains('E'))
        s += ".0";
    out += s;
}

void writeValue(QByteArray& out, const Value& v);

void writeTagged(QByteArray& out, const char* tag, const QString& text)
{
    out += "{\"";
    out += tag;
    out += "\":";
    writeString(out, text);
    out += '}';
}

void writeTable(QByteArray& out, const Table& t)
{
    out += "{\"$table\":{\"fields\":[";
    for (qsizetype i = 0; i < t.fields.size(); ++i) {
        const Field& f = t.fields[i];
        if (i)
            out += ',';
        out += "{\"name\":";
        writeString(out, f.name);
        out += ",\"type\":";
        writeString(out, fieldTypeName(f.type));
        if (f.size > 0 || f.type == FieldType::String || f.type == FieldType::Guid) {
            out += ",\"size\":";
            out += QByteArray::number(f.size > 0 ? f.size : (f.type == FieldType::Guid ? 36 : 0));
        }
        out += '}';
    }
    out += "],\"rows\":[";
    for (qsizetype r = 0; r < t.rows.size(); ++r) {
        if (r)
            out += ',';
        out += '[';
        const auto& row = t.rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c)
                out += ',';
            writeValue(out, row[c]);
        }
        out += ']';
    }
    out += "]}}";
}

void writeRecord(QByteArray& out, const Record& rec)
{
    out += '{';
    bool first = true;
    for (const auto& [name, value] : rec.entries()) {
        if (!first)
            out += ',';
        first = false;
        writeString(out, name);
        out += ':';
        writeValue(out, value);
    }
    out += '}';
}

void writeValue(QByteArray& out, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null:
        out += "null";
        break;
    case Value::Type::Text:
        writeString(out, v.text());
        break;
    case Value::Type::Integer:
        out += QByteArray::number(v.integer());
        break;
    case Value::Type::Boolean:
        out += v.boolean() ? "true" : "false";
        break;
    case Value::Type::Float:
        writeFloat(out, v.floatValue());
        break;
    case Value::Type::DateTime:
        if (v.dateTime().isValid())
            writeTagged(out, "$dt", dateTimeToWire(v.dateTime()));
        else
            out += "null";
        break;
    case Value::Type::Currency:
        writeTagged(out, "$cur", v.currency().toWireText());
        break;
    case Value::Type::Bytes:
        writeTagged(out, "$bytes", QString::fromLatin1(v.bytes().toBase64()));
        break;
    case Value::Type::Record:
        writeRecord(out, v.record());
        break;
    case Value::Type::Array: {
        out += '[';
        const Array& a = v.array();
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (i)
                out += ',';
            writeValue(out, a[i]);
        }
        out += ']';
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

void writeId(QByteArray& out, const Value& id)
{
    if (id.isText() || id.isInteger())
        writeValue(out, id);
    else
        out += "null";
}

} // namespace

QByteArray encodeValueJson(const Value& v)
{
    QByteArray out;
    writeValue(out, v);
    return out;
}

QByteArray encodeRequestJson(const Request& r)
{
    QByteArray out = "{\"jsonrpc\":\"2.0\",\"id\":";
    writeId(out, r.id);
    out += ",\"method\":";
    writeString(out, r.method);
    out += ",\"params\":";
    writeRecord(out, r.params);
    out += '}';
    return out;
}

QByteArray encodeReplyJson(const Reply& r)
{
    QByteArray out = "{\"jsonrpc\":\"2.0\",\"id\":";
    writeId(out, r.id);
    if (r.error) {
        out += ",\"error\":{\"code\":";
        out += QByteArray::number(r.errorCode);
        out += ",\"message\":";
        writeString(out, r.error->text);
        out += '}';
    } else {
        out += ",\"result\":";
        writeValue(out, r.result);
    }
    out += '}';
    return out;
}

// ============================================================================================================
// Compression
// ============================================================================================================

QByteArray deflateBody(const QByteArray& plain)
{
    uLongf bound = compressBound(uLong(plain.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
                             reinterpret_cast<const Bytef*>(plain.constData()), uLong(plain.size()), Z_BEST_SPEED);
    if (rc != Z_OK)
        return {};
    out.truncate(qsizetype(bound));
    return out;
}

Decoded<QByteArray> inflateBody(const QByteArray& compressed, qsizetype maxOut)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return failed<QByteArray>(QStringLiteral("cannot inflate"));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    QByteArray out;
    char chunk[64 * 1024];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            // Z_BUF_ERROR here means the input ended before the stream did.
            return failed<QByteArray>(rc == Z_BUF_ERROR ? QStringLiteral("truncated compressed body")
                                                       : QStringLiteral("malformed compressed body"));
        }
        const qsizetype got = qsizetype(sizeof(chunk) - zs.avail_out);
        if (out.size() + got > maxOut) {
            inflateEnd(&zs);
            return failed<QByteArray>(QStringLiteral("body too large"));
        }
        out.append(chunk, got);
        if (rc == Z_OK && zs.avail_in == 0 && got == 0) {
            inflateEnd(&zs);
            return failed<QByteArray>(QStringLiteral("truncated compressed body"));
        }
    }
    const bool trailing = zs.avail_in != 0;
    inflateEnd(&zs);
    if (trailing)
        return failed<QByteArray>(QStringLiteral("data after the compressed body"));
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

QByteArray encodeRequestBody(const Request& r)
{
    return deflateBody(encodeRequestJson(r));
}

QByteArray encodeReplyBody(const Reply& r)
{
    return deflateBody(encodeReplyJson(r));
}

namespace {
Decoded<QByteArray> plainBody(const QByteArray& body, bool deflated, const Limits& limits)
{
    if (body.size() > limits.maxBodyBytes)
        return failed<QByteArray>(QStringLiteral("body too large"));
    if (!deflated)
        return Decoded<QByteArray>{body, {}};
    return inflateBody(body, limits.maxJsonBytes);
}
} // namespace

Decoded<Request> decodeRequestBody(const QByteArray& body, bool deflated, const Limits& limits)
{
    Decoded<QByteArray> plain = plainBody(body, deflated, limits);
    if (!plain)
        return failed<Request>(plain.error);
    return decodeRequestJson(*plain, limits);
}

Decoded<Reply> decodeReplyBody(const QByteArray& body, bool deflated, const Limits& limits)
{
    Decoded<QByteArray> plain = plainBody(body, deflated, limits);
    if (!plain)
        return failed<Reply>(plain.error);
    return decodeReplyJson(*plain, limits);
}

} // namespace rpc
