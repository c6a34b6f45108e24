#include "bench/scale/ScaleLogin.h"

#include "bench/scale/XScreen.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace scalebench {

namespace {

const QString kClient = QStringLiteral(ORVANE_BINARY_DIR "/orvane");
const QString kServer = QStringLiteral(ORVANE_BINARY_DIR "/qfl-server");
const QString kBareLogin = QStringLiteral(ORVANE_BENCH_DIR "/bench_bare_login");
// A login at 100k documents takes seconds; one that has not shown its window after this has failed.
constexpr int kPatienceMs = 600000;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A program on the bench's screen that tells its moments on its standard output ("orvane-probe <event> <ns> …").
class ProbedProgram {
public:
    ProbedProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
    {
        m_proc.setProcessEnvironment(env);
        m_proc.start(program, arguments);
        if (!m_proc.waitForStarted(30000))
            fail(program + u" did not start: "_s + m_proc.errorString());
    }
    ~ProbedProgram()
    {
        m_proc.terminate();
        if (!m_proc.waitForFinished(10000))
            m_proc.kill();
        m_proc.waitForFinished(10000);
    }

    // The words of the program's line of `event` ("orvane-probe", the event, the time, what follows).
    QStringList await(const QString& event)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (m_proc.canReadLine()) {
                const QStringList words = QString::fromUtf8(m_proc.readLine()).simplified().split(u' ');
                if (words.size() >= 3 && words[0] == u"orvane-probe"_s && words[1] == event)
                    return words;
            }
            if (m_proc.state() != QProcess::Running || t.elapsed() > kPatienceMs)
                fail(m_proc.program() + u" did not tell "_s + event + u": "_s
                     + QString::fromUtf8(m_proc.readAllStandardError()).right(2000));
            m_proc.waitForReadyRead(100);
        }
    }

    // The time of `event` in milliseconds after `since` (the monotonic clock's nanoseconds).
    double msAfter(const QString& event, qint64 since) { return double(await(event)[2].toLongLong() - since) / 1e6; }

private:
    QProcess m_proc;
};

QPoint positionOf(const QStringList& ready, const QString& name)
{
    const qsizetype i = ready.indexOf(name);
    if (i < 0 || i + 2 >= ready.size())
        fail(u"the login form did not tell where its "_s + name + u" is"_s);
    return {ready[i + 1].toInt(), ready[i + 2].toInt()};
}

struct Moments {
    double mainShown = 0, figuresShown = 0;
};

// The environment of the programs on the bench's screen: the X server, the server's port, a user's folders kept
// from login to login as a user's computer keeps them.
class Desk {
public:
    Desk(const XScreen& screen, int port)
    {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        m_env.insert(u"DISPLAY"_s, screen.display());
        m_env.insert(u"ORVANE_TIMING_PROBE"_s, u"1"_s);
        m_env.insert(u"ORVANE_SERVER_HOST"_s, u"127.0.0.1"_s);
        m_env.insert(u"ORVANE_APP_DIR"_s, m_home.filePath(u"app"_s));
        m_env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        m_env.insert(u"XDG_CACHE_HOME"_s, m_home.filePath(u"cache"_s));
        m_env.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        m_env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        usePort(port);
    }
    void usePort(int port)
    {
        m_port = port;
        m_env.insert(u"ORVANE_SERVER_PORT"_s, QString::number(port));
    }
    const QProcessEnvironment& env() const { return m_env; }
    QString baseUrl() const { return u"http://127.0.0.1:"_s + QString::number(m_port); }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    int m_port = 0;
};

// One login of the demo user through the real program: started, its login form ready (its update check done) and
// the account typed before the clock starts, as the user sees it before the click.
Moments loginOnce(XScreen& screen, const Desk& desk)
{
    ProbedProgram client(kClient, {}, desk.env());
    const QStringList ready = client.await(u"login-ready"_s);
    screen.typeInto(positionOf(ready, u"corp"_s), testsupport::demo::kCorp);
    screen.typeInto(positionOf(ready, u"user"_s), testsupport::demo::kUser);
    screen.typeInto(positionOf(ready, u"password"_s), testsupport::demo::kUserPassword);
    const qint64 clicked = nowNs();
    screen.click(positionOf(ready, u"login"_s));
    Moments m;
    m.mainShown = client.msAfter(u"main-shown"_s, clicked);
    m.figuresShown = client.msAfter(u"figures-shown"_s, clicked);
    return m;
}

// The floor of a login: the bare program's click to its bare window shown, its plain calls made in between.
double bareLoginOnce(XScreen& screen, const Desk& desk)
{
    ProbedProgram bare(kBareLogin, {desk.baseUrl()}, desk.env());
    const QStringList ready = bare.await(u"login-ready"_s);
    const qint64 clicked = nowNs();
    screen.click(positionOf(ready, u"login"_s));
    return bare.msAfter(u"main-shown"_s, clicked);
}

// The server program on the fixture's database, on a port of its own.
std::unique_ptr<testsupport::ServerProcess> startServer(testsupport::ServerFixture& srv)
{
    auto process = std::make_unique<testsupport::ServerProcess>();
    if (!process->start(kServer, srv.dbLocation(), srv.filesDir()))
        fail(u"qfl-server did not start on "_s + srv.dbLocation() + u": "_s
             + QString::fromStdString(process->state()));
    return process;
}

int portOf(const testsupport::ServerProcess& process)
{
    return QUrl(process.baseUrl()).port();
}

} // namespace

std::optional<LoginTimes> measureLogin(testsupport::ServerFixture& srv, int runs,
                                       const std::function<void()>& linesFloor, QString* why)
{
    XScreen screen;
    if (!screen.start(why))
        return std::nullopt;
    // The pass over the order lines, while the fixture's server (and so the bench's connection) is up.
    linesFloor();
    std::vector<double> lines;
    for (int i = 0; i < runs; ++i)
        lines.push_back(msOf(linesFloor));
    srv.stop();

    std::unique_ptr<testsupport::ServerProcess> server = startServer(srv);
    Desk desk(screen, portOf(*server));
    // A login before any timing: the user's folders are made as a user's computer has them from the second start
    // on.
    loginOnce(screen, desk);
    bareLoginOnce(screen, desk);

    std::vector<double> mainFirst, figuresFirst, mainWarm, figuresWarm, mainFloor, figuresFloor;
    for (int i = 0; i < runs; ++i) {
        server.reset();
        server = startServer(srv);
        desk.usePort(portOf(*server));
        const Moments first = loginOnce(screen, desk);
        mainFirst.push_back(first.mainShown);
        figuresFirst.push_back(first.figuresShown);
    }
    for (int i = 0; i < runs; ++i) {
        const Moments warm = loginOnce(screen, desk);
        mainWarm.push_back(warm.mainShown);
        figuresWarm.push_back(warm.figuresShown);
        const double floor = bareLoginOnce(screen, desk);
        mainFloor.push_back(floor);
        figuresFloor.push_back(floor + lines[size_t(i)]);
    }
    server.reset();
    if (!srv.start())
        fail(u"the server did not start again"_s);
    return LoginTimes{spreadOf(mainFirst), spreadOf(figuresFirst), spreadOf(mainWarm),
                      spreadOf(figuresWarm), spreadOf(mainFloor), spreadOf(figuresFloor)};
}

} // namespace scalebench
