#include "server/ReplyTables.h"

#include "server/PgRows.h"
#include "server/Registry.h"
#include "server/Store.h"

#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace server {

namespace {
rpc::Field inferField(const QString& name, const QList<QVariantList>& rows, int col)
{
    for (const QVariantList& r : rows) {
        const QVariant& v = r[col];
        if (!v.isValid() || v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return {name, FieldType::LargeInt, 0};
        case QMetaType::Double:
            return {name, FieldType::Float, 0};
        case QMetaType::QByteArray:
            return {name, FieldType::Blob, 0};
        default:
            return {name, FieldType::Memo, 0};
        }
    }
    return {name, FieldType::Memo, 0};
}
} // namespace

namespace {

// The fields of a statement's result as tableFromQuery names and types them; a column neither the overrides nor the
// registry know is typed by its rows at each call (`inferred`).
struct ResolvedFields {
    QList<rpc::Field> fields;
    QList<int> inferred;
};

ResolvedFields resolveFields(QSqlQuery& query, const QSqlRecord& rec, const Registry& registry,
                             QStringView preferredTable, const QList<rpc::Field>& overrides)
{
    ResolvedFields out;
    for (int c = 0; c < rec.count(); ++c) {
        const QString name = resultColumnName(query, c);
        auto given = std::find_if(overrides.begin(), overrides.end(), [&](const rpc::Field& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (given != overrides.end()) {
            out.fields.append({given->name, given->type, given->size});
        } else if (auto col = registry.columnType(name, preferredTable)) {
            out.fields.append({name, col->type, col->size});
        } else {
            out.fields.append({name, FieldType::Memo, 0});
            out.inferred.append(c);
        }
    }
    return out;
}

// The same statement read for the same table with the same overrides has the same fields: looked up once per thread
// (the look-up goes through every table of the registry for a name none of them has, and on PostgreSQL through the
// statement's text for each column's spelling).
// Found by the statement's text as it is (shared with the kept statement, not copied into a key of its own); a text
// read for other tables or overrides has an entry for each.
const ResolvedFields& fieldsOf(QSqlQuery& query, const QSqlRecord& rec, const Registry& registry,
                               QStringView preferredTable, const QList<rpc::Field>& overrides)
{
    struct Entry {
        quint64 schema = 0;
        QString table;
        QList<rpc::Field> overrides;
        ResolvedFields fields;
    };
    constexpr size_t kMostStatements = 2048;
    thread_local std::unordered_map<QString, std::vector<Entry>> t_fields;
    const QString sql = query.lastQuery();
    auto it = t_fields.find(sql);
    if (it == t_fields.end()) {
        if (t_fields.size() >= kMostStatements)
            t_fields.clear();
        it = t_fields.try_emplace(sql).first;
    }
    for (const Entry& e : it->second)
        if (e.schema == registry.schemaSerial() && e.table == preferredTable && e.overrides == overrides
            && e.fields.fields.size() == rec.count())
            return e.fields;
    std::erase_if(it->second, [&](const Entry& e) {
        return e.schema == registry.schemaSerial() && e.table == preferredTable && e.overrides == overrides;
    });
    it->second.push_back({registry.schemaSerial(), preferredTable.toString(), overrides,
                          resolveFields(query, rec, registry, preferredTable, overrides)});
    return it->second.back().fields;
}

} // namespace

namespace {

// The SQLite statement under a forward-only query, or nullptr.
sqlite3_stmt* sqliteStatement(const QSqlQuery& query)
{
    return query.isForwardOnly() ? kept::sqliteStatement(query) : nullptr;
}

// A cell of the statement's current row as fromSqlValue makes it of the value the driver would give (an integer as
// a 64-bit integer, a real as a double, a text as its characters, a blob as its bytes), without that value. A text
// cell keeps the bytes SQLite gives in `texts`, to be written to the wire as they are.
rpc::Value sqliteCell(sqlite3_stmt* stmt, int c, FieldType type, rpc::Utf8Texts& texts)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_NULL:
        return rpc::Value();
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_column_int64(stmt, c);
        if (type == FieldType::Integer || type == FieldType::LargeInt)
            return rpc::Value(i);
        return fromSqlValue(QVariant(i), type);
    }
    case SQLITE_FLOAT:
        return fromSqlValue(QVariant(sqlite3_column_double(stmt, c)), type);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        const QByteArrayView bytes(text, sqlite3_column_bytes(stmt, c));
        const bool isText = type == FieldType::String || type == FieldType::Memo || type == FieldType::Guid;
        if (isText && !bytes.isEmpty())
            if (std::optional<rpc::Utf8Text> kept = texts.add(bytes))
                return rpc::Value(std::move(*kept));
        QString s = QString::fromUtf8(bytes);
        if (isText)
            return rpc::Value(std::move(s));
        return fromSqlValue(QVariant(std::move(s)), type);
    }
    default: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, c));
        return fromSqlValue(QVariant(QByteArray(blob, sqlite3_column_bytes(stmt, c))), type);
    }
    }
}

// The wire type of a value SQLite holds where its column's is known from no table (inferField's of the driver's value).
FieldType storedType(sqlite3_stmt* stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return FieldType::LargeInt;
    case SQLITE_FLOAT:
        return FieldType::Float;
    case SQLITE_BLOB:
        return FieldType::Blob;
    default:
        return FieldType::Memo;
    }
}

// The driver's value of a cell read by storedType's type.
QVariant storedValue(const rpc::Value& cell)
{
    switch (cell.type()) {
    case rpc::Value::Type::Integer:
        return QVariant(cell.integer());
    case rpc::Value::Type::Float:
        return QVariant(cell.floatValue());
    case rpc::Value::Type::Bytes:
        return QVariant(cell.bytes());
    default:
        return QVariant(cell.text());
    }
}

// Types column c, whose cells were read by storedType's types, as inferField types the driver's values: by the first
// cell that is not null. A cell of another kind is made what fromSqlValue makes of its driver's value in that type.
void typeByRows(rpc::Table& t, int c)
{
    const auto kind = [](FieldType type) {
        switch (type) {
        case FieldType::LargeInt:
            return rpc::Value::Type::Integer;
        case FieldType::Float:
            return rpc::Value::Type::Float;
        case FieldType::Blob:
            return rpc::Value::Type::Bytes;
        default:
            return rpc::Value::Type::Text;
        }
    };
    FieldType type = FieldType::Memo;
    for (const QList<rpc::Value>& row : std::as_const(t.rows)) {
        const rpc::Value& cell = row[c];
        if (cell.isNull())
            continue;
        type = cell.isInteger() ? FieldType::LargeInt
               : cell.isFloat() ? FieldType::Float
               : cell.isBytes() ? FieldType::Blob
                                : FieldType::Memo;
        break;
    }
    t.fields[c] = {t.fields[c].name, type, 0};
    for (QList<rpc::Value>& row : t.rows) {
        const rpc::Value& cell = std::as_const(row)[c];
        if (!cell.isNull() && cell.type() != kind(type))
            row[c] = fromSqlValue(storedValue(cell), type);
    }
}

// Reads the rows of an SQLite query from the one the driver gave on (its statement left on that row; false, reading
// nothing, when it is not so), each made by `row`. The driver would cache every row's values as variants, its texts
// converted to UTF-16 by SQLite one character at a time.
template <typename MakeRow>
bool readFromSqlite(QSqlQuery& query, sqlite3_stmt* stmt, int columns, MakeRow&& row)
{
    if (!stmt || sqlite3_data_count(stmt) != columns)
        return false;
    row();
    while (true) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
            throw DbError(QString(QStringLiteral("query failed: ") + why + QStringLiteral(" in ") + query.lastQuery())
                              .toStdString());
        }
        row();
    }
    // The driver's query is past its end now: nothing more is read from it.
    query.finish();
    return true;
}

} // namespace

rpc::Table tableFromQuery(QSqlQuery& query, const Registry& registry, QStringView preferredTable,
                          const QList<rpc::Field>& overrides)
{
    const QSqlRecord rec = query.record();
    const ResolvedFields& resolved = fieldsOf(query, rec, registry, preferredTable, overrides);
    rpc::Table t;
    t.fields = resolved.fields;
    const int columns = int(t.fields.size());
    sqlite3_stmt* stmt = sqliteStatement(query);

    // SQLite: the rows are stepped here, each value read once into its wire value; a column typed by its rows is read
    // as the kind of value SQLite holds and typed once all are read.
    QVarLengthArray<FieldType, 64> types;
    QVarLengthArray<bool, 64> byRows(columns, false);
    for (const rpc::Field& f : std::as_const(t.fields))
        types.append(f.type);
    for (int c : resolved.inferred)
        byRows[c] = true;
    rpc::Utf8Texts texts;
    const auto stepRow = [&] {
        rpc::Value* cells = t.rows.emplaceBack(columns).data();
        for (int c = 0; c < columns; ++c)
            cells[c] = sqliteCell(stmt, c, byRows[c] ? storedType(stmt, c) : types[c], texts);
    };

    if (resolved.inferred.isEmpty()) {
        // Every type is known: each value goes to the wire as it is read.
        while (query.next()) {
            if (readFromSqlite(query, stmt, columns, stepRow) || pg::readCells(query, t))
                break;
            QList<rpc::Value> cells;
            cells.reserve(columns);
            for (int c = 0; c < columns; ++c)
                cells.append(fromSqlValue(query.value(c), types[c]));
            t.rows.append(std::move(cells));
        }
        return t;
    }
    QList<QVariantList> raw;
    while (query.next()) {
        if (readFromSqlite(query, stmt, columns, stepRow)) {
            for (int c : resolved.inferred)
                typeByRows(t, c);
            return t;
        }
        if (pg::readValues(query, columns, raw))
            break;
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(query.value(c));
        raw.append(std::move(row));
    }
    for (int c : resolved.inferred)
        t.fields[c] = inferField(t.fields[c].name, raw, c);
    t.rows.reserve(raw.size());
    for (const QVariantList& r : raw) {
        QList<rpc::Value> cells;
        cells.reserve(r.size());
        for (int c = 0; c < r.size(); ++c)
            cells.append(fromSqlValue(r[c], t.fields[c].type));
        t.rows.append(std::move(cells));
    }
    return t;
}

rpc::Record okReply(const QList<rpc::Table>& datasets)
{
    rpc::Record r;
    r.set(QStringLiteral("Result"), true);
    r.set(QStringLiteral("ResultCount"), qint64(datasets.size()));
    for (qsizetype i = 0; i < datasets.size(); ++i)
        r.set(u"Dataset" + QString::number(i), datasets[i]);
    return r;
}

rpc::Table messageTable(qint64 msgId, const QString& msg)
{
    rpc::Table t;
    t.fields = {{QStringLiteral("MsgID"), FieldType::Integer, 0}, {QStringLiteral("Msg"), FieldType::String, 500}};
    t.rows = {{rpc::Value(msgId), rpc::Value(msg)}};
    return t;
}

rpc::Record failReply(const QString& message)
{
    rpc::Record r;
    r.set(QStringLiteral("Result"), false);
    r.set(QStringLiteral("Message"), message);
    return r;
}

} // namespace server
