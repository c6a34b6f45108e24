/*
 * Converts between the wire's Values and a MemTable's QVariant cells, one cell by its field type,
 * and uses that to copy whole tables and change logs in both directions. The two row helpers shape
 * every row to exactly the field count, so later code can index any row by field. The change-log
 * functions pass the actions unchanged and convert only the row images.
 */
#include "platform/core/RpcTable.h"

#include <climits>

namespace rpc {

Value cellToValue(FieldType type, const QVariant& cell)
{
    // Null wins over type: an invalid or null cell is a null Value for every field type.
    if (!cell.isValid() || cell.isNull())
        return Value();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        return Value(cell.toString());
    case FieldType::Integer:
    case FieldType::LargeInt:
        return Value(qint64(cell.toLongLong()));
    case FieldType::Float:
        return Value(cell.toDouble());
    case FieldType::Currency:
        // A cell that already holds a Money is kept exactly. Any other cell goes through its
        // double, and becomes null when Money::fromDouble gives nothing.
        if (cell.canConvert<Money>() && cell.metaType() == QMetaType::fromType<Money>())
            return Value(cell.value<Money>());
        if (auto m = Money::fromDouble(cell.toDouble()))
            return Value(*m);
        return Value();
    case FieldType::Boolean:
        return Value(cell.toBool());
    case FieldType::DateTime:
        // An unreadable date-time cell is sent as null, not as an invalid date-time.
        return cell.toDateTime().isValid() ? Value(cell.toDateTime()) : Value();
    case FieldType::Blob:
        return Value(cell.toByteArray());
    }
    // Reached only for a FieldType value the switch does not name.
    return Value();
}

QVariant valueToCell(FieldType type, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return QVariant();
    case Value::Type::Text:
        return value.text();
    case Value::Type::Integer:
        // The table converts to its field's own type (and refuses what does not fit) when it loads the row.
        return type == FieldType::Integer && value.integer() >= INT_MIN && value.integer() <= INT_MAX
                   ? QVariant(int(value.integer()))
                   : QVariant(qlonglong(value.integer()));
    case Value::Type::Boolean:
        return value.boolean();
    case Value::Type::Float:
        return value.floatValue();
    case Value::Type::DateTime:
        return value.dateTime();
    case Value::Type::Currency:
        return QVariant::fromValue(value.currency());
    case Value::Type::Bytes:
        return value.bytes();
    // Error, Record, Array and Table values have no cell form and load as null.
    default:
        return QVariant();
    }
}

namespace {
QList<RowValues> cellsOf(const Table& t)
{
    QList<RowValues> rows;
    rows.reserve(t.rows.size());
    for (const auto& r : t.rows) {
        RowValues cells;
        cells.reserve(t.fields.size());
        for (qsizetype c = 0; c < t.fields.size(); ++c)
            cells.append(valueToCell(t.fields[c].type, c < r.size() ? r[c] : Value()));
        rows.append(std::move(cells));
    }
    return rows;
}

QList<QList<Value>> valuesOf(const FieldDefs& fields, const QList<RowValues>& rows)
{
    QList<QList<Value>> out;
    out.reserve(rows.size());
    for (const auto& r : rows) {
        QList<Value> cells;
        cells.reserve(fields.size());
        for (qsizetype c = 0; c < fields.size(); ++c)
            cells.append(cellToValue(fields[c].type, c < r.size() ? r[c] : QVariant()));
        out.append(std::move(cells));
    }
    return out;
}
} // namespace

void tableToMemTable(const Table& source, MemTable& target)
{
    // Both loadFrom and first() run while controls are held back, and they are released only after
    // both.
    target.disableControls();
    target.loadFrom(source.fields, cellsOf(source));
    target.first();
    target.enableControls();
}

Table memTableToTable(const MemTable& source)
{
    Table t;
    t.fields = source.fieldDefs();
    QList<RowValues> rows;
    // Rows are read by position in the order the MemTable presents them now.
    for (int r = 0; r < source.recordCount(); ++r)
        rows.append(source.rowValues(r));
    t.rows = valuesOf(t.fields, rows);
    return t;
}

Value changeLogToDelta(const ChangeLog& log)
{
    Delta d;
    d.actions = log.actions;
    d.images.fields = log.fields;
    // Row images are turned into wire values by the log's own field types, not the MemTable's.
    d.images.rows = valuesOf(log.fields, log.rows);
    return deltaToValue(d);
}

std::optional<ChangeLog> changeLogFromDelta(const Value& delta, QString* error)
{
    std::optional<Delta> d = deltaFromValue(delta, error);
    if (!d)
        return std::nullopt;
    ChangeLog log;
    log.actions = d->actions;
    log.fields = d->images.fields;
    log.rows = cellsOf(d->images);
    return log;
}

} // namespace rpc
