/*
 * Implements the X11 passive key grab behind GlobalHotkey. The constructor turns the Qt key
 * sequence into a modifier mask and keysym, finds a keycode for that keysym in the server's
 * keyboard map, and grabs it on the root window once per lock-key state. Only when every grab
 * succeeds does it mark itself grabbed and install itself as a native event filter. The filter
 * then turns matching key presses into activated(), and the destructor releases the grabs.
 */
#include "chat/GlobalHotkey.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcHotkey, "orvane.chat.hotkey")

namespace chat {

namespace {

// NumLock and CapsLock must not stop the combination: the grab is made for each of their states.
constexpr quint16 kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// These are the modifiers compared in the filter. Lock bits are masked out, so a press still
// matches with NumLock or CapsLock on.
constexpr quint16 kUsedMasks = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_connection_t* connection()
{
    // Null without an application or on a non-X11 platform, which the constructor takes as no
    // grab.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : XCB_NONE;
}

quint8 keycodeOf(xcb_connection_t* c, quint32 keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const quint8 first = setup->min_keycode;
    // The request covers the whole keycode range: for example, codes 8 to 255 give a count of 248.
    const quint8 count = quint8(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* mapping =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perCode = mapping->keysyms_per_keycode;
    quint8 found = 0;
    // Takes the first keycode whose row holds the keysym in any column. A result of 0 means the
    // keysym is not on the keyboard.
    for (int code = 0; code < count && !found; ++code)
        for (int k = 0; k < perCode; ++k)
            if (syms[code * perCode + k] == keysym) {
                found = quint8(first + code);
                break;
            }
    // The reply is allocated by xcb, so it is released with free.
    std::free(mapping);
    return found;
}

}  // namespace

bool GlobalHotkey::toX11(const QKeySequence& keys, quint16& modifiers, quint32& keysym)
{
    if (keys.count() != 1)
        return false;
    const QKeyCombination combo = keys[0];
    const int key = combo.key();
    // Letter keys map to the lowercase Latin keysyms: Ctrl+Shift+Q gives keysym 'q', with Shift
    // and Control in the mask.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        keysym = quint32('a' + (key - Qt::Key_A));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        keysym = quint32('0' + (key - Qt::Key_0));
    else
        return false;
    const Qt::KeyboardModifiers m = combo.keyboardModifiers();
    modifiers = 0;
    if (m & Qt::ShiftModifier)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (m & Qt::ControlModifier)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (m & Qt::AltModifier)
        modifiers |= XCB_MOD_MASK_1;
    if (m & Qt::MetaModifier)
        modifiers |= XCB_MOD_MASK_4;
    // A combination with no modifier is refused.
    return modifiers != 0;
}

GlobalHotkey::GlobalHotkey(const QKeySequence& keys, QObject* parent)
    : QObject(parent)
{
    xcb_connection_t* c = connection();
    quint32 keysym = 0;
    if (!c || !toX11(keys, m_modifiers, keysym))
        return;
    m_keycode = keycodeOf(c, keysym);
    const xcb_window_t root = rootWindow(c);
    if (!m_keycode || root == XCB_NONE)
        return;
    bool refused = false;
    for (quint16 lock : kLockMasks) {
        // Checked requests make each refusal come back here as an error, not as a later error
        // event. A refusal of any one lock variant fails the whole hotkey.
        xcb_void_cookie_t cookie = xcb_grab_key_checked(c, 1, root, m_modifiers | lock, m_keycode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        qCWarning(lcHotkey) << "another program holds" << keys.toString() << "- it works only inside this program";
        // Releases the variants that did succeed. m_grabbed stays false, so the destructor does
        // nothing further.
        ungrab();
        return;
    }
    m_grabbed = true;
    qApp->installNativeEventFilter(this);
}

GlobalHotkey::~GlobalHotkey()
{
    if (m_grabbed) {
        qApp->removeNativeEventFilter(this);
        ungrab();
    }
}

void GlobalHotkey::ungrab()
{
    xcb_connection_t* c = connection();
    if (!c || !m_keycode)
        return;
    const xcb_window_t root = rootWindow(c);
    for (quint16 lock : kLockMasks)
        xcb_ungrab_key(c, m_keycode, root, m_modifiers | lock);
    xcb_flush(c);
}

bool GlobalHotkey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client; it is stripped before the type is
    // compared.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // The used modifiers must match exactly, so Ctrl+Alt+S does not fire on Ctrl+Alt+Shift+S.
    if (press->detail != m_keycode || (press->state & kUsedMasks) != m_modifiers)
        return false;
    emit activated();
    // Returning true consumes the press, so Qt does not also deliver it.
    return true;
}

}  // namespace chat
