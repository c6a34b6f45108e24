/*
 * Wraps a callback in an application-wide event filter that calls it for each event of one chosen
 * type, then lets every event through to be delivered as usual.
 */
#include "platform/widgets/EventWatch.h"

#include <QCoreApplication>

namespace ui {

namespace {

class EventWatch final : public QObject {
public:
    EventWatch(QEvent::Type type, std::function<void(QObject*)> react, QObject* parent)
        : QObject(parent)
        , m_type(type)
        , m_react(std::move(react))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type)
            m_react(watched);
        // Never consumes the event, so the callback only observes and delivery carries on as if no
        // filter were there.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void(QObject*)> m_react;
};

}  // namespace

QObject* watchEvents(QCoreApplication& app, QEvent::Type type, std::function<void(QObject*)> react)
{
    auto* watch = new EventWatch(type, std::move(react), &app);
    app.installEventFilter(watch);
    return watch;
}

}  // namespace ui
