// Remembered logins on a temporary settings file: the installation id, the order of the entries, the letter case
// of accounts, kept passwords in the secret store (never in the file) and the entry dates.

#include "FakeSecretStore.h"

#include "remote/LoginStore.h"
#include "remote/RemoteError.h"
#include "remote/uConst.h"
#include "remote/uTools.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using sessiontest::FakeSecretStore;

namespace {

// The ten-character company account every test files its logins under; its entries live in the
// settings group "UL/" followed by this account.
const QString kStoreCorp = QStringLiteral("8800000001");

// Each test gets a fresh temporary folder, so the settings file starts absent, and one fake secret
// store is shared by every LoginStore the test starts unless another is passed in.
class LoginStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeSecretStore secrets;

    // Path of the one settings file that every store and helper of a test opens, so a second store
    // sees what the first one wrote.
    QString file() const { return dir.filePath(QStringLiteral("MOVRA/kqClient.ini")); }

    // A store as a new start of the program finds it.
    LoginStore start(SecretStore* store = nullptr)
    {
        // Falls back to the fixture's fake store when none is given, so tests can look into
        // secrets.secrets to see what a store kept.
        LoginStore s(file(), store ? store : &secrets);
        // InitRegistry runs on every start; the first test shows that a later call keeps the
        // installation id and creation date written by the first.
        s.InitRegistry();
        return s;
    }

    // A plain QSettings view of the same file, for checking what the store wrote without going
    // through LoginStore.
    QSettings raw() const { return QSettings(file(), QSettings::IniFormat); }

    // Each remembered login adds three keys to the company group, the -B, -F and -C keys the tests
    // read, so five logins give 15 keys.
    QStringList entryKeys() const
    {
        QSettings s(file(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("UL/") + kStoreCorp);
        QStringList keys = s.childKeys();
        // Lastindex holds a position in the list rather than an entry, so it is dropped to leave
        // only entry keys.
        keys.removeAll(QStringLiteral("Lastindex"));
        return keys;
    }

    // Plays a restart: a new store over the same file and the same fake secrets loads the list and
    // returns its accounts in the order loaded.
    QStringList accountsOnNextStart()
    {
        LoginStore s = start();
        s.LoadUserList(kStoreCorp);
        QStringList out;
        for (const auto& item : s.LoginAccountList)
            out << item.UserAccount;
        return out;
    }
};

TEST_F(LoginStoreTest, FirstStartCreatesInstallationIdOnceAndKeepsCreationDate)
{
    // The time given to the first InitRegistry; CreDate must still hold it after a later start
    // passes another time.
    const QDateTime first(QDate(2026, 3, 1), QTime(8, 30));
    LoginStore s1(file(), &secrets);
    s1.InitRegistry(first);
    const QString licId = raw().value(QStringLiteral("LicID")).toString();
    // 36 characters, as long as a hyphenated UUID, written in upper case.
    EXPECT_EQ(licId.size(), 36);
    EXPECT_EQ(licId, licId.toUpper());
    EXPECT_EQ(InstallationID(), licId);
    EXPECT_EQ(raw().value(QStringLiteral("Company")).toString(), QStringLiteral("青枫鹿平台"));

    // This start passes a later time, but since LicID and CreDate already exist it must change
    // neither.
    LoginStore s2(file(), &secrets);
    s2.InitRegistry(QDateTime(QDate(2026, 5, 9), QTime(17, 0)));
    EXPECT_EQ(raw().value(QStringLiteral("LicID")).toString(), licId);
    EXPECT_EQ(InstallationID(), licId);
    const QByteArray creDate = raw().value(QStringLiteral("CreDate")).toByteArray();
    // CreDate holds the 8 raw bytes of a double, the encoding the next test decodes.
    ASSERT_EQ(creDate.size(), 8);
    EXPECT_EQ(LoginStore::decodeDate(creDate), first);
}

TEST_F(LoginStoreTest, DatesAreStoredAsDaysSince1899)
{
    // 2026-01-01 12:00 is day 46023.5 of the registry's calendar.
    const QByteArray bytes = LoginStore::encodeDate(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    // Reads the bytes back as a host-order double, so encodeDate must write the double's memory
    // image.
    double days = 0;
    std::memcpy(&days, bytes.constData(), 8);
    // The whole part counts the days, and the .5 is noon as a fraction of a day.
    EXPECT_DOUBLE_EQ(days, 46023.5);
    // Five bytes are not enough for a double and decode to an invalid QDateTime.
    EXPECT_FALSE(LoginStore::decodeDate(QByteArray("short")).isValid());
    EXPECT_FALSE(LoginStore::decodeDate(QByteArray(8, '\xff')).isValid());  // NaN
}

TEST_F(LoginStoreTest, SameAccountInAnotherLetterCaseKeepsOneEntry)
{
    LoginStore s = start();
    s.AddUser(kStoreCorp, QStringLiteral("abc"), QStringLiteral("pw-1"), true);
    // The second add differs only in letter case, so it updates the existing entry rather than
    // adding one, and the first spelling stays.
    s.AddUser(kStoreCorp, QStringLiteral("ABC"), QStringLiteral("pw-2"), true);
    ASSERT_EQ(s.LoginAccountList.size(), 1);
    EXPECT_EQ(s.LoginAccountList[0].UserAccount, QStringLiteral("abc"));

    LoginStore next = start();
    next.LoadUserList(kStoreCorp);
    ASSERT_EQ(next.LoginAccountList.size(), 1);
    EXPECT_EQ(next.LoginAccountList[0].UserAccount, QStringLiteral("abc"));
    EXPECT_EQ(next.LoginAccountList[0].UserPassword, QStringLiteral("pw-2"));
    EXPECT_TRUE(next.LoginAccountList[0].SavePassword);
    QString pw;
    bool save = false;
    // A third spelling still finds the entry, so GetUserPw matches accounts without regard to
    // case.
    next.GetUserPw(QStringLiteral("AbC"), pw, save);
    EXPECT_EQ(pw, QStringLiteral("pw-2"));
    EXPECT_TRUE(save);
}

TEST_F(LoginStoreTest, KeptPasswordLivesInTheSecretStoreNeverInTheFile)
{
    LoginStore s = start();
    s.AddUser(kStoreCorp, QStringLiteral("zhang"), QStringLiteral("Geheim123"), true);
    const QStringList keys = entryKeys();
    ASSERT_EQ(keys.size(), 3);
    QSettings r = raw();
    r.beginGroup(QStringLiteral("UL/") + kStoreCorp);
    // Every entry key starts with the 36-character entry id followed by a suffix, so left(36)
    // gives the id shared by its -B, -F and -C keys.
    const QString id = keys.first().left(36);
    // -B stays empty when the password goes to the secret store; -F is "A" for a kept password and
    // "Z" otherwise, as this and the next tests show.
    EXPECT_EQ(r.value(id + QStringLiteral("-B")).toString(), QString());
    EXPECT_EQ(r.value(id + QStringLiteral("-F")).toString(), QStringLiteral("A"));
    EXPECT_EQ(DecryptText(r.value(id + QStringLiteral("-C")).toString()), QStringLiteral("zhang"));
    // The password is kept under the key secretKey builds from company and account.
    EXPECT_EQ(secrets.secrets.value(LoginStore::secretKey(kStoreCorp, QStringLiteral("zhang"))), QStringLiteral("Geheim123"));

    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    EXPECT_FALSE(content.contains("Geheim123"));
    // Both the plain and the EncryptText form are searched in the raw bytes, so neither form may
    // reach the file.
    EXPECT_FALSE(content.contains(EncryptText(QStringLiteral("Geheim123")).toLatin1()));
}

TEST_F(LoginStoreTest, UntickedSaveKeepsNoPasswordEvenWhenOneWasKept)
{
    LoginStore s = start();
    s.AddUser(kStoreCorp, QStringLiteral("abc"), QStringLiteral("pw-1"), true);
    // Adding the same account with saving off also drops the secret kept by the first add.
    s.AddUser(kStoreCorp, QStringLiteral("abc"), QStringLiteral("pw-2"), false);

    QSettings r = raw();
    r.beginGroup(QStringLiteral("UL/") + kStoreCorp);
    const QString id = entryKeys().first().left(36);
    EXPECT_EQ(r.value(id + QStringLiteral("-B")).toString(), QString());
    EXPECT_EQ(r.value(id + QStringLiteral("-F")).toString(), QStringLiteral("Z"));
    EXPECT_TRUE(secrets.secrets.isEmpty());

    LoginStore next = start();
    next.LoadUserList(kStoreCorp);
    ASSERT_EQ(next.LoginAccountList.size(), 1);
    EXPECT_EQ(next.LoginAccountList[0].UserPassword, QString());
    EXPECT_FALSE(next.LoginAccountList[0].SavePassword);
}

TEST_F(LoginStoreTest, WithoutSecretServiceNoPasswordIsKept)
{
    FakeSecretStore none;
    none.serviceUp = false;
    LoginStore s = start(&none);
    // With the service down, AddUser ignores the tick: no password in memory or in the file, and
    // -F is "Z".
    EXPECT_FALSE(s.canKeepPasswords());
    s.AddUser(kStoreCorp, QStringLiteral("abc"), QStringLiteral("pw-1"), true);
    ASSERT_EQ(s.LoginAccountList.size(), 1);
    EXPECT_FALSE(s.LoginAccountList[0].SavePassword);
    EXPECT_EQ(s.LoginAccountList[0].UserPassword, QString());

    QSettings r = raw();
    r.beginGroup(QStringLiteral("UL/") + kStoreCorp);
    const QString id = entryKeys().first().left(36);
    EXPECT_EQ(r.value(id + QStringLiteral("-F")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(r.value(id + QStringLiteral("-B")).toString(), QString());
}

TEST_F(LoginStoreTest, SaveWritesFreshIdsAndKeepsTheOrderOfFiveEntries)
{
    const QStringList accounts{QStringLiteral("wang"), QStringLiteral("li"), QStringLiteral("zhao"),
                               QStringLiteral("keepr"), QStringLiteral("chen")};
    LoginStore s = start();
    for (const QString& a : accounts)
        s.AddUser(kStoreCorp, a, QStringLiteral("pw-") + a, a != QStringLiteral("zhao"));
    const QStringList before = entryKeys();
    ASSERT_EQ(before.size(), 15);

    // Saving rewrites all entries under newly drawn ids, so none of the 15 old keys is left; the
    // second argument becomes Lastindex, 2 here.
    s.SaveRegistry(kStoreCorp, 2);
    const QStringList after = entryKeys();
    ASSERT_EQ(after.size(), 15);
    for (const QString& key : before)
        EXPECT_FALSE(after.contains(key)) << qPrintable(key);

    // The order survives many rewrites, whatever ids they draw.
    for (int round = 0; round < 10; ++round)
        s.SaveRegistry(kStoreCorp, -1);
    // These saves pass -1, yet the next start still reads 2 as the last position, so -1 leaves the
    // stored index as it was.
    EXPECT_EQ(accountsOnNextStart(), accounts);
    LoginStore next = start();
    next.LoadUserList(kStoreCorp);
    EXPECT_EQ(next.LastUserIndex, 2);
    EXPECT_EQ(next.LastCorpAccount, kStoreCorp);
    // Position 2 is zhao, the one account added without a kept password.
    EXPECT_FALSE(next.LoginAccountList[2].SavePassword);
    // Position 4 is chen, whose password comes back from the secret store.
    EXPECT_EQ(next.LoginAccountList[4].UserPassword, QStringLiteral("pw-chen"));
}

TEST_F(LoginStoreTest, DeletedLoginTakesItsSecretAlong)
{
    LoginStore s = start();
    s.AddUser(kStoreCorp, QStringLiteral("a1"), QStringLiteral("p1"), true);
    s.AddUser(kStoreCorp, QStringLiteral("a2"), QStringLiteral("p2"), true);
    s.AddUser(kStoreCorp, QStringLiteral("a3"), QStringLiteral("p3"), true);
    // Removing index 1 twice drops a2 and then a3, which moved up to index 1.
    s.LoginAccountList.removeAt(1);
    s.LoginAccountList.removeAt(1);
    // The save writes only the remaining entry and removes the secrets of the dropped ones, as the
    // check of the fake store's keys shows.
    s.SaveRegistry(kStoreCorp, 0);
    EXPECT_EQ(accountsOnNextStart(), QStringList{QStringLiteral("a1")});
    EXPECT_EQ(secrets.secrets.keys(), QStringList{LoginStore::secretKey(kStoreCorp, QStringLiteral("a1"))});
    QSettings r = raw();
    EXPECT_EQ(r.value(QStringLiteral("UL/") + kStoreCorp + QStringLiteral("/Lastindex")).toString(), QStringLiteral("0"));
}

TEST_F(LoginStoreTest, CompanyAccountMustHaveTenCharacters)
{
    LoginStore s = start();
    // One character short and one too many: both must throw RemoteError with the length message.
    for (const QString& account : {QStringLiteral("880000000"), QStringLiteral("88000000011")}) {
        try {
            s.LoadUserList(account);
            ADD_FAILURE() << "no error for " << qPrintable(account);
        } catch (const remote::RemoteError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("企业账户长度必须为10位，当前内容不符合。"));
        }
    }
    EXPECT_NO_THROW(s.LoadUserList(kStoreCorp));  // no remembered logins: nothing happens
    EXPECT_TRUE(s.LoginAccountList.isEmpty());
}

TEST_F(LoginStoreTest, PositionThatIsNotANumberCountsAsFirst)
{
    LoginStore s = start();
    s.AddUser(kStoreCorp, QStringLiteral("a1"), QString(), false);
    s.AddUser(kStoreCorp, QStringLiteral("a2"), QString(), false);
    {
        QSettings r = raw();
        // The inner scope destroys this QSettings, which writes the change to the file before the
        // next store opens it.
        r.setValue(QStringLiteral("UL/") + kStoreCorp + QStringLiteral("/Lastindex"), QStringLiteral("zwei"));
    }
    LoginStore next = start();
    // A stale value shows that loading overwrites LastUserIndex instead of keeping it.
    next.LastUserIndex = 7;
    next.LoadUserList(kStoreCorp);
    // A Lastindex that is not a number yields position 0.
    EXPECT_EQ(next.LastUserIndex, 0);
    EXPECT_EQ(next.LoginAccountList.size(), 2);
}

TEST_F(LoginStoreTest, FirstEntryDateIsTheDayBeforeThenThePreviousOne)
{
    LoginStore s = start();
    const QString user = QStringLiteral("11111111-2222-4333-8444-555555555555");
    const QDateTime server1(QDate(2026, 12, 12), QTime(9, 30));
    const QDateTime server2(QDate(2026, 12, 14), QTime(10, 15, 20));
    // Each call answers with the server time from the user's previous call; the first call has
    // none and answers one day before its own server time.
    EXPECT_EQ(s.GetRegistryEnterDate(kStoreCorp, user, server1), server1.addDays(-1));
    EXPECT_EQ(s.GetRegistryEnterDate(kStoreCorp, user, server2), server1);
    // Another user of the same company has an entry date of his own.
    EXPECT_EQ(s.GetRegistryEnterDate(kStoreCorp, QStringLiteral("99999999-2222-4333-8444-555555555555"), server2),
              server2.addDays(-1));
    // The entry dates do not count as remembered logins.
    s.LoadUserList(kStoreCorp);
    EXPECT_TRUE(s.LoginAccountList.isEmpty());
}

}  // namespace
