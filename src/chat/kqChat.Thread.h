#pragma once
// The chat's two worker threads. The poll thread asks the server every few seconds for new messages, notices and
// order reminders; the upload thread uploads the files the conversation pages send, one at a time in the order
// asked. Each has its own connection; every call carries the main session's key.
//
// Only the main thread touches widgets and tables: the workers hand what they found to the main thread through a
// queue of their own (Handoff), and the reconnect dialog is asked for through a hand-off that also wakes when the
// thread is stopped, so stopping never waits on a dialog. Stop, pause and the notice flag are atomics.

#include "chat/kqChat.Rpc.h"
#include "chat/kqPanelGrid.kqPublic.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;
class QTimer;
class TdmRemoteAccess;

namespace chat {

// Values made on one thread and used on another. They cross through this mutex-guarded queue, and the queued call
// that follows only wakes the receiver, which then takes them from here. A value carried inside the queued call
// itself is ordered only by the lock of Qt's event queue, which ThreadSanitizer cannot see (Qt is not built with it),
// so every use of such a value on the receiving side would look like a race; the mutex here it does see.
template <class T>
class Handoff {
public:
    void put(T value)
    {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(value));
    }
    // The oldest value; none when the queue is empty.
    std::optional<T> take()
    {
        const std::lock_guard lock(m_mutex);
        if (m_items.empty())
            return std::nullopt;
        std::optional<T> first(std::move(m_items.front()));
        m_items.pop_front();
        return first;
    }

private:
    std::mutex m_mutex;
    std::deque<T> m_items;
};

// The poll interval after one query: below 5 gives 5, above 30 gives 30, otherwise V + D (D = -1000 after a
// successful query, +1 after a failed or skipped one). The bounds apply before the step, so a successful round
// is followed by an immediate second poll.
int AdjustInterval(int V, int D);

// What the poll thread does in one round, over a call function, so it is tested without a thread or a server.
class PollRound {
public:
    using Call = std::function<remote::BusinessReply(const QString& business, const ParamText& params)>;
    struct Sinks {
        std::function<void(const TMsgData&)> message;
        std::function<void(const QList<TNoticeRow>&)> notices;
        std::function<void(const QString& text)> reminder;  // Content + "||" + OrderType
    };
    static constexpr int kSeenLimit = 1000;

    PollRound(Call call, Sinks sinks, std::atomic<bool>& noticePending, QDate startDay);

    // Runs the three queries when more whole seconds than the interval have passed since the last poll, then the
    // daily update on a new day. True when it polled.
    bool run(qint64 secondsSinceLastPoll, QDate today, const QString& userGuid, const QString& corpGuid);
    // Milliseconds from `msSinceLastPoll` until run() polls (0 when it would poll now).
    qint64 msUntilDue(qint64 msSinceLastPoll) const;

    bool QueryMessages(const QString& userGuid, const QString& corpGuid);
    bool QueryNotices(const QString& userGuid);
    bool QueryOrderReminders(const QString& userGuid);
    void DailyUpdate(const QString& userGuid);

    int interval() const { return m_interval; }
    const std::deque<qint64>& seen() const { return m_seen; }

private:
    // The answer of "HWX_MsgHint" for `dataAction`: none while the notice window holds unread notices, or when the
    // call failed.
    std::optional<rpc::Value> askHints(int dataAction, const QString& userGuid);
    void SetDataRowState(const QString& chat, qint64 rowId, const QString& userGuid);

    Call m_call;
    Sinks m_sinks;
    std::atomic<bool>& m_noticePending;
    QDate m_beginDay;
    int m_interval = 5;
    std::deque<qint64> m_seen;
};

// Flags shared by a worker and the main thread.
struct WorkerFlags {
    std::atomic<bool> stop{false};
    std::atomic<bool> pause{false};
};

class ChatWorker : public QObject {
    Q_OBJECT
public:
    ChatWorker(TdmRemoteAccess& session, WorkerFlags& flags);
    ~ChatWorker() override;

    // Called on the main thread when handedOver() woke it: emits there, in the order they were found, the signals
    // that carry what this thread found. The signals below are emitted only so, on the main thread.
    void deliverHandedOver();

signals:
    // Something waits in the hand-over queue (queued to the main thread; carries nothing itself).
    void handedOver();
    // The session is logged out: the main thread shows the reconnect dialog, then releases `done`.
    void reconnectNeeded(std::shared_ptr<QSemaphore> done);
    // The server ended the session (logged in elsewhere, password changed): the main thread asks for a login.
    void sessionEnded(remote::SessionEnd why);

public slots:
    // Makes the connection in this thread and starts working.
    virtual void begin();
    // Ends the call in flight; the thread quits once nothing runs.
    void finish();

protected:
    ChatCallPolicy policy();
    void endIfStopped();
    // Called on this worker's thread: `emitOnMainThread` runs on the main thread and emits a signal of this worker
    // with the values it holds.
    void handOver(std::function<void()> emitOnMainThread);
    TdmRemoteAccess& m_session;
    WorkerFlags& m_flags;
    std::unique_ptr<ChatRpc> m_rpc;
    bool m_busy = false;

private:
    Handoff<std::function<void()>> m_outbox;
};

class PollWorker final : public ChatWorker {
    Q_OBJECT
public:
    PollWorker(TdmRemoteAccess& session, WorkerFlags& flags, std::atomic<bool>& noticePending);

    // The thread sleeps until the next round is due by this clock, and no longer than that; never less than this
    // between two rounds.
    static constexpr int kMinGapMs = 200;

    // Milliseconds on a steady clock: the poll interval is measured on it. Set before the threads start; a test
    // moves it on instead of waiting the interval out, and calls clockMoved() when it does. Called on the poll
    // thread.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // From any thread: the clock moved on, or the pause ended: the thread looks again when the next round is due.
    void clockMoved();

signals:
    void messageArrived(const TMsgData& msg);
    void noticesArrived(const QList<TNoticeRow>& notices);
    void reminderArrived(const QString& text);

public slots:
    void begin() override;

private slots:
    void arm();

private:
    void tick();

    std::atomic<bool>& m_noticePending;
    std::unique_ptr<PollRound> m_round;
    QTimer* m_timer = nullptr;
    Clock m_clock;
    qint64 m_lastPollMs = 0;
};

class UploadWorker final : public ChatWorker {
    Q_OBJECT
public:
    using ChatWorker::ChatWorker;
    // Called on the main thread; requests are served one at a time in the order they came, and held while the
    // threads are paused.
    void upload(TCallBackUpdateFile request);

signals:
    void uploaded(const TUploadResult& result);

public slots:
    void begin() override;

private slots:
    void drain();

private:
    Handoff<TCallBackUpdateFile> m_inbox;   // posted by the main thread, not yet taken by this one
    std::deque<TCallBackUpdateFile> m_queue;  // taken, waiting their turn (this thread only)
    QTimer* m_resume = nullptr;
};

// Owns both threads and their workers: made stopped, started once, stopped within a bound.
class ChatThreads : public QObject {
    Q_OBJECT
public:
    static constexpr int kStopWaitMs = 5000;

    ChatThreads(TdmRemoteAccess& session, QObject* parent = nullptr);
    ~ChatThreads() override;

    PollWorker* poll() const { return m_poll; }
    UploadWorker* uploader() const { return m_upload; }
    std::atomic<bool>& noticePending() { return m_noticePending; }

    void start();
    // Stops both threads: no new round, the call in flight aborted, a waiting reconnect hand-off released.
    // True when both ended within the bound.
    bool stop();
    void pause(bool on);
    bool running() const;
    bool paused() const { return m_pollFlags.pause.load(); }

    // Posts an upload request. The callback runs on the main thread when the upload was attempted (also when it
    // failed), unless the requester is gone by then.
    using UploadCallback = std::function<void(const TUploadResult&)>;
    quint64 postUpload(TCallBackUpdateFile request, QObject* requester, UploadCallback callback);

private:
    void uploaded(const TUploadResult& result);
    struct Requester {
        QPointer<QObject> object;
        UploadCallback callback;
    };
    QHash<quint64, Requester> m_requesters;
    std::atomic<bool> m_noticePending{false};
    WorkerFlags m_pollFlags;
    WorkerFlags m_uploadFlags;
    QThread* m_pollThread = nullptr;
    QThread* m_uploadThread = nullptr;
    PollWorker* m_poll = nullptr;
    UploadWorker* m_upload = nullptr;
    quint64 m_nextRequest = 0;
    bool m_started = false;
    bool m_stopped = false;
};

}  // namespace chat
