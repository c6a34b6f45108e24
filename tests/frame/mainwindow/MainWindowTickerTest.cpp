// The status bar's ticker: it cycles the news, opens the item shown when clicked, repaints only when its text moves
// and waits while the window is minimised or hidden.

#include "MainWindowFixture.h"

#include <QStatusBar>
#include <QTimer>

using namespace mwtest;

namespace {

// Counts the paint events a widget receives.
class PaintCount : public QObject {
public:
    // Installs itself as an event filter when constructed, so counting starts only from that
    // moment and paints that came earlier are never seen.
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    // Only counts: returning false lets every event, paints included, carry on to the widget
    // unchanged.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

}  // namespace

// With three items, four ticks show the cycle wrapping from the third item back to the first, and
// a click opens the item currently on the label.
TEST_F(MainWindowFixture, StatusBarTickerCyclesAndItsClickOpensTheShownItem)
{
    registerAll();
    login(QStringLiteral("keepr"));
    setNews({{QStringLiteral("一号公告"), QString()}, {QStringLiteral("二号公告"), QString()},
             {QStringLiteral("三号公告"), QString()}});
    makeMain();
    EXPECT_EQ(main->stbPanelTitle->text(), QStringLiteral("青枫鹿系统 - 客户端 ") + VersionText(1, true));
    EXPECT_TRUE(main->stbPanelTitle->text().contains(QStringLiteral(" KH")));
    EXPECT_EQ(main->stbPanelLogin->text(), QStringLiteral("已成功登录青枫鹿系统"));
    EXPECT_TRUE(main->stbPanelNews->font().bold());
    EXPECT_TRUE(main->stbPanelNews->font().underline());
    EXPECT_EQ(main->FslTitle, (QStringList{QStringLiteral("一号公告"), QStringLiteral("二号公告"), QStringLiteral("三号公告")}));
    main->show();

    // Before any text, a click opens nothing.
    QTest::mouseClick(main->stbPanelNews, Qt::LeftButton);
    EXPECT_TRUE(ui.dialogsRun.isEmpty());

    QStringList shown;
    // Ticks one to three show the three items in order and the fourth wraps back to the first, as
    // the expected list spells out.
    for (int i = 0; i < 4; ++i) {
        main->tmrNoticeTimer();
        shown << main->stbPanelNews->text();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral(" >> 2026/11/1 一号公告"), QStringLiteral(" >> 2026/11/2 二号公告"),
                                  QStringLiteral(" >> 2026/11/3 三号公告"), QStringLiteral(" >> 2026/11/1 一号公告")}));
    // The fifth tick lands on the second item, and FslNewsindex reports it as 2, so this index
    // counts from 1.
    main->tmrNoticeTimer();  // now showing item 2
    EXPECT_EQ(main->FslNewsindex(), 2);

    QString heading;
    // Records the heading label of whichever dialog opens and returns 0 at once, so the dialog
    // does not block the test.
    ui.dialogHandler = [&](QDialog* d) {
        heading = d->findChild<QLabel*>(QStringLiteral("lblHeading"))->text();
        return 0;
    };
    // Moves the news table's cursor to the last record before the click, so recNo reading 2
    // afterwards proves the click moved the table to the shown item instead of using the current
    // record.
    database->kbmtblNews->last();
    QTest::mouseClick(main->stbPanelNews, Qt::LeftButton);
    EXPECT_EQ(ui.dialogsRun, QStringList{QStringLiteral("FrmNewsDlg")});
    EXPECT_TRUE(heading.startsWith(QStringLiteral("二号公告  （"))) << heading.toStdString();
    EXPECT_EQ(database->kbmtblNews->recNo(), 2);

    // Logged out (the connection lost), the ticker stands still.
    remote->setUserLogin(false);
    // With the user flagged as logged out, a tick leaves the label on the second item.
    main->tmrNoticeTimer();
    EXPECT_EQ(main->stbPanelNews->text(), QStringLiteral(" >> 2026/11/2 二号公告"));
}

TEST_F(MainWindowFixture, TheTickerWaitsWhileTheWindowIsMinimisedOrHidden)
{
    registerAll();
    login(QStringLiteral("keepr"));
    setNews({{QStringLiteral("一号公告"), QString()}, {QStringLiteral("二号公告"), QString()}});
    makeMain();
    main->show();
    // Started by hand because the checks below need a running timer, and the last block shows that
    // showing the window does not start a stopped one.
    main->tmrNotice->start();
    // One manual tick puts the first item on the label, and later checks compare against this
    // text.
    main->tmrNoticeTimer();
    ASSERT_EQ(main->stbPanelNews->text(), QStringLiteral(" >> 2026/11/1 一号公告"));

    // The check comes straight after minimising, with no event processing, so the timer must stop
    // at once.
    main->showMinimized();
    EXPECT_FALSE(main->tmrNotice->isActive());
    QCoreApplication::processEvents();
    // Installed after the first processEvents, so paints still pending from the minimise are not
    // counted; the next processEvents gives any repaint the chance to arrive.
    PaintCount label(main->stbPanelNews);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.paints, 0) << "nothing is painted while minimised";
    main->showNormal();
    EXPECT_TRUE(main->tmrNotice->isActive());
    EXPECT_EQ(main->stbPanelNews->text(), QStringLiteral(" >> 2026/11/1 一号公告")) << "it goes on where it stood";
    // The index is still 1, so no tick ran while the window was minimised.
    EXPECT_EQ(main->FslNewsindex(), 1);
    // Restored, the timer's next timeout moves the ticker on.
    main->tmrNotice->setInterval(10);
    // waitFor runs the event loop until a real timeout moves the label on, and the 10 ms interval
    // keeps that wait short. Putting the interval back to 5000 then keeps further timeouts out of
    // the hide and show checks.
    ASSERT_TRUE(testsupport::waitFor([&] { return main->stbPanelNews->text() == QStringLiteral(" >> 2026/11/2 二号公告"); }));
    main->tmrNotice->setInterval(5000);

    // Hiding stops the timer just as minimising does, and showing starts it again.
    main->hide();
    EXPECT_FALSE(main->tmrNotice->isActive());
    main->show();
    EXPECT_TRUE(main->tmrNotice->isActive());

    // A ticker the program has not started yet is not started by showing the window.
    main->tmrNotice->stop();
    // Once stopped, the timer stays stopped through a minimise and a restore.
    main->showMinimized();
    main->showNormal();
    EXPECT_FALSE(main->tmrNotice->isActive());
}

TEST_F(MainWindowFixture, TheTickerRepaintsOnlyWhenItsTextMoves)
{
    registerAll();
    login(QStringLiteral("keepr"));
    setNews({{QStringLiteral("一号公告"), QString()}});
    makeMain();
    main->show();
    // Installed before the first tick, so the paint of the first item is counted.
    PaintCount label(main->stbPanelNews);
    main->tmrNoticeTimer();
    ASSERT_EQ(main->stbPanelNews->text(), QStringLiteral(" >> 2026/11/1 一号公告"));
    // Waiting for at least one paint shows the filter really sees paints, so the zero count below
    // means something.
    ASSERT_TRUE(testsupport::waitFor([&] { return label.paints > 0; })) << "the first item is painted";

    // The only item steps to itself: nothing on the bar moves, nothing is painted.
    QCoreApplication::processEvents();
    // Pending events are flushed first and then the counter is reset, so only paints caused by the
    // next two ticks can count.
    label.paints = 0;
    // With a single item, each tick wraps back to the same item and produces the same text.
    main->tmrNoticeTimer();
    main->tmrNoticeTimer();
    // Two passes give a queued update and the paint it posts time to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->stbPanelNews->text(), QStringLiteral(" >> 2026/11/1 一号公告"));
    EXPECT_EQ(label.paints, 0);
}

TEST_F(MainWindowFixture, WithoutNewsTheTickerStaysEmpty)
{
    // Neither registerAll nor setNews is called, so the window is built with no news at all.
    login(QStringLiteral("keepr"));
    makeMain();
    main->tmrNoticeTimer();
    EXPECT_TRUE(main->stbPanelNews->text().isEmpty());
    // FHldCaption stays empty too, so a tick with no news writes nothing that these checks can
    // see.
    EXPECT_TRUE(main->FHldCaption.isEmpty());
}

// ---- Backstage ---------------------------------------------------------------------------------------------------
