// The chat window by keyboard alone, against the real server: 企业专属客服 opened as the ribbon opens it starts in
// the message field; Tab goes round every control in the order they stand (the message tool bar and the
// information tabs included), the tool bar's buttons work by key, the arrows move along 参与人员 / 单据信息 / 共享文件 /
// 消息记录, and Escape does what the window's close button does.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "chat/pages/kqPanelGrid.Tabs.MembersPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "chat/tools/ContactsRules.h"
#include "tests/chat/e2e/ChatClients.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ChatKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace demo = testsupport::demo;
        ASSERT_TRUE(workshop.start()) << qPrintable(workshop.ui.lastText());
        chatW = testsupport::chatFor(workshop, demo::kCorp, demo::kAdmin, demo::kAdminPassword);
        window = chatW->chatWindow();
        // As the ribbon's 企业专属客服 opens it.
        chat::tools::openExclusiveServiceChat(*chatW, workshop.remote->UserGUID());
        ASSERT_EQ(window->kqpgcntrlChat->Pagecount(), 1);
        page = qobject_cast<kq::TConversationSheet*>(window->kqpgcntrlChat->Activepage());
        ASSERT_TRUE(page);
        ASSERT_TRUE(testsupport::showActive(window));
    }
    void TearDown() override
    {
        if (chatW)
            chatW->ChatThreadClose();
    }
    QString infoCaption() const
    {
        kq::Tkqtabsheet* active = page->FPagectlinfo->Activepage();
        return active ? active->Caption() : QString();
    }

    testsupport::LoggedInClient workshop;
    std::unique_ptr<chat::TIHWX> chatW;
    chat::TFrmHWXChat* window = nullptr;
    kq::TConversationSheet* page = nullptr;
};

}  // namespace

TEST_F(ChatKeyboard, StartsInTheMessageFieldAndTabGoesRoundEveryControlInLayoutOrder)
{
    EXPECT_EQ(testsupport::focusName(), u"FMsgEditor"_s) << "typed text goes to the message";
    ASSERT_GT(page->membersPage()->FGropkbmtablea.recordCount(), 0) << "the service user is listed";
    testsupport::typeText(u"你好"_s);
    EXPECT_EQ(page->ChartPanel->FMsgEditor->toPlainText(), u"你好"_s);

    const testsupport::TabWalk walk = testsupport::walkTab(window, page->ChartPanel->FMsgEditor);
    EXPECT_EQ(testsupport::controlNames(walk.visited),
              (QStringList{u"FMsgEditor"_s, u"FOutbtn"_s, u"FClosebtn"_s, u"FSendbtn"_s, u"FPagectlinfo"_s,
                           u"FGropgridpanela"_s, u"FGropgridpanelb"_s, u"kqpgcntrlChat"_s, u"FMsgShow"_s,
                           u"FSendpicbtn"_s, u"FSendfilebtn"_s, u"FCutpicbtn"_s, u"FAdduserbtn"_s, u"FJsqbtn"_s,
                           u"FQrybtn"_s}));
    EXPECT_FALSE(walk.stuckIn) << qPrintable(testsupport::controlName(walk.stuckIn));
    EXPECT_FALSE(walk.loopsAt) << qPrintable(testsupport::controlName(walk.loopsAt));
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(window));
    EXPECT_EQ(page->ChartPanel->FSendpicbtn->accessibleName(), u"发送图片"_s);
    EXPECT_EQ(page->ChartPanel->FQrybtn->accessibleName(), u"查看历史记录"_s);

    // Shift+Tab from the message field goes back along the tool bar.
    page->ChartPanel->FMsgEditor->setFocus();
    EXPECT_EQ(testsupport::controlName(testsupport::pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier)), u"FQrybtn"_s);
    EXPECT_EQ(testsupport::controlName(testsupport::pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier)), u"FJsqbtn"_s);
    page->ChartPanel->FMsgEditor->setFocus();
    testsupport::pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
    testsupport::saveScreenshot(window, u"chat-keyboard-toolbar"_s);
}

TEST_F(ChatKeyboard, TheToolBarAndTheInformationTabsWorkByKey)
{
    // 查看历史记录 by Space and by Enter shows 消息记录.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        page->FPagectlinfo->setActivepage(page->FPagectlinfo->Getpage(0));
        ASSERT_EQ(infoCaption(), u"参与人员"_s);
        page->ChartPanel->FMsgEditor->setFocus();
        ASSERT_TRUE(testsupport::tabTo(page->ChartPanel->FQrybtn));
        testsupport::pressOnFocus(key);
        EXPECT_EQ(infoCaption(), u"消息记录"_s) << "key " << key;
    }

    // The information tabs: one Tab stop, the arrows move along them, Tab goes on into the page shown.
    page->FPagectlinfo->setActivepage(page->FPagectlinfo->Getpage(0));
    page->ChartPanel->FMsgEditor->setFocus();
    ASSERT_TRUE(testsupport::tabTo(page->FPagectlinfo));
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        testsupport::pressOnFocus(Qt::Key_Right);
        shown << infoCaption();
    }
    EXPECT_EQ(shown, (QStringList{u"单据信息"_s, u"共享文件"_s, u"消息记录"_s, u"参与人员"_s}));
    testsupport::pressOnFocus(Qt::Key_Left);
    EXPECT_EQ(infoCaption(), u"消息记录"_s);
    QWidget* next = testsupport::pressOnFocus(Qt::Key_Tab);
    ASSERT_TRUE(next);
    EXPECT_TRUE(page->FPagectlinfo->Activepage()->isAncestorOf(next))
        << "Tab goes into 消息记录, not to " << qPrintable(testsupport::controlName(next));
}

TEST_F(ChatKeyboard, EscapeDoesWhatTheCloseButtonDoes)
{
    // Two conversations: Escape asks first, and No keeps both.
    chat::tools::openComplaintsChat(*chatW, workshop.remote->UserGUID());
    ASSERT_EQ(window->kqpgcntrlChat->Pagecount(), 2);
    ASSERT_TRUE(testsupport::showActive(window));
    EXPECT_EQ(testsupport::focusName(), u"FMsgEditor"_s);
    QStringList asked;
    int reply = ui::No;
    workshop.ui.answer = [&](const ui::Message& m) {
        asked << m.text;
        return reply;
    };
    testsupport::pressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(asked, QStringList{u"您确定要关闭所有沟通窗口吗?"_s});
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 2);
    EXPECT_TRUE(window->isVisible());

    // Yes closes them all and the window; from any control, here the information tabs.
    reply = ui::Yes;
    auto* active = qobject_cast<kq::TConversationSheet*>(window->kqpgcntrlChat->Activepage());
    ASSERT_TRUE(active);
    active->FPagectlinfo->setFocus(Qt::TabFocusReason);
    testsupport::pressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 0);
    EXPECT_FALSE(window->isVisible());

    // One conversation closes without a question.
    chat::tools::openExclusiveServiceChat(*chatW, workshop.remote->UserGUID());
    ASSERT_TRUE(testsupport::showActive(window));
    EXPECT_EQ(testsupport::focusName(), u"FMsgEditor"_s);
    testsupport::pressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 0);
    EXPECT_FALSE(window->isVisible());
}
