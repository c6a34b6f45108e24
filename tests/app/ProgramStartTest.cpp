// The built client starts under the offscreen platform, makes its folders and shows the login form.
#include "tests/support/TimeScale.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgramStart, ShowsTheLoginFormAndEndsWithZeroWhenItIsClosed)
{
    // A temporary folder serves as the program's folder, so the folders it makes can be checked
    // and are removed afterwards.
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen needs no display; the other variables set the program's folder, have the login
    // form close by itself and turn on the debug output checked below.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVANE_APP_DIR"), appDir.path());
    env.insert(QStringLiteral("ORVANE_AUTOCLOSE_LOGIN"), QStringLiteral("1"));
    env.insert(QStringLiteral("ORVANE_DEBUG"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    // ORVANE_BINARY_DIR is a build definition pointing at the built program.
    client.start(QStringLiteral(ORVANE_BINARY_DIR "/orvane"), {});
    ASSERT_TRUE(client.waitForStarted(testsupport::scaledMs(10000))) << client.errorString().toStdString();
    const bool finished = client.waitForFinished(testsupport::scaledMs(60000));
    // A program still running after the timeout is killed, so no process outlives the test, before
    // the assertion fails.
    if (!finished) {
        client.kill();
        client.waitForFinished(5000);
    }
    ASSERT_TRUE(finished);
    // The debug output, including the login form line, is read from standard error.
    const QString errors = QString::fromUtf8(client.readAllStandardError());

    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("login form shown: 青枫鹿系统 - 客户端"))) << errors.toStdString();
    // The timing probe is off unless asked for.
    EXPECT_FALSE(client.readAllStandardOutput().contains("orvane-probe"));
    // Each of these folders must exist under the program's folder once it has run.
    for (const char* sub : {"Bin", "Data", "Temp", "Cache", "Update", "User"})
        EXPECT_TRUE(QFileInfo(appDir.filePath(QLatin1String(sub))).isDir()) << sub;
}
