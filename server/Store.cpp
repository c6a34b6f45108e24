#include "server/Store.h"

#include "server/KeptStatements.h"
#include "server/Registry.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <postgresql/libpq-fe.h>
#include <sqlite3.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <thread>
#include <utility>

namespace server {

namespace {

using namespace Qt::StringLiterals;


std::atomic<int> g_storeCounter{0};

// Open transactions per connection of this thread; with the claim of the call the thread runs.
thread_local QHash<QString, int> t_levels;
thread_local WriteClaim* t_claim = nullptr;
// Open write transactions per connection of this thread, and the scopes that let writes through without one.
thread_local QHash<QString, int> t_writeLevels;
thread_local int t_uncheckedWrites = 0;

bool isPostgresDb(const QSqlDatabase& db)
{
    return db.driverName() == u"QPSQL";
}

// The connection text of a PostgreSQL location as libpq key=value pairs (the driver hands them on as they are).
struct PgConnection {
    QStringList options; // "key=value"
    QString error;
};

QString conninfoValue(const QString& v)
{
    if (!v.isEmpty() && !v.contains(u' ') && !v.contains(u'\'') && !v.contains(u'\\'))
        return v;
    QString out = u"'"_s;
    for (QChar ch : v) {
        if (ch == u'\'' || ch == u'\\')
            out += u'\\';
        out += ch;
    }
    return out + u'\'';
}

PgConnection parsePostgres(const QString& location)
{
    PgConnection c;
    const QString text = location.trimmed();
    auto add = [&c](const QString& key, const QString& value) {
        if (key.compare(u"password", Qt::CaseInsensitive) == 0) {
            c.error = u"the database password does not belong on the command line; set PGPASSWORD or use a "
                      u"password file (PGPASSFILE or passfile=)"_s;
            return;
        }
        if (!value.isEmpty())
            c.options << key + u'=' + conninfoValue(value);
    };
    if (text.startsWith(u"postgresql://") || text.startsWith(u"postgres://")) {
        QString rest = text.mid(text.indexOf(u"://") + 3);
        QString query;
        if (const qsizetype q = rest.indexOf(u'?'); q >= 0) {
            query = rest.mid(q + 1);
            rest = rest.left(q);
        }
        QString authority = rest.section(u'/', 0, 0);
        const QString dbname = rest.section(u'/', 1);
        if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
            const QString userInfo = authority.left(at);
            authority = authority.mid(at + 1);
            if (userInfo.contains(u':'))
                add(u"password"_s, u"-"_s);
            add(u"user"_s, QUrl::fromPercentEncoding(userInfo.section(u':', 0, 0).toUtf8()));
        }
        QString host = authority;
        QString port;
        // "host:port"; a bracketed IPv6 address keeps its colons.
        const qsizetype colon = authority.lastIndexOf(u':');
        if (colon >= 0 && colon > authority.lastIndexOf(u']')) {
            host = authority.left(colon);
            port = authority.mid(colon + 1);
        }
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
        add(u"host"_s, QUrl::fromPercentEncoding(host.toUtf8()));
        add(u"port"_s, port);
        add(u"dbname"_s, QUrl::fromPercentEncoding(dbname.toUtf8()));
        for (const QString& pair : query.split(u'&', Qt::SkipEmptyParts))
            add(QUrl::fromPercentEncoding(pair.section(u'=', 0, 0).toUtf8()),
                QUrl::fromPercentEncoding(pair.section(u'=', 1).toUtf8()));
        return c;
    }
    // A conninfo string: key=value pairs, values possibly quoted. Only the keys are looked at here.
    qsizetype i = 0;
    while (i < text.size() && c.error.isEmpty()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < text.size() && text[j].isSpace())
            ++j;
        QString value;
        if (j < text.size() && text[j] == u'\'') {
            for (++j; j < text.size() && text[j] != u'\''; ++j) {
                if (text[j] == u'\\' && j + 1 < text.size())
                    ++j;
                value += text[j];
            }
            ++j;
        } else {
            while (j < text.size() && !text[j].isSpace())
                value += text[j++];
        }
        add(key, value);
        i = j;
    }
    return c;
}

StatementObserver g_observer;
std::atomic<bool> g_observed{false};

void observe(const QString& sql, const QVariantList& values = {})
{
    if (g_observed.load(std::memory_order_relaxed))
        g_observer(sql, values);
}

// The connection of this thread whose read span is open (empty: none).
thread_local QString t_readSpan;

bool inReadSpan(const QSqlDatabase& db)
{
    return !t_readSpan.isEmpty() && t_readSpan == db.connectionName();
}

// A read span's BEGIN or COMMIT, kept as the statements with values are: parsing it again at every call cost more
// than running it. Whether it ran.
bool runSpanStatement(QSqlDatabase db, const QString& sql)
{
    observe(sql);
    try {
        if (kept::run(db, sql, {}))
            return true;
    } catch (const DbError&) {
        return false;
    }
    return QSqlQuery(db).exec(sql);
}

void endReadSpan(QSqlDatabase db)
{
    if (!inReadSpan(db))
        return;
    t_readSpan.clear();
    if (!runSpanStatement(db, u"COMMIT"_s))
        QSqlQuery(db).exec(u"ROLLBACK"_s);
}

bool onlyReads(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const QStringView head = QStringView(sql).mid(i, 6);
    return head.startsWith(u"SELECT", Qt::CaseInsensitive) || head.startsWith(u"WITH", Qt::CaseInsensitive);
}

bool isWriteStatement(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const QStringView head = QStringView(sql).mid(i, 7);
    return head.startsWith(u"INSERT", Qt::CaseInsensitive) || head.startsWith(u"UPDATE", Qt::CaseInsensitive)
           || head.startsWith(u"DELETE", Qt::CaseInsensitive) || head.startsWith(u"REPLACE", Qt::CaseInsensitive);
}

QSqlQuery runStatement(QSqlDatabase db, const QString& sql, const QVariantList& values,
                       kept::Plan plan = kept::Plan::ForValues)
{
    observe(sql, values);
    if (!t_readSpan.isEmpty() && !onlyReads(sql))
        endReadSpan(db);
    // A statement without values runs as it is: PostgreSQL prepares no schema statements.
    if (values.isEmpty()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw DbError(QString(u"query failed: " + q.lastError().text() + u" in " + sql).toStdString(),
                          q.lastError().nativeErrorCode());
        return q;
    }
    if (std::optional<QSqlQuery> kept = kept::run(db, sql, values, plan))
        return std::move(*kept);
    QSqlQuery q(db);
    q.setForwardOnly(!isPostgresDb(db));
    if (!q.prepare(sql))
        throw DbError(QString(u"prepare failed: " + q.lastError().text() + u" in " + sql).toStdString(),
                      q.lastError().nativeErrorCode());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(QString(u"query failed: " + q.lastError().text() + u" in " + sql).toStdString(),
                      q.lastError().nativeErrorCode());
    return q;
}

void runPlain(QSqlDatabase db, const QString& sql)
{
    observe(sql);
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(QString(u"query failed: " + q.lastError().text() + u" in " + sql).toStdString(),
                      q.lastError().nativeErrorCode());
}

// A PostgreSQL connection that the database server ended while it was idle between calls (a restart, an operator's
// terminate, an idle time-out). The server says goodbye and closes the socket, but libpq only learns of it when the
// next statement fails: the call that took the connection would fail although the database is back. An idle
// connection of ours is sent nothing, so a socket with anything to read (or hung up) is taken for lost and opened
// again before it is used. One poll without waiting; connections in a transaction are left alone.
bool lostWhileIdle(const QSqlDatabase& db)
{
    if (!isPostgresDb(db) || transactionLevel(db) > 0)
        return false;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    PGconn* conn = *static_cast<PGconn* const*>(handle.data());
    if (!conn)
        return false;
    if (PQstatus(conn) != CONNECTION_OK)
        return true;
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        return false;
    pollfd p{PQsocket(conn), POLLIN, 0};
    if (p.fd < 0)
        return true;
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

QString beginStatement(const QSqlDatabase& db)
{
    // SQLite: IMMEDIATE takes the write lock at once (waiting up to the busy time-out); a deferred transaction
    // that reads first and writes later would fail outright when another writer committed in between.
    // PostgreSQL: rows are locked as they are written; numbering goes through nextNumber's row lock.
    return isPostgresDb(db) ? u"BEGIN"_s : u"BEGIN IMMEDIATE"_s;
}

} // namespace

Store::Store(const QString& location)
    : m_location(location)
    , m_dialect(isPostgresLocation(location) ? Dialect::PostgreSQL : Dialect::SQLite)
    , m_prefix(QStringLiteral("qfl-store-%1-").arg(++g_storeCounter))
{
    // SQLite counts every allocation of every connection under one process-wide mutex, for figures nobody here
    // reads; with a connection per worker, the calls queued on it. The count can only be turned off before the
    // library's first use (later the call fails and changes nothing).
    static const int noCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(noCount);
}

Store::~Store()
{
    closeAll();
}

bool Store::isPostgresLocation(const QString& location)
{
    const QString t = location.trimmed();
    if (t.startsWith(u"postgresql://") || t.startsWith(u"postgres://"))
        return true;
    // A conninfo string starts with one of libpq's keys and '='; a file name hardly does.
    static const QStringList keys{u"host"_s, u"hostaddr"_s, u"port"_s, u"dbname"_s, u"user"_s, u"service"_s};
    const QString first = t.section(u'=', 0, 0).trimmed();
    return t.contains(u'=') && keys.contains(first);
}

QString Store::locationError(const QString& location)
{
    if (location.trimmed().isEmpty())
        return u"no database given"_s;
    if (!isPostgresLocation(location))
        return {};
    return parsePostgres(location).error;
}

QSqlDatabase Store::db()
{
    // Every call asks for its connection a few times: the name is made once per thread and store, and the
    // connection is looked up once (an unknown name gives an invalid one).
    thread_local QString t_prefix, t_name;
    if (t_prefix != m_prefix) {
        t_prefix = m_prefix;
        t_name = m_prefix + QString::number(quintptr(QThread::currentThreadId()));
    }
    const QString name = t_name;
    if (QSqlDatabase d = QSqlDatabase::database(name, false); d.isValid()) {
        if (d.isOpen() && !lostWhileIdle(d)) {
            refreshStatisticsWhenDue(d);
            return d;
        }
        // Opened again below; what was kept of the old connection goes first, while its driver can still tell.
        kept::forget(name);
        t_levels.remove(name);
        t_writeLevels.remove(name);
        d.close();
    }
    const bool pg = m_dialect == Dialect::PostgreSQL;
    QSqlDatabase d = QSqlDatabase::contains(name)
                         ? QSqlDatabase::database(name, false)
                         : QSqlDatabase::addDatabase(pg ? u"QPSQL"_s : u"QSQLITE"_s, name);
    if (pg) {
        const PgConnection c = parsePostgres(m_location);
        if (!c.error.isEmpty())
            throw DbError(c.error.toStdString());
        QStringList options = c.options;
        options << u"application_name=qfl-server"_s;
        d.setConnectOptions(options.join(u';'));
    } else {
        d.setDatabaseName(m_location);
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs));
    }
    if (!d.open())
        throw DbError("cannot open the database: " + d.lastError().text().toStdString());
    t_levels.remove(name);
    kept::forget(name);
    if (pg) {
        runPlain(d, u"SET client_min_messages = WARNING"_s);
        // Statements are kept prepared (see KeptResult), and after five runs PostgreSQL would plan a kept one once
        // for any values: a generic plan that guesses at a company's size and at the ids of an IN list, and turns
        // the dashboard's two seconds into minutes. Each run is planned for its values instead.
        runPlain(d, u"SET plan_cache_mode = force_custom_plan"_s);
    } else {
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // ANALYZE and PRAGMA optimize read a sample of each index rather than all of it.
        q.exec(QStringLiteral("PRAGMA analysis_limit=1000"));
    }
    QMutexLocker lock(&m_mutex);
    if (!m_connections.contains(name))
        m_connections << name;
    forgetHandle(name);
    // What interrupt() needs to stop a statement of this connection from another thread.
    const QVariant handle = d.driver()->handle();
    Interrupt in;
    // Qt 6 names the driver's handle after the struct behind libpq's typedef ("pg_conn*"); Qt 5 named the typedef.
    if (pg && (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0)) {
        if (PGconn* conn = *static_cast<PGconn* const*>(handle.data()))
            in.cancel = PQgetCancel(conn);
    } else if (!pg && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        in.sqlite = *static_cast<sqlite3* const*>(handle.data());
        // Replaces the driver's busy time-out with a wait of the same length that a stop ends.
        sqlite3_busy_handler(static_cast<sqlite3*>(in.sqlite), &Store::busyWait, this);
    }
    if (in.cancel || in.sqlite)
        m_interrupts.insert(name, in);
    return d;
}

void Store::forgetHandle(const QString& name)
{
    const Interrupt in = m_interrupts.take(name);
    if (in.cancel)
        PQfreeCancel(static_cast<PGcancel*>(in.cancel));
}

// A wait for the write lock runs on the thread of the connection that waits: its start is the thread's own.
thread_local std::chrono::steady_clock::time_point t_busySince;
thread_local quint64 t_busyInterruptions = 0;

int Store::busyWait(void* store, int attempt)
{
    const auto* self = static_cast<const Store*>(store);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) {
        t_busySince = now;
        t_busyInterruptions = self->m_interruptions.load();
    }
    if (self->m_interruptions.load() != t_busyInterruptions)
        return 0;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - t_busySince).count();
    if (waited >= kBusyWaitMs)
        return 0;
    // Short at first (a write lock is mostly held for a moment), then in steps short enough to see a stop.
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25};
    const int step = attempt < int(std::size(kSteps)) ? kSteps[attempt] : 25;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(step, kBusyWaitMs - waited)));
    return 1;
}

void Store::interrupt()
{
    m_interruptions.fetch_add(1);
    QMutexLocker lock(&m_mutex);
    for (const Interrupt& in : std::as_const(m_interrupts)) {
        if (in.sqlite) {
            sqlite3_interrupt(static_cast<sqlite3*>(in.sqlite));
        } else if (in.cancel) {
            char why[256];
            PQcancel(static_cast<PGcancel*>(in.cancel), why, int(sizeof why));
        }
    }
}

void Store::refreshStatisticsWhenDue(QSqlDatabase d)
{
    const qint64 now = nowMs();
    qint64 due = m_statisticsDue.load();
    if (now < due || transactionLevel(d) > 0 || inReadSpan(d)
        || !m_statisticsDue.compare_exchange_strong(due, now + kStatisticsEveryMs))
        return;
    try {
        refreshStatistics(d, false);
    } catch (const DbError& e) {
        qWarning("statistics not refreshed: %s", e.what());
    }
}

void Store::refreshStatistics(QSqlDatabase d, bool atStart)
{
    if (m_dialect == Dialect::PostgreSQL) {
        // Autovacuum analyzes a table once a fifth of it changed, some time later; a bulk change (an import, a
        // big day) is analyzed here without waiting, and a table never analyzed at all at once.
        QSqlQuery q = exec(d, u"SELECT relname FROM pg_stat_user_tables WHERE schemaname = current_schema() "
                              u"AND (n_mod_since_analyze > 1000 + n_live_tup / 10 "
                              u"OR (last_analyze IS NULL AND last_autoanalyze IS NULL AND n_live_tup > 0))"_s);
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        for (const QString& t : std::as_const(tables))
            runPlain(d, u"ANALYZE \""_s + QString(t).replace(u'"', u"\"\""_s) + u'"');
        return;
    }
    // SQLite keeps no statistics of its own: without them the planner guesses, and for "company AND id IN (…)"
    // it guesses the company index. ANALYZE at start (sampled, see analysis_limit), then PRAGMA optimize, which
    // analyzes again the tables whose size changed much since.
    runPlain(d, atStart ? u"ANALYZE"_s : u"PRAGMA optimize"_s);
}

void Store::closeAll()
{
    QMutexLocker lock(&m_mutex);
    // Connections of other (finished) threads cannot be fetched from here; removing them closes them.
    for (const QString& name : std::as_const(m_connections)) {
        forgetHandle(name);
        QSqlDatabase::removeDatabase(name);
    }
    m_connections.clear();
}

void setStatementObserver(StatementObserver observer)
{
    g_observed = false;
    g_observer = std::move(observer);
    g_observed = bool(g_observer);
}

Dialect dialectOf(const QSqlDatabase& db)
{
    return isPostgresDb(db) ? Dialect::PostgreSQL : Dialect::SQLite;
}

namespace {

// Before a statement of exec(): a write is refused outside a write transaction (checked first, so a handler that
// breaks the rule is found whether or not its call carries an id), and otherwise takes the call's claim.
void beforeStatement(QSqlDatabase& db, const QString& sql)
{
    if (!isWriteStatement(sql))
        return;
    if (t_uncheckedWrites == 0 && t_writeLevels.value(db.connectionName(), 0) == 0)
        throw DbError(QString(u"write outside a write transaction: "_s + sql.simplified().left(200)).toStdString());
    if (t_claim && !t_claim->claimed)
        t_claim->claim(db);
}

} // namespace

QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    beforeStatement(db, sql);
    return runStatement(db, sql, values);
}

QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& values, kept::Plan plan)
{
    beforeStatement(db, sql);
    return runStatement(db, sql, values, plan);
}

ReadBatch::ReadBatch(QSqlDatabase db, kept::Plan plan) : m_db(db), m_plan(plan), m_together(isPostgresDb(db)) {}

ReadBatch::~ReadBatch() = default;

void ReadBatch::add(const QString& sql, const QVariantList& values)
{
    Q_ASSERT(onlyReads(sql));
    m_reads.push_back({sql, values});
}

QSqlQuery ReadBatch::next()
{
    if (m_next >= m_reads.size())
        throw DbError("query failed: no read left in the batch");
    const size_t read = m_next++;
    if (!m_together)
        return exec(m_db, m_reads[read].sql, m_reads[read].values, m_plan);
    if (read == m_sentUpTo) {
        const std::vector<kept::Read> reads(m_reads.begin() + qsizetype(read), m_reads.end());
        for (const kept::Read& r : reads)
            observe(r.sql, r.values);
        m_sent.reset();
        m_sent = std::make_unique<kept::Together>(m_db, reads, m_plan);
        m_sentUpTo = m_reads.size();
    }
    return m_sent->next();
}

QSqlQuery execState(QSqlDatabase db, const QString& sql, const QVariantList& values, kept::Plan plan)
{
    return runStatement(db, sql, values, plan);
}

QString resultColumnName(const QSqlQuery& query, int column)
{
    const QString name = query.record().fieldName(column);
    if (!query.driver() || query.driver()->dbmsType() != QSqlDriver::PostgreSQL)
        return name;
    // The spelling in the statement: the first whole-word occurrence, whatever its letter case.
    const QString sql = query.lastQuery();
    auto isWordChar = [](QChar ch) { return ch.isLetterOrNumber() || ch == u'_'; };
    for (qsizetype at = sql.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !isWordChar(sql[at - 1])) && (end >= sql.size() || !isWordChar(sql[end])))
            return sql.mid(at, name.size());
    }
    return name;
}

int transactionLevel(const QSqlDatabase& db)
{
    return t_levels.value(db.connectionName(), 0);
}

void setWriteClaim(WriteClaim* claim)
{
    t_claim = claim;
}

bool beginOwnTransaction(QSqlDatabase db)
{
    if (transactionLevel(db) > 0)
        return false;
    endReadSpan(db);
    kept::beforeTransaction(db);
    runPlain(db, beginStatement(db));
    t_levels[db.connectionName()] = 1;
    return true;
}

void endOwnTransaction(QSqlDatabase db, bool commit)
{
    t_levels.remove(db.connectionName());
    observe(commit ? u"COMMIT"_s : u"ROLLBACK"_s);
    QSqlQuery q(db);
    if (commit) {
        if (q.exec(u"COMMIT"_s))
            return;
        const QString why = q.lastError().text();
        QSqlQuery(db).exec(u"ROLLBACK"_s);
        throw DbError(QString(u"commit failed: " + why).toStdString());
    }
    q.exec(u"ROLLBACK"_s);
}

ReadSpan::ReadSpan(QSqlDatabase db) : m_db(db)
{
    if (isPostgresDb(m_db) || !t_readSpan.isEmpty() || transactionLevel(m_db) > 0)
        return;
    m_open = runSpanStatement(m_db, u"BEGIN"_s);
    if (m_open)
        t_readSpan = m_db.connectionName();
}

ReadSpan::~ReadSpan()
{
    if (m_open)
        endReadSpan(m_db);
}

void holdNothing(QSqlDatabase db)
{
    endReadSpan(db);
    if (transactionLevel(db) > 0)
        throw DbError("work that must hold no transaction began inside one");
}

Transaction::Transaction(QSqlDatabase db) : Transaction(db, Writes::No) {}

Transaction::Transaction(QSqlDatabase db, Writes writes) : m_db(db)
{
    int& level = t_levels[m_db.connectionName()];
    if (level == 0) {
        endReadSpan(m_db);
        kept::beforeTransaction(m_db);
        runPlain(m_db, beginStatement(m_db));
    }
    else
        runPlain(m_db, u"SAVEPOINT tx_"_s + QString::number(level + 1));
    m_level = ++level;
    m_open = true;
    if (writes == Writes::Yes) {
        m_writes = true;
        ++t_writeLevels[m_db.connectionName()];
    }
}

void Transaction::close()
{
    m_open = false;
    if (!std::exchange(m_writes, false))
        return;
    // The connection may have been opened again meanwhile (its count gone with it).
    const auto it = t_writeLevels.find(m_db.connectionName());
    if (it != t_writeLevels.end() && --*it <= 0)
        t_writeLevels.erase(it);
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    close();
    // A failed statement leaves a PostgreSQL transaction unusable until it is rolled back (to the savepoint).
    QSqlQuery q(m_db);
    if (m_level == 1) {
        observe(QStringLiteral("ROLLBACK"));
        q.exec(QStringLiteral("ROLLBACK"));
        // The claim made inside this transaction is gone with it.
        if (t_claim)
            t_claim->claimed = false;
    } else {
        q.exec(u"ROLLBACK TO SAVEPOINT tx_"_s + QString::number(m_level));
        q.exec(u"RELEASE SAVEPOINT tx_"_s + QString::number(m_level));
    }
    t_levels[m_db.connectionName()] = m_level - 1;
}

void Transaction::commit()
{
    if (!m_open)
        return;
    if (m_level == 1) {
        // A claimed call commits its write together with the answer it records (Replay.cpp): the transaction
        // stays open for that.
        if (!(t_claim && t_claim->claimed))
            runPlain(m_db, QStringLiteral("COMMIT"));
        else
            return close();
    } else {
        runPlain(m_db, u"RELEASE SAVEPOINT tx_"_s + QString::number(m_level));
    }
    close();
    t_levels[m_db.connectionName()] = m_level - 1;
}

void claimWrite(QSqlDatabase db)
{
    if (t_claim && !t_claim->claimed)
        t_claim->claim(db);
}

WriteTransaction::WriteTransaction(QSqlDatabase db) : Transaction((claimWrite(db), db), Writes::Yes)
{
}

UncheckedWrites::UncheckedWrites()
{
    ++t_uncheckedWrites;
}

UncheckedWrites::~UncheckedWrites()
{
    --t_uncheckedWrites;
}

QString forUpdate(const QSqlDatabase& db, const QString& alias)
{
    if (!isPostgresDb(db))
        return {};
    return alias.isEmpty() ? u" FOR UPDATE"_s : u" FOR UPDATE OF "_s + alias;
}

void lockName(QSqlDatabase db, const QString& name)
{
    if (!isPostgresDb(db))
        return;
    // Two 32-bit keys of the name's hash: a collision only makes two unrelated writes wait for each other.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    qint32 a = 0, b = 0;
    std::memcpy(&a, hash.constData(), sizeof a);
    std::memcpy(&b, hash.constData() + sizeof a, sizeof b);
    exec(db, u"SELECT pg_advisory_xact_lock(?, ?)"_s, {a, b});
}

qint64 nextNumber(QSqlDatabase db, const QString& counter, const std::function<qint64()>& start)
{
    Transaction tx(db);
    QSqlQuery has = exec(db, u"SELECT 1 FROM Counters WHERE Name = ?"_s, {counter});
    if (!has.next())
        exec(db, u"INSERT INTO Counters (Name, Value) VALUES (?, ?) ON CONFLICT (Name) DO NOTHING"_s,
             {counter, start ? start() : 0});
    QSqlQuery q = exec(db, u"UPDATE Counters SET Value = Value + 1 WHERE Name = ? RETURNING Value"_s, {counter});
    const qint64 value = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    tx.commit();
    return value;
}

void assignCompanyCode(QSqlDatabase db, const QString& table, const QString& corp, const QString& id,
                       const QString& prefix)
{
    const qint64 next = nextNumber(db, QString(table + u'/' + corp), [&] {
        QSqlQuery last = exec(db,
                              u"SELECT DocNum FROM "_s + table +
                                  u" WHERE CorpID = ? AND DocNum LIKE ? ORDER BY DocNum DESC LIMIT 1"_s,
                              {corp, QString(prefix + u'%')});
        return last.next() ? last.value(0).toString().mid(prefix.size()).toLongLong() : 0;
    });
    exec(db,
         u"UPDATE "_s + table +
             u" SET DocNum = CASE WHEN COALESCE(DocNum, '') = '' THEN ? ELSE DocNum END, "
             u"Credate = COALESCE(Credate, ?) WHERE DocEntry = ? AND CorpID = ?"_s,
         {QString(prefix + u"%1"_s.arg(next, 6, 10, QChar(u'0'))), nowText(), id, corp});
}

} // namespace server
