#pragma once
// A connection for a call made on a worker thread (remote::SideCall) in front of a test's scripted transport: the
// call waits until the test opens the gate (open from the start unless the test closes it), then is handed to the
// scripted transport on the main thread, which answers it and records it with the others.
//
//     auto gate = std::make_shared<testsupport::SideGate>(/*open=*/false);
//     database.setConnectionMaker(testsupport::sideConnections(*net, gate));
//     … waitFor([&] { return gate->arrived() == 1; }); … gate->open();

#include "remote/RpcTransport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QWaitCondition>

#include <functional>
#include <memory>

namespace testsupport {

class SideGate {
public:
    explicit SideGate(bool open = true) : m_open(open) {}
    void open()
    {
        QMutexLocker lock(&m_lock);
        m_open = true;
        m_opened.wakeAll();
    }
    // Calls that reached the gate so far (waiting or let through).
    int arrived() const
    {
        QMutexLocker lock(&m_lock);
        return m_arrived;
    }
    void pass()
    {
        QMutexLocker lock(&m_lock);
        ++m_arrived;
        while (!m_open)
            m_opened.wait(&m_lock);
    }

private:
    mutable QMutex m_lock;
    QWaitCondition m_opened;
    bool m_open;
    int m_arrived = 0;
};

class SideConnection final : public remote::IRpcTransport {
public:
    SideConnection(remote::IRpcTransport& scripted, std::shared_ptr<SideGate> gate)
        : m_scripted(scripted), m_gate(std::move(gate))
    {
    }
    remote::RpcOutcome execute(const remote::RpcCall& call) override
    {
        m_gate->pass();
        remote::RpcOutcome outcome;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { outcome = m_scripted.execute(call); }, Qt::BlockingQueuedConnection);
        return outcome;
    }

private:
    remote::IRpcTransport& m_scripted;
    std::shared_ptr<SideGate> m_gate;
};

inline std::function<std::unique_ptr<remote::IRpcTransport>()> sideConnections(remote::IRpcTransport& scripted,
                                                                               std::shared_ptr<SideGate> gate)
{
    return [&scripted, gate] { return std::make_unique<SideConnection>(scripted, gate); };
}

}  // namespace testsupport
