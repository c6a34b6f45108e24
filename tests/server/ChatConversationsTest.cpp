// The chat service's conversations, messages, read marks, reminders and notices on the real server: one
// conversation id for both parties, messages in DatarowID order with the sender from the session, read marks that
// only move forward, outsiders refused, quoted id lists parsed strictly, a conversation's files served only to its
// companies.

#include "platform/core/Guid.h"
#include "tests/server/ChatServerTest.h"
#include "platform/core/Vocabulary.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// Drives the chat business calls through getData against a running server, once per database. The
// fixture's helpers wrap the client's requests: check opens or finds a conversation and returns
// its id, send posts into it, poll reads the caller's unread messages, and markRead moves the
// caller's read mark. A conversation id from check must exist before send, and each poll's answer
// depends on the sends and read marks before it. The sessions keyA, keyA2, keyB and keyOut, the
// accounts a, a2, b and outsider, srv, and the table and cell helpers come from the included
// ChatServerTest header.
const QString& kPlatform = domain::codes::corpPlatform;

// Each helper turns its arguments into the "Name=value" lines the chat client sends. Only check
// and poll inspect their answers. markRead's effect shows only through later polls.
class ChatConversationsTest : public testsupport::ChatServerTest {
protected:
    // HWX_Check as the client sends it; the conversation id, empty when refused.
    QString check(const QString& key, const QString& myCorp, const QString& destCorp, const QString& topic,
                  int chattype, const QString& chatto = {})
    {
        // ChatMe and Order stay empty, so the conversation is keyed by the two companies, the
        // topic id and the chat type. Lever is fixed at 2 for every check here.
        QStringList lines{u"ChatMe="_s, u"CropGUID="_s + myCorp, u"DESCropGUID="_s + destCorp, u"Order="_s,
                          u"Lever=2"_s, u"Chattype="_s + QString::number(chattype), u"ChatGUID="_s + topic,
                          u"ResultDataset=1"_s};
        // Chatto names the counterpart's user. It is appended only when given, so a party that
        // joins an existing conversation sends no Chatto line at all.
        if (!chatto.isEmpty())
            lines << u"Chatto="_s + chatto;
        // Dataset 1 is requested. Row 0 of dataset 0 carries the conversation id in ChatCropGUID.
        const rpc::Record r = getData(key, u"HWX_Check"_s, lines);
        // A refusal yields an empty string rather than an error, so tests can check for refusal
        // with isEmpty.
        return r.boolean(u"Result") ? cell(table(r, 0), 0, u"ChatCropGUID") : QString();
    }
    // SendManGUID deliberately names the outsider whatever the session is, so the first test can
    // show that the stored sender comes from the session. GTfileName is filled only when a file id
    // is attached.
    bool send(const QString& key, const QString& chat, const QString& content, const QString& file = {})
    {
        return getData(key, u"HWX_SendMsg"_s,
                       {u"RecGUID="_s, u"SendManGUID="_s + outsider.userGuid, u"ChartType=2"_s,
                        u"AboutID="_s + chat, u"Content="_s + content, u"Picguid="_s, u"GTfileguid="_s + file,
                        u"GTfileName="_s + (file.isEmpty() ? QString() : u"报价单.txt"_s), u"ChatCropGUID="_s + chat,
                        u"CropGUID="_s, u"ResultDataset=0"_s})
            .boolean(u"Result");
    }
    // claimedUser goes into MyUserGUID. The tests expect the server to answer for the session's
    // user regardless.
    rpc::Record poll(const QString& key, const QString& claimedUser = {})
    {
        return getData(key, u"HWX_QryMsg"_s,
                       {u"MyUserGUID="_s + claimedUser, u"MyCropGUID="_s, u"ResultDataset=1"_s});
    }
    // No result is checked. The read mark is observed only through the number of messages later
    // polls return.
    void markRead(const QString& key, const QString& chat, qint64 upTo)
    {
        getData(key, u"HWX_SetDataRowState"_s,
                {u"LastDatarowID="_s + QString::number(upTo), u"MyUserGuid="_s, u"ChatCropGUID="_s + chat,
                 u"ResultDataset=0"_s});
    }
};

} // namespace

// Both parties must reach one conversation id, whichever side opens it.
TEST_P(ChatConversationsTest, BothPartiesShareOneConversationAndMessagesArriveInOrder)
{
    // A fixed topic id, distinct from the other tests' topics.
    const QString topic = u"D7C1E0AA-1111-4222-8333-444455556666"_s;
    // Side A opens the conversation with chat type 2, naming B's user as the counterpart.
    const QString chat = check(keyA, a.corpGuid, b.corpGuid, topic, 2, b.userGuid);
    ASSERT_TRUE(guid::isGuidText(chat));
    // B asks with the companies swapped and no Chatto, and must be answered with A's conversation
    // id.
    EXPECT_EQ(check(keyB, b.corpGuid, a.corpGuid, topic, 2), chat) << "the counterpart meets the same conversation";

    ASSERT_TRUE(send(keyA, chat, u"第一条"_s));
    // QChar(11) is a vertical tab. The content is read back with each one turned into a newline.
    ASSERT_TRUE(send(keyA, chat, u"第二条"_s + QChar(11) + u"两行"_s + QChar(11)));

    // The poll answers the caller's own messages whoever the parameters name.
    const rpc::Record r = poll(keyB, a.userGuid);
    ASSERT_TRUE(r.boolean(u"Result"));
    // In the poll's dataset 0, result "0" means there are new messages and "1" means there are
    // none.
    EXPECT_EQ(cell(table(r, 0), 0, u"result"), u"0");
    const rpc::Table msgs = table(r, 1);
    ASSERT_EQ(msgs.rows.size(), 2);
    // The first message sent must have the smaller DatarowID, which is the order the read marks
    // rely on.
    EXPECT_LT(msgs.rows[0][msgs.fieldIndex(u"DatarowID")].toInteger(), msgs.rows[1][msgs.fieldIndex(u"DatarowID")].toInteger());
    EXPECT_EQ(cell(msgs, 0, u"Content"), u"第一条");
    EXPECT_EQ(cell(msgs, 1, u"Content"), u"第二条\n两行\n");
    EXPECT_EQ(cell(msgs, 0, u"SendManGUID"), a.userGuid) << "the sender is the session's user, not the one named";
    EXPECT_EQ(cell(msgs, 0, u"ChatCropGUID"), chat);
    // CropShortName is the sending company's CorpShortName, looked up directly in Corps for
    // comparison.
    EXPECT_EQ(cell(msgs, 0, u"CropShortName"), srv.scalar(u"SELECT CorpShortName FROM Corps WHERE CorpGUID = ?"_s, {a.corpGuid}).toString());
    // Dataset 2 lists one row per topic the new messages belong to.
    const rpc::Table topics = table(r, 2);
    ASSERT_EQ(topics.rows.size(), 1);
    EXPECT_EQ(cell(topics, 0, u"ChatGUID"), topic);
    EXPECT_EQ(cell(topics, 0, u"CropGUID"), a.corpGuid) << "the topic's company is the counterpart's";
    EXPECT_EQ(cell(topics, 0, u"Lever"), u"2");

    // The sender's own poll has nothing new.
    EXPECT_EQ(cell(table(poll(keyA), 0), 0, u"result"), u"1");

    // Read marks move forward only.
    const qint64 first = msgs.rows[0][msgs.fieldIndex(u"DatarowID")].toInteger();
    // Marking up to the first DatarowID leaves only the second message unread.
    markRead(keyB, chat, first);
    EXPECT_EQ(table(poll(keyB), 1).rows.size(), 1);
    // A mark of 0 would move backwards. It is ignored, so one message is still unread.
    markRead(keyB, chat, 0);
    EXPECT_EQ(table(poll(keyB), 1).rows.size(), 1);
    // first + 1000 lies beyond the second message's DatarowID only if the two ids are less than
    // 1000 apart, which the test assumes. With such a mark every message counts as read.
    markRead(keyB, chat, first + 1000);
    EXPECT_EQ(cell(table(poll(keyB), 0), 0, u"result"), u"1");
}

// The outsider's company is neither party of the conversation A opens with B.
TEST_P(ChatConversationsTest, OutsidersAreRefusedAndStoreNothing)
{
    const QString topic = u"D7C1E0AA-1111-4222-8333-444455557777"_s;
    const QString chat = check(keyA, a.corpGuid, b.corpGuid, topic, 2, b.userGuid);
    // The outsider's attempts below are made against this existing conversation id.
    ASSERT_FALSE(chat.isEmpty());

    // Asking for the same topic from the outsider's company yields no conversation id.
    EXPECT_TRUE(check(keyOut, outsider.corpGuid, a.corpGuid, topic, 2).isEmpty());
    // The outsider cannot post with the real conversation id either. No message table row exists
    // at all afterwards, because no one else has sent yet.
    EXPECT_FALSE(send(keyOut, chat, u"插话"_s));
    EXPECT_EQ(srv.count(u"HWXMessages"_s), 0);
    // HWX_CheckOrder answers result "1" to the outsider and "0" to A for the same topic.
    const rpc::Record order = getData(keyOut, u"HWX_CheckOrder"_s, {u"lever=2"_s, u"ChatGUID="_s + topic, u"ResultDataset=1"_s});
    EXPECT_EQ(cell(table(order, 0), 0, u"result"), u"1");
    EXPECT_EQ(cell(table(getData(keyA, u"HWX_CheckOrder"_s, {u"lever=2"_s, u"ChatGUID="_s + topic, u"ResultDataset=1"_s}), 0), 0,
                   u"result"),
              u"0");
    // A user of another company cannot be pulled into the conversation.
    const rpc::Record opened = getData(keyA, u"HWX_NewChat"_s,
                                       {u"chattype=2"_s, u"Lever=2"_s, u"ChatGUID="_s + topic, u"OrderCaption=P-1"_s,
                                        u"CropGUID="_s, u"DESCropGUID="_s + b.corpGuid, u"addUserCropGUID="_s,
                                        u"MYUserGuid="_s, u"UserLever=1"_s, u"DESUserCount=1"_s, u"ResultDataset=1"_s,
                                        u"DESUserGuid0="_s + outsider.userGuid});
    // Opening succeeds with result "0" even though the outsider named in DESUserGuid0 is left out.
    EXPECT_EQ(cell(table(opened, 0), 0, u"result"), u"0");
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"UserGUID = ?"_s, {outsider.userGuid}), 0);
    // Dataset 2 is the counterpart's side and dataset 4 the caller's own side. Both point to the
    // conversation id that check returned.
    EXPECT_EQ(cell(table(opened, 2), 0, u"CropGUID"), b.corpGuid) << "side A is the counterpart";
    EXPECT_EQ(cell(table(opened, 4), 0, u"CropGUID"), a.corpGuid);
    EXPECT_EQ(cell(table(opened, 2), 0, u"ChatCropGUID"), chat);

    // Members are added to an open conversation only by its companies, and only users of its companies.
    const QString itemA = cell(table(opened, 2), 0, u"ChatCropItemGUID");
    // itemA is the counterpart's side item and itemB the caller's own side item. They are passed
    // to HWX_ReGetUser under those names.
    const QString itemB = cell(table(opened, 4), 0, u"ChatCropItemGUID");
    // With ADDTYPE=2 the listed users are added to a side. Exactly one user is given per call.
    auto reget = [&](const QString& key, const QString& user) {
        return getData(key, u"HWX_ReGetUser"_s,
                       {u"ChatCropItemGUIDB="_s + itemB, u"ChatCropItemGUIDA="_s + itemA, u"DESuserguidCount=1"_s,
                        u"ADDTYPE=2"_s, u"ResultDataset=1"_s, u"DESuserguid0="_s + user});
    };
    // The outsider's own session is refused outright.
    EXPECT_FALSE(reget(keyOut, outsider.userGuid).boolean(u"Result"));
    const rpc::Record added = reget(keyA, a2.userGuid);
    ASSERT_TRUE(added.boolean(u"Result"));
    // Dataset 1 of the answer lists the own side's members. After the colleague is added that is
    // two users.
    EXPECT_EQ(table(added, 1).rows.size(), 2) << "the own side: the caller and the colleague";
    // A's session naming the outsider is not checked for a result. Only the member table shows
    // that nothing was stored.
    reget(keyA, outsider.userGuid);
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"UserGUID = ?"_s, {outsider.userGuid}), 0);
}

// Enquiries and purchase orders linked by ChatGUID to the topic are listed in datasets 6
// (documents) and 7 (their lines) of HWX_NewChat.
TEST_P(ChatConversationsTest, ADocumentTopicAnswersItsCompaniesEnquiriesWithTheirLines)
{
    const QString topic = u"D7C1E0AA-2222-4222-8333-444455558888"_s;
    const QString enquiry = u"E1A70000-0000-4000-8000-00000000C001"_s;
    const QString foreign = u"E1A70000-0000-4000-8000-00000000C002"_s;
    const QString status = u"9A0B0000-0000-4000-8000-000000000011"_s;
    // pending is stored as the enquiry's InqStats, and is expected back as the STATUS of both the
    // document and its lines.
    const QString& pending = domain::codes::pstPending;  // the processing state
    // A's enquiry under the topic. Its CarTypeName is answered as the document's Name.
    srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, ChatGUID, Status, InqStats, CarTypeName, Credate) "
             u"VALUES (?, ?, 'XJ0001', ?, ?, ?, '朗行 2013款 1.6L', '2026-12-01 10:00:00')"_s,
             {enquiry, a.corpGuid, topic, status, pending});
    // An outsider's enquiry under the same topic id is not the conversation's.
    srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, ChatGUID, Status, CarTypeName, Credate) "
             u"VALUES (?, ?, 'XJ0002', ?, ?, '别家', '2026-12-01 10:00:00')"_s,
             {foreign, outsider.corpGuid, topic, status});
    // A part of the catalogue is stored without its name, as the wizard stores it.
    const QString catalogued = u"C7A10000-0000-4000-8000-00000000C0C1"_s;
    // The catalogue row holds the name that an OIPD line without PartName is shown with.
    srv.exec(u"INSERT INTO PartCatalogue (DocEntry, Name) VALUES (?, '机油滤清器')"_s, {catalogued});
    // Incremented inside the loop, so the two lines get SerialNo 1 and 2.
    int serial = 0;
    // The first line has its own PartName. The second stores NULL, so its name must come from the
    // catalogue through KQPartID. Both lines point at that same catalogue row.
    for (const auto& [line, part, num] : {std::tuple{u"E1A70000-0000-4000-8000-00000000D001"_s, u"前刹车片"_s, 2},
                                          std::tuple{u"E1A70000-0000-4000-8000-00000000D002"_s, QString(), 1}})
        srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, PartName, KQPartID, SerialNo, Num, Status, "
                 u"InqStats) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {line, a.corpGuid, enquiry, part.isEmpty() ? QVariant() : QVariant(part), catalogued, ++serial, num,
                  status, pending});
    // The outsider's line belongs to the outsider's enquiry and must not appear among the lines.
    srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, PartName, SerialNo, Num, Status) "
             u"VALUES ('E1A70000-0000-4000-8000-00000000D003', ?, ?, '别家配件', 1, 1, ?)"_s,
             {outsider.corpGuid, foreign, status});

    // Lever=11 with the enquiry's topic, and no counterpart users to add.
    const rpc::Record opened = getData(keyA, u"HWX_NewChat"_s,
                                       {u"chattype=2"_s, u"Lever=11"_s, u"ChatGUID="_s + topic, u"OrderCaption=XJ0001"_s,
                                        u"CropGUID="_s, u"DESCropGUID="_s + b.corpGuid, u"addUserCropGUID="_s,
                                        u"MYUserGuid="_s, u"UserLever=1"_s, u"DESUserCount=0"_s, u"ResultDataset=1"_s});
    ASSERT_EQ(cell(table(opened, 0), 0, u"result"), u"0");
    // Only A's enquiry is listed. The outsider's enquiry shares the ChatGUID but not a company of
    // the conversation.
    const rpc::Table docs = table(opened, 6);
    ASSERT_EQ(docs.rows.size(), 1);
    EXPECT_EQ(cell(docs, 0, u"DocEntry"), enquiry);
    EXPECT_EQ(cell(docs, 0, u"Name"), u"朗行 2013款 1.6L"_s);
    EXPECT_EQ(cell(docs, 0, u"DocNum"), u"XJ0001"_s);
    EXPECT_EQ(cell(docs, 0, u"STATUS"), pending);
    const rpc::Table lines = table(opened, 7);
    // Exactly the two lines of A's enquiry, in SerialNo order, without the outsider's line.
    ASSERT_EQ(lines.rows.size(), 2);
    EXPECT_EQ(cell(lines, 0, u"Name"), u"前刹车片"_s);
    EXPECT_EQ(cell(lines, 0, u"InquiryID"), enquiry);
    // Num is compared numerically, since the column may come back as a decimal.
    EXPECT_EQ(lines.rows[0][lines.fieldIndex(u"Num")].toDouble(), 2.0);
    // The unnamed line is answered with the catalogue's name.
    EXPECT_EQ(cell(lines, 1, u"Name"), u"机油滤清器"_s);
    EXPECT_EQ(cell(lines, 1, u"STATUS"), pending);

    // A purchase order's conversation lists the order and its lines, by the order's topic or a line's, once per
    // vehicle.
    const QString orderTopic = u"D7C1E0AA-2222-4222-8333-444455559999"_s;
    const QString order = u"D0C70000-0000-4000-8000-00000000C001"_s;
    const QString& confirmed = domain::codes::pstConfirmed;
    const QString& stockReady = domain::codes::pstStockReady;
    // Replaces the topic's 36th character with "0". For example, a topic ending "8888" gives a
    // line topic ending "8880", so it is a different id from the enquiry's topic.
    const QString lineTopic = QString(topic.left(35) + u"0"_s);
    // The order's own state is confirmed. Its lines refer to the enquiry, whose vehicle they are
    // grouped under.
    srv.exec(u"INSERT INTO OPOR (DocEntry, CorpGUID, DocNum, ChatGUID, Status, PchStats, Credate) "
             u"VALUES (?, ?, 'CG0001', ?, ?, ?, '2026-12-02 10:00:00')"_s,
             {order, a.corpGuid, orderTopic, status, confirmed});
    srv.exec(u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, SerialNo, InquiryID, PartName, Num, PchStats) "
             u"VALUES ('D0C70001-0000-4000-8000-00000000C001', ?, ?, 1, ?, '前刹车片', 2, '')"_s,
             {a.corpGuid, order, enquiry});
    srv.exec(u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, SerialNo, InquiryID, PartName, Num, PchStats, ChatGUID) "
             u"VALUES ('D0C70001-0000-4000-8000-00000000C002', ?, ?, 2, ?, '机油滤清器', 1, ?, ?)"_s,
             {a.corpGuid, order, enquiry, stockReady, lineTopic});
    for (const QString& orderOrLine : {orderTopic, lineTopic}) {
        const rpc::Record byOrder = getData(keyA, u"HWX_NewChat"_s,
                                            {u"chattype=2"_s, u"Lever=2"_s, u"ChatGUID="_s + orderOrLine,
                                             u"OrderCaption=CG0001"_s, u"CropGUID="_s, u"DESCropGUID="_s + b.corpGuid,
                                             u"addUserCropGUID="_s, u"MYUserGuid="_s, u"UserLever=1"_s,
                                             u"DESUserCount=0"_s, u"ResultDataset=1"_s});
        // Both lines belong to one vehicle, the enquiry's, so one document row is expected.
        const rpc::Table orderDocs = table(byOrder, 6);
        ASSERT_EQ(orderDocs.rows.size(), 1) << orderOrLine.toStdString();
        // The order's one vehicle: its parts are listed under its row.
        const QString vehicle = cell(orderDocs, 0, u"DocEntry");
        // Only the vehicle row's form is fixed, not its value. The lines are matched to it below.
        EXPECT_TRUE(guid::isGuidText(vehicle)) << vehicle.toStdString();
        EXPECT_EQ(cell(orderDocs, 0, u"DocNum"), u"CG0001"_s);
        // The vehicle's name is the CarTypeName of the enquiry the order lines point to.
        EXPECT_EQ(cell(orderDocs, 0, u"Name"), u"朗行 2013款 1.6L"_s);
        EXPECT_EQ(cell(orderDocs, 0, u"STATUS"), confirmed);
        const rpc::Table orderLines = table(byOrder, 7);
        ASSERT_EQ(orderLines.rows.size(), 2);
        // Each line's InquiryID is the vehicle row's DocEntry, which ties the lines to their row.
        EXPECT_EQ(cell(orderLines, 0, u"InquiryID"), vehicle);
        EXPECT_EQ(cell(orderLines, 1, u"InquiryID"), vehicle);
        EXPECT_EQ(cell(orderLines, 0, u"Name"), u"前刹车片"_s);
        EXPECT_EQ(cell(orderLines, 0, u"STATUS"), confirmed) << "the order's state until the line has its own";
        EXPECT_EQ(cell(orderLines, 1, u"STATUS"), stockReady);
    }

    // A topic without documents still answers both tables, with their columns.
    const rpc::Record plain = getData(keyA, u"HWX_NewChat"_s,
                                      {u"chattype=2"_s, u"Lever=10"_s, u"ChatGUID="_s + guid::newGuidString(),
                                       u"OrderCaption="_s, u"CropGUID="_s, u"DESCropGUID="_s + b.corpGuid,
                                       u"addUserCropGUID="_s, u"MYUserGuid="_s, u"UserLever=1"_s, u"DESUserCount=0"_s,
                                       u"ResultDataset=1"_s});
    // A fresh topic id with no documents answers an empty dataset 6.
    EXPECT_TRUE(table(plain, 6).rows.isEmpty());
    // Dataset 7 keeps its five columns even without rows.
    EXPECT_EQ(table(plain, 7).fields.size(), 5);
}

// Chat type 0 within one company is a conversation between two users, found by the pair rather
// than by the topic id.
TEST_P(ChatConversationsTest, OneToOneChatIsFoundAgainWithAFreshTopicId)
{
    const QString first = check(keyA, a.corpGuid, a.corpGuid, guid::newGuidString(), 0, a2.userGuid);
    ASSERT_FALSE(first.isEmpty());
    // A second fresh topic id from A naming a2 returns the first conversation.
    EXPECT_EQ(check(keyA, a.corpGuid, a.corpGuid, guid::newGuidString(), 0, a2.userGuid), first);
    // Likewise when a2 opens it naming A.
    EXPECT_EQ(check(keyA2, a.corpGuid, a.corpGuid, guid::newGuidString(), 0, a.userGuid), first);
    // The complaints topic id is 35 characters and still a topic id.
    EXPECT_FALSE(check(keyA, a.corpGuid, a.corpGuid, a.userGuid.mid(1), 2).isEmpty());
    // A topic id that does not have the form of one is refused with an empty answer.
    EXPECT_TRUE(check(keyA, a.corpGuid, a.corpGuid, u"x' OR '1'='1"_s, 2).isEmpty());
}

TEST_P(ChatConversationsTest, ConversationFilesAreServedToItsCompaniesOnly)
{
    // A conversation between A and B about a fresh topic. Its file should reach only those two
    // companies.
    const QString chat = check(keyA, a.corpGuid, b.corpGuid, guid::newGuidString(), 2, b.userGuid);
    // The file is uploaded through the system service with A's session, and its FileID is read
    // from the answer.
    const rpc::Reply up = srv.call(u"/$System"_s, u"Upload"_s,
                                   {{u"KindID"_s, u"B58296B9-000B-4147-B8DB-88C4071A7208"_s}, {u"Title"_s, u"报价单"_s},
                                    {u"FileName"_s, u"报价单.txt"_s}, {u"PostContent"_s, u""_s},
                                    {u"FileStream"_s, QByteArray("quote")}, {u"SessionKey"_s, keyA}});
    const QString fileId = up.result.record().text(u"FileID");
    ASSERT_TRUE(guid::isGuidText(fileId));
    // The message carries only the file id, with empty content.
    ASSERT_TRUE(send(keyA, chat, QString(), fileId));
    // Each download uses the given session. Only the Result flag is compared.
    auto download = [&](const QString& key) {
        return srv.call(u"/$System"_s, u"Download"_s, {{u"FileID"_s, fileId}, {u"SessionKey"_s, key}})
            .result.record()
            .boolean(u"Result");
    };
    // B, the other company of the conversation, may download A's file.
    EXPECT_TRUE(download(keyB));
    // The outsider may not.
    EXPECT_FALSE(download(keyOut));
}

// A platform account is built by hand: it is created as an ordinary account, and then its company
// and user are moved to the platform's company id.
TEST_P(ChatConversationsTest, RemindersReachTheCounterpartAndOnlyTheOwnAreMarkedRead)
{
    const QString platformUser = srv.addAccount(u"7304815926"_s, u"kefu"_s, u"Pw-9a"_s).userGuid;
    // The company row is found by its account number, because its CorpGUID is the value being
    // replaced.
    srv.exec(u"UPDATE Corps SET CorpGUID = ? WHERE CorpAccount = '7304815926'"_s, {kPlatform});
    srv.exec(u"UPDATE Users SET CorpGUID = ? WHERE UserGUID = ?"_s, {kPlatform, platformUser});
    // The login must use the moved company id.
    const QString keyP = srv.login({kPlatform, u"7304815926"_s, platformUser, u"kefu"_s, u"Pw-9a"_s});
    ASSERT_FALSE(keyP.isEmpty());

    // DataAction=6 stores a reminder about OrderID. The server picks the receiver, which the tests
    // observe by polling.
    auto remind = [&](const QString& key, const QString& order) {
        return getData(key, u"HWX_HintList"_s,
                       {u"DataAction=6"_s, u"HintCaption=采购单提醒"_s, u"Content=向您提交了采购单"_s,
                        u"OrderID="_s + order, u"lever=2"_s, u"HintUser="_s, u"ordertype=1"_s, u"ResultDataset=1"_s})
            .boolean(u"Result");
    };
    // DataAction=3 lists the caller's unread reminders in dataset 0.
    auto reminders = [&](const QString& key) {
        return table(getData(key, u"HWX_MsgHint"_s, {u"DataAction=3"_s, u"MyUserGUID="_s, u"ResultDataset=1"_s}), 0);
    };
    // No conversation about the order: the platform is told.
    ASSERT_TRUE(remind(keyA, guid::newGuidString()));
    // An order with a conversation: its other side is told.
    const QString order = guid::newGuidString();
    // An order with a conversation: HWX_Check with Order set opens one between A and B about that
    // order.
    ASSERT_FALSE(getData(keyA, u"HWX_Check"_s,
                         {u"ChatMe="_s, u"CropGUID="_s, u"DESCropGUID="_s + b.corpGuid, u"Order="_s + order,
                          u"Lever=2"_s, u"Chattype=2"_s, u"ChatGUID="_s + guid::newGuidString(), u"ResultDataset=1"_s})
                     .isEmpty());
    // This second reminder is about an order that has a conversation, so it goes to that
    // conversation's other side.
    ASSERT_TRUE(remind(keyA, order));

    // The platform holds exactly the reminder about the order without a conversation.
    const rpc::Table forPlatform = reminders(keyP);
    ASSERT_EQ(forPlatform.rows.size(), 1);
    EXPECT_EQ(cell(forPlatform, 0, u"Content"), u"向您提交了采购单");
    EXPECT_EQ(cell(forPlatform, 0, u"OrderType"), u"1");
    const rpc::Table forB = reminders(keyB);
    ASSERT_EQ(forB.rows.size(), 1);
    // The sender sees none of its own reminders.
    EXPECT_EQ(reminders(keyA).rows.size(), 0);

    // GID identifies the platform's reminder. The lists below are built from it.
    const QString gid = cell(forPlatform, 0, u"GID");
    struct Case {
        const char* name;
        QString list;
    };
    // Each entry differs from the accepted form, a single-quoted upper-case GID: no quotes, an
    // injected condition, lower case, and a trailing empty item.
    const Case malformed[] = {
        {"unquoted", gid},
        {"injected", u"'"_s + gid + u"') OR ('1'='1"_s},
        {"lower_case", u"'"_s + gid.toLower() + u"'"_s},
        {"empty_item", u"'"_s + gid + u"',"_s},
    };
    // SCOPED_TRACE names the case in any failure message.
    for (const Case& c : malformed) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(getData(keyP, u"HWX_MsgHint"_s, {u"DataAction=2"_s, u"datarowid="_s + c.list, u"ResultDataset=0"_s})
                         .boolean(u"Result"));
    }
    // None of the malformed lists marked anything.
    EXPECT_EQ(reminders(keyP).rows.size(), 1);
    // Another user's reminder is not marked by naming it.
    getData(keyB, u"HWX_MsgHint"_s, {u"DataAction=2"_s, u"datarowid='"_s + gid + u"'"_s, u"ResultDataset=0"_s});
    EXPECT_EQ(reminders(keyP).rows.size(), 1);
    // The well-formed list from the reminder's own receiver succeeds.
    EXPECT_TRUE(getData(keyP, u"HWX_MsgHint"_s, {u"DataAction=2"_s, u"datarowid='"_s + gid + u"'"_s, u"ResultDataset=0"_s})
                    .boolean(u"Result"));
    // The platform's reminder is now read, while B's is untouched.
    EXPECT_EQ(reminders(keyP).rows.size(), 0);
    EXPECT_EQ(reminders(keyB).rows.size(), 1);
}

TEST_P(ChatConversationsTest, ServiceStaffAndContacts)
{
    // One service staff row of kind 1 naming B's user, with an empty CorpGUID.
    srv.exec(u"INSERT INTO HWXServiceStaff (RowID, CorpGUID, Kind, SievID) VALUES (?, '', 1, ?)"_s,
             {guid::newGuidString(), b.userGuid});
    // HWX_GetZSKF with DataAction as the kind. Row 0's SievID is empty when no row matches.
    auto staff = [&](int kind) {
        return cell(table(getData(keyA, u"HWX_GetZSKF"_s,
                                  {u"DataAction="_s + QString::number(kind), u"Crop="_s, u"ResultDataset=1"_s}),
                          0),
                    0, u"SievID");
    };
    EXPECT_EQ(staff(1), b.userGuid);
    // No kind 2 row exists, so the answer is empty.
    EXPECT_EQ(staff(2), u"");

    // DataAction=2 of ChatDoMYclNew lists contacts in dataset 0.
    const rpc::Record r = getData(keyA, u"ChatDoMYclNew"_s, {u"ChatCorpGUID="_s, u"ResultDataset=1"_s, u"DataAction=2"_s});
    const rpc::Table people = table(r, 0);
    ASSERT_EQ(people.rows.size(), 1) << "the caller's colleagues, not the caller, not other companies";
    EXPECT_EQ(cell(people, 0, u"USERGUID"), a2.userGuid);
    // USERTYPE "1" is expected for the colleague.
    EXPECT_EQ(cell(people, 0, u"USERTYPE"), u"1");
    // The second dataset holds exactly one row as well.
    EXPECT_EQ(table(r, 1).rows.size(), 1);
}

// Instantiates every test above once for each database.
ORVANE_ON_BOTH_DATABASES(ChatConversationsTest);
