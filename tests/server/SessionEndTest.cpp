// Why a call is refused, as the client reads it off the wire: a session ended by a login elsewhere ("E9999"), by a
// change of the password ("E0002", whoever changed it), by disabling the user ("E0003"), by a logout or a forgotten
// key ("E0001"), and a right the user no longer holds (a record with Result false and the rights refusal) are each
// told apart.

#include "platform/core/RightIds.h"
#include "platform/core/Vocabulary.h"
#include "tests/server/ServerPaths.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

namespace demo = testsupport::demo;

const QString kEndedNewPassword = u"Lihua2027"_s;

class SessionEndTest : public ::testing::TestWithParam<testsupport::Database> {
public:  // the table's cases reach into the fixture
    void SetUp() override
    {
        srv.options().database = GetParam();
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        adminKey = srv.login(admin);
        ASSERT_FALSE(adminKey.isEmpty());
        userKey = srv.login(user);
        ASSERT_FALSE(userKey.isEmpty());
    }

    // The vehicle list, which needs the vehicles right.
    rpc::Reply listVehicles(const QString& key)
    {
        return srv.getData(u"GetCarOwner"_s, {u"DataAction=3"_s, u"SechText="_s, u"ResultDataset=1"_s}, key);
    }
    rpc::Reply setPassword(const QString& key, const QString& password, const QString& old = {})
    {
        QStringList lines{u"DataAction=6"_s, u"DocEntry="_s + demo::kUserGuid, u"Password="_s + password};
        if (!old.isEmpty())
            lines << u"OldPassword="_s + old;
        lines << u"ResultDataset=0"_s;
        return srv.getData(u"GetUserInfoKH"_s, lines, key);
    }
    static QString errorOf(const rpc::Reply& r) { return r.isError() ? r.error->text : QString(); }

    ServerFixture srv;
    ServerFixture::Account admin{demo::kCorpGuid, demo::kCorp, {}, demo::kAdmin, demo::kAdminPassword};
    ServerFixture::Account user{demo::kCorpGuid, demo::kCorp, demo::kUserGuid, demo::kUser, demo::kUserPassword};
    QString adminKey;
    QString userKey;
};

ORVANE_ON_BOTH_DATABASES(SessionEndTest);

}  // namespace

TEST_P(SessionEndTest, APasswordResetByTheAdministratorEndsTheSessionWithItsOwnCode)
{
    ASSERT_FALSE(listVehicles(userKey).isError());
    ASSERT_TRUE(setPassword(adminKey, kEndedNewPassword).result.record().boolean(u"Result"));

    EXPECT_EQ(errorOf(listVehicles(userKey)), domain::session::passwordChanged);
    EXPECT_EQ(errorOf(listVehicles(userKey)), domain::session::passwordChanged) << "until the user logs in again";
    EXPECT_FALSE(listVehicles(adminKey).isError()) << "the administrator's own session goes on";

    // The old password no longer logs in; the new one does, and the ended key keeps its reason.
    EXPECT_TRUE(srv.login(user).isEmpty());
    ServerFixture::Account renewed = user;
    renewed.password = kEndedNewPassword;
    const QString fresh = srv.login(renewed);
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_FALSE(listVehicles(fresh).isError());
    EXPECT_EQ(errorOf(listVehicles(userKey)), domain::session::passwordChanged);
}

TEST_P(SessionEndTest, ASessionTakenOverKeepsThatReasonWhenThePasswordChangesLater)
{
    // The user logs in on a second computer, which takes this session over, and changes the own password there.
    const QString second = srv.login(user);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(errorOf(listVehicles(userKey)), domain::session::displaced);
    ASSERT_TRUE(setPassword(second, kEndedNewPassword, demo::kUserPassword).result.record().boolean(u"Result"));
    EXPECT_FALSE(listVehicles(second).isError()) << "the client that changed it stays logged in";
    EXPECT_EQ(errorOf(listVehicles(userKey)), domain::session::displaced) << "it ended first for the takeover";
}

TEST_P(SessionEndTest, EachEndAndTheMissingRightAreToldApartOnTheWire)
{
    struct Case {
        const char* name;
        std::function<void(SessionEndTest&)> arrange;
        QString error;          // the error answer, or empty for a record
        QString refusal;        // the record's Message when it is refused
    };
    const Case cases[] = {
        {"logged_in_elsewhere", [](SessionEndTest& t) { ASSERT_FALSE(t.srv.login(t.user).isEmpty()); },
         domain::session::displaced, {}},
        {"session_forgotten", [](SessionEndTest& t) { t.srv.sessions().expire(t.userKey); },
         domain::session::expired, {}},
        {"right_withdrawn",
         [](SessionEndTest& t) {
             t.srv.exec(u"UPDATE UserRights SET Enabled = 0 WHERE UserGUID = ? AND RightID = ?"_s,
                        {demo::kUserGuid, rights::vehicles});
         },
         {}, domain::refusals::noRight},
        {"user_disabled",
         [](SessionEndTest& t) {
             const rpc::Reply r = t.srv.getData(u"GetUserInfoKH"_s,
                                                {u"DataAction=2"_s, u"DocEntry="_s + demo::kUserGuid,
                                                 u"Name="_s + demo::kUser, u"ShowName=李华"_s, u"StaffID="_s,
                                                 u"Remark="_s, u"Enabled=0"_s, u"ResultDataset=0"_s},
                                                t.adminKey);
             ASSERT_TRUE(r.result.isRecord() && r.result.record().boolean(u"Result"));
         },
         domain::session::disabled, {}},
        {"logged_out",
         [](SessionEndTest& t) {
             const rpc::Reply r = t.srv.call(u"/$System"_s, u"Logout"_s, {{u"SessionKey"_s, t.userKey}});
             ASSERT_TRUE(r.result.isRecord() && r.result.record().boolean(u"Result"));
         },
         domain::session::expired, {}},
        // Last: the demo password is gone afterwards.
        {"password_reset", [](SessionEndTest& t) { ASSERT_FALSE(t.setPassword(t.adminKey, kEndedNewPassword).isError()); },
         domain::session::passwordChanged, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the demo user freshly logged in, holding the vehicles right.
        srv.exec(u"UPDATE UserRights SET Enabled = 1 WHERE UserGUID = ?"_s, {demo::kUserGuid});
        srv.exec(u"UPDATE Users SET Enabled = 1 WHERE UserGUID = ?"_s, {demo::kUserGuid});
        userKey = srv.login(user);
        ASSERT_FALSE(userKey.isEmpty());
        ASSERT_FALSE(listVehicles(userKey).isError());

        c.arrange(*this);
        const rpc::Reply r = listVehicles(userKey);
        EXPECT_EQ(errorOf(r), c.error);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(r.result.isRecord());
            EXPECT_FALSE(r.result.record().boolean(u"Result"));
            EXPECT_EQ(r.result.record().text(u"Message"), c.refusal);
        }
    }
}
