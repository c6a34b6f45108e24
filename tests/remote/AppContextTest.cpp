// The application context hands out its parts as references: before the login (and in a program without a chat
// client) the chat is an idle facade, and a part read before it was handed in is named as a wiring fault.

#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "tests/remote/FakeRemote.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

TEST(AppContext, BeforeTheLoginTheChatIsAnIdleFacade)
{
    AppContext context;
    EXPECT_FALSE(context.chatStarted());
    IChatFacade& idle = context.chat();
    EXPECT_FALSE(idle.ThreadLogin(u"8800000001"_s, u"keepr"_s, u"secret-1"_s));
    EXPECT_FALSE(idle.ChatLogin(u"8800000001"_s, u"keepr"_s, u"secret-1"_s));
    EXPECT_EQ(idle.GetSievID(1), QString());
    EXPECT_EQ(idle.Chat({}, {}, {}, {}, 2, 0, {}, {}), 0);
    EXPECT_NO_THROW(idle.HWXOutSend(u"采购单提醒"_s, u"内容"_s, u"P-1"_s, 2, {}, 1));
    EXPECT_NO_THROW(idle.SuspendThreads());
    EXPECT_NO_THROW(idle.ChatThreadClose());
    EXPECT_EQ(context.takeChat(), nullptr);
}

TEST(AppContext, TheLoginsFacadeIsHandedOutUntilItIsTakenBack)
{
    AppContext context;
    IChatFacade& idle = context.chat();
    remotetest::FakeChat chat;
    context.setChat(&chat);
    EXPECT_TRUE(context.chatStarted());
    EXPECT_EQ(&context.chat(), &chat);
    context.chat().ChatThreadClose();
    EXPECT_EQ(chat.calls, QStringList{u"ChatThreadClose"_s});
    EXPECT_EQ(context.takeChat(), &chat);
    EXPECT_FALSE(context.chatStarted());
    EXPECT_EQ(&context.chat(), &idle);
}

TEST(AppContext, APartReadBeforeItWasHandedInIsAWiringFault)
{
    AppContext context;
    EXPECT_THROW(context.services(), std::logic_error);
    EXPECT_THROW(context.applicationData(), std::logic_error);
    EXPECT_THROW(context.database(), std::logic_error);
    EXPECT_THROW(context.remote(), std::logic_error);
    EXPECT_THROW(context.forms(), std::logic_error);
}
