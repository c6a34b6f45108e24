#pragma once
// A real browser for end-to-end tests: Debian's chromium, headless, in a new empty profile, driven through its
// DevTools protocol on a pipe (fds 3 and 4, messages ended by a NUL). It opens one address; the test evaluates
// JavaScript in the page and reads the result. Nothing of the profile outlives the object.

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <sys/types.h>

namespace testsupport {

class HeadlessBrowser {
public:
    // The browser's program; empty when it is not installed.
    static QString program();

    HeadlessBrowser() = default;
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    // Starts the browser on the address and attaches to its page; false with the reason in error().
    bool open(const QString& url);
    // Evaluates an expression in the page; its value as text (nullopt on a protocol failure or timeout).
    std::optional<QString> evaluate(const QString& expression, int timeoutMs = 10000);
    // Evaluates until the value equals `expected` (or the time runs out); the last value seen.
    QString waitFor(const QString& expression, const QString& expected, int timeoutMs = 20000);
    QString error() const { return m_error; }

    // The limits, before they are scaled for the build and machine (tests/support/TimeScale.h) like every other.
    static constexpr int kStartMs = 120000;  // from the start of the program to its first answer
    static constexpr int kCommandMs = 5000;  // one command of a started browser

private:
    // Sends a command and waits for its answer; the limit is scaled unless `scale` is false (already scaled).
    std::optional<QJsonObject> command(const QString& method, const QJsonObject& params, bool inPage, int timeoutMs,
                                       bool scale = true);

    QTemporaryDir m_profile;
    pid_t m_pid = -1;
    int m_write = -1;
    int m_read = -1;
    int m_nextId = 1;
    QByteArray m_buffer;
    QString m_session;
    QString m_error;
};

}  // namespace testsupport
