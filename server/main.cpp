// qfl-server: the platform server the client talks to.
#include "platform/core/HeapTuning.h"
#include "platform/core/LocalZone.h"
#include "server/PlatformServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    platform::keepLocalZoneLoaded();
    platform::keepFreedMemoryForReuse();
    // Block the stop signals before any thread starts, so that only the sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads created after this call inherit the mask, so SIGINT and SIGTERM stay pending for
    // sigwait instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qfl-server"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The platform server of the orvane client."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"),
                      QStringLiteral("SQLite database file, or a PostgreSQL connection (postgresql://user@host:port/db "
                                     "or \"host=… dbname=…\"; the password from PGPASSWORD or a password file)."),
                      QStringLiteral("database")});
    // The default "7890" is still text here; it is checked as a number below.
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Port to listen on; 0 takes a free one and prints it as the first line of the "
                                     "output."),
                      QStringLiteral("port"), QStringLiteral("7890")});
    parser.addOption({QStringLiteral("host"), QStringLiteral("Address to listen on."), QStringLiteral("address"),
                      QStringLiteral("127.0.0.1")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Seed demo data.")});
    parser.addOption({QStringLiteral("files"), QStringLiteral("Folder of uploads and update files (default: beside the database)."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("cert"), QStringLiteral("TLS certificate (PEM); with --key serves HTTPS."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("key"), QStringLiteral("TLS private key (PEM)."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("appkey"), QStringLiteral("Application key the client must send."),
                      QStringLiteral("guid")});
    parser.addOption({QStringLiteral("edition"), QStringLiteral("Edition code the client must send."),
                      QStringLiteral("code")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Do not log each call.")});
    // QCommandLineParser::process prints help and exits on --help, and it exits with an error on
    // an unknown option.
    parser.process(app);

    server::ServerOptions o;
    o.dbPath = parser.value(QStringLiteral("db"));
    // Usage errors return 2, and a failed start returns 1.
    if (o.dbPath.isEmpty()) {
        std::fprintf(stderr, "qfl-server: --db FILE or --db postgresql://… is required\n");
        return 2;
    }
    if (const QString why = server::Store::locationError(o.dbPath); !why.isEmpty()) {
        std::fprintf(stderr, "qfl-server: --db: %s\n", qPrintable(why));
        return 2;
    }
    // A relative file path is resolved now against the working directory. A PostgreSQL connection
    // text is left as it is.
    if (!server::Store::isPostgresLocation(o.dbPath))
        o.dbPath = QFileInfo(o.dbPath).absoluteFilePath();
    bool ok = false;
    // toInt clears ok for text that is not a number. Numbers outside 0–65535, such as 70000, are
    // rejected by the range check.
    o.port = parser.value(QStringLiteral("port")).toInt(&ok);
    if (!ok || o.port < 0 || o.port > 65535) {
        std::fprintf(stderr, "qfl-server: --port needs a number from 0 to 65535\n");
        return 2;
    }
    o.host = parser.value(QStringLiteral("host"));
    o.demo = parser.isSet(QStringLiteral("demo"));
    o.filesDir = parser.value(QStringLiteral("files"));
    o.certFile = parser.value(QStringLiteral("cert"));
    o.keyFile = parser.value(QStringLiteral("key"));
    // This rejects only the case where exactly one of --cert and --key is given. With both absent
    // the server starts without TLS; with both present the help text says it serves HTTPS.
    if (o.certFile.isEmpty() != o.keyFile.isEmpty()) {
        std::fprintf(stderr, "qfl-server: --cert and --key go together\n");
        return 2;
    }
    // isSet leaves appKey at its ServerOptions default when the option is absent, rather than
    // setting it to an empty string.
    if (parser.isSet(QStringLiteral("appkey")))
        o.appKey = parser.value(QStringLiteral("appkey"));
    if (parser.isSet(QStringLiteral("edition")))
        o.editionCode = parser.value(QStringLiteral("edition"));
    o.quiet = parser.isSet(QStringLiteral("quiet"));

    server::PlatformServer srv(o);
    QString error;
    if (!srv.start(&error)) {
        std::fprintf(stderr, "qfl-server: %s\n", qPrintable(error));
        return 1;
    }
    // Whoever started it on a free port learns which one.
    if (o.port == 0) {
        std::printf("%d\n", srv.port());
        // The flush is needed because the main thread blocks in sigwait next, and piped stdout
        // would otherwise hold the line back.
        std::fflush(stdout);
    }
    int sig = 0;
    // The main thread runs no Qt event loop. It waits here until SIGINT or SIGTERM arrives, then
    // stops the server and exits with 0.
    sigwait(&stopSignals, &sig);
    srv.stop();
    return 0;
}
