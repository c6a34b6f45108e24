// An order's conversation with the platform against the real server, with two clients and their chat threads: the
// workshop opens it as the order list does, sees the platform's service user among the platform's members, and
// the question it sends from the send panel reaches that user's chat window, which opens the conversation about
// the same order.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "chat/pages/kqPanelGrid.Tabs.DocumentPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MembersPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "platform/core/Vocabulary.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/chat/e2e/ChatClients.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList memberNames(MemTable& members)
{
    QStringList names;
    if (!members.active())
        return names;
    members.first();
    while (!members.eof()) {
        names << members.value(u"userCaption").toString();
        members.next();
    }
    return names;
}

}  // namespace

TEST(OrderConversationEndToEnd, AWorkshopsQuestionAboutItsOrderReachesThePlatformsServiceUser)
{
    namespace demo = testsupport::demo;
    testsupport::WorkshopAndPlatform both;
    ASSERT_TRUE(both.start()) << qPrintable(both.workshop.ui.lastText());
    testsupport::LoggedInClient& workshop = both.workshop;
    chat::TIHWX* chatW = both.chatW.get();
    chat::TFrmHWXChat* windowW = both.windowW();
    chat::TFrmHWXChat* windowP = both.windowP();

    // The order's topic as the order list asks for it, and its conversation as the list opens it.
    const QString order = u"D0C70000-0000-4000-8000-000000000007"_s;
    const testsupport::OrderTopic topic = testsupport::orderTopic(windowW, 0, order);
    ASSERT_FALSE(topic.chatGuid.isEmpty());
    const QString& chatGuid = topic.chatGuid;
    const int lever = topic.lever;
    const QString docNum = workshop.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {order}).toString();
    ASSERT_EQ(chatW->Chat(chatGuid, domain::codes::corpPlatform, QString(), order, lever, 2, QString(), docNum), 0);
    ASSERT_EQ(windowW->kqpgcntrlChat->Pagecount(), 1);
    auto* pageW = qobject_cast<kq::TConversationSheet*>(windowW->kqpgcntrlChat->Getpage(0));
    ASSERT_TRUE(pageW);
    EXPECT_EQ(pageW->Caption(), u"澄岚平台"_s);
    EXPECT_EQ(memberNames(pageW->membersPage()->FGropkbmtablea), QStringList{u"平台客服"_s})
        << "the platform's service user takes part";
    const QString conversation = pageW->Cropinfoa.ChatCorpID;
    EXPECT_EQ(workshop.srv.count(u"HWXChatMembers"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s,
                                 {conversation, demo::kServiceUserGuid}),
              1);

    // The workshop asks from the send panel.
    pageW->ChartPanel->FMsgEditor->setPlainText(u"请问这个订单什么时候发货？"_s);
    pageW->ChartPanel->FSendbtnClick();
    EXPECT_TRUE(workshop.ui.texts().isEmpty()) << workshop.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(workshop.srv.count(u"HWXInbox"_s, u"ChatCropGUID = ? AND UserGUID = ?"_s,
                                 {conversation, demo::kServiceUserGuid})
                  + workshop.srv.count(u"HWXMessages"_s, u"ChatCropGUID = ?"_s, {conversation}),
              2)
        << "stored once, in the service user's inbox";

    // The platform's poll brings it: the conversation opens there, about the same order, with the workshop as the
    // counterpart.
    ASSERT_TRUE(testsupport::waitFor([&] { return windowP->kqpgcntrlChat->Pageofchat(conversation) != nullptr; }));
    auto* pageP = qobject_cast<kq::TConversationSheet*>(windowP->kqpgcntrlChat->Pageofchat(conversation));
    ASSERT_TRUE(pageP);
    ASSERT_TRUE(testsupport::waitFor([&] {
        return pageP->ChartPanel->FMsgShow->toPlainText().contains(u"请问这个订单什么时候发货？"_s);
    }));
    EXPECT_TRUE(pageP->ChartPanel->FMsgShow->toPlainText().startsWith(u"青枫示范汽修(管理员)： "_s));
    EXPECT_EQ(pageP->Caption(), u"青枫示范汽修"_s);
    EXPECT_EQ(pageP->documentPage()->FOrderlistkbmtablemaster.recordCount(), 2) << "the order's two vehicles";
}
