// Two clients of two companies on one real server, each with its chat facade, threads and window: the workshop
// sends a picture and a file from its conversation page; the platform's page shows the picture (downloaded once
// and then read from the cache by its id), lists the file and saves it; the history of 60 messages is paged.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqChat.Thread.h"
#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "chat/pages/kqPanelGrid.Tabs.HistoryPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "chat/pages/kqPanelGrid.Tabs.SharedFilesPage.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/Guid.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/chat/e2e/ChatClients.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

int imagesIn(QTextDocument* doc)
{
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++n;
    return n;
}

struct CacheRoot {
    QTemporaryDir dir;
    CacheRoot() { chat::setChatCacheRoot(dir.path()); }
    ~CacheRoot() { chat::setChatCacheRoot({}); }
};

}  // namespace

TEST(ChatPagesEndToEnd, PictureAndFileReachTheOtherCompanyAndTheHistoryIsPaged)
{
    CacheRoot cache;
    testsupport::LoggedInClient workshop;
    ASSERT_TRUE(workshop.start()) << qPrintable(workshop.ui.lastText());
    testsupport::ServerFixture& srv = workshop.srv;
    // The demo platform's service user.
    namespace demo = testsupport::demo;
    const QString kefu = demo::kServiceUserGuid;
    testsupport::SecondClient platform;
    ASSERT_TRUE(platform.start(srv, demo::kPlatformCorp, demo::kPlatformStaff, demo::kPlatformStaffPassword));
    auto chatW = testsupport::chatFor(workshop, testsupport::demo::kCorp, testsupport::demo::kAdmin,
                         testsupport::demo::kAdminPassword);
    auto chatP = testsupport::chatFor(platform, demo::kPlatformCorp, demo::kPlatformStaff, demo::kPlatformStaffPassword);
    // Each chat window's pages talk to the user through the services of their own client's context.

    // The workshop opens its exclusive service chat.
    ASSERT_EQ(chatW->Chat(workshop.remote->UserGUID(), chat::kCorpPlatform, kefu, QString(), 10, 2,
                          chat::kCorpPlatform, QString()),
              0);
    auto* pageW = qobject_cast<kq::TConversationSheet*>(chatW->chatWindow()->kqpgcntrlChat->Getpage(0));
    ASSERT_TRUE(pageW);
    const QString conversation = pageW->Cropinfoa.ChatCorpID;
    EXPECT_EQ(pageW->Caption(), u"专属客服:澄岚平台");
    kq::Tchartpanel* panelW = pageW->ChartPanel;

    // A picture and a line of text.
    QImage photo(640, 360, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    panelW->FMsgEditor->AddBitmapToDisplay(photo);
    panelW->FMsgEditor->insertPlainText(u"左前大灯的照片"_s);
    panelW->FSendbtn->click();
    const QString picId = srv.scalar(u"SELECT picguid FROM HWXMessages WHERE picguid <> '' ORDER BY DatarowID"_s).toString();
    ASSERT_TRUE(guid::isGuidText(picId));
    EXPECT_EQ(srv.count(u"HWXMessages"_s, u"ChatCropGUID = ?"_s, {conversation}), 2);
    EXPECT_EQ(imagesIn(panelW->FMsgShow->document()), 1);

    // It arrives at the platform; the picture is fetched once and kept in the cache under its id.
    kq::Tkqpagecontrol* pagesP = chatP->chatWindow()->kqpgcntrlChat;
    ASSERT_TRUE(testsupport::waitFor([&] { return pagesP->Pageofchat(conversation) != nullptr; }));
    auto* pageP = qobject_cast<kq::TConversationSheet*>(pagesP->Pageofchat(conversation));
    ASSERT_TRUE(pageP);
    ASSERT_TRUE(testsupport::waitFor([&] { return pageP->Messages()->toPlainText().contains(u"左前大灯的照片"_s); }));
    EXPECT_EQ(imagesIn(pageP->Messages()->document()), 1);
    const QString shown = pageP->Messages()->toPlainText();
    EXPECT_LT(shown.indexOf(QChar(QChar::ObjectReplacementCharacter)), shown.indexOf(u"左前大灯的照片"_s))
        << "in the order sent";
    QString cached;
    EXPECT_TRUE(chat::CachePath(picId, cached)) << qPrintable(cached);

    // A file through the upload thread.
    QTemporaryDir dir;
    const QString sheet = dir.filePath(u"三月报价.xlsx"_s);
    {
        QFile f(sheet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK quote sheet");
    }
    workshop.ui.openFileAnswers = {sheet};
    panelW->FSendfilebtn->click();
    ASSERT_TRUE(testsupport::waitFor([&] {
        return panelW->FMsgShow->toPlainText().contains(u"您的文件 "_s + sheet + u" 上传成功!"_s);
    }));
    EXPECT_FALSE(panelW->FUflable);
    ASSERT_TRUE(testsupport::waitFor([&] { return pageP->Messages()->toPlainText().contains(u"上传了三月报价.xlsx到文件共享"_s); }));

    // The platform lists it (without "删除": not its own) and saves it.
    pageP->FPagectlinfo->setActivepage(pageP->infoPage(2));
    kq::TSharedFilesPage* filesP = pageP->filesPage();
    ASSERT_TRUE(testsupport::waitFor([&] { return filesP->FSharelistgrid.grid->bands().size() == 1; }));
    kq::TkqBand* band = filesP->FSharelistgrid.grid->bands().first();
    EXPECT_EQ(band->UserData1, u"三月报价.xlsx");
    EXPECT_FALSE(band->labelByTag(u"共享文件删除"_s)->isVisibleTo(band));
    platform.ui.saveFileAnswers = {dir.filePath(u"收到的报价"_s)};
    filesP->download(band);
    QFile saved(dir.filePath(u"收到的报价.xlsx"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("PK quote sheet"));
    EXPECT_EQ(platform.ui.lastText(), u"文件已经保存到本地。");
    pagesP->setActivepage(pageP);
    chatP->chatWindow()->resize(1000, 680);
    chatP->chatWindow()->show();
    testsupport::saveScreenshot(chatP->chatWindow(), u"chat_pages_e2e_platform_files"_s);

    // 57 more: 60 messages, two pages; the last page (10 rows) first, then the first (50).
    chatP->SuspendThreads();
    for (int i = 1; i <= 57; ++i) {
        panelW->FMsgEditor->setPlainText(u"第"_s + QString::number(i) + u"条"_s);
        panelW->FSendbtn->click();
    }
    ASSERT_EQ(srv.count(u"HWXMessages"_s, u"ChatCropGUID = ?"_s, {conversation}), 60);
    pageP->showHistory();
    kq::THistoryPage* history = pageP->historyPage();
    EXPECT_EQ(history->FLblpagecount->text(), u"共2页");
    EXPECT_TRUE(history->FPnlpage->isVisibleTo(history));
    EXPECT_TRUE(history->FMsgedit->toPlainText().endsWith(u"第57条"_s));
    EXPECT_TRUE(history->FMsgedit->toPlainText().contains(u"第48条"_s));
    EXPECT_FALSE(history->FMsgedit->toPlainText().contains(u"第47条"_s));
    history->FBtnfirst->click();
    EXPECT_EQ(history->FCbbpage->currentText(), u"1");
    EXPECT_EQ(imagesIn(history->FMsgedit->document()), 1) << "the picture, from the cache";
    EXPECT_TRUE(history->FMsgedit->toPlainText().contains(u"左前大灯的照片"_s));
    EXPECT_TRUE(history->FMsgedit->toPlainText().contains(u"第47条"_s));
    testsupport::saveScreenshot(chatP->chatWindow(), u"chat_pages_e2e_platform_history"_s);
    chatW->chatWindow()->resize(1000, 680);
    chatW->chatWindow()->show();
    testsupport::saveScreenshot(chatW->chatWindow(), u"chat_pages_e2e_workshop"_s);
    chatP->ResumeThreads();

    chatW->ChatThreadClose();
    chatP->ChatThreadClose();
}
