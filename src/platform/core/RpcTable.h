#pragma once
// Between the wire's tables and the in-memory table: a reply's result table copied into a MemTable (column
// definitions first, then the rows, cursor on the first row) and back, and a MemTable's change log as the
// "Delta" value of UpdateData.

#include "platform/core/MemTable.h"
#include "platform/core/RpcValue.h"

#include <QVariant>

namespace rpc {

// One cell: a MemTable cell (canonical QVariant of its field type, invalid = null) and its wire value.
Value cellToValue(FieldType type, const QVariant& cell);
QVariant valueToCell(FieldType type, const Value& value);

// Replaces the MemTable's definitions and rows with the table's; display updates are held back meanwhile and the
// cursor ends on the first row. Pending changes of the MemTable are dropped (they referred to the old rows).
void tableToMemTable(const Table& source, MemTable& target);
// The rows the MemTable shows now (its filter and order applied).
Table memTableToTable(const MemTable& source);

// The change log as UpdateData's "Delta" value, and back (the decoded log has no recorder bookkeeping).
Value changeLogToDelta(const ChangeLog& log);
std::optional<ChangeLog> changeLogFromDelta(const Value& delta, QString* error = nullptr);

} // namespace rpc
