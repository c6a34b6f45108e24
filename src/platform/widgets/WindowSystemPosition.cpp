#include "platform/widgets/WindowSystemPosition.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ui {

std::optional<QPoint> windowSystemPosition(const QWindow* window)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window || !window->handle())
        return std::nullopt;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.rem)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, screens.data->root, 0, 0), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    // Qt keeps window geometry in device-independent pixels.
    const qreal ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1.0;
    return QPoint(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
}

namespace {

class BorderlessPlaceKeeper final : public QObject {
public:
    BorderlessPlaceKeeper(WindowPositionQuery query, QObject* parent) : QObject(parent), m_query(std::move(query)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            check(qobject_cast<QWindow*>(watched));
        return false;
    }

private:
    void check(QWindow* window) const
    {
        if (!window || !window->isTopLevel() || !window->isExposed())
            return;
        const Qt::WindowFlags flags = window->flags();
        const Qt::WindowType type = window->type();
        if (!(flags & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip)
            return;
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        const std::optional<QPoint> shown = m_query(window);
        if (shown && *shown != window->position())
            window->setPosition(*shown);
    }

    WindowPositionQuery m_query;
};

}  // namespace

QObject* keepBorderlessWindowsPlaced(WindowPositionQuery query)
{
    auto* keeper = new BorderlessPlaceKeeper(std::move(query), qApp);
    qApp->installEventFilter(keeper);
    return keeper;
}

}  // namespace ui
