// Slow clients: a connection that sends its header a byte at a time, or nothing at all, holds no worker; the
// server goes on answering everybody else, and closes such a connection at its deadline.

#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

TEST(SlowClients, TenTricklingConnectionsDoNotStopAnUpdateCheck)
{
    ServerFixture srv;
    ASSERT_TRUE(srv.start()); // four workers
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 10; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(u"127.0.0.1"_s, quint16(srv.port()));
        ASSERT_TRUE(s->waitForConnected(5000));
        s->write("POST /$System HTTP/1.1\r\n");
        s->waitForBytesWritten(1000);
        slow.push_back(std::move(s));
    }
    const QByteArray trickle = "Host: x\r\nX-Slow: aaaaaaaaaaaaaaaaaaaa\r\n";
    QElapsedTimer t;
    t.start();
    for (int round = 0; round < 3; ++round) {
        for (auto& s : slow) {
            s->write(trickle.mid(round, 1));
            s->waitForBytesWritten(200);
        }
        QElapsedTimer call;
        call.start();
        const rpc::Reply r = srv.call(u"/$System"_s, u"CheckUpdate"_s, {{u"Code"_s, u"KH"}});
        EXPECT_FALSE(r.isError()) << r.error->text.toStdString();
        EXPECT_LT(call.elapsed(), testsupport::scaledMs(3000)) << round;
    }
    // A header that never completes is cut off at its deadline.
    QElapsedTimer closed;
    closed.start();
    QTcpSocket& first = *slow.front();
    while (first.state() == QAbstractSocket::ConnectedState && closed.elapsed() < testsupport::scaledMs(20000)) {
        first.write("a");
        first.waitForReadyRead(500);
    }
    EXPECT_NE(first.state(), QAbstractSocket::ConnectedState);
}

} // namespace
