#include "server/PgRows.h"

#include "server/Store.h"

#include <QSqlResult>
#include <QVarLengthArray>

#include <postgresql/libpq-fe.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace server::pg {

namespace {

// The types read here, by their numbers in PostgreSQL's catalog (pg_type).
enum : Oid {
    kBoolOid = 16,
    kByteaOid = 17,
    kNameOid = 19,
    kInt8Oid = 20,
    kInt2Oid = 21,
    kInt4Oid = 23,
    kTextOid = 25,
    kFloat4Oid = 700,
    kFloat8Oid = 701,
    kUnknownOid = 705,
    kBpcharOid = 1042,
    kVarcharOid = 1043,
    kNumericOid = 1700,
};

// What the driver makes of a column's values: a text, a Boolean, an int (smallint, integer), a 64-bit integer
// (bigint: unsigned when not negative), a double (real, double precision, numeric read as a double) or a byte
// string. Asked of the driver: every other type.
enum class Kind { Text, Boolean, Int, BigInt, Double, Bytes, Driver };

Kind kindOf(Oid type, bool numericAsDouble)
{
    switch (type) {
    case kTextOid:
    case kVarcharOid:
    case kBpcharOid:
    case kNameOid:
    case kUnknownOid:
        return Kind::Text;
    case kBoolOid:
        return Kind::Boolean;
    case kInt2Oid:
    case kInt4Oid:
        return Kind::Int;
    case kInt8Oid:
        return Kind::BigInt;
    case kFloat4Oid:
    case kFloat8Oid:
        return Kind::Double;
    case kNumericOid:
        // The driver gives a numeric as its text, or as an integer, when the query asks for that precision.
        return numericAsDouble ? Kind::Double : Kind::Driver;
    case kByteaOid:
        return Kind::Bytes;
    default:
        return Kind::Driver;
    }
}

// The type of the driver's null variant of a kind.
QMetaType nullTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return QMetaType::fromType<QString>();
    case Kind::Boolean:
        return QMetaType::fromType<bool>();
    case Kind::Int:
        return QMetaType::fromType<int>();
    case Kind::BigInt:
        return QMetaType::fromType<qlonglong>();
    case Kind::Double:
        return QMetaType::fromType<double>();
    default:
        return QMetaType::fromType<QByteArray>();
    }
}

// A number written whole by the server (nothing before or after it).
template <typename T>
std::optional<T> parsed(const char* text, int length)
{
    T value{};
    const auto [end, ec] = std::from_chars(text, text + length, value);
    if (ec != std::errc() || end != text + length)
        return std::nullopt;
    return value;
}

// A value that is not NULL as the driver's variant of it; nullopt for the driver to make (a kind read by the
// driver alone, or a number this reads otherwise than the driver might: not finite, or not written as a number).
std::optional<QVariant> variantOf(Kind kind, const char* text, int length)
{
    switch (kind) {
    case Kind::Text:
        return QVariant(QString::fromUtf8(text, length));
    case Kind::Boolean:
        return QVariant(text[0] == 't');
    case Kind::Int:
        if (const std::optional<int> i = parsed<int>(text, length))
            return QVariant(*i);
        return std::nullopt;
    case Kind::BigInt:
        if (const std::optional<qint64> i = parsed<qint64>(text, length))
            return *i < 0 ? QVariant(qlonglong(*i)) : QVariant(qulonglong(*i));
        return std::nullopt;
    case Kind::Double:
        if (const std::optional<double> d = parsed<double>(text, length); d && std::isfinite(*d))
            return QVariant(*d);
        return std::nullopt;
    case Kind::Bytes: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(out);
    }
    case Kind::Driver:
        break;
    }
    return std::nullopt;
}

// Appends the cell tableFromQuery makes of a value that is not NULL: a text or an integer of its own wire type
// straight from its characters, the rest of the driver's variant of it. False, appending nothing, when the driver
// is to make the value.
bool appendCell(QList<rpc::Value>& row, Kind kind, FieldType type, const char* text, int length,
                rpc::Utf8Texts& texts)
{
    if (kind == Kind::Text && (type == FieldType::String || type == FieldType::Memo || type == FieldType::Guid)) {
        // The connection speaks UTF-8: the text goes to the reply as the bytes libpq holds.
        if (std::optional<rpc::Utf8Text> utf8 = texts.add(QByteArrayView(text, length)))
            row.emplaceBack(std::move(*utf8));
        else
            row.emplaceBack(QString::fromUtf8(text, length));
        return true;
    }
    if ((kind == Kind::Int || kind == Kind::BigInt)
        && (type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Currency)) {
        const std::optional<qint64> i = parsed<qint64>(text, length);
        if (!i)
            return false;
        if (type == FieldType::Currency)
            row.emplaceBack(Money::fromUnits(*i));
        else
            row.emplaceBack(*i);
        return true;
    }
    const std::optional<QVariant> v = variantOf(kind, text, length);
    if (!v)
        return false;
    row.emplaceBack(fromSqlValue(*v, type));
    return true;
}

// Where the query stands: the result libpq holds its current row in, and the row's index there. A result fetched
// whole holds every row (the query's own, not forward-only, and those of kept statements and batches); a
// forward-only one of the driver's own is fetched row by row, each row a result of its own.
class Position {
public:
    Position(const QSqlQuery& query, int columns)
    {
        const QSqlResult* result = query.result();
        if (!result || query.at() < 0)
            return;
        const QVariant handle = result->handle();
        // Qt 6 names the handle after the struct behind libpq's typedef; Qt 5 named the typedef.
        if (!handle.isValid()
            || (qstrcmp(handle.typeName(), "pg_result*") != 0 && qstrcmp(handle.typeName(), "PGresult*") != 0))
            return;
        const PGresult* rows = *static_cast<PGresult* const*>(handle.constData());
        if (!rows || PQnfields(rows) != columns)
            return;
        m_count = PQntuples(rows);
        if (query.at() < m_count) {
            m_result = rows;
            m_row = query.at();
        } else if (m_count == 1) {
            m_result = rows;
        }
    }

    // nullptr: the driver is asked for the row's values.
    const PGresult* result() const { return m_result; }
    int row() const { return m_row; }

    // Moves on to the query's next row: in the same result while it holds the row, else wherever the query says.
    void next(const QSqlQuery& query, int columns)
    {
        if (m_result && m_row + 1 == query.at() && query.at() < m_count)
            ++m_row;
        else
            *this = Position(query, columns);
    }

private:
    const PGresult* m_result = nullptr;
    int m_count = 0;
    int m_row = 0;
};

// The kinds of a result's columns.
class Kinds {
public:
    Kinds(const QSqlQuery& query, int columns)
        : m_numericAsDouble(query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble), m_kinds(columns)
    {
    }
    // The kinds of the columns of `result` (looked up again for another result: one a row, row by row).
    const Kind* of(const PGresult* result)
    {
        if (result != m_of) {
            m_of = result;
            for (int i = 0; i < int(m_kinds.size()); ++i)
                m_kinds[i] = kindOf(PQftype(result, i), m_numericAsDouble);
        }
        return m_kinds.constData();
    }

private:
    bool m_numericAsDouble;
    const PGresult* m_of = nullptr;
    QVarLengthArray<Kind, 32> m_kinds;
};

// Reads the rows from the query's current one to its last, each made by `fromResult` (the row's place in libpq's
// result) or, where the query has no such place, by `fromDriver`.
template <typename FromResult, typename FromDriver>
bool readRows(QSqlQuery& query, int columns, FromResult&& fromResult, FromDriver&& fromDriver)
{
    Position at(query, columns);
    if (!at.result())
        return false;
    Kinds kinds(query, columns);
    do {
        if (at.result())
            fromResult(at, kinds);
        else
            fromDriver();
        if (!query.next())
            break;
        at.next(query, columns);
    } while (true);
    return true;
}

} // namespace

bool readCells(QSqlQuery& query, rpc::Table& table)
{
    const int columns = int(table.fields.size());
    QVarLengthArray<FieldType, 32> types;
    for (const rpc::Field& f : std::as_const(table.fields))
        types.append(f.type);
    rpc::Utf8Texts texts;
    return readRows(
        query, columns,
        [&](const Position& at, Kinds& columnKinds) {
            QList<rpc::Value> row;
            row.reserve(columns);
            const PGresult* result = at.result();
            const Kind* kinds = columnKinds.of(result);
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result, at.row(), c))
                    row.emplaceBack();
                else if (!appendCell(row, kinds[c], types[c], PQgetvalue(result, at.row(), c),
                                     PQgetlength(result, at.row(), c), texts))
                    row.emplaceBack(fromSqlValue(query.value(c), types[c]));
            }
            table.rows.append(std::move(row));
        },
        [&] {
            QList<rpc::Value> row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.emplaceBack(fromSqlValue(query.value(c), types[c]));
            table.rows.append(std::move(row));
        });
}

bool readValues(QSqlQuery& query, int columns, QList<QVariantList>& rows)
{
    return readRows(
        query, columns,
        [&](const Position& at, Kinds& columnKinds) {
            QVariantList row;
            row.reserve(columns);
            const PGresult* result = at.result();
            const Kind* kinds = columnKinds.of(result);
            for (int c = 0; c < columns; ++c) {
                const Kind kind = kinds[c];
                std::optional<QVariant> v;
                if (kind == Kind::Driver)
                    v = std::nullopt;
                else if (PQgetisnull(result, at.row(), c))
                    v = QVariant(nullTypeOf(kind), nullptr);
                else
                    v = variantOf(kind, PQgetvalue(result, at.row(), c), PQgetlength(result, at.row(), c));
                row.append(v ? std::move(*v) : query.value(c));
            }
            rows.append(std::move(row));
        },
        [&] {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.append(query.value(c));
            rows.append(std::move(row));
        });
}

} // namespace server::pg
