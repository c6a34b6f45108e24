#pragma once
// The scale benchmark's tools: SQL on the bench's own connection, timing of a call beside its floor, the client's
// transport, and the floors themselves. A failure ends the benchmark with its reason.

#include "platform/core/RpcCodec.h"
#include "server/KeptStatements.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace remote {
class HttpRpcTransport;
}

namespace scalebench {

[[noreturn]] void fail(const QString& why);

// One statement with its values bound in order, positioned before its first row.
QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
// The first column of its first row.
qint64 scalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {});

// ---- timing -------------------------------------------------------------------------------------------------------

struct Spread {
    double min = 0, median = 0, max = 0;
};

// The server's workers each have their own database connection, which prepares a statement at its first use and
// keeps it: a list call is warmed on every worker (kWarm calls) so that the runs time the server as it runs for
// days, not its first calls. (The dashboard's statements are long enough that one warm call does.)
constexpr int kWarm = 24;

// The least, the median and the most of some times (at least one).
Spread spreadOf(std::vector<double> times);
double msOf(const std::function<void()>& f);
Spread timeRuns(int runs, const std::function<void()>& f, int warm = 1);
// A call and its floor timed in turn, one run of each at a time, so that a machine that slows down or speeds up
// meanwhile (a shared host, a load on another core) weighs on both alike rather than on whichever ran then.
std::pair<Spread, Spread> timeInTurn(int runs, const std::function<void()>& ours, const std::function<void()>& floor,
                                     int warm = 1);

// ---- the calls and their floors -----------------------------------------------------------------------------------

// The client's own transport: each call is one write of the request (headers and body together), read back and
// decoded as the client reads it.
class Client {
public:
    Client(int port, QString key);
    ~Client();

    // The answer of a GetData call, whether it succeeded or was refused.
    rpc::Record post(const QString& business, const QStringList& lines);
    // The answer of a GetData call that succeeded.
    rpc::Record getData(const QString& business, const QStringList& lines);

private:
    std::unique_ptr<remote::HttpRpcTransport> m_transport;
    QString m_key;
};

// The texts of a column of an answer's first table.
QStringList columnOf(const rpc::Record& answer, const QString& field);

// A floor: the statements prepared once on the bench's own connection, each run with its values and read to the end.
// On PostgreSQL each is planned as the server plans its own statement for the same rows: a page's details, found by
// their keys, once for any values (server::kept::Plan::Once); the rest for the values of each run.
class Floor {
public:
    explicit Floor(QSqlDatabase db);
    // The connection is the store's: it is left planning as the store left it.
    ~Floor();
    void operator()(const QString& sql, const QVariantList& values,
                    server::kept::Plan plan = server::kept::Plan::ForValues);

private:
    void planAs(server::kept::Plan plan);

    QSqlDatabase m_db;
    bool m_pg = false;
    server::kept::Plan m_plan = server::kept::Plan::ForValues; // the store opens its connections planning for values
    std::unordered_map<QString, QSqlQuery> m_prepared;
    qint64 m_sink = 0;
};

// "?, ?, …" for n values.
QString marks(qsizetype n);

} // namespace scalebench
