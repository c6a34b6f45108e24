#pragma once
// An X server of the bench's own (Xvfb, no window manager) and a user's hands on it: the pointer moved and clicked
// and keys typed through the X server's test extension (libXtst, loaded when the screen starts), so that a program
// on the screen gets them as it gets a real click or key, through the X server and its own event loop.

#include <QPoint>
#include <QProcess>
#include <QString>

namespace scalebench {

class XScreen {
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Starts the X server and connects to it; false with the reason when it cannot.
    bool start(QString* why);
    // ":N", for DISPLAY.
    QString display() const { return m_display; }

    void click(QPoint at);
    // Clicks into a field, selects what it holds and types `text` over it (ASCII letters and digits).
    void typeInto(QPoint field, const QString& text);

private:
    struct Api;
    void key(unsigned long keysym, bool press);
    void tap(unsigned long keysym, bool shift = false, bool control = false);
    void sync();

    QProcess m_xvfb;
    QString m_display;
    Api* m_api = nullptr;
    void* m_connection = nullptr; // the X library's Display
};

} // namespace scalebench
