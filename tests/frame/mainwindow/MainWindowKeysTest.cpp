// Keys in the main window's tabbed work area: Escape closes nothing, and the lists stay tabs whatever a form does.

#include "MainWindowFixture.h"

#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

using namespace mwtest;

namespace {

// What the work area shows: the captions of its tabs, and whether the child in front fills it with its form.
struct MdiTabsSeen {
    QStringList tabs;
    QString front;
    bool frontFills = false;
};

MdiTabsSeen seeMdiTabs(TFrmMain& main)
{
    MdiTabsSeen seen;
    auto* bar = main.mdiArea->findChild<QTabBar*>(QStringLiteral("mdiTabs"));
    for (int i = 0; bar && bar->isVisible() && i < bar->count(); ++i)
        seen.tabs << bar->tabText(i);
    if (QMdiSubWindow* sub = main.mdiArea->activeSubWindow()) {
        seen.front = sub->widget() ? sub->widget()->windowTitle() : QString();
        seen.frontFills = sub->isMaximized() && sub->widget() && sub->widget()->isVisible()
                          && sub->size() == main.mdiArea->viewport()->size();
    }
    return seen;
}

class MdiKeys : public MainWindowFixture {
protected:
    // The dashboard and four lists, the dashboard in front as after the user returned to "主界面".
    void openFiveTabs()
    {
        registerAll();
        login(QStringLiteral("keepr"));
        makeMain();
        showAndStart();
        for (int id : {24, 25, 30, 31})
            main->OpenFunction(id);
        main->showListForm(TFrmMain::kHomeListForm);
        ASSERT_EQ(seeMdiTabs(*main).tabs.size(), 5);
    }

    // Every tab clicked in turn brings its list back, filling the area.
    void expectEveryTabComesBack(const QStringList& tabs)
    {
        auto* bar = main->mdiArea->findChild<QTabBar*>(QStringLiteral("mdiTabs"));
        for (int i = 0; i < bar->count(); ++i) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            const MdiTabsSeen seen = seeMdiTabs(*main);
            EXPECT_EQ(seen.front, tabs.value(i));
            EXPECT_TRUE(seen.frontFills) << seen.front.toStdString();
        }
    }
};

}  // namespace

TEST_F(MdiKeys, EscapeClosesNothingInTheTabs)
{
    openFiveTabs();
    const QStringList tabs = seeMdiTabs(*main).tabs;
    QWidget* dashboard = main->findListForm(TFrmMain::kHomeListForm);
    dashboard->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), dashboard);
    testsupport::pressOnFocus(Qt::Key_Escape);
    QTest::qWait(50);  // a close would be queued

    MdiTabsSeen seen = seeMdiTabs(*main);
    EXPECT_EQ(seen.tabs, tabs);
    EXPECT_EQ(seen.front, QStringLiteral("主界面"));
    EXPECT_TRUE(seen.frontFills);
    testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_escape_on_the_dashboard"));

    // Nor on a list, from the form or from a field of it.
    QWidget* orders = main->showListForm(QStringLiteral("PurchaseOrders"));
    orders->setFocus();
    testsupport::pressOnFocus(Qt::Key_Escape);
    QTest::qWait(50);
    seen = seeMdiTabs(*main);
    EXPECT_EQ(seen.tabs, tabs);
    EXPECT_EQ(seen.front, QStringLiteral("采购订单"));
    EXPECT_TRUE(seen.frontFills);
    expectEveryTabComesBack(tabs);
}

TEST_F(MdiKeys, AListThatEndsItselfLeavesLikeItsTabsCloseBox)
{
    openFiveTabs();
    // A form that ends as a dialog (its reject, its hide) goes with its tab; the others stay tabs.
    auto* dashboard = qobject_cast<QDialog*>(main->findListForm(TFrmMain::kHomeListForm));
    ASSERT_NE(dashboard, nullptr);
    dashboard->reject();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->mdiArea->subWindowList().size() == 4; }));
    main->findListForm(QStringLiteral("Deliveries"))->hide();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->mdiArea->subWindowList().size() == 3; }));

    const MdiTabsSeen seen = seeMdiTabs(*main);
    EXPECT_EQ(seen.tabs, (QStringList{QStringLiteral("采购订单"), QStringLiteral("取消采购申请"), QStringLiteral("退货申请")}));
    EXPECT_TRUE(seen.frontFills) << seen.front.toStdString();
    expectEveryTabComesBack(seen.tabs);
    // "主界面" makes the dashboard anew, as after its close box.
    EXPECT_EQ(main->findListForm(TFrmMain::kHomeListForm), nullptr);
}
