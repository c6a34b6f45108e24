// main() of every test program: a QApplication on the offscreen platform, a pinned locale and a private HOME
// and config folder, so tests never read or write the developer's own settings.

#include "platform/core/LocalZone.h"
#include "platform/widgets/PlainLabels.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray homePath = home.path().toLocal8Bit();
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", QByteArray(homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", QByteArray(homePath + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", QByteArray(homePath + "/.cache").constData(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // As the programs do.
    platform::keepLocalZoneLoaded();

    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication app(argc, argv);
    platform::showLabelsAsPlainText(app); // as the client does
    QApplication::setApplicationName(QStringLiteral("orvane-tests"));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
