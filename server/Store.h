#pragma once
// The server's SQLite database through Qt Sql: one connection per thread (a QSqlDatabase may only be used by the
// thread that opened it), WAL journal so readers do not wait for the writer, the schema created and extended from
// the registry at start. Helpers bind every value; SQL text never contains a value from outside.

#include "platform/core/RpcValue.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace server {

class Registry;
struct TableDef;

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    explicit Store(const QString& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // This thread's connection, opened on first use.
    QSqlDatabase db();
    // Creates missing tables and columns and runs pending migrations; false with a reason on failure.
    bool prepareSchema(const Registry& registry, QString* error);
    // Closes every connection (call once the threads that used them are done).
    void closeAll();
    QString path() const { return m_path; }

private:
    QString m_path;
    QString m_prefix;
    QMutex m_mutex;
    QStringList m_connections;
};

// Runs one statement with its values bound in order; throws DbError on failure. The query is positioned before
// its first row.
QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {});

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// The SQL storage of a wire value in a column of the given type (dates as their wire text, Booleans as 0/1, money
// as its count of ten-thousandths in a 64-bit integer column, so that no amount is ever rounded on its way in or
// out and sums in SQL stay integer sums), and the wire value of what SQL gives back.
QVariant toSqlValue(const rpc::Value& v, FieldType type);
rpc::Value fromSqlValue(const QVariant& v, FieldType type);
QString sqlColumnType(FieldType type);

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
