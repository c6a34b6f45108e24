// Logins and sessions: who gets a key, which keys are refused with E0001 or E9999, and what a binding login does.

#include "tests/server/ServerPaths.h"
#include "TestArea.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ServerFixture.h"

#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {


// Fixture for the tests that share one setup: a server on the database given by the test
// parameter, with the test area registered, and one account "keepr" in company 3100000001. Tests
// that need other server options use SessionOwnServer and start their own server.
class SessionTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    // The options must be set before start(), and the account is added only once the server is up.
    // ASSERT_TRUE stops the test if the server fails to start.
    void SetUp() override
    {
        srv.options().database = GetParam();
        srv.options().registerAreas = servertest::registerTestArea;
        ASSERT_TRUE(srv.start());
        keepr = srv.addAccount(u"3100000001"_s, u"keepr"_s, u"Pw-keepr-1"_s);
    }

    // Probe used by most tests: it calls the TestDocs business through GetData, so its reply shows
    // whether the server took the given key.
    rpc::Reply listDocs(const QString& key)
    {
        rpc::Record p{{u"BusinessName"_s, u"TestDocs"}, {u"Params"_s, u"DataAction=1\r\nResultDataset=1\r\n"}};
        // A null QString leaves SessionKey out of the request entirely, while an empty one sends
        // the field with no value. CallsAfterLoginNeedAValidKey tests these two cases separately.
        if (!key.isNull())
            p.set(u"SessionKey"_s, key);
        return srv.call(kBusiness, u"GetData"_s, p);
    }

    ServerFixture srv;
    ServerFixture::Account keepr;
};

ORVANE_ON_BOTH_DATABASES(SessionTest);

} // namespace

TEST_P(SessionTest, LoginAnswersTheRecordTheClientReads)
{
    // Result is read as a boolean, not as text.
    const rpc::Record r = srv.loginRecord(keepr);
    EXPECT_TRUE(r.boolean(u"Result"));
    // The exact order of the names is part of the check, so adding, dropping or reordering a field
    // in the login answer fails this test.
    EXPECT_EQ(r.names(), (QStringList{u"Result"_s, u"SessionKey"_s, u"UserGUID"_s, u"UserName"_s, u"UserShowName"_s,
                                       u"CorpGUID"_s, u"CorpName"_s, u"CorpShortName"_s, u"DefImeName"_s}));
    EXPECT_EQ(r.text(u"UserGUID"), keepr.userGuid);
    EXPECT_EQ(r.text(u"CorpGUID"), keepr.corpGuid);
    // 36 characters is the length of a hyphenated GUID: 32 hex digits and four hyphens.
    EXPECT_EQ(r.text(u"SessionKey").size(), 36);
    // The key is issued in upper case. A lower-cased copy of it is refused with E0001 in
    // CallsAfterLoginNeedAValidKey.
    EXPECT_EQ(r.text(u"SessionKey"), r.text(u"SessionKey").toUpper());
    EXPECT_FALSE(listDocs(r.text(u"SessionKey")).isError());
}

TEST_P(SessionTest, AccountNamesIgnoreCaseButPasswordsDoNot)
{
    ServerFixture::Account a = keepr;
    a.userAccount = u"KEEPR"_s;
    // login returns the key as a string, or an empty string when the login is refused.
    EXPECT_FALSE(srv.login(a).isEmpty());
    a = keepr;
    a.password = u"pw-keepr-1"_s;
    // The same password with its first letter in lower case is refused.
    EXPECT_TRUE(srv.login(a).isEmpty());
}

TEST_P(SessionTest, RefusedLoginsGiveAMessageAndNoSession)
{
    struct Case {
        const char* name;
        rpc::Record params;
        QString message;
    };
    const QString bad = u"企业账号、用户名或密码不正确，请重新输入。"_s;
    const QString client = u"客户端版本不正确，请下载安装最新版本后再登录。"_s;
    auto params = [&](const QString& corp, const QString& user, const QString& pass, const QString& appkey,
                      const QString& code) {
        return rpc::Record{{u"corp"_s, corp}, {u"user"_s, user}, {u"pass"_s, pass}, {u"appkey"_s, appkey},
                           {u"code"_s, code}};
    };
    const QString key = srv.appKey();
    // Every case goes through as a normal RPC reply with no error. The refusal shows only as
    // Result false, a message, and no SessionKey field in the record.
    const Case cases[] = {
        {"wrong_password", params(u"3100000001"_s, u"keepr"_s, u"wrong"_s, key, u"KH"_s), bad},
        {"unknown_user", params(u"3100000001"_s, u"nobody"_s, u"Pw-keepr-1"_s, key, u"KH"_s), bad},
        {"unknown_company", params(u"3100000009"_s, u"keepr"_s, u"Pw-keepr-1"_s, key, u"KH"_s), bad},
        {"sql_shaped_account", params(u"3100000001' OR '1'='1"_s, u"keepr"_s, u"x' OR '1'='1"_s, key, u"KH"_s), bad},
        {"wrong_appkey", params(u"3100000001"_s, u"keepr"_s, u"Pw-keepr-1"_s, u"00000000-0000-0000-0000-000000000000"_s,
                                u"KH"_s),
         client},
        {"wrong_edition", params(u"3100000001"_s, u"keepr"_s, u"Pw-keepr-1"_s, key, u"GYS"_s), client},
        {"blank_password", params(u"3100000001"_s, u"keepr"_s, u"  "_s, key, u"KH"_s),
         u"请完整输入企业账户、个人账户及个人密码后再进行登录。"_s},
    };
    for (const Case& c : cases) {
        // Each case calls Login directly with raw parameters, so it can send an app key and an
        // edition code that the fixture's login helper would not send.
        const rpc::Reply r = srv.call(kSystem, u"Login"_s, c.params);
        ASSERT_FALSE(r.isError()) << c.name;
        EXPECT_FALSE(r.result.record().boolean(u"Result")) << c.name;
        EXPECT_EQ(r.result.record().text(u"Message"), c.message) << c.name;
        EXPECT_FALSE(r.result.record().contains(u"SessionKey")) << c.name;
    }
    // No refused login may leave a session behind, whichever of the seven cases refused it.
    EXPECT_EQ(srv.sessions().count(), 0);
}

class SessionOwnServer : public ::testing::TestWithParam<testsupport::Database> {};
ORVANE_ON_BOTH_DATABASES(SessionOwnServer);

TEST_P(SessionOwnServer, RepeatedWrongPasswordsPauseTheAccount)
{
    ServerFixture srv;
    srv.options().database = GetParam();
    // With a limit of 5, the first five wrong passwords get the ordinary bad-credentials message.
    // The sixth attempt is locked even though its password is correct.
    srv.options().loginFailuresBeforeLock = 5;
    ASSERT_TRUE(srv.start());
    const auto keepr = srv.addAccount(u"3100000001"_s, u"keepr"_s, u"Pw-keepr-1"_s);
    ServerFixture::Account wrong = keepr;
    wrong.password = u"guess"_s;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(srv.loginRecord(wrong).text(u"Message"), u"企业账号、用户名或密码不正确，请重新输入。") << i;
    // Now even the right password waits; the answer does not tell whether it was right.
    const rpc::Record locked = srv.loginRecord(keepr);
    EXPECT_FALSE(locked.boolean(u"Result"));
    EXPECT_EQ(locked.text(u"Message"), u"登录失败次数过多，请稍后再试。");
    // Other accounts go on as before.
    const auto colleague = srv.addAccount(u"3100000001"_s, u"lihua"_s, u"Pw-lihua-1"_s);
    // The lock belongs to one account, so another user of the same company can still log in.
    EXPECT_FALSE(srv.login(colleague).isEmpty());
    // Clearing the throttle stands in for waiting out the pause.
    srv.server().loginThrottle().clear(); // the pause is over
    EXPECT_FALSE(srv.login(keepr).isEmpty());
}

TEST_P(SessionTest, DisabledUserIsRefused)
{
    srv.exec(u"UPDATE Users SET Enabled = 0 WHERE UserGUID = ?"_s, {keepr.userGuid});
    // The right password of a disabled account is answered as a wrong one is: a guesser learns nothing.
    const rpc::Record r = srv.loginRecord(keepr);
    EXPECT_FALSE(r.boolean(u"Result"));
    EXPECT_EQ(r.text(u"Message"), u"企业账号、用户名或密码不正确，请重新输入。");
    ServerFixture::Account wrong = keepr;
    wrong.password = u"Not-the-pw-9"_s;
    // Comparing the whole record shows that a disabled account with the right password gets the
    // same answer as a wrong password, field for field.
    EXPECT_EQ(srv.loginRecord(wrong), r);
}

TEST_P(SessionTest, DisablingDeletingOrResettingAUserEndsTheirSessionsAtOnce)
{
    // This is a copy, not a const, because the password-reset case changes its password for the
    // cases after it.
    auto lihua = srv.addAccount(u"3100000001"_s, u"lihua"_s, u"Pw-lihua-1"_s);
    const QString admin = srv.login(keepr);
    // Runs a GetUserInfoKH action in keepr's session. keepr acts here as the administrator
    // managing lihua.
    auto manage = [&](const QString& params) {
        return srv.call(kBusiness, u"GetData"_s,
                        {{u"BusinessName"_s, u"GetUserInfoKH"}, {u"Params"_s, params}, {u"SessionKey"_s, admin}})
            .result.record();
    };
    const QString id = u"DocEntry="_s + lihua.userGuid + u"\r\n"_s;
    // DataAction=2 edits the user's fields. Appending Enabled=0 or Enabled=1 makes it a disable or
    // an enable.
    const QString edit = u"DataAction=2\r\n"_s + id + u"Name=lihua\r\nShowName=李华\r\nStaffID=\r\nRemark=\r\n"_s;
    struct Case {
        const char* what;
        QString params;
        QString passwordAfter;
        QString answer;  // what the ended session's next call is answered with
    };
    // The cases run in this order, one after the other, on the same user. Each later case depends
    // on the state the earlier ones leave behind.
    const Case cases[] = {
        // Its own code: the client asks for the new password instead of retrying the old one.
        {"password reset", u"DataAction=6\r\n"_s + id + u"Password=New-pass-2\r\n"_s, u"New-pass-2"_s, u"E0002"_s},
        {"disabled", edit + u"Enabled=0\r\n"_s, {}, u"E0003"_s},
        {"deleted", u"DataAction=5\r\n"_s + id, {}, u"E0001"_s},
    };
    for (const Case& c : cases) {
        // The "disabled" case left lihua disabled, so the delete case enables her first. Otherwise
        // her login below would fail before there was a session to end.
        if (c.params.contains(u"DataAction=5")) {
            ASSERT_TRUE(manage(edit + u"Enabled=1\r\n"_s).boolean(u"Result"));
        }
        const QString theirs = srv.login(lihua);
        ASSERT_FALSE(theirs.isEmpty()) << c.what;
        // The session must work before the change, so the failure after it comes from the change
        // itself.
        ASSERT_FALSE(listDocs(theirs).isError()) << c.what;
        ASSERT_TRUE(manage(c.params).boolean(u"Result")) << c.what;
        const rpc::Reply after = listDocs(theirs);
        ASSERT_TRUE(after.isError()) << c.what;
        EXPECT_EQ(after.error->text, c.answer) << c.what;
        // After a reset lihua's old password no longer works, so the password is updated for the
        // next case to log in.
        if (!c.passwordAfter.isEmpty())
            lihua.password = c.passwordAfter;
    }
    // The administrator who did it is still logged in.
    EXPECT_FALSE(listDocs(admin).isError());
}

TEST_P(SessionTest, OwnPasswordChangeKeepsTheOwnSession)
{
    const QString key = srv.login(keepr);
    // Unlike the reset above, this request carries OldPassword, and it comes from the user's own
    // session.
    const QString params =
        u"DataAction=6\r\nDocEntry="_s + keepr.userGuid + u"\r\nOldPassword=Pw-keepr-1\r\nPassword=Pw-keepr-2\r\n"_s;
    const rpc::Record r = srv.call(kBusiness, u"GetData"_s,
                                   {{u"BusinessName"_s, u"GetUserInfoKH"}, {u"Params"_s, params}, {u"SessionKey"_s, key}})
                              .result.record();
    // On failure, the server's message is printed to show why the change was refused.
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    EXPECT_FALSE(listDocs(key).isError());
}

TEST_P(SessionTest, CallsAfterLoginNeedAValidKey)
{
    const QString key = srv.login(keepr);
    ASSERT_FALSE(key.isEmpty());
    struct Case {
        const char* name;
        QString key;
    } cases[] = {
        {"no_key", QString()},
        {"empty_key", u""_s},
        {"unknown_key", u"5D8E1A2B-3C4D-4E5F-8061-728394A5B6C7"_s},
        {"key_in_lower_case", key.toLower()},
    };
    for (const Case& c : cases) {
        // No key, an empty key, a key never issued and a key in the wrong case all get the same
        // E0001.
        const rpc::Reply r = listDocs(c.key);
        ASSERT_TRUE(r.isError()) << c.name;
        EXPECT_EQ(r.error->text, u"E0001") << c.name;
    }
    // Every function after login checks it, not only GetData.
    for (const auto& [module, method] : {std::pair{kSystem, u"Download"_s}, std::pair{kSystem, u"VINSearch"_s},
                                         std::pair{kBusiness, u"UpdateData"_s}, std::pair{kSystem, u"SendSMS"_s}}) {
        // The request holds nothing but a bad key. The error must come from the session check
        // before the method looks at its own parameters.
        const rpc::Reply r = srv.call(module, method, {{u"SessionKey"_s, u"nope"_s}});
        ASSERT_TRUE(r.isError()) << method.toStdString();
        EXPECT_EQ(r.error->text, u"E0001");
    }
}

TEST_P(SessionTest, ExpiredSessionGetsE0001)
{
    const QString key = srv.login(keepr);
    ASSERT_FALSE(listDocs(key).isError());
    // A negative idle limit makes every session count as idle for too long, so the very next call
    // finds the key expired.
    srv.sessions().setIdleSeconds(-1); // any idle time is too long now
    const rpc::Reply r = listDocs(key);
    ASSERT_TRUE(r.isError());
    EXPECT_EQ(r.error->text, u"E0001");
}

TEST_P(SessionTest, NewerLoginDisplacesTheOlderSession)
{
    const QString first = srv.login(keepr);
    const QString second = srv.login(keepr);
    ASSERT_NE(first, second);
    const rpc::Reply old = listDocs(first);
    ASSERT_TRUE(old.isError());
    // A key displaced by a newer login of the same user gets E9999, not the E0001 of an unknown or
    // expired key.
    EXPECT_EQ(old.error->text, u"E9999");
    EXPECT_FALSE(listDocs(second).isError());

    // Another user of the same company is not affected.
    const auto other = srv.addAccount(u"3100000001"_s, u"lihua"_s, u"Pw-lihua-1"_s);
    const QString otherKey = srv.login(other);
    EXPECT_FALSE(listDocs(otherKey).isError());
    EXPECT_FALSE(listDocs(second).isError());
}

TEST_P(SessionTest, BindingLoginChecksCredentialsAndDisplacesNothing)
{
    const QString main = srv.login(keepr);
    // The second argument makes this a binding login.
    const rpc::Record binding = srv.loginRecord(keepr, true);
    ASSERT_TRUE(binding.boolean(u"Result"));
    EXPECT_EQ(binding.text(u"SessionKey"), main); // the chat shares the main session
    EXPECT_FALSE(listDocs(main).isError());

    ServerFixture::Account wrong = keepr;
    wrong.password = u"x"_s;
    // A binding login with a wrong password is refused, and it leaves the main session untouched.
    EXPECT_FALSE(srv.loginRecord(wrong, true).boolean(u"Result"));
    EXPECT_FALSE(listDocs(main).isError());

    // Without a live session a binding login still gets a working key of its own.
    srv.sessions().expire(main);
    const QString own = srv.login(keepr, true);
    ASSERT_FALSE(own.isEmpty());
    EXPECT_FALSE(listDocs(own).isError());
}

TEST_P(SessionOwnServer, OldPasswordChecksCountAgainstTheLoginThrottle)
{
    ServerFixture srv;
    srv.options().database = GetParam();
    // Three failed old-password checks reach this limit, and the fourth attempt meets the lock.
    srv.options().loginFailuresBeforeLock = 3;
    srv.options().registerAreas = servertest::registerTestArea;
    ASSERT_TRUE(srv.start());
    const auto keepr = srv.addAccount(u"3100000001"_s, u"keepr"_s, u"Pw-keepr-1"_s);
    const QString key = srv.login(keepr);
    auto change = [&](const QString& old) {
        const QString params = u"DataAction=6\r\nDocEntry="_s + keepr.userGuid + u"\r\nOldPassword="_s + old
                               + u"\r\nPassword=Pw-keepr-2\r\n"_s;
        return srv.call(kBusiness, u"GetData"_s,
                        {{u"BusinessName"_s, u"GetUserInfoKH"}, {u"Params"_s, params}, {u"SessionKey"_s, key}})
            .result.record();
    };
    // Each wrong old password is answered with the old-password message, not the login message,
    // while it still counts toward the lock.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(change(u"guess-%1"_s.arg(i)).text(u"Message"), u"原密码输入错误。") << i;
    // Locked like the login: the right old password waits too, and so does the login.
    const rpc::Record locked = change(u"Pw-keepr-1"_s);
    EXPECT_FALSE(locked.boolean(u"Result"));
    EXPECT_EQ(locked.text(u"Message"), u"登录失败次数过多，请稍后再试。");
    EXPECT_EQ(srv.loginRecord(keepr).text(u"Message"), u"登录失败次数过多，请稍后再试。");
    // The user's stored hash still has the pbkdf2 prefix, so the locked attempt did not write a
    // new hash.
    EXPECT_EQ(srv.scalar(u"SELECT COUNT(*) FROM Users WHERE PasswordHash LIKE 'pbkdf2%' AND UserGUID = ?"_s,
                         {keepr.userGuid}).toInt(), 1);
    srv.server().loginThrottle().clear();
    // After the throttle is cleared, the right old password is accepted and the change goes
    // through.
    EXPECT_TRUE(change(u"Pw-keepr-1"_s).boolean(u"Result"));
}

// The check that begins every call finds the session with the rights it asks for, and PostgreSQL plans it once for
// any key: planning it again for each call's key cost more than running it.
TEST_P(SessionTest, TheCheckOfEveryCallFindsItsSessionAndIsPlannedOnce)
{
    // The clerk is given only rights[1], so the check should report that one right and not
    // rights[0].
    const QStringList rights{u"F0000000-0000-4000-8000-000000000001"_s, u"F0000000-0000-4000-8000-000000000002"_s};
    const ServerFixture::Account clerk = srv.addAccount(keepr.corpAccount, u"clerk"_s, u"Pw-clerk-1"_s, {rights[1]});
    const QString key = srv.login(clerk);
    ASSERT_FALSE(key.isEmpty());
    server::SessionManager& sessions = srv.sessions();
    for (int round = 0; round < 3; ++round) {
        server::Session s;
        // The set starts with a stray entry, so the check must replace its contents rather than
        // add to them.
        QSet<QString> held{u"left over"_s};
        // Each round makes two checks: one with the list of rights and one without it.
        ASSERT_EQ(sessions.check(key, &s, rights, &held), server::SessionManager::Check::Valid);
        EXPECT_EQ(s.key, key);
        EXPECT_EQ(s.userGuid, clerk.userGuid);
        EXPECT_EQ(s.corpGuid, keepr.corpGuid);
        EXPECT_FALSE(s.isAdmin);
        EXPECT_EQ(held, QSet<QString>{rights[1]});
        // Called without the rights arguments, the check still fills in the session.
        ASSERT_EQ(sessions.check(key, &s), server::SessionManager::Check::Valid);
        EXPECT_EQ(s.userGuid, clerk.userGuid);
    }
    // A key that was never issued comes back as Unknown, even when no Session is passed in to
    // fill.
    EXPECT_EQ(sessions.check(u"F0000000-0000-4000-8000-00000000000F"_s, nullptr, rights),
              server::SessionManager::Check::Unknown);
    // Plan statistics are read only on PostgreSQL. The other database ends the test here.
    if (GetParam() != testsupport::Database::PostgreSQL)
        return;
    // The statements this thread's connection holds prepared, as the batch that prepared them wrote them.
    QSqlQuery q(srv.db());
    ASSERT_TRUE(q.exec(u"SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                       u"WHERE statement LIKE '%FROM ServerSessions%WHERE s.SessionKey = $%' "
                       u"OR statement LIKE '%FROM ServerSessions WHERE SessionKey = $%'"_s));
    int generic = 0, custom = 0, statements = 0;
    while (q.next()) {
        generic += q.value(0).toInt();
        custom += q.value(1).toInt();
        ++statements;
    }
    // Two statements are expected: the session lookup with the rights join and the lookup without
    // it.
    EXPECT_EQ(statements, 2);
    // Seven generic executions are expected: three rounds of two checks each, plus the unknown-key
    // check. Zero custom plans means none of the seven was planned again for its own key.
    EXPECT_EQ(generic, 7);
    EXPECT_EQ(custom, 0);
}

TEST_P(SessionOwnServer, ASessionPastItsIdleTimeIsNotSharedWithABindingLogin)
{
    // Sessions are pruned only now and then; a binding login must not be handed a key that is already dead.
    ServerFixture srv;
    srv.options().database = GetParam();
    ASSERT_TRUE(srv.start());
    server::SessionManager& sessions = srv.sessions();
    const ServerFixture::Account a = srv.addAccount(u"3100000088"_s, u"idle"_s, u"Pw-Idle88"_s);
    const QString key = srv.login(a);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(srv.login(a, true), key) << "a live session is shared";
    // With a one-second idle limit the key dies soon. waitFor then polls binding logins for up to
    // 10000 ms, until one returns a key other than the old one.
    sessions.setIdleSeconds(1);
    QString shared;
    EXPECT_TRUE(testsupport::waitFor([&] { return (shared = srv.login(a, true)) != key; }, 10000));
    EXPECT_FALSE(shared.isEmpty());
    // The old key is no longer found, so the binding login could not have been handed it.
    EXPECT_EQ(sessions.check(key, nullptr), server::SessionManager::Check::Unknown);
}

namespace {
// Guards g_log, because Qt may call the message handler from whichever thread logs, including
// server threads.
QMutex g_logMutex;
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    QMutexLocker l(&g_logMutex);
    g_log << msg;
}
} // namespace

TEST_P(SessionOwnServer, PasswordsAreStoredHashedAndNeverLogged)
{
    ServerFixture srv;
    srv.options().database = GetParam();
    srv.options().registerAreas = servertest::registerTestArea;
    // Logging is turned on here, so the checks below have log lines to search.
    srv.options().quiet = false;
    ASSERT_TRUE(srv.start());
    const auto acc = srv.addAccount(u"3100000001"_s, u"keepr"_s, u"Sekret-Pass-77"_s);
    const QString stored = srv.scalar(u"SELECT PasswordHash FROM Users WHERE UserGUID = ?"_s, {acc.userGuid}).toString();
    // The stored value must carry the pbkdf2-sha256$ prefix and no part of the plain password.
    EXPECT_TRUE(stored.startsWith(u"pbkdf2-sha256$"));
    EXPECT_FALSE(stored.contains(u"Sekret"));
    // Two users with the same password get different hashes (salted).
    const auto twin = srv.addAccount(u"3100000001"_s, u"twin"_s, u"Sekret-Pass-77"_s);
    EXPECT_NE(stored, srv.scalar(u"SELECT PasswordHash FROM Users WHERE UserGUID = ?"_s, {twin.userGuid}).toString());

    g_log.clear();
    // The previous handler is kept so it can be restored before the assertions run.
    QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const QString key = srv.login(acc);
    ServerFixture::Account wrong = acc;
    wrong.password = u"Wrong-Pass-88"_s;
    // A failed login has to keep its password out of the log as well.
    srv.login(wrong);
    srv.call(u"/$Business"_s, u"GetData"_s,
             {{u"BusinessName"_s, u"TestEcho"}, {u"Params"_s, u"Password=Param-Secret-99\r\n"}, {u"SessionKey"_s, key}});
    qInstallMessageHandler(previous);
    QMutexLocker l(&g_logMutex);
    // Without any captured lines, the loop below would pass without checking anything.
    EXPECT_FALSE(g_log.isEmpty()); // the calls were logged…
    for (const QString& line : std::as_const(g_log)) {
        EXPECT_FALSE(line.contains(u"Sekret-Pass")) << line.toStdString();
        EXPECT_FALSE(line.contains(u"Wrong-Pass")) << line.toStdString();
        EXPECT_FALSE(line.contains(u"Param-Secret")) << line.toStdString();
        // The session key counts as a secret here too. A line containing it fails the test just as
        // a password would.
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
    }
}

TEST_P(SessionTest, AnAddressLimitCountsPerAddressAndKindAndOpensAgainAfterItsWindow)
{
    server::AddressLimit& limit = srv.server().addressLimit();
    // take(kind, address, limit, window seconds) allows two calls per hour, so the third within
    // the window is refused.
    EXPECT_TRUE(limit.take(u"SubmitText"_s, u"10.0.0.1"_s, 2, 3600));
    EXPECT_TRUE(limit.take(u"SubmitText"_s, u"10.0.0.1"_s, 2, 3600));
    EXPECT_FALSE(limit.take(u"SubmitText"_s, u"10.0.0.1"_s, 2, 3600));
    // Another address and another kind of call have counts of their own.
    EXPECT_TRUE(limit.take(u"SubmitText"_s, u"10.0.0.2"_s, 2, 3600));
    EXPECT_TRUE(limit.take(u"Upload"_s, u"10.0.0.1"_s, 2, 3600));
    // A window of one second: refused within it, counted afresh after it.
    EXPECT_TRUE(limit.take(u"Short"_s, u"10.0.0.1"_s, 1, 1));
    EXPECT_FALSE(limit.take(u"Short"_s, u"10.0.0.1"_s, 1, 1));
    // waitFor polls for up to 10000 ms until the one-second window has passed and a take succeeds
    // again.
    EXPECT_TRUE(testsupport::waitFor([&] { return limit.take(u"Short"_s, u"10.0.0.1"_s, 1, 1); }, 10000));
    // clear drops every count, so the "SubmitText" count that was full above starts again.
    limit.clear();
    EXPECT_TRUE(limit.take(u"SubmitText"_s, u"10.0.0.1"_s, 2, 3600));
}
