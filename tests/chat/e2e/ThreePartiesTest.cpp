// An order line's conversation with its supplier, where the platform reads along, against the real server with the
// workshop's and the platform's clients: each party lists every member under the member's own company, the
// platform's tabs tell the line's conversation (by the supplier) from the whole order's (by the workshop), and
// "查看" on the new-message pop-up brings forward the conversation the newest message is in.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.KqMsgHint.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "chat/pages/kqPanelGrid.Tabs.MembersPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "platform/core/Vocabulary.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/chat/e2e/ChatClients.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kTpOrder = u"D0C70000-0000-4000-8000-000000000012"_s;
const QString kTpLine = u"D0C70001-0000-4000-8000-000000120001"_s;
const QString kTpSupplier = u"5A1E0000-0000-4000-8000-000000000001"_s;  // 申城汽配城
const QString kTpClerk = u"5A1E0001-0000-4000-8000-000000000001"_s;     // its clerk 王强

// A members list as the page shows it: the company's name over its members' nicknames, or nothing when the list is
// not shown.
QString tpListed(const QLabel* company, QWidget* box, MemTable& members, QWidget* page)
{
    if (!box->isVisibleTo(page) || !company->isVisibleTo(page))
        return {};
    QStringList names;
    if (members.active()) {
        members.first();
        while (!members.eof()) {
            names << members.value(u"userCaption").toString();
            members.next();
        }
    }
    return company->text() + u": "_s + names.join(u", "_s);
}

QStringList tpMembersAsShown(kq::TConversationSheet* page)
{
    kq::TMembersPage* m = page->membersPage();
    QStringList shown;
    for (const QString& list :
         {tpListed(m->FGroplbshortnamea, m->FGropgridpanela.box, m->FGropkbmtablea, m),
          tpListed(m->FGroplbshortnamec, m->FGropgridpanelc.box, m->FGropkbmtablec, m),
          tpListed(m->FGroplbshortnameb, m->FGropgridpanelb.box, m->FGropkbmtableb, m)})
        if (!list.isEmpty())
            shown << list;
    return shown;
}

kq::TConversationSheet* tpPage(chat::TFrmHWXChat* window, const QString& conversation)
{
    return qobject_cast<kq::TConversationSheet*>(window->kqpgcntrlChat->Pageofchat(conversation));
}

}  // namespace

TEST(ThreePartiesEndToEnd, EachPartyIsListedUnderItsCompanyAndThePlatformTellsTheConversationsApart)
{
    testsupport::WorkshopAndPlatform both;
    ASSERT_TRUE(both.start()) << qPrintable(both.workshop.ui.lastText());
    chat::TFrmHWXChat* windowW = both.windowW();
    chat::TFrmHWXChat* windowP = both.windowP();

    const QString docNum =
        both.workshop.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {kTpOrder}).toString();
    ASSERT_FALSE(docNum.isEmpty());
    ASSERT_EQ(both.workshop.srv.scalar(u"SELECT SupplyID FROM POR1 WHERE DatarowID = ?"_s, {kTpLine}).toString(),
              kTpSupplier);
    const testsupport::OrderTopic line = testsupport::orderTopic(windowW, 1, kTpLine);
    const testsupport::OrderTopic whole = testsupport::orderTopic(windowW, 0, kTpOrder);
    ASSERT_FALSE(line.chatGuid.isEmpty() || whole.chatGuid.isEmpty());

    // The workshop opens the line's conversation with the supplier's clerk as the order list does, then the whole
    // order's with the platform.
    ASSERT_EQ(both.chatW->Chat(line.chatGuid, kTpSupplier, kTpClerk, kTpOrder, line.lever, 2, kTpSupplier, docNum), 0);
    ASSERT_EQ(both.chatW->Chat(whole.chatGuid, domain::codes::corpPlatform, QString(), kTpOrder, whole.lever, 2,
                               QString(), docNum),
              0);
    ASSERT_EQ(windowW->kqpgcntrlChat->Pagecount(), 2);
    auto* lineW = qobject_cast<kq::TConversationSheet*>(windowW->kqpgcntrlChat->Getpage(0));
    auto* wholeW = qobject_cast<kq::TConversationSheet*>(windowW->kqpgcntrlChat->Getpage(1));
    ASSERT_TRUE(lineW && wholeW);
    const QString lineChat = lineW->Cropinfoa.ChatCorpID;
    const QString wholeChat = wholeW->Cropinfoa.ChatCorpID;
    ASSERT_NE(lineChat, wholeChat);
    EXPECT_EQ(both.workshop.srv.count(u"HWXChatSides"_s, u"ChatCropGUID = ?"_s, {lineChat}), 3);
    EXPECT_EQ(tpMembersAsShown(lineW),
              (QStringList{u"申城汽配城: 王强"_s, u"澄岚平台: 平台客服"_s, u"青枫示范汽修: 管理员"_s}));
    EXPECT_EQ(tpMembersAsShown(wholeW), (QStringList{u"澄岚平台: 平台客服"_s, u"青枫示范汽修: 管理员"_s}))
        << "two parties: no third list";
    EXPECT_EQ(lineW->Caption(), u"申城汽配城"_s);
    EXPECT_EQ(wholeW->Caption(), u"澄岚平台"_s);

    // The workshop writes in the line's conversation: the platform's hidden window opens it and pops up.
    lineW->ChartPanel->FMsgEditor->setPlainText(u"减震器什么时候到？"_s);
    lineW->ChartPanel->FSendbtnClick();
    ASSERT_TRUE(testsupport::waitFor([&] { return tpPage(windowP, lineChat) != nullptr; }));
    ASSERT_TRUE(testsupport::waitFor([&] { return windowP->FNewMessage && windowP->FNewMessage->isVisible(); }));
    kq::TConversationSheet* lineP = tpPage(windowP, lineChat);
    EXPECT_EQ(lineP->Caption(), u"申城汽配城"_s);
    EXPECT_EQ(lineP->FLbcropshortname->text(), u"申城汽配城"_s + docNum);
    EXPECT_EQ(tpMembersAsShown(lineP),
              (QStringList{u"申城汽配城: 王强"_s, u"青枫示范汽修: 管理员"_s, u"澄岚平台: 平台客服"_s}));

    // Then in the whole order's: its page opens marked behind the first; "查看" brings it forward.
    wholeW->ChartPanel->FMsgEditor->setPlainText(u"整单什么时候发货？"_s);
    wholeW->ChartPanel->FSendbtnClick();
    ASSERT_TRUE(testsupport::waitFor([&] {
        kq::TConversationSheet* p = tpPage(windowP, wholeChat);
        return p && p->ChartPanel->FMsgShow->toPlainText().contains(u"整单什么时候发货？"_s);
    }));
    kq::TConversationSheet* wholeP = tpPage(windowP, wholeChat);
    EXPECT_EQ(wholeP->Caption(), u"青枫示范汽修"_s);
    EXPECT_EQ(wholeP->FLbcropshortname->text(), u"青枫示范汽修"_s + docNum);
    EXPECT_EQ(tpMembersAsShown(wholeP), (QStringList{u"青枫示范汽修: 管理员"_s, u"澄岚平台: 平台客服"_s}));
    EXPECT_EQ(windowP->kqpgcntrlChat->Activepage(), lineP);
    EXPECT_TRUE(wholeP->Msghint());
    ASSERT_TRUE(windowP->FNewMessage && windowP->FNewMessage->isVisible());
    windowP->FNewMessage->BtnView->click();
    EXPECT_TRUE(windowP->isVisible());
    EXPECT_EQ(windowP->kqpgcntrlChat->Activepage(), wholeP) << "查看 shows the conversation the message is in";
    EXPECT_FALSE(wholeP->Msghint());
}
