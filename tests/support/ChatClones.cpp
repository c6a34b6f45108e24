#include "tests/support/ChatClones.h"

#include "tests/support/DemoAccounts.h"

#include <algorithm>

namespace testsupport {

using namespace Qt::StringLiterals;

namespace {

const QString& kWorkshop = demo::kCorpGuid;
const QString& kLihua = demo::kUserGuid;
const QString& kWorkshopKeepr = server::demo::kWorkshopKeepr;
const QString& kDealer = server::demo::kDealer;
const QString& kDealerKeepr = server::demo::kDealerKeepr;

// Messages of the other conversations, each.
constexpr int kShortConversation = 5;
// The long conversation's messages follow each other this many minutes apart from three years ago on; a notice came
// at most five years ago.
constexpr int kMessageMinutes = 10;
constexpr qint64 kThreeYears = 3 * 525600;
constexpr qint64 kFiveYears = 5 * 525600;

// The id of conversation `c` (an SQL expression of its number).
QString conversationId(const QString& c)
{
    return seedId(u"C0000000"_s, c);
}

} // namespace

QString ChatClones::longConversation()
{
    return u"C0000000-0000-4000-8000-000000000001"_s;
}

const QStringList& ChatClones::noticeKinds()
{
    static const QStringList kinds{u"询价单提醒"_s, u"订单提醒"_s, u"发货单提醒"_s, u"退货提醒"_s, u"系统通知"_s};
    return kinds;
}

// The two sides of conversations: A the counterpart's company and member, B the own. Each an SQL expression in which
// "%N" stands for the conversation's number.
struct ChatClones::Parties {
    QString corpA, corpB, userA, userB, nameA, nameB;

    Parties of(const QString& number) const
    {
        Parties p = *this;
        for (QString* e : {&p.corpA, &p.corpB, &p.userA, &p.userB, &p.nameA, &p.nameB})
            e->replace(u"%N"_s, number);
        return p;
    }
};

namespace {

QString literal(const QString& text)
{
    return u"'"_s + text + u"'"_s;
}

QString nameOf(const QString& user)
{
    return u"(SELECT COALESCE(NULLIF(UserShowName, ''), UserName) FROM Users WHERE UserGUID = '"_s + user + u"')"_s;
}

// Conversations of other companies are numbered from here.
constexpr qint64 kOthers = 5000000;

} // namespace

void ChatClones::growTo(qint64 size)
{
    seedSql(m_db, u"BEGIN"_s);
    // The workshop's conversations with the dealer: the long one, then one more per hundred, as many between users
    // of other companies (so that the workshop's user is one of many).
    const Parties workshop{literal(kDealer),       literal(kWorkshop),      literal(kDealerKeepr),
                           literal(kLihua),        nameOf(kDealerKeepr),    nameOf(kLihua)};
    const Parties others{seedId(u"CA000000"_s, u"%N"_s), seedId(u"CB000000"_s, u"%N"_s),
                         seedId(u"CC000000"_s, u"%N"_s), seedId(u"CD000000"_s, u"%N"_s),
                         u"'客户 ' || CAST(%N AS TEXT)"_s,  u"'同事 ' || CAST(%N AS TEXT)"_s};
    const qint64 conversations = 1 + size / 100;
    if (conversations > m_conversations) {
        const qint64 from = std::max<qint64>(2, m_conversations + 1);
        if (m_conversations == 0)
            addConversations(1, 1, 0, workshop);
        addConversations(from, conversations, 0, workshop);
        addConversations(from, conversations, kOthers, others);
        addShortMessages(from, conversations, 0, workshop);
        addShortMessages(from, conversations, kOthers, others);
        m_conversations = conversations;
    }
    if (size > m_messages) {
        addLongMessages(m_messages + 1, size, workshop);
        m_messages = size;
    }
    if (size > m_notices) {
        addNotices(m_notices + 1, size);
        m_notices = size;
    }
    // The next message sent is numbered after the grown ones.
    seedSql(m_db, u"DELETE FROM Counters WHERE Name = 'HWXMessages'"_s);
    seedSql(m_db, u"COMMIT"_s);
}

// Conversations `from` to `to` (numbered from `offset` on) between the parties, each with its two sides and a member
// on each. The long conversation (1) is a one-to-one chat; the others are about an order each.
void ChatClones::addConversations(qint64 from, qint64 to, qint64 offset, const Parties& parties)
{
    if (from > to)
        return;
    const Parties p = parties.of(u"n.i"_s);
    const QString with = seedNumbers(from, to);
    const QString number = u"(n.i + "_s + QString::number(offset) + u")"_s;
    const QString chat = conversationId(number);
    seedSql(m_db, u"INSERT INTO HWXChats (ChatCropGUID, ChatGUID, Chattype, Lever, OrderID, Caption, Credate) "_s
                      + with + u"SELECT "_s + chat + u", "_s + seedId(u"C1000000"_s, number)
                      + u", CASE WHEN n.i = 1 THEN 0 ELSE 2 END, 2, '', CASE WHEN n.i = 1 THEN '' ELSE '订单 ' || "
                        u"CAST(n.i AS TEXT) END, "_s
                      + minutesAgo(QString::number(kThreeYears) + u" - n.i"_s) + u" FROM n"_s);
    for (const auto& [side, corp] : {std::pair{u"C2000000"_s, p.corpA}, std::pair{u"C3000000"_s, p.corpB}})
        seedSql(m_db, u"INSERT INTO HWXChatSides (ChatCropItemGUID, ChatCropGUID, CropGUID) "_s + with + u"SELECT "_s
                          + seedId(side, number) + u", "_s + chat + u", "_s + corp + u" FROM n"_s);
    for (const auto& [row, side, user, name] : {std::tuple{u"C4000000"_s, u"C2000000"_s, p.userA, p.nameA},
                                                std::tuple{u"C5000000"_s, u"C3000000"_s, p.userB, p.nameB}})
        seedSql(m_db, u"INSERT INTO HWXChatMembers (RowID, ChatCropGUID, ChatCropItemGUID, UserGUID, userCaption) "_s
                          + with + u"SELECT "_s + seedId(row, number) + u", "_s + chat + u", "_s
                          + seedId(side, number) + u", "_s + user + u", "_s + name + u" FROM n"_s);
}

// The message `k` (an SQL expression) of a conversation: the members take turns, every fiftieth shares a file.
QString ChatClones::message(const QString& conversation, const QString& k, const QString& when, const Parties& p,
                            const QString& row) const
{
    const QString even = u"CASE WHEN "_s + k + u" % 2 = 0 THEN "_s;
    const QString file = u"CASE WHEN "_s + k + u" % 50 = 0 THEN "_s;
    return u"SELECT "_s + row + u", "_s + conversationId(conversation) + u", "_s + even + p.userB + u" ELSE "_s
           + p.userA + u" END, "_s + even + p.corpB + u" ELSE "_s + p.corpA + u" END, '第 ' || CAST("_s + k
           + u" AS TEXT) || ' 条消息：刹车片和大灯的报价', "_s + when + u", '', "_s + file
           + seedId(u"C9000000"_s, row) + u" ELSE '' END, "_s + file + u"'报价单 ' || CAST("_s + k
           + u" AS TEXT) || '.pdf' ELSE '' END FROM n"_s;
}

namespace {

const QString kInsertMessages = u"INSERT INTO HWXMessages (DatarowID, ChatCropGUID, SendManGUID, CorpGUID, Content, "
                                u"credate, picguid, GTfileguid, GTfileName) "_s;

} // namespace

// Messages `from` to `to` of the long conversation, kMessageMinutes apart from three years ago on.
void ChatClones::addLongMessages(qint64 from, qint64 to, const Parties& parties)
{
    const Parties p = parties.of(u"1"_s);
    const qint64 before = seedScalar(m_db, u"SELECT COALESCE(MAX(DatarowID), 0) FROM HWXMessages"_s);
    const QString row = u"(n.i + "_s + QString::number(before - from + 1) + u")"_s;
    seedSql(m_db, kInsertMessages + seedNumbers(from, to)
                      + message(u"1"_s, u"n.i"_s,
                                minutesAgo(QString::number(kThreeYears) + u" - n.i * "_s
                                           + QString::number(kMessageMinutes)),
                                p, row));
}

// The messages of conversations `from` to `to` (numbered from `offset` on) other than the long one: a few each, a
// day apart, a conversation beginning a day after the one before it.
void ChatClones::addShortMessages(qint64 from, qint64 to, qint64 offset, const Parties& parties)
{
    if (from > to)
        return;
    const qint64 before = seedScalar(m_db, u"SELECT COALESCE(MAX(DatarowID), 0) FROM HWXMessages"_s);
    const QString per = QString::number(kShortConversation);
    // n.i runs over the messages; the conversation's own number is n.i / per from `from` on, the message's n.i % per.
    const QString c = u"("_s + QString::number(from) + u" + n.i / "_s + per + u")"_s;
    const QString k = u"(n.i % "_s + per + u" + 1)"_s;
    const QString when = minutesAgo(QString::number(kThreeYears) + u" - ("_s + c + u" + "_s + k + u") * 1440"_s);
    seedSql(m_db, kInsertMessages + seedNumbers(0, (to - from + 1) * kShortConversation - 1)
                      + message(u"("_s + c + u" + "_s + QString::number(offset) + u")"_s, k, when, parties.of(c),
                                u"(n.i + "_s + QString::number(before + 1) + u")"_s));
}

// Notices `from` to `to`: sent by the dealer to the workshop, both of whose users received each; a quarter are order
// reminders, the rest notices, of five kinds in turn; about one in a thousand of lihua's and one in four hundred of
// the administrator's unread (the rest have been read), of both kinds.
void ChatClones::addNotices(qint64 from, qint64 to)
{
    const QString with = seedNumbers(from, to);
    QString caption = u"CASE n.i % 5"_s;
    for (qsizetype k = 0; k < noticeKinds().size(); ++k)
        caption += u" WHEN %1 THEN '%2'"_s.arg(k).arg(noticeKinds()[k]);
    caption += u" END"_s;
    const QString kind = u"CASE WHEN n.i % 4 = 0 THEN 3 ELSE 1 END"_s;
    // Spread over five years, out of the order of their ids.
    const QString when = minutesAgo(u"(n.i * 7919) % "_s + QString::number(kFiveYears));
    seedSql(m_db, u"INSERT INTO HWXHints (DataRowID, CorpGUID, UserGUID, HintCaption, Content, OrderID, lever, "
                  u"HintUser, ordertype, DatarowState, Credate, RecvCorpGUID, HintKind) "_s
                  + with + u"SELECT "_s + seedId(u"C6000000"_s, u"n.i"_s) + u", ?, ?, "_s + caption
                  + u", '订单 ' || CAST(n.i AS TEXT) || ' 已发货，请注意查收', '', 0, '', 1, 0, "_s + when + u", ?, "_s
                  + kind + u" FROM n"_s,
        {kDealer, kDealerKeepr, kWorkshop});
    for (const auto& [prefix, user, unread] : {std::tuple{u"C7000000"_s, kLihua, 997}, std::tuple{u"C8000000"_s,
                                                                                                kWorkshopKeepr, 401}})
        seedSql(m_db, u"INSERT INTO HWXHintInbox (GID, DataRowID, UserGUID, Kind, DatarowState, Credate) "_s + with
                      + u"SELECT "_s + seedId(prefix, u"n.i"_s) + u", "_s + seedId(u"C6000000"_s, u"n.i"_s)
                      + u", ?, "_s + kind + u", CASE WHEN n.i % "_s + QString::number(unread)
                      + u" = 0 THEN 0 ELSE 1 END, "_s + when + u" FROM n"_s,
            {user});
}

// ---- the client's calls -------------------------------------------------------------------------------------------

namespace {

const QString kMeLine = u"MyUserGUID="_s + demo::kUserGuid;

} // namespace

ListCalls historyMessages(const QString& chatCropGuid)
{
    return {u"HWX_MsgListNew"_s,     {kMeLine, u"NowChatCropGUID="_s + chatCropGuid, u"ResultDataset=1"_s}, {}, {},
            {2, 3, 0},               u"CountNum"_s, 50};
}

ListCalls conversationMessages(const QString& chatCropGuid)
{
    return {u"HWX_ChatMsgListNew"_s, {kMeLine, u"ChatCropGUID="_s + chatCropGuid, u"ResultDataset=1"_s}, {}, {},
            {1, 2, 0},               u"CountNum"_s, 50};
}

namespace {

QStringList searchLines(const QString& from, const QString& to)
{
    return {u"SechCaption="_s, u"SechContent="_s, u"Fromdate="_s + from, u"Todate="_s + to};
}

} // namespace

ListCalls historyNotices(const QString& kind, const QString& from, const QString& to)
{
    return {u"HWX_MsgListNew"_s,
            QStringList{kMeLine} + searchLines(from, to) + QStringList{u"NowHintID="_s + kind, u"ResultDataset=1"_s},
            {},
            {},
            {5, 6, 0},
            u"CountNum"_s,
            50};
}

QStringList noticeKindsSearch(const QString& from, const QString& to)
{
    return QStringList{u"DataAction=4"_s, kMeLine} + searchLines(from, to) + QStringList{u"ResultDataset=1"_s};
}

QStringList conversationSearch(const QString& from, const QString& to)
{
    return QStringList{u"DataAction=1"_s, kMeLine, u"MyCropGUID="_s + demo::kCorpGuid} + searchLines(from, to)
           + QStringList{u"isLoadUser=0"_s, u"ResultDataset=1"_s};
}

} // namespace testsupport
