/*
 * Finds, downloads and installs newer versions of the client, and checks whether the service is in
 * maintenance. UpdateController::UpdateCheck reads the manifest through an IUpdateDownloader, or
 * otherwise asks the injected version check, and passes the text to ApplyUpdateInfo.
 * ApplyUpdateInfo plans the download, fetches each file with retries into the update folder and
 * keeps it only if its SHA-256 matches. RunSelfUpdate then writes a shell script that swaps the
 * executable in after this process ends, and the process exits. Progress leaves only through
 * signals; letUiBreathe repaints between steps, and the returned Outcome tells the caller what to
 * show next.
 */
#include "remote/SelfUpdate.h"

#include "platform/widgets/SetChanged.h"
#include "platform/widgets/UiServices.h"
#include "remote/RemoteSettings.h"
#include "remote/uConst.h"
#include "remote/uTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace selfupdate {

// ---- downloader ------------------------------------------------------------------------------------------------

HttpUpdateDownloader::HttpUpdateDownloader(int timeoutMs, QString caCertificatesFile)
    : m_timeoutMs(timeoutMs)
    , m_caCertificatesFile(std::move(caCertificatesFile))
{
}

// The URL is checked before any network use, and every redirect target is checked again. The
// result is true only for no network error and HTTP 200, and `body` is assigned only then.
bool HttpUpdateDownloader::fetch(const QUrl& url, QByteArray& body, const Progress& progress)
{
    if (!isAllowedUpdateUrl(url))
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Qt follows redirects itself under this policy, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The transfer is abandoned when no data moves for m_timeoutMs, so a stalled server cannot
    // hold the wait forever.
    request.setTransferTimeout(m_timeoutMs);
    // The extra CA file is added on top of the system defaults, and only for https; the scheme is
    // compared without regard to case.
    if (!m_caCertificatesFile.isEmpty() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromPath(m_caCertificatesFile));
        request.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (!isAllowedUpdateUrl(target))
            reply->abort();
    });
    if (progress) {
        // `progress` is captured by reference. That holds because the reply, and with it this
        // connection, is deleted before fetch returns.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [&progress](qint64 received, qint64 total) { progress(received, total); });
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that had already finished would not emit finished again, so the loop only runs while
    // it is pending. User input stays queued meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A reply without an HTTP status, such as one aborted by the redirect check, gives 0 here and
    // so counts as failed.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    if (ok)
        body = reply->readAll();
    // The reply is deleted before the local manager goes out of scope.
    delete reply;
    return ok;
}

// ---- update script ---------------------------------------------------------------------------------------------

bool startDetachedProcess(const QString& program, const QStringList& arguments, const QString& workDir)
{
    // This does not wait for the program. The result only says whether it could be started.
    return QProcess::startDetached(program, arguments, workDir);
}

namespace {

QString folderWithSlash(const QString& folder)
{
    // "/opt/app" becomes "/opt/app/"; "/opt/app/" stays as it is.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A text as one word of a shell command, whatever it holds.
QString shellQuote(const QString& text)
{
    // Each ' closes the quote, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    QString quoted = text;
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

// With appFolder "/opt/app" and executableName "client", the script copies the update to
// "/opt/app/client.new", makes it executable and renames it over "/opt/app/client". It then starts
// the client in the background and deletes itself. The rename happens only if both the copy and
// the chmod succeeded.
QString updateScriptText(const SelfUpdateTarget& target)
{
    const QString app = folderWithSlash(target.appFolder);
    const QString source = folderWithSlash(target.updateFolder) + target.executableName;
    const QString destination = app + target.executableName;
    const QString staged = destination + QStringLiteral(".new");
    const QString script = app + kUpdateScriptName;
    // A pid of zero or below means the script waits for this process.
    const qint64 pid = target.runningPid > 0 ? target.runningPid : QCoreApplication::applicationPid();
    QStringList lines;
    lines << QStringLiteral("#!/bin/sh")
          << QStringLiteral("# Puts the downloaded client in place once the running one has ended, then restarts it.")
          << QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done").arg(pid)
          << QStringLiteral("cp -f %1 %2 && chmod 755 %2 && mv -f %2 %3")
                 .arg(shellQuote(source), shellQuote(staged), shellQuote(destination))
          << QStringLiteral("cd %1 && ./%2 >/dev/null 2>&1 &").arg(shellQuote(app), shellQuote(target.executableName))
          << QStringLiteral("rm -f %1").arg(shellQuote(script));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The result is false only when the script cannot be saved, and then nothing is launched and the
// process keeps running. Once the file is committed the process exits, even when `launch` is empty
// and no script is started.
bool RunSelfUpdate(const SelfUpdateTarget& target, ui::UiServices& services, const Launcher& launch)
{
    const QString scriptPath = folderWithSlash(target.appFolder) + kUpdateScriptName;
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves no half-written script.
    QSaveFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(updateScriptText(target).toUtf8());
    if (!file.commit())
        return false;
    QFile::setPermissions(scriptPath, QFile::permissions(scriptPath) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);

    // Lowest priority where "nice" is there, like an idle-priority start.
    const QString nice = QStandardPaths::findExecutable(QStringLiteral("nice"));
    const QString shell = QStringLiteral("/bin/sh");
    // The script runs as `nice -n 19 /bin/sh <script>` when nice is found, otherwise as `/bin/sh
    // <script>`. Both run from the app folder.
    if (launch) {
        if (!nice.isEmpty())
            launch(nice, {QStringLiteral("-n"), QStringLiteral("19"), shell, scriptPath}, target.appFolder);
        else
            launch(shell, {scriptPath}, target.appFolder);
    }
    services.exitProcess(ui::exitcode::SelfUpdate);
    return true;
}

bool RemoveLeftOverUpdateScript(const QString& appFolder)
{
    const QString path = folderWithSlash(appFolder) + kUpdateScriptName;
    // True when no script is left, either because none existed or because it was removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// ---- service status ----------------------------------------------------------------------------------------------

bool CheckServiceStatus(IUpdateDownloader& downloader, const QUrl& statusUrl, ui::UiServices& services)
{
    // A status that cannot be fetched counts as no maintenance, so the program carries on. Only a
    // maintenance status shows its text and ends the process with the Maintenance exit code.
    QByteArray body;
    if (!downloader.fetch(statusUrl, body))
        return false;
    const ServiceStatus status = readServiceStatus(body);
    if (!status.maintenance)
        return false;
    ui::Message message;
    message.text = status.text;
    message.icon = ui::Icon::None;
    services.showMessage(nullptr, message);
    services.exitProcess(ui::exitcode::Maintenance);
    return true;
}

// ---- controller ------------------------------------------------------------------------------------------------

UpdateController::Settings UpdateController::Settings::fromProgram()
{
    Settings s;
    // The manifest URL comes from the remote settings saved for the program.
    s.manifestUrl = remote::RemoteSettings::load().urlFor(kManifestPath);
    s.appFolder = AppPath();
    s.updateFolder = AppUpdatePath();
    s.tempFolder = AppTempPath();
    s.running = runningVersion();
    return s;
}

UpdateController::UpdateController(Settings settings, IUpdateDownloader& downloader, CheckVersionFn checkVersion,
                                   ui::UiServices& services, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_downloader(downloader)
    , m_checkVersion(std::move(checkVersion))
    , m_services(services)
{
}

QString UpdateController::connectionLostText()
{
    // The user texts are fixed; "\r\r" separates paragraphs in the message box.
    return QStringLiteral("连接不到青枫鹿平台，请检查本地网络连接状况是否正常。\r\r如需协助，请联系青枫鹿 400-613-2870 "
                          "\r\r按【确定】后将自动关闭本程序。");
}

QString UpdateController::downloadedText()
{
    return QStringLiteral("您好，青枫鹿系统已经完成新版本软件的下载。\r\r点击【确认】按钮后将自动关闭当前软件并自动重新运行。"
                          "\r\r谢谢您对青枫鹿系统服务的支持和使用。");
}

QString UpdateController::updateFolderFailedText()
{
    return QStringLiteral("更新目录建立失败，请通过管理员权限运行本系统。");
}

void UpdateController::letUiBreathe()
{
    // The pages repaint between steps; user input waits (an update cannot be interrupted).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UpdateController::setCheckBar(int value)
{
    // The check and total bars always emit and repaint. setFileBar only emits, leaving repaints to
    // the download progress callback.
    emit checkBarChanged(value);
    letUiBreathe();
}

void UpdateController::setTotalBar(int value)
{
    emit totalBarChanged(value);
    letUiBreathe();
}

void UpdateController::setFileBar(int value)
{
    // The signal is skipped when setChanged reports no change in m_fileBar, which keeps repeated
    // progress values quiet.
    if (ui::setChanged(m_fileBar, value))
        emit fileBarChanged(value);
}

UpdateController::Outcome UpdateController::closeWithConnectionBox()
{
    // Shows the connection text and returns CloseForm. Quitting is left to the caller here, unlike
    // the exits in ApplyUpdateInfo.
    ui::Message message;
    message.text = connectionLostText();
    message.caption = QStringLiteral("信息");
    message.icon = ui::Icon::Information;
    m_services.showMessage(nullptr, message);
    return Outcome::CloseForm;
}

UpdateController::Outcome UpdateController::UpdateCheck()
{
    emit checkPageRequested();
    setCheckBar(10);
    setCheckBar(20);

    QByteArray manifest;
    // A manifest that cannot be fetched is not fatal, and neither is one that offers nothing. In
    // both cases the version check is tried next.
    if (isAllowedUpdateUrl(m_settings.manifestUrl) && m_downloader.fetch(m_settings.manifestUrl, manifest)) {
        setCheckBar(50);
        const Outcome outcome = ApplyUpdateInfo(manifest, m_settings.manifestUrl);
        if (outcome != Outcome::ShowLogin)
            return outcome;
    }

    QString info;
    // A version check that is missing or fails ends at the connection box. An empty answer means
    // nothing is offered.
    if (!m_checkVersion || !m_checkVersion(info))
        return closeWithConnectionBox();
    setCheckBar(65);
    if (!info.isEmpty()) {
        const Outcome outcome = ApplyUpdateInfo(info.toUtf8(), m_settings.manifestUrl);
        if (outcome != Outcome::ShowLogin)
            return outcome;
    }

    setCheckBar(80);
    setCheckBar(100);
    // The update and temp folders are emptied before the login page, so files from an earlier
    // attempt go away.
    CleanWorkFolders();
    emit loginPageRequested();
    return Outcome::ShowLogin;
}

UpdateController::Fetch UpdateController::fetchWithRetries(const UpdateFile& file, QByteArray& body)
{
    // There are maxDownloadRetries + 1 attempts; with 2 the file is fetched at most three times. A
    // negative setting makes no attempt and fails.
    for (int attempt = 0; attempt <= m_settings.maxDownloadRetries; ++attempt) {
        body.clear();
        const bool ok = m_downloader.fetch(file.url, body, [this](qint64 received, qint64 total) {
            if (const auto value = bars::fileProgress(received, total))
                setFileBar(*value);
            letUiBreathe();
        });
        if (ok)
            return Fetch::Ok;
    }
    return Fetch::Failed;
}

UpdateController::Outcome UpdateController::ApplyUpdateInfo(const QByteArray& iniText, const QUrl& base)
{
    const UpdatePlan plan = UpdatePlanner(m_settings.running, m_settings.executableName).plan(iniText, base);
    // Nothing newer, or nothing that could be installed safely: the login page follows.
    if (!plan.shouldDownload())
        return Outcome::ShowLogin;

    // -1 makes the next setFileBar(0) differ from the stored value, so the new download page
    // starts with a file bar signal.
    m_fileBar = -1;
    emit downloadPageRequested(plan.offered.text(), plan.messages);
    emit fileNameChanged(QString());
    emit stateChanged(QStringLiteral("准备下载"));
    setTotalBar(bars::kPageOpened);
    setFileBar(0);

    const QString updateFolder = m_settings.updateFolder;
    // An existing update folder is emptied; a missing one is created. If it cannot be created, an
    // error box is shown and the process exits with the UpdateFolder code.
    if (QFileInfo(updateFolder).isDir()) {
        DeleteFolderFiles(updateFolder, QStringLiteral("*"));
    } else if (!QDir().mkpath(updateFolder)) {
        ui::Message message;
        message.text = updateFolderFailedText();
        message.icon = ui::Icon::Error;
        m_services.showMessage(nullptr, message);
        m_services.exitProcess(ui::exitcode::UpdateFolder);
        return Outcome::Exited;
    }

    emit stateChanged(QStringLiteral("正在下载"));
    const QDir folder(updateFolder);
    for (int i = 0; i < plan.count; ++i) {
        setFileBar(0);
        // Plan entries without a file are skipped without a message.
        const UpdateFile* file = plan.fileAt(i);
        if (!file)
            continue;
        emit fileNameChanged(file->name);
        letUiBreathe();
        QByteArray body;
        // After the last retry fails, the files fetched so far stay in the folder until the next
        // clean-up.
        if (fetchWithRetries(*file, body) == Fetch::Failed)
            return closeWithConnectionBox();
        // A file that is not what the manifest announced installs nothing at all.
        QSaveFile out(folder.filePath(file->name));
        // The hash is checked before the file is opened, so a wrong body never creates the file. A
        // QSaveFile that is not committed discards its temporary copy. Any failure empties the
        // whole folder and continues with the running version.
        const bool stored = hashMatches(body, file->sha256) && out.open(QIODevice::WriteOnly)
                            && out.write(body) == body.size() && out.commit();
        if (!stored) {
            DeleteFolderFiles(updateFolder, QStringLiteral("*"));
            emit fileNameChanged(QString());
            return Outcome::ShowLogin;
        }
        setFileBar(100);
        setTotalBar(bars::totalAfterEntry(i, plan.count));
    }

    setFileBar(100);
    setTotalBar(bars::kDownloaded);
    setTotalBar(bars::kFinished);
    emit fileNameChanged(QString());

    ui::Message done;
    done.text = downloadedText();
    done.caption = QStringLiteral("信息");
    done.icon = ui::Icon::Information;
    m_services.showMessage(nullptr, done);

    SelfUpdateTarget target;
    target.appFolder = m_settings.appFolder;
    target.updateFolder = updateFolder;
    target.executableName = m_settings.executableName;
    if (!RunSelfUpdate(target, m_services, m_launcher))
        return Outcome::ShowLogin;  // the script could not be written: carry on with the running version
    return Outcome::Exited;
}

// Creating a missing update folder is attempted, but its result is not checked. The temp folder is
// only emptied when it is set and exists.
void UpdateController::CleanWorkFolders()
{
    if (QFileInfo(m_settings.updateFolder).isDir())
        DeleteFolderFiles(m_settings.updateFolder, QStringLiteral("*"));
    else
        QDir().mkpath(m_settings.updateFolder);
    if (!m_settings.tempFolder.isEmpty() && QFileInfo(m_settings.tempFolder).isDir())
        DeleteFolderFiles(m_settings.tempFolder, QStringLiteral("*"));
}

}  // namespace selfupdate
