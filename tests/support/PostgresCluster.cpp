#include "tests/support/PostgresCluster.h"

#include "server/Store.h"
#include "tests/support/TimeScale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace testsupport {

namespace {

using namespace Qt::StringLiterals;

const QString kUser = u"qfl"_s;
constexpr int kPort = 5432; // only names the socket file; the cluster listens on no TCP port

QString findBinDir()
{
    const QString onPath = QStandardPaths::findExecutable(u"initdb"_s);
    if (!onPath.isEmpty())
        return QFileInfo(onPath).absolutePath();
    QDir versions(u"/usr/lib/postgresql"_s);
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : found)
        if (QFileInfo::exists(versions.filePath(v + u"/bin/initdb"_s)))
            return versions.filePath(v + u"/bin"_s);
    return {};
}

// pg_ctl's own wait for the server to start or stop, scaled like the tests' limits.
QString pgCtlSeconds()
{
    return QString::number(scaledMs(60000) / 1000);
}

// Runs a program (as the cluster's user when one is set); its output on failure.
bool runProgram(const QString& runAs, const QString& program, const QStringList& args, QString* output,
                int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (runAs.isEmpty())
        p.start(program, args);
    else
        p.start(u"runuser"_s, QStringList{u"-u"_s, runAs, u"--"_s, program} + args);
    const bool finished = p.waitForStarted(scaledMs(10000)) && p.waitForFinished(scaledMs(timeoutMs));
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    if (output)
        *output = program + u": "_s + (finished ? out : p.errorString() + u' ' + out);
    return false;
}

bool giveTo(const QString& path, const QString& user)
{
    if (user.isEmpty())
        return true;
    const passwd* pw = getpwnam(user.toLocal8Bit().constData());
    return pw && chown(path.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) == 0;
}

std::unique_ptr<PostgresCluster> g_cluster;
std::mutex g_mutex;

} // namespace

PostgresCluster* PostgresCluster::instance(QString* error)
{
    std::lock_guard lock(g_mutex);
    if (g_cluster && g_cluster->m_running)
        return g_cluster.get();
    auto cluster = std::unique_ptr<PostgresCluster>(new PostgresCluster);
    QString why;
    if (!cluster->start(&why)) {
        if (error)
            *error = why;
        return nullptr;
    }
    g_cluster = std::move(cluster);
    // Stopped with the program's other statics.
    static struct Stopper {
        ~Stopper() { g_cluster.reset(); }
    } stopper;
    return g_cluster.get();
}

bool PostgresCluster::start(QString* error)
{
    m_binDir = findBinDir();
    if (m_binDir.isEmpty()) {
        *error = u"PostgreSQL is not installed (initdb not found); scripts/setup installs it"_s;
        return false;
    }
    m_runAs = geteuid() == 0 ? u"nobody"_s : QString();

    // The template: initdb once per build folder (it takes seconds), copied for each program (it takes
    // milliseconds). Made under a lock, in a folder of its own, renamed into place when complete.
    const QString buildDir = QCoreApplication::applicationDirPath();
    const QString templateDir = buildDir + u"/pg-template"_s;
    {
        QLockFile lock(buildDir + u"/pg-template.lock"_s);
        lock.setStaleLockTime(0);
        if (!lock.lock()) {
            *error = u"cannot lock the cluster template"_s;
            return false;
        }
        if (!QFileInfo::exists(templateDir + u"/PG_VERSION"_s)) {
            QTemporaryDir work(QDir::tempPath() + u"/orvane-initdb-XXXXXX"_s);
            work.setAutoRemove(true);
            if (!work.isValid() || !giveTo(work.path(), m_runAs)) {
                *error = u"cannot make a folder for initdb"_s;
                return false;
            }
            const QString data = work.filePath(u"data"_s);
            if (!runProgram(m_runAs, m_binDir + u"/initdb"_s,
                            {u"-D"_s, data, u"-U"_s, kUser, u"-A"_s, u"trust"_s, u"-E"_s, u"UTF8"_s,
                             u"--locale=C"_s, u"--no-sync"_s},
                            error))
                return false;
            QDir(templateDir).removeRecursively();
            QString out;
            if (!runProgram({}, u"cp"_s, {u"-a"_s, data, templateDir}, error))
                return false;
        }
    }

    QTemporaryDir dir(QDir::tempPath() + u"/orvane-pg-XXXXXX"_s);
    dir.setAutoRemove(false);
    if (!dir.isValid() || !giveTo(dir.path(), m_runAs)) {
        *error = u"cannot make the cluster folder"_s;
        return false;
    }
    m_dir = dir.path();
    const QString data = m_dir + u"/data"_s;
    if (!runProgram({}, u"cp"_s, {u"-a"_s, templateDir, data}, error))
        return false;
    if (!startServer(error))
        return false;
    m_running = true;
    // Should this program die without its static destructors, the cluster does not outlive it.
    const QString watchdog = u"while [ -d /proc/%1 ]; do sleep 1; done; '%2/pg_ctl' -D '%3' -m immediate stop "
                             u">/dev/null 2>&1; rm -rf '%4'/* 2>/dev/null"_s
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(m_binDir, data, m_dir);
    if (m_runAs.isEmpty())
        QProcess::startDetached(u"sh"_s, {u"-c"_s, watchdog});
    else
        QProcess::startDetached(u"runuser"_s, {u"-u"_s, m_runAs, u"--"_s, u"sh"_s, u"-c"_s, watchdog});
    return true;
}

bool PostgresCluster::startServer(QString* error)
{
    // A deadlock is looked for once a lock was waited for deadlock_timeout, by default a second: the race tests
    // that make writes meet in another order would wait that second in every round before one gives way.
    const QString options = u"-k "_s + m_dir + u" -p "_s + QString::number(kPort)
                            + u" -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
                              u" -c deadlock_timeout=10ms"_s;
    return runProgram(m_runAs, m_binDir + u"/pg_ctl"_s,
                      {u"-D"_s, m_dir + u"/data"_s, u"-o"_s, options, u"-l"_s, m_dir + u"/log"_s, u"-w"_s, u"-t"_s,
                       pgCtlSeconds(), u"start"_s},
                      error);
}

bool PostgresCluster::stopServer(QString* error)
{
    return runProgram(m_runAs, m_binDir + u"/pg_ctl"_s,
                      {u"-D"_s, m_dir + u"/data"_s, u"-m"_s, u"fast"_s, u"-w"_s, u"-t"_s, pgCtlSeconds(), u"stop"_s},
                      error);
}

PostgresCluster::~PostgresCluster()
{
    if (m_running)
        runProgram(m_runAs, m_binDir + u"/pg_ctl"_s,
                   {u"-D"_s, m_dir + u"/data"_s, u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s}, nullptr, 30000);
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

QString PostgresCluster::location(const QString& database) const
{
    return u"host=%1 port=%2 dbname=%3 user=%4"_s.arg(m_dir).arg(kPort).arg(database, kUser);
}

QString PostgresCluster::newDatabase(QString* error, const QString& copyOf)
{
    const QString name = u"t%1"_s.arg(++m_counter);
    QString create = u"CREATE DATABASE "_s + name;
    if (!copyOf.isEmpty()) {
        const qsizetype at = copyOf.indexOf(u"dbname="_s);
        if (at < 0) {
            if (error)
                *error = u"not a database of the test cluster: "_s + copyOf;
            return {};
        }
        create += u" TEMPLATE "_s + copyOf.mid(at + 7).section(u' ', 0, 0);
    }
    const QString connection = u"pg-admin-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(u"QPSQL"_s, connection);
        admin.setConnectOptions(location(u"postgres"_s).replace(u' ', u';'));
        if (!admin.open()) {
            if (error)
                *error = u"cannot reach the test cluster: "_s + admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            // A copy made through the write-ahead log (the default since PostgreSQL 15) took twice as long as
            // one of the files, for a database of some megabytes.
            if (!copyOf.isEmpty() && q.exec(u"SHOW server_version_num"_s) && q.next() && q.value(0).toInt() >= 150000)
                create += u" STRATEGY FILE_COPY"_s;
            ok = q.exec(create);
            if (!ok && error)
                *error = q.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok ? location(name) : QString();
}

} // namespace testsupport
