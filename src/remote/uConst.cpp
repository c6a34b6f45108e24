/*
 * Resolves the application folders lazily into one function-local static and hands out references
 * to its strings; InitAppFolders assigns new paths into that same static and creates the
 * sub-folders. The installation id lives in a second static string set by SetInstallationID, and
 * FloatToText formats doubles in the C locale.
 */
#include "remote/uConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace {

struct AppFolders {
    QString base, bin, data, temp, cache, update, user;
};

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

AppFolders resolveFolders(const QString& explicitBase)
{
    // Precedence: the explicit base, then ORVANE_APP_DIR, then the executable's folder. Example:
    // "/opt/app/./x/.." cleans to "/opt/app/", giving "/opt/app/Data/" for data.
    QString base = explicitBase;
    if (base.isEmpty())
        base = qEnvironmentVariable("ORVANE_APP_DIR");
    if (base.isEmpty())
        base = QCoreApplication::applicationDirPath();
    if (base.isEmpty()) // no application object yet: the working folder is the best we know
        base = QDir::currentPath();
    base = withSlash(QDir::cleanPath(QDir(base).absolutePath()));
    return AppFolders{base,
                      base + QStringLiteral("Bin/"),
                      base + QStringLiteral("Data/"),
                      base + QStringLiteral("Temp/"),
                      base + QStringLiteral("Cache/"),
                      base + QStringLiteral("Update/"),
                      base + QStringLiteral("User/")};
}

AppFolders& folders()
{
    // Built on the first call of any getter; references handed out stay valid because
    // InitAppFolders assigns into this object instead of replacing it.
    static AppFolders f = resolveFolders(QString());
    return f;
}

QString& installationId()
{
    static QString id;
    return id;
}

} // namespace

const QString& AppPath() { return folders().base; }
const QString& AppBinPath() { return folders().bin; }
const QString& AppDataPath() { return folders().data; }
const QString& AppTempPath() { return folders().temp; }
const QString& AppCachePath() { return folders().cache; }
const QString& AppUpdatePath() { return folders().update; }
const QString& AppUserPath() { return folders().user; }

void InitAppFolders()
{
    InitAppFolders(QString());
}

void InitAppFolders(const QString& baseFolder)
{
    AppFolders& f = folders();
    f = resolveFolders(baseFolder);
    // Only the six sub-folders are created, not the base itself.
    for (const QString* path : {&f.bin, &f.data, &f.temp, &f.cache, &f.update, &f.user})
        QDir().mkpath(*path); // unchecked on purpose, see the header
}

const QString& InstallationID()
{
    return installationId();
}

void SetInstallationID(const QString& id)
{
    installationId() = id;
}

QString FloatToText(double value)
{
    QLocale c = QLocale::c();
    // Without group separators 1e6 prints as "1000000"; the C locale fixes the decimal point.
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(value, 'f', QLocale::FloatingPointShortest);
}
