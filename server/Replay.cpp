#include "server/Replay.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <optional>

namespace server {

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kPruneEveryMs = 60 * 1000;

} // namespace

std::optional<rpc::Reply> ReplayStore::recorded(const QString& scope, const QString& key)
{
    static const QString sql = u"SELECT Reply, At FROM ReplayRecords WHERE Scope = ? AND RequestKey = ?"_s;
    // Every call with an id asks here first; the statement is kept prepared for the connection (Store.cpp).
    QSqlQuery q = execState(m_store.db(), sql, {scope, key});
    QByteArray stored;
    qint64 at = 0;
    const bool found = q.next() && !q.value(0).isNull();
    if (found) {
        stored = q.value(0).toByteArray();
        at = q.value(1).toLongLong();
    }
    // Done with the statement: left open it would keep this connection reading an old snapshot.
    q.finish();
    if (!found || nowMs() - at > m_limits.keepMs)
        return std::nullopt;
    auto decoded = rpc::decodeReplyBody(stored, false);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

ReplayStore::Call::Call(ReplayStore& store, QString scope, QString key)
    : m_replay(store), m_scope(std::move(scope)), m_key(std::move(key))
{
    setWriteClaim(this);
}

ReplayStore::Call::~Call()
{
    setWriteClaim(nullptr);
    if (claimed && !m_done)
        abandon();
}

void ReplayStore::Call::claim(QSqlDatabase db)
{
    m_db = db;
    const bool began = beginOwnTransaction(db);
    try {
        insertClaim(db);
    } catch (...) {
        // A claim that failed (or met another send's) leaves no transaction open behind it.
        if (began && !claimed)
            endOwnTransaction(db, false);
        throw;
    }
}

void ReplayStore::Call::insertClaim(QSqlDatabase db)
{
    const qint64 now = nowMs();
    m_replay.prune(db, now);
    // A second send of the call waits here (PostgreSQL: on the first one's uncommitted row; SQLite: for the
    // write lock) and then finds the record taken.
    QSqlQuery q = execState(db,
                            u"INSERT INTO ReplayRecords (Scope, RequestKey, Reply, Bytes, At) VALUES (?, ?, NULL, 0, ?) "
                            u"ON CONFLICT (Scope, RequestKey) DO NOTHING"_s,
                            {m_scope, m_key, now});
    if (q.numRowsAffected() != 1) {
        // An expired record of the same id: the retry window is over, the call is new.
        QSqlQuery old = execState(db, u"DELETE FROM ReplayRecords WHERE Scope = ? AND RequestKey = ? AND At < ?"_s,
                                  {m_scope, m_key, now - m_replay.m_limits.keepMs});
        if (old.numRowsAffected() != 1)
            throw ClaimTaken{};
        execState(db,
                  u"INSERT INTO ReplayRecords (Scope, RequestKey, Reply, Bytes, At) VALUES (?, ?, NULL, 0, ?)"_s,
                  {m_scope, m_key, now});
    }
    claimed = true;
}

bool ReplayStore::Call::finish(const rpc::Reply& reply, const QByteArray& encoded)
{
    setWriteClaim(nullptr);
    m_done = true;
    if (!claimed)
        return true;
    claimed = false;
    // Only a success is kept: a refused or failed call may be tried again.
    const bool success = !reply.isError() && reply.result.record().boolean(u"Result");
    try {
        if (success) {
            const QByteArray stored = m_replay.storedForm(m_scope, reply, encoded);
            execState(m_db, u"UPDATE ReplayRecords SET Reply = ?, Bytes = ? WHERE Scope = ? AND RequestKey = ?"_s,
                      {stored, qint64(stored.size()), m_scope, m_key});
        } else {
            execState(m_db, u"DELETE FROM ReplayRecords WHERE Scope = ? AND RequestKey = ?"_s, {m_scope, m_key});
        }
        endOwnTransaction(m_db, true);
        return true;
    } catch (const std::exception&) {
        if (transactionLevel(m_db) > 0)
            endOwnTransaction(m_db, false);
        return !success;
    }
}

void ReplayStore::Call::abandon()
{
    setWriteClaim(nullptr);
    m_done = true;
    claimed = false;
    if (m_db.isValid() && transactionLevel(m_db) > 0)
        endOwnTransaction(m_db, false);
}

void ReplayStore::Call::restart()
{
    abandon();
    m_done = false;
    setWriteClaim(this);
}

QByteArray ReplayStore::storedForm(const QString& scope, const rpc::Reply& reply, const QByteArray& encoded)
{
    const QByteArray body = encoded.isEmpty() ? rpc::encodeReplyJson(reply) : encoded;
    QSqlDatabase db = m_store.db();
    auto sum = [&db](const QString& sql, const QVariantList& values) {
        QSqlQuery q = execState(db, sql, values);
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    const qint64 size = body.size();
    const bool fits = size > 0 && size <= m_limits.bytesPerScope
                      && sum(u"SELECT COALESCE(SUM(Bytes), 0) FROM ReplayRecords WHERE Scope = ?"_s, {scope}) + size
                             <= m_limits.bytesPerScope
                      && sum(u"SELECT COALESCE(SUM(Bytes), 0) FROM ReplayRecords"_s, {}) + size <= m_limits.bytesInAll;
    if (fits)
        return body;
    // The outcome alone: a retry learns that the write was made and what the server said about it.
    rpc::Record outcome;
    outcome.set(u"Result"_s, true);
    if (const rpc::Value* message = reply.result.record().find(u"Message"))
        outcome.set(u"Message"_s, message->toText().left(1000));
    return rpc::encodeReplyJson(rpc::Reply::success(reply.id, rpc::Value(std::move(outcome))));
}

void ReplayStore::prune(QSqlDatabase db, qint64 now)
{
    qint64 last = m_lastPrune.load();
    if (now - last < kPruneEveryMs || !m_lastPrune.compare_exchange_strong(last, now))
        return;
    execState(db, u"DELETE FROM ReplayRecords WHERE At < ?"_s, {now - m_limits.keepMs});
}

int ReplayStore::count(const QString& scope)
{
    QSqlQuery q = scope.isEmpty()
                      ? execState(m_store.db(), u"SELECT COUNT(*) FROM ReplayRecords"_s)
                      : execState(m_store.db(), u"SELECT COUNT(*) FROM ReplayRecords WHERE Scope = ?"_s, {scope});
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace server
