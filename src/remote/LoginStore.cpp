/*
 * Keeps the login screen's remembered state in an INI file: the installation values, the
 * per-company user lists and per-user last entry dates. User names are stored through EncryptText
 * under generated entry ids. Passwords are not put in the INI file but in an optional SecretStore,
 * under a key made of the company account and the lowercased user. LoadUserList fills
 * LoginAccountList from the file, and AddUser changes the list in memory. SaveRegistry then
 * rewrites the whole list group and removes the secrets of accounts that left it. Dates are stored
 * as eight little-endian bytes of a day-count double.
 */
#include "remote/LoginStore.h"

#include "remote/RemoteError.h"
#include "remote/SecretStore.h"
#include "remote/uTools.h"

#include <QDir>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QString kCreDate = QStringLiteral("CreDate");
const QString kLicID = QStringLiteral("LicID");
const QString kCompany = QStringLiteral("Company");
const QString kLastCorpAccount = QStringLiteral("LastCorpAccount");
const QString kLastindex = QStringLiteral("Lastindex");
const QString kLastDateTime = QStringLiteral("LastDateTime");
// Length of the key prefix that LoadUserList takes as an entry id; SaveRegistry writes each entry
// as an id from freshEntryIds followed by -C, -B or -F.
constexpr int kEntryIdLength = 36;

QString userListGroup(const QString& corpAccount)
{
    return QStringLiteral("UL/") + corpAccount;
}

// Entry ids for a list written in order. QSettings hands keys back sorted, so the ids are sorted before they are
// given out in list order: reading the keys back then yields the entries in the order they were written.
QStringList freshEntryIds(qsizetype count)
{
    QStringList ids;
    ids.reserve(count);
    // A repeated id is drawn again until count distinct ids are collected; a count of 0 gives an
    // empty list.
    while (ids.size() < count) {
        const QString id = NewGuidString();
        if (!ids.contains(id))
            ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Day zero of the stored dates: encodeDate counts days from here, so one day and twelve hours
// after it is 1.5.
const QDate kDateBase(1899, 12, 30);
constexpr double kMaxDays = 2958465.0;  // 9999-12-31
constexpr qint64 kMsecsPerDay = 86400000;

}  // namespace

// An empty path selects defaultFilePath(). With no secret store, SaveRegistry keeps no password
// and flags every entry as not kept.
LoginStore::LoginStore(QString filePath, SecretStore* secrets)
    : m_filePath(filePath.isEmpty() ? defaultFilePath() : std::move(filePath))
    , m_secrets(secrets)
{
}

LoginStore::~LoginStore() = default;

QString LoginStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/MOVRA/")
           + VersionCode2App() + QStringLiteral(".ini");
}

// Each method opens its own QSettings, and the ones that write call sync() before returning, so no
// settings object is held between calls.
std::unique_ptr<QSettings> LoginStore::open() const
{
    return std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}

bool LoginStore::canKeepPasswords() const
{
    return m_secrets && m_secrets->available();
}

QString LoginStore::secretKey(const QString& corpAccount, const QString& userAccount)
{
    // Accounts are matched without regard to letter case, so their secrets are too.
    return VersionCode2App() + QStringLiteral("/UL/") + corpAccount + QLatin1Char('/') + userAccount.toLower();
}

void LoginStore::InitRegistry(const QDateTime& now)
{
    // CreDate, LicID and Company are written only when absent (a blank LicID is replaced too), so
    // repeated starts keep the first values. The LicID is handed to SetInstallationID on every
    // call.
    auto s = open();
    if (!s->contains(kCreDate))
        s->setValue(kCreDate, encodeDate(now));
    QString licId = s->value(kLicID).toString().trimmed();
    if (licId.isEmpty()) {
        licId = NewGuidString();
        s->setValue(kLicID, licId);
    }
    SetInstallationID(licId);
    if (!s->contains(kCompany))
        s->setValue(kCompany, QStringLiteral("青枫鹿平台"));
    LastCorpAccount = s->value(kLastCorpAccount).toString();
    s->sync();
}

void LoginStore::LoadUserList(const QString& corpAccount)
{
    // Rejects a company account that is not exactly ten characters before the file is opened.
    if (corpAccount.length() != 10)
        throw remote::RemoteError(QStringLiteral("企业账户长度必须为10位，当前内容不符合。"));

    auto s = open();
    s->beginGroup(userListGroup(corpAccount));
    const QStringList keys = s->childKeys();
    // For an empty or absent group, LoginAccountList and LastUserIndex keep their previous values.
    if (keys.isEmpty() && s->childGroups().isEmpty())
        return;

    // A position that is not a number (a hand-edited file) counts as the first entry instead of failing.
    bool ok = false;
    const int index = s->value(kLastindex).toString().trimmed().toInt(&ok);
    LastUserIndex = ok && index >= 0 ? index : 0;

    QStringList ids;
    for (const QString& key : keys) {
        if (key == kLastindex)
            continue;
        // Each entry has several keys with the same id prefix. Cutting to the id length and
        // skipping repeats gives one id per entry, in the sorted key order that matches the order
        // written.
        const QString id = key.left(kEntryIdLength);
        if (!ids.contains(id))
            ids.append(id);
    }

    TLoginAccountList list;
    list.reserve(ids.size());
    for (const QString& id : ids) {
        TLoginAccountItem item;
        item.UserAccount = DecryptText(s->value(id + QStringLiteral("-C")).toString());
        // Only an entry flagged A with a non-empty decrypted name tries the secret store. If the
        // read fails, the item has no password and SavePassword false even though the file said A.
        const bool kept = s->value(id + QStringLiteral("-F")).toString() == QLatin1String("A");
        if (kept && m_secrets && !item.UserAccount.isEmpty()) {
            QString password;
            if (m_secrets->read(secretKey(corpAccount, item.UserAccount), &password) == SecretStore::Status::Ok) {
                item.UserPassword = password;
                item.SavePassword = true;
            }
        }
        list.append(item);
    }
    LoginAccountList = list;
}

int LoginStore::findAccount(const QString& userAccount) const
{
    // Case-insensitive; answers the index of the first match, or -1.
    for (qsizetype i = 0; i < LoginAccountList.size(); ++i)
        if (LoginAccountList[i].UserAccount.compare(userAccount, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void LoginStore::GetUserPw(const QString& userAccount, QString& password, bool& savePassword) const
{
    // Both outputs are reset first, so an unknown account answers an empty password and false.
    password.clear();
    savePassword = false;
    const int i = findAccount(userAccount);
    if (i < 0)
        return;
    password = LoginAccountList[i].UserPassword;
    savePassword = LoginAccountList[i].SavePassword;
}

void LoginStore::AddUser(const QString& corpAccount, const QString& userAccount, const QString& password,
                         bool savePassword)
{
    // An account already listed keeps its stored spelling and only gets the new choice. An unsaved
    // password is cleared from memory, and the entry's position becomes the stored Lastindex.
    int position = findAccount(userAccount);
    if (position >= 0) {
        TLoginAccountItem& item = LoginAccountList[position];
        item.UserPassword = savePassword ? password : QString();
        item.SavePassword = savePassword;
    } else {
        LoginAccountList.append(TLoginAccountItem{userAccount, savePassword ? password : QString(), savePassword});
        position = int(LoginAccountList.size() - 1);
    }
    SaveRegistry(corpAccount, position);
}

void LoginStore::SaveRegistry(const QString& corpAccount, int lastIndex)
{
    auto s = open();
    s->setValue(kLastCorpAccount, corpAccount);
    LastCorpAccount = corpAccount;

    s->beginGroup(userListGroup(corpAccount));
    // -1 leaves the stored Lastindex as it was.
    if (lastIndex != -1)
        s->setValue(kLastindex, QString::number(lastIndex));

    // The accounts written before, so that the secrets of logins that left the list go with them.
    QStringList previousAccounts;
    // Every entry key is removed and rewritten under fresh ids, so the group mirrors
    // LoginAccountList. The old user names are decrypted first so their secrets can be pruned
    // afterwards.
    for (const QString& key : s->childKeys()) {
        if (key == kLastindex)
            continue;
        if (key.endsWith(QLatin1String("-C")))
            previousAccounts.append(DecryptText(s->value(key).toString()));
        s->remove(key);
    }

    QSet<QString> keptKeys;
    const QStringList ids = freshEntryIds(LoginAccountList.size());
    for (qsizetype i = 0; i < LoginAccountList.size(); ++i) {
        TLoginAccountItem& item = LoginAccountList[i];
        const QString key = secretKey(corpAccount, item.UserAccount);
        bool kept = false;
        if (item.SavePassword && m_secrets)
            kept = m_secrets->write(key, item.UserPassword) == SecretStore::Status::Ok;
        if (!kept) {
            // Nothing kept: the list in memory says so too, and an earlier secret of the login goes.
            item.SavePassword = false;
            item.UserPassword.clear();
            if (m_secrets && m_secrets->available())
                m_secrets->remove(key);
        } else {
            keptKeys.insert(key);
        }
        const QString& id = ids[i];
        s->setValue(id + QStringLiteral("-C"), EncryptText(item.UserAccount));
        s->setValue(id + QStringLiteral("-B"), QString());
        s->setValue(id + QStringLiteral("-F"), kept ? QStringLiteral("A") : QStringLiteral("Z"));
    }
    s->endGroup();
    s->sync();

    // Removes the secrets of previously written accounts that are no longer in the list. A listed
    // account's secret was already written or removed in the loop above.
    if (m_secrets && m_secrets->available()) {
        for (const QString& account : std::as_const(previousAccounts)) {
            if (account.isEmpty())
                continue;
            const QString key = secretKey(corpAccount, account);
            if (!keptKeys.contains(key) && findAccount(account) < 0)
                m_secrets->remove(key);
        }
    }
}

QDateTime LoginStore::GetRegistryEnterDate(const QString& corpAccount, const QString& userGuid,
                                           const QDateTime& curdate)
{
    auto s = open();
    s->beginGroup(userListGroup(corpAccount) + QStringLiteral("/List/") + userGuid);
    // Answers the stored date for this user and replaces it with curdate. On the first call, or
    // when the stored value does not decode, the answer is the day before curdate.
    QDateTime previous = decodeDate(s->value(kLastDateTime).toByteArray());
    if (!previous.isValid())
        previous = curdate.addDays(-1);
    s->setValue(kLastDateTime, encodeDate(curdate));
    s->endGroup();
    s->sync();
    return previous;
}

QByteArray LoginStore::encodeDate(const QDateTime& value)
{
    // Whole days since the base plus the time of day as a fraction (six in the morning adds 0.25).
    // Only the date and clock time are kept, not the time spec. The double's raw bits are written
    // little-endian.
    const double days = double(kDateBase.daysTo(value.date()))
                        + double(value.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
    quint64 bits = 0;
    std::memcpy(&bits, &days, sizeof bits);
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

QDateTime LoginStore::decodeDate(const QByteArray& bytes)
{
    if (bytes.size() != 8)
        return {};
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double days = 0;
    std::memcpy(&days, &bits, sizeof days);
    // A value that is not eight bytes, is NaN or infinite, is below one day or is beyond kMaxDays
    // gives an invalid QDateTime.
    if (!std::isfinite(days) || days < 1.0 || days > kMaxDays)
        return {};
    double whole = std::floor(days);
    qint64 msecs = qRound64((days - whole) * double(kMsecsPerDay));
    // Rounding can reach a full day: a fraction of 0.9999999999 gives 86400000 ms. That carries
    // into the next date instead of producing an invalid time.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        whole += 1.0;
    }
    return QDateTime(kDateBase.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}
