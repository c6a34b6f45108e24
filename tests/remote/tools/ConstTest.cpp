// The application folders, the installation id and the number format of uConst.
#include "remote/uConst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Same order as the path list in the first test, which pairs them by index.
const char* const kSubFolders[] = {"Bin", "Data", "Temp", "Cache", "Update", "User"};

// Restores the base-folder override of the test program after a test set it.
struct FoldersGuard {
    // The value and whether the variable was set at all are kept apart, so an unset variable is
    // unset again rather than set to empty.
    QByteArray savedEnv = qgetenv("ORVANE_APP_DIR");
    bool hadEnv = qEnvironmentVariableIsSet("ORVANE_APP_DIR");
    // Runs at the end of each test even when an assertion returns early.
    ~FoldersGuard()
    {
        if (hadEnv)
            qputenv("ORVANE_APP_DIR", savedEnv);
        else
            qunsetenv("ORVANE_APP_DIR");
    }
};

} // namespace

TEST(AppFolders, AFirstStartCreatesTheSubFolders)
{
    FoldersGuard guard;
    QTemporaryDir dir;
    // With no argument, InitAppFolders takes its base folder from this variable.
    qputenv("ORVANE_APP_DIR", dir.path().toUtf8());
    InitAppFolders();

    const QString base = dir.path() + u'/';
    EXPECT_EQ(AppPath(), base);
    const QString paths[] = {AppBinPath(), AppDataPath(), AppTempPath(), AppCachePath(), AppUpdatePath(), AppUserPath()};
    // The six entries of kSubFolders and of paths are matched by index.
    for (int i = 0; i < 6; ++i) {
        const QString expected = base + QLatin1String(kSubFolders[i]) + u'/';
        EXPECT_EQ(paths[i], expected);
        EXPECT_TRUE(QFileInfo(expected).isDir()) << kSubFolders[i];
    }
}

TEST(AppFolders, ExplicitBaseAndExistingFolders)
{
    FoldersGuard guard;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Update"));
    // An explicit base with a trailing slash still gives single-slash paths. The existing Update
    // folder is kept, and the others are created.
    InitAppFolders(dir.path() + QStringLiteral("/"));
    EXPECT_EQ(AppUpdatePath(), dir.path() + QStringLiteral("/Update/"));
    for (const char* sub : kSubFolders)
        EXPECT_TRUE(QFileInfo(dir.filePath(QLatin1String(sub))).isDir()) << sub;
}

TEST(AppFolders, AFolderThatCannotBeMadeIsNotReported)
{
    FoldersGuard guard;
    QTemporaryDir dir;
    // A file where the Data folder should be: that folder fails, the others are still made.
    QFile blocker(dir.filePath(QStringLiteral("Data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This base has no trailing slash, yet AppDataPath() still ends with "/Data/".
    InitAppFolders(dir.path());
    EXPECT_EQ(AppDataPath(), dir.path() + QStringLiteral("/Data/"));
    EXPECT_FALSE(QFileInfo(AppDataPath()).isDir());
    // The failure at Data does not stop the folders after it.
    EXPECT_TRUE(QFileInfo(AppUserPath()).isDir());
}

TEST(InstallationID, KeptForTheWholeRun)
{
    const QString saved = InstallationID();
    // The installation id is process-wide, so the saved value is put back for the other tests,
    // such as the cipher tests that key from it.
    SetInstallationID(QStringLiteral("7C1E5B7A-0C55-4C43-9E7B-1F0F2F7A9B01"));
    EXPECT_EQ(InstallationID(), QStringLiteral("7C1E5B7A-0C55-4C43-9E7B-1F0F2F7A9B01"));
    SetInstallationID(saved);
}

TEST(NumberFormat, NeverFollowsTheLocale)
{
    const QLocale savedDefault;
    // A locale with a comma as decimal point and a point as group separator, both in Qt and the C library.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns a pointer that a later call may overwrite, so the name is copied before
    // the locale changes.
    const char* savedC = std::setlocale(LC_NUMERIC, nullptr);
    // A null result is taken as the C locale.
    const std::string savedCCopy = savedC ? savedC : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    struct Case {
        const char* name;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"amount", 12345.5, "12345.5"},
        {"whole", 3.0, "3"},
        {"million_not_exponent", 1e6, "1000000"},
        {"tenth", 0.1, "0.1"},
        {"negative", -2.25, "-2.25"},
        {"zero", 0.0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.value), QLatin1String(c.expected)) << c.name;
    // Money counts 10000 units per whole amount: 123455000 gives 12345.5 and -2500 gives -0.25.
    EXPECT_EQ(AmountToText(Money::fromUnits(123455000)), QStringLiteral("12345.5"));
    EXPECT_EQ(AmountToText(Money::fromUnits(-2500)), QStringLiteral("-0.25"));

    // The C locale and the Qt default are both restored, so later tests format numbers as before.
    std::setlocale(LC_NUMERIC, savedCCopy.c_str());
    QLocale::setDefault(savedDefault);
}
