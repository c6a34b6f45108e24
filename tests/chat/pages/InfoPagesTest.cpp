// The shared-files and history pages of a conversation over scripted requests: the history counted and paged
// with the last page first, its page bar and boundary texts, the files listed with "删除" only for the own ones,
// saved under the right name, never over the user's file when the download fails, and removed after a Yes.

#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.HistoryPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "chat/pages/kqPanelGrid.Tabs.SharedFilesPage.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "tests/chat/pages/PageFixture.h"
#include "tests/support/DialogDriver.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace pagetest;

namespace {

// Scripted history: `count` messages numbered 1.. from the oldest; the page calls are recorded as (TopNum, MaxNum).
struct History {
    // count is the total number of messages. windows records every page request as (TopNum,
    // MaxNum), in the order they were made.
    int count = 0;
    QList<std::pair<int, int>> windows;
    // Serves only HWX_ChatMsgListNew and returns false for any other business. DataAction 1 gets
    // the count; any other action gets the rows of the window asked for.
    bool answer(const QString& business, const ParamText& p, rpc::Value& reply)
    {
        if (business != u"HWX_ChatMsgListNew")
            return false;
        if (p.value(u"DataAction") == u"1") {
            reply = ScriptedTransport::withTables({ScriptedTransport::table({u"CountNum:i"_s}, {{rpc::Value(count)}})})
                        .reply;
            return true;
        }
        // A window returns messages max-top+1 through max. For example, (20, 120) gives messages
        // 101 to 120. Each message's time is 9:00 plus its number in seconds.
        const int top = p.value(u"TopNum").toInt(), max = p.value(u"MaxNum").toInt();
        windows.append({top, max});
        QList<QList<rpc::Value>> rows;
        for (int n = max - top + 1; n <= max; ++n)
            rows.append({rpc::Value(kOther), rpc::Value(u"老周"_s), rpc::Value(kChat),
                         rpc::Value(u"消息"_s + QString::number(n)),
                         rpc::Value(QDateTime(QDate(2024, 12, 10), QTime(9, 0)).addSecs(n)), rpc::Value(QString()),
                         rpc::Value(QString()), rpc::Value(QString()), rpc::Value(u"澄湖汽配"_s)});
        reply = ScriptedTransport::withTables(
                    {ScriptedTransport::table({u"sendmanGUID"_s, u"showname"_s, u"ChatCropGUID"_s, u"Content"_s,
                                               u"credate:dt"_s, u"picguid"_s, u"GTfileguid"_s, u"GTfileName"_s,
                                               u"CropShortName"_s},
                                              rows)})
                    .reply;
        return true;
    }
};

// One paging case: a name for the test id, the message count, the page windows expected on first
// load, the page-count label, and whether the page bar shows.
struct PagingCase {
    const char* name;
    int count;
    QList<std::pair<int, int>> firstLoad;
    QString pagesText;
    bool barShown;
};

class HistoryPagingTest : public PageTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(HistoryPagingTest, CountsThenLoadsTheLastPage)
{
    const PagingCase& c = GetParam();
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    History h;
    h.count = c.count;
    requests.answer = [&](const QString& b, const ParamText& p, rpc::Value& r) { return h.answer(b, p, r); };
    kq::THistoryPage* history = page->historyPage();
    // The view is pre-filled so the zero-count case can check that it is left as it was.
    history->FMsgedit->setPlainText(u"之前的内容"_s);
    page->showHistory();
    EXPECT_EQ(h.windows, c.firstLoad);
    EXPECT_EQ(history->FLblpagecount->text(), c.pagesText);
    EXPECT_EQ(history->FPnlpage->isVisibleTo(history), c.barShown);
    if (c.count == 0) {
        EXPECT_EQ(history->FMsgedit->toPlainText(), u"之前的内容") << "the view keeps what it showed";
    } else {
        EXPECT_TRUE(history->FMsgedit->toPlainText().endsWith(u"消息"_s + QString::number(c.count)));
    }
    const auto counts = requests.callsOf(u"HWX_ChatMsgListNew"_s);
    ASSERT_FALSE(counts.isEmpty());
    // The first request is always the count, with DataAction 1 and no window.
    EXPECT_EQ(counts[0].params.text(),
              u"DataAction=1\r\nMyUserGUID="_s + kMe + u"\r\nChatCropGUID="_s + kChat + u"\r\nResultDataset=1\r\n"_s);
}

// The cases read as pages of 50, with the last page loaded first. 120 makes 3 pages and loads the
// last 20, as (20, 120). 100 makes two full pages, (50, 100). 30 makes one page with no bar. 0
// sends no page request at all.
INSTANTIATE_TEST_SUITE_P(
    Counts, HistoryPagingTest,
    ::testing::Values(PagingCase{"ThreePages", 120, {{20, 120}}, u"共3页"_s, true},
                      PagingCase{"TwoFullPages", 100, {{50, 100}}, u"共2页"_s, true},
                      PagingCase{"OnePageNoBar", 30, {{30, 30}}, u"共1页"_s, false},
                      PagingCase{"NothingNoPageRequest", 0, {}, u"共0页"_s, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageTest, HistoryPagesMoveByTheBarAndTellTheBoundaries)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    History h;
    h.count = 120;
    requests.answer = [&](const QString& b, const ParamText& p, rpc::Value& r) { return h.answer(b, p, r); };
    // The query button opens the history. The page combo lists 3 pages, with the last one current.
    page->ChartPanel->FQrybtn->click();
    kq::THistoryPage* history = page->historyPage();
    ASSERT_EQ(history->FCbbpage->count(), 3);
    EXPECT_EQ(history->FCbbpage->currentText(), u"3");

    // On the last page, next shows the end-of-pages message and asks nothing. FBtnlast then steps
    // back to page 2, (50, 100), and FBtnfirst goes to page 1, (50, 50).
    history->FBtnnext->click();
    EXPECT_EQ(ui.lastText(), u"已经是尾页了");
    history->FBtnlast->click();
    history->FBtnfirst->click();
    EXPECT_EQ(h.windows, (QList<std::pair<int, int>>{{20, 120}, {50, 100}, {50, 50}}));
    // Page 1 opens with message 1. Its time prints with an unpadded hour.
    EXPECT_TRUE(history->FMsgedit->toPlainText().startsWith(u"澄湖汽配(老周)： 2024-12-10 9:00:01\n消息1"_s));
    history->FBtnlast->click();
    // On page 1, FBtnlast shows the first-page message instead of loading.
    EXPECT_EQ(ui.lastText(), u"已经是首页了");
    // Choosing the page that is shown asks nothing.
    history->FCbbpage->setCurrentIndex(0);
    history->FCbbpageChange();
    EXPECT_EQ(h.windows.size(), 3);
    // FBtnend returns to the final page, (20, 120). The request for it is sent with DataAction 2.
    history->FBtnend->click();
    EXPECT_EQ(h.windows.last(), (std::pair{20, 120}));
    const auto pageCall = requests.callsOf(u"HWX_ChatMsgListNew"_s).last().params;
    EXPECT_EQ(pageCall.text(), u"DataAction=2\r\nMyUserGUID="_s + kMe + u"\r\nChatCropGUID="_s + kChat
                                   + u"\r\nTopNum=20\r\nMaxNum=120\r\nResultDataset=1\r\n"_s);

    // Every visit counts again.
    page->FPagectlinfo->setActivepage(page->infoPage(0));
    page->showHistory();
    // Each visit adds a count request and a page request, so the window count goes from 3 to 5.
    EXPECT_EQ(h.windows.size(), 5);
    page->resize(820, 600);
    testsupport::saveScreenshot(page, u"chat_conversation_history"_s);
}

// The shared files: one of the own user's, one of another member's.
rpc::Value fileList()
{
    // Row 7 belongs to kMe. Row 9 belongs to kOther, and its name carries directory parts but no
    // extension.
    return ScriptedTransport::withTables(
               {ScriptedTransport::table({u"DataRowID:i"_s, u"GTfilename"_s, u"GTfileguid"_s, u"showname"_s,
                                          u"SendManGUID"_s},
                                         {{rpc::Value(7), rpc::Value(u"报价单.xlsx"_s), rpc::Value(u"F-7"_s),
                                           rpc::Value(u"管理员"_s), rpc::Value(kMe)},
                                          {rpc::Value(9), rpc::Value(u"../../etc/车型图"_s), rpc::Value(u"F-9"_s),
                                           rpc::Value(u"老周"_s), rpc::Value(kOther)}})})
        .reply;
}

kq::TkqDBLable* labelOf(kq::TkqBand* band, const QString& tag)
{
    // Returns null for a null band, so a missing band fails the check instead of crashing the
    // test.
    return band ? band->labelByTag(tag) : nullptr;
}

TEST_F(PageTest, SharedFilesAreListedOnEveryVisitWithDeleteForTheOwnOnly)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    requests.answer = [](const QString& b, const ParamText&, rpc::Value& r) {
        if (b == u"HWX_FileList")
            r = fileList();
        else
            r = ScriptedTransport::ok().reply;
        return true;
    };
    // Activating info page 2 loads the list. UserData3 holds the row's DataRowID.
    page->FPagectlinfo->setActivepage(page->infoPage(2));
    kq::TSharedFilesPage* files = page->filesPage();
    ASSERT_EQ(requests.callsOf(u"HWX_FileList"_s).size(), 1) << "the first visit loads the list";
    EXPECT_EQ(requests.callsOf(u"HWX_FileList"_s)[0].params.text(),
              u"MyUserGUID="_s + kMe + u"\r\nChatCropGUID="_s + kChat + u"\r\nResultDataset=1\r\n"_s);
    const QList<kq::TkqBand*> bands = files->FSharelistgrid.grid->bands();
    ASSERT_EQ(bands.size(), 2);
    EXPECT_EQ(bands[0]->UserData3, u"7");
    // Only the row sent by kMe shows the delete label.
    EXPECT_TRUE(labelOf(bands[0], u"共享文件删除"_s)->isVisibleTo(bands[0]));
    EXPECT_FALSE(labelOf(bands[1], u"共享文件删除"_s)->isVisibleTo(bands[1]));
    EXPECT_EQ(labelOf(bands[0], u"共享文件名称"_s)->toolTip(), u"报价单.xlsx");
    testsupport::saveScreenshot(page, u"chat_conversation_files"_s);

    // "删除" asks first; only Yes removes, then the list is read again.
    ui.answers = {ui::Cancel};
    files->remove(bands[0]);
    EXPECT_TRUE(requests.callsOf(u"HWX_deleteFile"_s).isEmpty());
    ui.answers = {ui::Yes};
    files->remove(bands[0]);
    ASSERT_EQ(requests.callsOf(u"HWX_deleteFile"_s).size(), 1);
    // The delete request carries only the row id.
    EXPECT_EQ(requests.callsOf(u"HWX_deleteFile"_s)[0].params.text(), u"datarowid=7\r\nResultDataset=0\r\n");
    // After the delete, the list is read again, and the success message follows the confirmation.
    EXPECT_EQ(requests.callsOf(u"HWX_FileList"_s).size(), 2);
    EXPECT_EQ(ui.lastText(), u"文件已经成功删除。");
    EXPECT_EQ(ui.messages[ui.messages.size() - 2].text, u"确定要删除当前选择的文件吗？");
}

TEST_F(PageTest, SavingASharedFileAppendsItsExtensionAndAFailedDownloadKeepsTheUsersFile)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    requests.answer = [](const QString& b, const ParamText&, rpc::Value& r) {
        r = b == u"HWX_FileList" ? fileList() : ScriptedTransport::ok().reply;
        return true;
    };
    page->FPagectlinfo->setActivepage(page->infoPage(2));
    kq::TSharedFilesPage* files = page->filesPage();
    const QList<kq::TkqBand*> bands = files->FSharelistgrid.grid->bands();
    ASSERT_EQ(bands.size(), 2);
    QTemporaryDir dir;

    // Each download returns "PK-" followed by the file id, so the saved bytes show which file was
    // fetched.
    requests.download = [](const QString& id, rpc::Value& r) {
        r = rpc::Record{{u"Result"_s, true}, {u"FileStream"_s, rpc::Value(QByteArray("PK-") + id.toUtf8())}};
        return true;
    };
    // A chosen name without an extension gets the shared file's .xlsx appended.
    ui.saveFileAnswers = {dir.filePath(u"三月报价"_s)};
    files->download(bands[0]);
    EXPECT_EQ(ui.fileDialogsShown.last(), u"保存文件");
    QFile saved(dir.filePath(u"三月报价.xlsx"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("PK-F-7"));
    EXPECT_EQ(ui.lastText(), u"文件已经保存到本地。");

    // A shared file without extension is saved under the name given.
    ui.saveFileAnswers = {dir.filePath(u"图"_s)};
    // The second file has no extension, so it is saved under exactly the chosen name.
    files->download(bands[1]);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"图"_s)));

    // The download fails: the file already there is left as it was.
    const QString existing = dir.filePath(u"旧报价.xlsx"_s);
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // A failed download leaves the chosen existing file's content untouched and shows the failure
    // message.
    requests.download = [](const QString&, rpc::Value&) { return false; };
    ui.saveFileAnswers = {existing};
    files->download(bands[0]);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    EXPECT_EQ(ui.lastText(), u"文件保存失败。");
}

}  // namespace
