// The chat and notice history: the request lines of each search, count and page; and the window against the real
// server: a conversation of 120 messages read newest page first and paged with the pager's boundaries, a
// search that finds nothing silent when automatic and told when asked, a topic opened by a double-click, notices
// by kind with unreceived rows in red, and a picture of the message view opened in the viewer.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/tools/HistoryNoticePage.h"
#include "chat/tools/HistoryPager.h"
#include "chat/tools/HistoryRequests.h"
#include "chat/tools/kqChat.HWXMsgList.h"
#include "chat/tools/kqChat.ShowPic.h"
#include "platform/core/Guid.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/chat/tools/LiveChatFixture.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace chat::tools;

namespace {

// Flattens a request into key=value strings in the order lines() yields, so the expectations check
// keys, values and their order.
QStringList lines(const ParamText& p)
{
    QStringList out;
    for (const auto& [key, value] : p.lines())
        out << key + u'=' + value;
    return out;
}

TEST(HistoryRequests, LinesInOrderWithTheToDateOneDayLater)
{
    // Content with a line break and a range ending on the last day of a year, so both conversions
    // below show.
    const HistorySearch s{u"询价"_s, u"刹车\n片"_s, QDate(2026, 12, 1), QDate(2026, 12, 31)};
    // The newline in the content is sent as U+000B, and Todate is the to-date plus one day:
    // 2026-12-31 becomes 2027-01-01, rolling over the year, while Fromdate is sent as is.
    EXPECT_EQ(lines(searchTopicsRequest(u"U"_s, u"C"_s, s)),
              (QStringList{u"DataAction=1"_s, u"MyUserGUID=U"_s, u"MyCropGUID=C"_s, u"SechCaption=询价"_s,
                           u"SechContent=刹车\u000B片"_s, u"Fromdate=2026-12-01"_s, u"Todate=2027-01-01"_s,
                           u"isLoadUser=0"_s, u"ResultDataset=1"_s}));
    // Counting and paging carry no search fields, only user and chat; DataAction is 1, 2 and 3 for
    // topic search, count and page.
    EXPECT_EQ(lines(countMessagesRequest(u"U"_s, u"K"_s)),
              (QStringList{u"DataAction=2"_s, u"MyUserGUID=U"_s, u"NowChatCropGUID=K"_s, u"ResultDataset=1"_s}));
    // A page {20, 120} is sent as TopNum=20 and MaxNum=120.
    EXPECT_EQ(lines(messagePageRequest(u"U"_s, u"K"_s, {20, 120})),
              (QStringList{u"DataAction=3"_s, u"MyUserGUID=U"_s, u"NowChatCropGUID=K"_s, u"TopNum=20"_s,
                           u"MaxNum=120"_s, u"ResultDataset=1"_s}));
    // The kind search keeps the search fields but drops the company and isLoadUser.
    EXPECT_EQ(lines(searchKindsRequest(u"U"_s, s)),
              (QStringList{u"DataAction=4"_s, u"MyUserGUID=U"_s, u"SechCaption=询价"_s, u"SechContent=刹车\u000B片"_s,
                           u"Fromdate=2026-12-01"_s, u"Todate=2027-01-01"_s, u"ResultDataset=1"_s}));
    // One ResultDataset line only: the server refuses a key given twice.
    EXPECT_EQ(lines(noticePageRequest(u"U"_s, s, u"平台通知"_s, {50, 100})),
              (QStringList{u"DataAction=6"_s, u"MyUserGUID=U"_s, u"SechCaption=询价"_s, u"SechContent=刹车\u000B片"_s,
                           u"Fromdate=2026-12-01"_s, u"Todate=2027-01-01"_s, u"NowHintID=平台通知"_s, u"TopNum=50"_s,
                           u"MaxNum=100"_s, u"ResultDataset=1"_s}));
    EXPECT_EQ(lines(countNoticesRequest(u"U"_s, s, u"平台通知"_s)).last(), u"ResultDataset=1");
    // Only "1" reads as received; "0" and an empty state both read as unreceived.
    EXPECT_EQ(noticeStateText(u"1"_s), u"已接收");
    EXPECT_EQ(noticeStateText(u"0"_s), u"未接收");
    EXPECT_EQ(noticeStateText(QString()), u"未接收");
}

class HistoryWindow : public LiveChatFixture {
protected:
    void SetUp() override
    {
        LiveChatFixture::SetUp();
        // Rows the tests insert are stamped with this date in yyyy-MM-dd form.
        today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    }
    // A one-to-one conversation of the administrator with the demo colleague, as the contacts panel opens it.
    QString openConversation()
    {
        const QString colleague =
            client.srv.scalar(u"SELECT UserGUID FROM Users WHERE UserAccount = ? AND CorpGUID = ?"_s,
                          {testsupport::demo::kUser, client.remote->CorpGUID()})
            .toString();
        facade->Chat(guid::newGuidString(), client.remote->CorpGUID(), colleague, {}, 1, 0, {}, {});
        chat::TFrmHWXChat* window = facade->chatWindow();
        return window->kqpgcntrlChat->Pagecount() == 1 ? window->kqpgcntrlChat->Getpage(0)->Cropinfoa.ChatCorpID
                                                       : QString();
    }

    QString today;
};

TEST_F(HistoryWindow, ConversationReadNewestPageFirstAndPaged)
{
    const QString chat = openConversation();
    ASSERT_TRUE(guid::isGuidText(chat));
    // 120 messages with ids 5001 to 5120 and contents numbered 1 to 120, all at 08:00 today.
    for (int i = 1; i <= 120; ++i)
        client.srv.exec(u"INSERT INTO HWXMessages (DatarowID, ChatCropGUID, SendManGUID, CorpGUID, Content, credate) "
                        u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                        {5000 + i, chat, client.remote->UserGUID(), client.remote->CorpGUID(),
                         u"消息%1号"_s.arg(i), QString(today + u"T08:00:00.000"_s)});

    // Showing the window runs its first search, which finds this one conversation and loads its
    // messages.
    facade->ShowFrmMsgList();
    TFrmHWXMsgList* w = facade->historyWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->tabStrip->currentIndex(), 0);
    ASSERT_EQ(w->lstTopics->count(), 1);
    EXPECT_EQ(w->lstTopics->item(0)->toolTip(), u"双击我进入沟通");
    EXPECT_EQ(w->NowChatCropGUID, chat);
    // The newest page first: 20 messages, 101 to 120.
    EXPECT_TRUE(w->pagerMsg->isVisible());
    // 120 messages in pages of 50 give 3 pages, 1-50, 51-100 and 101-120; the last, with 20 rows,
    // is shown first.
    EXPECT_EQ(w->pagerMsg->lblTotal()->text(), u"共3页");
    EXPECT_EQ(w->pagerMsg->cbbPage()->currentText(), u"3");
    ASSERT_EQ(w->kbmMsg.size(), 20);
    EXPECT_TRUE(w->rvMessages->toPlainText().contains(u"消息101号"_s));
    EXPECT_TRUE(w->rvMessages->toPlainText().contains(u"消息120号"_s));
    EXPECT_FALSE(w->rvMessages->toPlainText().contains(u"消息100号"_s));
    testsupport::saveScreenshot(w, u"chat_history_messages"_s);

    // Index 1 is page 2: 50 messages from 51 on.
    w->pagerMsg->cbbPage()->setCurrentIndex(1);
    ASSERT_EQ(w->kbmMsg.size(), 50);
    EXPECT_EQ(w->kbmMsg.first().Content, u"消息51号");
    w->pagerMsg->btnLast()->click();
    EXPECT_EQ(w->kbmMsg.last().Content, u"消息120号");
    // Next on the last page and Prior on the first move nothing and each say so, under the caption
    // checked here.
    w->pagerMsg->btnNext()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是尾页了");
    EXPECT_EQ(client.ui.messages.last().caption, u"提示");
    w->pagerMsg->btnFirst()->click();
    EXPECT_EQ(w->kbmMsg.first().Content, u"消息1号");
    w->pagerMsg->btnPrior()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了");
    // Two messages in all, one per boundary hit.
    EXPECT_EQ(client.ui.messages.size(), 2);

    // A double-click opens the conversation in the chat window (already open: no second page).
    w->topicDblClick(0);
    EXPECT_EQ(facade->chatWindow()->kqpgcntrlChat->Pagecount(), 1);
    // Opening the conversation that is already open adds no message either.
    EXPECT_EQ(client.ui.messages.size(), 2);
}

TEST_F(HistoryWindow, AnEmptySearchIsSilentOnlyWhenAutomatic)
{
    // The first showing searches automatically; with no conversation it finds nothing.
    facade->ShowFrmMsgList();
    TFrmHWXMsgList* w = facade->historyWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lstTopics->count(), 0);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << "the search of the first showing says nothing";
    // No topic, no pager.
    EXPECT_FALSE(w->pagerMsg->isVisible());

    // The same empty result, asked for with the button, is told in one message.
    w->btnSearch->click();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"没有符合条件的沟通记录。");
    EXPECT_EQ(client.ui.messages[0].caption, u"提示");

    // Changing tabs searches quietly again; the notice tab's own explicit search tells.
    w->tabStrip->setCurrentIndex(1);
    // The quiet search of the tab change adds nothing.
    EXPECT_EQ(client.ui.messages.size(), 1);
    w->tsNotice->btnSearch->click();
    EXPECT_EQ(client.ui.lastText(), u"没有符合条件的通知提醒记录。");
}

TEST_F(HistoryWindow, NoticesByKindWithUnreceivedRowsInRed)
{
    // Three notices of one kind, an hour apart; the inbox marks the first two received (1) and the
    // third not (0).
    for (int i = 1; i <= 3; ++i) {
        const QString id = guid::newGuidString();
        client.srv.exec(u"INSERT INTO HWXHints (DataRowID, CorpGUID, UserGUID, HintCaption, Content, OrderID, lever, "
                        u"HintUser, ordertype, DatarowState, Credate, RecvCorpGUID, HintKind) VALUES (?, ?, ?, '平台通知', ?, "
                        u"'', 0, '', 0, 0, ?, ?, 1)"_s,
                        {id, client.remote->CorpGUID(), client.remote->UserGUID(), u"今晚%1点系统维护。"_s.arg(20 + i),
                         QString(today + u"T0%1:00:00.000"_s.arg(i)), client.remote->CorpGUID()});
        client.srv.exec(u"INSERT INTO HWXHintInbox (GID, DataRowID, UserGUID, Kind, DatarowState, Credate) "
                        u"VALUES (?, ?, ?, 1, ?, ?)"_s,
                        {guid::newGuidString(), id, client.remote->UserGUID(), i == 3 ? 0 : 1,
                         QString(today + u"T0%1:00:00.000"_s.arg(i))});
    }
    facade->ShowFrmMsgList();
    TFrmHWXMsgList* w = facade->historyWindow();
    // Opening the notice tab loads the kinds and the rows of the first kind.
    w->tabStrip->setCurrentIndex(1);
    HistoryNoticePage* page = w->tsNotice;
    ASSERT_EQ(page->lstKinds->count(), 1);
    EXPECT_EQ(page->NowHintID, u"平台通知");
    ASSERT_EQ(page->kbmtblHint->rowCount(), 3);
    // A single page hides the pager, though its total still reads one page.
    EXPECT_FALSE(page->pagerHint->isVisible()) << "one page: no pager";
    EXPECT_EQ(page->pagerHint->lblTotal()->text(), u"共1页");
    EXPECT_FALSE(page->lblEmpty->isVisible());
    const QAbstractItemModel* m = page->grdHints->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"状态");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"通知内容");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), u"发送时间");
    EXPECT_EQ(m->index(0, 0).data().toString(), u"已接收");
    // The unreceived notice, inserted last, is row 2.
    EXPECT_EQ(m->index(2, 0).data().toString(), u"未接收");
    // Unreceived rows are red in the content column; received rows set no foreground colour at
    // all.
    EXPECT_EQ(m->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(m->index(0, 1).data(Qt::ForegroundRole).isValid());
    // Selecting a cell bolds its row header, which shows the 1-based row number: row 1 shows 2.
    page->grdHints->setCurrentIndex(m->index(1, 1));
    EXPECT_TRUE(m->headerData(1, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m->headerData(1, Qt::Vertical).toInt(), 2);
    testsupport::saveScreenshot(w, u"chat_history_notices"_s);
}

// The window opens wholly on the screen (the offscreen screen is smaller than the window's own size), its pager
// included; the tabs are wide enough for their captions in bold, the current one's look.
TEST(HistoryPlacement, TheWindowFitsTheScreenWithItsPagerAndUnclippedTabs)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    TFrmHWXMsgList w(client.context);
    w.showHistory();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry includes title bar and borders, so the whole window must fit the available
    // area.
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.width() << "x" << w.height();
    // The pager's rectangle in window coordinates must lie inside the window, so shrinking to the
    // screen keeps it visible.
    const QRect pager(w.pagerMsg->mapTo(&w, QPoint()), w.pagerMsg->size());
    EXPECT_TRUE(w.rect().contains(pager));
    QFont bold = w.tabStrip->font();
    bold.setBold(true);
    for (int i = 0; i < w.tabStrip->count(); ++i)
        EXPECT_GE(w.tabStrip->tabRect(i).width(), QFontMetrics(bold).horizontalAdvance(w.tabStrip->tabText(i)) + 32)
            << w.tabStrip->tabText(i).toStdString();
    w.tabStrip->setCurrentIndex(1);
    // QRect::right() is left + width - 1, hence the + 1: the strip must reach past the last pixel
    // of the last tab.
    EXPECT_GE(w.tabStrip->width(), w.tabStrip->tabRect(w.tabStrip->count() - 1).right() + 1) << "the strip shows every tab";
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"history_window_notices"_s));
}

TEST(HistoryPictures, DoubleClickOnAPictureOpensTheViewer)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    TFrmHWXMsgList w(client.context);
    w.resize(900, 600);
    w.pcMain->setCurrentIndex(0);
    w.show();
    // A 120 by 80 picture, registered as resource pic1 and inserted after a short text.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QTextCursor cursor(w.rvMessages->document());
    cursor.insertText(u"图片："_s);
    w.rvMessages->document()->addResource(QTextDocument::ImageResource, QUrl(u"pic1"_s), picture);
    QTextImageFormat image;
    image.setName(u"pic1"_s);
    cursor.insertImage(image);
    // Lets the document lay out, so cursorRect gives the image's real position.
    QApplication::processEvents();
    // After insertImage the cursor sits just right of the image; 20 pixels to the left lands on
    // the 120-pixel-wide picture.
    const QRect at = w.rvMessages->cursorRect(cursor);
    QTest::mouseDClick(w.rvMessages->viewport(), Qt::LeftButton, {}, at.center() - QPoint(20, 0));
    // The viewer is looked up as a child of the history window.
    auto* viewer = w.findChild<TfrmKqShowPIC*>();
    ASSERT_NE(viewer, nullptr);
    // It holds the picture at its own 120 by 80 size.
    EXPECT_EQ(viewer->imgEnhance->picture().size(), QSize(120, 80));
    // Its default file name ends in .jpg.
    EXPECT_TRUE(viewer->saveFileName().endsWith(u".jpg"_s));
    viewer->close();
}

}  // namespace
