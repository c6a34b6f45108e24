#pragma once
// Fault injection for tests: answer the next calls with an error text, drop the next connections, delay answers.
// It does nothing until a test enables it; the server program never does. While enabled it also keeps a log of
// the calls received, so tests can count sends and read the parameters that arrived.

#include "platform/core/RpcValue.h"

#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>

namespace server {

struct ReceivedCall {
    QString module;   // "/$System" or "/$Business"
    QString method;
    rpc::Value id;
    rpc::Record params;
};

class FaultInjector {
public:
    void enable(bool on)
    {
        std::lock_guard l(m_mutex);
        m_enabled = on;
    }
    // Read without the lock: every call asks, and a server whose injector is off (every real one) must not have
    // its calls queue on one lock for it.
    bool enabled() const { return m_enabled.load(std::memory_order_acquire); }
    // The next n calls (any function) get an error answer with this text, without being handled.
    void failNextCalls(int n, const QString& errorText)
    {
        std::lock_guard l(m_mutex);
        m_failCount = n;
        m_failText = errorText;
    }
    // The next n calls are read and then their connection is closed without an answer.
    void dropNextConnections(int n)
    {
        std::lock_guard l(m_mutex);
        m_dropCount = n;
    }
    // The next n calls are handled (a write is applied) and then their connection is closed before the answer:
    // a lost answer, which the client's retry with the same request id must not apply twice.
    void dropNextAnswers(int n)
    {
        std::lock_guard l(m_mutex);
        m_dropAnswerCount = n;
    }
    // Every answer waits this long before it is sent.
    void setDelayMs(int ms)
    {
        std::lock_guard l(m_mutex);
        m_delayMs = ms;
    }
    void reset()
    {
        std::lock_guard l(m_mutex);
        m_failCount = m_dropCount = m_dropAnswerCount = m_delayMs = 0;
        m_calls.clear();
    }
    QList<ReceivedCall> calls()
    {
        std::lock_guard l(m_mutex);
        return m_calls;
    }
    int callCount(const QString& method)
    {
        std::lock_guard l(m_mutex);
        int n = 0;
        for (const auto& c : m_calls)
            n += c.method == method ? 1 : 0;
        return n;
    }
    void clearCalls()
    {
        std::lock_guard l(m_mutex);
        m_calls.clear();
    }

    // ---- used by the server ----
    struct Decision {
        std::optional<QString> failText;
        bool drop = false;        // before handling
        bool dropAnswer = false;  // after handling
        int delayMs = 0;
    };
    Decision onCall(const ReceivedCall& call)
    {
        Decision d;
        if (!enabled())
            return d;
        std::lock_guard l(m_mutex);
        if (!m_enabled)
            return d;
        m_calls.append(call);
        d.delayMs = m_delayMs;
        if (m_dropCount > 0) {
            --m_dropCount;
            d.drop = true;
        } else if (m_dropAnswerCount > 0) {
            --m_dropAnswerCount;
            d.dropAnswer = true;
        } else if (m_failCount > 0) {
            --m_failCount;
            d.failText = m_failText;
        }
        return d;
    }

private:
    std::mutex m_mutex;
    std::atomic<bool> m_enabled{false};
    int m_failCount = 0;
    QString m_failText;
    int m_dropCount = 0;
    int m_dropAnswerCount = 0;
    int m_delayMs = 0;
    QList<ReceivedCall> m_calls;
};

} // namespace server
