// A batch of new widgets wakes the event loop once, and nothing that needs the loop awake waits for the batch.

#include "platform/widgets/BatchedWakeUps.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using platform::BatchedWakeUps;

namespace {

const QEvent::Type kPing = QEvent::Type(QEvent::User + 71);

// Counts the pings it is sent and ends the loop it was given at the count wanted.
class Pinged : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != kPing)
            return QObject::event(e);
        ++count;
        if (loop && count >= wanted)
            loop->quit();
        return true;
    }
    int count = 0;
    int wanted = 1;
    QEventLoop* loop = nullptr;
};

// Runs a loop until `done` ends it; a loop still running after five seconds is a loop nobody woke: the test fails
// then instead of waiting.
bool runUntilQuit(QEventLoop& loop)
{
    bool timedOut = false;
    QTimer failSafe;
    failSafe.setSingleShot(true);
    QObject::connect(&failSafe, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    failSafe.start(5000);
    loop.exec();
    return !timedOut;
}

TEST(BatchedWakeUps, TheLoopIsTheOneOfGLib)
{
    // What the batch saves is GLib's write per wake-up: the tests run on the dispatcher the program runs on.
    ASSERT_TRUE(QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"))
        << QAbstractEventDispatcher::instance()->metaObject()->className();
}

TEST(BatchedWakeUps, WidgetsMadeInABatchWakeTheLoopOnceAndArePolishedByIt)
{
    QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
    QWidget parent;
    std::vector<QWidget*> made;
    const auto heldBefore = BatchedWakeUps::heldBack();
    const auto passedBefore = BatchedWakeUps::passedOn();
    {
        const BatchedWakeUps batch;
        {
            const BatchedWakeUps nested;  // free, and ends nothing
            for (int i = 0; i < 200; ++i)
                made.push_back(new QWidget(&parent));
        }
        EXPECT_EQ(BatchedWakeUps::passedOn(), passedBefore) << "a nested batch passed the wake-ups on";
    }
    EXPECT_EQ(QAbstractEventDispatcher::instance(), dispatcher) << "the batch left its stand-in in place";
    EXPECT_GE(BatchedWakeUps::heldBack() - heldBefore, 200u) << "each widget posts itself a polish request";
    EXPECT_EQ(BatchedWakeUps::passedOn() - passedBefore, 1u);

    // The loop, blocking for events, still finds every polish request and the ping posted after them.
    Pinged last;
    QEventLoop loop;
    last.loop = &loop;
    {
        const BatchedWakeUps batch;
        QCoreApplication::postEvent(&last, new QEvent(kPing));
    }
    ASSERT_TRUE(runUntilQuit(loop)) << "the loop slept through the batch's events";
    for (QWidget* w : made)
        EXPECT_TRUE(w->testAttribute(Qt::WA_WState_Polished));
}

TEST(BatchedWakeUps, ALoopRunInsideABatchIsWokenByOtherThreadsAndByItsOwnThread)
{
    Pinged target;
    QEventLoop loop;
    target.loop = &loop;
    target.wanted = 3;
    const BatchedWakeUps batch;
    // Held back: the GUI thread is not waiting yet.
    QCoreApplication::postEvent(&target, new QEvent(kPing));
    // Posted by the GUI thread from inside the loop, while it waits for the other thread.
    QTimer::singleShot(0, &target, [&] { QCoreApplication::postEvent(&target, new QEvent(kPing)); });
    // Posted by another thread once the loop sleeps: only a wake-up passed on at once ends that sleep.
    std::thread other([&] {
        QThread::msleep(100);
        QCoreApplication::postEvent(&target, new QEvent(kPing));
    });
    const bool woken = runUntilQuit(loop);
    other.join();
    EXPECT_TRUE(woken) << "a loop inside a batch slept through another thread's event";
    EXPECT_EQ(target.count, 3);
}

TEST(BatchedWakeUps, AnotherThreadsPostDuringABatchWakesTheLoopAtOnce)
{
    Pinged target;
    const auto passedBefore = BatchedWakeUps::passedOn();
    {
        const BatchedWakeUps batch;
        std::thread other([&] { QCoreApplication::postEvent(&target, new QEvent(kPing)); });
        other.join();
        EXPECT_EQ(BatchedWakeUps::passedOn() - passedBefore, 1u) << "another thread's wake-up waited for the batch";
    }
    QCoreApplication::sendPostedEvents(&target, kPing);
    EXPECT_EQ(target.count, 1);
}

TEST(BatchedWakeUps, TimersStartedAndStoppedInABatchBehaveAsOutsideOne)
{
    QEventLoop loop;
    QTimer fired;
    fired.setSingleShot(true);
    QObject::connect(&fired, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer stopped;
    bool stoppedFired = false;
    QObject::connect(&stopped, &QTimer::timeout, [&] { stoppedFired = true; });
    {
        const BatchedWakeUps batch;
        fired.start(20);
        stopped.start(5);
        EXPECT_GE(stopped.remainingTime(), 0);
        stopped.stop();
    }
    ASSERT_TRUE(runUntilQuit(loop)) << "a timer started in a batch never fired";
    EXPECT_FALSE(stoppedFired);
}

}  // namespace
