// Business reminders through the no-chat facade: the content as sent (trimmed, line breaks as character 11), the
// parameter lines in their order, and blank content refused before anything is sent.

#include "frame/NoChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/Reminders.h"
#include "tests/support/ClientFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Character 11, a vertical tab. The content puts it in place of each line break so that the CRLF
// separating the parameter lines stays unambiguous.
const QChar kVt(11);

TEST(ReminderContent, TrimsAndFlattensLineBreaks)
{
    struct Row {
        const char* name;
        QString in;
        QString out;
    };
    // CRLF, a lone LF and a lone CR each count as one break. A text with any break gets a mark
    // after its last line too, so "A\nB" becomes A, mark, B, mark, while "甲乙" with no break gets
    // none. Control characters at the ends are trimmed like blanks, and input of only blanks and
    // breaks yields an empty string.
    const QList<Row> rows = {
        {"BlanksAroundAWord", u"  询价 \t"_s, u"询价"_s},
        {"NoLineBreakNoTrailingMark", u"甲乙"_s, u"甲乙"_s},
        {"CrLfBetweenAndAfter", u"A\r\nB\r\n"_s, u"A"_s + kVt + u"B"_s + kVt},
        {"LoneLfOfATextEdit", u"A\nB"_s, u"A"_s + kVt + u"B"_s + kVt},
        {"LoneCr", u"A\rB"_s, u"A"_s + kVt + u"B"_s + kVt},
        {"ControlCharactersAtTheEnds", QString(QChar(1)) + u"A"_s + QChar(2), u"A"_s},
        {"OnlyBlanksAndBreaks", u" \r\n \n"_s, QString()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(remote::reminderContent(r.in), r.out);
    }
}

class ReminderTest : public ::testing::Test {
protected:
    // Each test starts logged in on the scripted client, whose session key is KEY-1.
    void SetUp() override { ASSERT_TRUE(client.login()); }
    testsupport::ScriptedClient client;
};

TEST_F(ReminderTest, HwxOutSendSendsTheLinesInOrderThroughTheMainSession)
{
    NoChatFacade chat(*client.remote);
    // The content has a break inside and one at the end, which become two marks.
    chat.HWXOutSend(u"采购单提醒"_s, u"示例汽修为采购单【P-1】添加了新的单据图片\r\n请查看\r\n"_s, u"ORDER-1"_s, 2, QString(), 1);

    const auto calls = client.net->sentOf(u"GetData"_s);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().params.text(u"BusinessName"), u"HWX_HintList"_s);
    EXPECT_EQ(calls.first().params.text(u"SessionKey"), u"KEY-1"_s);
    // One Params text of name=value lines, each ending in CRLF, in a fixed order. The empty
    // QString passed for the user gives an empty HintUser value.
    const QString expected = u"DataAction=6\r\nHintCaption=采购单提醒\r\nContent=示例汽修为采购单【P-1】添加了新的单据图片"_s +
                             kVt + u"请查看"_s + kVt + u"\r\nOrderID=ORDER-1\r\nlever=2\r\nHintUser=\r\nordertype=1\r\nResultDataset=1\r\n"_s;
    EXPECT_EQ(calls.first().params.text(u"Params"), expected);
}

TEST_F(ReminderTest, BlankContentIsRefusedBeforeAnythingIsSent)
{
    NoChatFacade chat(*client.remote);
    // Blank content is refused by the facade itself: no message box and no GetData sent.
    const remote::BusinessReply refused = chat.HWXOutSend(u"售后管理"_s, u" \r\n "_s, QString(), 5, QString(), 1);
    EXPECT_EQ(refused.status, remote::BusinessReply::Status::BadArguments);
    EXPECT_EQ(refused.detail, u"发送内容不能为空。"_s);
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_TRUE(client.net->sentOf(u"GetData"_s).isEmpty());
}

TEST_F(ReminderTest, FailedRequestIsNotReported)
{
    // Scripts the HWX_HintList business with DataAction 6 to answer with an error text.
    client.net->on(u"HWX_HintList"_s, 6, testsupport::ScriptedTransport::errorText(u"down"_s));
    NoChatFacade chat(*client.remote);
    chat.HWXOutSend(u"财务管理"_s, u"提交了提现申请"_s, u"W-1"_s, 6, QString(), 1);
    // The facade shows nothing on failure, while SendHint called directly reports the failure
    // through ok().
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_FALSE(remote::SendHint(*client.remote, u"财务管理"_s, u"提交了提现申请"_s, u"W-1"_s, 6, QString(), 1).ok());
}

}  // namespace
