/*
 * Asks the X server where a top-level window's contents lie on the root window, and uses that to
 * correct Qt's belief about borderless windows. keepBorderlessWindowsPlaced installs an Expose
 * watcher on the application that calls keepPlaced. keepPlaced filters the windows, queries
 * through the injectable WindowPositionQuery, and moves the window only when the two positions
 * differ.
 */
#include "platform/widgets/WindowSystemPosition.h"

#include "platform/widgets/EventWatch.h"

#include <QCoreApplication>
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
    // Coordinates are taken relative to the root window of the first screen in the connection
    // setup.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.rem)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Translating the window's point (0,0) into root coordinates gives its absolute place, however
    // the window manager has reparented it. The call is a blocking round trip.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, screens.data->root, 0, 0), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    // Qt keeps window geometry in device-independent pixels.
    const qreal ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1.0;
    // Example: X reports (300, 200) at a device pixel ratio of 2, so Qt gets (150, 100).
    return QPoint(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
}

namespace {

// A borderless window shown where the window system put it, unless the user is dragging it.
void keepPlaced(QWindow* window, const WindowPositionQuery& query)
{
    if (!window || !window->isTopLevel() || !window->isExposed())
        return;
    const Qt::WindowFlags flags = window->flags();
    const Qt::WindowType type = window->type();
    if (!(flags & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip)
        return;
    // Any pressed mouse button skips the correction, because the user may be dragging the window.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const std::optional<QPoint> shown = query(window);
    // A failed query or an equal position leaves the window alone, so unchanged windows get no
    // setPosition call.
    if (shown && *shown != window->position())
        window->setPosition(*shown);
}

}  // namespace

QObject* keepBorderlessWindowsPlaced(WindowPositionQuery query)
{
    return watchEvents(*qApp, QEvent::Expose, [query = std::move(query)](QObject* watched) {
        keepPlaced(qobject_cast<QWindow*>(watched), query);
    });
}

}  // namespace ui
