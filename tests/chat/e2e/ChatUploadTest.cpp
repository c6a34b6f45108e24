// The upload thread against the real server: requests served in order, each answered to its requester on the
// main thread (a refused one with the reason), none to a requester that is gone, none while the threads are held.

#include "chat/kqChat.Thread.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ChatUploadThread, AnswersEveryRequesterInOrderAndHoldsWhilePaused)
{
    testsupport::LoggedInClient client;
    ASSERT_TRUE(client.start()) << qPrintable(client.ui.lastText());
    QTemporaryDir dir;
    auto fileOf = [&](const QString& name, qint64 size) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
        return f.fileName();
    };
    chat::ChatThreads threads(*client.remote);
    threads.start();
    threads.pause(true);

    QObject panel;
    QList<TUploadResult> results;
    auto request = [&](const QString& path) {
        return TCallBackUpdateFile{chat::kFgChatPicture, u"BMP"_s, path, u"BMP"_s, 0};
    };
    auto keep = [&](const TUploadResult& r) { results.append(r); };
    const int demoFiles = client.srv.count(u"Files"_s);
    // Returns once the upload thread has handled everything handed to it so far, and what it answered meanwhile
    // has reached this thread: no time-out stands in for "it would have happened by now".
    auto uploadThreadCaughtUp = [&] {
        QMetaObject::invokeMethod(threads.uploader(), [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::sendPostedEvents();
    };
    threads.postUpload(request(fileOf(u"big.jpg"_s, 5242881)), &panel, keep);
    threads.postUpload(request(fileOf(u"quote.jpg"_s, 2048)), &panel, keep);
    {
        QObject closedPanel;
        threads.postUpload(request(fileOf(u"gone.jpg"_s, 10)), &closedPanel, keep);
    }
    uploadThreadCaughtUp();
    EXPECT_TRUE(results.isEmpty()) << "held while the threads are paused";
    EXPECT_EQ(client.srv.count(u"Files"_s), demoFiles);

    threads.pause(false);
    ASSERT_TRUE(
        testsupport::waitFor([&] { return results.size() == 2 && client.srv.count(u"Files"_s) == demoFiles + 2; }));
    uploadThreadCaughtUp();
    ASSERT_EQ(results.size(), 2) << "no answer for the panel that is gone";
    EXPECT_FALSE(results[0].Result);
    EXPECT_EQ(results[0].Error, u"上传文件不能大于5M");
    EXPECT_TRUE(results[1].Result);
    EXPECT_EQ(results[1].FileName, dir.filePath(u"quote.jpg"_s));
    const QString fileId = results[1].RtcResult.record().text(u"FileID");
    EXPECT_EQ(client.srv.scalar(u"SELECT FileName FROM Files WHERE FileID = ?"_s, {fileId}).toString(), u"quote.jpg");
    EXPECT_TRUE(threads.stop());
}
