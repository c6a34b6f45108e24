// The history window's business "HWX_MsgListNew": the caller's conversations and their messages page by page,
// and the notices and reminders the caller received, by kind, page by page.
//
// - 1 searches the conversations the caller is a member of that have messages in the date range (and, when given,
//   a message holding the content text; a topic text filters the topics' captions). 2 counts the messages of one
//   of them, 3 answers one page of them. Messages are numbered oldest first, so the last page is the newest.
// - 4 searches the kinds (captions) of what the caller received in the date range, 5 counts those of one kind,
//   6 answers one page of them, numbered oldest first.
// - Search texts are bound as LIKE patterns with their wildcards escaped; dates must read "yyyy-MM-dd" (an empty
//   one sets no bound); a page is at most kMaxPage rows. The conversation must be one the caller is a member of.

#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/ChatShared.h"
#include "server/SqlLike.h"

#include <QDate>
#include <QSqlQuery>

namespace server::chat {

namespace {

using namespace Qt::StringLiterals;

constexpr int kMaxPage = 200;

// The search conditions both searches share.
struct Search {
    QString caption;  // LIKE pattern, empty: any
    QString content;  // LIKE pattern, empty: any
    QString from;     // wire date-time, empty: no bound
    QString to;       // wire date-time (exclusive), empty: no bound
};

std::optional<QString> dayStart(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    const QDate day = QDate::fromString(text.trimmed(), u"yyyy-MM-dd"_s);
    if (!day.isValid())
        return std::nullopt;
    return day.toString(u"yyyy-MM-dd"_s) + u"T00:00:00.000"_s;
}

std::optional<Search> searchOf(const ParamText& p)
{
    const std::optional<QString> from = dayStart(p.value(u"Fromdate"));
    const std::optional<QString> to = dayStart(p.value(u"Todate"));
    if (!from || !to)
        return std::nullopt;
    Search s;
    const QString caption = p.value(u"SechCaption").trimmed();
    const QString content = p.value(u"SechContent").trimmed();
    if (!caption.isEmpty())
        s.caption = likeContains(caption);
    if (!content.isEmpty())
        s.content = likeContains(content);
    s.from = *from;
    s.to = *to;
    return s;
}

// " AND column >= ? AND column < ? AND text LIKE ?" for the conditions that are set, their values appended.
QString conditions(const Search& s, const QString& dateColumn, const QString& contentColumn, QVariantList& values)
{
    QString sql;
    if (!s.from.isEmpty()) {
        sql += u" AND "_s + dateColumn + u" >= ?"_s;
        values << s.from;
    }
    if (!s.to.isEmpty()) {
        sql += u" AND "_s + dateColumn + u" < ?"_s;
        values << s.to;
    }
    if (!s.content.isEmpty()) {
        sql += u" AND "_s + likeMatch(contentColumn);
        values << s.content;
    }
    return sql;
}

struct PageWindow {
    int top = 0;
    int max = 0;
};

std::optional<PageWindow> pageOf(const ParamText& p)
{
    const std::optional<qint64> top = p.integer(u"TopNum");
    const std::optional<qint64> max = p.integer(u"MaxNum");
    if (!top || !max || *top < 1 || *top > kMaxPage || *max < *top || *max > 100000000)
        return std::nullopt;
    return PageWindow{int(*top), int(*max)};
}

rpc::Table countTable(qint64 count)
{
    rpc::Table t;
    t.fields = {{u"CountNum"_s, FieldType::Integer, 0}};
    t.rows.append({rpc::Value(count)});
    return t;
}

bool isMember(QSqlDatabase db, const QString& chatCropGuid, const QString& userGuid)
{
    QSqlQuery q = exec(db, u"SELECT 1 FROM HWXChatMembers WHERE ChatCropGUID = ? AND UserGUID = ?"_s,
                       {chatCropGuid, userGuid});
    return q.next();
}

// What the topic list shows for a conversation: its caption, else the other company, else the other members.
QString aboutCaption(QSqlDatabase db, const Conversation& chat, const QString& myCorp, const QString& me,
                     QString& counterpart)
{
    QSqlQuery other = exec(db, u"SELECT s.CropGUID, COALESCE(c.CorpShortName, '') FROM HWXChatSides s "
                               u"LEFT JOIN Corps c ON c.CorpGUID = s.CropGUID "
                               u"WHERE s.ChatCropGUID = ? AND s.CropGUID <> ?"_s,
                         {chat.chatCropGuid, myCorp});
    QString otherName;
    counterpart = myCorp;
    if (other.next()) {
        counterpart = other.value(0).toString();
        otherName = other.value(1).toString();
    }
    other.finish();
    if (!chat.caption.trimmed().isEmpty())
        return otherName.isEmpty() ? chat.caption : otherName + u":"_s + chat.caption;
    if (!otherName.isEmpty())
        return otherName;
    QSqlQuery members = exec(db, u"SELECT userCaption FROM HWXChatMembers WHERE ChatCropGUID = ? AND UserGUID <> ? "
                                 u"ORDER BY userCaption"_s,
                             {chat.chatCropGuid, me});
    QStringList names;
    while (members.next())
        names << members.value(0).toString();
    return names.join(u"、"_s);
}

// 1: the caller's conversations with messages matching the search, newest activity first.
rpc::Record searchTopics(CallContext& c)
{
    const std::optional<Search> s = searchOf(c.params);
    if (!s)
        return failReply(kBadInput);
    QVariantList values{c.session.userGuid};
    const QString where = conditions(*s, u"msg.credate"_s, u"msg.Content"_s, values);
    // From the caller's memberships to the messages of each conversation in the date range; the conversations
    // themselves are read only for those found.
    QSqlQuery q = exec(c.db,
                       u"SELECT ch.ChatCropGUID, ch.ChatGUID, ch.Chattype, ch.Lever, ch.OrderID, ch.Caption, "
                       u"found.LastRow FROM (SELECT msg.ChatCropGUID, MAX(msg.DatarowID) AS LastRow "
                       u"FROM HWXChatMembers m JOIN HWXMessages msg ON msg.ChatCropGUID = m.ChatCropGUID "
                       u"WHERE m.UserGUID = ?"_s
                           + where
                           + u" GROUP BY msg.ChatCropGUID) found JOIN HWXChats ch ON ch.ChatCropGUID = "
                             u"found.ChatCropGUID ORDER BY found.LastRow DESC"_s,
                       values);
    QList<Conversation> chats;
    while (q.next())
        chats.append(Conversation{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                                  q.value(3).toInt(), q.value(4).toString(), q.value(5).toString()});
    q.finish();

    rpc::Table t;
    t.fields = {{u"ChatGUID"_s, FieldType::String, 40},  {u"CropGUID"_s, FieldType::Guid, 36},
                {u"Chattype"_s, FieldType::Integer, 0},  {u"lever"_s, FieldType::Integer, 0},
                {u"ChatCropGUID"_s, FieldType::Guid, 36}, {u"aboutCaption"_s, FieldType::String, 200}};
    const QString captionNeedle = c.params.value(u"SechCaption").trimmed();
    for (const Conversation& chat : chats) {
        QString counterpart;
        const QString caption = aboutCaption(c.db, chat, c.session.corpGuid, c.session.userGuid, counterpart);
        if (!captionNeedle.isEmpty() && !caption.contains(captionNeedle, Qt::CaseInsensitive))
            continue;
        t.rows.append({rpc::Value(chat.chatGuid), rpc::Value(counterpart), rpc::Value(qint64(chat.chatType)),
                       rpc::Value(qint64(chat.lever)), rpc::Value(chat.chatCropGuid), rpc::Value(caption)});
    }
    return okReply({t});
}

std::optional<QString> memberConversation(CallContext& c)
{
    const QString chat = c.params.value(u"NowChatCropGUID");
    if (!isGuidOrEmpty(chat) || chat.isEmpty() || !isMember(c.db, chat, c.session.userGuid))
        return std::nullopt;
    return chat;
}

// 2: the number of messages of a conversation.
rpc::Record countMessages(CallContext& c)
{
    const std::optional<QString> chat = memberConversation(c);
    if (!chat)
        return failReply(kNoRight);
    QSqlQuery q = exec(c.db, u"SELECT COUNT(*) FROM HWXMessages WHERE ChatCropGUID = ?"_s, {*chat});
    return okReply({countTable(q.next() ? q.value(0).toLongLong() : 0)});
}

// 3: the messages numbered (MaxNum - TopNum, MaxNum], oldest first.
rpc::Record messagePage(CallContext& c)
{
    const std::optional<QString> chat = memberConversation(c);
    if (!chat)
        return failReply(kNoRight);
    const std::optional<PageWindow> page = pageOf(c.params);
    if (!page)
        return failReply(kBadInput);
    QSqlQuery q = exec(c.db,
                       u"SELECT msg.SendManGUID AS sendmanGUID, "
                       u"COALESCE(NULLIF(u.UserShowName, ''), u.UserName, '') AS showname, msg.ChatCropGUID, "
                       u"msg.Content, msg.credate, COALESCE(msg.picguid, '') AS picguid, "
                       u"COALESCE(msg.GTfileguid, '') AS GTfileguid, COALESCE(msg.GTfileName, '') AS GTfileName, "
                       u"COALESCE(co.CorpShortName, '') AS ShortName FROM "_s
                           + messagesOfPage(u"msg"_s)
                           + u" LEFT JOIN Users u ON u.UserGUID = msg.SendManGUID "
                             u"LEFT JOIN Corps co ON co.CorpGUID = msg.CorpGUID ORDER BY msg.DatarowID"_s,
                       {*chat, page->top, page->max - page->top});
    return okReply({tableFromQuery(q, c.registry, kMessages,
                                   {{u"showname"_s, FieldType::String, 50},
                                    {u"ShortName"_s, FieldType::String, 50}})});
}

// The caller's received notices and reminders matching the search, as SQL after "FROM": the values go to `values`.
QString receivedRows(CallContext& c, const Search& s, QVariantList& values)
{
    values << c.session.userGuid;
    QString sql = u"HWXHintInbox i JOIN HWXHints h ON h.DataRowID = i.DataRowID WHERE i.UserGUID = ?"_s
        + conditions(s, u"i.Credate"_s, u"h.Content"_s, values);
    if (!s.caption.isEmpty()) {
        sql += u" AND "_s + likeMatch(u"h.HintCaption"_s);
        values << s.caption;
    }
    return sql;
}

// 4: the kinds of what the caller received.
rpc::Record searchNoticeKinds(CallContext& c)
{
    const std::optional<Search> s = searchOf(c.params);
    if (!s)
        return failReply(kBadInput);
    QVariantList values;
    const QString from = receivedRows(c, *s, values);
    QSqlQuery q = exec(c.db, u"SELECT DISTINCT h.HintCaption FROM "_s + from + u" ORDER BY h.HintCaption"_s, values);
    return okReply({tableFromQuery(q, c.registry, kHints)});
}

// 5: how many of one kind.
rpc::Record countNotices(CallContext& c)
{
    const std::optional<Search> s = searchOf(c.params);
    if (!s)
        return failReply(kBadInput);
    QVariantList values;
    const QString from = receivedRows(c, *s, values) + u" AND h.HintCaption = ?"_s;
    values << c.params.value(u"NowHintID");
    QSqlQuery q = exec(c.db, u"SELECT COUNT(*) FROM "_s + from, values);
    return okReply({countTable(q.next() ? q.value(0).toLongLong() : 0)});
}

// 6: one page of one kind, oldest first.
rpc::Record noticePage(CallContext& c)
{
    const std::optional<Search> s = searchOf(c.params);
    const std::optional<PageWindow> page = pageOf(c.params);
    if (!s || !page)
        return failReply(kBadInput);
    QVariantList values;
    const QString from = receivedRows(c, *s, values) + u" AND h.HintCaption = ?"_s;
    values << c.params.value(u"NowHintID") << page->top << page->max - page->top;
    QSqlQuery q = exec(c.db,
                       u"SELECT CASE WHEN i.DatarowState = 1 THEN '1' ELSE '0' END AS DatarowState, h.Content, "
                       u"i.Credate FROM "_s
                           + from + u" ORDER BY i.Credate, i.GID LIMIT ? OFFSET ?"_s,
                       values);
    return okReply({tableFromQuery(q, c.registry, kHints, {{u"DatarowState"_s, FieldType::String, 1}})});
}

} // namespace

void registerHistory(Registry& r)
{
    const QString name = u"HWX_MsgListNew"_s;
    r.addBusiness(name, 1, &searchTopics);
    r.addBusiness(name, 2, &countMessages);
    r.addBusiness(name, 3, &messagePage);
    r.addBusiness(name, 4, &searchNoticeKinds);
    r.addBusiness(name, 5, &countNotices);
    r.addBusiness(name, 6, &noticePage);
}

} // namespace server::chat
