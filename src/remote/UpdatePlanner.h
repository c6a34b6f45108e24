#pragma once
// The decisions of the self-update, without network, files or widgets: an update manifest (INI text) in, the
// files to fetch, the messages and the bar values out; and the service status file in, the maintenance text out.
//
// What makes an update acceptable here:
// - versions compare as (major, minor) integers, so 2016.10 is newer than 2016.9;
// - every file carries its SHA-256 ("H" + i, hex); an entry without one is not fetched;
// - a file name ("F" + i) is a bare name: no path separator, no "..";
// - a file URL ("U" + i) is https, or http only to this machine;
// - the new executable must be among the files, else nothing is installed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <compare>
#include <optional>

namespace selfupdate {

struct VersionNumber {
    int major = 0;
    int minor = 0;

    // "2016.2" -> (2016, 2), "2016.10" -> (2016, 10), "2016" -> (2016, 0); blanks around are ignored.
    // nullopt for anything else (a sign, letters, a third part, an empty text).
    static std::optional<VersionNumber> parse(const QString& text);
    QString text() const;  // "2016.2"
    bool isPositive() const { return major > 0 || minor > 0; }

    friend auto operator<=>(const VersionNumber&, const VersionNumber&) = default;
};

// The running program's version as major.minor.
VersionNumber runningVersion();

// The client executable the manifest must deliver.
inline const QString kExecutableName = QStringLiteral("orvane");

// Plain http is accepted only for a server on this machine.
bool isAllowedUpdateUrl(const QUrl& url);
// A bare file name: not empty, no '/', no '\\', not "." and no "..".
bool isSafeFileName(const QString& name);

struct UpdateFile {
    int index = 0;  // i of U/F/H
    QUrl url;
    QString name;
    QByteArray sha256;  // 32 bytes
};

struct SkippedEntry {
    enum class Reason {
        MissingUrlOrName,  // "U" + i or "F" + i blank
        UnsafeName,        // "F" + i with a path separator or ".."
        InsecureUrl,       // not https (and not loopback), or not a URL at all
        MissingHash,       // "H" + i blank or not a SHA-256 in hex
    };
    int index = 0;
    Reason reason = Reason::MissingUrlOrName;
};

struct UpdatePlan {
    // Whether the manifest offers a newer version than the running one.
    bool newer = false;
    VersionNumber offered;
    QStringList messages;     // M0…, trimmed, blanks left out
    int count = 0;            // [Url] Count
    QList<UpdateFile> files;  // the entries to fetch, in order
    QList<SkippedEntry> skipped;
    QString executableName = kExecutableName;

    // The executable is among the files to fetch: only then is anything installed.
    bool hasExecutable() const;
    // An update is started only for a newer version that delivers the executable.
    bool shouldDownload() const { return newer && hasExecutable(); }
    const UpdateFile* fileAt(int index) const;  // the entry to fetch for i, or null when skipped
};

// Bar values of the download page.
namespace bars {
inline constexpr int kPageOpened = 70;
inline constexpr int kDownloaded = 80;
inline constexpr int kFinished = 100;
// The total bar after entry i (0-based) of `count`: round((i + 1) / count * 60 + 20).
int totalAfterEntry(int index, int count);
// The file bar for `received` of `total` bytes; nullopt while the total is unknown.
std::optional<int> fileProgress(qint64 received, qint64 total);
}  // namespace bars

class UpdatePlanner {
public:
    explicit UpdatePlanner(VersionNumber running, QString executableName = kExecutableName);

    // Reads a manifest ([Base] Version, [Message] Count/M<i>, [Url] Count/U<i>/F<i>/H<i>; names of sections and
    // keys in any letter case). Relative file URLs are resolved against `base` (the manifest's own address).
    UpdatePlan plan(const QByteArray& iniText, const QUrl& base = {}) const;

    const VersionNumber& running() const { return m_running; }

private:
    VersionNumber m_running;
    QString m_executableName;
};

// The service status file: [Status] Service (1 = running), MessageCount, Message<i>.
struct ServiceStatus {
    bool maintenance = false;
    QString text;  // the messages joined by two CRs (an empty line between them when shown)
};
ServiceStatus readServiceStatus(const QByteArray& iniText);

// Checks a downloaded file against the hash of its entry.
bool hashMatches(const QByteArray& content, const QByteArray& sha256);

}  // namespace selfupdate
