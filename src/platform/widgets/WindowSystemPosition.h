#pragma once
// What Qt believes of a borderless top-level window's place, kept equal to where the window system shows it.
//
// Under an X11 window manager that places a new window itself (centred on the window it belongs to, say), Qt may
// miss the last move of a window without a frame and take it for lying at the screen's corner. Everything Qt
// places from that belief lands off by the window's real offset: a drop-down list opens hundreds of pixels beside its
// combo box, a completer's list far from its field. The window system is asked once the window is exposed.

#include <QPoint>

#include <functional>
#include <optional>

class QObject;
class QWindow;

namespace ui {

// Where the window system shows the top-left corner of a top-level window's contents, when it can say (X11);
// nothing elsewhere (Wayland, the offscreen platform).
std::optional<QPoint> windowSystemPosition(const QWindow* window);

using WindowPositionQuery = std::function<std::optional<QPoint>(const QWindow*)>;

// Watches every borderless top-level window of the application (pop-ups and tool tips aside: those are placed by
// the program itself): when one is exposed while no mouse button is down, a position Qt holds that differs from
// the window system's is set right. A pressed button means the user may be dragging the window: the window
// manager's own reports follow that move. Returns the watcher, owned by the application; deleting it ends the watch.
QObject* keepBorderlessWindowsPlaced(WindowPositionQuery query = windowSystemPosition);

}  // namespace ui
