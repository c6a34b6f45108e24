// Business reminders ("HWX_HintList", DataAction 6): stored with the sender from the session, content with its line
// breaks restored, malformed reminders refused with nothing stored.

#include "tests/support/ServerFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// kOrder has the upper-case record-id form. Its lower-case spelling is refused below.
const QString kOrder = u"C0000000-0000-4000-8000-000000000001"_s;

class ChatAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.start());
        // Only "me" logs in, so the session key names the sender. "other" supplies ids that the
        // server must ignore.
        me = srv.addAccount(u"3100000001"_s, u"lihua"_s, u"Pw-1a"_s);
        other = srv.addAccount(u"3100000002"_s, u"keepr"_s, u"Pw-2a"_s);
        key = srv.login(me);
        ASSERT_FALSE(key.isEmpty());
    }

    // The parameter lines in the order the client sends them.
    static QString hintParams(const QString& caption, const QString& content, const QString& orderId,
                              const QString& lever = u"2"_s, const QString& ordertype = u"1"_s)
    {
        // Lines are joined by CR LF. HintUser is always sent empty, and lever and ordertype
        // default to 2 and 1.
        return u"DataAction=6\r\nHintCaption="_s + caption + u"\r\nContent="_s + content + u"\r\nOrderID="_s + orderId
               + u"\r\nlever="_s + lever + u"\r\nHintUser=\r\nordertype="_s + ordertype + u"\r\nResultDataset=1"_s;
    }

    rpc::Record send(const QString& params)
    {
        // A transport error fails the test here. A refused reminder still arrives as a normal
        // record with Result false and a Message.
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, u"HWX_HintList"_s}, {u"Params"_s, params}, {u"SessionKey"_s, key}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    ServerFixture srv;
    ServerFixture::Account me, other;
    QString key;
};

} // namespace

TEST_F(ChatAreaTest, ReminderIsStoredWithTheSenderOfTheSession)
{
    // Character 11 marks each line break the client flattened. The server must store "\n" in its
    // place, as the check on Content shows.
    const QString content = u"青枫示范汽修向您发送了采购单【CG0001】的转账提醒内容：已转账"_s + QChar(11) + u"请查收"_s
                            + QChar(11);
    // A company or user named in the parameters is not the sender.
    const rpc::Record r = send(hintParams(u"转账提醒"_s, content, kOrder) + u"\r\nCorpGUID="_s + other.corpGuid
                               + u"\r\nUserGUID="_s + other.userGuid);
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    ASSERT_EQ(srv.count(u"HWXHints"_s), 1);
    const QSqlDatabase db = srv.db();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT CorpGUID, UserGUID, HintCaption, Content, OrderID, lever, HintUser, ordertype, "
                       u"DatarowState, Credate FROM HWXHints"_s));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), me.corpGuid);
    EXPECT_EQ(q.value(1).toString(), me.userGuid);
    EXPECT_EQ(q.value(2).toString(), u"转账提醒");
    EXPECT_EQ(q.value(3).toString(), u"青枫示范汽修向您发送了采购单【CG0001】的转账提醒内容：已转账\n请查收\n");
    EXPECT_EQ(q.value(4).toString(), kOrder);
    EXPECT_EQ(q.value(5).toInt(), 2);
    EXPECT_EQ(q.value(6).toString(), u"");
    EXPECT_EQ(q.value(7).toInt(), 1);
    // DatarowState starts at 0, and the server fills in Credate itself.
    EXPECT_EQ(q.value(8).toInt(), 0);
    EXPECT_FALSE(q.value(9).toString().isEmpty());
    q.finish(); // an open read would keep this connection on its snapshot

    // A reminder about no particular order (a transfer note) is stored too.
    ASSERT_TRUE(send(hintParams(u"财务管理"_s, u"提交了提现申请"_s, QString(), u"6"_s)).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"HWXHints"_s, u"OrderID = '' AND lever = 6"_s), 1);
}

TEST_F(ChatAreaTest, MalformedRemindersAreRefusedAndNothingIsStored)
{
    struct Case {
        const char* name;
        QString params;
        QString message;
    };
    // Content made only of blanks and character 11 counts as empty. OrderID must be empty or an
    // upper-case record id, so injected text and a lower-case id are refused. lever must be a
    // number, and ordertype must be present.
    const Case cases[] = {
        {"blank_content", hintParams(u"售后管理"_s, u"  "_s + QChar(11) + u" "_s, kOrder), u"发送内容不能为空。"_s},
        {"order_id_not_a_record_id", hintParams(u"售后管理"_s, u"提交了退货申请"_s, u"1 OR 1=1"_s),
         u"传入参数不正确。"_s},
        {"order_id_in_lower_case", hintParams(u"售后管理"_s, u"提交了退货申请"_s, kOrder.toLower()),
         u"传入参数不正确。"_s},
        {"lever_not_a_number", hintParams(u"售后管理"_s, u"提交了退货申请"_s, kOrder, u"five"_s),
         u"传入参数不正确。"_s},
        {"ordertype_missing", u"DataAction=6\r\nHintCaption=a\r\nContent=b\r\nOrderID=\r\nlever=5\r\nHintUser="_s,
         u"传入参数不正确。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rpc::Record r = send(c.params);
        EXPECT_FALSE(r.boolean(u"Result"));
        EXPECT_EQ(r.text(u"Message"), c.message);
    }
    // None of the refused reminders may leave a row behind.
    EXPECT_EQ(srv.count(u"HWXHints"_s), 0);
}
