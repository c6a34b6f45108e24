#include "server/Session.h"

#include <QUuid>

namespace server {

Session SessionManager::open(Session s, bool displace)
{
    s.key = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    prune(now);
    if (displace)
        for (auto& e : m_sessions)
            if (e.session.userGuid == s.userGuid)
                e.displaced = true;
    m_sessions.insert(s.key, Entry{s, now, false});
    return s;
}

std::optional<Session> SessionManager::liveSessionOf(const QString& userGuid)
{
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    prune(now);
    const Entry* best = nullptr;
    // A session past its idle time counts as gone even before the next pruning: its key would only earn "E0001".
    for (const auto& e : m_sessions)
        if (e.session.userGuid == userGuid && !e.displaced && now - e.lastUsed <= std::chrono::seconds(m_idle)
            && (!best || e.lastUsed > best->lastUsed))
            best = &e;
    if (!best)
        return std::nullopt;
    return best->session;
}

SessionManager::Check SessionManager::check(const QString& key, Session* out)
{
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    auto it = m_sessions.find(key);
    if (it == m_sessions.end())
        return Check::Unknown;
    if (now - it->lastUsed > std::chrono::seconds(m_idle)) {
        m_sessions.erase(it);
        return Check::Unknown;
    }
    if (it->displaced)
        return Check::Displaced;
    it->lastUsed = now;
    if (out)
        *out = it->session;
    return Check::Valid;
}

void SessionManager::expire(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_sessions.remove(key);
}

void SessionManager::setIdleSeconds(int s)
{
    std::lock_guard lock(m_mutex);
    m_idle = s;
}

int SessionManager::count()
{
    std::lock_guard lock(m_mutex);
    return int(m_sessions.size());
}

void SessionManager::prune(Clock::time_point now)
{
    if (now - m_lastPrune < std::chrono::minutes(1))
        return;
    m_lastPrune = now;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (now - it->lastUsed > std::chrono::seconds(m_idle))
            it = m_sessions.erase(it);
        else
            ++it;
    }
}

bool LoginThrottle::isLocked(const QString& account)
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(account);
    return it != m_entries.end() && Clock::now() < it->lockedUntil;
}

void LoginThrottle::failed(const QString& account)
{
    std::lock_guard lock(m_mutex);
    if (m_entries.size() > 100000) // a flood of made-up accounts must not grow this without end
        m_entries.clear();
    Entry& e = m_entries[account];
    if (++e.failures >= m_max) {
        e.failures = 0;
        e.lockedUntil = Clock::now() + std::chrono::seconds(m_lock);
    }
}

void LoginThrottle::succeeded(const QString& account)
{
    std::lock_guard lock(m_mutex);
    m_entries.remove(account);
}

void LoginThrottle::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace server
