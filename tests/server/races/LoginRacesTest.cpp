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

} // namespace
