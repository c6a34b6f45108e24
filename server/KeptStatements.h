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

#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace server::kept {

// How PostgreSQL plans a kept statement. For the values of each run by default: a company's size, a date range or
// the length of a page changes the best plan, and a plan made once for any values turned the dashboard's seconds
// into minutes. Once, for any values, where no value can change the plan (a handful of rows found by their keys):
// planning such a statement with a few joins costs more than running it. SQLite plans a statement once anyway.
// Either, for a statement that finds a row or two by their keys and is planned the same whatever the way (the
// session and right checks that begin every call): it runs as the connection plans now, since changing the way is
// a round trip of its own, and between a call's checks and a page's details planned once that was two per call.
enum class Plan { ForValues, Once, Either };

// Runs `sql` with `values` bound in order on the kept statement of this connection (prepared on its first use).
// nullopt when no statement can be kept for it now (too many texts on the connection, or the text in use by too
// many queries at once): the caller prepares one of its own. Throws DbError when the statement fails; a kept
// statement that failed is dropped, so the next use prepares it afresh.
std::optional<QSqlQuery> run(QSqlDatabase& db, const QString& sql, const QVariantList& values,
                             Plan plan = Plan::ForValues);

// SQLite: the statement the driver prepared under `query`, or nullptr (another driver, or a connection closed since).
sqlite3_stmt* sqliteStatement(const QSqlQuery& query);
// SQLite: a value of the statement's current row as the driver gives it: an integer as a 64-bit integer, a real as a
// double, a text as its characters, a blob as its bytes and NULL as a null text.
QVariant sqliteValue(sqlite3_stmt* stmt, int column);

// A read of a batch: a SELECT and its values, bound in order.
struct Read {
    QString sql;
    QVariantList values;
};

// PostgreSQL: reads that need nothing of each other's rows, sent in one round trip. A round trip to the database
// costs a few tenths of a millisecond in wake-ups alone, more than a short read by its keys takes to run. Each read
// is a statement prepared once per connection, as run's are (its PREPARE goes with its first use), and the batch
// asks for its way of planning for itself alone ("SET LOCAL"), so the connection's way does not change. The rows
// of a read are read before the next one is asked for.
class Together {
public:
    // Sends the reads; throws DbError when the batch cannot be sent.
    Together(QSqlDatabase& db, const std::vector<Read>& reads, Plan plan);
    ~Together();
    Together(const Together&) = delete;
    Together& operator=(const Together&) = delete;
    // The rows of the next read, in the order given (the one before it ends). Throws DbError when that read failed.
    QSqlQuery next();

    struct Sent;

private:
    std::shared_ptr<Sent> m_sent;
};

// Puts the connection back to planning for values before a transaction begins on it. The connection's way of planning
// changes only outside transactions (a rollback would undo the change unseen), so every statement of a transaction
// is planned for its values.
void beforeTransaction(QSqlDatabase& db);

// Forgets the kept statements of a connection of this thread (before it is closed or opened again).
void forget(const QString& connectionName);

} // namespace server::kept
