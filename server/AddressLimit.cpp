#include "server/AddressLimit.h"

#include "server/Store.h"

#include <QSqlQuery>

namespace server {

using namespace Qt::StringLiterals;

namespace {

// Windows that ended long ago do not pile up: the rows of those over for a day.
const QString kForgetOld = u"DELETE FROM AddressLimits WHERE WindowStart < ?"_s;
qint64 forgottenBefore(qint64 now, int windowSeconds)
{
    return now - 24LL * 3600 * 1000 - qint64(windowSeconds) * 1000;
}

// One call counted: the first of a new window when the address's last one is over (its start at or before the
// fourth value), one more in it otherwise. Values: the address, the action, now, and twice when the window is over.
const QString kCount = u"INSERT INTO AddressLimits (Address, Kind, WindowStart, Calls) VALUES (?, ?, ?, 1) "
                       u"ON CONFLICT (Address, Kind) DO UPDATE SET "
                       u"Calls = CASE WHEN AddressLimits.WindowStart <= ? THEN 1 ELSE AddressLimits.Calls + 1 END, "
                       u"WindowStart = CASE WHEN AddressLimits.WindowStart <= ? THEN excluded.WindowStart "
                       u"ELSE AddressLimits.WindowStart END "_s;

} // namespace

bool AddressLimit::take(const QString& action, const QString& address, int maxCalls, int windowSeconds)
{
    const qint64 now = nowMs();
    const qint64 windowOver = now - qint64(windowSeconds) * 1000;
    QSqlDatabase db = m_store.db();
    WriteTransaction count(db);
    exec(db, kForgetOld, {forgottenBefore(now, windowSeconds)});
    QSqlQuery q = exec(db, kCount + u"RETURNING Calls"_s, {address, action, now, windowOver, windowOver});
    const qint64 calls = q.next() ? q.value(0).toLongLong() : qint64(maxCalls) + 1;
    q.finish();
    count.commit();
    return calls <= maxCalls;
}

std::optional<qint64> AddressLimit::reserve(const QString& action, const QString& address, int maxCalls,
                                           int windowSeconds)
{
    if (maxCalls <= 0)
        return std::nullopt;
    const qint64 now = nowMs();
    const qint64 windowOver = now - qint64(windowSeconds) * 1000;
    QSqlDatabase db = m_store.db();
    execState(db, kForgetOld, {forgottenBefore(now, windowSeconds)});
    // One statement decides and counts: the row it inserts or updates is locked until it ends, so of the calls
    // that meet on it each sees the count of those before it; a call that finds the window full changes nothing.
    QSqlQuery q = execState(db,
                            kCount + u"WHERE AddressLimits.WindowStart <= ? OR AddressLimits.Calls < ? "
                                     u"RETURNING WindowStart"_s,
                            {address, action, now, windowOver, windowOver, windowOver, maxCalls});
    std::optional<qint64> window;
    if (q.next())
        window = q.value(0).toLongLong();
    q.finish();
    return window;
}

void AddressLimit::giveBack(const QString& action, const QString& address, qint64 windowStart)
{
    execState(m_store.db(),
              u"UPDATE AddressLimits SET Calls = Calls - 1 WHERE Address = ? AND Kind = ? AND WindowStart = ? AND Calls > 0"_s,
              {address, action, windowStart});
}

void AddressLimit::clear()
{
    execState(m_store.db(), u"DELETE FROM AddressLimits"_s);
}

} // namespace server
