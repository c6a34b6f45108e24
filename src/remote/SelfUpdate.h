#pragma once
// The self-update run by the login form: the version check, the download of a newer version into the Update
// folder, the update script that puts the new executable in place, and the service status check.
//
// The login form owns the pages; UpdateController drives them through its signals and tells the form what to do
// next through the outcome of UpdateCheck(). Decisions come from UpdatePlanner; network access goes through an
// IUpdateDownloader so tests can replace it; exits go through the UI services.

#include "remote/UpdatePlanner.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace ui {
class UiServices;
}

namespace selfupdate {

// The update script's file name in the program folder; a left-over one is deleted at the next start.
inline const QString kUpdateScriptName = QStringLiteral("~~Update.bat");
// Paths on the update server.
inline const QString kManifestPath = QStringLiteral("/update/KH/Update.inf");
inline const QString kServiceStatusPath = QStringLiteral("/update/status/Service.inf");

// Fetches a URL into memory. `progress` gets (received, total); total is -1 while unknown.
class IUpdateDownloader {
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;
    virtual ~IUpdateDownloader() = default;
    virtual bool fetch(const QUrl& url, QByteArray& body, const Progress& progress = {}) = 0;
};

// The real downloader: an HTTP GET with the events flowing while it waits. Refuses URLs that
// isAllowedUpdateUrl() refuses, also as the target of a redirect; a transfer that stalls for `timeoutMs`
// fails.
class HttpUpdateDownloader final : public IUpdateDownloader {
public:
    explicit HttpUpdateDownloader(int timeoutMs = 30'000, QString caCertificatesFile = {});
    bool fetch(const QUrl& url, QByteArray& body, const Progress& progress = {}) override;

private:
    int m_timeoutMs;
    QString m_caCertificatesFile;
};

// Starts a program detached; true when it started.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments, const QString& workDir)>;
bool startDetachedProcess(const QString& program, const QStringList& arguments, const QString& workDir);

struct SelfUpdateTarget {
    QString appFolder;     // where the executable lives and the script is written
    QString updateFolder;  // where the new executable was downloaded to
    QString executableName = kExecutableName;
    qint64 runningPid = 0;  // the script waits for this process to end (0: the current process)
};

// The text of the update script: wait until the running program has ended, copy the new executable over the old
// one (through a temporary name, so a failed copy leaves the old one in place), start it from the program folder,
// remove the script.
QString updateScriptText(const SelfUpdateTarget& target);

// Writes the script and starts it detached at the lowest priority, then hands exit code 1 to the UI services,
// whether the start succeeded or not. Answers false, having started and ended nothing, when the script cannot
// be written; the caller then goes on as if there were no update.
bool RunSelfUpdate(const SelfUpdateTarget& target, ui::UiServices& services,
                   const Launcher& launch = startDetachedProcess);

// Deletes a script left by the previous run's update; true when none is left.
bool RemoveLeftOverUpdateScript(const QString& appFolder);

// Run when the version check could not reach the application server: fetches the service status file and, when
// it reports maintenance, shows its messages (plain box, the application's title) and hands exit code 99 to the
// UI services. Answers true when it did so; a failed fetch does nothing.
bool CheckServiceStatus(IUpdateDownloader& downloader, const QUrl& statusUrl, ui::UiServices& services);

class UpdateController : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QUrl manifestUrl;  // kManifestPath on the update server
        QString appFolder;
        QString updateFolder;
        QString tempFolder;
        VersionNumber running;
        QString executableName = kExecutableName;
        int maxDownloadRetries = 3;  // a file is fetched at most 1 + this many times

        // The program's own: the update server is the application server of the remote settings, the folders
        // those of uConst, the version the one the program was built as.
        static Settings fromProgram();
    };

    // "CheckUpdate" on the application server: true with its `Info` text when it answered Result True. When it
    // could not ask the server it has already run CheckServiceStatus.
    using CheckVersionFn = std::function<bool(QString& info)>;

    enum class Outcome {
        ShowLogin,  // no update, or none installed: the login page follows
        CloseForm,  // the connection box was shown: the login form closes and the program ends
        Exited,     // an exit code (1 or 999) was handed to the UI services
    };

    UpdateController(Settings settings, IUpdateDownloader& downloader, CheckVersionFn checkVersion,
                     ui::UiServices& services, QObject* parent = nullptr);

    // Tests replace the process start of the update script.
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    // The whole check; ends with CleanWorkFolders and loginPageRequested() unless it closed or exited.
    Outcome UpdateCheck();
    // Acts on a manifest already read: nothing for an old version, else downloads and restarts.
    Outcome ApplyUpdateInfo(const QByteArray& iniText, const QUrl& base = {});
    // Empties Update (creating it when missing) and Temp, keeping their sub-folders.
    void CleanWorkFolders();

    const Settings& settings() const { return m_settings; }

    static QString connectionLostText();
    static QString downloadedText();
    static QString updateFolderFailedText();

signals:
    void checkPageRequested();
    void checkBarChanged(int value);
    // Show the download page with the offered version ("最新发布版本：") and the scrolling message lines.
    void downloadPageRequested(const QString& offeredVersion, const QStringList& messages);
    // The total bar; its percentage label reads the value followed by "%".
    void totalBarChanged(int value);
    void fileBarChanged(int value);
    void fileNameChanged(const QString& name);
    void stateChanged(const QString& state);
    void loginPageRequested();

private:
    enum class Fetch { Ok, Failed };
    Fetch fetchWithRetries(const UpdateFile& file, QByteArray& body);
    void setCheckBar(int value);
    void setTotalBar(int value);
    void setFileBar(int value);
    void letUiBreathe();
    Outcome closeWithConnectionBox();

    Settings m_settings;
    IUpdateDownloader& m_downloader;
    CheckVersionFn m_checkVersion;
    ui::UiServices& m_services;
    Launcher m_launcher = startDetachedProcess;
    int m_fileBar = -1;
};

}  // namespace selfupdate
