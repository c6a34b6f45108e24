// A reminder sent through the chat facade of a program without the chat client is stored on the real server,
// with its sender taken from the session and its line breaks restored.

#include "remote/IChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The order id used to find the one row this send stores on the server.
const QString kOrder = u"3F2504E0-4F89-41D3-9A0C-0305E82C3301"_s;

TEST(ReminderEndToEnd, HwxOutSendStoresTheReminderOnTheServer)
{
    // The client logs in against the real server; if start() fails, the last message the ui showed
    // explains why.
    testsupport::LoggedInClient client;
    ASSERT_TRUE(client.start()) << qPrintable(client.ui.lastText());
    // The caption and content are sent as given. The content has blanks at both ends and a CRLF
    // inside, and no breaks come after the trailing blank.
    const remote::BusinessReply sent = client.context.chat().HWXOutSend(
        u"采购单提醒"_s, u"  青枫示范汽修为采购单【P-1】添加了新的单据图片\r\n请查看 "_s, kOrder, 2, QString(), 1);
    EXPECT_TRUE(sent.ok());

    EXPECT_TRUE(client.ui.messages.isEmpty());
    ASSERT_EQ(client.srv.count(u"HWXHints"_s, u"OrderID = ?"_s, {kOrder}), 1);
    EXPECT_EQ(client.srv.scalar(u"SELECT Content FROM HWXHints WHERE OrderID = ?"_s, {kOrder}).toString(),
              u"青枫示范汽修为采购单【P-1】添加了新的单据图片\n请查看\n"_s);
    EXPECT_EQ(client.srv.scalar(u"SELECT HintCaption FROM HWXHints WHERE OrderID = ?"_s, {kOrder}).toString(),
              u"采购单提醒"_s);
    EXPECT_EQ(client.srv.scalar(u"SELECT lever FROM HWXHints WHERE OrderID = ?"_s, {kOrder}).toInt(), 2);
    EXPECT_EQ(client.srv.scalar(u"SELECT ordertype FROM HWXHints WHERE OrderID = ?"_s, {kOrder}).toInt(), 1);
    // The caller never passes a company, so this value can only come from the logged-in session.
    EXPECT_EQ(client.srv.scalar(u"SELECT CorpGUID FROM HWXHints WHERE OrderID = ?"_s, {kOrder}).toString(),
              client.remote->CorpGUID())
        << "the sender is the session's company";
}

TEST(ReminderEndToEnd, BlankReminderStoresNothing)
{
    testsupport::LoggedInClient client;
    ASSERT_TRUE(client.start()) << qPrintable(client.ui.lastText());
    // " \r\n" trims to nothing, so the send is refused locally with BadArguments and the server's
    // table stays empty.
    const remote::BusinessReply refused =
        client.context.chat().HWXOutSend(u"售后管理"_s, u" \r\n"_s, QString(), 5, QString(), 1);
    EXPECT_EQ(refused.status, remote::BusinessReply::Status::BadArguments);
    EXPECT_EQ(refused.detail, u"发送内容不能为空。"_s);
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_EQ(client.srv.count(u"HWXHints"_s), 0);
}

}  // namespace
