// Keys in the main window: Escape closes nothing in the tabbed work area, and the lists stay tabs whatever a form
// does; the ribbon by keyboard; the backstage view gives the user back the tab and the control they left.

#include "MainWindowFixture.h"

#include "platform/widgets/Backstage.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace mwtest;
using testsupport::controlName;
using testsupport::pressOnFocus;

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
    testsupport::deliverQueued();  // a close would be queued

    MdiTabsSeen seen = seeMdiTabs(*main);
    EXPECT_EQ(seen.tabs, tabs);
    EXPECT_EQ(seen.front, QStringLiteral("主界面"));
    EXPECT_TRUE(seen.frontFills);
    testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_escape_on_the_dashboard"));

    // Nor on a list, from the form or from a field of it.
    QWidget* orders = main->showListForm(QStringLiteral("PurchaseOrders"));
    orders->setFocus();
    testsupport::pressOnFocus(Qt::Key_Escape);
    testsupport::deliverQueued();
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

namespace {

// The ribbon and the backstage view by keyboard, from a list in front of the others.
class RibbonKeys : public MdiKeys {
protected:
    // The five tabs with the purchase orders in front and the focus in their form.
    QWidget* ordersInFront()
    {
        openFiveTabs();
        QWidget* orders = main->showListForm(QStringLiteral("PurchaseOrders"));
        orders->setFocus();
        EXPECT_TRUE(testsupport::showActive(main.get()));
        EXPECT_EQ(QApplication::focusWidget(), orders);
        return orders;
    }
    QString ribbonTab() const { return main->ribbon->currentPage()->caption(); }
};

struct EntryKey {
    const char* name;
    Qt::Key key;
};

class RibbonEntryKeys : public RibbonKeys, public ::testing::WithParamInterface<EntryKey> {};

}  // namespace

TEST_F(RibbonKeys, AFormOpensByKeysAloneThroughTheRibbon)
{
    registerAll();
    login(QStringLiteral("keepr"));
    makeMain();
    showAndStart();
    ASSERT_TRUE(testsupport::showActive(main.get()));
    ASSERT_EQ(seeMdiTabs(*main).front, QStringLiteral("主界面"));

    // F10: the focus on the current tab, "主界面"; Right shows the next one's page without choosing it.
    EXPECT_EQ(pressOnFocus(Qt::Key_F10), main->ribbon->tabRow());
    EXPECT_EQ(main->ribbon->keyTab(), 0);
    EXPECT_EQ(pressOnFocus(Qt::Key_Right), main->ribbon->tabRow());
    EXPECT_EQ(main->ribbon->keyTab(), 1);
    EXPECT_TRUE(main->ribbon->page(1)->isVisible());
    EXPECT_EQ(ribbonTab(), QStringLiteral("主界面"));
    testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_ribbon_keys_on_a_tab"));

    // Down chooses it and goes into the page, Right along its buttons, Enter presses one.
    EXPECT_EQ(controlName(pressOnFocus(Qt::Key_Down)), QStringLiteral("价格管理"));
    EXPECT_EQ(ribbonTab(), QStringLiteral("交易平台"));
    EXPECT_EQ(controlName(pressOnFocus(Qt::Key_Right)), QStringLiteral("采购订单"));
    testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_ribbon_keys_on_a_button"));
    pressOnFocus(Qt::Key_Return);

    EXPECT_EQ(countOf(QStringLiteral("open:24")), 1) << journal.join(u' ').toStdString();
    const MdiTabsSeen seen = seeMdiTabs(*main);
    EXPECT_EQ(seen.front, QStringLiteral("采购订单"));
    EXPECT_TRUE(seen.frontFills);
    EXPECT_FALSE(main->ribbon->hasKeys()) << controlName(QApplication::focusWidget()).toStdString();
}

TEST_P(RibbonEntryKeys, TheKeysComeInOnTheCurrentTabAndEscapeTakesThemBack)
{
    QWidget* orders = ordersInFront();
    const QString tab = ribbonTab();

    EXPECT_EQ(pressOnFocus(GetParam().key), main->ribbon->tabRow());
    EXPECT_EQ(ribbonTab(), tab);
    EXPECT_EQ(main->ribbon->keyTab(), main->ribbon->currentIndex());

    // Up from a button goes back to its tab; Escape from anywhere in the ribbon back to the list.
    EXPECT_EQ(controlName(pressOnFocus(Qt::Key_Down)), QStringLiteral("刷新列表"));
    EXPECT_EQ(pressOnFocus(Qt::Key_Up), main->ribbon->tabRow());
    EXPECT_EQ(pressOnFocus(Qt::Key_Escape), orders);
    EXPECT_EQ(seeMdiTabs(*main).front, QStringLiteral("采购订单"));
    EXPECT_EQ(ribbonTab(), tab);

    // The same key again leaves as well.
    pressOnFocus(GetParam().key);
    ASSERT_TRUE(main->ribbon->hasKeys());
    EXPECT_EQ(pressOnFocus(GetParam().key), orders);
    EXPECT_EQ(countOf(QStringLiteral("采购订单:ribbonReload")), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, RibbonEntryKeys,
                         ::testing::Values(EntryKey{"F10", Qt::Key_F10}, EntryKey{"Alt", Qt::Key_Alt}),
                         [](const ::testing::TestParamInfo<EntryKey>& info) { return std::string(info.param.name); });

TEST_F(RibbonKeys, AltWithAnotherKeyLeavesTheRibbonAlone)
{
    QWidget* orders = ordersInFront();
    QTest::keyPress(orders, Qt::Key_Alt);
    QTest::keyClick(orders, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(orders, Qt::Key_Alt);
    EXPECT_FALSE(main->ribbon->hasKeys());
    EXPECT_EQ(QApplication::focusWidget(), orders);
}

TEST_F(RibbonKeys, LeavingTheBackstageReturnsToTheListAndTheControlThatWereCurrent)
{
    QWidget* orders = ordersInFront();
    const QString tab = ribbonTab();
    const auto leaveBy = [&](const QString& how) {
        if (how == QStringLiteral("Escape"))
            pressOnFocus(Qt::Key_Escape);
        else
            main->backstage->findChild<QPushButton*>(QStringLiteral("backstageBack"))->click();
    };
    for (const QString& how : {QStringLiteral("Escape"), QStringLiteral("back")}) {
        SCOPED_TRACE(how.toStdString());
        // Opened by keys: F10 on the list's own tab, the last one; Right goes round to the application button
        // "系统"; Enter.
        pressOnFocus(Qt::Key_F10);
        pressOnFocus(Qt::Key_Right);
        ASSERT_EQ(main->ribbon->keyTab(), ui::RibbonBar::kApplicationButton);
        if (how == QStringLiteral("Escape")) {
            testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_ribbon_keys_on_the_application_button"));
        }
        pressOnFocus(Qt::Key_Return);
        ASSERT_TRUE(main->backstage->isOpen());
        // Tab goes along the view's own controls.
        EXPECT_TRUE(main->backstage->isAncestorOf(pressOnFocus(Qt::Key_Tab)));

        leaveBy(how);
        EXPECT_FALSE(main->backstage->isOpen());
        const MdiTabsSeen seen = seeMdiTabs(*main);
        EXPECT_EQ(seen.front, QStringLiteral("采购订单"));
        EXPECT_TRUE(seen.frontFills);
        EXPECT_EQ(ribbonTab(), tab);
        EXPECT_EQ(QApplication::focusWidget(), orders);
    }
    EXPECT_EQ(countOf(QStringLiteral("open:101")), 1) << "the dashboard was made once, at the start";
}
