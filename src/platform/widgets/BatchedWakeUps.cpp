#include "platform/widgets/BatchedWakeUps.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

// The GUI thread's dispatcher is reached through its thread data: Qt offers no public way to stand in front of it
// once the application runs, and the platform made it (the X11 one carries the display's event source).
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qthread_p.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<std::uint64_t> g_passedOn{0};
std::uint64_t g_heldBack = 0;  // GUI thread only

// Stands in front of the GUI thread's dispatcher while a batch lives and hands everything on to it, wake-ups
// excepted: the GUI thread's own, outside any event loop, are held back until the batch ends. Other threads may
// still hold its address after the batch: it lives as long as the dispatcher it stands for.
class HoldingDispatcher final : public QAbstractEventDispatcher {
public:
    explicit HoldingDispatcher(QAbstractEventDispatcher* inner) : m_inner(inner) {}

    QAbstractEventDispatcher* inner() const { return m_inner; }

    void passOnHeld()
    {
        if (!m_held)
            return;
        m_held = false;
        wakeInner();
    }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override
    {
        // A loop run inside the batch waits for events: what was held is due now, and so is every later wake-up.
        passOnHeld();
        ++m_loops;
        const bool result = m_inner->processEvents(flags);
        --m_loops;
        return result;
    }
    void wakeUp() override
    {
        if (QThread::currentThread() == thread() && m_loops == 0) {
            m_held = true;
            ++g_heldBack;
            return;
        }
        wakeInner();
    }
    void interrupt() override { m_inner->interrupt(); }

    void registerSocketNotifier(QSocketNotifier* notifier) override { m_inner->registerSocketNotifier(notifier); }
    void unregisterSocketNotifier(QSocketNotifier* notifier) override { m_inner->unregisterSocketNotifier(notifier); }
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override
    {
        m_inner->registerTimer(timerId, interval, timerType, object);
    }
    bool unregisterTimer(int timerId) override { return m_inner->unregisterTimer(timerId); }
    bool unregisterTimers(QObject* object) override { return m_inner->unregisterTimers(object); }
    QList<TimerInfo> registeredTimers(QObject* object) const override { return m_inner->registeredTimers(object); }
    int remainingTime(int timerId) override { return m_inner->remainingTime(timerId); }
    void startingUp() override { m_inner->startingUp(); }
    void closingDown() override { m_inner->closingDown(); }

private:
    void wakeInner()
    {
        g_passedOn.fetch_add(1, std::memory_order_relaxed);
        m_inner->wakeUp();
    }

    QAbstractEventDispatcher* const m_inner;
    int m_loops = 0;
    bool m_held = false;
};

HoldingDispatcher* g_holder = nullptr;  // GUI thread only

QThreadData* guiThreadData()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    return QObjectPrivate::get(app)->threadData.loadRelaxed();
}

}  // namespace

BatchedWakeUps::BatchedWakeUps()
{
    QThreadData* data = guiThreadData();
    if (!data)
        return;
    QAbstractEventDispatcher* current = data->eventDispatcher.loadRelaxed();
    if (!current || current == g_holder)
        return;  // no loop to wake yet, or inside another batch
    // Left to live on when the application made a new dispatcher: another thread may still be calling the old one.
    if (!g_holder || g_holder->inner() != current)
        g_holder = new HoldingDispatcher(current);
    data->eventDispatcher.storeRelease(g_holder);
    m_outermost = true;
}

BatchedWakeUps::~BatchedWakeUps()
{
    if (!m_outermost)
        return;
    if (QThreadData* data = guiThreadData())
        data->eventDispatcher.storeRelease(g_holder->inner());
    g_holder->passOnHeld();
}

std::uint64_t BatchedWakeUps::passedOn()
{
    return g_passedOn.load(std::memory_order_relaxed);
}

std::uint64_t BatchedWakeUps::heldBack()
{
    return g_heldBack;
}

}  // namespace platform
