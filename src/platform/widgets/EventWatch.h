#pragma once
// An application-wide watch on one kind of event: the program's fixes that every window or label needs (a format,
// a window manager hint, a place) are made as the event arrives, before it is delivered as usual.

#include <QEvent>

#include <functional>

class QCoreApplication;
class QObject;

namespace ui {

// `react` sees every object that receives an event of `type`. The watch is owned by the application; deleting the
// returned object ends it.
QObject* watchEvents(QCoreApplication& app, QEvent::Type type, std::function<void(QObject*)> react);

}  // namespace ui
