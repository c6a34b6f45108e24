#include "server/AddressLimit.h"

#include "server/Store.h"

#include <QSqlQuery>

namespace server {

using namespace Qt::StringLiterals;

bool AddressLimit::take(const QString& action, const QString& address, int maxCalls, int windowSeconds)
{
    const qint64 now = nowMs();
    const qint64 windowOver = now - qint64(windowSeconds) * 1000;
    QSqlDatabase db = m_store.db();
    WriteTransaction count(db);
    // Windows that ended long ago do not pile up.
    exec(db, u"DELETE FROM AddressLimits WHERE WindowStart < ?"_s, {now - 24LL * 3600 * 1000 - qint64(windowSeconds) * 1000});
    QSqlQuery q = exec(db,
                       u"INSERT INTO AddressLimits (Address, Kind, WindowStart, Calls) VALUES (?, ?, ?, 1) "
                       u"ON CONFLICT (Address, Kind) DO UPDATE SET "
                       u"Calls = CASE WHEN AddressLimits.WindowStart <= ? THEN 1 ELSE AddressLimits.Calls + 1 END, "
                       u"WindowStart = CASE WHEN AddressLimits.WindowStart <= ? THEN excluded.WindowStart "
                       u"ELSE AddressLimits.WindowStart END RETURNING Calls"_s,
                       {address, action, now, windowOver, windowOver});
    const qint64 calls = q.next() ? q.value(0).toLongLong() : qint64(maxCalls) + 1;
    q.finish();
    count.commit();
    return calls <= maxCalls;
}

bool AddressLimit::spent(const QString& action, const QString& address, int maxCalls, int windowSeconds)
{
    QSqlQuery q = exec(m_store.db(), u"SELECT Calls FROM AddressLimits WHERE Address = ? AND Kind = ? AND WindowStart > ?"_s,
                       {address, action, nowMs() - qint64(windowSeconds) * 1000});
    const bool used = q.next() && q.value(0).toLongLong() >= maxCalls;
    q.finish();
    return used;
}

void AddressLimit::clear()
{
    execState(m_store.db(), u"DELETE FROM AddressLimits"_s);
}

} // namespace server
