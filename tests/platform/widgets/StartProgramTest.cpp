// Starting a program of the desktop through the program's own services: the first of the names given that is
// installed starts; none installed starts nothing and says so to the caller.

#include "platform/widgets/UiServices.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(StartProgram, TheFirstInstalledOfTheNamesStarts)
{
    // Two scripts on the search path; the second one of the list is the first that exists.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto script = [&](const QString& name, const QString& mark) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(dir.filePath(mark)).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    script(QStringLiteral("orvane-test-calc-b"), QStringLiteral("b-started"));
    script(QStringLiteral("orvane-test-calc-c"), QStringLiteral("c-started"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);

    EXPECT_TRUE(ui::services().startProgram({QStringLiteral("orvane-test-calc-a"), QStringLiteral("orvane-test-calc-b"),
                                             QStringLiteral("orvane-test-calc-c")}));
    // The program runs on its own: wait for its mark, with a deadline.
    bool started = false;
    for (QDeadlineTimer deadline(10000); !started && !deadline.hasExpired();) {
        started = QFileInfo::exists(dir.filePath(QStringLiteral("b-started")));
        if (!started)
            QThread::msleep(10);
    }
    EXPECT_TRUE(started);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("c-started"))));

    EXPECT_FALSE(ui::services().startProgram({QStringLiteral("orvane-test-calc-a")}));
    EXPECT_FALSE(ui::services().startProgram({}));
    qputenv("PATH", path);
}

}  // namespace
