// Conversations of the chat service: topic check and opening, messages sent and polled, read marks, the order
// check, the service staff and the contact list.
//
// - "HWX_Check" finds or creates the conversation of a topic for the caller's company and answers its topic id and
//   conversation id (ChatCropGUID), the key both parties' clients use for it. A one-to-one chat (Chattype 0) with a
//   named user finds the existing conversation of the two users even though the client sends a fresh topic id.
// - "HWX_NewChat" opens it: adds the caller and the named users (each on the side of the user's own company), and
//   the platform's staff to a conversation about an enquiry, an order or a delivery note, and answers both sides
//   with their members and the documents it is about (ChatDocuments.cpp). The counterpart is side A, the caller's
//   company side B; where the platform is a third party, side A is the company the caller named, else the
//   documents' company, and side A's member list holds the members of both other parties.
// - "HWX_ReGetUser" adds members to an open conversation; only its members may. It answers the members as
//   "HWX_NewChat" does.
// - "HWX_SendMsg" stores a message and puts it into the inbox of every other member.
// - "HWX_QryMsg" answers the caller's inbox, in DatarowID order, with the topics of its conversations; nothing new
//   is one indexed read. "HWX_SetDataRowState" removes the inbox rows of a conversation up to a row.

#include "platform/core/Guid.h"
#include "server/FileAccess.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/ChatShared.h"

#include <QSqlQuery>

#include <algorithm>

namespace server::chat {

namespace {

using namespace Qt::StringLiterals;

constexpr int kMaxDestUsers = 50;
constexpr int kMaxMessagesPerPoll = 200;

rpc::Table oneValue(const QString& name, FieldType type, const std::optional<rpc::Value>& value)
{
    rpc::Table t;
    t.fields = {{name, type, type == FieldType::Guid ? 36 : 0}};
    if (value)
        t.rows.append({*value});
    return t;
}

bool companyExists(QSqlDatabase db, const QString& corp)
{
    QSqlQuery q = exec(db, u"SELECT 1 FROM Corps WHERE CorpGUID = ?"_s, {corp});
    return q.next();
}

std::optional<Conversation> oneToOneOf(QSqlDatabase db, const QString& me, const QString& other)
{
    QSqlQuery q = exec(db,
                       u"SELECT c.ChatCropGUID, c.ChatGUID, c.Chattype, c.Lever, c.OrderID, c.Caption FROM HWXChats c "
                       u"JOIN HWXChatMembers a ON a.ChatCropGUID = c.ChatCropGUID AND a.UserGUID = ? "
                       u"JOIN HWXChatMembers b ON b.ChatCropGUID = c.ChatCropGUID AND b.UserGUID = ? "
                       u"WHERE c.Chattype = 0 ORDER BY c.Credate"_s,
                       {me, other});
    if (!q.next())
        return std::nullopt;
    return Conversation{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                        q.value(3).toInt(),    q.value(4).toString(), q.value(5).toString()};
}

struct TopicRequest {
    QString chatGuid;
    int chatType = 0;
    int lever = 0;
    QString order;
    QString caption;
    QString destCorp;
    QStringList destUsers;
};

// The conversation of the topic for the caller, made when the topic has none yet. Nullopt when the topic belongs to
// other companies only, or the counterpart company is unknown.
std::optional<Conversation> findOrCreate(CallContext& c, const TopicRequest& t)
{
    const QString me = c.session.userGuid;
    const QString myCorp = c.session.corpGuid;
    // Two first openings of a topic (or of two users' one-to-one chat, each side with a topic id of its own) meet
    // here: each takes the topic's name, and the pair's, before it looks, so the second finds what the first made.
    WriteTransaction tx(c.db);
    const bool oneToOne = t.chatType == 0 && t.destUsers.size() == 1 && t.destUsers[0] != me;
    if (oneToOne) {
        const QString other = t.destUsers[0];
        lockName(c.db, u"HWXChats/pair/"_s + std::min(me, other) + u'/' + std::max(me, other));
    }
    lockName(c.db, u"HWXChats/topic/"_s + t.chatGuid);
    if (oneToOne)
        if (auto existing = oneToOneOf(c.db, me, t.destUsers[0]))
            return existing;
    if (auto mine = conversationOfTopic(c.db, t.chatGuid, myCorp))
        return mine;
    {
        QSqlQuery other = exec(c.db, u"SELECT 1 FROM HWXChats WHERE ChatGUID = ?"_s, {t.chatGuid});
        if (other.next())
            return std::nullopt;
    }
    const QString dest = t.destCorp.isEmpty() ? myCorp : t.destCorp;
    // The platform is always a counterpart, also where its company has no row on this server.
    if (dest != myCorp && dest != kPlatformCorp && !companyExists(c.db, dest))
        return std::nullopt;
    Conversation conv{newGuid(), t.chatGuid, t.chatType, t.lever, t.order, t.caption};
    exec(c.db, u"INSERT INTO HWXChats (ChatCropGUID, ChatGUID, Chattype, Lever, OrderID, Caption, Credate) "
               u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
         {conv.chatCropGuid, conv.chatGuid, conv.chatType, conv.lever, conv.order, conv.caption, nowText()});
    exec(c.db, u"INSERT INTO HWXChatSides (ChatCropItemGUID, ChatCropGUID, CropGUID) VALUES (?, ?, ?)"_s,
         {newGuid(), conv.chatCropGuid, myCorp});
    if (dest != myCorp)
        exec(c.db, u"INSERT INTO HWXChatSides (ChatCropItemGUID, ChatCropGUID, CropGUID) VALUES (?, ?, ?)"_s,
             {newGuid(), conv.chatCropGuid, dest});
    addMember(c.db, conv.chatCropGuid, me);
    for (const QString& user : t.destUsers)
        addMember(c.db, conv.chatCropGuid, user);
    addDocumentStaff(c.db, c.registry, conv);
    tx.commit();
    return conv;
}

// The common topic lines; false when one of them is malformed.
bool readTopic(const ParamText& p, const QString& typeKey, TopicRequest& t)
{
    t.chatGuid = p.value(u"ChatGUID");
    const auto type = p.integer(typeKey);
    const auto lever = p.integer(u"Lever");
    t.chatType = type ? int(*type) : 0;
    t.lever = lever ? int(*lever) : 0;
    t.order = p.value(u"Order").left(40);
    t.destCorp = p.value(u"DESCropGUID");
    return isTopicId(t.chatGuid) && isGuidOrEmpty(t.destCorp) && (!p.has(typeKey) || type)
           && (!p.has(u"Lever") || lever);
}

rpc::Record check(CallContext& c)
{
    TopicRequest t;
    if (!readTopic(c.params, u"Chattype"_s, t))
        return failReply(kBadInput);
    const QString chatto = c.params.value(u"Chatto");
    if (!isGuidOrEmpty(chatto))
        return failReply(kBadInput);
    if (!chatto.isEmpty())
        t.destUsers << chatto;
    const auto conv = findOrCreate(c, t);
    if (!conv)
        return failReply(kNoRight);
    rpc::Table answer;
    answer.fields = {{u"ChatGUID"_s, FieldType::String, 40}, {u"ChatCropGUID"_s, FieldType::Guid, 36}};
    answer.rows.append({rpc::Value(conv->chatGuid), rpc::Value(conv->chatCropGuid)});
    return okReply({answer});
}

rpc::Table sideRow(CallContext& c, const QString& item)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT s.ChatCropItemGUID, s.ChatCropGUID, co.CorpShortName AS ShortName, s.CropGUID, "
                       u"co.CorpAccount AS DocNum, ch.ChatGUID AS ChatGuid, ch.Lever, ch.OrderID AS \"Order\", "
                       u"ch.Caption FROM HWXChatSides s JOIN HWXChats ch ON ch.ChatCropGUID = s.ChatCropGUID "
                       u"LEFT JOIN Corps co ON co.CorpGUID = s.CropGUID WHERE s.ChatCropItemGUID = ?"_s,
                       {item});
    return tableFromQuery(q, c.registry, kSides);
}

// Member rows: the user, the nickname, the side and the short name of the side's company (the list of a party
// that is neither the caller's nor its counterpart is headed by that name).
const QString kMemberColumns = u"SELECT m.UserGUID, m.userCaption, m.ChatCropItemGUID, "
                               u"COALESCE(co.CorpShortName, '') AS ShortName FROM HWXChatMembers m "
                               u"JOIN HWXChatSides s ON s.ChatCropItemGUID = m.ChatCropItemGUID "
                               u"LEFT JOIN Corps co ON co.CorpGUID = s.CropGUID "_s;

rpc::Table memberRows(CallContext& c, const QString& where, const QVariantList& values)
{
    QSqlQuery q = exec(c.db, kMemberColumns + where, values);
    return tableFromQuery(q, c.registry, kMembers, {{u"ShortName"_s, FieldType::String, 50}});
}

rpc::Table sideMembers(CallContext& c, const QString& item)
{
    return memberRows(c, u"WHERE m.ChatCropItemGUID = ? ORDER BY m.userCaption, m.UserGUID"_s, {item});
}

// The members the caller's counterpart list shows: everyone on a side other than the caller's own, the
// counterpart's side first. Where a third party takes part (the platform beside the workshop and its supplier),
// each party sees both others, each row naming its company. An internal conversation has only the own side, which
// is then listed.
rpc::Table counterpartMembers(CallContext& c, const QString& chat, const QString& counterpartItem,
                              const QString& ownItem)
{
    if (counterpartItem == ownItem)
        return sideMembers(c, ownItem);
    return memberRows(c,
                      u"WHERE m.ChatCropGUID = ? AND m.ChatCropItemGUID <> ? ORDER BY CASE WHEN m.ChatCropItemGUID "
                      u"= ? THEN 0 ELSE 1 END, m.ChatCropItemGUID, m.userCaption, m.UserGUID"_s,
                      {chat, ownItem, counterpartItem});
}

rpc::Record newChat(CallContext& c)
{
    TopicRequest t;
    if (!readTopic(c.params, u"chattype"_s, t))
        return failReply(kBadInput);
    t.caption = c.params.value(u"OrderCaption").left(100);
    const auto count = c.params.integer(u"DESUserCount");
    if (!count || *count < 0 || *count > kMaxDestUsers)
        return failReply(kBadInput);
    for (int i = 0; i < *count; ++i) {
        const QString user = c.params.value(QString(u"DESUserGuid"_s + QString::number(i)));
        if (!guid::isGuidText(user))
            return failReply(kBadInput);
        t.destUsers << user;
    }
    const auto conv = findOrCreate(c, t);
    if (!conv)
        return okReply({oneValue(u"result"_s, FieldType::Integer, rpc::Value(qint64(1)))});
    {
        WriteTransaction tx(c.db);
        addMember(c.db, conv->chatCropGuid, c.session.userGuid);
        for (const QString& user : t.destUsers)
            addMember(c.db, conv->chatCropGuid, user);
        // A conversation opened before the platform took part in its document's conversations gets its staff now.
        addDocumentStaff(c.db, c.registry, *conv);
        if (conv->caption.isEmpty() && !t.caption.isEmpty())
            exec(c.db, u"UPDATE HWXChats SET Caption = ? WHERE ChatCropGUID = ?"_s, {t.caption, conv->chatCropGuid});
        tx.commit();
    }
    QString own;
    {
        QSqlQuery mine = exec(c.db,
                              u"SELECT ChatCropItemGUID FROM HWXChatSides WHERE ChatCropGUID = ? AND CropGUID = ?"_s,
                              {conv->chatCropGuid, c.session.corpGuid});
        if (mine.next())
            own = mine.value(0).toString();
    }
    const auto counterpart = counterpartSide(c.db, c.registry, *conv, c.session.corpGuid, t.destCorp);
    const QString other = counterpart ? counterpart->item : own;
    const TopicDocuments documents = topicDocuments(c.db, c.registry, *conv, true);
    return okReply({oneValue(u"result"_s, FieldType::Integer, rpc::Value(qint64(0))), rpc::Table{},
                    sideRow(c, other), counterpartMembers(c, conv->chatCropGuid, other, own), sideRow(c, own),
                    sideMembers(c, own),
                    documents.documents, documents.lines});
}

// Adds members to an open conversation; answers both sides' members (A first). The two sides must be of one
// conversation the caller's company is a side of.
rpc::Record regetUsers(CallContext& c)
{
    const QString itemA = c.params.value(u"ChatCropItemGUIDA");
    const QString itemB = c.params.value(u"ChatCropItemGUIDB");
    const auto count = c.params.integer(u"DESuserguidCount");
    if (!guid::isGuidText(itemA) || !guid::isGuidText(itemB) || !count || *count < 0 || *count > kMaxDestUsers)
        return failReply(kBadInput);
    QStringList users;
    for (int i = 0; i < *count; ++i) {
        const QString user = c.params.value(QString(u"DESuserguid"_s + QString::number(i)));
        if (!guid::isGuidText(user))
            return failReply(kBadInput);
        users << user;
    }
    QString chat;
    {
        QSqlQuery q = exec(c.db, u"SELECT a.ChatCropGUID FROM HWXChatSides a JOIN HWXChatSides b "
                                 u"ON b.ChatCropGUID = a.ChatCropGUID WHERE a.ChatCropItemGUID = ? "
                                 u"AND b.ChatCropItemGUID = ?"_s,
                           {itemA, itemB});
        if (q.next())
            chat = q.value(0).toString();
    }
    if (chat.isEmpty() || !isSide(c.db, chat, c.session.corpGuid))
        return failReply(kNoRight);
    if (!isMember(c.db, chat, c.session.userGuid))
        return failReply(kNoRight);  // only a member adds members
    WriteTransaction tx(c.db);
    for (const QString& user : users)
        addMember(c.db, chat, user);
    tx.commit();
    return okReply({counterpartMembers(c, chat, itemA, itemB), sideMembers(c, itemB)});
}

rpc::Record sendMessage(CallContext& c)
{
    const QString chat = c.params.value(u"ChatCropGUID");
    const QString content = c.params.text(u"Content");
    const QString pic = c.params.value(u"Picguid");
    const QString file = c.params.value(u"GTfileguid");
    const QString fileName = c.params.value(u"GTfileName").left(200);
    if (!guid::isGuidText(chat) || !isGuidOrEmpty(pic) || !isGuidOrEmpty(file))
        return failReply(kBadInput);
    if (content.trimmed().isEmpty() && pic.isEmpty() && file.isEmpty())
        return failReply(u"请先输入您要发送的内容。"_s);
    if (!isSide(c.db, chat, c.session.corpGuid))
        return failReply(kNoRight);
    WriteTransaction tx(c.db);
    for (const QString& id : {pic, file})
        if (!id.isEmpty())
            if (const QString why = linkFile(c.db, c.registry, c.session, id, kChatFiles, chat); !why.isEmpty())
                return failReply(why);
    addMember(c.db, chat, c.session.userGuid);
    const qint64 row = nextNumber(c.db, u"HWXMessages"_s, [&] {
        QSqlQuery q = exec(c.db, u"SELECT COALESCE(MAX(DatarowID), 0) FROM HWXMessages"_s);
        return q.next() ? q.value(0).toLongLong() : qint64(0);
    });
    exec(c.db, u"INSERT INTO HWXMessages (DatarowID, ChatCropGUID, SendManGUID, CorpGUID, Content, credate, picguid, "
               u"GTfileguid, GTfileName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {row, chat, c.session.userGuid, c.session.corpGuid, content, nowText(), pic, file, fileName});
    QSqlQuery members = exec(c.db, u"SELECT UserGUID FROM HWXChatMembers WHERE ChatCropGUID = ? AND UserGUID <> ?"_s,
                             {chat, c.session.userGuid});
    QStringList receivers;
    while (members.next())
        receivers << members.value(0).toString();
    members.finish();
    for (const QString& user : receivers)
        exec(c.db, u"INSERT INTO HWXInbox (RowID, UserGUID, DatarowID, ChatCropGUID) VALUES (?, ?, ?, ?)"_s,
             {newGuid(), user, row, chat});
    tx.commit();
    return okReply();
}

rpc::Record queryMessages(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT m.DatarowID, m.SendManGUID, COALESCE(NULLIF(u.UserShowName, ''), u.UserName) AS "
                       u"showname, m.ChatCropGUID, m.Content, m.credate, m.picguid, m.GTfileguid, m.GTfileName, "
                       u"co.CorpShortName AS CropShortName FROM HWXInbox i "
                       u"JOIN HWXMessages m ON m.DatarowID = i.DatarowID "
                       u"LEFT JOIN Users u ON u.UserGUID = m.SendManGUID LEFT JOIN Corps co ON co.CorpGUID = m.CorpGUID "
                       u"WHERE i.UserGUID = ? ORDER BY i.DatarowID LIMIT "_s
                           + QString::number(kMaxMessagesPerPoll),
                       {c.session.userGuid});
    rpc::Table messages = tableFromQuery(q, c.registry, kMessages, {{u"CropShortName"_s, FieldType::String, 50}});
    if (messages.rows.isEmpty())
        return okReply({oneValue(u"result"_s, FieldType::Integer, rpc::Value(qint64(1)))});

    const qsizetype chatCol = messages.fieldIndex(u"ChatCropGUID");
    QStringList chats;
    for (const auto& row : messages.rows)
        if (!chats.contains(row[chatCol].toText()))
            chats << row[chatCol].toText();
    rpc::Table topics;
    for (const QString& chat : chats) {
        // The counterpart's side: its company is the topic's destination (the own side in an internal chat).
        const auto conv = conversationById(c.db, chat);
        if (!conv)
            continue;
        const auto counterpart = counterpartSide(c.db, c.registry, *conv, c.session.corpGuid, QString());
        QSqlQuery t = exec(c.db,
                           u"SELECT c.ChatCropGUID, c.Chattype, c.Lever, c.ChatGUID, s.CropGUID, c.OrderID AS "
                           u"\"order\", c.Caption AS caption, co.CorpShortName AS CropShortName FROM HWXChats c "
                           u"JOIN HWXChatSides s ON s.ChatCropGUID = c.ChatCropGUID "
                           u"LEFT JOIN Corps co ON co.CorpGUID = s.CropGUID "
                           u"WHERE c.ChatCropGUID = ? AND s.CropGUID = ?"_s,
                           {chat, counterpart ? counterpart->corp : c.session.corpGuid});
        rpc::Table one = tableFromQuery(t, c.registry, kChats, {{u"CropShortName"_s, FieldType::String, 50}});
        if (topics.fields.isEmpty())
            topics.fields = one.fields;
        topics.rows.append(one.rows);
    }
    rpc::Table more;
    more.fields = topics.fields;
    return okReply({oneValue(u"result"_s, FieldType::Integer, rpc::Value(qint64(0))), messages, topics, more});
}

rpc::Record setRowState(CallContext& c)
{
    const auto last = c.params.integer(u"LastDatarowID");
    const QString chat = c.params.value(u"ChatCropGUID");
    if (!last || !guid::isGuidText(chat))
        return failReply(kBadInput);
    WriteTransaction tx(c.db);
    exec(c.db, u"DELETE FROM HWXInbox WHERE UserGUID = ? AND ChatCropGUID = ? AND DatarowID <= ?"_s,
         {c.session.userGuid, chat, qlonglong(*last)});
    tx.commit();
    return okReply();
}

// 0: the topic may be opened (it is the caller's company's, or new); 1: it belongs to other companies.
rpc::Record checkOrder(CallContext& c)
{
    const QString topic = c.params.value(u"ChatGUID");
    if (!isTopicId(topic))
        return failReply(kBadInput);
    qint64 result = 0;
    if (!conversationOfTopic(c.db, topic, c.session.corpGuid)) {
        QSqlQuery q = exec(c.db, u"SELECT 1 FROM HWXChats WHERE ChatGUID = ?"_s, {topic});
        result = q.next() ? 1 : 0;
    }
    return okReply({oneValue(u"result"_s, FieldType::Integer, rpc::Value(result))});
}

rpc::Record serviceStaff(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT SievID FROM HWXServiceStaff WHERE Kind = ? AND (CorpGUID = ? OR CorpGUID = '') "
                             u"ORDER BY CASE WHEN CorpGUID = '' THEN 1 ELSE 0 END"_s,
                       {c.params.dataAction(), c.session.corpGuid});
    std::optional<rpc::Value> id;
    if (q.next())
        id = rpc::Value(q.value(0).toString());
    return okReply({oneValue(u"SievID"_s, FieldType::Guid, id)});
}

// Dataset0: the company's other users ("1") and, for the main window (DataAction 1), the caller's group chats
// ("2"); Dataset1: the groups they are listed under (the company itself).
rpc::Record contacts(CallContext& c)
{
    const int action = c.params.dataAction();
    rpc::Table people;
    people.fields = {{u"USERTYPE"_s, FieldType::String, 1},     {u"USERGUID"_s, FieldType::Guid, 36},
                     {u"Name"_s, FieldType::String, 50},        {u"ShowName"_s, FieldType::String, 50},
                     {u"state"_s, FieldType::String, 1},        {u"DepID"_s, FieldType::Guid, 36},
                     {u"ChatGUID"_s, FieldType::String, 40},    {u"CropGUID"_s, FieldType::Guid, 36},
                     {u"lever"_s, FieldType::Integer, 0},       {u"Chattype"_s, FieldType::Integer, 0},
                     {u"ChatCropGUID"_s, FieldType::Guid, 36}};
    const QString corp = c.session.corpGuid;
    QSqlQuery u = exec(c.db, u"SELECT UserGUID, UserName, COALESCE(NULLIF(UserShowName, ''), UserName) FROM Users "
                             u"WHERE CorpGUID = ? AND Enabled = 1 AND UserGUID <> ? ORDER BY UserName"_s,
                       {corp, c.session.userGuid});
    while (u.next())
        people.rows.append({rpc::Value(u"1"_s), rpc::Value(u.value(0).toString()), rpc::Value(u.value(1).toString()),
                            rpc::Value(u.value(2).toString()), rpc::Value(u"1"_s), rpc::Value(corp), rpc::Value(),
                            rpc::Value(), rpc::Value(), rpc::Value(), rpc::Value()});
    u.finish();
    if (action == 1) {
        QSqlQuery g = exec(c.db, u"SELECT ch.ChatCropGUID, ch.ChatGUID, ch.Lever, ch.Chattype, ch.Caption FROM HWXChats ch "
                                 u"JOIN HWXChatMembers m ON m.ChatCropGUID = ch.ChatCropGUID AND m.UserGUID = ? "
                                 u"WHERE ch.Chattype = 1 ORDER BY ch.Credate"_s,
                           {c.session.userGuid});
        while (g.next())
            people.rows.append({rpc::Value(u"2"_s), rpc::Value(), rpc::Value(g.value(4).toString()),
                                rpc::Value(g.value(4).toString()), rpc::Value(u"1"_s), rpc::Value(corp),
                                rpc::Value(g.value(1).toString()), rpc::Value(corp),
                                rpc::Value(qint64(g.value(2).toInt())), rpc::Value(qint64(g.value(3).toInt())),
                                rpc::Value(g.value(0).toString())});
    }
    QSqlQuery name = exec(c.db, u"SELECT CorpShortName FROM Corps WHERE CorpGUID = ?"_s, {corp});
    rpc::Table groups;
    groups.fields = {{u"DocEntry"_s, FieldType::Guid, 36}, {u"Name"_s, FieldType::String, 50}};
    if (name.next())
        groups.rows.append({rpc::Value(corp), rpc::Value(name.value(0).toString())});
    return okReply({people, groups});
}

} // namespace

void registerConversations(Registry& r)
{
    r.addBusiness(u"HWX_Check"_s, Registry::AnyAction, &check);
    r.addBusiness(u"HWX_NewChat"_s, Registry::AnyAction, &newChat);
    r.addBusiness(u"HWX_ReGetUser"_s, Registry::AnyAction, &regetUsers);
    r.addBusiness(u"HWX_SendMsg"_s, Registry::AnyAction, &sendMessage);
    r.addBusiness(u"HWX_QryMsg"_s, Registry::AnyAction, &queryMessages);
    r.addBusiness(u"HWX_SetDataRowState"_s, Registry::AnyAction, &setRowState);
    r.addBusiness(u"HWX_CheckOrder"_s, Registry::AnyAction, &checkOrder);
    r.addBusiness(u"HWX_GetZSKF"_s, 1, &serviceStaff);
    r.addBusiness(u"HWX_GetZSKF"_s, 2, &serviceStaff);
    r.addBusiness(u"ChatDoMYclNew"_s, 1, &contacts);
    r.addBusiness(u"ChatDoMYclNew"_s, 2, &contacts);
    registerChatPages(r);
}

} // namespace server::chat
