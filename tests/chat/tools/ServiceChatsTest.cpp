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
    const QString kefu = srv.addAccount(u"7304815926"_s, u"kefu"_s, u"Demo#Kefu1"_s, {}, u"澄岚平台"_s).userGuid;
    srv.exec(u"UPDATE Corps SET CorpGUID = ? WHERE CorpAccount = '7304815926'"_s, {chat::kCorpPlatform});
    srv.exec(u"UPDATE Users SET CorpGUID = ? WHERE UserGUID = ?"_s, {chat::kCorpPlatform, kefu});
    srv.exec(u"INSERT INTO HWXServiceStaff (RowID, CorpGUID, Kind, SievID) VALUES (?, '', 1, ?)"_s,
             {guid::newGuidString(), kefu});
    srv.exec(u"INSERT INTO HWXServiceStaff (RowID, CorpGUID, Kind, SievID) VALUES (?, '', 2, ?)"_s,
             {guid::newGuidString(), kefu});

    const QString me = client.remote->UserGUID();
    chat::tools::openExclusiveServiceChat(client.context.chat, me);
    chat::tools::openComplaintsChat(client.context.chat, me);
    chat::TFrmHWXChat* window = facade->chatWindow();
    ASSERT_EQ(window->kqpgcntrlChat->Pagecount(), 2);
    EXPECT_EQ(srv.count(u"HWXChats"_s, u"ChatGUID = ? AND Lever = 10"_s, {me}), 1);
    EXPECT_EQ(srv.count(u"HWXChats"_s, u"ChatGUID = ? AND Lever = 9"_s, {me.mid(1)}), 1);
    EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"UserGUID = ?"_s, {kefu}), 2) << "the staff member joins both";
    // Opening the exclusive service again brings its page to the front instead of a third one.
    chat::tools::openExclusiveServiceChat(client.context.chat, me);
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 2);
}

}  // namespace
