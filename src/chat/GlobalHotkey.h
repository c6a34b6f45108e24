#pragma once
// A key combination that works while another program has the focus: a passive key grab on the X11 root window
// (through Qt's native X11 interface). Where there is no X11 (Wayland, the offscreen platform) or the grab is
// refused (another program holds the combination), `grabbed()` is false and the owner keeps its in-program
// shortcut instead; a refused grab is logged once.
//
// Letters and digits with Ctrl, Alt, Shift and Meta are supported, the combinations the chat's settings use.

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>

namespace chat {

class GlobalHotkey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotkey(const QKeySequence& keys, QObject* parent = nullptr);
    ~GlobalHotkey() override;

    bool grabbed() const { return m_grabbed; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The X11 modifier mask and key symbol of a combination; false when it is not one this layer grabs.
    static bool toX11(const QKeySequence& keys, quint16& modifiers, quint32& keysym);

signals:
    void activated();

private:
    void ungrab();

    bool m_grabbed = false;
    quint8 m_keycode = 0;
    quint16 m_modifiers = 0;
};

}  // namespace chat
