// When the poll thread wakes: it sleeps until the next round is due by its clock, so a clock a test moves on must
// tell it, and a round then goes out at once; the end of a pause wakes it as well.

#include "chat/kqChat.Thread.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/TimeScale.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// A round is due from this many whole seconds more than the interval on; the sleep is measured to that moment.
TEST(ChatPollWake, TheSleepEndsExactlyWhenTheRoundWouldPoll)
{
    std::atomic<bool> noticePending{false};
    const auto noAnswer = [](const QString&, const ParamText&) { return remote::BusinessReply{}; };
    const chat::PollRound fresh(noAnswer, {}, noticePending, QDate(2026, 3, 7));
    struct Case {
        qint64 sinceMs;
        qint64 sleepMs;
    };
    for (const Case& c : {Case{0, 6000}, Case{1, 5999}, Case{5999, 1}, Case{6000, 0}, Case{60000, 0}}) {
        EXPECT_EQ(fresh.msUntilDue(c.sinceMs), c.sleepMs) << c.sinceMs;
        // The two agree: the sleep ends at the first millisecond the round polls in.
        chat::PollRound probe(noAnswer, {}, noticePending, QDate(2026, 3, 7));
        EXPECT_EQ(probe.run(c.sinceMs / 1000, QDate(2026, 3, 7), u"U"_s, u"C"_s), c.sleepMs == 0) << c.sinceMs;
    }
}

// A client whose server accepts connections and never answers; what the poll thread sends shows as bytes there.
class WakeSilentClient : public testsupport::ClientBase {
public:
    explicit WakeSilentClient(quint16 port)
    {
        remote::RemoteSettings settings;
        settings.port = port;
        makeModules(std::make_unique<ScriptedTransport>(), std::make_unique<testsupport::ScriptedProbe>(), settings);
        loggedIn = remote->UserLoginOperate(u"8800000001"_s, u"keepr"_s, u"secret-1"_s);
    }
    bool loggedIn = false;
};

// A clock the test moves on; it tells the poll thread, as a clock that moves must.
class WakeClock {
public:
    chat::PollWorker::Clock clock()
    {
        return [this] {
            ++looks;
            return now.load();
        };
    }
    void moveTo(qint64 ms, chat::PollWorker* poll)
    {
        now.store(ms);
        poll->clockMoved();
    }
    std::atomic<qint64> now{0};
    std::atomic<int> looks{0};
};

struct WakeRig {
    QTcpServer silent;
    std::unique_ptr<WakeSilentClient> client;
    std::unique_ptr<chat::ChatThreads> threads;
    QTcpSocket* peer = nullptr;
    WakeClock clock;

    bool start()
    {
        if (!silent.listen(QHostAddress::LocalHost))
            return false;
        client = std::make_unique<WakeSilentClient>(silent.serverPort());
        threads = std::make_unique<chat::ChatThreads>(*client->remote);
        threads->poll()->setClock(clock.clock());
        threads->start();
        // Started and asleep: the start looked at the clock, and the sleep was measured on it.
        return client->loggedIn && QTest::qWaitFor([&] { return clock.looks.load() >= 2; }, testsupport::scaledMs(5000));
    }
    // True once the poll's first call reached the server.
    bool polled()
    {
        if (!peer && silent.hasPendingConnections())
            peer = silent.nextPendingConnection();
        return peer && peer->bytesAvailable() > 0;
    }
};

TEST(ChatPollWake, AClockMovedOnToTheDueTimeSendsTheRoundAtOnce)
{
    WakeRig rig;
    ASSERT_TRUE(rig.start());
    EXPECT_FALSE(rig.polled());
    // Six seconds on the clock; the thread slept for six real ones and would poll only then without being told.
    rig.clock.moveTo(6000, rig.threads->poll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.polled(); }, testsupport::scaledMs(2000)))
        << "the moved clock did not wake the poll thread";
    EXPECT_TRUE(rig.threads->stop());
}

TEST(ChatPollWake, APausedThreadPollsOnceThePauseEnds)
{
    WakeRig rig;
    ASSERT_TRUE(rig.start());
    rig.threads->pause(true);
    rig.clock.moveTo(6000, rig.threads->poll());
    rig.threads->pause(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.polled(); }, testsupport::scaledMs(2000)))
        << "the end of the pause did not wake the poll thread";
    EXPECT_TRUE(rig.threads->stop());
}

}  // namespace
