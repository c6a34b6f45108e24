#include "server/Session.h"

#include "server/RightCheck.h"
#include "server/Store.h"

#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace server {

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kPruneEveryMs = 60 * 1000;

// The column "Displaced" of a session row: live, or why it ended before its time.
constexpr int kLive = 0;
constexpr int kTakenOver = 1;       // the user logged in elsewhere
constexpr int kPasswordChanged = 2;  // the user's password was changed
constexpr int kDisabled = 3;         // the user was disabled

// The stamp of the session checks (a row of Counters) and what moves it: every write that changes what a check
// reads, whichever statement makes it. An insert counts as well as an update or a delete: SQLite's "INSERT OR
// REPLACE" deletes the row it replaces without running its delete triggers (unless the connection that writes
// turned on recursive triggers), so a replaced row is seen only by a trigger on the insert.
const QString kStampName = u"SessionStamp"_s;
struct StampTrigger {
    QString name, event;
};
const StampTrigger kStampTriggers[] = {
    {u"RightAdded"_s, u"AFTER INSERT ON UserRights"_s},
    {u"RightChanged"_s, u"AFTER UPDATE ON UserRights"_s},
    {u"RightRemoved"_s, u"AFTER DELETE ON UserRights"_s},
    {u"UserAdded"_s, u"AFTER INSERT ON Users"_s},
    {u"UserEnabled"_s, u"AFTER UPDATE OF UserGUID, Enabled ON Users"_s},
    {u"UserRemoved"_s, u"AFTER DELETE ON Users"_s},
    // A login's new row has a key no check has read; a row that takes the place of a known one (the key exists
    // before the insert) changes what was read.
    {u"SessionReplaced"_s,
     u"BEFORE INSERT ON ServerSessions WHEN EXISTS (SELECT 1 FROM ServerSessions WHERE SessionKey = NEW.SessionKey)"_s},
    {u"SessionChanged"_s,
     u"AFTER UPDATE OF SessionKey, UserGUID, UserAccount, UserName, CorpGUID, CorpAccount, IsAdmin, Rights, "
     u"Displaced ON ServerSessions"_s},
    // The checks move the last use forward; one set back may have put the session past its idle time.
    {u"SessionSetBack"_s, u"AFTER UPDATE OF LastUsed ON ServerSessions WHEN NEW.LastUsed < OLD.LastUsed"_s},
    {u"SessionEnded"_s, u"AFTER DELETE ON ServerSessions"_s},
};
// Sessions remembered at most; beyond it the memory starts again.
constexpr qsizetype kMostKnown = 20000;

const QStringList kColumnList{u"SessionKey"_s, u"UserGUID"_s,  u"UserAccount"_s, u"UserName"_s,  u"CorpGUID"_s,
                              u"CorpAccount"_s, u"IsAdmin"_s, u"Rights"_s,      u"Displaced"_s, u"LastUsed"_s};
const QString kColumns = kColumnList.join(u", "_s);

// The session by its key with the rights asked for that its user holds now: a row for each right held, or one with
// no right.
QString sessionWithRightsSql(qsizetype rights)
{
    return u"SELECT s."_s + kColumnList.join(u", s."_s)
           + u", r.RightID FROM ServerSessions s LEFT JOIN UserRights r ON r.UserGUID = s.UserGUID "
             u"AND r.CorpGUID = s.CorpGUID AND r.RightID IN ("_s
           + QStringList(rights, u"?"_s).join(u", "_s) + u") AND "_s + rightHeldSql() + u" WHERE s.SessionKey = ?"_s;
}

Session sessionFrom(const QSqlQuery& q)
{
    Session s;
    s.key = q.value(0).toString();
    s.userGuid = q.value(1).toString();
    s.userAccount = q.value(2).toString();
    s.userName = q.value(3).toString();
    s.corpGuid = q.value(4).toString();
    s.corpAccount = q.value(5).toString();
    s.isAdmin = q.value(6).toLongLong() != 0;
    for (const QString& r : q.value(7).toString().split(u';', Qt::SkipEmptyParts))
        s.rights.insert(r);
    return s;
}

} // namespace

std::optional<Session> SessionManager::open(Session s, Opening how)
{
    QSqlDatabase db = m_store.db();
    const qint64 now = nowMs();
    prune(db, now);
    QStringList rights(s.rights.begin(), s.rights.end());
    rights.sort();
    // The user's row is locked for the rest of the transaction, so the logins of one user take their turns: each
    // sees the sessions of those before it, and however many meet, one session stays live. Under the lock the user
    // must still be there and enabled: a disabling or a deletion that came first ended the sessions it found.
    Transaction tx(db);
    QSqlQuery user = exec(db, u"SELECT Enabled FROM Users WHERE UserGUID = ?"_s + forUpdate(db), {s.userGuid});
    if (!user.next() || user.value(0).toLongLong() == 0)
        return std::nullopt;
    user.finish();
    if (how == Opening::Share)
        if (std::optional<Session> live = liveSessionOf(db, s.userGuid, now)) {
            tx.commit();
            return live;
        }
    // A session that already ended keeps the reason it ended for.
    if (how == Opening::Displace)
        execState(db, u"UPDATE ServerSessions SET Displaced = ? WHERE UserGUID = ? AND Displaced = ?"_s,
                  {kTakenOver, s.userGuid, kLive});
    s.key = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    execState(db,
              u"INSERT INTO ServerSessions (SessionKey, UserGUID, UserAccount, UserName, CorpGUID, CorpAccount, IsAdmin, "
              u"Rights, Displaced, LastUsed, Created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"_s,
              {s.key, s.userGuid, s.userAccount, s.userName, s.corpGuid, s.corpAccount, s.isAdmin ? 1 : 0,
               rights.join(u';'), now, now});
    tx.commit();
    return s;
}

std::optional<Session> SessionManager::liveSessionOf(QSqlDatabase db, const QString& userGuid, qint64 now)
{
    // A session past its idle time counts as gone even before the next pruning: its key would only earn "E0001".
    QSqlQuery q = execState(db,
                            u"SELECT "_s + kColumns
                                + u" FROM ServerSessions WHERE UserGUID = ? AND Displaced = 0 AND LastUsed >= ? "
                                  u"ORDER BY LastUsed DESC"_s,
                            {userGuid, now - qint64(m_idle) * 1000});
    if (!q.next())
        return std::nullopt;
    return sessionFrom(q);
}

void SessionManager::prepareStamp()
{
    if (m_store.dialect() != Dialect::SQLite)
        return;
    QSqlDatabase db = m_store.db();
    // Schema, not a decision: each statement is a no-op when another process made the same row or trigger first,
    // so nothing read here needs a lock. One transaction only so that the stamp and its triggers come together.
    const SchemaScope schema;
    Transaction tx(db);
    exec(db, u"INSERT INTO Counters (Name, Value) VALUES (?, 0) ON CONFLICT (Name) DO NOTHING"_s, {kStampName});
    // A trigger of an older server that misses writes is made again as it is meant now, and one no longer
    // meant goes.
    QHash<QString, QString> made;
    QSqlQuery q =
        exec(db, u"SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'SessionStamp%'"_s);
    while (q.next())
        made.insert(q.value(0).toString(), q.value(1).toString());
    q.finish();
    for (const StampTrigger& t : kStampTriggers) {
        const QString name = u"SessionStamp_"_s + t.name;
        const QString sql = u"CREATE TRIGGER %1 %2 BEGIN UPDATE Counters SET Value = Value + 1 WHERE Name = '%3'; END"_s
                                .arg(name, t.event, kStampName);
        if (made.take(name) == sql)
            continue;
        exec(db, u"DROP TRIGGER IF EXISTS "_s + name);
        exec(db, sql);
    }
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        exec(db, u"DROP TRIGGER IF EXISTS "_s + it.key());
    tx.commit();
    m_stamped = true;
}

std::optional<qint64> SessionManager::stamp(QSqlDatabase db)
{
    if (!m_stamped)
        return std::nullopt;
    QSqlQuery q = execState(db, u"SELECT Value FROM Counters WHERE Name = ?"_s, {kStampName}, kept::Plan::Either);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

bool SessionManager::knownCheck(const QString& key, qint64 stamp, qint64 now, const QStringList& rights, Session* out,
                                QSet<QString>* held, qint64* lastUsed)
{
    KnownShard& shard = knownShardOf(key);
    const std::lock_guard lock(shard.mutex);
    const auto it = shard.known.constFind(key);
    // Past its idle time as far as this process knows: another may have used it since, so the database says.
    if (it == shard.known.constEnd() || it->stamp != stamp || now - it->lastUsed > qint64(m_idle) * 1000)
        return false;
    for (const QString& r : rights)
        if (!it->rights.contains(r))
            return false;
    if (out)
        *out = it->session;
    if (held) {
        held->clear();
        for (const QString& r : rights)
            if (it->rights.value(r))
                held->insert(r);
    }
    *lastUsed = it->lastUsed;
    return true;
}

void SessionManager::remember(const QString& key, qint64 stamp, const Session& s, qint64 lastUsed,
                              const QStringList& rights, const QSet<QString>& held)
{
    KnownShard& shard = knownShardOf(key);
    const std::lock_guard lock(shard.mutex);
    auto it = shard.known.find(key);
    if (it == shard.known.end() || it->stamp != stamp) {
        // What the stamp left behind is of no use any more; a bound keeps a flood of keys from growing it.
        if (shard.known.size() >= kMostKnown / qsizetype(kKnownShards))
            shard.known.clear();
        it = shard.known.insert(key, Known{s, lastUsed, stamp, {}});
    }
    it->lastUsed = std::max(it->lastUsed, lastUsed);
    for (const QString& r : rights)
        it->rights.insert(r, held.contains(r));
}

void SessionManager::touched(const QString& key, qint64 lastUsed)
{
    KnownShard& shard = knownShardOf(key);
    const std::lock_guard lock(shard.mutex);
    if (auto it = shard.known.find(key); it != shard.known.end())
        it->lastUsed = std::max(it->lastUsed, lastUsed);
}

SessionManager::Check SessionManager::check(const QString& key, Session* out, const QStringList& rights,
                                             QSet<QString>* held)
{
    if (key.isEmpty() || key.size() > 64)
        return Check::Unknown;
    QSqlDatabase db = m_store.db();
    const qint64 now = nowMs();
    const qint64 idleMs = qint64(m_idle) * 1000;
    // The idle time is kept to a few seconds' precision: not every call writes.
    const qint64 refreshAfter = std::clamp<qint64>(idleMs / 20, 1000, 60 * 1000);
    const auto refresh = [&](qint64 lastUsed) {
        if (now - lastUsed < refreshAfter)
            return;
        execState(db, u"UPDATE ServerSessions SET LastUsed = ? WHERE SessionKey = ? AND LastUsed < ?"_s,
                  {now, key, now}, kept::Plan::Either);
        touched(key, now);
    };
    // Read before the session: a change that commits in between moves the stamp past what is remembered with the
    // session, never the other way round (inside the call's read span both come from one snapshot).
    const std::optional<qint64> stamped = stamp(db);
    qint64 knownLastUsed = 0;
    QSet<QString> knownHeld;
    if (stamped && knownCheck(key, *stamped, now, rights, out, held ? held : &knownHeld, &knownLastUsed)) {
        refresh(knownLastUsed);
        return Check::Valid;
    }
    // Every call begins here: a row by its key with the rights the call checks, planned once for any values. Planning
    // it for each call's values cost PostgreSQL more than running it (a tenth of a millisecond a call); as a read of
    // a batch it asks for its way of planning in its own round trip.
    ReadBatch check(db, kept::Plan::Once);
    if (rights.isEmpty()) {
        check.add(u"SELECT "_s + kColumns + u" FROM ServerSessions WHERE SessionKey = ?"_s, {key});
    } else {
        QVariantList values(rights.begin(), rights.end());
        values << key;
        check.add(sessionWithRightsSql(rights.size()), values);
    }
    QSqlQuery q = check.next();
    if (!q.next())
        return Check::Unknown;
    const qint64 lastUsed = q.value(9).toLongLong();
    if (now - lastUsed > idleMs) {
        q.finish();
        execState(db, u"DELETE FROM ServerSessions WHERE SessionKey = ?"_s, {key});
        return Check::Unknown;
    }
    switch (q.value(8).toLongLong()) {
    case kLive:
        break;
    case kPasswordChanged:
        return Check::PasswordChanged;
    case kDisabled:
        return Check::Disabled;
    default:
        return Check::Displaced;
    }
    const Session s = sessionFrom(q);
    QSet<QString> rightsHeld;
    if (s.isAdmin)
        rightsHeld = QSet<QString>(rights.begin(), rights.end());
    else if (!rights.isEmpty())
        do {
            if (!q.isNull(10))
                rightsHeld.insert(q.value(10).toString());
        } while (q.next());
    q.finish();
    if (stamped)
        remember(key, *stamped, s, lastUsed, rights, rightsHeld);
    if (out)
        *out = s;
    if (held)
        *held = std::move(rightsHeld);
    refresh(lastUsed);
    return Check::Valid;
}

void SessionManager::expire(const QString& key)
{
    execState(m_store.db(), u"DELETE FROM ServerSessions WHERE SessionKey = ?"_s, {key});
}

int SessionManager::count()
{
    QSqlQuery q = execState(m_store.db(), u"SELECT COUNT(*) FROM ServerSessions"_s);
    return q.next() ? q.value(0).toInt() : 0;
}

void SessionManager::prune(QSqlDatabase db, qint64 now)
{
    qint64 last = m_lastPrune.load();
    if (now - last < kPruneEveryMs || !m_lastPrune.compare_exchange_strong(last, now))
        return;
    execState(db, u"DELETE FROM ServerSessions WHERE LastUsed < ?"_s, {now - qint64(m_idle) * 1000});
}

void endSessionsOf(QSqlDatabase db, const QString& userGuid, const QString& exceptKey, SessionEnd why)
{
    if (why != SessionEnd::UserRemoved) {
        // An empty text, never a null one: "SessionKey <> NULL" would hold for no session.
        execState(db,
                  u"UPDATE ServerSessions SET Displaced = ? WHERE UserGUID = ? AND SessionKey <> ? AND Displaced = ?"_s,
                  {why == SessionEnd::Disabled ? kDisabled : kPasswordChanged, userGuid,
                   exceptKey.isNull() ? QString(u""_s) : exceptKey, kLive});
        return;
    }
    if (exceptKey.isEmpty())
        execState(db, u"DELETE FROM ServerSessions WHERE UserGUID = ?"_s, {userGuid});
    else
        execState(db, u"DELETE FROM ServerSessions WHERE UserGUID = ? AND SessionKey <> ?"_s, {userGuid, exceptKey});
}

// ---- LoginThrottle -------------------------------------------------------------------------------------------------

QString LoginThrottle::accountKey(const QString& corpAccount, const QString& userAccount)
{
    return corpAccount.trimmed() + u'/' + userAccount.trimmed().toCaseFolded();
}

bool LoginThrottle::isLocked(const QString& account)
{
    QSqlQuery q = execState(m_store.db(), u"SELECT LockedUntil FROM LoginFailures WHERE Account = ?"_s, {account});
    return q.next() && nowMs() < q.value(0).toLongLong();
}

void LoginThrottle::failed(const QString& account)
{
    QSqlDatabase db = m_store.db();
    const qint64 now = nowMs();
    qint64 last = m_lastPrune.load();
    // Rows of made-up accounts do not pile up: a day after their last failure they go.
    if (now - last >= kPruneEveryMs && m_lastPrune.compare_exchange_strong(last, now))
        execState(db, u"DELETE FROM LoginFailures WHERE Updated < ? AND LockedUntil < ?"_s,
                  {now - 24LL * 3600 * 1000, now});
    QSqlQuery q = execState(db,
                            u"INSERT INTO LoginFailures (Account, Failures, LockedUntil, Updated) VALUES (?, 1, 0, ?) "
                            u"ON CONFLICT (Account) DO UPDATE SET Failures = LoginFailures.Failures + 1, "
                            u"Updated = excluded.Updated RETURNING Failures"_s,
                            {account, now});
    const qint64 failures = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    if (failures >= m_max)
        execState(db, u"UPDATE LoginFailures SET Failures = 0, LockedUntil = ? WHERE Account = ?"_s,
                  {now + qint64(m_lock) * 1000, account});
}

void LoginThrottle::succeeded(const QString& account)
{
    execState(m_store.db(), u"DELETE FROM LoginFailures WHERE Account = ?"_s, {account});
}

void LoginThrottle::clear()
{
    execState(m_store.db(), u"DELETE FROM LoginFailures"_s);
}

} // namespace server
