// What an open conversation's pages ask of the real server: the history counted and paged from the oldest, the
// shared files listed and removed by their uploader only, leaving a group (refused for the last own member), a
// member's card for those who share a company or a conversation only, and members added by members only.

#include "platform/core/Guid.h"
#include "tests/server/ChatServerTest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the business requests behind an open conversation's pages: the counted and paged history
// (HWX_ChatMsgListNew), the shared file list and deleting a file, leaving a group (HWX_OutChat), a
// user's card (HWX_GetUserInfo) and adding members (HWX_ReGetUser). The shared fixture provides A
// and a colleague A2 of one company, B of a second company and an outsider of a third. The helper
// open calls HWX_Check, then HWX_NewChat with the topic id the check returned, and keeps the
// conversation id and the ids of both sides. Later requests pass those ids, and tests check the
// results through the answers and through counts of HWXChatMembers.
class ChatPagesTest : public testsupport::ChatServerTest {
protected:
    // Unlike getData, it hands back the reply without checking it, so an error answer does not
    // fail the test where a refusal may come as an error.
    rpc::Reply raw(const QString& key, const QString& business, const QStringList& lines)
    {
        return srv.call(u"/$Business"_s, u"GetData"_s,
                        {{u"BusinessName"_s, business}, {u"Params"_s, lines.join(u"\r\n"_s)}, {u"SessionKey"_s, key}});
    }
    struct Opened {
        QString chat;   // the conversation id
        QString itemA;  // the counterpart's side
        QString itemB;  // the caller's side
    };
    // HWX_Check and HWX_NewChat as the conversation page sends them, with the caller's claims left empty.
    Opened open(const QString& key, const QString& destCorp, int chattype, const QStringList& users)
    {
        const QString topic = guid::newGuidString();
        // Lever=1 here; a Chatto line is added only when users are given, and it names the first
        // of them.
        QStringList check{u"ChatMe="_s,  u"CropGUID="_s, u"DESCropGUID="_s + destCorp, u"Order="_s, u"Lever=1"_s,
                          u"Chattype="_s + QString::number(chattype), u"ChatGUID="_s + topic, u"ResultDataset=1"_s};
        if (!users.isEmpty())
            check << u"Chatto="_s + users.first();
        // The topic id the server answers is used for HWX_NewChat, not the one that was sent.
        const QString topicId = cell(table(getData(key, u"HWX_Check"_s, check), 0), 0, u"ChatGUID");
        QStringList lines{u"chattype="_s + QString::number(chattype), u"Lever=1"_s, u"ChatGUID="_s + topicId,
                          u"OrderCaption=配件群"_s, u"CropGUID="_s, u"DESCropGUID="_s + destCorp, u"addUserCropGUID="_s,
                          u"MYUserGuid="_s, u"UserLever=1"_s, u"DESUserCount="_s + QString::number(users.size()),
                          u"ResultDataset=1"_s};
        // One line DESUserGuidN for each user, counting from 0, as DESUserCount announces.
        for (int i = 0; i < users.size(); ++i)
            lines << u"DESUserGuid"_s + QString::number(i) + u'=' + users[i];
        const rpc::Record r = getData(key, u"HWX_NewChat"_s, lines);
        // Dataset 2 carries the conversation and the counterpart's side, and dataset 4 carries the
        // caller's side.
        return {cell(table(r, 2), 0, u"ChatCropGUID"), cell(table(r, 2), 0, u"ChatCropItemGUID"),
                cell(table(r, 4), 0, u"ChatCropItemGUID")};
    }
    bool send(const QString& key, const QString& chat, const QString& content, const QString& file = {},
              const QString& fileName = {})
    {
        // ChartType=1, unlike chatSendLines; a file id and a file name attach an uploaded file to
        // the message.
        return getData(key, u"HWX_SendMsg"_s,
                       {u"RecGUID="_s, u"SendManGUID="_s, u"ChartType=1"_s, u"AboutID="_s + chat,
                        u"Content="_s + content, u"Picguid="_s, u"GTfileguid="_s + file, u"GTfileName="_s + fileName,
                        u"ChatCropGUID="_s + chat, u"CropGUID="_s, u"ResultDataset=0"_s})
            .boolean(u"Result");
    }
    QString upload(const QString& key, const QString& name)
    {
        const rpc::Reply up = srv.call(u"/$System"_s, u"Upload"_s,
                                       {{u"KindID"_s, u"B58296B9-000B-4147-B8DB-88C4071A7208"_s}, {u"Title"_s, u"BMP"_s},
                                        {u"FileName"_s, name}, {u"PostContent"_s, u"BMP"_s},
                                        {u"FileStream"_s, QByteArray("PK-quote")}, {u"SessionKey"_s, key}});
        // The id of the stored file, which send then attaches to a message.
        return up.result.record().text(u"FileID");
    }
    rpc::Record history(const QString& key, const QString& chat, int top, int max)
    {
        // DataAction=2 pages the rows (MaxNum - TopNum, MaxNum].
        return getData(key, u"HWX_ChatMsgListNew"_s,
                       {u"DataAction=2"_s, u"MyUserGUID="_s, u"ChatCropGUID="_s + chat,
                        u"TopNum="_s + QString::number(top), u"MaxNum="_s + QString::number(max), u"ResultDataset=1"_s});
    }
    QString count(const QString& key, const QString& chat)
    {
        // The claimed user is always A's, whichever key calls, so the refusals below come from the
        // session and not from this claim.
        const rpc::Record r = getData(key, u"HWX_ChatMsgListNew"_s,
                                      {u"DataAction=1"_s, u"MyUserGUID="_s + a.userGuid, u"ChatCropGUID="_s + chat,
                                       u"ResultDataset=1"_s});
        // A refusal returns the marker "refused" instead of an empty count.
        return r.boolean(u"Result") ? cell(table(r, 0), 0, u"CountNum") : u"refused"_s;
    }
    rpc::Record files(const QString& key, const QString& chat)
    {
        return getData(key, u"HWX_FileList"_s, {u"MyUserGUID="_s, u"ChatCropGUID="_s + chat, u"ResultDataset=1"_s});
    }
};

} // namespace

TEST_P(ChatPagesTest, HistoryIsCountedAndPagedFromTheOldestForMembersOnly)
{
    const Opened o = open(keyA, b.corpGuid, 2, {b.userGuid});
    ASSERT_TRUE(guid::isGuidText(o.chat));
    for (int i = 1; i <= 7; ++i)
        ASSERT_TRUE(send(i % 2 ? keyA : keyB, o.chat, u"消息"_s + QString::number(i) + QChar(11) + u"第二行"_s));
    EXPECT_EQ(count(keyA, o.chat), u"7");
    EXPECT_EQ(count(keyB, o.chat), u"7");

    // Rows (MaxNum - TopNum, MaxNum]: the last page of three a page holds the newest.
    const rpc::Table last = table(history(keyB, o.chat, 1, 7), 0);
    ASSERT_EQ(last.rows.size(), 1);
    EXPECT_EQ(cell(last, 0, u"Content"), u"消息7\n第二行");
    // (3, 6]: messages 4 to 6; message 4 is even, so B sent it, and message 5 is odd, so A sent
    // it.
    const rpc::Table middle = table(history(keyB, o.chat, 3, 6), 0);
    ASSERT_EQ(middle.rows.size(), 3);
    EXPECT_EQ(cell(middle, 0, u"Content"), u"消息4\n第二行");
    EXPECT_EQ(cell(middle, 2, u"Content"), u"消息6\n第二行");
    EXPECT_EQ(cell(middle, 0, u"sendmanGUID"), b.userGuid);
    EXPECT_EQ(cell(middle, 1, u"sendmanGUID"), a.userGuid);
    EXPECT_EQ(cell(middle, 1, u"showname"), u"lihua");
    EXPECT_EQ(cell(middle, 1, u"ChatCropGUID"), o.chat);
    EXPECT_EQ(cell(middle, 1, u"CropShortName"),
              srv.scalar(u"SELECT CorpShortName FROM Corps WHERE CorpGUID = ?"_s, {a.corpGuid}).toString());
    for (const char16_t* field : {u"credate", u"picguid", u"GTfileguid", u"GTfileName"})
        EXPECT_GE(middle.fieldIndex(field), 0) << QString::fromUtf16(field).toStdString();

    // Another company, and a colleague who is not a member, read nothing; bad windows are refused.
    EXPECT_EQ(count(keyOut, o.chat), u"refused");
    // A2 shares A's company but is no member.
    EXPECT_EQ(count(keyA2, o.chat), u"refused");
    EXPECT_FALSE(history(keyOut, o.chat, 3, 6).boolean(u"Result"));
    // An empty window, a TopNum above MaxNum and an oversized window are all refused.
    EXPECT_FALSE(history(keyA, o.chat, 0, 6).boolean(u"Result"));
    EXPECT_FALSE(history(keyA, o.chat, 5, 4).boolean(u"Result"));
    EXPECT_FALSE(history(keyA, o.chat, 1000, 1000).boolean(u"Result"));
}

TEST_P(ChatPagesTest, SharedFilesAreListedAndRemovedByTheirUploaderOnly)
{
    const Opened o = open(keyA, b.corpGuid, 2, {b.userGuid});
    const QString fileId = upload(keyA, u"报价单.xlsx"_s);
    ASSERT_TRUE(guid::isGuidText(fileId));
    ASSERT_TRUE(send(keyA, o.chat, u"lihua上传了报价单.xlsx到文件共享"_s, fileId, u"报价单.xlsx"_s));
    ASSERT_TRUE(send(keyB, o.chat, u"收到"_s));

    const rpc::Record seen = files(keyB, o.chat);
    ASSERT_TRUE(seen.boolean(u"Result"));
    const rpc::Table list = table(seen, 0);
    // Only the message that carries a file is listed.
    ASSERT_EQ(list.rows.size(), 1) << "plain messages are no files";
    EXPECT_EQ(cell(list, 0, u"GTfilename"), u"报价单.xlsx");
    EXPECT_EQ(cell(list, 0, u"GTfileguid"), fileId);
    EXPECT_EQ(cell(list, 0, u"showname"), u"lihua");
    EXPECT_EQ(cell(list, 0, u"SendManGUID"), a.userGuid);
    // The file's row id is what HWX_deleteFile takes.
    const QString row = cell(list, 0, u"DataRowID");
    ASSERT_FALSE(row.isEmpty());
    EXPECT_FALSE(files(keyOut, o.chat).boolean(u"Result"));

    auto remove = [&](const QString& key) {
        return getData(key, u"HWX_deleteFile"_s, {u"datarowid="_s + row, u"ResultDataset=0"_s}).boolean(u"Result");
    };
    // A member of the conversation who did not upload the file cannot delete it.
    EXPECT_FALSE(remove(keyB)) << "not the uploader";
    EXPECT_FALSE(remove(keyOut));
    EXPECT_EQ(table(files(keyA, o.chat), 0).rows.size(), 1);
    // A row id followed by more text is refused.
    EXPECT_FALSE(getData(keyA, u"HWX_deleteFile"_s, {u"datarowid=1 OR 1=1"_s, u"ResultDataset=0"_s}).boolean(u"Result"));

    EXPECT_TRUE(remove(keyA));
    EXPECT_TRUE(table(files(keyB, o.chat), 0).rows.isEmpty());
    // Deleting removes the file from the list but keeps both messages in the history.
    EXPECT_EQ(count(keyB, o.chat), u"2") << "the message stays in the history";
}

TEST_P(ChatPagesTest, LeavingAGroupIsRefusedForTheLastOwnMember)
{
    // A group of type 1 within A's own company, with A2 as its second member.
    const Opened o = open(keyA, a.corpGuid, 1, {a2.userGuid});
    ASSERT_TRUE(guid::isGuidText(o.chat));
    // The claimed user is always A2's, so who leaves is decided by the key; the answer is the
    // Result cell of dataset 0, or "refused".
    auto leave = [&](const QString& key, const QString& item) {
        const rpc::Reply r = raw(key, u"HWX_OutChat"_s,
                                 {u"ChatCropItemGUID="_s + item, u"myuserguid="_s + a2.userGuid, u"ResultDataset=1"_s});
        if (r.isError() || !r.result.record().boolean(u"Result"))
            return u"refused"_s;
        return cell(table(r.result.record(), 0), 0, u"Result");
    };
    EXPECT_EQ(leave(keyOut, o.itemB), u"refused");
    // "0" means A left, and A's membership is gone.
    EXPECT_EQ(leave(keyA, o.itemB), u"0");
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s, {o.chat, a.userGuid}), 0);
    EXPECT_EQ(leave(keyA, o.itemB), u"refused") << "no longer a member";
    // A2 is the last member, and the answer "2" refuses the leave: one member remains.
    EXPECT_EQ(leave(keyA2, o.itemB), u"2");
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ?"_s, {o.chat}), 1);

    // A one-to-one chat has no group to leave.
    const Opened single = open(keyB, a.corpGuid, 0, {a.userGuid});
    ASSERT_TRUE(guid::isGuidText(single.chat));
    EXPECT_EQ(leave(keyB, single.itemB), u"refused");
}

TEST_P(ChatPagesTest, CardsAndNewMembersStayWithinCompanyAndConversation)
{
    auto card = [&](const QString& key, const QString& user) {
        return table(getData(key, u"HWX_GetUserInfo"_s, {u"MyUserGuid="_s + user, u"ResultDataset=1"_s}), 0);
    };
    // A and B share no company or conversation yet.
    EXPECT_EQ(card(keyA, b.userGuid).rows.size(), 0) << "nothing shared yet";
    EXPECT_EQ(cell(card(keyA, a2.userGuid), 0, u"showname"), u"wangwu");

    // Once they share this conversation, B's card is visible to A.
    const Opened o = open(keyA, b.corpGuid, 2, {b.userGuid});
    const rpc::Table other = card(keyA, b.userGuid);
    ASSERT_EQ(other.rows.size(), 1);
    EXPECT_EQ(cell(other, 0, u"DocNum"), u"3100000002");
    EXPECT_EQ(cell(other, 0, u"showname"), u"keepr");
    EXPECT_EQ(cell(other, 0, u"Name"),
              srv.scalar(u"SELECT CorpName FROM Corps WHERE CorpGUID = ?"_s, {b.corpGuid}).toString());
    for (const char16_t* field : {u"Mobile1", u"Telephone", u"Address"})
        EXPECT_GE(other.fieldIndex(field), 0);
    // The outsider shares nothing with A.
    EXPECT_EQ(card(keyOut, a.userGuid).rows.size(), 0);

    // Members are added by members only, and only users of the conversation's companies.
    auto regetUsers = [&](const QString& key, const QString& user) {
        return getData(key, u"HWX_ReGetUser"_s,
                       {u"ChatCropItemGUIDB="_s + o.itemB, u"ChatCropItemGUIDA="_s + o.itemA, u"DESuserguidCount=1"_s,
                        u"ADDTYPE=2"_s, u"ResultDataset=1"_s, u"DESuserguid0="_s + user});
    };
    // A2 is no member, so the request is refused and the count stays at A and B.
    EXPECT_FALSE(regetUsers(keyA2, a2.userGuid).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ?"_s, {o.chat}), 2);
    const rpc::Record added = regetUsers(keyA, a2.userGuid);
    ASSERT_TRUE(added.boolean(u"Result"));
    // Dataset 1 lists the caller's side, now A and A2.
    EXPECT_EQ(table(added, 1).rows.size(), 2) << "the own side now has both colleagues";
    // The outsider's user belongs to neither company of the conversation; only the unchanged count
    // of three is checked.
    regetUsers(keyA, outsider.userGuid);
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ?"_s, {o.chat}), 3);
}

ORVANE_ON_BOTH_DATABASES(ChatPagesTest);
