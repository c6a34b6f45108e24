#pragma once
// Request-id replay: a call the client repeats (a re-post after a lost answer, a retry after a re-login) carries
// the id of its first send; the server answers it from the record of the first answer instead of running it
// again, so a write is applied once. Ids are kept per user (a re-login gives a new session key, but the retried
// call is still the same user's), in memory, for a day and at most a few hundred per user.

#include "platform/core/RpcCodec.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace server {

class ReplayStore {
public:
    // nullopt: the caller runs the call and must then call finish() or abandon(). A value: the stored answer (when
    // the first send is still running, this waits for it).
    std::optional<rpc::Reply> begin(const QString& scope, const QString& id);
    void finish(const QString& scope, const QString& id, const rpc::Reply& reply);
    void abandon(const QString& scope, const QString& id);

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        bool done = false;
        rpc::Reply reply;
        Clock::time_point at;
    };
    void prune(const QString& scope);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QHash<QString, QHash<QString, Entry>> m_entries; // scope -> id -> entry
};

} // namespace server
