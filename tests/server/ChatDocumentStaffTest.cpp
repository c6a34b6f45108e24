// The platform in the conversations about enquiries, orders and delivery notes, on the demo data of both
// databases: the service user named for the workshop's documents is a member of the platform's side of an order's
// conversation and of a delivery note's conversation with its supplier (also of one opened before), receives what
// the workshop writes there and opens it with the workshop as counterpart, while the note's reminders still go to
// the supplier; so is it of an enquiry's conversations, and each of three parties sees both others.

#include "server/areas/DemoIds.h"
#include "tests/server/ChatServerTest.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks, on the demo data, which companies and users become sides and members of document
// conversations. The open helper repeats the client's two steps, HWX_Check to get the ChatGUID and
// then HWX_NewChat, and tests read its datasets: 2 is the counterpart's side, 3 the counterpart's
// members, 4 the own side, 5 the own members, and 6 the documents. Results are also checked
// directly in HWXChatSides, HWXChatMembers, HWXInbox and HWXHints. Each test starts a fresh demo
// server with one session for the workshop's administrator and one for the platform's staff.
const QString& kStaffPlatform = domain::codes::corpPlatform;
const QString& kStaffWorkshop = server::demo::kWorkshop;
const QString& kStaffKefu = server::demo::kServiceUser;
const QString kStaffSupplier = u"5A1E0000-0000-4000-8000-000000000001"_s;  // 申城汽配城
// The supplier's user, named as the counterpart when the workshop opens supplier conversations.
const QString kStaffClerk = u"5A1E0001-0000-4000-8000-000000000001"_s;
const QString kStaffOrder7 = u"D0C70000-0000-4000-8000-000000000007"_s;
// The line of order 12 whose ChatGUID noteTopic sets.
const QString kStaffOrder12Line1 = u"D0C70001-0000-4000-8000-000000120001"_s;
const QString kStaffNote12 = u"D0C70004-0000-4000-8000-000000000012"_s;

// gtest builds a new fixture for each test, so SetUp starts a separate demo server every time.
class ChatDocumentStaff : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // startDemo loads the demo data into the database chosen by the test parameter.
        ASSERT_TRUE(srv.startDemo(GetParam()));
        workshopKey = srv.login({kStaffWorkshop, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                                 testsupport::demo::kAdminPassword});
        kefuKey = srv.login({kStaffPlatform, testsupport::demo::kPlatformCorp, {}, testsupport::demo::kPlatformStaff,
                             testsupport::demo::kPlatformStaffPassword});
        // Both sessions must exist before any test runs.
        ASSERT_FALSE(workshopKey.isEmpty() || kefuKey.isEmpty());
    }

    // A server error becomes a non-fatal failure with the server's text, and an empty record comes
    // back so the test can go on to its own checks.
    rpc::Record getData(const QString& key, const QString& business, const QStringList& lines)
    {
        const rpc::Reply r = srv.getData(business, lines, key);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.isError() ? rpc::Record() : r.result.record();
    }
    // Row defaults to 0. A missing column or a row past the end gives an empty string, so checks
    // on empty answers fail by comparison rather than crash.
    static QString cell(const rpc::Table& t, QStringView field, int row = 0)
    {
        const qsizetype col = t.fieldIndex(field);
        return col < 0 || row >= t.rows.size() ? QString() : t.rows[row][col].toText();
    }
    // Opens a topic as the chat client does (HWX_Check, then HWX_NewChat); the answer of HWX_NewChat.
    rpc::Record open(const QString& key, const QString& topic, const QString& destCorp, const QString& destUser,
                     const QString& order)
    {
        const rpc::Record checked =
            getData(key, u"HWX_Check"_s,
                    {u"ChatMe="_s, u"CropGUID="_s, u"DESCropGUID="_s + destCorp, u"Order="_s + order, u"Lever=2"_s,
                     u"Chattype=2"_s, u"ChatGUID="_s + topic, u"ResultDataset=1"_s, u"Chatto="_s + destUser});
        // The ChatGUID that HWX_Check answers, not the topic given, is what HWX_NewChat opens.
        const QString chatGuid = cell(testsupport::ServerFixture::dataset(checked, 0), u"ChatGUID");
        // DESUserCount is 1 only when a counterpart user is named. Otherwise it is 0 and
        // DESUserGuid0 goes out empty.
        return getData(key, u"HWX_NewChat"_s,
                       {u"chattype=2"_s, u"Lever=2"_s, u"ChatGUID="_s + chatGuid, u"OrderCaption=单号"_s,
                        u"CropGUID="_s, u"DESCropGUID="_s + destCorp, u"addUserCropGUID="_s, u"MYUserGuid="_s,
                        u"UserLever=1"_s, u"DESUserCount="_s + (destUser.isEmpty() ? u"0"_s : u"1"_s),
                        u"ResultDataset=1"_s, u"DESUserGuid0="_s + destUser});
    }
    // The request lines come from chatSendLines in the shared test support.
    bool send(const QString& key, const QString& chat, const QString& content)
    {
        return getData(key, u"HWX_SendMsg"_s, testsupport::chatSendLines(chat, content)).boolean(u"Result");
    }
    // Checks the three companies one at a time in a fixed order, so the result compares as a list
    // whatever the database returns.
    QStringList sidesOf(const QString& chat)
    {
        QStringList corps;
        for (const QString& corp : {kStaffWorkshop, kStaffSupplier, kStaffPlatform})
            if (srv.count(u"HWXChatSides"_s, u"ChatCropGUID = ? AND CropGUID = ?"_s, {chat, corp}) == 1)
                corps << corp;
        return corps;
    }
    QString noteTopic()
    {
        const QString topic = u"6C4A7001-0000-4000-8000-000000000012"_s;
        srv.exec(u"UPDATE POR1 SET ChatGUID = ?, Lever = 2 WHERE DatarowID = ?"_s, {topic, kStaffOrder12Line1});
        return topic;
    }

    testsupport::ServerFixture srv;
    QString workshopKey, kefuKey;
};

// Instantiates every test in this file once for each database.
ORVANE_ON_BOTH_DATABASES(ChatDocumentStaff);

TEST_P(ChatDocumentStaff, TheServiceUserTakesPartInAnOrdersConversationAndGetsTheWorkshopsQuestion)
{
    const QString topic = u"6C4A7000-0000-4000-8000-000000000007"_s;
    // The demo order 7 gets a topic and Lever 2 before the workshop opens its conversation with
    // the platform.
    srv.exec(u"UPDATE OPOR SET ChatGUID = ?, Lever = 2 WHERE DocEntry = ?"_s, {topic, kStaffOrder7});
    // No platform user is named. The service user is expected to be added regardless.
    const rpc::Record opened = open(workshopKey, topic, kStaffPlatform, QString(), kStaffOrder7);
    const rpc::Table sideA = testsupport::ServerFixture::dataset(opened, 2);
    const QString chat = cell(sideA, u"ChatCropGUID");
    ASSERT_FALSE(chat.isEmpty());
    EXPECT_EQ(cell(sideA, u"CropGUID"), kStaffPlatform);
    const rpc::Table platformMembers = testsupport::ServerFixture::dataset(opened, 3);
    // The platform's side has exactly one member, the service user.
    ASSERT_EQ(platformMembers.rows.size(), 1);
    EXPECT_EQ(cell(platformMembers, u"UserGUID"), kStaffKefu);

    ASSERT_TRUE(send(workshopKey, chat, u"请问什么时候发货？"_s));
    // The service user's poll returns the workshop's message as its only new message.
    const rpc::Record polled = getData(kefuKey, u"HWX_QryMsg"_s, {u"ResultDataset=1"_s});
    const rpc::Table messages = testsupport::ServerFixture::dataset(polled, 1);
    ASSERT_EQ(messages.rows.size(), 1);
    EXPECT_EQ(cell(messages, u"Content"), u"请问什么时候发货？"_s);
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(polled, 2), u"CropGUID"), kStaffWorkshop)
        << "the workshop is the topic's counterpart for the platform";
}

TEST_P(ChatDocumentStaff, ADeliveryNotesConversationWithItsSupplierHasThePlatformAsAThirdParty)
{
    const QString topic = noteTopic();
    // The workshop opens the note's conversation with the supplier, naming the supplier's clerk.
    const rpc::Record opened = open(workshopKey, topic, kStaffSupplier, kStaffClerk, kStaffNote12);
    const QString chat = cell(testsupport::ServerFixture::dataset(opened, 2), u"ChatCropGUID");
    ASSERT_FALSE(chat.isEmpty());
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(opened, 2), u"CropGUID"), kStaffSupplier)
        << "the workshop talks to the supplier";
    // All three companies are sides, even though only the supplier was named as the counterpart.
    EXPECT_EQ(sidesOf(chat), (QStringList{kStaffWorkshop, kStaffSupplier, kStaffPlatform}));
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s, {chat, kStaffKefu}), 1);

    // A reminder about the note still goes to the supplier the workshop talks to there.
    ASSERT_TRUE(getData(workshopKey, u"HWX_HintList"_s,
                        {u"DataAction=6"_s, u"HintCaption=发货单提醒"_s, u"Content=为发货单添加了新的单据图片"_s,
                         u"OrderID="_s + kStaffNote12, u"lever=5"_s, u"HintUser="_s, u"ordertype=1"_s,
                         u"ResultDataset=1"_s})
                    .boolean(u"Result"));
    // The hint is received by the supplier's company, not by the platform that is also a side.
    EXPECT_EQ(srv.scalar(u"SELECT RecvCorpGUID FROM HWXHints WHERE OrderID = ?"_s, {kStaffNote12}).toString(),
              kStaffSupplier);

    ASSERT_TRUE(send(workshopKey, chat, u"减震器收到了"_s));
    // Both the service user and the clerk get the message in their inbox.
    EXPECT_EQ(srv.count(u"HWXInbox"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s, {chat, kStaffKefu}), 1);
    EXPECT_EQ(srv.count(u"HWXInbox"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s, {chat, kStaffClerk}), 1);

    // The service user opens it as its poll names it: by the supplier (the whole order's own conversation is the
    // workshop's), the note is listed.
    const rpc::Record polled = getData(kefuKey, u"HWX_QryMsg"_s, {u"ResultDataset=1"_s});
    // The platform's poll names one topic, and its company is the supplier's.
    const rpc::Table topics = testsupport::ServerFixture::dataset(polled, 2);
    ASSERT_EQ(topics.rows.size(), 1);
    ASSERT_EQ(cell(topics, u"CropGUID"), kStaffSupplier);
    EXPECT_EQ(cell(topics, u"CropShortName"), u"申城汽配城"_s);
    // Opening as the platform, naming the supplier, resolves to the same conversation.
    const rpc::Record atPlatform = open(kefuKey, topic, kStaffSupplier, QString(), QString());
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(atPlatform, 2), u"ChatCropGUID"), chat);
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(atPlatform, 2), u"CropGUID"), kStaffSupplier);
    const rpc::Table documents = testsupport::ServerFixture::dataset(atPlatform, 6);
    // The note is listed once per vehicle, which is two rows in the demo data.
    ASSERT_EQ(documents.rows.size(), 2) << "the note's two vehicles";
    EXPECT_EQ(cell(documents, u"DocNum"),
              srv.scalar(u"SELECT DocNum FROM ODLN WHERE DocEntry = ?"_s, {kStaffNote12}).toString());
    // DocKind 3 marks a delivery note, and 1 an enquiry in the tests below.
    EXPECT_EQ(cell(documents, u"DocKind"), u"3"_s);
}

TEST_P(ChatDocumentStaff, AConversationOpenedBeforeGetsTheStaffAtItsNextOpening)
{
    const QString topic = noteTopic();
    // The first opening names the clerk, like the client's first opening.
    const QString chat = cell(testsupport::ServerFixture::dataset(
                                  open(workshopKey, topic, kStaffSupplier, kStaffClerk, kStaffNote12), 2),
                              u"ChatCropGUID");
    ASSERT_FALSE(chat.isEmpty());
    // As a conversation of an older server: the two companies alone.
    srv.exec(u"DELETE FROM HWXChatMembers WHERE ChatCropGUID = ? AND UserGUID = ?"_s, {chat, kStaffKefu});
    // Removing the platform's side and member rows leaves a conversation of the workshop and the
    // supplier alone.
    srv.exec(u"DELETE FROM HWXChatSides WHERE ChatCropGUID = ? AND CropGUID = ?"_s, {chat, kStaffPlatform});
    // A second opening without a named user restores both the platform's side and the service
    // user.
    open(workshopKey, topic, kStaffSupplier, QString(), kStaffNote12);
    EXPECT_EQ(sidesOf(chat), (QStringList{kStaffWorkshop, kStaffSupplier, kStaffPlatform}));
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s, {chat, kStaffKefu}), 1);
}

// "整单咨询" about an enquiry with the platform: the service user is a member, gets the question in the inbox its
// reminders come from, and opens the conversation with the workshop as counterpart and the enquiry listed.
TEST_P(ChatDocumentStaff, AnEnquirysWholeConsultationWithThePlatformReachesTheServiceUser)
{
    const QString enquiry = u"E1A70000-0000-4000-8000-000000000002"_s;
    // The demo enquiry already carries its topic in OIDD.
    const QString topic = srv.scalar(u"SELECT ChatGUID FROM OIDD WHERE DocEntry = ?"_s, {enquiry}).toString();
    ASSERT_FALSE(topic.isEmpty());
    // The counterpart is the platform itself, so the supplier is not a side here.
    const rpc::Record opened = open(workshopKey, topic, kStaffPlatform, QString(), enquiry);
    const rpc::Table sideA = testsupport::ServerFixture::dataset(opened, 2);
    const QString chat = cell(sideA, u"ChatCropGUID");
    ASSERT_FALSE(chat.isEmpty());
    EXPECT_EQ(cell(sideA, u"CropGUID"), kStaffPlatform);
    // Only two sides: with the platform as the counterpart, no third party is added.
    EXPECT_EQ(sidesOf(chat), (QStringList{kStaffWorkshop, kStaffPlatform}));
    const rpc::Table platformMembers = testsupport::ServerFixture::dataset(opened, 3);
    ASSERT_EQ(platformMembers.rows.size(), 1);
    EXPECT_EQ(cell(platformMembers, u"UserGUID"), kStaffKefu);

    ASSERT_TRUE(send(workshopKey, chat, u"这张询价单的配件能否一起报价？"_s));
    // The question reaches the service user's inbox, and the poll below reads it from there.
    EXPECT_EQ(srv.count(u"HWXInbox"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s, {chat, kStaffKefu}), 1);
    const rpc::Record polled = getData(kefuKey, u"HWX_QryMsg"_s, {u"ResultDataset=1"_s});
    const rpc::Table messages = testsupport::ServerFixture::dataset(polled, 1);
    ASSERT_EQ(messages.rows.size(), 1);
    EXPECT_EQ(cell(messages, u"Content"), u"这张询价单的配件能否一起报价？"_s);
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(polled, 2), u"CropGUID"), kStaffWorkshop);

    // The platform opens the same topic naming the workshop as the counterpart.
    const rpc::Record atPlatform = open(kefuKey, topic, kStaffWorkshop, QString(), QString());
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(atPlatform, 2), u"ChatCropGUID"), chat);
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(atPlatform, 2), u"CropGUID"), kStaffWorkshop);
    const rpc::Table documents = testsupport::ServerFixture::dataset(atPlatform, 6);
    ASSERT_EQ(documents.rows.size(), 1);
    EXPECT_EQ(cell(documents, u"DocEntry"), enquiry);
    // The enquiry is listed as a document of kind 1.
    EXPECT_EQ(cell(documents, u"DocKind"), u"1"_s);
}

// A line's conversation with the supplier who quoted it has the platform reading along, as an order's has.
TEST_P(ChatDocumentStaff, AnEnquiryLinesConversationWithItsSupplierHasThePlatformAsAThirdParty)
{
    const QString topic =
        srv.scalar(u"SELECT ChatGUID FROM OIPD WHERE InquiryID = 'E1A70000-0000-4000-8000-000000000002' "
                   u"AND SerialNo = 1"_s)
            .toString();
    // No order is given. The line's topic alone makes the platform a third side.
    const rpc::Record opened = open(workshopKey, topic, kStaffSupplier, kStaffClerk, QString());
    const QString chat = cell(testsupport::ServerFixture::dataset(opened, 2), u"ChatCropGUID");
    ASSERT_FALSE(chat.isEmpty());
    EXPECT_EQ(sidesOf(chat), (QStringList{kStaffWorkshop, kStaffSupplier, kStaffPlatform}));
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s, {chat, kStaffKefu}), 1);
    // Dataset 6 lists the line's enquiry, which has kind 1.
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(opened, 6), u"DocKind"), u"1"_s);
}

// Each party of a three-party conversation sees both others among the counterpart's members, the party it talks to
// first, each member with its side and company, and itself as its own side; adding a member answers the lists
// alike. Unnamed, the platform's counterpart is the supplier and the supplier's the workshop.
TEST_P(ChatDocumentStaff, EachPartyOfANotesConversationSeesBothOthers)
{
    const QString topic = noteTopic();
    const rpc::Record atWorkshop = open(workshopKey, topic, kStaffSupplier, kStaffClerk, kStaffNote12);
    // The workshop user who is the workshop's side member in the note's conversation.
    const QString workshopUser = server::demo::kWorkshopKeepr;
    // Collects the UserGUID column in row order.
    const auto users = [](const rpc::Table& t) {
        QStringList out;
        for (int row = 0; row < t.rows.size(); ++row)
            out << cell(t, u"UserGUID", row);
        return out;
    };
    // The counterpart's members are listed with the supplier's clerk before the platform's service
    // user.
    EXPECT_EQ(users(testsupport::ServerFixture::dataset(atWorkshop, 3)), (QStringList{kStaffClerk, kStaffKefu}))
        << "the workshop sees the supplier's clerk and the platform's service user";
    // The own side lists only the workshop user.
    EXPECT_EQ(users(testsupport::ServerFixture::dataset(atWorkshop, 5)), QStringList{workshopUser});
    // Each member row is shown as its side's company, looked up in HWXChatSides by
    // ChatCropItemGUID, then "/", then the row's ShortName.
    const auto companies = [&](const rpc::Table& t) {
        QStringList out;
        for (int row = 0; row < t.rows.size(); ++row)
            out << srv.scalar(u"SELECT CropGUID FROM HWXChatSides WHERE ChatCropItemGUID = ?"_s,
                              {cell(t, u"ChatCropItemGUID", row)})
                           .toString()
                       + u'/' + cell(t, u"ShortName", row);
        return out;
    };
    EXPECT_EQ(companies(testsupport::ServerFixture::dataset(atWorkshop, 3)),
              (QStringList{kStaffSupplier + u"/申城汽配城"_s, kStaffPlatform + u"/澄岚平台"_s}));
    EXPECT_EQ(companies(testsupport::ServerFixture::dataset(atWorkshop, 5)),
              QStringList{kStaffWorkshop + u"/青枫示范汽修"_s});
    // Opening as the platform with no company named, or with the supplier named, gives the
    // supplier as the counterpart both times.
    for (const auto& [named, counterpart] : {std::pair{QString(), kStaffSupplier}, {kStaffSupplier, kStaffSupplier}})
        EXPECT_EQ(cell(testsupport::ServerFixture::dataset(open(kefuKey, topic, named, QString(), QString()), 2),
                       u"CropGUID"),
                  counterpart)
            << "the platform opening it named " << named.toStdString();

    // Naming the workshop makes the workshop the counterpart.
    const rpc::Record atPlatform = open(kefuKey, topic, kStaffWorkshop, QString(), QString());
    EXPECT_EQ(cell(testsupport::ServerFixture::dataset(atPlatform, 2), u"CropGUID"), kStaffWorkshop);
    // The workshop's user comes first, then the supplier's clerk.
    EXPECT_EQ(users(testsupport::ServerFixture::dataset(atPlatform, 3)), (QStringList{workshopUser, kStaffClerk}))
        << "the service user sees the workshop and the supplier";
    EXPECT_EQ(users(testsupport::ServerFixture::dataset(atPlatform, 5)), QStringList{kStaffKefu});

    // The workshop's own side item and the counterpart's side item, passed to HWX_ReGetUser as B
    // and A respectively.
    const QString ownSide = cell(testsupport::ServerFixture::dataset(atWorkshop, 4), u"ChatCropItemGUID");
    const QString otherSide = cell(testsupport::ServerFixture::dataset(atWorkshop, 2), u"ChatCropItemGUID");
    // ADDTYPE=1 with no users adds nobody, yet still answers both member lists.
    const rpc::Record regot =
        getData(workshopKey, u"HWX_ReGetUser"_s,
                {u"ChatCropItemGUIDB="_s + ownSide, u"ChatCropItemGUIDA="_s + otherSide, u"DESuserguidCount=0"_s,
                 u"ADDTYPE=1"_s, u"ResultDataset=1"_s});
    // Dataset 0 repeats the counterpart's members and dataset 1 the own members, in the same order
    // as the opening.
    EXPECT_EQ(users(testsupport::ServerFixture::dataset(regot, 0)), (QStringList{kStaffClerk, kStaffKefu}));
    EXPECT_EQ(users(testsupport::ServerFixture::dataset(regot, 1)), QStringList{workshopUser});
}

}  // namespace
