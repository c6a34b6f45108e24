#pragma once
// Statements prepared once per connection and kept (the store's reads and writes with values go through here).
//
// Preparing is a good part of a short read's cost: SQLite parses and plans the text again (a tenth of a millisecond
// for a statement of a document list), and PostgreSQL turns a statement prepared for one use into three round
// trips (PREPARE, EXECUTE, DEALLOCATE). A statement is therefore prepared once per connection and kept. The caller
// gets a query over the kept one and the kept statement is lent to it alone: when the caller's last copy of the
// query goes, the statement is reset and can be lent again. The reset matters on SQLite: a statement not run to its
// end keeps its connection on the snapshot it read, and a write transaction begun later on that connection could
// not take the write lock once another connection had committed.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>

namespace server::kept {

// Runs `sql` with `values` bound in order on the kept statement of this connection (prepared on its first use).
// nullopt when no statement can be kept for it now (too many texts on the connection, or the text in use by too
// many queries at once): the caller prepares one of its own. Throws DbError when the statement fails; a kept
// statement that failed is dropped, so the next use prepares it afresh.
std::optional<QSqlQuery> run(QSqlDatabase& db, const QString& sql, const QVariantList& values);

// Forgets the kept statements of a connection of this thread (before it is closed or opened again).
void forget(const QString& connectionName);

} // namespace server::kept
