#pragma once
// The real platform server in the test process: a temporary database, a free loopback port, fault injection
// switched on, seeded per test; and a tiny blocking client (HTTP on the calling thread + the wire codec) to call it.
//
//     testsupport::ServerFixture srv;
//     srv.options().registerAreas = [](server::Registry& r) { r.addTable(…); r.allowUpdate(…); };
//     ASSERT_TRUE(srv.start());
//     auto acc = srv.addAccount(u"3100000001"_s, u"keepr"_s, u"pw-1"_s);
//     const QString key = srv.login(acc);
//     rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s, {{u"BusinessName"_s, …}, {u"SessionKey"_s, key}});
//     EXPECT_EQ(srv.count(u"OIDD"_s), 1);
//     srv.faults().failNextCalls(1, u"E0001"_s);

#include "platform/core/RpcCodec.h"
#include "server/PlatformServer.h"
#include "tests/support/TimeScale.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

// A plain call over HTTP, as a test's own minimal client: one POST, the reply decoded, or the transport error.
struct RawResult {
    std::optional<rpc::Reply> reply;   // empty on a transport failure or an undecodable body
    QString transportError;            // set when no reply came
    int httpStatus = 0;
    QByteArray body;                   // as it came (a notification's answer has none)
};

RawResult postCall(const QString& baseUrl, const QString& module, const rpc::Request& request, int timeoutMs = 15000);
// The same with a hand-made body (hostile input); `deflated` sets Content-Encoding.
RawResult postBody(const QString& baseUrl, const QString& module, const QByteArray& body, bool deflated,
                   int timeoutMs = 15000);
// GET of a static path; the body, or nullopt with the HTTP status in *status.
std::optional<QByteArray> getPath(const QString& baseUrl, const QString& path, int* status = nullptr);

// The engine under a test server: the server's own tests run on both.
enum class Database { SQLite, PostgreSQL };
// "SQLite" / "PostgreSQL", for parameterised test names.
std::string databaseName(Database d);
// Where a test's database lives: `file` in `dir` for SQLite, a new database of the private test cluster for
// PostgreSQL. Empty, with the reason in `error`, when the cluster cannot give one.
QString databaseLocation(Database d, const QTemporaryDir& dir, const QString& file, QString* error);

// Runs a parameterised suite (TEST_P, GetParam() a Database) on SQLite and on PostgreSQL.
#define ORVANE_ON_BOTH_DATABASES(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Db, Suite,                                                                            \
                             ::testing::Values(testsupport::Database::SQLite, testsupport::Database::PostgreSQL), \
                             [](const auto& info) { return testsupport::databaseName(info.param); })

class ServerFixture {
public:
    struct Options {
        Database database = Database::SQLite;                 // PostgreSQL: a new database of the test cluster
        bool demo = false;                                    // the --demo data
        std::function<void(server::Registry&)> registerAreas; // extra tables, businesses, allow-lists
        int passwordIterations = 1000;                        // fast hashes in tests
        int sessionIdleSeconds = 3600;
        bool quiet = true;                                    // false: log each call as the program does
        int loginFailuresBeforeLock = 1000;                   // tests of refused logins are not paused
        int registrationsPerAddress = 1000;                   // every test calls from the same address
        int registrationUploadsPerAddress = 1000;
        bool recordCalls = true; // false: the server keeps no list of its calls and injects no faults, as it runs
    };

    struct Account {
        QString corpGuid;
        QString corpAccount;
        QString userGuid;
        QString userAccount;
        QString password;
    };

    ServerFixture();
    ~ServerFixture();
    ServerFixture(const ServerFixture&) = delete;
    ServerFixture& operator=(const ServerFixture&) = delete;

    Options& options() { return m_options; }
    // Starts the server (again, after stop(), on the same port and database).
    bool start();
    // Starts the server on the --demo data in `database`.
    bool startDemo(Database database);
    void stop();
    bool isRunning() const { return m_server && m_server->isRunning(); }

    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString baseUrl() const;
    QString appKey() const;
    QString filesDir() const;
    // The server's --db: the SQLite file or the PostgreSQL connection text.
    QString dbLocation() const { return m_location; }
    server::PlatformServer& server() { return *m_server; }
    server::FaultInjector& faults() { return m_server->faults(); }
    server::SessionManager& sessions() { return m_server->sessions(); }

    // ---- seeding and assertions on stored rows (this thread's own connection) ---------------------------------
    QSqlDatabase db();
    void exec(const QString& sql, const QVariantList& values = {});
    // COUNT(*) of a table with an optional WHERE clause (values bound).
    int count(const QString& table, const QString& where = {}, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // A company (made when its account is new) with one login user; rights are right ids.
    Account addAccount(const QString& corpAccount, const QString& userAccount, const QString& password,
                       const QStringList& rights = {}, const QString& corpName = {});

    // ---- calls ------------------------------------------------------------------------------------------------
    rpc::Reply call(const QString& module, const QString& method, const rpc::Record& params,
                    const rpc::Value& id = rpc::Value());
    // GetData of a business with its parameter lines (joined with CR LF), under a session key.
    rpc::Reply getData(const QString& business, const QStringList& lines, const QString& sessionKey);
    // Dataset<n> of an answer; an empty table when the answer has none.
    static rpc::Table dataset(const rpc::Record& answer, int n);
    rpc::Record loginRecord(const Account& a, bool binding = false);
    // The session key of a successful login; empty when refused.
    QString login(const Account& a, bool binding = false);
    // The session key of the demo workshop's user "lihua"; empty when refused.
    QString loginDemoUser();

private:
    Options m_options;
    QTemporaryDir m_dir;
    std::unique_ptr<server::PlatformServer> m_server;
    QString m_location;
    int m_port = 0;
    std::atomic<int> m_callCounter{0}; // race tests call from several threads
};

// A cell of a result table as the tests compare it (money as its exact text), "<missing>" when the table has no such
// column or row; and all the cells of a column.
QString cell(const rpc::Table& t, int row, QStringView field);
QStringList column(const rpc::Table& t, QStringView field);

} // namespace testsupport
