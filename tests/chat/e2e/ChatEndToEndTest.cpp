// Two clients of two companies against one real server on loopback, each with the real chat facade, threads and
// window: a message sent by the workshop arrives in the platform's window, a reminder arrives as a pop-up, a
// notice waits in the notice window, the server killed and restarted brings one reconnect dialog while the
// threads pause and resume, and the threads stop within a bound.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.KqMsgHint.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqChat.TZHint.h"
#include "chat/kqChat.Thread.h"
#include "platform/core/Guid.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/chat/e2e/ChatClients.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using testsupport::chatFor;
using testsupport::SecondClient;

TEST(ChatEndToEnd, TwoCompaniesChatGetRemindersAndSurviveAServerRestart)
{
    testsupport::LoggedInClient workshop;
    ASSERT_TRUE(workshop.start()) << qPrintable(workshop.ui.lastText());
    // The demo platform's service user (the README's staff login), and a notice for the workshop's administrator.
    testsupport::ServerFixture& srv = workshop.srv;
    namespace demo = testsupport::demo;
    const QString kefu = demo::kServiceUserGuid;
    const QString notice = guid::newGuidString();
    srv.exec(u"INSERT INTO HWXHints (DataRowID, CorpGUID, UserGUID, HintCaption, Content, OrderID, lever, HintUser, "
             u"ordertype, DatarowState, Credate, RecvCorpGUID, HintKind) VALUES (?, ?, ?, '平台通知', '今晚22点系统维护。', "
             u"'', 0, '', 0, 0, '2026-01-01T00:00:00.000', ?, 1)"_s,
             {notice, chat::kCorpPlatform, kefu, workshop.remote->CorpGUID()});
    srv.exec(u"INSERT INTO HWXHintInbox (GID, DataRowID, UserGUID, Kind, DatarowState, Credate) "
             u"VALUES (?, ?, ?, 1, 0, '2026-01-01T00:00:00.000')"_s,
             {guid::newGuidString(), notice, workshop.remote->UserGUID()});
    SecondClient platform;
    ASSERT_TRUE(platform.start(workshop.srv, demo::kPlatformCorp, demo::kPlatformStaff, demo::kPlatformStaffPassword));
    auto chatW = chatFor(workshop, testsupport::demo::kCorp, testsupport::demo::kAdmin, testsupport::demo::kAdminPassword);
    auto chatP = chatFor(platform, demo::kPlatformCorp, demo::kPlatformStaff, demo::kPlatformStaffPassword);
    chat::TFrmHWXChat* windowW = chatW->chatWindow();
    chat::TFrmHWXChat* windowP = chatP->chatWindow();

    // The workshop opens its exclusive service chat as the main window does.
    const QString service = chatW->GetSievID(1);
    ASSERT_EQ(service, kefu);
    EXPECT_EQ(chatW->GetSievID(2), kefu) << "the complaints channel reaches a person too";
    EXPECT_EQ(chatW->Chat(workshop.remote->UserGUID(), chat::kCorpPlatform, service, QString(), 10, 2,
                          chat::kCorpPlatform, QString()),
              0);
    ASSERT_EQ(windowW->kqpgcntrlChat->Pagecount(), 1);
    EXPECT_TRUE(windowW->isVisible());
    const QString conversation = windowW->kqpgcntrlChat->Getpage(0)->Cropinfoa.ChatCorpID;
    EXPECT_EQ(windowW->kqpgcntrlChat->Getpage(0)->Caption(), u"专属客服:澄岚平台") << "titled with the platform's name";
    ASSERT_TRUE(guid::isGuidText(conversation));

    ParamText message;
    message.add(u"RecGUID"_s, QString())
        .add(u"SendManGUID"_s, workshop.remote->UserGUID())
        .add(u"ChartType"_s, 10)
        .add(u"AboutID"_s, conversation)
        .add(u"Content"_s, u"您好，请问5号订单什么时候发货？"_s)
        .add(u"Picguid"_s, QString())
        .add(u"GTfileguid"_s, QString())
        .add(u"GTfileName"_s, QString())
        .add(u"ChatCropGUID"_s, conversation)
        .add(u"CropGUID"_s, workshop.remote->CorpGUID())
        .setResultDataset(false);
    ASSERT_TRUE(windowW->rpc().business(u"HWX_SendMsg"_s, message).ok());

    // It arrives in the platform's window (hidden there: a new-message pop-up tells about it).
    ASSERT_TRUE(testsupport::waitFor([&] { return windowP->kqpgcntrlChat->Pageofchat(conversation) != nullptr; }));
    kq::Tkqtabsheet* page = windowP->kqpgcntrlChat->Pageofchat(conversation);
    ASSERT_TRUE(testsupport::waitFor([&] { return page->Messages()->toPlainText().contains(u"5号订单"_s); }));
    EXPECT_TRUE(page->Messages()->toPlainText().startsWith(u"青枫示范汽修(管理员)： "_s));
    EXPECT_EQ(page->Caption(), u"专属客服:青枫示范汽修");
    ASSERT_TRUE(windowP->FNewMessage);
    EXPECT_TRUE(windowP->FNewMessage->isVisible());
    EXPECT_TRUE(testsupport::waitFor([&] { return workshop.srv.count(u"HWXInbox"_s) == 0; }))
        << "the platform's poll marked it read";

    // The workshop's history window lists the service topic under the platform's name.
    ParamText search;
    search.add(u"DataAction"_s, 1)
        .add(u"Fromdate"_s, QString())
        .add(u"Todate"_s, QString())
        .add(u"SechCaption"_s, QString())
        .add(u"SechContent"_s, QString())
        .setResultDataset(true);
    const remote::BusinessReply topics = windowW->rpc().business(u"HWX_MsgListNew"_s, search);
    ASSERT_TRUE(topics.ok());
    const rpc::Table topicList = topics.dataset(0);
    ASSERT_EQ(topicList.rows.size(), 1);
    EXPECT_EQ(topicList.rows[0][topicList.fieldIndex(u"aboutCaption")].toText(), u"澄岚平台"_s);

    // A reminder from the workshop's checkout reaches the platform as a pop-up.
    workshop.context.chat().HWXOutSend(u"采购单提醒"_s, u"青枫示范汽修向您提交了采购单,请尽快完成采购"_s,
                                      guid::newGuidString(), 2, QString(), 1);
    ASSERT_TRUE(testsupport::waitFor([&] { return windowP->FNewOrder && windowP->FNewOrder->isVisible(); }));
    EXPECT_EQ(windowP->FNewOrder->LblText->text(), u"青枫示范汽修向您提交了采购单,请尽快完成采购");
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return workshop.srv.count(u"HWXHintInbox"_s, u"DatarowState = 0 AND Kind = 3"_s) == 0; }))
        << "marked read";

    // The demo workshop's notice waits in its notice window, and holds further notice polls.
    ASSERT_TRUE(testsupport::waitFor([&] { return windowW->FNewRemind && windowW->FNewRemind->isVisible(); }));
    EXPECT_EQ(chatW->noticeWindow()->notices().size(), 1);
    EXPECT_TRUE(chatW->threads().noticePending().load());

    page->setMsghint(false);
    windowP->kqpgcntrlChat->setActivepage(page);
    windowP->show();
    testsupport::saveScreenshot(windowP, u"chat_e2e_platform_window"_s);
    testsupport::saveScreenshot(windowP->FNewOrder, u"chat_e2e_reminder_popup"_s);

    // The server goes away: one reconnect dialog; the threads are held while it is open and go on afterwards.
    chatP->SuspendThreads();
    bool pausedWhileOpen = false;
    workshop.ui.dialogHandler = [&](QDialog* d) {
        // Once the threads are held (or the wait is over, which the check below then reports), the server comes
        // back and the user asks to log in again.
        auto* poll = new QTimer(d);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(poll, &QTimer::timeout, d, [&, d, poll, waited] {
            if (!chatW->threads().paused() && waited.elapsed() < testsupport::scaledMs(5000))
                return;
            poll->stop();
            pausedWhileOpen = chatW->threads().paused();
            EXPECT_TRUE(workshop.srv.start());
            d->findChild<QPushButton*>(u"btnRelogin"_s)->click();
        });
        poll->start(10);
        return d->exec();
    };
    workshop.srv.stop();
    ASSERT_TRUE(testsupport::waitFor([&] { return !workshop.ui.dialogsRun.isEmpty(); }, 40000));
    ASSERT_TRUE(testsupport::waitFor([&] { return workshop.srv.isRunning() && workshop.remote->UserLogin(); }));
    EXPECT_EQ(workshop.ui.dialogsRun, QStringList{u"FrmReconnect"_s});
    EXPECT_TRUE(pausedWhileOpen);
    EXPECT_FALSE(chatW->threads().paused());
    chatP->ResumeThreads();

    // After the restart the platform answers and the workshop's window gets it.
    windowW->kqpgcntrlChat->Getpage(0)->Messages()->clear();
    ParamText answer = message;
    answer.setValue(u"Content"_s, u"今天下午发货。"_s);
    ASSERT_TRUE(windowP->rpc().business(u"HWX_SendMsg"_s, answer).ok());
    ASSERT_TRUE(testsupport::waitFor([&] {
        return windowW->kqpgcntrlChat->Getpage(0)->Messages()->toPlainText().contains(u"今天下午发货"_s);
    }, 40000));
    EXPECT_EQ(workshop.ui.dialogsRun.size(), 1);

    // A clean exit: both threads stop within the bound.
    QElapsedTimer clock;
    clock.start();
    chatW->ChatThreadClose();
    chatP->ChatThreadClose();
    EXPECT_FALSE(chatW->threads().running());
    EXPECT_FALSE(chatP->threads().running());
    EXPECT_LT(clock.elapsed(), testsupport::scaledMs(3000));
}
