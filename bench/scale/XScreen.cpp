/*
 * Runs Xvfb as a child process and drives it through X library calls looked up with dlopen and
 * dlsym. start has to come first: it loads the calls, launches Xvfb so that it writes its display
 * number to standard output, reads that number and opens a connection. click and typeInto then
 * send the test extension's fake pointer and key events over that connection. The destructor
 * closes the connection, unloads the libraries and stops Xvfb.
 */
#include "bench/scale/XScreen.h"

#include <QElapsedTimer>

#include <dlfcn.h>

namespace scalebench {

using namespace Qt::StringLiterals;

// The few calls of the X library and its test extension the bench makes, looked up at run time: building the bench
// needs neither library's headers.
struct XScreen::Api {
    // The library handles are kept so that the destructor can close them.
    void* x11 = nullptr;
    void* xtst = nullptr;
    // Display* is taken as void*, so these pointers match the library's calls without its headers.
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    int (*sync)(void*, int) = nullptr;
    unsigned long (*stringToKeysym)(const char*) = nullptr;
    unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*fakeKey)(void*, unsigned int, int, unsigned long) = nullptr;

    ~Api()
    {
        // Each handle is closed only if it was opened; a failed load may leave just one of them
        // open.
        if (xtst)
            dlclose(xtst);
        if (x11)
            dlclose(x11);
    }

    template <typename F>
    bool find(void* lib, F& f, const char* name)
    {
        f = reinterpret_cast<F>(dlsym(lib, name));
        return f != nullptr;
    }

    bool load(QString* why)
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        // If either library is missing, load fails, and any handle already opened is left for the
        // destructor to close.
        if (!x11 || !xtst) {
            *why = u"the X libraries (libX11.so.6, libXtst.so.6) are not installed"_s;
            return false;
        }
        // The checks stop at the first call that is not found.
        if (!find(x11, openDisplay, "XOpenDisplay") || !find(x11, closeDisplay, "XCloseDisplay")
            || !find(x11, sync, "XSync") || !find(x11, stringToKeysym, "XStringToKeysym")
            || !find(x11, keysymToKeycode, "XKeysymToKeycode") || !find(xtst, fakeMotion, "XTestFakeMotionEvent")
            || !find(xtst, fakeButton, "XTestFakeButtonEvent") || !find(xtst, fakeKey, "XTestFakeKeyEvent")) {
            *why = u"the X libraries lack a call the bench makes"_s;
            return false;
        }
        return true;
    }
};

XScreen::XScreen() = default;

XScreen::~XScreen()
{
    // The connection is closed before m_api is deleted, because closeDisplay lives in Api and
    // deleting it unloads the libraries.
    if (m_connection)
        m_api->closeDisplay(m_connection);
    delete m_api;
    if (m_xvfb.state() != QProcess::NotRunning) {
        // Asked to end, then given ten seconds, then killed and waited for again.
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(10000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(10000);
    }
}

bool XScreen::start(QString* why)
{
    // m_api is made even when load then fails, so the destructor still frees it.
    m_api = new Api;
    if (!m_api->load(why))
        return false;
    // The server picks a free display itself and names it on its standard output once it accepts connections.
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard error is dropped and standard output kept apart, so the only line read is the
    // display number.
    m_xvfb.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd 1 makes Xvfb choose a free display and write its number to descriptor 1; screen 0
    // is 1920x1080 at depth 24, and TCP is off.
    m_xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1920x1080x24"_s, u"-nolisten"_s,
                             u"tcp"_s});
    if (!m_xvfb.waitForStarted(10000)) {
        *why = u"Xvfb did not start: "_s + m_xvfb.errorString();
        return false;
    }
    QElapsedTimer t;
    t.start();
    // Polls in 200 ms steps until a whole line is ready, 30 s have passed, or Xvfb has stopped.
    while (!m_xvfb.canReadLine() && t.elapsed() < 30000 && m_xvfb.state() == QProcess::Running)
        m_xvfb.waitForReadyRead(200);
    const QString number = QString::fromLatin1(m_xvfb.readLine()).trimmed();
    if (number.isEmpty()) {
        *why = u"Xvfb named no display"_s;
        return false;
    }
    // A line "5" gives ":5".
    m_display = u':' + number;
    m_connection = m_api->openDisplay(m_display.toLatin1().constData());
    if (!m_connection) {
        *why = u"the bench could not connect to Xvfb at "_s + m_display;
        return false;
    }
    return true;
}

void XScreen::sync()
{
    // The 0 keeps queued events; the call returns once the server has handled every request sent
    // so far.
    m_api->sync(m_connection, 0);
}

void XScreen::click(QPoint at)
{
    // Screen -1 means the current screen, and delay 0 means at once.
    m_api->fakeMotion(m_connection, -1, at.x(), at.y(), 0);
    // Button 1 pressed, then released.
    m_api->fakeButton(m_connection, 1, 1, 0);
    m_api->fakeButton(m_connection, 1, 0, 0);
    sync();
}

void XScreen::key(unsigned long keysym, bool press)
{
    m_api->fakeKey(m_connection, m_api->keysymToKeycode(m_connection, keysym), press ? 1 : 0, 0);
}

void XScreen::tap(unsigned long keysym, bool shift, bool control)
{
    // Modifiers are pressed before the key and released in reverse order.
    const unsigned long shiftKey = m_api->stringToKeysym("Shift_L");
    const unsigned long controlKey = m_api->stringToKeysym("Control_L");
    if (shift)
        key(shiftKey, true);
    if (control)
        key(controlKey, true);
    key(keysym, true);
    key(keysym, false);
    if (control)
        key(controlKey, false);
    if (shift)
        key(shiftKey, false);
}

void XScreen::typeInto(QPoint field, const QString& text)
{
    click(field);
    // Ctrl+A selects what the field holds.
    tap(m_api->stringToKeysym("a"), false, true);
    // Whatever was selected goes with the first key typed; an empty text removes it.
    if (text.isEmpty())
        tap(m_api->stringToKeysym("BackSpace"));
    for (const QChar c : text) {
        // The character itself is used as the keysym name, which holds for ASCII letters and
        // digits; an uppercase letter such as 'A' is typed with Shift held.
        const QByteArray name(1, char(c.toLatin1()));
        tap(m_api->stringToKeysym(name.constData()), c.isUpper());
    }
    // One sync after all the keys, so every key has reached the server when this returns.
    sync();
}

} // namespace scalebench
