#include "server/Replay.h"

namespace server {

namespace {
constexpr int kPerScope = 500;
constexpr auto kKeep = std::chrono::hours(24);
constexpr auto kWaitForFirst = std::chrono::minutes(3);
} // namespace

std::optional<rpc::Reply> ReplayStore::begin(const QString& scope, const QString& id)
{
    std::unique_lock lock(m_mutex);
    const auto deadline = Clock::now() + kWaitForFirst;
    while (true) {
        auto& ids = m_entries[scope];
        auto it = ids.find(id);
        if (it == ids.end()) {
            prune(scope);
            ids.insert(id, Entry{false, {}, Clock::now()});
            return std::nullopt;
        }
        if (it->done)
            return it->reply;
        // The first send is still running: its answer is this one's too.
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return rpc::Reply::failure(rpc::Value(id), QStringLiteral("请求正在处理中，请稍后再试。"));
    }
}

void ReplayStore::finish(const QString& scope, const QString& id, const rpc::Reply& reply)
{
    {
        std::lock_guard lock(m_mutex);
        auto& e = m_entries[scope][id];
        e.done = true;
        e.reply = reply;
        e.at = Clock::now();
    }
    m_changed.notify_all();
}

void ReplayStore::abandon(const QString& scope, const QString& id)
{
    {
        std::lock_guard lock(m_mutex);
        auto s = m_entries.find(scope);
        if (s != m_entries.end())
            s->remove(id);
    }
    m_changed.notify_all();
}

void ReplayStore::prune(const QString& scope)
{
    auto& ids = m_entries[scope];
    const auto now = Clock::now();
    for (auto it = ids.begin(); it != ids.end();) {
        if (it->done && now - it->at > kKeep)
            it = ids.erase(it);
        else
            ++it;
    }
    while (ids.size() >= kPerScope) {
        auto oldest = ids.end();
        for (auto it = ids.begin(); it != ids.end(); ++it)
            if (it->done && (oldest == ids.end() || it->at < oldest->at))
                oldest = it;
        if (oldest == ids.end())
            break;
        ids.erase(oldest);
    }
}

} // namespace server
