#include "tests/support/ServerFixture.h"

#include "server/Passwords.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/TimeScale.h"
#include "server/Store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <vector>

namespace testsupport {

using namespace Qt::StringLiterals;

namespace {

struct HttpResult {
    QByteArray body;
    int status = 0;
    QString error;
};

// A blocking client on the calling thread. The toolkit's own HTTP client runs its connections on a thread of its
// own, whose hand-overs a race checker cannot see into (the toolkit is not built for it): it would report them in
// every test that calls the server.
HttpResult httpRequest(const QUrl& url, const QByteArray* postBody, bool deflated, int timeoutMs)
{
    httplib::Client client(url.host().toStdString(), url.port(80));
    const auto timeout = std::chrono::milliseconds(scaledMs(timeoutMs));
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    const std::string path =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment).toStdString();
    httplib::Headers headers;
    if (postBody && deflated)
        headers.emplace("Content-Encoding", rpc::kContentEncoding);
    const httplib::Result res =
        postBody ? client.Post(path, headers, postBody->constData(), size_t(postBody->size()), rpc::kContentType)
                 : client.Get(path, headers);
    HttpResult r;
    // No HTTP answer, or the connection broke while it came.
    if (!res) {
        r.error = QString::fromStdString(httplib::to_string(res.error()));
        return r;
    }
    r.status = res->status;
    r.body = QByteArray::fromStdString(res->body);
    return r;
}

} // namespace

RawResult postBody(const QString& baseUrl, const QString& module, const QByteArray& body, bool deflated, int timeoutMs)
{
    const HttpResult h = httpRequest(QUrl(baseUrl + module), &body, deflated, timeoutMs);
    RawResult r;
    r.httpStatus = h.status;
    r.body = h.body;
    if (!h.error.isEmpty()) {
        r.transportError = h.error;
        return r;
    }
    // The client may already have inflated the body (it asks for deflate itself).
    auto decoded = rpc::decodeReplyBody(h.body, rpc::isZlibStream(h.body));
    if (!decoded) {
        r.transportError = u"undecodable reply: "_s + decoded.error;
        return r;
    }
    r.reply = *decoded;
    return r;
}

RawResult postCall(const QString& baseUrl, const QString& module, const rpc::Request& request, int timeoutMs)
{
    return postBody(baseUrl, module, rpc::encodeRequestBody(request), true, timeoutMs);
}

std::optional<QByteArray> getPath(const QString& baseUrl, const QString& path, int* status)
{
    const HttpResult h = httpRequest(QUrl(baseUrl + path), nullptr, false, 15000);
    if (status)
        *status = h.status;
    if (h.status != 200)
        return std::nullopt;
    return h.body;
}

std::string databaseName(Database d)
{
    return d == Database::PostgreSQL ? "PostgreSQL" : "SQLite";
}

ServerFixture::ServerFixture() = default;

QString databaseLocation(Database d, const QTemporaryDir& dir, const QString& file, QString* error)
{
    if (d == Database::SQLite)
        return dir.filePath(file);
    PostgresCluster* cluster = PostgresCluster::instance(error);
    return cluster ? cluster->newDatabase(error) : QString();
}

namespace {

// A test's new database is a copy of one its server's first start made once per program run, for each engine,
// password cost and extra areas: making the schema, and seeding the demo data, anew took most of a test's time on
// PostgreSQL. The test's server starts on its copy as on a database it ran on before: it finds its schema made.
// A copy with the demo data is what a fresh seed gives, with the demo pictures of the first start's folder copied
// beside it: the test's server takes it as it is, as seeding again would add nothing to it (the demo seed's own
// tests hold it to that). A SQLite schema is made in about the time its copy takes: that one is copied only with
// the demo data.
using Areas = void (*)(server::Registry&);

struct StartedDatabase {
    Database database;
    bool demo;
    int passwordIterations;
    Areas areas;
    QString location;
    QString filesDir;
};

std::mutex g_startedMutex;
std::vector<StartedDatabase> g_started;

const StartedDatabase* startedDatabase(const ServerFixture::Options& options, Areas areas, QString* error)
{
    for (const StartedDatabase& t : g_started)
        if (t.database == options.database && t.demo == options.demo && t.passwordIterations == options.passwordIterations
            && t.areas == areas)
            return &t;
    static QTemporaryDir sqliteDir;
    const QString n = QString::number(g_started.size());
    const QString location = databaseLocation(options.database, sqliteDir, u"started-"_s + n + u".db"_s, error);
    if (location.isEmpty())
        return nullptr;
    const QString filesDir = sqliteDir.filePath(u"files-"_s + n);
    {
        server::ServerOptions o;
        o.dbPath = location;
        o.filesDir = filesDir;
        o.host = u"127.0.0.1"_s;
        o.port = 0; // a free one: the programs of a test run make theirs at the same time
        o.demo = options.demo;
        o.passwordIterations = options.passwordIterations;
        o.quiet = true;
        o.threads = 2;
        server::PlatformServer first(o);
        if (areas)
            areas(first.registry());
        if (!first.start(error))
            return nullptr;
        first.stop();
    }
    g_started.push_back({options.database, options.demo, options.passwordIterations, areas, location, filesDir});
    return &g_started.back();
}

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || (!QFile::exists(target) && !QFile::copy(file, target)))
            return false;
    }
    return true;
}

// A new database for the test's server; a new empty one when extra areas come as something other than a plain
// function (no two such can be told to be the same). A copy with the demo data names the folder of its pictures.
QString testDatabase(const ServerFixture::Options& options, const QTemporaryDir& dir, const QString& file,
                     QString* error, QString* demoFiles)
{
    const Areas* plain = options.registerAreas.target<Areas>();
    if ((options.registerAreas && !plain) || (!options.demo && options.database == Database::SQLite))
        return databaseLocation(options.database, dir, file, error);
    std::lock_guard lock(g_startedMutex);
    const StartedDatabase* started = startedDatabase(options, plain ? *plain : nullptr, error);
    if (!started)
        return {};
    const QString from = started->location;
    if (options.demo)
        *demoFiles = started->filesDir;
    if (options.database == Database::PostgreSQL) {
        PostgresCluster* cluster = PostgresCluster::instance(error);
        return cluster ? cluster->newDatabase(error, from) : QString();
    }
    const QString to = dir.filePath(file);
    // The first server closed its connections, which leaves the whole database in the file; a journal that
    // stayed goes with it.
    for (const QString& suffix : {QString(), u"-wal"_s})
        if (QFile::exists(from + suffix) && !QFile::copy(from + suffix, to + suffix)) {
            *error = u"cannot copy the started database to "_s + to + suffix;
            return {};
        }
    return to;
}

} // namespace

ServerFixture::~ServerFixture()
{
    stop();
}

bool ServerFixture::start()
{
    if (isRunning())
        return true;
    QString demoFiles;
    if (m_location.isEmpty()) {
        QString error;
        m_location = testDatabase(m_options, m_dir, u"platform.db"_s, &error, &demoFiles);
        if (m_location.isEmpty()) {
            qWarning().noquote() << "no test database:" << error;
            return false;
        }
    }
    server::ServerOptions o;
    o.dbPath = m_location;
    o.filesDir = m_dir.filePath(u"files"_s);
    o.host = host();
    o.port = m_port; // 0 the first time: a free port; afterwards the same one again
    o.demo = m_options.demo && !m_server;
    if (o.demo && !demoFiles.isEmpty()) {
        if (!copyFolder(demoFiles, o.filesDir)) {
            qWarning().noquote() << "cannot copy the demo pictures to" << o.filesDir;
            return false;
        }
        o.demoSeeded = true;
    }
    o.passwordIterations = m_options.passwordIterations;
    o.sessionIdleSeconds = m_options.sessionIdleSeconds;
    o.quiet = m_options.quiet;
    o.loginFailuresBeforeLock = m_options.loginFailuresBeforeLock;
    o.registrationsPerAddress = m_options.registrationsPerAddress;
    o.registrationUploadsPerAddress = m_options.registrationUploadsPerAddress;
    o.threads = 4;
    o.keepAliveSeconds = 1; // a stop does not wait long for a client's idle connection
    m_server.reset(); // a restart: the old instance's connections go first
    m_server = std::make_unique<server::PlatformServer>(o);
    if (m_options.registerAreas)
        m_options.registerAreas(m_server->registry());
    QString error;
    if (!m_server->start(&error)) {
        qWarning().noquote() << "test server did not start:" << error;
        return false;
    }
    m_server->faults().enable(m_options.recordCalls);
    m_port = m_server->port();
    return true;
}

void ServerFixture::stop()
{
    if (m_server)
        m_server->stop();
}

QString ServerFixture::baseUrl() const
{
    return u"http://127.0.0.1:"_s + QString::number(m_port);
}

QString ServerFixture::appKey() const
{
    return server::ServerOptions().appKey;
}

QString ServerFixture::filesDir() const
{
    return m_dir.filePath(u"files"_s);
}

QSqlDatabase ServerFixture::db()
{
    return m_server->store().db();
}

void ServerFixture::exec(const QString& sql, const QVariantList& values)
{
    // The test sets its rows up (or changes them as an operator's tool would) beside the server's calls.
    const server::SeedScope fixtureRows;
    server::exec(db(), sql, values);
}

int ServerFixture::count(const QString& table, const QString& where, const QVariantList& values)
{
    QString sql = u"SELECT COUNT(*) FROM "_s + table;
    if (!where.isEmpty())
        sql += u" WHERE "_s + where;
    return scalar(sql, values).toInt();
}

QVariant ServerFixture::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = server::exec(db(), sql, values);
    return q.next() ? q.value(0) : QVariant();
}

ServerFixture::Account ServerFixture::addAccount(const QString& corpAccount, const QString& userAccount,
                                                 const QString& password, const QStringList& rights,
                                                 const QString& corpName)
{
    Account a;
    a.corpAccount = corpAccount;
    a.userAccount = userAccount;
    a.password = password;
    const QVariant existing = scalar(u"SELECT CorpGUID FROM Corps WHERE CorpAccount = ?"_s, {corpAccount});
    if (existing.isValid() && !existing.isNull()) {
        a.corpGuid = existing.toString();
    } else {
        a.corpGuid = server::newGuid();
        const QString name = corpName.isEmpty() ? u"测试企业"_s + corpAccount : corpName;
        exec(u"INSERT INTO Corps (CorpGUID, CorpAccount, CorpName, CorpShortName, Enabled, Credate) "
             u"VALUES (?, ?, ?, ?, 1, ?)"_s,
             {a.corpGuid, corpAccount, name, name.left(6), server::nowText()});
    }
    a.userGuid = server::newGuid();
    exec(u"INSERT INTO Users (UserGUID, CorpGUID, UserAccount, PasswordHash, UserName, UserShowName, DefImeName, "
         u"Enabled, Credate) VALUES (?, ?, ?, ?, ?, ?, '', 1, ?)"_s,
         {a.userGuid, a.corpGuid, userAccount, server::hashPassword(password, m_options.passwordIterations),
          userAccount, userAccount, server::nowText()});
    for (const QString& right : rights)
        exec(u"INSERT INTO UserRights (RowID, CorpGUID, UserGUID, RightID, Enabled) VALUES (?, ?, ?, ?, 1)"_s,
             {server::newGuid(), a.corpGuid, a.userGuid, right});
    return a;
}

rpc::Reply ServerFixture::call(const QString& module, const QString& method, const rpc::Record& params,
                               const rpc::Value& id)
{
    rpc::Request req{id.isNull() ? rpc::Value(u"T"_s + QString::number(++m_callCounter) + u'-' + server::newGuid())
                                 : id,
                     method, params};
    RawResult r = postCall(baseUrl(), module, req);
    if (!r.reply)
        return rpc::Reply::failure(req.id, u"transport: "_s + r.transportError, 0);
    return *r.reply;
}

rpc::Reply ServerFixture::getData(const QString& business, const QStringList& lines, const QString& sessionKey)
{
    return call(u"/$Business"_s, u"GetData"_s,
                {{u"BusinessName"_s, business},
                 {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                 {u"SessionKey"_s, sessionKey}});
}

rpc::Table ServerFixture::dataset(const rpc::Record& answer, int n)
{
    const rpc::Value* v = answer.find(QString(u"Dataset"_s + QString::number(n)));
    return v ? v->table() : rpc::Table();
}

QString cell(const rpc::Table& t, int row, QStringView field)
{
    const qsizetype c = t.fieldIndex(field);
    if (c < 0 || row >= t.rows.size())
        return u"<missing>"_s;
    const rpc::Value& v = t.rows[row][c];
    return v.isCurrency() ? v.currency().toString() : v.toText();
}

QStringList column(const rpc::Table& t, QStringView field)
{
    QStringList out;
    for (int i = 0; i < t.rows.size(); ++i)
        out << cell(t, i, field);
    return out;
}

rpc::Record ServerFixture::loginRecord(const Account& a, bool binding)
{
    rpc::Record p{{u"corp"_s, a.corpAccount},
                  {u"user"_s, a.userAccount},
                  {u"pass"_s, a.password},
                  {u"appkey"_s, appKey()},
                  {u"code"_s, u"KH"_s}};
    if (binding)
        p.set(u"binding"_s, u"1"_s);
    const rpc::Reply r = call(u"/$System"_s, u"Login"_s, p);
    return r.isError() ? rpc::Record() : r.result.record();
}

QString ServerFixture::login(const Account& a, bool binding)
{
    const rpc::Record r = loginRecord(a, binding);
    return r.boolean(u"Result") ? r.text(u"SessionKey") : QString();
}

bool ServerFixture::startDemo(Database database)
{
    m_options.demo = true;
    m_options.database = database;
    return start();
}

QString ServerFixture::loginDemoUser()
{
    return login({demo::kCorpGuid, demo::kCorp, demo::kUserGuid, demo::kUser, demo::kUserPassword});
}

} // namespace testsupport
