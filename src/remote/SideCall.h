#pragma once
// One business call of the main session sent on a connection of its own, on a thread of its own: it goes on beside
// the main thread's calls instead of waiting in line behind them (or making them wait, as a call nested in their
// local event loops would). Used for a load that should start as early as possible, such as the dashboard's
// figures at the moment the login is accepted.
//
// The call carries the main session's key and goes through the session's executor; an expired or ended session or
// a lost connection is handed to the main thread's dialogs, as the chat's workers do. `done` comes on the thread
// that made the object, once the answer (or the failure) is in `reply`. Destroying the object stops the call and
// waits for its thread.

#include "platform/core/ParamText.h"
#include "remote/BusinessCall.h"

#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;
class TdmRemoteAccess;

namespace remote {

class IRpcTransport;

class SideCall : public QObject {
    Q_OBJECT
public:
    // Starts the call at once over `connection` (a transport not used by anyone else yet).
    SideCall(TdmRemoteAccess& session, std::unique_ptr<IRpcTransport> connection, QString business,
             ParamText params, QObject* parent = nullptr);
    ~SideCall() override;

    bool isFinished() const { return m_finished; }
    const QString& business() const { return m_business; }
    // The answer once finished.
    const BusinessReply& reply() const { return m_reply; }

signals:
    void done();

private:
    QString m_business;
    QThread* m_thread = nullptr;
    BusinessReply m_reply;
    bool m_finished = false;
    std::atomic<bool> m_stopping{false};
    // What lives on the worker's thread while the call waits there: a stop is handed to the transport through it.
    QMutex m_workerLock;
    QObject* m_worker = nullptr;
    IRpcTransport* m_connection = nullptr;
};

}  // namespace remote
