#pragma once
// Answers "is the server still reachable?" after a call failed on the way. A reachable server means the call
// is simply repeated; an unreachable one brings up the reconnect dialog.

#include <QString>

namespace remote {

class IConnectivityProbe {
public:
    virtual ~IConnectivityProbe() = default;
    virtual bool isReachable() = 0;
};

// A short TCP connect to the server's host and port. The wait runs a local event loop so the window stays
// live; it works on any thread that has an event loop.
class TcpConnectivityProbe final : public IConnectivityProbe {
public:
    TcpConnectivityProbe(QString host, quint16 port, int timeoutMs = 3000);
    bool isReachable() override;

private:
    QString m_host;
    quint16 m_port;
    int m_timeoutMs;
};

}  // namespace remote
