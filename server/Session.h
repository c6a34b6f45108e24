#pragma once
// Sessions of logged-in users, kept in the database so that every server process on it answers every client and
// a restart ends no session. A login (other than a binding login) gives a new session key and displaces the
// user's earlier sessions: their next call is answered "E9999". An unknown key, or one idle for longer than the
// session lifetime, is answered "E0001". Deleting a user ends that user's sessions at once (endSessionsOf); so
// does disabling the user, whose ended sessions answer "E0003" until they run out, and a change of the password,
// whose ended sessions answer "E0002": their clients can say why (and ask for the new password).

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <QHash>

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

namespace server {

class Store;

// What every handler knows about its caller. The company and the user always come from here, never from a
// parameter of the call.
struct Session {
    QString key;
    QString userGuid;
    QString userAccount;
    QString userName;
    QString corpGuid;
    QString corpAccount;
    bool isAdmin = false;     // the company's administrator account "keepr": every right
    QSet<QString> rights;     // right ids (GUID texts) enabled for the user

    bool hasRight(const QString& rightId) const { return isAdmin || rights.contains(rightId); }
};

class SessionManager {
public:
    enum class Check { Valid, Unknown, Displaced, PasswordChanged, Disabled };

    SessionManager(Store& store, int idleSeconds) : m_store(store), m_idle(idleSeconds) {}

    // On SQLite: the stamp that every change a session check depends on moves (a session ended, displaced, replaced
    // or its last use set back, a right granted or withdrawn, a user disabled, replaced or deleted; by any process or
    // tool, through any statement, inserts and replacements included), which lets checks answer from what this
    // process read before while the stamp stays where it was. Call once the schema is made; without it every check
    // reads the session.
    void prepareStamp();

    // How a login comes by its session: a new one that displaces every earlier session of the user, or (a binding
    // login) the user's newest live session, a new one only when there is none.
    enum class Opening { Displace, Share };
    // The session of a login, decided with the user's row locked, so that simultaneous logins of one user leave one
    // session live; none when the user is gone or disabled by then.
    std::optional<Session> open(Session s, Opening how);
    // Looks a key up and refreshes its idle time. With `rights`, which of them the session's user holds now goes to
    // `held`, read in the same statement (the administrator holds them all).
    Check check(const QString& key, Session* out, const QStringList& rights = {}, QSet<QString>* held = nullptr);

    // Ends a session at once, as one that ran out: a logout, and tests. Its key is then answered "E0001".
    void expire(const QString& key);
    // Tests: change the lifetime.
    void setIdleSeconds(int s) { m_idle = s; }
    int count();

private:
    void prune(QSqlDatabase db, qint64 now);
    std::optional<Session> liveSessionOf(QSqlDatabase db, const QString& userGuid, qint64 now);
    // The stamp as the running read sees it; none without one.
    std::optional<qint64> stamp(QSqlDatabase db);

    // A valid session as a check read it, with the rights asked so far and whether its user holds each.
    struct Known {
        Session session;
        qint64 lastUsed = 0;
        qint64 stamp = 0;
        QHash<QString, bool> rights;
    };
    bool knownCheck(const QString& key, qint64 stamp, qint64 now, const QStringList& rights, Session* out,
                    QSet<QString>* held, qint64* lastUsed);
    void remember(const QString& key, qint64 stamp, const Session& s, qint64 lastUsed, const QStringList& rights,
                  const QSet<QString>& held);
    void touched(const QString& key, qint64 lastUsed);

    Store& m_store;
    std::atomic<int> m_idle;
    std::atomic<qint64> m_lastPrune{0};
    std::atomic<bool> m_stamped{false};
    // The remembered sessions, in shards by key: every call of every client looks its session up here, and with one
    // lock for all of them the calls queued behind whichever holder the system had just put aside.
    struct alignas(64) KnownShard {
        std::mutex mutex;
        QHash<QString, Known> known;  // under mutex
    };
    static constexpr size_t kKnownShards = 32;
    KnownShard& knownShardOf(const QString& key) { return m_known[qHash(key) % kKnownShards]; }
    std::array<KnownShard, kKnownShards> m_known;
};

// Why endSessionsOf ends a user's sessions: the user is gone (the keys are forgotten), or the password was changed or
// the user disabled (the keys are kept, marked, until they run out).
enum class SessionEnd { UserRemoved, PasswordChanged, Disabled };

// Ends every session of the user but `exceptKey` (the caller's own, when a user changes the own password).
void endSessionsOf(QSqlDatabase db, const QString& userGuid, const QString& exceptKey = {},
                   SessionEnd why = SessionEnd::UserRemoved);

// Failed password checks per account, shared by the server processes: after `maxFailures` in a row the account's
// password checks (the login's and the password change's) are refused for `lockSeconds` without checking the
// password, so guessing cannot go on at full speed. A success clears the count.
class LoginThrottle {
public:
    LoginThrottle(Store& store, int maxFailures, int lockSeconds)
        : m_store(store), m_max(maxFailures), m_lock(lockSeconds)
    {
    }
    bool isLocked(const QString& account);
    void failed(const QString& account);
    void succeeded(const QString& account);
    void clear();

    // The key of a login account: the company account and the user account without letter case.
    static QString accountKey(const QString& corpAccount, const QString& userAccount);

private:
    Store& m_store;
    int m_max;
    int m_lock;
    std::atomic<qint64> m_lastPrune{0};
};

} // namespace server
