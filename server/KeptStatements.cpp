#include "server/KeptStatements.h"

#include "server/Store.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace server::kept {

sqlite3_stmt* sqliteStatement(const QSqlQuery& query)
{
    if (!query.result())
        return nullptr;
    const QVariant h = query.result()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

QVariant sqliteValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    }
}


namespace {

using namespace Qt::StringLiterals;

struct KeptStatement {
    QSqlQuery query;
    bool lent = false;
    // The columns of the statement's result, the same at every run. Kept because the PostgreSQL driver asks the
    // server for the table of each column again whenever a result that is not forward-only is asked for its
    // record (a round trip per column, and the reply tables ask once per column): without it a page's details
    // spent most of their time there.
    std::optional<QSqlRecord> record;
    // SQLite: the statement has run once through the driver (which gave its columns), and runs from then on by
    // stepping the driver's sqlite3_stmt itself (see SteppedRows).
    bool stepsItself = false;
};
// A text read in batches on a connection: its name there (empty while it is not prepared) and the columns of its rows.
struct TogetherStatement {
    QString name;
    std::optional<QSqlRecord> record;
};
struct ConnectionStatements {
    const QSqlDriver* driver = nullptr;
    // How the connection plans now (PostgreSQL; opened planning for values).
    Plan plan = Plan::ForValues;
    std::unordered_map<QString, std::vector<std::shared_ptr<KeptStatement>>> bySql;
    // The statements of batches (Together), by text, found once per read; and how many of them are named.
    std::unordered_map<QString, TogetherStatement> together;
    qsizetype togetherNamed = 0;
    quint64 togetherSerial = 0;
};
constexpr size_t kKeptPerStatement = 4;    // uses of one statement text at the same time (a loop inside a loop)
constexpr qsizetype kKeptStatements = 512; // statement texts per connection

thread_local std::unordered_map<QString, ConnectionStatements> t_statements;

ConnectionStatements& statementsOf(QSqlDatabase& db)
{
    ConnectionStatements& kept = t_statements[db.connectionName()];
    if (kept.driver != db.driver()) {
        // The connection was opened again: its statements are gone with the old one, and it plans for values.
        kept.bySql.clear();
        kept.together.clear();
        kept.togetherNamed = 0;
        kept.driver = db.driver();
        kept.plan = Plan::ForValues;
    }
    return kept;
}

// A round trip, so only when the way changes: the statements of one call mostly share it.
void planAs(QSqlDatabase& db, ConnectionStatements& kept, Plan plan)
{
    if (kept.plan == plan)
        return;
    QSqlQuery q(db);
    if (!q.exec(plan == Plan::Once ? u"SET plan_cache_mode = force_generic_plan"_s
                                   : u"SET plan_cache_mode = force_custom_plan"_s))
        throw DbError(QString(u"query failed: " + q.lastError().text()).toStdString());
    kept.plan = plan;
}

// A result read forward only, row after row, from before its first row.
class ForwardRows : public QSqlResult {
protected:
    ForwardRows(const QSqlDriver* driver, const QString& sql, bool select, bool active) : QSqlResult(driver)
    {
        QSqlResult::setForwardOnly(true);
        setQuery(sql);
        setSelect(select);
        setActive(active);
        setAt(QSql::BeforeFirstRow);
    }
    bool reset(const QString&) override { return false; }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchLast() override { return false; }
};

// A forward-only result that hands on the rows of a query it reads from: a kept statement's, or a batch's while they
// are one read's. rows() is that query, or nullptr while its rows are not this result's.
class HandedRows : public ForwardRows {
protected:
    HandedRows(const QSqlDriver* driver, const QSqlQuery& from, const QString& sql)
        : ForwardRows(driver, sql, from.isSelect(), from.isActive())
    {
    }
    virtual QSqlQuery* rows() const = 0;

    QVariant data(int i) override
    {
        QSqlQuery* q = rows();
        return q ? q->value(i) : QVariant();
    }
    bool isNull(int i) override
    {
        QSqlQuery* q = rows();
        return !q || q->isNull(i);
    }
    bool fetchNext() override
    {
        QSqlQuery* q = rows();
        if (!q || !q->next())
            return false;
        setAt(at() < 0 ? 0 : at() + 1);
        return true;
    }
    int size() override
    {
        QSqlQuery* q = rows();
        return q ? q->size() : -1;
    }
    int numRowsAffected() override
    {
        QSqlQuery* q = rows();
        return q ? q->numRowsAffected() : -1;
    }
};

// The result a caller reads: the kept statement's rows, row by row, and the statement given back when it goes.
class KeptResult final : public HandedRows {
public:
    explicit KeptResult(std::shared_ptr<KeptStatement> kept)
        : HandedRows(kept->query.driver(), kept->query, kept->query.lastQuery()), m_kept(std::move(kept))
    {
    }
    ~KeptResult() override
    {
        m_kept->query.finish();
        m_kept->lent = false;
    }

protected:
    QSqlQuery* rows() const override { return &m_kept->query; }
    QSqlRecord record() const override
    {
        if (!m_kept->record) {
            if (!isActive() || !isSelect())
                return m_kept->query.record();
            m_kept->record = m_kept->query.record();
        }
        return *m_kept->record;
    }
    QVariant lastInsertId() const override { return m_kept->query.lastInsertId(); }
    // The driver's own statement (SQLite: its sqlite3_stmt*), for a reader that steps it itself.
    QVariant handle() const override { return m_kept->query.result()->handle(); }
    void detachFromResultSet() override { m_kept->query.finish(); }

private:
    std::shared_ptr<KeptStatement> m_kept;
};

// SQLite: the rows of a kept statement read straight from its sqlite3_stmt, which run() bound and stepped to its first
// row. The driver's own run of a prepared statement costs several times the statement's: each value bound is named
// (":1", ":2", …) and looked up by that name, every run makes the record of the result's columns again (a field per
// column, its declared type asked of SQLite) and caches the first row's values with their texts converted to UTF-16
// by SQLite. The columns are the ones the driver gave at the statement's first run; the values are those the driver
// would give: an integer as a 64-bit integer, a real as a double, a text as its characters, a blob as its bytes and
// NULL as a null text.
class SteppedRows final : public ForwardRows {
public:
    SteppedRows(std::shared_ptr<KeptStatement> kept, sqlite3_stmt* stmt, bool onRow)
        : ForwardRows(kept->query.driver(), kept->query.lastQuery(), sqlite3_column_count(stmt) > 0, true),
          m_kept(std::move(kept)), m_stmt(stmt), m_onRow(onRow)
    {
        sqlite3* db = sqlite3_db_handle(stmt);
        m_changes = sqlite3_changes(db);
        m_lastRowId = sqlite3_last_insert_rowid(db);
        if (!m_onRow)
            sqlite3_reset(m_stmt);
    }
    ~SteppedRows() override
    {
        // The statement's snapshot ends with its rows (see KeptStatements.h).
        sqlite3_reset(m_stmt);
        m_kept->lent = false;
    }

protected:
    QVariant data(int i) override { return m_onRow ? sqliteValue(m_stmt, i) : QVariant(); }
    bool isNull(int i) override { return !m_onRow || sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
    bool fetchNext() override
    {
        if (m_firstRowAhead) {
            m_firstRowAhead = false;
        } else if (m_onRow) {
            const int step = sqlite3_step(m_stmt);
            if (step != SQLITE_ROW) {
                m_onRow = false;
                if (step != SQLITE_DONE)
                    setLastError(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))),
                                           QSqlError::StatementError, QString::number(step)));
                sqlite3_reset(m_stmt);
            }
        }
        if (!m_onRow)
            return false;
        setAt(at() < 0 ? 0 : at() + 1);
        return true;
    }
    int size() override { return -1; }
    int numRowsAffected() override { return m_changes; }
    QVariant lastInsertId() const override { return m_lastRowId != 0 ? QVariant(m_lastRowId) : QVariant(); }
    QSqlRecord record() const override { return isSelect() ? m_kept->record.value_or(QSqlRecord()) : QSqlRecord(); }
    QVariant handle() const override { return m_kept->query.result()->handle(); }
    void detachFromResultSet() override
    {
        m_onRow = false;
        sqlite3_reset(m_stmt);
    }

private:
    std::shared_ptr<KeptStatement> m_kept;
    sqlite3_stmt* m_stmt;
    bool m_onRow;               // the statement stands on a row
    bool m_firstRowAhead = true; // that row is the first, not yet fetched
    int m_changes = 0;
    qint64 m_lastRowId = 0;
};

// A kept statement of `sql` that nobody reads now (prepared on first use); nullptr when none can be kept.
std::shared_ptr<KeptStatement> keptStatement(QSqlDatabase& db, const QString& sql)
{
    ConnectionStatements& kept = statementsOf(db);
    auto it = kept.bySql.find(sql);
    if (it == kept.bySql.end()) {
        if (qsizetype(kept.bySql.size()) >= kKeptStatements)
            return nullptr;
        it = kept.bySql.try_emplace(sql).first;
    }
    auto& uses = it->second;
    for (const std::shared_ptr<KeptStatement>& k : uses)
        if (!k->lent)
            return k;
    if (uses.size() >= kKeptPerStatement)
        return nullptr;
    auto k = std::make_shared<KeptStatement>();
    k->query = QSqlQuery(db);
    // Qt reads a forward-only PostgreSQL result row by row from the server, and a statement run meanwhile on the
    // connection throws the rest away: a loop that runs another statement inside would lose its rows. A kept
    // PostgreSQL statement fetches its result whole (and faster than row by row); SQLite steps in-process.
    k->query.setForwardOnly(dialectOf(db) != Dialect::PostgreSQL);
    if (!k->query.prepare(sql))
        throw DbError(QString(u"prepare failed: " + k->query.lastError().text() + u" in " + sql).toStdString(),
                      k->query.lastError().nativeErrorCode());
    uses.push_back(k);
    return k;
}

// `sql` with its "?" numbered as PostgreSQL numbers the values of a prepared statement ("$1", "$2", …); a "?"
// inside quotes is text and stays.
QString numberedValues(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 32);
    QChar quote;
    int n = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            out += ch;
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
            out += ch;
        } else if (ch == u'?') {
            out += u'$' + QString::number(++n);
        } else {
            out += ch;
        }
    }
    return out;
}

// Whether a bound value is SQL's NULL, as Qt's drivers tell it (a null text, byte array or date counts).
bool isNullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

// SQLite: binds `values` to the statement as the driver binds the values of its prepared statements, type for type;
// the driver's error text when it cannot.
QString bindSqliteValues(sqlite3_stmt* stmt, const QVariantList& values)
{
    if (sqlite3_bind_parameter_count(stmt) != values.size())
        return u"Parameter count mismatch"_s;
    for (int i = 0; i < int(values.size()); ++i) {
        const QVariant& v = values[i];
        const int at = i + 1;
        int rc = SQLITE_OK;
        // A text is converted to the database's UTF-8 as it is bound, so the value's own characters will do.
        const auto bindText = [&](const QString& text, void (*lifetime)(void*)) {
            return sqlite3_bind_text16(stmt, at, text.utf16(), int(text.size() * sizeof(char16_t)), lifetime);
        };
        if (isNullValue(v)) {
            rc = sqlite3_bind_null(stmt, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const auto* bytes = static_cast<const QByteArray*>(v.constData());
                rc = sqlite3_bind_blob(stmt, at, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, at, v.toInt());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, at, v.toDouble());
                break;
            case QMetaType::UInt:
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
                break;
            case QMetaType::QDateTime:
                rc = bindText(v.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT);
                break;
            case QMetaType::QTime:
                rc = bindText(v.toTime().toString(u"hh:mm:ss.zzz"), SQLITE_TRANSIENT);
                break;
            case QMetaType::QString:
                rc = bindText(*static_cast<const QString*>(v.constData()), SQLITE_STATIC);
                break;
            default:
                rc = bindText(v.toString(), SQLITE_TRANSIENT);
                break;
            }
        }
        if (rc != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
    }
    return {};
}

// Appends the values of an EXECUTE as the driver writes them for its own prepared statements (it runs them as
// "EXECUTE name (values)" too): each a literal of its type, quoted and escaped as the driver does. The ids and
// numbers that most reads are given are written here as the driver writes them (a number as its digits; a text
// between quotes, each quote doubled, when it holds no backslash, which the driver may double too); the driver
// writes the others.
void appendLiterals(QString& out, const QSqlDriver* driver, const QVariantList& values)
{
    QSqlField f;
    bool first = true;
    for (const QVariant& v : values) {
        if (!first)
            out += u", "_s;
        first = false;
        if (isNullValue(v)) {
            out += u"NULL"_s;
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
            out += QString::number(*static_cast<const int*>(v.constData()));
            continue;
        case QMetaType::LongLong:
            out += QString::number(*static_cast<const qlonglong*>(v.constData()));
            continue;
        case QMetaType::QString: {
            const QString& text = *static_cast<const QString*>(v.constData());
            if (!text.contains(u'\\')) {
                out += u'\'';
                out += text.contains(u'\'') ? QString(text).replace(u'\'', u"''"_s) : text;
                out += u'\'';
                continue;
            }
            break;
        }
        default:
            break;
        }
        f.setMetaType(v.metaType());
        f.setValue(v);
        out += driver->formatValue(f);
    }
}

} // namespace

struct Together::Sent {
    QSqlDatabase db;
    const QSqlDriver* driver = nullptr;
    QSqlQuery query;                          // every result of the batch, fetched whole
    std::vector<QString> sqls;                // the reads, in order
    std::vector<std::optional<QSqlRecord>> records;
    std::vector<QString> named;               // the texts named by this batch, forgotten again if it fails
    qsizetype current = -1;                   // the read whose rows the query holds now

    [[noreturn]] void fail(const QString& why, const QString& sql)
    {
        auto conn = t_statements.find(db.connectionName());
        if (conn != t_statements.end() && conn->second.driver == driver)
            for (const QString& text : named)
                if (auto it = conn->second.together.find(text); it != conn->second.together.end()
                                                                 && !it->second.name.isEmpty()) {
                    it->second.name.clear();
                    --conn->second.togetherNamed;
                }
        throw DbError(QString(u"query failed: " + why + u" in " + sql).toStdString());
    }
};

namespace {

// The rows of one read of a batch, read from the batch's results while they are that read's.
class TogetherResult final : public HandedRows {
public:
    TogetherResult(std::shared_ptr<Together::Sent> sent, qsizetype read)
        : HandedRows(sent->driver, sent->query, sent->sqls[size_t(read)]), m_sent(std::move(sent)), m_read(read)
    {
    }

protected:
    QSqlQuery* rows() const override { return mine() ? &m_sent->query : nullptr; }
    // The columns of a read, asked of the driver once per connection and text: the driver asks the server for the
    // table of each column again whenever it is asked (see KeptStatement::record).
    QSqlRecord record() const override
    {
        std::optional<QSqlRecord>& kept = m_sent->records[size_t(m_read)];
        if (!kept && mine()) {
            kept = m_sent->query.record();
            auto conn = t_statements.find(m_sent->db.connectionName());
            if (conn != t_statements.end() && conn->second.driver == m_sent->driver)
                conn->second.together[m_sent->sqls[size_t(m_read)]].record = *kept;
        }
        return kept.value_or(QSqlRecord());
    }
    // The driver's own result while the rows are this read's (PostgreSQL: libpq's), for a reader that reads it itself.
    QVariant handle() const override { return mine() ? m_sent->query.result()->handle() : QVariant(); }

private:
    bool mine() const { return m_sent->current == m_read; }

    std::shared_ptr<Together::Sent> m_sent;
    qsizetype m_read;
};

} // namespace

Together::Together(QSqlDatabase& db, const std::vector<Read>& reads, Plan plan) : m_sent(std::make_shared<Sent>())
{
    ConnectionStatements& kept = statementsOf(db);
    Sent& sent = *m_sent;
    sent.db = db;
    sent.driver = db.driver();
    // Inside a transaction every statement is planned for its values (see beforeTransaction).
    const Plan wanted = transactionLevel(db) > 0 ? Plan::ForValues : plan;
    QString text;
    if (wanted != Plan::Either && wanted != kept.plan)
        text += wanted == Plan::Once ? u"SET LOCAL plan_cache_mode = force_generic_plan; "_s
                                     : u"SET LOCAL plan_cache_mode = force_custom_plan; "_s;
    for (const Read& read : reads) {
        TogetherStatement& statement = kept.together[read.sql];
        QString name = statement.name;
        bool dropAfter = false;
        if (name.isEmpty()) {
            name = u"qfl_together_"_s + QString::number(++kept.togetherSerial);
            text += u"PREPARE "_s + name + u" AS "_s + numberedValues(read.sql) + u"; "_s;
            // As many texts as run keeps; past them a statement is prepared for this batch alone.
            if (kept.togetherNamed < kKeptStatements) {
                statement.name = name;
                ++kept.togetherNamed;
                sent.named.push_back(read.sql);
            } else {
                dropAfter = true;
            }
        }
        text += u"EXECUTE "_s + name;
        if (!read.values.isEmpty()) {
            text += u" ("_s;
            appendLiterals(text, db.driver(), read.values);
            text += u')';
        }
        text += u"; "_s;
        if (dropAfter)
            text += u"DEALLOCATE "_s + name + u"; "_s;
        sent.sqls.push_back(read.sql);
        sent.records.push_back(statement.record);
    }
    // Not forward-only: the driver fetches every result of the batch whole before exec returns, so the connection is
    // free for other statements while the reads are read.
    sent.query = QSqlQuery(db);
    if (!sent.query.exec(text))
        sent.fail(sent.query.lastError().text(), reads.empty() ? text : reads.front().sql);
}

Together::~Together() = default;

QSqlQuery Together::next()
{
    Sent& sent = *m_sent;
    const qsizetype read = sent.current + 1;
    if (read >= qsizetype(sent.sqls.size()))
        throw DbError("query failed: no read left in the batch");
    QSqlQuery& q = sent.query;
    const QString& sql = sent.sqls[size_t(read)];
    // The rows of the read before are left; what is not a read's rows (SET, PREPARE, DEALLOCATE) is passed over.
    sent.current = read;
    if (read > 0 && !q.nextResult())
        sent.fail(q.lastError().text(), sql);
    while (!q.isSelect())
        if (!q.nextResult())
            sent.fail(q.lastError().text(), sql);
    return QSqlQuery(new TogetherResult(m_sent, read));
}

std::optional<QSqlQuery> run(QSqlDatabase& db, const QString& sql, const QVariantList& values, Plan plan)
{
    const std::shared_ptr<KeptStatement> kept = keptStatement(db, sql);
    if (!kept)
        return std::nullopt;
    const auto fail = [&](const QString& why, const QString& sqlState = {}) {
        auto conn = t_statements.find(db.connectionName());
        if (conn != t_statements.end())
            conn->second.bySql.erase(sql);
        throw DbError(QString(u"query failed: " + why + u" in " + sql).toStdString(), sqlState);
    };
    if (kept->stepsItself) {
        if (sqlite3_stmt* stmt = sqliteStatement(kept->query)) {
            sqlite3_reset(stmt);
            if (const QString why = bindSqliteValues(stmt, values); !why.isEmpty())
                fail(why);
            const int step = sqlite3_step(stmt);
            if (step != SQLITE_ROW && step != SQLITE_DONE) {
                const QString why = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
                sqlite3_reset(stmt);
                fail(why);
            }
            kept->lent = true;
            return QSqlQuery(new SteppedRows(kept, stmt, step == SQLITE_ROW));
        }
    }
    if (dialectOf(db) == Dialect::PostgreSQL && plan != Plan::Either)
        planAs(db, statementsOf(db), transactionLevel(db) > 0 ? Plan::ForValues : plan);
    for (qsizetype i = 0; i < values.size(); ++i)
        kept->query.bindValue(int(i), values[i]);
    if (!kept->query.exec())
        fail(kept->query.lastError().text(), kept->query.lastError().nativeErrorCode());
    kept->lent = true;
    // SQLite: the driver gave the result's columns; the statement's next runs step it here (see SteppedRows).
    if (dialectOf(db) == Dialect::SQLite && sqliteStatement(kept->query)) {
        if (kept->query.isSelect() && !kept->record)
            kept->record = kept->query.record();
        kept->stepsItself = true;
    }
    return QSqlQuery(new KeptResult(kept));
}

void beforeTransaction(QSqlDatabase& db)
{
    if (dialectOf(db) == Dialect::PostgreSQL)
        planAs(db, statementsOf(db), Plan::ForValues);
}

void forget(const QString& connectionName)
{
    t_statements.erase(connectionName);
}

} // namespace server::kept
