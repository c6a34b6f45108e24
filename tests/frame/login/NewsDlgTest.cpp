// The news dialog over the session's news table and the notice dialog.

#include "frame/kqPublic.Common.Information.h"
#include "frame/uNewsDlg.h"
#include "platform/core/MemTable.h"
#include "tests/support/DialogDriver.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include "tests/support/ClientFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a midnight timestamp for StartDate. The heading shows only its date part, as the expected
// texts below show.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Three rows. The first and third share a title, so a locate by title has to pick the first. The
// first body uses CRLF line breaks, which the dialog shows as single newlines. The second body
// holds markup that must show literally.
void fillNews(MemTable& news)
{
    news.loadFrom(FieldDefs{{QStringLiteral("Title"), FieldType::String, 100},
                            {QStringLiteral("Content"), FieldType::Memo, 0},
                            {QStringLiteral("StartDate"), FieldType::DateTime, 0},
                            {QStringLiteral("AutoShowW"), FieldType::Integer, 0}},
                  {RowValues{QStringLiteral("春节放假通知"),
                             QStringLiteral("各位用户：\r\n春节期间平台照常运行。\r\n客服热线 400-613-2870。"),
                             day(2016, 1, 2), 0},
                   RowValues{QStringLiteral("平台升级公告"), QStringLiteral("<b>新版</b>询价<img src=\"http://x/y.png\">"),
                             day(2016, 2, 15), 1},
                   RowValues{QStringLiteral("春节放假通知"), QStringLiteral("第二条同名公告"), day(2016, 3, 1), 0}});
}

// Walks every block of the browser's document and returns false at the first one that lacks a
// proportional 150% line height. The line spacing has to be applied to all of the text, not just
// to the first paragraph.
bool allBlocksAt150(QTextBrowser* view)
{
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().lineHeightType() != QTextBlockFormat::ProportionalHeight
            || b.blockFormat().lineHeight() != 150)
            return false;
    return true;
}

}  // namespace

TEST(NewsDlg, HeadingFormat)
{
    // Title, two spaces, then the date in full-width parentheses.
    EXPECT_EQ(TFrmNewsDlg::headingText(QStringLiteral("T"), QStringLiteral("2016-01-02")),
              QStringLiteral("T  （2016-01-02）"));
}

TEST(NewsDlg, ShowsTheTableRowAndFollowsClickedCards)
{
    testsupport::ScriptedClient client;
    MemTable news;
    fillNews(news);
    TFrmNewsDlg dlg(news, client.context);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("公告"));
    EXPECT_EQ(dlg.cardView->width(), 249);
    EXPECT_EQ(dlg.lblHeading->text(), QStringLiteral("春节放假通知  （2016-01-02）"));
    EXPECT_EQ(dlg.redtMsg->toPlainText(),
              QStringLiteral("各位用户：\n春节期间平台照常运行。\n客服热线 400-613-2870。"));
    EXPECT_TRUE(allBlocksAt150(dlg.redtMsg));
    testsupport::saveScreenshot(&dlg, QStringLiteral("news_dialog"));

    // The card model counts rows from 0 and the table's recNo counts from 1, so clicking card 1
    // should leave the table on record 2.
    const QRect second = dlg.cardView->visualRect(dlg.cardView->model()->index(1, 0));
    QTest::mouseClick(dlg.cardView->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(news.recNo(), 2) << "the dialog moves the session's table";
    EXPECT_EQ(dlg.lblHeading->text(), QStringLiteral("平台升级公告  （2016-02-15）"));
    // Server text is shown as it is written, never interpreted as HTML.
    EXPECT_EQ(dlg.redtMsg->toPlainText(), QStringLiteral("<b>新版</b>询价<img src=\"http://x/y.png\">"));
    EXPECT_TRUE(allBlocksAt150(dlg.redtMsg));

    QTest::mouseClick(dlg.btnClose, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(NewsDlg, ReopeningStartsAtTheRowTheTableWasLeftOn)
{
    testsupport::ScriptedClient client;
    MemTable news;
    fillNews(news);
    {
        // The scope destroys this dialog before the next one is built, so only the shared table
        // carries the position forward.
        TFrmNewsDlg dlg(news, client.context);
        dlg.show();
        const QRect third = dlg.cardView->visualRect(dlg.cardView->model()->index(2, 0));
        QTest::mouseClick(dlg.cardView->viewport(), Qt::LeftButton, {}, third.center());
        ASSERT_EQ(news.recNo(), 3);
    }
    TFrmNewsDlg again(news, client.context);
    again.show();
    // Table record 3 maps to card row 2, so the new dialog starts where the old one left the table
    // instead of at the top.
    EXPECT_EQ(again.cardView->currentIndex().row(), 2);
    EXPECT_EQ(again.lblHeading->text(), QStringLiteral("春节放假通知  （2016-03-01）"));
    EXPECT_EQ(again.redtMsg->toPlainText(), QStringLiteral("第二条同名公告"));
}

TEST(NewsDlg, TickerPositionsOnTheFirstRowWithTheTitle)
{
    testsupport::ScriptedClient client;
    MemTable news;
    fillNews(news);
    // Moving to the last row first makes locate travel backwards. It stops on record 1, not record
    // 3, even though both carry the same title.
    news.last();
    TFrmNewsDlg dlg(news, client.context);
    // What the ticker does before showing the dialog: locate the clicked title, then ShowCurr.
    ASSERT_TRUE(news.locate(u"Title", QStringLiteral("春节放假通知")));
    // ShowCurr re-reads the table's current record and syncs both the heading and the selected
    // card to it.
    dlg.ShowCurr();
    EXPECT_EQ(news.recNo(), 1);
    EXPECT_EQ(dlg.lblHeading->text(), QStringLiteral("春节放假通知  （2016-01-02）"));
    EXPECT_EQ(dlg.cardView->currentIndex().row(), 0);
}

TEST(NewsDlg, EmptyTableShowsNothing)
{
    testsupport::ScriptedClient client;
    MemTable news;
    // The table has a single Title field and no rows, and the dialog is never shown. The heading
    // and body must still read empty, not fail.
    news.loadFrom(FieldDefs{{QStringLiteral("Title"), FieldType::String, 100}}, {});
    TFrmNewsDlg dlg(news, client.context);
    EXPECT_TRUE(dlg.lblHeading->text().isEmpty());
    EXPECT_TRUE(dlg.redtMsg->toPlainText().isEmpty());
}

TEST(Information, CaptionAndText)
{
    struct Case {
        const char* name;
        QString caption;
        QString expectedTitle;
    };
    // A caption of only spaces counts as empty and falls back to the default title, just like a
    // null caption.
    const Case cases[] = {
        {"empty caption", QString(), QStringLiteral("系统信息")},
        {"blank caption", QStringLiteral("   "), QStringLiteral("系统信息")},
        {"caption", QStringLiteral("平台升级公告"), QStringLiteral("平台升级公告")},
    };
    for (const Case& c : cases) {
        TFrmInformation dlg;
        dlg.DisplayCaption = c.caption;
        dlg.DisplayText = QStringLiteral("第一行\r\n第二行");
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), c.expectedTitle) << c.name;
        EXPECT_EQ(dlg.redtMsg->toPlainText(), QStringLiteral("第一行\n第二行")) << c.name;
        EXPECT_TRUE(allBlocksAt150(dlg.redtMsg)) << c.name;
        if (c.caption == QStringLiteral("平台升级公告"))
            testsupport::saveScreenshot(&dlg, QStringLiteral("information_dialog"));
        QTest::mouseClick(dlg.btnClose, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible()) << c.name;
    }
}
