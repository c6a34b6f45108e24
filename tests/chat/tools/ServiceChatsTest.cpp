// The service chats against the real server with the real chat facade: the exclusive-service and complaints
// chats opened with the platform's staff member, each once.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/tools/ContactsRules.h"
#include "platform/core/Guid.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/chat/tools/LiveChatFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ServiceChatsEndToEnd = LiveChatFixture;

TEST_F(ServiceChatsEndToEnd, ServiceAndComplaintsChatsWithThePlatformsStaff)
{
    testsupport::ServerFixture& srv = client.srv;
    // The demo platform's service staff: its service user takes both channels.
    const QString kefu = testsupport::demo::kServiceUserGuid;

    const QString me = client.remote->UserGUID();
    chat::tools::openExclusiveServiceChat(client.context.chat(), me);
    chat::tools::openComplaintsChat(client.context.chat(), me);
    chat::TFrmHWXChat* window = facade->chatWindow();
    ASSERT_EQ(window->kqpgcntrlChat->Pagecount(), 2);
    EXPECT_EQ(srv.count(u"HWXChats"_s, u"ChatGUID = ? AND Lever = 10"_s, {me}), 1);
    EXPECT_EQ(srv.count(u"HWXChats"_s, u"ChatGUID = ? AND Lever = 9"_s, {me.mid(1)}), 1);
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"UserGUID = ?"_s, {kefu}), 2) << "the staff member joins both";
    // Opening the exclusive service again brings its page to the front instead of a third one.
    chat::tools::openExclusiveServiceChat(client.context.chat(), me);
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 2);
}

}  // namespace
