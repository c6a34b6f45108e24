#pragma once
// Query plans on the tests' and benchmarks' own connection to a store's database.

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

namespace testsupport {

// `sql` with its "?" (outside quotes) replaced by `values` in order, as SQL literals.
QString withLiterals(const QString& sql, const QVariantList& values);

// PostgreSQL: the plan made once for any values of `sql` (as a statement the server plans once runs), explained with
// `options` ("(ANALYZE, BUFFERS)" runs it) as it runs with `values`, a line a row. Empty, with `error` set, when
// PostgreSQL refused it. The connection is left planning for the values of each run, as the store opens its own.
QStringList genericPlan(QSqlDatabase db, const QString& sql, const QVariantList& values, const QString& options = {},
                        QString* error = nullptr);

} // namespace testsupport
