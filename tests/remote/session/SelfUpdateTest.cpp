// The self-update as the login form sees it: the bars and texts of the pages, the files that reach the Update
// folder, the update script, and the exit codes handed to the UI services.

#include "remote/SelfUpdate.h"

#include "tests/support/FakeUiServices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace selfupdate;

namespace {

// Base of every URL the fake serves; manifest and file URLs are this text plus a path, and any
// other text fails.
const QString kHost = QStringLiteral("https://upd.example.com");

// Hex SHA-256, the form the manifest's H entries carry and downloads are checked against.
QString sha(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

// Serves fixed bodies by URL; anything else fails. Reports progress in two steps like a real transfer.
class FakeDownloader : public IUpdateDownloader {
public:
    // Keyed by the URL's full text; only an exact match is served.
    QMap<QString, QByteArray> bodies;
    // Every fetch in order, failed ones included, so tests can count retries and see what was
    // never asked for.
    QStringList requested;
    bool fetch(const QUrl& url, QByteArray& body, const Progress& progress) override
    {
        requested << url.toString();
        const auto it = bodies.constFind(url.toString());
        if (it == bodies.constEnd())
            return false;
        // Half and then all of the body, which is why the file bar passes 50 and ends at 100.
        if (progress) {
            progress(it->size() / 2, it->size());
            progress(it->size(), it->size());
        }
        body = *it;
        return true;
    }
};

// Every signal value the controller emits, in order, so tests compare whole sequences of bar
// positions and texts.
struct Recorded {
    QList<int> checkBar, totalBar, fileBar;
    QStringList states, fileNames;
    QString offeredVersion;
    QStringList messages;
    int downloadPages = 0, loginPages = 0;
};

class SelfUpdateTest : public ::testing::Test {
protected:
    QTemporaryDir app;
    testsupport::FakeUiServices uiFake;
    FakeDownloader downloader;
    // What the version-check callback reports; false makes the controller treat the platform as
    // unreachable.
    bool versionAnswered = true;
    // Text the version-check callback hands back; when it holds a manifest with a newer version
    // than the fetched one, that offer wins.
    QString info;
    // Each launch as program, arguments and working folder last, recorded instead of starting a
    // process.
    QList<QStringList> launches;
    Recorded seen;

    UpdateController::Settings settings() const
    {
        // Every folder ends in a slash; the launch check compares the working folder with exactly
        // this text.
        UpdateController::Settings s;
        s.manifestUrl = QUrl(kHost + kManifestPath);
        s.appFolder = app.path() + QLatin1Char('/');
        s.updateFolder = app.filePath(QStringLiteral("Update")) + QLatin1Char('/');
        s.tempFolder = app.filePath(QStringLiteral("Temp")) + QLatin1Char('/');
        // Versions are judged against this one: 2016.2 and 2016.3 count as newer, 2016.1 does not.
        s.running = VersionNumber{2016, 1};
        return s;
    }

    std::unique_ptr<UpdateController> controller(UpdateController::Settings s)
    {
        auto c = std::make_unique<UpdateController>(
            s, downloader,
            [this](QString& out) {
                out = info;
                return versionAnswered;
            },
            uiFake);
        // Records the launch and reports success, so no script ever runs.
        c->setLauncher([this](const QString& program, const QStringList& args, const QString& dir) {
            launches << (QStringList{program} << args << dir);
            return true;
        });
        // The lambdas hold a pointer to the fixture's record, which outlives the controller, a
        // local of each test body.
        auto* r = &seen;
        QObject::connect(c.get(), &UpdateController::checkBarChanged, [r](int v) { r->checkBar << v; });
        QObject::connect(c.get(), &UpdateController::totalBarChanged, [r](int v) { r->totalBar << v; });
        QObject::connect(c.get(), &UpdateController::fileBarChanged, [r](int v) { r->fileBar << v; });
        QObject::connect(c.get(), &UpdateController::stateChanged, [r](const QString& v) { r->states << v; });
        QObject::connect(c.get(), &UpdateController::fileNameChanged, [r](const QString& v) { r->fileNames << v; });
        QObject::connect(c.get(), &UpdateController::downloadPageRequested,
                         [r](const QString& version, const QStringList& messages) {
                             ++r->downloadPages;
                             r->offeredVersion = version;
                             r->messages = messages;
                         });
        QObject::connect(c.get(), &UpdateController::loginPageRequested, [r] { ++r->loginPages; });
        return c;
    }
    std::unique_ptr<UpdateController> controller() { return controller(settings()); }

    // A manifest offering `version` with the executable and one data file, both served.
    QString manifest(const QString& version, const QByteArray& exe = "#!new orvane",
                     const QByteArray& servedExe = {})
    {
        // QByteArray{} is null, so by default the hashed body is served; servedExe lets a test
        // serve other bytes while the manifest keeps the hash of exe.
        downloader.bodies.insert(kHost + QStringLiteral("/files/orvane"), servedExe.isNull() ? exe : servedExe);
        downloader.bodies.insert(kHost + QStringLiteral("/files/data.pak"), "data");
        // CRLF-separated INI text: entry 0 is the executable and entry 1 the data file, and of the
        // two messages only the non-empty one reaches the download page.
        return QStringLiteral("[Base]\r\nVersion=%1\r\n[Message]\r\nCount=2\r\nM0=新版本说明\r\nM1=\r\n[Url]\r\nCount=2\r\n"
                              "U0=%2/files/orvane\r\nF0=orvane\r\nH0=%3\r\nU1=%2/files/data.pak\r\nF1=data.pak\r\nH1=%4\r\n")
            .arg(version, kHost, sha(exe), sha("data"));
    }

    void serveManifest(const QString& text) { downloader.bodies.insert(kHost + kManifestPath, text.toUtf8()); }

    // Only plain files directly inside Update are listed, not subfolders.
    QStringList updateFiles() const
    {
        return QDir(app.filePath(QStringLiteral("Update"))).entryList(QDir::Files);
    }
    // The script is written into the application folder, under kUpdateScriptName.
    bool scriptWritten() const { return QFileInfo::exists(app.filePath(kUpdateScriptName)); }
};

TEST_F(SelfUpdateTest, NewerManifestDownloadsBothFilesAndRestarts)
{
    serveManifest(manifest(QStringLiteral("2016.2")));
    auto c = controller();
    EXPECT_EQ(c->UpdateCheck(), UpdateController::Outcome::Exited);

    // The check bar stops at 50 once a newer version is offered; the download is tracked on the
    // total bar.
    EXPECT_EQ(seen.checkBar, (QList<int>{10, 20, 50}));
    EXPECT_EQ(seen.downloadPages, 1);
    EXPECT_EQ(seen.offeredVersion, QStringLiteral("2016.2"));
    EXPECT_EQ(seen.messages, QStringList{QStringLiteral("新版本说明")});
    // One 80 more than when the data file is skipped in the test below.
    EXPECT_EQ(seen.totalBar, (QList<int>{70, 50, 80, 80, 100}));
    EXPECT_EQ(seen.states, (QStringList{QStringLiteral("准备下载"), QStringLiteral("正在下载")}));
    // The file name is cleared before the first file and after the last, with each fetched name in
    // between.
    EXPECT_EQ(seen.fileNames, (QStringList{QString(), QStringLiteral("orvane"), QStringLiteral("data.pak"), QString()}));
    EXPECT_EQ(seen.fileBar.first(), 0);
    EXPECT_TRUE(seen.fileBar.contains(50));
    EXPECT_EQ(seen.fileBar.last(), 100);
    EXPECT_EQ(seen.loginPages, 0);

    // Both files land in Update; nothing is written over the running program here.
    EXPECT_EQ(updateFiles(), (QStringList{QStringLiteral("data.pak"), QStringLiteral("orvane")}));
    ASSERT_EQ(uiFake.messages.size(), 1);
    EXPECT_EQ(uiFake.messages[0].text, QStringLiteral("您好，青枫鹿系统已经完成新版本软件的下载。\r\r点击【确认】按钮后将自动关闭当前软件并自动重新运行。\r\r谢谢您对青枫鹿系统服务的支持和使用。"));
    EXPECT_EQ(uiFake.messages[0].caption, QStringLiteral("信息"));
    // Exit code 1 follows the confirmation message, ending the program so the launched script can
    // replace it.
    EXPECT_EQ(uiFake.exitCode, std::optional<int>(1));

    ASSERT_TRUE(scriptWritten());
    ASSERT_EQ(launches.size(), 1);
    // The launch includes the script path, and its working folder is the application folder.
    EXPECT_TRUE(launches[0].contains(app.filePath(kUpdateScriptName)));
    EXPECT_EQ(launches[0].last(), app.path() + QLatin1Char('/'));
    // The version check is not asked once an update has started.
    EXPECT_FALSE(downloader.requested.isEmpty());
}

TEST_F(SelfUpdateTest, ScriptReplacesTheExecutableAfterTheProgramEnded)
{
    SelfUpdateTarget target;
    // A single quote in the path tests the shell quoting: each quote inside a quoted path becomes
    // '\'' (close, escaped quote, reopen).
    target.appFolder = QStringLiteral("/opt/o'rvane/");
    target.updateFolder = QStringLiteral("/opt/o'rvane/Update/");
    // The script waits until this process id has gone before it touches any file.
    target.runningPid = 4242;
    const QString script = updateScriptText(target);
    EXPECT_TRUE(script.startsWith(QStringLiteral("#!/bin/sh\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("while kill -0 4242 2>/dev/null; do sleep 1; done")));
    // The new executable is first copied next to the old one as orvane.new and then moved over it,
    // so the last step is a rename.
    EXPECT_TRUE(script.contains(QStringLiteral("cp -f '/opt/o'\\''rvane/Update/orvane' '/opt/o'\\''rvane/orvane.new'")));
    EXPECT_TRUE(script.contains(QStringLiteral("mv -f '/opt/o'\\''rvane/orvane.new' '/opt/o'\\''rvane/orvane'")));
    EXPECT_TRUE(script.contains(QStringLiteral("./'orvane'")));
    // At the end the script also removes this file from the application folder.
    EXPECT_TRUE(script.contains(QStringLiteral("rm -f '/opt/o'\\''rvane/~~Update.bat'")));
}

TEST_F(SelfUpdateTest, HashMismatchInstallsNothing)
{
    // The manifest carries the hash of the first body while the downloader serves different bytes.
    serveManifest(manifest(QStringLiteral("2016.2"), "#!new orvane", "#!tampered orvane"));
    auto c = controller();
    // The download page was shown, yet the mismatch leaves Update empty, writes no script and
    // falls back to the login page.
    EXPECT_EQ(c->UpdateCheck(), UpdateController::Outcome::ShowLogin);
    EXPECT_EQ(seen.downloadPages, 1);
    EXPECT_TRUE(updateFiles().isEmpty());
    EXPECT_FALSE(scriptWritten());
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_FALSE(uiFake.exitCode.has_value());
    EXPECT_TRUE(uiFake.messages.isEmpty());
    EXPECT_EQ(seen.loginPages, 1);
}

TEST_F(SelfUpdateTest, FileNameWithParentFolderIsNeverFetched)
{
    // An entry whose target name climbs out of the Update folder.
    const QString m = manifest(QStringLiteral("2016.2"))
                          .replace(QStringLiteral("F1=data.pak"), QStringLiteral("F1=../x"));
    serveManifest(m);
    auto c = controller();
    // The bad entry is skipped without a fetch while the executable still installs, so the run
    // still exits.
    EXPECT_EQ(c->UpdateCheck(), UpdateController::Outcome::Exited);
    EXPECT_FALSE(downloader.requested.contains(kHost + QStringLiteral("/files/data.pak")));
    EXPECT_EQ(updateFiles(), QStringList{QStringLiteral("orvane")});
    EXPECT_FALSE(QFileInfo::exists(app.filePath(QStringLiteral("x"))));
    // The skipped entry leaves the bars where they were: 70, 50 after the first file, then 80 and 100.
    EXPECT_EQ(seen.totalBar, (QList<int>{70, 50, 80, 100}));
}

TEST_F(SelfUpdateTest, ManifestWithoutExecutableLeadsToTheLoginPage)
{
    // With no entry named exactly orvane nothing can be installed: no download page, and the check
    // bar runs on to 100.
    serveManifest(manifest(QStringLiteral("2016.2")).replace(QStringLiteral("F0=orvane"), QStringLiteral("F0=orvane.bin")));
    auto c = controller();
    EXPECT_EQ(c->UpdateCheck(), UpdateController::Outcome::ShowLogin);
    EXPECT_EQ(seen.downloadPages, 0);
    EXPECT_EQ(seen.checkBar, (QList<int>{10, 20, 50, 65, 80, 100}));
    EXPECT_EQ(seen.loginPages, 1);
}

TEST_F(SelfUpdateTest, FailedDownloadIsRetriedThreeTimesThenTheFormCloses)
{
    serveManifest(manifest(QStringLiteral("2016.2")));
    // The executable's URL is dropped, so every fetch of it fails.
    downloader.bodies.remove(kHost + QStringLiteral("/files/orvane"));
    auto c = controller();
    EXPECT_EQ(c->UpdateCheck(), UpdateController::Outcome::CloseForm);
    // Four requests: the first attempt plus three retries.
    EXPECT_EQ(downloader.requested.count(kHost + QStringLiteral("/files/orvane")), 4);
    ASSERT_EQ(uiFake.messages.size(), 1);
    EXPECT_EQ(uiFake.messages[0].text, QStringLiteral("连接不到青枫鹿平台，请检查本地网络连接状况是否正常。\r\r如需协助，请联系青枫鹿 400-613-2870 \r\r按【确定】后将自动关闭本程序。"));
    EXPECT_EQ(uiFake.messages[0].caption, QStringLiteral("信息"));
    // No exit code here; closing is left to the caller through the CloseForm outcome.
    EXPECT_FALSE(uiFake.exitCode.has_value());
    EXPECT_FALSE(scriptWritten());
}

TEST_F(SelfUpdateTest, UnansweredVersionCheckShowsTheConnectionBox)
{
    versionAnswered = false;
    auto c = controller();
    EXPECT_EQ(c->UpdateCheck(), UpdateController::Outcome::CloseForm);
    EXPECT_EQ(uiFake.lastText(),
              QStringLiteral("连接不到青枫鹿平台，请检查本地网络连接状况是否正常。\r\r如需协助，请联系青枫鹿 400-613-2870 "
                             "\r\r按【确定】后将自动关闭本程序。"));
    EXPECT_EQ(seen.loginPages, 0);
    EXPECT_EQ(seen.checkBar, (QList<int>{10, 20}));  // the manifest could not be fetched: no 50
}

TEST_F(SelfUpdateTest, NewerInfoWinsOverTheManifest)
{
    // The fetched manifest offers only the running version.
    serveManifest(QStringLiteral("[Base]\nVersion=2016.1\n"));
    info = manifest(QStringLiteral("2016.3"));
    auto c = controller();
    EXPECT_EQ(c->UpdateCheck(), UpdateController::Outcome::Exited);
    EXPECT_EQ(seen.offeredVersion, QStringLiteral("2016.3"));
    // 65 marks the info text being read after the manifest; it offers a newer version, so the bar
    // stops there.
    EXPECT_EQ(seen.checkBar, (QList<int>{10, 20, 50, 65}));
    EXPECT_EQ(uiFake.exitCode, std::optional<int>(1));
}

TEST_F(SelfUpdateTest, EmptyInfoReadsNoSecondManifestAndCleansTheWorkFolders)
{
    serveManifest(QStringLiteral("[Base]\nVersion=2016.1\n"));
    // Nested files in both work folders: the clean-up must remove them all yet keep every folder,
    // subfolders included.
    QDir(app.path()).mkpath(QStringLiteral("Update/sub"));
    QDir(app.path()).mkpath(QStringLiteral("Temp/pics"));
    for (const char* name : {"Update/old.bin", "Update/sub/older.bin", "Temp/a.jpg", "Temp/pics/b.jpg"}) {
        QFile f(app.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto c = controller();
    EXPECT_EQ(c->UpdateCheck(), UpdateController::Outcome::ShowLogin);
    // Only the manifest is fetched; empty info adds no request.
    EXPECT_EQ(downloader.requested, QStringList{kHost + kManifestPath});
    EXPECT_EQ(seen.checkBar, (QList<int>{10, 20, 50, 65, 80, 100}));
    EXPECT_EQ(seen.loginPages, 1);
    for (const char* name : {"Update/old.bin", "Update/sub/older.bin", "Temp/a.jpg", "Temp/pics/b.jpg"})
        EXPECT_FALSE(QFileInfo::exists(app.filePath(QString::fromLatin1(name)))) << name;
    for (const char* name : {"Update", "Update/sub", "Temp", "Temp/pics"})
        EXPECT_TRUE(QFileInfo(app.filePath(QString::fromLatin1(name))).isDir()) << name;
}

TEST_F(SelfUpdateTest, MissingUpdateFolderIsCreatedByTheCleanUp)
{
    auto c = controller();
    // CleanWorkFolders can be called on its own, and it creates Update when Update is absent.
    c->CleanWorkFolders();
    EXPECT_TRUE(QFileInfo(app.filePath(QStringLiteral("Update"))).isDir());
}

TEST_F(SelfUpdateTest, UpdateFolderThatCannotBeMadeEndsWith999)
{
    // A plain file named blocker makes any folder beneath it impossible to create.
    QFile blocker(app.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UpdateController::Settings s = settings();
    s.updateFolder = app.filePath(QStringLiteral("blocker/Update/"));
    auto c = controller(s);
    // ApplyUpdateInfo takes manifest text directly, without the version check or the manifest
    // fetch.
    EXPECT_EQ(c->ApplyUpdateInfo(manifest(QStringLiteral("2016.2")).toUtf8()), UpdateController::Outcome::Exited);
    EXPECT_EQ(uiFake.lastText(), QStringLiteral("更新目录建立失败，请通过管理员权限运行本系统。"));
    EXPECT_EQ(uiFake.exitCode, std::optional<int>(999));
    // The folder failure is found before any download is tried.
    EXPECT_TRUE(downloader.requested.isEmpty());
}

TEST_F(SelfUpdateTest, ScriptThatCannotBeWrittenLeavesTheProgramRunning)
{
    UpdateController::Settings s = settings();
    // A folder that does not exist, so the script cannot be written there; the program stays
    // running with no exit code and no launch.
    s.appFolder = app.filePath(QStringLiteral("missing/folder/"));
    auto c = controller(s);
    EXPECT_EQ(c->ApplyUpdateInfo(manifest(QStringLiteral("2016.2")).toUtf8()), UpdateController::Outcome::ShowLogin);
    EXPECT_FALSE(uiFake.exitCode.has_value());
    EXPECT_TRUE(launches.isEmpty());
}

TEST_F(SelfUpdateTest, ServiceStatusInMaintenanceEndsWith99)
{
    const QString statusUrl = kHost + kServiceStatusPath;
    // Service=0 marks maintenance, and each MessageN line is one paragraph of the box.
    downloader.bodies.insert(statusUrl, "[Status]\nService=0\nMessageCount=2\nMessage0=m0\nMessage1=m1\n");
    EXPECT_TRUE(CheckServiceStatus(downloader, QUrl(statusUrl), uiFake));
    ASSERT_EQ(uiFake.messages.size(), 1);
    // Messages are joined by two carriage returns.
    EXPECT_EQ(uiFake.messages[0].text, QStringLiteral("m0\r\rm1"));
    EXPECT_EQ(uiFake.messages[0].caption, QString());  // the application's title
    EXPECT_EQ(uiFake.exitCode, std::optional<int>(99));
}

TEST_F(SelfUpdateTest, ServiceStatusRunningOrUnreachableDoesNothing)
{
    const QString statusUrl = kHost + kServiceStatusPath;
    // No body is served, so the fetch fails, and an unreachable status counts as running.
    EXPECT_FALSE(CheckServiceStatus(downloader, QUrl(statusUrl), uiFake));
    downloader.bodies.insert(statusUrl, "[Status]\nService=1\n");
    EXPECT_FALSE(CheckServiceStatus(downloader, QUrl(statusUrl), uiFake));
    EXPECT_TRUE(uiFake.messages.isEmpty());
    EXPECT_FALSE(uiFake.exitCode.has_value());
}

TEST_F(SelfUpdateTest, LeftOverScriptIsRemoved)
{
    QFile f(app.filePath(kUpdateScriptName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // With a script present in the given folder the call returns true and the file is gone.
    EXPECT_TRUE(RemoveLeftOverUpdateScript(app.path()));
    EXPECT_FALSE(scriptWritten());
}

}  // namespace
