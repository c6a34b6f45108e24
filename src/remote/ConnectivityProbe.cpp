/*
 * Checks whether the server can be reached by opening a direct TCP connection with a timeout and
 * aborting it at once; nothing is sent over the connection.
 */
#include "remote/ConnectivityProbe.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

namespace remote {

TcpConnectivityProbe::TcpConnectivityProbe(QString host, quint16 port, int timeoutMs)
    : m_host(std::move(host))
    , m_port(port)
    , m_timeoutMs(timeoutMs)
{
}

bool TcpConnectivityProbe::isReachable()
{
    QTcpSocket socket;
    // NoProxy makes the check reach the host itself instead of going through a configured proxy.
    socket.setProxy(QNetworkProxy::NoProxy);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool connected = false;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        connected = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] { loop.quit(); });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(m_timeoutMs);
    socket.connectToHost(m_host, m_port);
    // connectToHost may already have connected or failed before it returns. The loop only runs
    // while the connection is pending, and whichever of connected, error or timeout comes first
    // ends it.
    if (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Also catches a connection that completed while the loop was skipped.
    connected = connected || socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return connected;
}

}  // namespace remote
