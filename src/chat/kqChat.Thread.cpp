#include "chat/kqChat.Thread.h"

#include "platform/core/Sanitizers.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>

Q_LOGGING_CATEGORY(lcChatThread, "orvane.chat.thread")

#if defined(ORVANE_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace chat {

namespace {

// A thread's end as ThreadSanitizer sees it. QThread::wait() synchronises inside Qt, which is not built with the
// sanitizer, so without this everything a worker did would look unordered with its deletion after the wait.
void markEnded(QThread* thread)
{
#if defined(ORVANE_THREAD_SANITIZER)
    __tsan_release(thread);
#else
    Q_UNUSED(thread);
#endif
}

void seeEnded(QThread* thread)
{
#if defined(ORVANE_THREAD_SANITIZER)
    __tsan_acquire(thread);
#else
    Q_UNUSED(thread);
#endif
}

const rpc::Value& cell(const rpc::Table& t, qsizetype row, QStringView field)
{
    static const rpc::Value none;
    const qsizetype col = t.fieldIndex(field);
    return col < 0 || row >= t.rows.size() ? none : t.rows[row][col];
}

QString text(const rpc::Table& t, qsizetype row, QStringView field)
{
    return cell(t, row, field).toText();
}

QDateTime dateTime(const rpc::Value& v)
{
    if (v.isDateTime())
        return v.dateTime();
    return QDateTime::fromString(v.toText(), Qt::ISODateWithMs);
}

// The topic row of a conversation: first in the first topic table, then in the second; -1 in both when none.
std::pair<const rpc::Table*, qsizetype> topicOf(const rpc::Table& a, const rpc::Table& b, const QString& chat)
{
    for (const rpc::Table* t : {&a, &b})
        for (qsizetype r = 0; r < t->rows.size(); ++r)
            if (text(*t, r, u"ChatCropGUID") == chat)
                return {t, r};
    return {nullptr, -1};
}

}  // namespace

int AdjustInterval(int V, int D)
{
    if (V < 5)
        return 5;
    if (V > 30)
        return 30;
    return V + D;
}

// ---- PollRound ---------------------------------------------------------------------------------------------------

PollRound::PollRound(Call call, Sinks sinks, std::atomic<bool>& noticePending, QDate startDay)
    : m_call(std::move(call))
    , m_sinks(std::move(sinks))
    , m_noticePending(noticePending)
    , m_beginDay(startDay)
{
}

bool PollRound::run(qint64 secondsSinceLastPoll, QDate today, const QString& userGuid, const QString& corpGuid)
{
    if (secondsSinceLastPoll <= m_interval)
        return false;
    m_interval = AdjustInterval(m_interval, QueryMessages(userGuid, corpGuid) ? -1000 : 1);
    m_interval = AdjustInterval(m_interval, QueryNotices(userGuid) ? -1000 : 1);
    m_interval = AdjustInterval(m_interval, QueryOrderReminders(userGuid) ? -1000 : 1);
    if (today != m_beginDay) {
        DailyUpdate(userGuid);
        m_beginDay = today;
    }
    return true;
}

qint64 PollRound::msUntilDue(qint64 msSinceLastPoll) const
{
    // run() polls once the whole seconds passed exceed the interval, i.e. from (interval + 1) seconds on.
    return std::max<qint64>(0, (qint64(m_interval) + 1) * 1000 - msSinceLastPoll);
}

bool PollRound::QueryMessages(const QString& userGuid, const QString& corpGuid)
{
    ParamText p;
    p.add(QStringLiteral("MyUserGUID"), userGuid).add(QStringLiteral("MyCropGUID"), corpGuid).setResultDataset(true);
    const remote::BusinessReply answer = m_call(QStringLiteral("HWX_QryMsg"), p);
    if (!answer.ok())
        return false;
    const rpc::Value& reply = answer.value;
    const rpc::Table head = replyTable(reply, QStringLiteral("Dataset0"));
    if (!head.rows.isEmpty() && cell(head, 0, u"result").toInteger() == 1)
        return true;
    const rpc::Table msgs = replyTable(reply, QStringLiteral("Dataset1"));
    const rpc::Table topicsA = replyTable(reply, QStringLiteral("Dataset2"));
    const rpc::Table topicsB = replyTable(reply, QStringLiteral("Dataset3"));
    if (msgs.rows.isEmpty())
        return true;

    QString currentChat = text(msgs, 0, u"ChatCropGUID");
    qint64 currentRow = cell(msgs, 0, u"DatarowID").toInteger();
    for (qsizetype r = 0; r < msgs.rows.size(); ++r) {
        const qint64 id = cell(msgs, r, u"DatarowID").toInteger();
        const bool own = text(msgs, r, u"SendManGUID") == userGuid;
        const bool dup = std::find(m_seen.begin(), m_seen.end(), id) != m_seen.end();
        if (!own && !dup) {
            if (m_seen.size() >= size_t(kSeenLimit))
                m_seen.pop_front();
            m_seen.push_back(id);
            // A fresh record per row: nothing of the previous message carries over.
            TMsgData m;
            m.DatarowID = id;
            m.SenderID = text(msgs, r, u"SendManGUID");
            m.SenderName = text(msgs, r, u"showname");
            m.ChatCorpID = text(msgs, r, u"ChatCropGUID");
            m.Content = text(msgs, r, u"Content");
            m.Credate = dateTime(cell(msgs, r, u"credate"));
            m.PicID = text(msgs, r, u"picguid");
            m.FileID = text(msgs, r, u"GTfileguid");
            m.FileName = text(msgs, r, u"GTfileName");
            m.CorpShortName = text(msgs, r, u"CropShortName");
            const auto [topics, t] = topicOf(topicsA, topicsB, m.ChatCorpID);
            if (topics) {
                m.ChatData.ChatType = int(cell(*topics, t, u"Chattype").toInteger());
                m.ChatData.Level = int(cell(*topics, t, u"Lever").toInteger());
                m.ChatData.ChatID = text(*topics, t, u"ChatGUID");
                m.ChatData.DestCorpID = text(*topics, t, u"CropGUID");
                m.ChatData.Order = text(*topics, t, u"order");
                m.ChatData.OrderCaption = text(*topics, t, u"caption");
                m.ChatData.AddUserCorpID = corpGuid;
                m.ChatData.CorpShortName = text(*topics, t, u"CropShortName");
                m.ChatData.DestUserIDs = {userGuid};
                m.ChatData.DestUserCount = 1;
            }
            if (m_sinks.message)
                m_sinks.message(m);
            if (m.ChatCorpID != currentChat) {
                SetDataRowState(currentChat, currentRow, userGuid);
                currentChat = m.ChatCorpID;
            }
        }
        if (r + 1 < msgs.rows.size())
            currentRow = cell(msgs, r + 1, u"DatarowID").toInteger();
    }
    SetDataRowState(currentChat, currentRow, userGuid);
    return true;
}

void PollRound::SetDataRowState(const QString& chat, qint64 rowId, const QString& userGuid)
{
    ParamText p;
    p.add(QStringLiteral("LastDatarowID"), rowId)
        .add(QStringLiteral("MyUserGuid"), userGuid)
        .add(QStringLiteral("ChatCropGUID"), chat)
        .setResultDataset(false);
    m_call(QStringLiteral("HWX_SetDataRowState"), p);
}

std::optional<rpc::Value> PollRound::askHints(int dataAction, const QString& userGuid)
{
    if (m_noticePending.load())
        return std::nullopt;
    ParamText p;
    p.add(QStringLiteral("DataAction"), dataAction).add(QStringLiteral("MyUserGUID"), userGuid).setResultDataset(true);
    remote::BusinessReply answer = m_call(QStringLiteral("HWX_MsgHint"), p);
    if (!answer.ok())
        return std::nullopt;
    return std::move(answer.value);
}

bool PollRound::QueryNotices(const QString& userGuid)
{
    const std::optional<rpc::Value> answer = askHints(1, userGuid);
    if (!answer)
        return false;
    const rpc::Value& reply = *answer;
    if (replyTable(reply, QStringLiteral("Dataset0")).rows.isEmpty())
        return true;
    const rpc::Table list = replyTable(reply, QStringLiteral("Dataset1"));
    QList<TNoticeRow> rows;
    for (qsizetype r = 0; r < list.rows.size(); ++r)
        rows.append({text(list, r, u"DataRowID"), text(list, r, u"HintCaption"), text(list, r, u"Content"),
                     text(list, r, u"DatarowState"), text(list, r, u"GID")});
    m_noticePending.store(true);
    if (m_sinks.notices)
        m_sinks.notices(rows);
    return true;
}

bool PollRound::QueryOrderReminders(const QString& userGuid)
{
    const std::optional<rpc::Value> answer = askHints(3, userGuid);
    if (!answer)
        return false;
    const rpc::Table rows = replyTable(*answer, QStringLiteral("Dataset0"));
    QStringList quoted;
    for (qsizetype r = 0; r < rows.rows.size(); ++r) {
        if (m_sinks.reminder)
            m_sinks.reminder(text(rows, r, u"Content") + QStringLiteral("||") + text(rows, r, u"OrderType"));
        quoted << u'\'' + text(rows, r, u"GID") + u'\'';
    }
    if (!quoted.isEmpty()) {
        ParamText mark;
        mark.add(QStringLiteral("DataAction"), 2)
            .add(QStringLiteral("datarowid"), quoted.join(u','))
            .setResultDataset(false);
        m_call(QStringLiteral("HWX_MsgHint"), mark);
    }
    return true;
}

void PollRound::DailyUpdate(const QString& userGuid)
{
    ParamText p;
    p.add(QStringLiteral("RecGUID"), userGuid).setResultDataset(false);
    m_call(QStringLiteral("UpdateBuli"), p);
}

// ---- Workers -----------------------------------------------------------------------------------------------------

ChatWorker::ChatWorker(TdmRemoteAccess& session, WorkerFlags& flags)
    : m_session(session)
    , m_flags(flags)
{
}

ChatWorker::~ChatWorker() = default;

ChatCallPolicy ChatWorker::policy()
{
    ChatCallPolicy p;
    p.isStopping = [this] { return m_flags.stop.load(); };
    p.reconnect = [this] {
        // The dialog runs on the main thread; this thread waits for it, but never past a stop.
        auto done = std::make_shared<QSemaphore>(0);
        handOver([this, done] { emit reconnectNeeded(done); });
        while (!done->tryAcquire(1, 100))
            if (m_flags.stop.load())
                return;
    };
    p.sessionEnd = [this](remote::SessionEnd why) { handOver([this, why] { emit sessionEnded(why); }); };
    return p;
}

void ChatWorker::handOver(std::function<void()> emitOnMainThread)
{
    m_outbox.put(std::move(emitOnMainThread));
    emit handedOver();
}

void ChatWorker::deliverHandedOver()
{
    // One at a time: a delivery that runs a modal loop (the reconnect dialog) lets the next wakes in, and those
    // still deliver in the order found.
    while (const std::optional<std::function<void()>> emitSignal = m_outbox.take())
        (*emitSignal)();
}

void ChatWorker::begin()
{
    m_rpc = ChatRpc::overHttp(m_session, policy());
}

void ChatWorker::finish()
{
    m_flags.stop.store(true);
    if (m_busy) {
        // Called from inside the wait of a call: end that call; the work ends itself once it returns.
        if (m_rpc)
            m_rpc->abortInFlight();
        return;
    }
    m_rpc.reset();
    // The worker is freed from the main thread once its own has ended: a timer still armed then (the poll's wake)
    // would be stopped from a thread that is not its own. Stopped here, in its thread.
    for (QTimer* timer : findChildren<QTimer*>())
        timer->stop();
    QThread::currentThread()->quit();
}

void ChatWorker::endIfStopped()
{
    if (m_flags.stop.load())
        finish();
}

PollWorker::PollWorker(TdmRemoteAccess& session, WorkerFlags& flags, std::atomic<bool>& noticePending)
    : ChatWorker(session, flags)
    , m_noticePending(noticePending)
    , m_clock([] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    })
{
}

void PollWorker::begin()
{
    ChatWorker::begin();
    PollRound::Sinks sinks;
    sinks.message = [this](const TMsgData& m) { handOver([this, m] { emit messageArrived(m); }); };
    sinks.notices = [this](const QList<TNoticeRow>& rows) { handOver([this, rows] { emit noticesArrived(rows); }); };
    sinks.reminder = [this](const QString& text) { handOver([this, text] { emit reminderArrived(text); }); };
    m_round = std::make_unique<PollRound>(
        [this](const QString& business, const ParamText& params) {
            return m_rpc ? m_rpc->business(business, params) : remote::BusinessReply{};  // no answer
        },
        std::move(sinks), m_noticePending, QDate::currentDate());
    m_lastPollMs = m_clock();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Not early: a coarse timer may fire a little before the due time, find nothing due and wake once more.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PollWorker::tick);
    arm();
}

void PollWorker::clockMoved()
{
    QMetaObject::invokeMethod(this, "arm", Qt::QueuedConnection);  // by name, as in UploadWorker::upload
}

void PollWorker::arm()
{
    // Not before begin(), not inside a round (the round arms when it ends), and not while paused (the end of the
    // pause arms). A stopped thread is ended by the finish() queued with the stop.
    if (!m_timer || m_busy || m_flags.pause.load() || m_flags.stop.load())
        return;
    m_timer->start(int(std::clamp<qint64>(m_round->msUntilDue(m_clock() - m_lastPollMs), kMinGapMs,
                                          std::numeric_limits<int>::max())));
}

void PollWorker::tick()
{
    if (!m_flags.stop.load() && !m_flags.pause.load()) {
        m_busy = true;
        const TdmRemoteAccess::Session s = m_session.session();
        if (m_round->run((m_clock() - m_lastPollMs) / 1000, QDate::currentDate(), s.UserGUID, s.CorpGUID))
            m_lastPollMs = m_clock();
        m_busy = false;
    }
    if (m_flags.stop.load())
        finish();
    else
        arm();  // after the round, so a round never starts inside another
}

void UploadWorker::begin()
{
    ChatWorker::begin();
    m_resume = new QTimer(this);
    m_resume->setSingleShot(true);
    m_resume->setInterval(200);
    connect(m_resume, &QTimer::timeout, this, &UploadWorker::drain);
}

void UploadWorker::upload(TCallBackUpdateFile request)
{
    m_inbox.put(std::move(request));
    // By name: a call through a member pointer carries that pointer in an object of ours made here and read there,
    // a value crossing the threads like any other.
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void UploadWorker::drain()
{
    if (m_busy)
        return;  // a request that came during the wait of another is served after it
    m_busy = true;
    for (;;) {
        while (std::optional<TCallBackUpdateFile> posted = m_inbox.take())
            m_queue.push_back(std::move(*posted));
        if (m_queue.empty() || m_flags.stop.load())
            break;
        if (m_flags.pause.load()) {
            if (m_resume)
                m_resume->start();
            break;
        }
        const TCallBackUpdateFile r = m_queue.front();
        m_queue.pop_front();
        TUploadResult result;
        result.RequestID = r.RequestID;
        result.FileName = r.FileName;
        if (m_rpc) {
            remote::BusinessReply reply = m_rpc->upload(r.KindID, r.FileTitle, r.FileName, r.Remark);
            result.Result = reply.ok();
            if (reply.status == remote::BusinessReply::Status::BadArguments)
                result.Error = reply.detail;  // the check's own text, nothing was sent
            else
                result.RtcResult = std::move(reply.value);
        }
        if (!result.Result && result.Error.isEmpty())
            result.Error = QStringLiteral("您的文件 ") + r.FileName + QStringLiteral(" 上传失败!");
        handOver([this, result] { emit uploaded(result); });
    }
    m_busy = false;
    endIfStopped();
}

// ---- ChatThreads -------------------------------------------------------------------------------------------------

ChatThreads::ChatThreads(TdmRemoteAccess& session, QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<TMsgData>();
    qRegisterMetaType<TCallBackUpdateFile>();
    qRegisterMetaType<TUploadResult>();
    qRegisterMetaType<TNoticeRow>();
    qRegisterMetaType<QList<TNoticeRow>>();
    qRegisterMetaType<std::shared_ptr<QSemaphore>>();
    m_pollThread = new QThread(this);
    m_pollThread->setObjectName(QStringLiteral("ChatPoll"));
    m_uploadThread = new QThread(this);
    m_uploadThread->setObjectName(QStringLiteral("ChatUpload"));
    m_poll = new PollWorker(session, m_pollFlags, m_noticePending);
    m_upload = new UploadWorker(session, m_uploadFlags);
    m_poll->moveToThread(m_pollThread);
    m_upload->moveToThread(m_uploadThread);
    connect(m_upload, &UploadWorker::uploaded, this, &ChatThreads::uploaded);
    for (ChatWorker* w : {static_cast<ChatWorker*>(m_poll), static_cast<ChatWorker*>(m_upload)})
        connect(w, &ChatWorker::handedOver, this, [w] { w->deliverHandedOver(); });
    for (QThread* t : {m_pollThread, m_uploadThread})
        connect(t, &QThread::finished, t, [t] { markEnded(t); }, Qt::DirectConnection);
}

void ChatThreads::uploaded(const TUploadResult& result)
{
    const Requester r = m_requesters.take(result.RequestID);
    if (r.object && r.callback)
        r.callback(result);
}

ChatThreads::~ChatThreads()
{
    const bool ended = stop();
    if (ended || !m_started) {
        delete m_poll;
        delete m_upload;
    } else {
        // A thread that did not end in time keeps its worker; the process is ending anyway.
        qCWarning(lcChatThread) << "a chat thread did not stop in time";
        m_pollThread->setParent(nullptr);
        m_uploadThread->setParent(nullptr);
    }
}

void ChatThreads::start()
{
    if (m_started || m_stopped)
        return;
    m_started = true;
    // Queued before the threads start, which orders the queued calls before the threads' first look at them also
    // where the event queue's lock cannot be seen (ThreadSanitizer: Qt is not built with it).
    QMetaObject::invokeMethod(m_poll, &ChatWorker::begin, Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_upload, &ChatWorker::begin, Qt::QueuedConnection);
    m_pollThread->start();
    m_uploadThread->start();
}

bool ChatThreads::stop()
{
    if (m_stopped)
        return !running();
    m_stopped = true;
    m_pollFlags.stop.store(true);
    m_uploadFlags.stop.store(true);
    if (!m_started)
        return true;
    QMetaObject::invokeMethod(m_poll, "finish", Qt::QueuedConnection);  // by name, as in UploadWorker::upload
    QMetaObject::invokeMethod(m_upload, "finish", Qt::QueuedConnection);
    const bool pollEnded = m_pollThread->wait(kStopWaitMs);
    const bool uploadEnded = m_uploadThread->wait(kStopWaitMs);
    if (pollEnded)
        seeEnded(m_pollThread);
    if (uploadEnded)
        seeEnded(m_uploadThread);
    return pollEnded && uploadEnded;
}

void ChatThreads::pause(bool on)
{
    m_pollFlags.pause.store(on);
    m_uploadFlags.pause.store(on);
    if (!on && m_started && !m_stopped)
        m_poll->clockMoved();  // a paused poll thread sleeps until told
}

bool ChatThreads::running() const
{
    return m_pollThread->isRunning() || m_uploadThread->isRunning();
}

quint64 ChatThreads::postUpload(TCallBackUpdateFile request, QObject* requester, UploadCallback callback)
{
    const quint64 id = request.RequestID = ++m_nextRequest;
    m_requesters.insert(id, Requester{requester, std::move(callback)});
    m_upload->upload(std::move(request));
    return id;
}

}  // namespace chat
