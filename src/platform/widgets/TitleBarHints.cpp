/*
 * Writes the X11 _MOTIF_WM_HINTS property for top-level windows whose flags ask for a title but no
 * title-bar button, so the window manager shows only what the window allows. buttonlessTitleHints
 * decides from the flags and resizability whether hints are needed and what they hold.
 * writeButtonlessHints runs on each Show event the application sees, before the window is mapped;
 * it interns the atom, packs the five fields and replaces the property. Windows of other types,
 * frameless ones, ones with a button, and any window without an X11 connection are left alone.
 */
#include "platform/widgets/TitleBarHints.h"

#include "platform/widgets/EventWatch.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ui {

namespace {

// The Motif window-manager hint bits (the property _MOTIF_WM_HINTS).
constexpr quint32 kHintFunctions = 1;
constexpr quint32 kHintDecorations = 2;
constexpr quint32 kFuncResize = 2;
constexpr quint32 kFuncMove = 4;
constexpr quint32 kDecorBorder = 2;
constexpr quint32 kDecorResizeHandle = 4;
constexpr quint32 kDecorTitle = 8;

// Interns the atom with a blocking round trip; only_if_exists is 0, so the server creates it if
// absent. The reply is malloc'd by xcb and freed with std::free, and a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void writeButtonlessHints(QWindow* window)
{
    if (!window || !window->isTopLevel() || !window->handle())
        return;
    // A window whose minimum and maximum sizes are equal counts as fixed, so it gets neither the
    // resize function nor the resize handle.
    const std::optional<MotifHints> hints =
        buttonlessTitleHints(window->flags(), window->minimumSize() != window->maximumSize());
    if (!hints)
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return;
    // The property is five 32-bit items in the Motif order flags, functions, decorations, input
    // mode, status. The property's type is the same atom.
    const quint32 data[5] = {hints->flags, hints->functions, hints->decorations, quint32(hints->inputMode),
                             hints->status};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), motif, motif, 32, 5, data);
    // Sends the request at once rather than leaving it in the buffer while the window is mapped.
    xcb_flush(c);
}

}  // namespace

std::optional<MotifHints> buttonlessTitleHints(Qt::WindowFlags flags, bool resizable)
{
    const Qt::WindowType type = Qt::WindowType(int(flags & Qt::WindowType_Mask));
    // Only plain dialogs and windows qualify; tool windows, pop-ups and the other types keep Qt's
    // own hints.
    if (type != Qt::Dialog && type != Qt::Window)
        return std::nullopt;
    constexpr Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    if (!(flags & Qt::CustomizeWindowHint) || !(flags & Qt::WindowTitleHint) || (flags & Qt::FramelessWindowHint) ||
        (flags & buttons))
        return std::nullopt;
    MotifHints h;
    h.flags = kHintFunctions | kHintDecorations;
    // Example: a resizable window gets flags 3, functions 6 (move | resize) and decorations 14
    // (border | title | resize handle); a fixed one gets functions 4 and decorations 10. No close
    // bit is set, so the window manager offers no close function.
    h.functions = kFuncMove | (resizable ? kFuncResize : 0);
    h.decorations = kDecorBorder | kDecorTitle | (resizable ? kDecorResizeHandle : 0);
    return h;
}

QObject* keepButtonlessTitleBars()
{
    // The show event comes before the window is mapped: the window manager reads the hint as it maps it.
    return watchEvents(*qApp, QEvent::Show,
                       [](QObject* watched) { writeButtonlessHints(qobject_cast<QWindow*>(watched)); });
}

}  // namespace ui
