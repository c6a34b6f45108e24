// The chat service's tables and the lookups its businesses share; the businesses themselves are in
// ChatConversations.cpp (topics, messages, contacts, service staff), ChatDocuments.cpp (what a document topic is
// about, the platform's part in it), ChatHints.cpp (reminders and notices) and ChatHistory.cpp (the history
// window's searches and pages).
//
// Decisions this area makes:
// - Sender company and user come from the session, never from the call; every conversation id the client names is
//   checked to be one the caller's company is a side of.
// - Topic ids are not required to be GUIDs (the complaints topic is a user id without its first character).
// - A conversation's pictures and files are served only to its side companies.

#include "platform/core/Guid.h"
#include "server/FileAccess.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/Areas.h"
#include "server/areas/ChatShared.h"

#include <QSqlQuery>

namespace server {

using namespace Qt::StringLiterals;

namespace chat {

bool isTopicId(const QString& text)
{
    if (text.isEmpty() || text.size() > 40)
        return false;
    for (QChar ch : text)
        if (ch.unicode() <= 32 || ch == u'\'' || ch == u'"')
            return false;
    return true;
}

bool isGuidOrEmpty(const QString& text)
{
    return text.isEmpty() || guid::isGuidText(text);
}

namespace {
std::optional<Conversation> readConversation(QSqlQuery& q)
{
    if (!q.next())
        return std::nullopt;
    return Conversation{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                        q.value(3).toInt(),    q.value(4).toString(), q.value(5).toString()};
}
} // namespace

std::optional<Conversation> conversationById(QSqlDatabase db, const QString& chatCropGuid)
{
    QSqlQuery q = exec(db, u"SELECT ChatCropGUID, ChatGUID, Chattype, Lever, OrderID, Caption FROM HWXChats "
                           u"WHERE ChatCropGUID = ?"_s,
                       {chatCropGuid});
    return readConversation(q);
}

std::optional<Conversation> conversationOfTopic(QSqlDatabase db, const QString& chatGuid, const QString& corpGuid)
{
    QSqlQuery q = exec(db, u"SELECT c.ChatCropGUID, c.ChatGUID, c.Chattype, c.Lever, c.OrderID, c.Caption "
                           u"FROM HWXChats c JOIN HWXChatSides s ON s.ChatCropGUID = c.ChatCropGUID "
                           u"WHERE c.ChatGUID = ? AND s.CropGUID = ? ORDER BY c.Credate"_s,
                       {chatGuid, corpGuid});
    return readConversation(q);
}

bool isSide(QSqlDatabase db, const QString& chatCropGuid, const QString& corpGuid)
{
    QSqlQuery q = exec(db, u"SELECT 1 FROM HWXChatSides WHERE ChatCropGUID = ? AND CropGUID = ?"_s,
                       {chatCropGuid, corpGuid});
    return q.next();
}

bool isMember(QSqlDatabase db, const QString& chatCropGuid, const QString& userGuid)
{
    QSqlQuery q = exec(db, u"SELECT 1 FROM HWXChatMembers WHERE ChatCropGUID = ? AND UserGUID = ?"_s,
                       {chatCropGuid, userGuid});
    return q.next();
}

QString companyOfUser(QSqlDatabase db, const QString& userGuid)
{
    if (!guid::isGuidText(userGuid))
        return {};
    QSqlQuery q = exec(db, u"SELECT CorpGUID FROM Users WHERE UserGUID = ? AND Enabled = 1"_s, {userGuid});
    return q.next() ? q.value(0).toString() : QString();
}

bool addMember(QSqlDatabase db, const QString& chatCropGuid, const QString& userGuid)
{
    const QString corp = companyOfUser(db, userGuid);
    if (corp.isEmpty())
        return false;
    QSqlQuery side = exec(db, u"SELECT ChatCropItemGUID FROM HWXChatSides WHERE ChatCropGUID = ? AND CropGUID = ?"_s,
                          {chatCropGuid, corp});
    if (!side.next())
        return false;
    const QString item = side.value(0).toString();
    side.finish();
    exec(db,
         u"INSERT INTO HWXChatMembers (RowID, ChatCropGUID, ChatCropItemGUID, UserGUID, userCaption) "
         u"SELECT ?, ?, ?, u.UserGUID, COALESCE(NULLIF(u.UserShowName, ''), u.UserName) FROM Users u "
         u"WHERE u.UserGUID = ? ON CONFLICT DO NOTHING"_s,
         {newGuid(), chatCropGuid, item, userGuid});
    return true;
}

QString messagesOfPage(const QString& alias)
{
    return lists::pageOfRows(u"HWXMessages"_s, alias, u"DatarowID"_s, alias + u".ChatCropGUID = ?"_s,
                             u"ORDER BY "_s + alias + u".DatarowID"_s);
}

} // namespace chat

void registerChatArea(Registry& r)
{
    using namespace chat;
    const auto G = FieldType::Guid;
    const auto S = FieldType::String;
    const auto I = FieldType::Integer;
    const auto L = FieldType::LargeInt;
    const auto DT = FieldType::DateTime;
    r.addTable({kChats,
                {{u"ChatCropGUID"_s, G, 36},
                 {u"ChatGUID"_s, S, 40},
                 {u"Chattype"_s, I, 0},
                 {u"Lever"_s, I, 0},
                 {u"OrderID"_s, S, 40},
                 {u"Caption"_s, S, 100},
                 {u"Credate"_s, DT, 0}},
                u"ChatCropGUID"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_HWXChats_ChatGUID ON HWXChats (ChatGUID)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_HWXChats_OrderID ON HWXChats (OrderID)"_s}});
    r.addTable({kSides,
                {{u"ChatCropItemGUID"_s, G, 36},
                 {u"ChatCropGUID"_s, G, 36},
                 {u"CropGUID"_s, G, 36}},
                u"ChatCropItemGUID"_s,
                u"CropGUID"_s,
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_HWXChatSides ON HWXChatSides (ChatCropGUID, CropGUID)"_s}});
    r.addTable({kMembers,
                {{u"RowID"_s, G, 36},
                 {u"ChatCropGUID"_s, G, 36},
                 {u"ChatCropItemGUID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"userCaption"_s, S, 50}},
                u"RowID"_s,
                {},
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_HWXChatMembers ON HWXChatMembers (ChatCropGUID, UserGUID)"_s,
                 // A user's conversations, found in the index alone (the history window's search starts from them).
                 u"DROP INDEX IF EXISTS IX_HWXChatMembers_User"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_HWXChatMembers_UserChat ON HWXChatMembers (UserGUID, ChatCropGUID)"_s,
                 // The members on one company's side of a conversation.
                 u"CREATE INDEX IF NOT EXISTS IX_HWXChatMembers_Side ON HWXChatMembers (ChatCropItemGUID)"_s}});
    r.addTable({kMessages,
                {{u"DatarowID"_s, L, 0},
                 {u"ChatCropGUID"_s, G, 36},
                 {u"SendManGUID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"Content"_s, FieldType::Memo, 0},
                 {u"credate"_s, DT, 0},
                 {u"picguid"_s, S, 36},
                 {u"GTfileguid"_s, S, 36},
                 {u"GTfileName"_s, S, 200}},
                u"DatarowID"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_HWXMessages_Chat ON HWXMessages (ChatCropGUID, DatarowID)"_s,
                 // A conversation's messages of a range of days (the history window searches today's by default),
                 // without reading its older ones.
                 u"CREATE INDEX IF NOT EXISTS IX_HWXMessages_ChatDate ON HWXMessages (ChatCropGUID, credate, "
                 u"DatarowID)"_s}});
    r.addTable({kInbox,
                {{u"RowID"_s, G, 36}, {u"UserGUID"_s, G, 36}, {u"DatarowID"_s, L, 0}, {u"ChatCropGUID"_s, G, 36}},
                u"RowID"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_HWXInbox_User ON HWXInbox (UserGUID, DatarowID)"_s}});
    // One row per reminder or notice. DatarowState: 0 not yet read, 1 read (the receivers' own state is kept in
    // their inbox rows). RecvCorpGUID: the company told; HintKind: 3 an order reminder, 1 a notice.
    r.addTable({kHints,
                {{u"DataRowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"HintCaption"_s, S, 50},
                 {u"Content"_s, FieldType::Memo, 0},
                 {u"OrderID"_s, G, 36},
                 {u"lever"_s, I, 0},
                 {u"HintUser"_s, S, 50},
                 {u"ordertype"_s, I, 0},
                 {u"DatarowState"_s, I, 0},
                 {u"Credate"_s, DT, 0},
                 {u"RecvCorpGUID"_s, G, 36},
                 {u"HintKind"_s, I, 0}},
                u"DataRowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_HWXHints_OrderID ON HWXHints (OrderID)"_s,
                 // The kind of a notice found in the index alone, as the history window reads it for every notice
                 // of a range of days it counts or pages.
                 u"CREATE INDEX IF NOT EXISTS IX_HWXHints_Caption ON HWXHints (DataRowID, HintCaption)"_s}});
    r.addTable({kHintInbox,
                {{u"GID"_s, G, 36},
                 {u"DataRowID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"Kind"_s, I, 0},
                 {u"DatarowState"_s, I, 0},
                 {u"Credate"_s, DT, 0}},
                u"GID"_s,
                {},
                {// The unread notices or reminders of a user, in the order they came (each poll reads them): only
                 // those, however many the user has read.
                 u"DROP INDEX IF EXISTS IX_HWXHintInbox_User"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_HWXHintInbox_Unread ON HWXHintInbox (UserGUID, Kind, DatarowState, "
                 u"Credate, GID)"_s,
                 // What a user received, by date: the history window counts and pages it in this order out of a
                 // range of days, however many years came before (the kind is read on the notice's own row).
                 u"CREATE INDEX IF NOT EXISTS IX_HWXHintInbox_Received ON HWXHintInbox (UserGUID, Credate, GID, "
                 u"DataRowID)"_s}});
    // Who answers a company's service chats: CorpGUID empty for every company without a row of its own.
    r.addTable({kServiceStaff,
                {{u"RowID"_s, G, 36}, {u"CorpGUID"_s, S, 36}, {u"Kind"_s, I, 0}, {u"SievID"_s, G, 36}},
                u"RowID"_s,
                {},
                {}});
    r.addFileLinkKind(kChatFiles, [](QSqlDatabase& db, const QString& chatCropGuid, const QString& corp) {
        return isSide(db, chatCropGuid, corp);
    });
    registerConversations(r);
    registerHints(r);
    registerHistory(r);
    r.addDemoSeed(&seedChatDemo);
}

} // namespace server
