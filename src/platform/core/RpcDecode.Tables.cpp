// The reader's fast paths: a table in the form the writer writes it, read straight into its columns, and a file's
// bytes read from their base64 text without a text in between.

#include "platform/core/RpcParser_p.h"

#include <string_view>

namespace rpc::wirejson {

namespace {

// Accepts only the base64 alphabet and the '=' padding byte. A backslash escape, a space or any
// other byte ends the scan, and the text then goes to the general reader.
bool isBase64Byte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
           || c == '=';
}

} // namespace

// Reads a quoted base64 text that must be the last member of its object, and decodes it in one
// step. Every miss leaves m_p at the opening quote and returns nullopt, so the caller can read the
// same bytes the general way. On success m_p ends past the object's closing brace.
std::optional<Value> Parser::quickBytes()
{
    // At the value limit this path steps aside and leaves that check to the general reader.
    if (m_p >= m_end || *m_p != '"' || m_values >= m_limits.maxValues)
        return std::nullopt;
    const char* const first = m_p + 1;
    const char* last = first;
    while (last < m_end && isBase64Byte(*last))
        ++last;
    if (last >= m_end || *last != '"')
        return std::nullopt;
    // Remembered so that each bail-out after m_p has moved puts it back on the opening quote.
    const char* const at = m_p;
    m_p = last + 1;
    skipSpace();
    // Only a text that closes its object is taken here. In {"$bytes":"AQI=","x":1} another member
    // follows, so m_p goes back to the quote and nothing is decoded.
    if (m_p >= m_end || *m_p != '}') {
        m_p = at;
        return std::nullopt;
    }
    // Wraps the parser's own buffer without copying; it is used only before this function returns.
    const QByteArray text = QByteArray::fromRawData(first, last - first);
    // Any text the decoder rejects (bad padding, wrong length) makes this a miss rather than an
    // error, and the general reader meets it again.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        m_p = at;
        return std::nullopt;
    }
    // Steps over the '}' that closes the tagged object.
    ++m_p;
    ++m_values; // the text, as parseValue counts it
    return Value(std::move(decoded.decoded));
}

// Tries the fixed table layout and, on any miss, restores the position, the value count and the
// error. The general reader then starts over at the same byte, so a table written differently
// still decodes, only more slowly.
std::optional<Value> Parser::quickTable(int depth)
{
    const char* start = m_p;
    const qsizetype values = m_values;
    std::optional<Value> t = readQuickTable(depth);
    if (!t) {
        m_p = start;
        m_values = values;
        m_error.clear(); // a fault met here is found again, in its turn, by the general reader
    }
    return t;
}

// Matches one quoted member name byte for byte; N - 1 drops the literal's terminating NUL. On
// success m_p stands past the colon and the spaces after it. An escaped name or a name in another
// order fails here and goes to the general path.
template <size_t N>
bool Parser::memberName(const char (&quoted)[N])
{
    skipSpace();
    constexpr qsizetype n = qsizetype(N - 1);
    if (m_end - m_p < n || std::memcmp(m_p, quoted, size_t(n)) != 0)
        return false;
    m_p += n;
    skipSpace();
    if (m_p >= m_end || *m_p != ':')
        return false;
    ++m_p;
    skipSpace();
    return true;
}

// Nesting is counted as the table object at depth + 1, the fields and rows arrays at depth + 2,
// and each field or row at depth + 3. On success both closing braces have been consumed.
std::optional<Value> Parser::readQuickTable(int depth)
{
    // A table repeats its texts from row to row.
    if (!m_interned) {
        // The store of interned texts is taken from t_spareInterned when one is there, and emptied
        // by forget; otherwise a new one is made.
        m_interned = std::move(t_spareInterned);
        if (m_interned)
            m_interned->forget();
        else
            m_interned = std::make_unique<InternedTexts>();
    }
    // {"fields": [ {field}, … ], "rows": [ [cells], … ] }
    if (!countValue() || depth + 1 > m_limits.maxDepth || !punct('{') || !memberName("\"fields\""))
        return std::nullopt;
    // Counts the fields array itself against the value and depth limits.
    if (!countValue() || depth + 2 > m_limits.maxDepth || !punct('['))
        return std::nullopt;
    Table t;
    // The fields are gathered first, so that the table's list is made once at its length.
    QVarLengthArray<Field, 32> fields;
    // An empty "[]" is allowed; the table then has no columns.
    if (!punct(']')) {
        do {
            if (!readQuickField(depth + 3, fields))
                return std::nullopt;
        } while (punct(','));
        if (!punct(']'))
            return std::nullopt;
    }
    t.fields.reserve(fields.size());
    for (Field& f : fields)
        t.fields.append(std::move(f));
    // The rows must follow the fields directly after a comma.
    if (!punct(',') || !memberName("\"rows\"") || !countValue() || depth + 2 > m_limits.maxDepth || !punct('['))
        return std::nullopt;
    const qsizetype cols = t.fields.size();
    // Rows are capped so that rows * columns stays within maxTableCells: 4 194 304 cells over 8
    // columns allows 524 288 rows. With no columns, each row must be empty and only countValue
    // bounds how many there are.
    const qsizetype mostRows = cols > 0 ? m_limits.maxTableCells / cols : std::numeric_limits<qsizetype>::max();
    // The column types are copied out once, so looking up each cell's type is an index into a
    // small array.
    QVarLengthArray<FieldType, 64> types;
    for (const Field& f : std::as_const(t.fields))
        types.append(f.type);
    if (!punct(']')) {
        do {
            if (!countValue() || depth + 3 > m_limits.maxDepth || t.rows.size() >= mostRows || !punct('['))
                return std::nullopt;
            // Each cell is made in its place at the end of the row.
            QList<Value> row;
            row.reserve(cols);
            if (!punct(']')) {
                do {
                    // A cell beyond the last column fails here, before types[row.size()] could
                    // index past the end.
                    if (row.size() >= cols)
                        return std::nullopt;
                    skipSpace();
                    const FieldType type = types[row.size()];
                    // A quoted cell in a column that isTextType accepts is read straight as text.
                    if (m_p < m_end && *m_p == '"' && isTextType(type)) {
                        // A text in a text column, most of a table's cells: read here, without quickCell's call.
                        QString text;
                        if (!countValue() || !readString(text))
                            return std::nullopt;
                        row.emplaceBack(std::move(text));
                    } else if (!quickCell(depth + 3, type, row)) {
                        return std::nullopt;
                    }
                } while (punct(','));
                if (!punct(']'))
                    return std::nullopt;
            }
            // A short row fails as well: [1] in a two-column table sends the whole table to the
            // general reader.
            if (row.size() != cols)
                return std::nullopt;
            t.rows.append(std::move(row));
        } while (punct(','));
        if (!punct(']'))
            return std::nullopt;
    }
    // The table's object, then the tagged value's.
    if (!punct('}') || !punct('}'))
        return std::nullopt;
    return Value(std::move(t));
}

// Reads one field as {"name": text, "type": word} with an optional "size" after them, in exactly
// that order. The name must be non-empty and the type known. The size must be an unsigned integer
// from 0 to 1048576. Names already present, compared case-insensitively, are refused, and the
// count stays within maxTableFields.
bool Parser::readQuickField(int depth, QVarLengthArray<Field, 32>& fields)
{
    if (!countValue() || depth > m_limits.maxDepth || !punct('{') || !memberName("\"name\""))
        return false;
    if (!countValue() || m_p >= m_end || *m_p != '"')
        return false;
    QString name;
    if (!readString(name) || name.isEmpty() || !punct(',') || !memberName("\"type\""))
        return false;
    if (!countValue() || m_p >= m_end || *m_p != '"')
        return false;
    // Type names are plain lower-case words: compared as bytes.
    const char* typeStart = ++m_p;
    while (m_p < m_end && *m_p >= 'a' && *m_p <= 'z')
        ++m_p;
    if (m_p >= m_end || *m_p != '"')
        return false;
    const std::optional<FieldType> type = fieldTypeOfBytes(typeStart, m_p - typeStart);
    ++m_p;
    if (!type)
        return false;
    Field field{std::move(name), *type, 0};
    if (punct(',')) {
        // The size must start with a digit, so -1 is refused before readNumber runs.
        if (!memberName("\"size\"") || !countValue() || m_p >= m_end || !(*m_p >= '0' && *m_p <= '9'))
            return false;
        const std::optional<Number> size = readNumber();
        // A float such as 10.0 is refused like an out-of-range integer.
        if (!size || size->isFloat || size->integer < 0 || size->integer > 1024 * 1024)
            return false;
        field.size = int(size->integer);
    }
    // The cap is checked before the append, so fields never holds more than maxTableFields.
    if (!punct('}') || fields.size() >= m_limits.maxTableFields)
        return false;
    // "ID" after "id" counts as a duplicate. The nested scan is bounded by the field cap.
    for (const Field& f : std::as_const(fields))
        if (f.name.size() == field.name.size() && sameFieldName(f.name, field.name))
            return false;
    fields.append(std::move(field));
    return true;
}

// A linear search over the ten names, matching length and bytes exactly: "String" or "strings"
// gives nullopt.
std::optional<FieldType> Parser::fieldTypeOfBytes(const char* p, qsizetype n)
{
    using namespace std::string_view_literals;
    static constexpr std::pair<std::string_view, FieldType> kTypes[] = {
        {"string"sv, FieldType::String},     {"memo"sv, FieldType::Memo},         {"integer"sv, FieldType::Integer},
        {"largeint"sv, FieldType::LargeInt}, {"float"sv, FieldType::Float},       {"currency"sv, FieldType::Currency},
        {"boolean"sv, FieldType::Boolean},   {"datetime"sv, FieldType::DateTime}, {"blob"sv, FieldType::Blob},
        {"guid"sv, FieldType::Guid}};
    for (const auto& [name, type] : kTypes)
        if (qsizetype(name.size()) == n && std::memcmp(name.data(), p, size_t(n)) == 0)
            return type;
    return std::nullopt;
}

// A fast path for ASCII that folds only A–Z, so "Name" and "nAME" are equal. As soon as either
// side holds a UTF-16 unit at or above 0x80, the whole pair goes to Qt's case-insensitive compare.
bool Parser::sameFieldName(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const auto* x = reinterpret_cast<const char16_t*>(a.constData());
    const auto* y = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t cx = x[i], cy = y[i];
        if (cx >= 0x80 || cy >= 0x80)
            return QStringView(a).compare(QStringView(b), Qt::CaseInsensitive) == 0;
        if (cx >= u'A' && cx <= u'Z')
            cx += 32;
        if (cy >= u'A' && cy <= u'Z')
            cy += 32;
        if (cx != cy)
            return false;
    }
    return true;
}

// Chooses a reading from the column type and the cell's first byte: texts, numbers, booleans, and
// date-times or currency in their exact tagged form. Null is accepted in any column. Everything
// else, such as a tagged text with spaces or escapes, is parsed in general and then judged by
// fitCell against the column.
bool Parser::quickCell(int depth, FieldType type, QList<Value>& row)
{
    if (m_p >= m_end)
        return false;
    const char c = *m_p;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        if (c == '"') {
            if (!countValue())
                return false;
            QString s;
            if (!readString(s))
                return false;
            row.emplaceBack(std::move(s));
            return true;
        }
        break;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
        // For example, 3 in a float column is stored as 3.0, while 2.5 in an integer column fails.
        if (c == '-' || (c >= '0' && c <= '9')) {
            if (!countValue())
                return false;
            // As fitCell takes them: an integer in any of these columns (as a float in a float column), a float
            // only in a float column.
            const std::optional<Number> n = readNumber();
            if (!n)
                return false;
            if (n->isFloat) {
                if (type != FieldType::Float)
                    return false;
                row.emplaceBack(n->floating);
            } else if (type == FieldType::Float) {
                row.emplaceBack(double(n->integer));
            } else {
                row.emplaceBack(n->integer);
            }
            return true;
        }
        break;
    case FieldType::Boolean:
        if (c == 't' || c == 'f') {
            if (!countValue())
                return false;
            if (literal("true"))
                row.emplaceBack(true);
            else if (literal("false"))
                row.emplaceBack(false);
            else
                return false;
            return true;
        }
        break;
    case FieldType::DateTime:
        // The tagged text is read in place; a text the date-time reader rejects falls through to
        // the general path below.
        if (c == '{')
            if (const auto [text, end] = taggedText("{\"$dt\":\"", depth); text)
                if (std::optional<QDateTime> dt = dateTimeFromWireLatin1(text, end - text)) {
                    row.emplaceBack(*dt);
                    // Counts the tagged object and its text, and moves m_p past the closing quote
                    // and brace.
                    return takeTagged(end);
                }
        break;
    case FieldType::Currency:
        if (c == '{')
            if (const auto [text, end] = taggedText("{\"$cur\":\"", depth); text)
                if (std::optional<Currency> cur = currencyFromWireLatin1(text, end - text)) {
                    row.emplaceBack(*cur);
                    return takeTagged(end);
                }
        break;
    default:
        break;
    }
    // Null in any column counts as one value.
    if (c == 'n') {
        if (!countValue() || !literal("null"))
            return false;
        row.emplaceBack();
        return true;
    }
    std::optional<Value> v = parseValue(depth);
    if (!v || !fitCell(type, *v))
        return false;
    row.append(std::move(*v));
    return true;
}

// Matches the exact opening bytes with no spaces, then a text free of escapes and control bytes,
// then exactly a quote and '}'. It returns the text's start and its closing quote, or two nulls.
// For {"$dt":"…"}, n is 8. It moves nothing, so a miss needs no restore. It also checks that the
// object's depth and its two values stay within the limits.
template <size_t N>
std::pair<const char*, const char*> Parser::taggedText(const char (&open)[N], int depth) const
{
    constexpr qsizetype n = qsizetype(N - 1);
    if (depth + 1 > m_limits.maxDepth || m_values + 2 > m_limits.maxValues || m_end - m_p < n + 2
        || std::memcmp(m_p, open, size_t(n)) != 0)
        return {nullptr, nullptr};
    const char* text = m_p + n;
    const char* p = text;
    while (p < m_end && *p >= 0x20 && *p != '"' && *p != '\\')
        ++p;
    if (m_end - p < 2 || p[0] != '"' || p[1] != '}')
        return {nullptr, nullptr};
    return {text, p};
}

// Always returns true, so callers can return its result directly.
bool Parser::takeTagged(const char* end)
{
    m_values += 2;
    m_p = end + 2;
    return true;
}

} // namespace rpc::wirejson
