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

#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/ChatShared.h"
#include "server/SqlLike.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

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
QString conditions(const QSqlDatabase& db, const Search& s, const QString& dateColumn, const QString& contentColumn,
                   QVariantList& values)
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
        sql += u" AND "_s + likeMatch(db, contentColumn);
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

// What the topic list shows for a conversation, and the company on its other side (the caller's own where there
// is none).
struct About {
    QString caption;
    QString counterpart;
};

// Runs `sql` ("… IN (%1) …", then `after` bound) for the ids of `chats` a few hundred at a time, so that a search
// over years of conversations stays within the databases' limits on bound values, and hands each row to `row`.
void forChats(QSqlDatabase db, const QList<Conversation>& chats, const QString& sql, const QVariantList& after,
              const std::function<void(const QSqlQuery&)>& row)
{
    constexpr qsizetype kAtOnce = 500;
    for (qsizetype first = 0; first < chats.size(); first += kAtOnce) {
        QVariantList values;
        for (qsizetype i = first; i < std::min(chats.size(), first + kAtOnce); ++i)
            values << chats[i].chatCropGuid;
        const QString in = lists::placeholders(values.size());
        values += after;
        QSqlQuery q = exec(db, sql.arg(in), values);
        while (q.next())
            row(q);
    }
}

// For each of `chats`: its caption, else the other company's name, else the other members' names; the other
// sides and the members of all of them are read at once.
QList<About> aboutCaptions(QSqlDatabase db, const QList<Conversation>& chats, const QString& myCorp, const QString& me)
{
    QHash<QString, std::pair<QString, QString>> others;  // a conversation's first other side: its id and name
    forChats(db, chats,
             u"SELECT s.ChatCropGUID, s.CropGUID, COALESCE(c.CorpShortName, '') FROM HWXChatSides s "
             u"LEFT JOIN Corps c ON c.CorpGUID = s.CropGUID WHERE s.ChatCropGUID IN (%1) AND s.CropGUID <> ? "
             u"ORDER BY s.ChatCropGUID, s.CropGUID"_s,
             {myCorp}, [&](const QSqlQuery& q) {
                 if (!others.contains(q.value(0).toString()))
                     others.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
             });
    QList<Conversation> unnamed;
    for (const Conversation& chat : chats)
        if (chat.caption.trimmed().isEmpty() && others.value(chat.chatCropGuid).second.isEmpty())
            unnamed << chat;
    QHash<QString, QStringList> members;
    forChats(db, unnamed,
             u"SELECT ChatCropGUID, userCaption FROM HWXChatMembers WHERE ChatCropGUID IN (%1) AND UserGUID <> ? "
             u"ORDER BY ChatCropGUID, userCaption"_s,
             {me}, [&](const QSqlQuery& q) { members[q.value(0).toString()] << q.value(1).toString(); });

    QList<About> about;
    about.reserve(chats.size());
    for (const Conversation& chat : chats) {
        const auto other = others.constFind(chat.chatCropGuid);
        const QString otherName = other == others.cend() ? QString() : other->second;
        About a{{}, other == others.cend() ? myCorp : other->first};
        if (!chat.caption.trimmed().isEmpty())
            a.caption = otherName.isEmpty() ? chat.caption : otherName + u":"_s + chat.caption;
        else if (!otherName.isEmpty())
            a.caption = otherName;
        else
            a.caption = members.value(chat.chatCropGuid).join(u"、"_s);
        about << a;
    }
    return about;
}

// 1: the caller's conversations with messages matching the search, newest activity first.
rpc::Record searchTopics(CallContext& c)
{
    const std::optional<Search> s = searchOf(c.params);
    if (!s)
        return failReply(kBadInput);
    QVariantList values{c.session.userGuid};
    const QString where = conditions(c.db, *s, u"msg.credate"_s, u"msg.Content"_s, values);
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
    const QList<About> about = aboutCaptions(c.db, chats, c.session.corpGuid, c.session.userGuid);
    for (qsizetype i = 0; i < chats.size(); ++i) {
        const Conversation& chat = chats[i];
        if (!captionNeedle.isEmpty() && !about[i].caption.contains(captionNeedle, Qt::CaseInsensitive))
            continue;
        t.rows.append({rpc::Value(chat.chatGuid), rpc::Value(about[i].counterpart), rpc::Value(qint64(chat.chatType)),
                       rpc::Value(qint64(chat.lever)), rpc::Value(chat.chatCropGuid), rpc::Value(about[i].caption)});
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
        + conditions(c.db, s, u"i.Credate"_s, u"h.Content"_s, values);
    if (!s.caption.isEmpty()) {
        sql += u" AND "_s + likeMatch(c.db, u"h.HintCaption"_s);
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
