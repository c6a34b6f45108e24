#pragma once
// Windows whose title bar offers no button at all (the login, the reconnect notice): Qt has no way to say so to an
// X11 window manager. A window without a close, minimise or maximise hint gets the Motif hint "every function",
// which the window managers that follow the hint show as all three buttons. This watcher writes the hint the window
// means (move, and resize when it may be resized) before the window is mapped.

#include <QtGlobal>

#include <optional>

class QObject;

namespace ui {

struct MotifHints {
    quint32 flags = 0;
    quint32 functions = 0;
    quint32 decorations = 0;
    qint32 inputMode = 0;
    quint32 status = 0;
};

// The Motif hints of a top-level window of these flags when it asks for a title and no button; nothing when Qt's
// own hints already say what the window means.
std::optional<MotifHints> buttonlessTitleHints(Qt::WindowFlags flags, bool resizable);

// Installs the watcher on the application; it is owned by the application, deleting it ends the watch.
QObject* keepButtonlessTitleBars();

}  // namespace ui
