/*
 * Starts headless chromium as a child process joined to this one by two pipes, and drives it with
 * DevTools protocol messages sent as NUL-ended JSON, with answers gathered in m_buffer. open must
 * succeed first. It forks and execs the browser, then repeats Target.getTargets until a page
 * target exists and attaches to it with a flat session, whose id later in-page commands carry.
 * command matches answers by their increasing id; evaluate and waitFor build on it. The destructor
 * closes both pipe ends and reaps the child.
 */
#include "tests/purchasing/payment/e2e/HeadlessBrowser.h"
#include "tests/support/TimeScale.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

using namespace Qt::StringLiterals;

QString HeadlessBrowser::program()
{
    // The names are tried in order, and the first one found on PATH wins.
    for (const QString& name : {u"chromium"_s, u"chromium-browser"_s}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

HeadlessBrowser::~HeadlessBrowser()
{
    if (m_write >= 0)
        ::close(m_write);
    if (m_read >= 0)
        ::close(m_read);
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        // 500 tries of 10 ms give the browser about five seconds to exit after SIGTERM before
        // SIGKILL; waitpid reaps it either way.
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return;
            QThread::msleep(10);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool HeadlessBrowser::open(const QString& url)
{
    const QString browser = program();
    if (browser.isEmpty()) {
        m_error = u"chromium is not installed"_s;
        return false;
    }
    int toBrowser[2];
    int fromBrowser[2];
    if (::pipe(toBrowser) != 0 || ::pipe(fromBrowser) != 0) {
        m_error = u"no pipe"_s;
        return false;
    }
    const QList<QByteArray> args{browser.toLocal8Bit(),
                                 "--headless",
                                 "--no-sandbox",
                                 "--disable-gpu",
                                 "--disable-quic",
                                 "--no-first-run",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--remote-debugging-pipe",
                                 "--user-data-dir=" + m_profile.path().toLocal8Bit(),
                                 url.toUtf8()};
    std::vector<char*> argv;
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);

    m_pid = ::fork();
    if (m_pid == 0) {
        // The browser reads commands on fd 3 and writes answers on fd 4; move the ends out of the way first.
        const int in = ::fcntl(toBrowser[0], F_DUPFD, 10);
        const int out = ::fcntl(fromBrowser[1], F_DUPFD, 10);
        ::dup2(in, 3);
        ::dup2(out, 4);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // Closing every fd above 4, including the copies at 10 and up, leaves the browser holding
        // only 0 to 4.
        for (int fd = 5; fd < 1024; ++fd)
            ::close(fd);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toBrowser[0]);
    ::close(fromBrowser[1]);
    // These are set even when fork failed, so the destructor still closes them.
    m_write = toBrowser[1];
    m_read = fromBrowser[0];
    if (m_pid < 0) {
        m_error = u"fork failed"_s;
        return false;
    }

    // The page the address opened: attach to it with a flat session. The first answer comes once the browser has
    // started, which on a fresh, busy machine (its first start makes the profile and fills the font and shader
    // caches) took over ten seconds: the start has a limit of its own, far beyond that.
    QDeadlineTimer started(scaledMs(kStartMs));
    while (!started.hasExpired()) {
        // scale is false because the remaining time is already scaled; this one call may use all
        // of it, so no answer ends the start.
        const auto targets = command(u"Target.getTargets"_s, {}, false, int(started.remainingTime()), false);
        if (!targets) {
            m_error = u"no answer from the browser within %1 ms of its start"_s.arg(scaledMs(kStartMs));
            return false;
        }
        for (const QJsonValue v : targets->value(u"targetInfos"_s).toArray()) {
            const QJsonObject info = v.toObject();
            if (info.value(u"type"_s).toString() != u"page")
                continue;
            const auto attached = command(u"Target.attachToTarget"_s,
                                          {{u"targetId"_s, info.value(u"targetId"_s)}, {u"flatten"_s, true}}, false, kCommandMs);
            if (attached) {
                m_session = attached->value(u"sessionId"_s).toString();
                // The first page that accepts the attach is used; an empty sessionId counts as
                // failure.
                return !m_session.isEmpty();
            }
        }
        // No page target yet, so ask again after 20 ms.
        QThread::msleep(20);
    }
    m_error = u"the browser opened no page"_s;
    return false;
}

std::optional<QJsonObject> HeadlessBrowser::command(const QString& method, const QJsonObject& params, bool inPage,
                                                     int timeoutMs, bool scale)
{
    // Ids rise by one per command, so an answer is found by its id among events and late answers.
    const int id = m_nextId++;
    QJsonObject message{{u"id"_s, id}, {u"method"_s, method}, {u"params"_s, params}};
    if (inPage)
        message.insert(u"sessionId"_s, m_session);
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // The NUL ends the message on the pipe; the browser splits messages there.
    bytes.append('\0');
    for (qsizetype done = 0; done < bytes.size();) {
        // A write may take only part of the bytes, so the loop continues from where it stopped.
        const ssize_t n = ::write(m_write, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return std::nullopt;
        done += n;
    }
    QDeadlineTimer deadline(scale ? scaledMs(timeoutMs) : timeoutMs);
    while (!deadline.hasExpired()) {
        qsizetype end;
        // The buffer can hold several whole messages and one partial message at its end; the
        // partial message stays for the next read or command.
        while ((end = m_buffer.indexOf('\0')) >= 0) {
            const QJsonObject answer = QJsonDocument::fromJson(m_buffer.left(end)).object();
            m_buffer.remove(0, end + 1);
            if (answer.value(u"id"_s).toInt() != id)
                continue;  // events and other answers
            if (answer.contains(u"error"_s))
                return std::nullopt;
            return answer.value(u"result"_s).toObject();
        }
        pollfd p{m_read, POLLIN, 0};
        // Polling in 200 ms slices lets the deadline be checked again when nothing arrives.
        if (::poll(&p, 1, 200) > 0) {
            char chunk[65536];
            const ssize_t n = ::read(m_read, chunk, sizeof chunk);
            // A read of 0 means the browser closed its end.
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(chunk, n);
        }
    }
    return std::nullopt;
}

std::optional<QString> HeadlessBrowser::evaluate(const QString& expression, int timeoutMs)
{
    const auto r = command(u"Runtime.evaluate"_s, {{u"expression"_s, expression}, {u"returnByValue"_s, true}}, true,
                           timeoutMs);
    if (!r)
        return std::nullopt;
    // With returnByValue the value arrives as JSON; a number 120 becomes "120".
    return r->value(u"result"_s).toObject().value(u"value"_s).toVariant().toString();
}

QString HeadlessBrowser::waitFor(const QString& expression, const QString& expected, int timeoutMs)
{
    // Each evaluate has its own limit of kCommandMs, so the last call may run past this deadline.
    QDeadlineTimer deadline(scaledMs(timeoutMs));
    QString last;
    while (!deadline.hasExpired()) {
        if (const auto v = evaluate(expression, kCommandMs)) {
            last = *v;
            if (last == expected)
                return last;
        }
        QThread::msleep(20);
    }
    // Returns the last value for the test's failure message; it is empty if no evaluation
    // succeeded.
    return last;
}

}  // namespace testsupport
