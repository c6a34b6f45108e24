#include "remote/SideCall.h"

#include "remote/CallPolicy.h"
#include "remote/ConnectivityProbe.h"
#include "remote/RpcTransport.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QThread>

namespace remote {

namespace {

// The main session's rule for a call on a worker thread: what concerns the session is handed to the main thread
// (TdmRemoteAccess does the hand-over), and a call being stopped makes no further attempt.
class SidePolicy final : public CallPolicy {
public:
    SidePolicy(TdmRemoteAccess& session, const std::atomic<bool>& stopping) : m_session(session), m_stop(stopping) {}
    bool stopping() const override { return m_stop.load(); }
    void sessionExpired() override { m_session.Reconnect(); }
    void connectionLost() override { m_session.Reconnect(); }
    void sessionEnded(SessionEnd why) override { m_session.SessionEnded(why); }

private:
    TdmRemoteAccess& m_session;
    const std::atomic<bool>& m_stop;
};

}  // namespace

SideCall::SideCall(TdmRemoteAccess& session, std::unique_ptr<IRpcTransport> connection, QString business,
                   ParamText params, QObject* parent)
    : QObject(parent)
    , m_business(std::move(business))
    , m_connection(connection.get())
{
    const RemoteSettings settings = session.settings();
    m_thread = QThread::create([this, &session, connection = std::move(connection), params = std::move(params),
                                settings]() mutable {
        QObject worker;
        {
            QMutexLocker lock(&m_workerLock);
            m_worker = &worker;
        }
        TcpConnectivityProbe probe(settings.host, settings.port);
        SidePolicy policy(session, m_stopping);
        BusinessReply reply = m_stopping ? notSent(BusinessReply::Status::NoAnswer, QString())
                                         : callBusiness(session, CallRoute{*connection, probe, policy}, m_business,
                                                        params);
        {
            QMutexLocker lock(&m_workerLock);
            m_worker = nullptr;
            m_connection = nullptr;
        }
        // Handed to the owner's thread; a posted call to an object that is gone by then is dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, reply = std::move(reply)] {
                m_reply = reply;
                m_finished = true;
                emit done();
            },
            Qt::QueuedConnection);
    });
    m_thread->setObjectName(QStringLiteral("side call ") + m_business);
    m_thread->start();
}

SideCall::~SideCall()
{
    m_stopping = true;
    {
        QMutexLocker lock(&m_workerLock);
        // The transport is stopped on its own thread, inside the wait of the call (one that does not wait over a
        // network has nothing to stop).
        if (m_worker && m_connection) {
            if (auto* http = dynamic_cast<HttpRpcTransport*>(m_connection))
                QMetaObject::invokeMethod(m_worker, [http] { http->abortInFlight(); }, Qt::QueuedConnection);
        }
    }
    m_thread->wait();
    delete m_thread;
}

}  // namespace remote
