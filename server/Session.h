#pragma once
// Sessions of logged-in users. A login (other than a binding login) gives a new session key and displaces the
// user's earlier sessions: their next call is answered "E9999". An unknown key, or one idle for longer than the
// session lifetime, is answered "E0001".

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

namespace server {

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
    enum class Check { Valid, Unknown, Displaced };

    explicit SessionManager(int idleSeconds) : m_idle(idleSeconds) {}

    // A new session for the user; with displace, every earlier session of the same user is displaced.
    Session open(Session s, bool displace);
    // The user's newest live session, if any (binding logins reuse it instead of displacing it).
    std::optional<Session> liveSessionOf(const QString& userGuid);
    // Looks a key up and refreshes its idle time.
    Check check(const QString& key, Session* out);

    // Tests: let a session run out, or change the lifetime.
    void expire(const QString& key);
    void setIdleSeconds(int s);
    int count();

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Session session;
        Clock::time_point lastUsed;
        bool displaced = false;
    };
    void prune(Clock::time_point now);

    std::mutex m_mutex;
    QHash<QString, Entry> m_sessions;
    int m_idle;
    Clock::time_point m_lastPrune{};
};

// Failed password checks per account: after `maxFailures` in a row the account's logins are refused for
// `lockSeconds` without checking the password, so guessing cannot go on at full speed. A success clears the count.
class LoginThrottle {
public:
    LoginThrottle(int maxFailures, int lockSeconds) : m_max(maxFailures), m_lock(lockSeconds) {}
    bool isLocked(const QString& account);
    void failed(const QString& account);
    void succeeded(const QString& account);
    void clear();

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        int failures = 0;
        Clock::time_point lockedUntil{};
    };
    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
    int m_max;
    int m_lock;
};

} // namespace server
