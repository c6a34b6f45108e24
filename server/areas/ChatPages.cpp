// What the information pages and the send panel of an open conversation ask: a member's card, leaving a group,
// the shared files (listed and removed) and the message history page by page.
//
// Every call works for the session's user only: ids of users or companies the client names about itself are
// ignored, a conversation is read only by its members, a shared file is removed only by the member who shared it,
// and a card is shown only of a user the caller shares a company or a conversation with.

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/ChatShared.h"

#include <QSqlQuery>

namespace server::chat {

namespace {

using namespace Qt::StringLiterals;

// The shared files taken off a conversation's list by their uploader: the message stays in the history.
const QString kRemovedFiles = u"HWXRemovedFiles"_s;
// The largest history page a call may ask for (the client asks 50).
constexpr int kMaxPageRows = 200;

rpc::Table resultTable(qint64 result)
{
    rpc::Table t;
    t.fields = {{u"Result"_s, FieldType::Integer, 0}};
    t.rows.append({rpc::Value(result)});
    return t;
}

// The conversation named by the call when the caller is one of its members; empty otherwise.
QString pageMemberConversation(CallContext& c)
{
    const QString chat = c.params.value(u"ChatCropGUID");
    if (!guid::isGuidText(chat) || !isMember(c.db, chat, c.session.userGuid)
        || !isSide(c.db, chat, c.session.corpGuid))
        return {};
    return chat;
}

// The card of a chat member ("HWX_GetUserInfo"): MyUserGuid names the member, not the caller. An empty table for a
// user the caller shares neither a company nor a conversation with.
rpc::Record userInfo(CallContext& c)
{
    const QString user = c.params.value(u"MyUserGuid");
    if (!guid::isGuidText(user))
        return failReply(kBadInput);
    QSqlQuery q = exec(c.db,
                       u"SELECT c.CorpAccount AS DocNum, COALESCE(NULLIF(u.UserShowName, ''), u.UserName) AS showname, "
                       u"COALESCE(b.Mobile, '') AS Mobile1, COALESCE(b.Telephone, '') AS Telephone, "
                       u"COALESCE(b.Name, c.CorpName) AS Name, COALESCE(b.District2, '') || COALESCE(b.District3, '') "
                       u"|| COALESCE(b.District4, '') AS Address FROM Users u JOIN Corps c ON c.CorpGUID = u.CorpGUID "
                       u"LEFT JOIN BCPL b ON b.DocEntry = u.CorpGUID WHERE u.UserGUID = ? AND u.Enabled = 1 AND "
                       u"(u.CorpGUID = ? OR EXISTS (SELECT 1 FROM HWXChatMembers a JOIN HWXChatMembers m "
                       u"ON m.ChatCropGUID = a.ChatCropGUID WHERE a.UserGUID = ? AND m.UserGUID = u.UserGUID))"_s,
                       {user, c.session.corpGuid, c.session.userGuid});
    return okReply({tableFromQuery(q, c.registry, {},
                                   {{u"DocNum"_s, FieldType::String, 10},
                                    {u"showname"_s, FieldType::String, 50},
                                    {u"Mobile1"_s, FieldType::String, 20},
                                    {u"Telephone"_s, FieldType::String, 20},
                                    {u"Name"_s, FieldType::String, 100},
                                    {u"Address"_s, FieldType::String, 150}})});
}

// Leaves a group ("HWX_OutChat"): ChatCropItemGUID is the caller's own side. Dataset0.Result 2 when the caller is
// the last member of that side (a side without members could not be answered), 0 when the caller left.
rpc::Record outChat(CallContext& c)
{
    const QString item = c.params.value(u"ChatCropItemGUID");
    if (!guid::isGuidText(item))
        return failReply(kBadInput);
    // Members of one side leaving at once each count the others: the side's row is locked first, so the count
    // each decides on is the one left by those before it, and the last member always stays.
    WriteTransaction tx(c.db);
    QString chat;
    {
        QSqlQuery q = exec(c.db,
                           u"SELECT ChatCropGUID FROM HWXChatSides WHERE ChatCropItemGUID = ? AND CropGUID = ?"_s
                               + forUpdate(c.db),
                           {item, c.session.corpGuid});
        if (q.next())
            chat = q.value(0).toString();
    }
    if (chat.isEmpty() || !isMember(c.db, chat, c.session.userGuid))
        return failReply(kNoRight);
    const auto conv = conversationById(c.db, chat);
    if (!conv || conv->chatType == 0)
        return failReply(kBadInput);  // a one-to-one chat has no group to leave
    QSqlQuery count = exec(c.db, u"SELECT COUNT(*) FROM HWXChatMembers WHERE ChatCropItemGUID = ?"_s, {item});
    const qint64 members = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    if (members <= 1)
        return okReply({resultTable(2)});
    QSqlQuery left = exec(c.db, u"DELETE FROM HWXChatMembers WHERE ChatCropGUID = ? AND UserGUID = ?"_s,
                          {chat, c.session.userGuid});
    if (left.numRowsAffected() != 1)
        return failReply(kNoRight);
    exec(c.db, u"DELETE FROM HWXInbox WHERE ChatCropGUID = ? AND UserGUID = ?"_s, {chat, c.session.userGuid});
    tx.commit();
    return okReply({resultTable(0)});
}

// The files shared in a conversation ("HWX_FileList"), oldest first, without those their uploader removed.
rpc::Record fileList(CallContext& c)
{
    const QString chat = pageMemberConversation(c);
    if (chat.isEmpty())
        return failReply(kNoRight);
    QSqlQuery q = exec(c.db,
                       u"SELECT m.DatarowID AS DataRowID, m.GTfileName AS GTfilename, m.GTfileguid, "
                       u"COALESCE(NULLIF(u.UserShowName, ''), u.UserName, '') AS showname, m.SendManGUID "
                       u"FROM HWXMessages m LEFT JOIN Users u ON u.UserGUID = m.SendManGUID "
                       u"WHERE m.ChatCropGUID = ? AND m.GTfileguid <> '' AND NOT EXISTS "
                       u"(SELECT 1 FROM HWXRemovedFiles r WHERE r.DatarowID = m.DatarowID) ORDER BY m.DatarowID"_s,
                       {chat});
    return okReply({tableFromQuery(q, c.registry, kMessages,
                                   {{u"DataRowID"_s, FieldType::LargeInt, 0},
                                    {u"GTfilename"_s, FieldType::String, 200},
                                    {u"showname"_s, FieldType::String, 50}})});
}

// Removes a shared file from its conversation's list ("HWX_deleteFile"): only the member who shared it may.
rpc::Record deleteFile(CallContext& c)
{
    const auto row = c.params.integer(u"datarowid");
    if (!row || *row <= 0)
        return failReply(kBadInput);
    QSqlQuery q = exec(c.db, u"SELECT ChatCropGUID, SendManGUID, GTfileguid FROM HWXMessages WHERE DatarowID = ?"_s,
                       {qlonglong(*row)});
    if (!q.next() || q.value(1).toString() != c.session.userGuid || q.value(2).toString().isEmpty())
        return failReply(u"您只能删除自己上传的文件。"_s);
    const QString chat = q.value(0).toString();
    q.finish();
    if (!isMember(c.db, chat, c.session.userGuid))
        return failReply(kNoRight);
    WriteTransaction tx(c.db);
    exec(c.db, u"INSERT INTO HWXRemovedFiles (DatarowID, UserGUID, Credate) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {qlonglong(*row), c.session.userGuid, nowText()});
    tx.commit();
    return okReply();
}

// The message history of a conversation ("HWX_ChatMsgListNew"): DataAction 1 counts the messages, 2 answers the
// rows numbered (MaxNum - TopNum, MaxNum] from the oldest, so the last page holds the newest.
rpc::Record messageList(CallContext& c)
{
    const QString chat = pageMemberConversation(c);
    if (chat.isEmpty())
        return failReply(kNoRight);
    if (c.params.dataAction() == 1) {
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) FROM HWXMessages WHERE ChatCropGUID = ?"_s, {chat});
        rpc::Table t;
        t.fields = {{u"CountNum"_s, FieldType::Integer, 0}};
        t.rows.append({rpc::Value(q.next() ? q.value(0).toLongLong() : qint64(0))});
        return okReply({t});
    }
    const auto top = c.params.integer(u"TopNum");
    const auto max = c.params.integer(u"MaxNum");
    if (!top || !max || *top < 1 || *top > kMaxPageRows || *max < *top)
        return failReply(kBadInput);
    QSqlQuery q = exec(c.db,
                       u"SELECT m.SendManGUID AS sendmanGUID, COALESCE(NULLIF(u.UserShowName, ''), u.UserName, '') "
                       u"AS showname, m.ChatCropGUID, m.Content, m.credate, m.picguid, m.GTfileguid, m.GTfileName, "
                       u"COALESCE(co.CorpShortName, '') AS CropShortName FROM "_s
                           + messagesOfPage(u"m"_s)
                           + u" LEFT JOIN Users u ON u.UserGUID = m.SendManGUID LEFT JOIN Corps co "
                             u"ON co.CorpGUID = m.CorpGUID ORDER BY m.DatarowID"_s,
                       {chat, qlonglong(*top), qlonglong(*max - *top)});
    return okReply({tableFromQuery(q, c.registry, kMessages,
                                   {{u"showname"_s, FieldType::String, 50},
                                    {u"CropShortName"_s, FieldType::String, 50}})});
}

} // namespace

void registerChatPages(Registry& r)
{
    r.addTable({kRemovedFiles,
                {{u"DatarowID"_s, FieldType::LargeInt, 0},
                 {u"UserGUID"_s, FieldType::Guid, 36},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"DatarowID"_s,
                {},
                {}});
    r.addBusiness(u"HWX_GetUserInfo"_s, Registry::AnyAction, &userInfo);
    r.addBusiness(u"HWX_OutChat"_s, Registry::AnyAction, &outChat);
    r.addBusiness(u"HWX_FileList"_s, Registry::AnyAction, &fileList);
    r.addBusiness(u"HWX_deleteFile"_s, Registry::AnyAction, &deleteFile);
    r.addBusiness(u"HWX_ChatMsgListNew"_s, 1, &messageList);
    r.addBusiness(u"HWX_ChatMsgListNew"_s, 2, &messageList);
}

} // namespace server::chat
