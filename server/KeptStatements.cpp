#include "server/KeptStatements.h"

#include "server/Store.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <memory>
#include <unordered_map>
#include <vector>

namespace server::kept {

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
};
struct ConnectionStatements {
    const QSqlDriver* driver = nullptr;
    // How the connection plans now (PostgreSQL; opened planning for values).
    Plan plan = Plan::ForValues;
    std::unordered_map<QString, std::vector<std::shared_ptr<KeptStatement>>> bySql;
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

// The result a caller reads: the kept statement's rows, row by row, and the statement given back when it goes.
class KeptResult final : public QSqlResult {
public:
    explicit KeptResult(std::shared_ptr<KeptStatement> kept)
        : QSqlResult(kept->query.driver()), m_kept(std::move(kept))
    {
        const QSqlQuery& q = m_kept->query;
        QSqlResult::setForwardOnly(true);
        setQuery(q.lastQuery());
        setSelect(q.isSelect());
        setActive(q.isActive());
        setAt(QSql::BeforeFirstRow);
    }
    ~KeptResult() override
    {
        m_kept->query.finish();
        m_kept->lent = false;
    }

protected:
    QVariant data(int i) override { return m_kept->query.value(i); }
    bool isNull(int i) override { return m_kept->query.isNull(i); }
    bool reset(const QString&) override { return false; }
    bool fetchNext() override
    {
        if (!m_kept->query.next())
            return false;
        setAt(at() < 0 ? 0 : at() + 1);
        return true;
    }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchLast() override { return false; }
    int size() override { return m_kept->query.size(); }
    int numRowsAffected() override { return m_kept->query.numRowsAffected(); }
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
        throw DbError(QString(u"prepare failed: " + k->query.lastError().text() + u" in " + sql).toStdString());
    uses.push_back(k);
    return k;
}

} // namespace

std::optional<QSqlQuery> run(QSqlDatabase& db, const QString& sql, const QVariantList& values, Plan plan)
{
    const std::shared_ptr<KeptStatement> kept = keptStatement(db, sql);
    if (!kept)
        return std::nullopt;
    if (dialectOf(db) == Dialect::PostgreSQL && plan != Plan::Either)
        planAs(db, statementsOf(db), transactionLevel(db) > 0 ? Plan::ForValues : plan);
    for (qsizetype i = 0; i < values.size(); ++i)
        kept->query.bindValue(int(i), values[i]);
    if (!kept->query.exec()) {
        const QString why = kept->query.lastError().text();
        auto conn = t_statements.find(db.connectionName());
        if (conn != t_statements.end())
            conn->second.bySql.erase(sql);
        throw DbError(QString(u"query failed: " + why + u" in " + sql).toStdString());
    }
    kept->lent = true;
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
