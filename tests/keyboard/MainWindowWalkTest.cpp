// The main window of the whole program by keyboard, logged in to the server's demo company: Tab goes through the
// contacts beside the work area, while they are open, on into the form in front, whether or not there are contacts
// to show; the home page's round comes back to the work area's tabs and takes in its scrolling page only while there
// is something to scroll.

#include "app/FormRegistration.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "dashboard/uMenu.h"
#include "frame/uMain.h"
#include "remote/ProcessState.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The main window on the demo company, shown and started.
class MainWindowByKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        app::registerProgramForms(client.registry);
        m_main = std::make_unique<TFrmMain>(client.context, client.registry);
        m_main->resize(1280, 900);
        ASSERT_TRUE(testsupport::showActive(m_main.get()));
        ASSERT_TRUE(testsupport::waitFor([&] { return m_main->delayStartupTag() == 1; }));
    }
    void TearDown() override
    {
        if (m_main)
            m_main->hide();
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmMain> m_main;
};

}  // namespace

TEST_F(MainWindowByKeys, TabGoesPastTheContactsWithoutAnyToShow)
{
    TFrmMain& main = *m_main;

    auto* search = main.pcRight->findChild<QLineEdit*>(u"edtSearch"_s);
    auto* next = main.pcRight->findChild<QPushButton*>(u"btnNext"_s);
    auto* contacts = main.pcRight->findChild<kq::TkqPanelGrid*>(u"grdContacts"_s);
    ASSERT_TRUE(search && next && contacts);
    ASSERT_TRUE(contacts->isHidden()) << "the session has no contacts to show";

    // Closed, the area gives the round nothing: from the work area's tabs Tab goes into the home page and back.
    {
        const testsupport::TabWalk walk = testsupport::walkTab(&main);
        const QString names = testsupport::controlNames(walk.visited).join(u" → "_s);
        EXPECT_EQ(walk.stuckIn, nullptr) << names.toStdString();
        EXPECT_EQ(walk.loopsAt, nullptr) << names.toStdString();
        for (const QWidget* w : walk.visited)
            EXPECT_FALSE(main.pcRight->isAncestorOf(w)) << "the closed area is in the round: " << names.toStdString();
    }

    // Open, the round from the work area's tabs reaches the contacts' search and "下一个" and goes on from there into
    // the form in front.
    main.openContactsPanel();
    ASSERT_TRUE(main.isContactsPanelOpen());
    const testsupport::TabWalk walk = testsupport::walkTab(&main);
    const QString names = testsupport::controlNames(walk.visited).join(u" → "_s);
    EXPECT_EQ(walk.stuckIn, nullptr) << "Tab stays in " << testsupport::controlName(walk.stuckIn).toStdString()
                                     << " after " << names.toStdString();
    const qsizetype at = walk.visited.indexOf(next);
    ASSERT_GE(at, 1) << names.toStdString();
    EXPECT_EQ(walk.visited.value(at - 1), search) << names.toStdString();
    ASSERT_GT(walk.visited.size(), at + 1) << names.toStdString();
    EXPECT_TRUE(main.findListForm(TFrmMain::kHomeListForm)->isAncestorOf(walk.visited.value(at + 1))) << names.toStdString();

    // Shift+Tab goes back from "下一个" to the search.
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), search);

    // Closed again by its handle (the splitter moved to the right-hand edge), it leaves the round again.
    main.splitterRight->setSizes({main.splitterRight->width(), 0});
    ASSERT_FALSE(main.isContactsPanelOpen());
    main.mdiArea->findChild<QTabBar*>(u"mdiTabs"_s)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(main.pcRight->isAncestorOf(testsupport::pressOnFocus(Qt::Key_Tab))) << testsupport::focusName().toStdString();
}

// The home page in windows of two sizes: where its tiles do not fit, its page is a Tab stop named after it and the
// arrows scroll it, its frame showing the focus; where they fit, it is none. Either way Tab and Shift+Tab go round from the work area's tabs and
// back to them, and the chart is no stop.
TEST_F(MainWindowByKeys, TheHomePagesRoundComesBackToTheWorkAreasTabs)
{
    TFrmMain& main = *m_main;
    auto* home = dynamic_cast<TFrmMenu*>(main.findListForm(TFrmMain::kHomeListForm));
    ASSERT_NE(home, nullptr);
    auto* page = home->findChild<QScrollArea*>(u"sbxMain"_s);
    auto* tabs = main.mdiArea->findChild<QTabBar*>(u"mdiTabs"_s);
    ASSERT_TRUE(page && tabs);
    const struct {
        QSize window;
        bool scrolls;
    } sizes[] = {{QSize(1024, 700), true}, {QSize(1900, 1400), false}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.scrolls ? "the tiles do not fit" : "the tiles fit");
        main.resize(size.window);
        ASSERT_TRUE(testsupport::showActive(&main));
        ASSERT_TRUE(testsupport::waitFor([&] {
            return (page->verticalScrollBar()->maximum() > 0) == size.scrolls;
        })) << "the page is " << page->width() << "x" << page->height();
        tabs->setFocus(Qt::TabFocusReason);
        const testsupport::TabWalk walk = testsupport::walkTab(&main, tabs);
        const QStringList names = testsupport::controlNames(walk.visited);
        EXPECT_EQ(walk.stuckIn, nullptr) << names.join(u" → "_s).toStdString();
        EXPECT_EQ(walk.loopsAt, nullptr) << names.join(u" → "_s).toStdString();
        EXPECT_EQ(names, size.scrolls ? QStringList({u"mdiTabs"_s, u"sbxMain"_s}) : QStringList({u"mdiTabs"_s}));
        EXPECT_FALSE(home->Chart1 && home->Chart1->focusPolicy() & Qt::TabFocus);
        if (size.scrolls) {
            EXPECT_EQ(page->accessibleName(), u"主界面"_s);
            tabs->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab), page);
            const QImage focused = page->grab().toImage();
            EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), tabs);
            EXPECT_NE(page->grab().toImage(), focused) << "the page shows no focus";
            EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab), page);
            EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Down), page);
            EXPECT_GT(page->verticalScrollBar()->value(), 0) << "Down scrolls the page";
            EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab), tabs);
            EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), page);
            EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), tabs);
        }
    }
}
