#pragma once
// PostgreSQL: the rows of a query read straight from the result libpq holds for it.
//
// The driver makes a variant of each value it is asked for (a virtual call or two a value through a kept
// statement's or a batch's result, the column's type looked up, a text's length counted again), and the reply
// table makes its cell of that variant. Here each value becomes its cell in one step, made as the driver's variant
// would have made it, type for type: an integer, a number (a float or a numeric, as a double), a Boolean, a byte
// string or a text; NULL as a null cell. A value of any other type (dates and times, the driver's other types) is
// asked of the driver, so every cell is the one the driver's path gives.

#include "platform/core/RpcValue.h"

#include <QList>
#include <QSqlQuery>
#include <QVariantList>

namespace server::pg {

// Reads the rows of a PostgreSQL query, from the one it stands on to its last, into `table`, each cell of the wire
// type of its field (table.fields, one per column): the cell tableFromQuery makes of the driver's value. False,
// reading nothing, when the query stands on no row of a PostgreSQL result with as many columns as the table.
bool readCells(QSqlQuery& query, rpc::Table& table);

// The same, each row as the driver's values (the variants query.value() gives), for columns typed by their rows.
bool readValues(QSqlQuery& query, int columns, QList<QVariantList>& rows);

} // namespace server::pg
