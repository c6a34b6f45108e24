#pragma once
// The server's database through Qt Sql: a SQLite file (the embedded default) or a PostgreSQL database (an
// operator's server, shared by several server processes). One connection per thread (a QSqlDatabase may only be
// used by the thread that opened it); the schema is created and extended from the registry at start. Helpers bind
// every value; SQL text never contains a value from outside.
//
// Business SQL is written once in the subset both engines speak: bound values, standard joins, COALESCE, CASE,
// INSERT … ON CONFLICT, UPDATE … RETURNING, LOWER() for names compared without letter case. Where the engines
// must differ (column types, how a write transaction starts, locking the schema, field-name case) this file and
// Store.cpp say it, nowhere else.

#include "platform/core/RpcValue.h"
#include "server/KeptStatements.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace server {

class Registry;
struct StartRepair;
struct TableDef;

class DbError : public std::runtime_error {
public:
    // `sqlState`: the SQLSTATE the database gave for a failed statement, when it gave one.
    explicit DbError(const std::string& what, QString sqlState = {})
        : std::runtime_error(what), m_sqlState(std::move(sqlState))
    {
    }
    // PostgreSQL chose this transaction to give way to another (a deadlock, or a serialisation failure): nothing of
    // it stays, and the same work run again from its start can succeed.
    bool gaveWay() const
    {
        return m_sqlState == QLatin1StringView("40P01") || m_sqlState == QLatin1StringView("40001");
    }

private:
    QString m_sqlState;
};

enum class Dialect { SQLite, PostgreSQL };

class Store {
public:
    // `location`: a SQLite file, or a PostgreSQL connection as a "postgresql://user@host:port/db?k=v" URI or a
    // "host=… dbname=…" conninfo string. The password never comes from here (it would show in the process list):
    // PGPASSWORD, PGPASSFILE or "passfile=" name where libpq finds it. locationError() says what is wrong.
    explicit Store(const QString& location);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    static bool isPostgresLocation(const QString& location);
    // Empty when the location can be used; else why not.
    static QString locationError(const QString& location);

    Dialect dialect() const { return m_dialect; }
    // This thread's connection, opened on first use.
    QSqlDatabase db();
    // Creates missing tables and columns and runs pending migrations; false with a reason on failure.
    bool prepareSchema(const Registry& registry, QString* error);
    // The start repairs of the registry that make a table a statement failed on for being gone (dropped while
    // the server runs), and those repairs run in a transaction of their own (whether they ran); the failed call
    // may then run again.
    QList<const StartRepair*> repairsFor(const Registry& registry, const std::exception& failure) const;
    bool repair(const QList<const StartRepair*>& repairs);
    // Closes every connection (call once the threads that used them are done).
    void closeAll();
    // Stops the statements running on any connection of the store now, from any thread (SQLite: interrupted;
    // PostgreSQL: cancelled on the server): they fail, and the calls that ran them roll back and end. For a stop
    // that must not wait for a long query. A SQLite statement waiting for another connection's write lock gives
    // up as well (SQLite's own interruption does not reach a wait for a lock).
    void interrupt();
    // How long a SQLite statement waits for another connection's write lock before it fails.
    static constexpr int kBusyWaitMs = 10000;
    // The SQLite file, or the connection text (never holds a password).
    QString location() const { return m_location; }
    QString columnType(FieldType type) const;

    // Brings the planner's statistics up to date: at start every table, later the tables that changed much.
    // db() runs it again on one connection every kStatisticsEveryMs.
    void refreshStatistics(QSqlDatabase d, bool atStart);
    static constexpr qint64 kStatisticsEveryMs = 10 * 60 * 1000;

private:
    void refreshStatisticsWhenDue(QSqlDatabase d);

    QString m_location;
    Dialect m_dialect;
    std::atomic<qint64> m_statisticsDue{std::numeric_limits<qint64>::max()};
    QString m_prefix;
    QMutex m_mutex;
    QStringList m_connections;
    struct Interrupt {
        void* sqlite = nullptr;  // sqlite3*
        void* cancel = nullptr;  // PGcancel*
    };
    QHash<QString, Interrupt> m_interrupts;  // by connection name; under m_mutex
    // Counts interrupt(): a wait for SQLite's write lock that sees it move ends.
    std::atomic<quint64> m_interruptions{0};
    static int busyWait(void* store, int attempt);
    void forgetHandle(const QString& name);   // with m_mutex held
};

// The engine of a connection the store opened.
Dialect dialectOf(const QSqlDatabase& db);

// Runs one statement with its values bound in order; throws DbError on failure, and on a write statement outside
// a WriteTransaction (see there). The query is positioned before its first row.
QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
// The same, planned as `plan` says (see kept::Plan): Plan::Once for a statement whose plan no value can change.
QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& values, kept::Plan plan);

// The reads of one call (a page's documents, their lines, the lines' quotations …), read one after the other in the
// order added. PostgreSQL gets the reads added before the first next() in one round trip (see kept::Together), and
// those added later in one more when their turn comes; SQLite runs each as exec() does when its rows are asked for.
// So reads that need nothing of each other's rows are added first; where they do not go together (together()),
// a read may as well be added after the rows it depends on were read. Asking for the next read ends the one
// before: its rows are read first.
class ReadBatch {
public:
    // `plan`: how PostgreSQL plans the reads, as for exec().
    explicit ReadBatch(QSqlDatabase db, kept::Plan plan = kept::Plan::ForValues);
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

    // Whether the reads go to the database together: a read more then costs no round trip of its own.
    bool together() const { return m_together; }
    // A read (a SELECT) with its values.
    void add(const QString& sql, const QVariantList& values);
    // The rows of the next read, in the order added; throws DbError when it failed.
    QSqlQuery next();

private:
    QSqlDatabase m_db;
    kept::Plan m_plan;
    bool m_together = false;
    std::vector<kept::Read> m_reads;
    size_t m_next = 0;
    size_t m_sentUpTo = 0; // PostgreSQL: the reads before this one were sent
    std::unique_ptr<kept::Together> m_sent;
};

// Tests of query plans: sees each statement the store runs, and its values (empty: none), in the order they run; the
// settings and the ends of transactions among them (BEGIN, SET LOCAL, COMMIT, ROLLBACK), so a test sees what a
// statement ran with. Set it while no call runs; it is called on the threads that run the statements.
using StatementObserver = std::function<void(const QString& sql, const QVariantList& values)>;
void setStatementObserver(StatementObserver observer);

// The name of a result column as the statement wrote it. PostgreSQL folds unquoted names to lower case; the
// wire keeps the letter case the client knows ("DocEntry", not "docentry").
QString resultColumnName(const QSqlQuery& query, int column);

// SQLite: the reads of one call in one read transaction. Each statement outside a transaction is a read
// transaction of its own, and beginning and ending one takes locks that every connection of the process shares
// (the database file's and the write-ahead log's); under a few hundred clients the workers queued on them, a call
// taking them once per statement. Within the span they are taken once. The span ends before anything writes (a
// transaction begun, a statement that is not a SELECT), so a write never has to upgrade a read transaction, and
// the call goes on as it would without a span. PostgreSQL: nothing.
class ReadSpan {
public:
    explicit ReadSpan(QSqlDatabase db);
    ~ReadSpan();
    ReadSpan(const ReadSpan&) = delete;
    ReadSpan& operator=(const ReadSpan&) = delete;

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// Before work that must hold no transaction (a check of untrusted bytes: it takes a while, and no other request may
// wait on it): ends the call's read span. A transaction of the connection still open here is the caller's fault
// (DbError), so such work cannot slip inside one unnoticed.
void holdNothing(QSqlDatabase db);

// A transaction that rolls back unless committed. Inside another transaction of the same connection it is a
// savepoint, so a helper that needs "all rows or none" can use one whether or not its caller has begun one. It
// lets no write through on its own: a write statement needs a WriteTransaction around it.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    void commit();

protected:
    enum class Writes { No, Yes };
    Transaction(QSqlDatabase db, Writes writes);

private:
    void close();

    QSqlDatabase m_db;
    int m_level = 0; // 1: the outer transaction, more: a savepoint
    bool m_open = false;
    bool m_writes = false; // counted in the connection's open write transactions while open
};

// A write that decides on what it reads (a balance, a state, the lines it turns into something else). It takes
// the replay claim of the running call before anything is read, which begins the connection's write transaction
// (SQLite: the database's write lock; PostgreSQL: a resend of the same call waits on the claim), and then is a
// Transaction (a savepoint inside the claim's transaction). A refusal that leaves without commit() rolls back the
// write's own statements but keeps the claim, so the refusal is recorded as the call's answer like a success.
// Rows read to decide on are read with forUpdate() where another request could change them meanwhile.
//
// It is the only way a write statement (INSERT, UPDATE, DELETE, REPLACE) of business rows runs: exec() of one
// while no WriteTransaction is open on the connection throws DbError, so a handler that writes without taking
// its turn fails in every test that reaches it instead of racing in production. The server's own state tables
// go through execState(); the schema and the demo seed through a SchemaScope or a SeedScope.
class WriteTransaction : public Transaction {
public:
    explicit WriteTransaction(QSqlDatabase db);
};

// Write statements of the calling thread that need no WriteTransaction while the scope lives: the schema with its
// migrations, the demo seed, rows a test sets up or an operator's tool writes. Nothing else races with them (the
// schema is made under its own lock before the server listens; the seed before as well).
class UncheckedWrites {
public:
    UncheckedWrites(const UncheckedWrites&) = delete;
    UncheckedWrites& operator=(const UncheckedWrites&) = delete;

protected:
    UncheckedWrites();
    ~UncheckedWrites();
};
class SchemaScope : public UncheckedWrites {};
class SeedScope : public UncheckedWrites {};
// Takes the running call's replay claim now when it has not been taken (nothing when no call is armed).
void claimWrite(QSqlDatabase db);
// The row lock of a SELECT that a write decides on: " FOR UPDATE" (of the table `alias` when the statement joins
// others) on PostgreSQL; empty on SQLite, whose write transaction holds the database's write lock already.
QString forUpdate(const QSqlDatabase& db, const QString& alias = {});

// A lock on a name for the rest of the transaction, for a write that decides on rows that are not there (no
// other row of the company has this name yet): every write that decides on the same absence takes the same
// name first. PostgreSQL: an advisory lock of the transaction; SQLite: nothing, its write transaction holds
// the database's write lock already.
void lockName(QSqlDatabase db, const QString& name);

// The next number of a counter (document numbers and the like), correct with any number of server processes
// writing at once: the counter row is locked by the update. `start` gives the last number in use when the
// counter does not exist yet (it is called at most once per counter).
qint64 nextNumber(QSqlDatabase db, const QString& counter, const std::function<qint64()>& start);

// Gives row `id` of a company's own table (a program constant with DocNum, Credate and CorpID columns) the company's
// next code, `prefix` and six digits, unless it has one already, and its creation time unless it is set.
void assignCompanyCode(QSqlDatabase db, const QString& table, const QString& corp, const QString& id,
                       const QString& prefix);

// Milliseconds since the epoch: the time stamps of the server's own state tables (sessions, replay, throttle),
// comparable across processes and machines.
qint64 nowMs();

// ---- the replay hook ----------------------------------------------------------------------------------------------
// A call that may be retried registers here while it runs (Replay.cpp). Its first write statement claims the
// call's replay record in the same transaction as the write, so the write and its record commit together or not
// at all; a second send of the same call meets the claim and is answered from the first one's record.
struct WriteClaim {
    virtual ~WriteClaim() = default;
    // Called before the first write statement of the call, in its transaction; throws to stop the write.
    virtual void claim(QSqlDatabase db) = 0;
    bool claimed = false;
};
// Sets the claim of the calling thread's running call (nullptr: none).
void setWriteClaim(WriteClaim* claim);
// The number of transactions open on the connection (0: autocommit).
int transactionLevel(const QSqlDatabase& db);
// Begins a transaction on the connection when none is open, so that a claim and the write it guards commit
// together. Returns true when it began one (the caller then ends it with endOwnTransaction).
bool beginOwnTransaction(QSqlDatabase db);
void endOwnTransaction(QSqlDatabase db, bool commit);
// Runs one statement of the server's own state (sessions, replay, throttle): never a claim, and no
// WriteTransaction needed (those rows are written where the call is, decided by a conditional statement alone).
QSqlQuery execState(QSqlDatabase db, const QString& sql, const QVariantList& values = {},
                    kept::Plan plan = kept::Plan::ForValues);

// The SQL storage of a wire value in a column of the given type (dates as their wire text, Booleans as 0/1, money
// as its count of ten-thousandths in a 64-bit integer column, so that no amount is ever rounded on its way in or
// out and sums in SQL stay integer sums), and the wire value of what SQL gives back.
QVariant toSqlValue(const rpc::Value& v, FieldType type);
rpc::Value fromSqlValue(const QVariant& v, FieldType type);

// An amount given on the wire: a currency value, a decimal text ("12.5"), a whole number, or a float rounded to
// four decimals; nullopt for anything else. The stored form of an amount and back: compute with Money in C++ and
// bind moneyToSql, never multiply or add amounts as doubles or in SQL expressions over doubles.
std::optional<Money> moneyFromValue(const rpc::Value& v);
QVariant moneyToSql(Money m);
std::optional<Money> moneyFromSql(const QVariant& v);

// The current local time in the stored form of a date-time column.
QString nowText();
QString newGuid(); // upper case, no braces
// The same id for the same name on every run (a name-based UUID, upper case, no braces): demo rows that have no id
// of their own in the seed take one from what they are ("UserRights/<user>/<right>"), so seeding again finds them.
QString fixedGuid(const QString& name);

} // namespace server
