// The platform's staff joining a delivery note's conversation under concurrent openings: the workshop's users and
// the platform's service user open it at once, on two server processes over one database, on SQLite and on
// PostgreSQL; afterwards every company is a side once and every one of them a member once.

#include "server/areas/DemoIds.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks that concurrent openings of one delivery note's conversation add the platform's side and
// service user exactly once. SetUp starts a demo server and logs in two workshop users and a
// platform staff user. It also ties the chat topic to an order line. The test starts a second
// server process on the same database and makes the chat once, with only the workshop and the
// supplier. Each round then strips the platform's side and member, fires twelve HWX_NewChat calls
// split between the processes, and counts rows.
const QString& kRacePlatform = domain::codes::corpPlatform;
const QString& kRaceWorkshop = server::demo::kWorkshop;
const QString kRaceSupplier = u"5A1E0000-0000-4000-8000-000000000001"_s;
const QString kRaceClerk = u"5A1E0001-0000-4000-8000-000000000001"_s;
const QString kRaceLine = u"D0C70001-0000-4000-8000-000000120001"_s;
const QString kRaceNote = u"D0C70004-0000-4000-8000-000000000012"_s;
const QString kRaceTopic = u"6C4A7001-0000-4000-8000-000000000012"_s;

class ChatStaffRaces : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        namespace demo = testsupport::demo;
        ASSERT_TRUE(srv.startDemo(GetParam()));
        keepr = srv.login({kRaceWorkshop, demo::kCorp, {}, demo::kAdmin, demo::kAdminPassword});
        lihua = srv.login({kRaceWorkshop, demo::kCorp, {}, demo::kUser, demo::kUserPassword});
        kefu = srv.login({kRacePlatform, demo::kPlatformCorp, {}, demo::kPlatformStaff, demo::kPlatformStaffPassword});
        ASSERT_FALSE(keepr.isEmpty() || lihua.isEmpty() || kefu.isEmpty());
        // Points the order line at kRaceTopic with Lever 2, the topic and level that every newChat
        // request names.
        srv.exec(u"UPDATE POR1 SET ChatGUID = ?, Lever = 2 WHERE DatarowID = ?"_s, {kRaceTopic, kRaceLine});
    }
    // DESUserCount is 0 when destUser is empty and 1 otherwise; DESUserGuid0 is sent either way,
    // empty for the platform staff's requests.
    QStringList newChat(const QString& destCorp, const QString& destUser) const
    {
        return {u"chattype=2"_s,         u"Lever=2"_s,
                u"ChatGUID="_s + kRaceTopic, u"OrderCaption=单号"_s,
                u"CropGUID="_s,          u"DESCropGUID="_s + destCorp,
                u"addUserCropGUID="_s,   u"MYUserGuid="_s,
                u"UserLever=1"_s,        u"DESUserCount="_s + (destUser.isEmpty() ? u"0"_s : u"1"_s),
                u"ResultDataset=1"_s,    u"DESUserGuid0="_s + destUser};
    }
    int members(const QString& chat, const QString& user)
    {
        // Counts membership rows for one user in one chat, so a duplicate insert from two racing
        // calls shows up as 2.
        return srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s, {chat, user});
    }

    testsupport::ServerFixture srv;
    QString keepr, lihua, kefu;
};

ORVANE_ON_BOTH_DATABASES(ChatStaffRaces);

TEST_P(ChatStaffRaces, OpeningsAtOnceMakeEachCompanyASideOnceAndEachUserAMemberOnce)
{
    QTemporaryDir files;
    testsupport::ServerProcess second;
    // The second process shares srv's database location; its files go to a temporary directory
    // that lives until the test ends.
    ASSERT_TRUE(second.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path()));
    // Made once, as a server before the platform took part made it: the workshop and the supplier alone.
    const rpc::Reply first = srv.getData(u"HWX_NewChat"_s, newChat(kRaceSupplier, kRaceClerk), keepr);
    ASSERT_FALSE(first.isError());
    const QString chat = srv.scalar(u"SELECT ChatCropGUID FROM HWXChats WHERE ChatGUID = ?"_s, {kRaceTopic}).toString();
    ASSERT_FALSE(chat.isEmpty());
    // Links the chat to the delivery note after it is made, so later openings find it through both
    // the topic and the note.
    srv.exec(u"UPDATE HWXChats SET OrderID = ? WHERE ChatCropGUID = ?"_s, {kRaceNote, chat});

    for (int round = 0; round < 3; ++round) {
        // Removing the service user's membership and the platform's side each round makes every
        // round's openings race to add them again.
        srv.exec(u"DELETE FROM HWXChatMembers WHERE ChatCropGUID = ? AND UserGUID = ?"_s,
                 {chat, server::demo::kServiceUser});
        srv.exec(u"DELETE FROM HWXChatSides WHERE ChatCropGUID = ? AND CropGUID = ?"_s, {chat, kRacePlatform});
        std::vector<testsupport::RaceCall> calls;
        // i % 3 rotates keepr, lihua and kefu, four calls each, and odd i go to the second
        // process. For example, i = 5 is kefu on the second process and i = 6 is keepr on srv.
        for (int i = 0; i < 12; ++i) {
            const QString& key = i % 3 == 0 ? keepr : i % 3 == 1 ? lihua : kefu;
            const QStringList lines = key == kefu ? newChat(kRaceWorkshop, QString()) : newChat(kRaceSupplier, kRaceClerk);
            calls.push_back({i % 2 ? second.baseUrl() : srv.baseUrl(),
                             testsupport::getDataRequest(u"HWX_NewChat"_s, lines, key)});
        }
        for (const testsupport::RawResult& r : testsupport::raceCalls(calls)) {
            ASSERT_TRUE(r.reply && !r.reply->isError()) << testsupport::answerText(r).toStdString();
            EXPECT_TRUE(r.reply->result.record().boolean(u"Result")) << testsupport::answerText(r).toStdString();
        }
        EXPECT_EQ(srv.count(u"HWXChats"_s, u"ChatGUID = ?"_s, {kRaceTopic}), 1);
        for (const QString& corp : {kRaceWorkshop, kRaceSupplier, kRacePlatform})
            EXPECT_EQ(srv.count(u"HWXChatSides"_s, u"ChatCropGUID = ? AND CropGUID = ?"_s, {chat, corp}), 1);
        // Three sides in all and four members below (keepr, lihua, the clerk and the service user)
        // mean no opening added a duplicate or a stray row.
        EXPECT_EQ(srv.count(u"HWXChatSides"_s, u"ChatCropGUID = ?"_s, {chat}), 3);
        for (const QString& user : {server::demo::kWorkshopKeepr, server::demo::kLihua, kRaceClerk,
                                    server::demo::kServiceUser})
            EXPECT_EQ(members(chat, user), 1);
        EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ?"_s, {chat}), 4);
    }
}

}  // namespace
