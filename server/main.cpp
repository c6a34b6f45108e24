// qfl-server: the platform server the client talks to.
#include <QCoreApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qfl-server"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("SQLite database file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on."), QStringLiteral("port"),
                      QStringLiteral("7890")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Seed demo data.")});
    parser.process(app);
    std::fprintf(stderr, "qfl-server: nothing to serve yet\n");
    return 0;
}
