/*
 * Reads the update manifest and the service status file from INI text into plain values, and works
 * out the progress-bar percentages. plan() first compares Base/Version with the running version
 * and stops unless the offered version is newer. It then collects the Message lines and checks
 * each Url entry in turn: URL and name present, a safe file name, an allowed URL (relative ones
 * resolved against base), and a SHA-256 hash. Refused entries go to skipped under their manifest
 * index. hashMatches later checks downloaded content against the stored hash.
 */
#include "remote/UpdatePlanner.h"

#include "platform/core/IniText.h"
#include "remote/uTools.h"

#include <QCryptographicHash>
#include <QHostAddress>

#include <climits>
#include <cmath>

namespace selfupdate {

namespace {

// Counts beyond this are a broken file, not a list to walk through.
constexpr int kMaxCount = 10000;

// readInteger yields a qint64, which is clamped into int range instead of being truncated; for
// example 5000000000 becomes 2147483647.
int iniInt(const IniText& ini, const QString& section, const QString& key, int def)
{
    return int(qBound(qint64(INT_MIN), ini.readInteger(section, key, def), qint64(INT_MAX)));
}

// A negative count becomes 0, so the caller's loop does not run; anything above kMaxCount stops at
// 10000.
int iniCount(const IniText& ini, const QString& section, const QString& key)
{
    return qBound(0, iniInt(ini, section, key, 0), kMaxCount);
}

// A hash must be exactly 64 hex digits (32 bytes), in either letter case. Anything else, empty
// text included, gives an empty array, which plan() records as a missing hash.
QByteArray parseSha256(const QString& text)
{
    const QString hex = text.trimmed();
    if (hex.size() != 64)
        return {};
    for (QChar c : hex)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return {};
    return QByteArray::fromHex(hex.toLatin1());
}

}  // namespace

// Accepts "N" or "N.M" with ASCII digits only; "3" gives 3.0 and "3.10" gives minor 10. "3.", ".5"
// and "3.1.2" are refused.
std::optional<VersionNumber> VersionNumber::parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QStringList parts = t.split(QLatin1Char('.'));
    if (parts.size() > 2)
        return std::nullopt;
    auto number = [](const QString& part) -> std::optional<int> {
        // At most 9 digits, so toInt always fits: 999999999 is below INT_MAX.
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        return part.toInt();
    };
    const auto major = number(parts[0]);
    if (!major)
        return std::nullopt;
    VersionNumber v{*major, 0};
    if (parts.size() == 2) {
        const auto minor = number(parts[1]);
        if (!minor)
            return std::nullopt;
        v.minor = *minor;
    }
    return v;
}

QString VersionNumber::text() const
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

// Only the major and minor parts of the file version are used.
VersionNumber runningVersion()
{
    const TFileVersion v = GetFileVersionParts();
    return VersionNumber{v.Major, v.Minor};
}

bool isAllowedUpdateUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A host name that is not a literal address gives a null QHostAddress and is refused.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The name must stay a single entry inside the target folder: no separators, no "..", not ".", and
// no control characters.
bool isSafeFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String("."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

bool UpdatePlan::hasExecutable() const
{
    for (const UpdateFile& f : files)
        if (f.name == executableName)
            return true;
    return false;
}

// Looks the entry up by its manifest index, not by its position in the list; skipped entries leave
// gaps, so files[i] need not have index i.
const UpdateFile* UpdatePlan::fileAt(int index) const
{
    for (const UpdateFile& f : files)
        if (f.index == index)
            return &f;
    return nullptr;
}

namespace bars {

// With count 4, index 1 gives 2/4*60+20 = 50, and the last index 3 gives 80, so the total bar
// moves from 20 to 80 across the entries. A count of 0 jumps straight to kDownloaded.
int totalAfterEntry(int index, int count)
{
    if (count <= 0)
        return kDownloaded;
    return int(std::lround(double(index + 1) / double(count) * 60.0 + 20.0));
}

// An unknown (-1) or zero total gives no value. received is clamped, so 150 of 100 gives 100.
std::optional<int> fileProgress(qint64 received, qint64 total)
{
    if (total <= 0)
        return std::nullopt;
    const double ratio = double(qBound<qint64>(0, received, total)) / double(total);
    return int(std::lround(ratio * 100.0));
}

}  // namespace bars

UpdatePlanner::UpdatePlanner(VersionNumber running, QString executableName)
    : m_running(running)
    , m_executableName(std::move(executableName))
{
}

UpdatePlan UpdatePlanner::plan(const QByteArray& iniText, const QUrl& base) const
{
    UpdatePlan plan;
    plan.executableName = m_executableName;
    const IniText ini = IniText::fromUtf8(iniText);
    const auto offered = VersionNumber::parse(ini.readString(QStringLiteral("Base"), QStringLiteral("Version")));
    // A missing, unreadable, non-positive or not-newer version returns a plan with newer still
    // false and no files.
    if (!offered || !offered->isPositive() || *offered <= m_running)
        return plan;
    plan.newer = true;
    plan.offered = *offered;

    const QString message = QStringLiteral("Message");
    const int messageCount = iniCount(ini, message, QStringLiteral("Count"));
    // Lines M0 to M(Count-1) are read; blank lines are dropped, so messages can hold fewer lines
    // than Count.
    for (int i = 0; i < messageCount; ++i) {
        const QString line = ini.readString(message, QStringLiteral("M") + QString::number(i)).trimmed();
        if (!line.isEmpty())
            plan.messages.append(line);
    }

    const QString url = QStringLiteral("Url");
    // count keeps the clamped manifest count, skipped entries included, which is what
    // bars::totalAfterEntry divides by.
    plan.count = iniCount(ini, url, QStringLiteral("Count"));
    for (int i = 0; i < plan.count; ++i) {
        const QString n = QString::number(i);
        const QString u = ini.readString(url, QStringLiteral("U") + n).trimmed();
        const QString f = ini.readString(url, QStringLiteral("F") + n).trimmed();
        // Checks run in this order, and only the first failing reason is recorded for an entry.
        if (u.isEmpty() || f.isEmpty()) {
            plan.skipped.append({i, SkippedEntry::Reason::MissingUrlOrName});
            continue;
        }
        if (!isSafeFileName(f)) {
            plan.skipped.append({i, SkippedEntry::Reason::UnsafeName});
            continue;
        }
        QUrl fileUrl(u);
        // Without a valid base, a relative URL stays relative, has no host, and is then refused as
        // insecure.
        if (fileUrl.isRelative() && base.isValid())
            fileUrl = base.resolved(fileUrl);
        if (!isAllowedUpdateUrl(fileUrl)) {
            plan.skipped.append({i, SkippedEntry::Reason::InsecureUrl});
            continue;
        }
        const QByteArray hash = parseSha256(ini.readString(url, QStringLiteral("H") + n));
        if (hash.isEmpty()) {
            plan.skipped.append({i, SkippedEntry::Reason::MissingHash});
            continue;
        }
        plan.files.append({i, fileUrl, f, hash});
    }
    return plan;
}

ServiceStatus readServiceStatus(const QByteArray& iniText)
{
    ServiceStatus status;
    const IniText ini = IniText::fromUtf8(iniText);
    const QString section = QStringLiteral("Status");
    // A missing Service key or a value of 1 means the service is running; any other value means
    // maintenance.
    if (iniInt(ini, section, QStringLiteral("Service"), 1) == 1)
        return status;
    status.maintenance = true;
    const int count = iniCount(ini, section, QStringLiteral("MessageCount"));
    for (int i = 0; i < count; ++i) {
        const QString m = ini.readString(section, QStringLiteral("Message") + QString::number(i));
        // Messages are joined with "\r\r". An empty message after the first still adds a
        // separator.
        if (status.text.isEmpty())
            status.text = m;
        else
            status.text += QStringLiteral("\r\r") + m;
    }
    return status;
}

bool hashMatches(const QByteArray& content, const QByteArray& sha256)
{
    // A stored hash that is not 32 bytes never matches, not even for empty content.
    return sha256.size() == 32 && QCryptographicHash::hash(content, QCryptographicHash::Sha256) == sha256;
}

}  // namespace selfupdate
