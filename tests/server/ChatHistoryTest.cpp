// The history window's business on the real server, on both databases: the caller's conversations found by date,
// content and topic text; messages counted and paged oldest first (the last page the newest); notices and
// reminders by kind, counted and paged; search text bound as text (wildcards match themselves); dates read
// strictly; conversations the caller is no member of refused; a database of an earlier server gets the history's
// indexes on start.

#include "platform/core/Guid.h"
#include "tests/support/ServerFixture.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// Exercises the history business HWX_MsgListNew through GetData on a server started on the
// database given by the test parameter, with three accounts of three companies logged in.
// DataAction selects the request: 1 searches the caller's conversations, 2 counts and 3 pages one
// conversation's messages, 4 lists notice kinds, 5 counts and 6 pages the notices of one kind. The
// helpers open a document conversation by calling HWX_Check and then HWX_NewChat, send through the
// send panel's lines, and insert notices straight into HWXHints and HWXHintInbox. Where a test
// needs many rows or fixed timestamps it seeds them with SQL, and it bounds every search by today
// and tomorrow.
class ChatHistoryTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // The database has to be chosen before start, because start opens and prepares that
        // database.
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
        a = srv.addAccount(u"3100000001"_s, u"lihua"_s, u"Pw-1a"_s);
        b = srv.addAccount(u"3100000002"_s, u"keepr"_s, u"Pw-2a"_s);
        outsider = srv.addAccount(u"3100000003"_s, u"keepr"_s, u"Pw-3a"_s);
        keyA = srv.login(a);
        keyB = srv.login(b);
        keyOut = srv.login(outsider);
        // Every later request carries one of these keys, so an empty one means a login failed and
        // nothing after it could pass.
        ASSERT_FALSE(keyA.isEmpty() || keyB.isEmpty() || keyOut.isEmpty());
        // Every row the tests make is stamped today, so the window from today to tomorrow holds
        // all of them.
        today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        tomorrow = QDate::currentDate().addDays(1).toString(u"yyyy-MM-dd"_s);
    }

    rpc::Record getData(const QString& key, const QString& business, const QStringList& lines)
    {
        // Params carries one "Name=value" per line, joined with CRLF.
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, lines.join(u"\r\n"_s)},
                                       {u"SessionKey"_s, key}});
        // An error answer records a failure but returns an empty Record, so the test goes on to
        // its own checks.
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.isError() ? rpc::Record() : r.result.record();
    }
    static rpc::Table table(const rpc::Record& r, int n)
    {
        // Tables come back as "Dataset0", "Dataset1" and so on; a missing or non-table value gives
        // an empty Table.
        const rpc::Value& v = r.value(QString(u"Dataset"_s + QString::number(n)));
        return v.isTable() ? v.table() : rpc::Table();
    }
    static QString cell(const rpc::Table& t, int row, QStringView field)
    {
        const qsizetype col = t.fieldIndex(field);
        // An unknown field or a row past the end gives an empty string, so a check on a missing
        // row fails by comparison instead of indexing out of range.
        return col < 0 || row >= t.rows.size() ? QString() : t.rows[row][col].toText();
    }

    // A document conversation of A with B's user, both members; its id.
    QString openConversation(const QString& caption)
    {
        // A fresh topic for each call, so two conversations opened in one test never share one.
        const QString topic = guid::newGuidString();
        const rpc::Record checked = getData(keyA, u"HWX_Check"_s,
                                            {u"ChatMe="_s, u"CropGUID="_s, u"DESCropGUID="_s + b.corpGuid, u"Order="_s,
                                             u"Lever=2"_s, u"Chattype=2"_s, u"ChatGUID="_s + topic,
                                             u"Chatto="_s + b.userGuid, u"ResultDataset=1"_s});
        // The conversation id is the first row of the check's first table; HWX_NewChat below
        // creates that conversation.
        const QString chat = cell(table(checked, 0), 0, u"ChatCropGUID");
        // The reply is not checked here; the tests prove the conversation exists by finding it or
        // sending to it.
        getData(keyA, u"HWX_NewChat"_s,
                {u"chattype=2"_s, u"Lever=2"_s, u"ChatGUID="_s + topic, u"OrderCaption="_s + caption, u"CropGUID="_s,
                 u"DESCropGUID="_s + b.corpGuid, u"addUserCropGUID="_s, u"MYUserGuid="_s, u"UserLever=1"_s,
                 u"DESUserCount=1"_s, u"ResultDataset=1"_s, u"DESUserGuid0="_s + b.userGuid});
        return chat;
    }
    bool send(const QString& key, const QString& chat, const QString& content)
    {
        return getData(key, u"HWX_SendMsg"_s, testsupport::chatSendLines(chat, content)).boolean(u"Result");
    }
    rpc::Record topics(const QString& key, const QString& caption, const QString& content, const QString& from,
                       const QString& to)
    {
        // The date texts are passed on unchanged, so tests can send dates that are no dates.
        return getData(key, u"HWX_MsgListNew"_s,
                       {u"DataAction=1"_s, u"MyUserGUID="_s, u"MyCropGUID="_s, u"SechCaption="_s + caption,
                        u"SechContent="_s + content, u"Fromdate="_s + from, u"Todate="_s + to, u"isLoadUser=0"_s,
                        u"ResultDataset=1"_s});
    }
    rpc::Record page(const QString& key, const QString& chat, int top, int max)
    {
        // The page holds the rows (MaxNum - TopNum, MaxNum] oldest first; TopNum 20 and MaxNum 120
        // give rows 101 to 120.
        return getData(key, u"HWX_MsgListNew"_s,
                       {u"DataAction=3"_s, u"MyUserGUID="_s, u"NowChatCropGUID="_s + chat,
                        u"TopNum="_s + QString::number(top), u"MaxNum="_s + QString::number(max),
                        u"ResultDataset=1"_s});
    }
    void addNotice(const ServerFixture::Account& to, const QString& caption, const QString& content, int state,
                   const QString& when)
    {
        // The same DataRowID links the notice in HWXHints to its inbox row in HWXHintInbox.
        const QString id = guid::newGuidString();
        // Each notice is sent from B's company and user to the recipient's company, with HintKind
        // 1.
        srv.exec(u"INSERT INTO HWXHints (DataRowID, CorpGUID, UserGUID, HintCaption, Content, OrderID, lever, HintUser, "
                 u"ordertype, DatarowState, Credate, RecvCorpGUID, HintKind) VALUES (?, ?, ?, ?, ?, '', 0, '', 0, 0, ?, ?, 1)"_s,
                 {id, b.corpGuid, b.userGuid, caption, content, when, to.corpGuid});
        // The inbox row belongs to the recipient user, and the given state goes into its
        // DatarowState.
        srv.exec(u"INSERT INTO HWXHintInbox (GID, DataRowID, UserGUID, Kind, DatarowState, Credate) "
                 u"VALUES (?, ?, ?, 1, ?, ?)"_s,
                 {guid::newGuidString(), id, to.userGuid, state, when});
    }

    ServerFixture srv;
    ServerFixture::Account a, b, outsider;
    QString keyA, keyB, keyOut, today, tomorrow;
};

} // namespace

TEST_P(ChatHistoryTest, ConversationsFoundByDateContentAndTopic)
{
    const QString brakes = openConversation(u"刹车片询价"_s);
    const QString lamps = openConversation(u"大灯报价"_s);
    ASSERT_TRUE(send(keyA, brakes, u"请问刹车片有货吗？"_s));
    // B sends on the lamps conversation last, so it has the newest activity.
    ASSERT_TRUE(send(keyB, lamps, u"大灯100%原厂"_s));

    // Empty caption and content texts filter nothing.
    rpc::Record r = topics(keyA, {}, {}, today, tomorrow);
    ASSERT_TRUE(r.boolean(u"Result"));
    rpc::Table t = table(r, 0);
    // Only the two conversations A is a member of are found.
    ASSERT_EQ(t.rows.size(), 2);
    // The newest activity first; both parties find the conversation under the other's name and its caption.
    EXPECT_EQ(cell(t, 0, u"ChatCropGUID"), lamps);
    EXPECT_EQ(cell(t, 0, u"CropGUID"), b.corpGuid);
    EXPECT_EQ(cell(t, 0, u"Chattype"), u"2");
    EXPECT_EQ(cell(t, 0, u"lever"), u"2");
    EXPECT_TRUE(cell(t, 0, u"aboutCaption").endsWith(u"大灯报价"_s));
    // For B the brakes conversation is the second row, because the lamps conversation has newer
    // activity.
    EXPECT_TRUE(cell(table(topics(keyB, {}, {}, today, tomorrow), 0), 1, u"aboutCaption").endsWith(u"刹车片询价"_s));

    // Content and topic texts filter; their wildcards match only themselves.
    EXPECT_EQ(table(topics(keyA, {}, u"刹车"_s, today, tomorrow), 0).rows.size(), 1);
    EXPECT_EQ(table(topics(keyA, {}, u"100%"_s, today, tomorrow), 0).rows.size(), 1);
    // A bare "%" matches only the one message that contains a percent sign; as a LIKE wildcard it
    // would match both.
    EXPECT_EQ(table(topics(keyA, {}, u"%"_s, today, tomorrow), 0).rows.size(), 1);
    // No message contains an underscore; as a wildcard it would match every message.
    EXPECT_EQ(table(topics(keyA, {}, u"_"_s, today, tomorrow), 0).rows.size(), 0);
    // The caption filter: only the brakes conversation's caption contains this text.
    EXPECT_EQ(table(topics(keyA, u"询价"_s, {}, today, tomorrow), 0).rows.size(), 1);
    // Days without messages find nothing; the outsider finds nothing.
    const QString lastWeek = QDate::currentDate().addDays(-7).toString(u"yyyy-MM-dd"_s);
    // A window that ends at today leaves out the messages sent today.
    EXPECT_EQ(table(topics(keyA, {}, {}, lastWeek, today), 0).rows.size(), 0);
    EXPECT_EQ(table(topics(keyOut, {}, {}, today, tomorrow), 0).rows.size(), 0);
    // A date that is no date is refused.
    EXPECT_FALSE(topics(keyA, {}, {}, u"2026-13-01"_s, tomorrow).boolean(u"Result"));
    // A valid date followed by more text is refused as well, so dates are read whole and not by
    // their prefix.
    EXPECT_FALSE(topics(keyA, {}, {}, today + u"' OR '1'='1"_s, tomorrow).boolean(u"Result"));
}

// A conversation of the caller's own company alone, without a caption, shows its other members' names; found among
// more conversations than one read of their sides and members names at a time.
TEST_P(ChatHistoryTest, ConversationsWithoutCaptionOrOtherSideShowTheirOtherMembers)
{
    // Each conversation is of type 1 and lever 1, has no caption, and has one side, A's company,
    // with three members: A and two named users.
    const int chats = 520;
    for (int i = 0; i < chats; ++i) {
        const QString chat = guid::newGuidString();
        const QString side = guid::newGuidString();
        srv.exec(u"INSERT INTO HWXChats (ChatCropGUID, ChatGUID, Chattype, Lever, OrderID, Caption, Credate) "
                 u"VALUES (?, ?, 1, 1, '', '', ?)"_s,
                 {chat, guid::newGuidString(), QString(today + u"T07:00:00.000"_s)});
        srv.exec(u"INSERT INTO HWXChatSides (ChatCropItemGUID, ChatCropGUID, CropGUID) VALUES (?, ?, ?)"_s,
                 {side, chat, a.corpGuid});
        using Member = std::pair<QString, QString>;
        for (const auto& [user, name] : {Member{a.userGuid, u"李华"_s},
                                         Member{guid::newGuidString(), u"王工"_s + QString::number(i)},
                                         Member{guid::newGuidString(), u"张工"_s + QString::number(i)}})
            srv.exec(u"INSERT INTO HWXChatMembers (RowID, ChatCropGUID, ChatCropItemGUID, UserGUID, userCaption) "
                     u"VALUES (?, ?, ?, ?, ?)"_s,
                     {guid::newGuidString(), chat, side, user, name});
        // Row ids 5000 + i stay apart from those of the other rows; the time 08:MM:SS comes from
        // i, so i = 61 is stamped 08:01:01 and a higher i is newer.
        srv.exec(u"INSERT INTO HWXMessages (DatarowID, ChatCropGUID, SendManGUID, CorpGUID, Content, credate) "
                 u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {5000 + i, chat, a.userGuid, a.corpGuid, QString(u"盘点"_s + QString::number(i)),
                  QString(today + u"T08:%1:%2.000"_s.arg(i / 60, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')))});
    }
    const QString brakes = openConversation(u"刹车片询价"_s);
    ASSERT_TRUE(send(keyB, brakes, u"有货"_s));

    const rpc::Table t = table(topics(keyA, {}, {}, today, tomorrow), 0);
    // The 520 seeded conversations plus the document conversation, 521 rows.
    ASSERT_EQ(t.rows.size(), chats + 1);
    // The newest activity first: the document conversation, then the company's own from the last one on, each
    // under its other members' names in their order.
    const QString bName = srv.scalar(u"SELECT CorpShortName FROM Corps WHERE CorpGUID = ?"_s, {b.corpGuid}).toString();
    // The document conversation is shown as the other company's short name, a colon and the
    // caption.
    EXPECT_EQ(cell(t, 0, u"aboutCaption"), bName + u":刹车片询价"_s);
    EXPECT_EQ(cell(t, 0, u"CropGUID"), b.corpGuid);
    // Row r holds conversation i = 520 - r: row 1 is i = 519, row 260 is i = 260 and row 520 is i
    // = 0, the oldest.
    for (int row : {1, chats / 2, chats}) {
        const int i = chats - row;
        // A's own name is left out; the other two members are joined by "、".
        EXPECT_EQ(cell(t, row, u"aboutCaption"), u"张工%1、王工%1"_s.arg(i)) << row;
        EXPECT_EQ(cell(t, row, u"CropGUID"), a.corpGuid) << row;
    }
    // The topic text filters on what is shown.
    const rpc::Table one = table(topics(keyA, u"张工7"_s, {}, today, tomorrow), 0);
    // "张工7" is contained in 张工7 and in 张工70 to 张工79; 张工17 or 张工170 do not contain it, and no i
    // reaches 700.
    EXPECT_EQ(one.rows.size(), 11);  // 张工7, 张工70 … 张工79
}

TEST_P(ChatHistoryTest, MessagesCountedAndPagedOldestFirst)
{
    const QString chat = openConversation(u"整单咨询"_s);
    // Odd i are sent by A and even i by B; all 120 messages share one credate, so the expected
    // order follows the row ids 1001 to 1120.
    for (int i = 1; i <= 120; ++i)
        srv.exec(u"INSERT INTO HWXMessages (DatarowID, ChatCropGUID, SendManGUID, CorpGUID, Content, credate) "
                 u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {1000 + i, chat, i % 2 ? a.userGuid : b.userGuid, i % 2 ? a.corpGuid : b.corpGuid,
                  QString(u"消息"_s + QString::number(i)), QString(today + u"T08:00:00.000"_s)});
    // DataAction=2 counts the messages of the conversation.
    const rpc::Record count = getData(keyB, u"HWX_MsgListNew"_s,
                                      {u"DataAction=2"_s, u"MyUserGUID="_s, u"NowChatCropGUID="_s + chat,
                                       u"ResultDataset=1"_s});
    EXPECT_EQ(cell(table(count, 0), 0, u"CountNum"), u"120");

    // The last page: 20 rows ending at 120.
    rpc::Table last = table(page(keyB, chat, 20, 120), 0);
    ASSERT_EQ(last.rows.size(), 20);
    EXPECT_EQ(cell(last, 0, u"Content"), u"消息101");
    EXPECT_EQ(cell(last, 19, u"Content"), u"消息120");
    // Row 19 is message 120, an even one, so B sent it.
    EXPECT_EQ(cell(last, 19, u"sendmanGUID"), b.userGuid);
    EXPECT_EQ(cell(last, 19, u"ShortName"),
              srv.scalar(u"SELECT CorpShortName FROM Corps WHERE CorpGUID = ?"_s, {b.corpGuid}).toString());
    EXPECT_FALSE(cell(last, 19, u"showname").isEmpty());
    EXPECT_EQ(cell(last, 19, u"ChatCropGUID"), chat);
    // (50, 100]: the page starts at message 51.
    rpc::Table second = table(page(keyB, chat, 50, 100), 0);
    ASSERT_EQ(second.rows.size(), 50);
    EXPECT_EQ(cell(second, 0, u"Content"), u"消息51");

    // Pages out of reason and outsiders are refused.
    EXPECT_FALSE(page(keyB, chat, 0, 50).boolean(u"Result"));
    // A window of 5000 rows is refused.
    EXPECT_FALSE(page(keyB, chat, 5000, 5000).boolean(u"Result"));
    // A TopNum larger than MaxNum is refused.
    EXPECT_FALSE(page(keyB, chat, 50, 10).boolean(u"Result"));
    // The outsider is no member of this conversation.
    EXPECT_FALSE(page(keyOut, chat, 20, 120).boolean(u"Result"));
    // A conversation id that is no GUID is refused.
    EXPECT_FALSE(page(keyB, u"' OR 1=1 --"_s, 20, 120).boolean(u"Result"));
}

TEST_P(ChatHistoryTest, NoticesByKindCountedAndPaged)
{
    const QString now = today + u"T09:00:00.000"_s;
    // 60 notices to A, one minute apart from 09:00; notices 1 to 58 get state 1 and notices 59 and
    // 60 get state 0.
    for (int i = 1; i <= 60; ++i)
        addNotice(a, u"平台通知"_s, u"维护通知"_s + QString::number(i), i <= 58 ? 1 : 0,
                  today + u"T09:%1:00.000"_s.arg(i - 1, 2, 10, QChar(u'0')));
    addNotice(a, u"采购单提醒"_s, u"请尽快发货"_s, 0, now);
    // A notice to B, which A must never see.
    addNotice(b, u"别人的通知"_s, u"不该看到"_s, 0, now);
    // These search lines are shared by the requests for kinds, counts and pages.
    const QStringList search{u"MyUserGUID="_s, u"SechCaption="_s, u"SechContent="_s, u"Fromdate="_s + today,
                             u"Todate="_s + tomorrow};

    // DataAction=4 lists one row for each caption among A's notices; B's caption is not among
    // them.
    rpc::Record kinds = getData(keyA, u"HWX_MsgListNew"_s,
                                QStringList{u"DataAction=4"_s} + search + QStringList{u"ResultDataset=1"_s});
    const rpc::Table k = table(kinds, 0);
    ASSERT_EQ(k.rows.size(), 2);
    QStringList captions{cell(k, 0, u"HintCaption"), cell(k, 1, u"HintCaption")};
    // Sorted, because the test does not fix the order of the kinds.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{u"平台通知"_s, u"采购单提醒"_s}));

    // NowHintID selects the kind by its caption.
    const rpc::Record count = getData(keyA, u"HWX_MsgListNew"_s,
                                      QStringList{u"DataAction=5"_s} + search
                                          + QStringList{u"NowHintID=平台通知"_s, u"ResultDataset=1"_s});
    EXPECT_EQ(cell(table(count, 0), 0, u"CountNum"), u"60");
    // DataAction=6 with TopNum 10 and MaxNum 60 gives notices 51 to 60.
    const rpc::Record last = getData(keyA, u"HWX_MsgListNew"_s,
                                     QStringList{u"DataAction=6"_s} + search
                                         + QStringList{u"NowHintID=平台通知"_s, u"TopNum=10"_s, u"MaxNum=60"_s,
                                                       u"ResultDataset=1"_s});
    const rpc::Table rows = table(last, 0);
    ASSERT_EQ(rows.rows.size(), 10);
    EXPECT_EQ(cell(rows, 0, u"Content"), u"维护通知51");
    // Notice 51 is one of those stored with state 1, and notice 60 is stored with state 0.
    EXPECT_EQ(cell(rows, 0, u"DatarowState"), u"1");
    EXPECT_EQ(cell(rows, 9, u"DatarowState"), u"0");
    EXPECT_FALSE(cell(rows, 9, u"Credate").isEmpty());

    // Another user's notices stay theirs.
    const rpc::Record mine = getData(keyA, u"HWX_MsgListNew"_s,
                                     QStringList{u"DataAction=5"_s} + search
                                         + QStringList{u"NowHintID=别人的通知"_s, u"ResultDataset=1"_s});
    EXPECT_EQ(cell(table(mine, 0), 0, u"CountNum"), u"0");
}

// A database made by an earlier server, with the chat's former indexes only, gets the indexes the history window's
// searches and pages and the polls of the unread notices use when the server starts, and loses those they replace.
TEST_P(ChatHistoryTest, AServerStartedOnAnEarlierDatabaseMakesTheHistorysIndexes)
{
    const bool pg = GetParam() == testsupport::Database::PostgreSQL;
    // The indexes that the restart has to create.
    const QStringList made{u"IX_HWXMessages_ChatDate"_s, u"IX_HWXHintInbox_Received"_s, u"IX_HWXHints_Caption"_s,
                           u"IX_HWXChatMembers_UserChat"_s, u"IX_HWXHintInbox_Unread"_s};
    // Former indexes with their definitions; the restart has to drop them.
    const std::pair<QString, QString> replaced[] = {{u"IX_HWXChatMembers_User"_s, u"HWXChatMembers (UserGUID)"_s},
                                                    {u"IX_HWXHintInbox_User"_s,
                                                     u"HWXHintInbox (UserGUID, Kind, DatarowState)"_s}};
    // PostgreSQL keeps unquoted names in lower case and SQLite keeps their case, so names are
    // lowered on both sides before comparing.
    const auto indexes = [&] {
        QSqlQuery q(srv.db());
        EXPECT_TRUE(q.exec(pg ? u"SELECT indexname FROM pg_indexes WHERE tablename LIKE 'hwx%'"_s
                              : u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE 'HWX%'"_s));
        QStringList names;
        while (q.next())
            names << q.value(0).toString().toLower();
        return names;
    };
    for (const QString& index : made)
        srv.exec(u"DROP INDEX "_s + index);
    // An earlier server kept no digest of the definitions it made the schema from.
    srv.exec(u"DELETE FROM Counters WHERE Name = 'SchemaDefinitions'"_s);
    // The former indexes are recreated, and each is confirmed present before the restart.
    for (const auto& [index, on] : replaced) {
        srv.exec(u"CREATE INDEX "_s + index + u" ON "_s + on);
        ASSERT_TRUE(indexes().contains(index.toLower()));
    }
    // The restart keeps the same database, so the new start has to bring it up to date.
    srv.stop();
    ASSERT_TRUE(srv.start());
    const QStringList now = indexes();
    for (const QString& index : made)
        EXPECT_TRUE(now.contains(index.toLower())) << index.toStdString();
    for (const auto& [index, on] : replaced)
        EXPECT_FALSE(now.contains(index.toLower())) << index.toStdString();
}

// Runs every test of this suite once on each database.
ORVANE_ON_BOTH_DATABASES(ChatHistoryTest);
