// Logins of one user at the same moment, sent to two server processes on one database, on SQLite and on
// PostgreSQL, round after round: a login displaces every earlier session of its user, so however many meet, exactly
// one of the keys they were given still opens anything afterwards; the others are told they were taken over.

#include "platform/core/Vocabulary.h"
#include "tests/server/races/DemoAdministratorRaces.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::RaceCall;

namespace {

constexpr int lrRounds = 20;
constexpr int lrLogins = 16;

class LoginRaces : public racestest::DemoAdministratorRaces {
protected:
    RaceCall loginCall(int n, const testsupport::ServerFixture::Account& a) const
    {
        return {base(n), rpc::Request{rpc::Value(u"login-%1"_s.arg(n)), u"Login"_s,
                                      rpc::Record{{u"corp"_s, a.corpAccount},
                                                  {u"user"_s, a.userAccount},
                                                  {u"pass"_s, a.password},
                                                  {u"appkey"_s, srv.appKey()},
                                                  {u"code"_s, u"KH"_s}}},
                u"/$System"_s, {}};
    }
    // A call that needs a live session and answers it with a refusal of its own: what a key still opens.
    RaceCall sessionCall(int n, const QString& key) const
    {
        return {base(n), rpc::Request{rpc::Value(u"vin-%1"_s.arg(n)), u"VINSearch"_s,
                                      rpc::Record{{u"VINCode"_s, u""_s}, {u"SessionKey"_s, key}}},
                u"/$System"_s, {}};
    }
};

ORVANE_ON_BOTH_DATABASES(LoginRaces);

TEST_P(LoginRaces, OfSimultaneousLoginsOfOneUserExactlyOneStaysLoggedIn)
{
    const testsupport::ServerFixture::Account clerk =
        srv.addAccount(testsupport::demo::kCorp, u"twin"_s, u"Twin-2026"_s);
    const QString opens = u"Result false: 传入参数不能为空。"_s;
    const QString takenOver = u"error: "_s + domain::session::displaced;
    for (int round = 0; round < lrRounds; ++round) {
        std::vector<RaceCall> logins;
        for (int i = 0; i < lrLogins; ++i)
            logins.push_back(loginCall(round + i, clerk));
        QStringList keys;
        for (const testsupport::RawResult& r : testsupport::raceCalls(logins)) {
            ASSERT_TRUE(r.reply && !r.reply->isError() && r.reply->result.record().boolean(u"Result"))
                << "round " << round << ": " << testsupport::answerText(r).toStdString();
            keys << r.reply->result.record().text(u"SessionKey"_s);
        }
        std::vector<RaceCall> uses;
        for (int i = 0; i < lrLogins; ++i)
            uses.push_back(sessionCall(round + i + 1, keys[i]));
        const QStringList answers = texts(testsupport::raceCalls(uses));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        EXPECT_EQ(answers.count(opens), 1) << seen;
        EXPECT_EQ(answers.count(takenOver), lrLogins - 1) << seen;
        EXPECT_EQ(srv.count(u"ServerSessions"_s, u"UserGUID = ? AND Displaced = 0"_s, {clerk.userGuid}), 1) << seen;
    }
}

// Logins of a user while the administrator disables her: the disabling ends the sessions it finds, and a login that
// checked her password before it is opened after it, on her row as the disabling left it. No session of hers stays
// live, and every key a login was given is told she was disabled or taken over.
TEST_P(LoginRaces, AUserDisabledWhileSheLogsInKeepsNoLiveSession)
{
    const testsupport::ServerFixture::Account clerk =
        srv.addAccount(testsupport::demo::kCorp, u"leaving"_s, u"Leaving-2026"_s);
    const QString refused = u"Result false: 企业账号、用户名或密码不正确，请重新输入。"_s;
    const QStringList endedKeys{u"error: "_s + domain::session::disabled, u"error: "_s + domain::session::displaced};
    for (int round = 0; round < lrRounds; ++round) {
        srv.exec(u"UPDATE Users SET Enabled = 1 WHERE UserGUID = ?"_s, {clerk.userGuid});
        // A refused login counts as a failed password, and the second process pauses an account after five: each
        // round starts without any, and makes fewer.
        srv.exec(u"DELETE FROM LoginFailures"_s);
        std::vector<RaceCall> calls;
        for (int i = 0; i < 4; ++i)
            calls.push_back(loginCall(round + i, clerk));
        calls.push_back(business(round + 1, u"GetUserInfoKH"_s,
                                 {u"DataAction=2"_s, u"DocEntry="_s + clerk.userGuid, u"Name="_s + clerk.userAccount,
                                  u"ShowName=离职"_s, u"Enabled=0"_s}));
        const std::vector<testsupport::RawResult> results = testsupport::raceCalls(calls);
        const std::string seen = "round " + std::to_string(round) + ": " + texts(results).join(u" / "_s).toStdString();
        ASSERT_EQ(testsupport::answerText(results.back()), QString()) << seen;
        std::vector<RaceCall> uses;
        for (size_t i = 0; i + 1 < results.size(); ++i) {
            const testsupport::RawResult& r = results[i];
            const bool opened = r.reply && !r.reply->isError() && r.reply->result.record().boolean(u"Result");
            if (opened)
                uses.push_back(sessionCall(round + int(i), r.reply->result.record().text(u"SessionKey"_s)));
            else
                EXPECT_EQ(testsupport::answerText(r), refused) << seen;
        }
        for (const QString& answer : texts(testsupport::raceCalls(uses)))
            EXPECT_TRUE(endedKeys.contains(answer)) << seen << ": " << answer.toStdString();
        EXPECT_EQ(srv.count(u"ServerSessions"_s, u"UserGUID = ? AND Displaced = 0"_s, {clerk.userGuid}), 0) << seen;
    }
}

} // namespace
