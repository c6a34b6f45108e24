// The main window of the whole program by keyboard, logged in to the server's demo company with rows in its lists:
// the backstage ("系统") keeps the keys while it is open and Escape leaves it from anywhere; moving along the
// ribbon's tabs by keys changes nothing in the work area until a tab is chosen; a list whose own load the server
// refuses for a withdrawn right does not stay open.

#include "app/FormRegistration.h"
#include "forms/CardListForm.h"
#include "frame/uMain.h"
#include "platform/core/RightIds.h"
#include "platform/core/Vocabulary.h"
#include "platform/widgets/Backstage.h"
#include "platform/widgets/Ribbon.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/AppContext.h"
#include "remote/uApplicationDatabase.h"
#include "server/areas/DemoIds.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::controlName;
using testsupport::focusName;
using testsupport::pressOnFocus;

namespace {

// The whole program's main window on the demo company, shown and started, the focus in the form in front.
class ProgramWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        client.srv.options().demo = true;
    }
    void TearDown() override
    {
        if (main)
            main->hide();
        main.reset();
        ResetTerminateRequest();
    }

    // Logs in (after `beforeLogin` changed the server's data) and shows the main window.
    void open(const QString& user, const QString& password, const std::function<void()>& beforeLogin = {})
    {
        ASSERT_TRUE(client.startLoggedOut()) << client.ui.lastText().toStdString();
        if (beforeLogin)
            beforeLogin();
        ASSERT_TRUE(client.remote->UserLoginOperate(testsupport::demo::kCorp, user, password))
            << client.ui.lastText().toStdString();
        client.ui.clear();
        // Her rights as the program reads them after the login.
        ASSERT_TRUE(client.context.database().GetCurrentUserRights()) << client.ui.lastText().toStdString();
        app::registerProgramForms(client.registry);
        main = std::make_unique<TFrmMain>(client.context, client.registry);
        main->resize(1280, 900);
        ASSERT_TRUE(testsupport::showActive(main.get()));
        ASSERT_TRUE(testsupport::waitFor([&] { return main->delayStartupTag() == 1; }));
        client.ui.clear();  // what the start-up said
        client.ui.answer = [](const ui::Message& m) { return m.buttons & ui::Yes ? ui::No : ui::Ok; };
    }

    // The purchase orders in front with their rows, the focus in their form.
    QWidget* ordersInFront()
    {
        main->OpenFunction(24);
        QWidget* orders = main->findListForm(u"PurchaseOrders"_s);
        auto* list = dynamic_cast<paging::CardListForm*>(orders);
        if (!list)
            return nullptr;
        EXPECT_TRUE(testsupport::waitFor([&] { return list->pager->currentPage() == 1; })) << "the orders have rows";
        EXPECT_EQ(frontCaption(), u"采购订单"_s);
        orders->setFocus();
        return orders;
    }

    QString frontCaption() const
    {
        QMdiSubWindow* sub = main->mdiArea->activeSubWindow();
        return sub && sub->widget() ? sub->widget()->windowTitle() : QString();
    }
    QStringList mdiTabs() const
    {
        QStringList tabs;
        if (auto* bar = main->mdiArea->findChild<QTabBar*>(u"mdiTabs"_s))
            for (int i = 0; i < bar->count(); ++i)
                tabs << bar->tabText(i);
        return tabs;
    }

    // F10, then Right along the tabs to `tab`, Enter into its page, and Right along its buttons to `button`: the
    // button that has the focus then, or null.
    QWidget* ribbonButton(const QString& tab, const QString& button)
    {
        ui::RibbonBar* ribbon = main->ribbon;
        if (pressOnFocus(Qt::Key_F10) != ribbon->tabRow())
            return nullptr;
        for (int i = 0; i <= ribbon->count() && !(ribbon->keyTab() >= 0 && ribbon->page(ribbon->keyTab())->caption() == tab); ++i)
            pressOnFocus(Qt::Key_Right);
        if (ribbon->keyTab() < 0 || ribbon->page(ribbon->keyTab())->caption() != tab)
            return nullptr;
        QWidget* at = pressOnFocus(Qt::Key_Return);
        for (int i = 0; i < 40 && at && controlName(at) != button; ++i)
            at = pressOnFocus(Qt::Key_Right);
        return at && controlName(at) == button ? at : nullptr;
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmMain> main;
};

// A visible control of the backstage: inside it, and shown on screen.
bool inTheBackstage(const TFrmMain& main, const QWidget* w)
{
    return w && main.backstage->isAncestorOf(w) && w->isVisible();
}

}  // namespace

TEST_F(ProgramWindow, TheBackstageKeepsTheKeysAndEscapeAlwaysLeavesIt)
{
    open(testsupport::demo::kAdmin, testsupport::demo::kAdminPassword);
    QWidget* orders = ordersInFront();
    ASSERT_NE(orders, nullptr);
    ui::Backstage* view = main->backstage;
    const QStringList sheets = view->captions();
    ASSERT_GE(sheets.size(), 3);

    // F10 on the orders' own tab, the last one, Right round to "系统", Enter: a visible entry of the menu has the
    // focus, the shown sheet's.
    ASSERT_EQ(pressOnFocus(Qt::Key_F10), main->ribbon->tabRow());
    pressOnFocus(Qt::Key_Right);
    ASSERT_EQ(main->ribbon->keyTab(), ui::RibbonBar::kApplicationButton);
    QWidget* focus = pressOnFocus(Qt::Key_Return);
    ASSERT_TRUE(view->isOpen());
    ASSERT_TRUE(inTheBackstage(*main, focus)) << focusName().toStdString();
    EXPECT_EQ(controlName(focus), view->captions().value(view->currentIndex()));
    testsupport::saveScreenshot(main.get(), u"backstage_opened_by_keys"_s);

    // Down goes along the menu, each sheet shown as its entry is reached, the commands after them, and round to
    // the top; Up goes back the same way.
    QStringList down;
    for (int i = 0; i < 20; ++i) {
        focus = pressOnFocus(Qt::Key_Down);
        ASSERT_TRUE(inTheBackstage(*main, focus)) << focusName().toStdString();
        ASSERT_TRUE(qobject_cast<QPushButton*>(focus)) << focusName().toStdString();
        if (down.contains(controlName(focus)))
            break;
        down << controlName(focus);
        if (const int sheet = int(sheets.indexOf(controlName(focus))); sheet >= 0) {
            EXPECT_EQ(view->currentIndex(), sheet);
            EXPECT_TRUE(view->page(sheet)->isVisible()) << controlName(focus).toStdString();
        }
    }
    for (const QString& sheet : sheets)
        EXPECT_TRUE(down.contains(sheet)) << sheet.toStdString() << " in " << down.join(u' ').toStdString();
    EXPECT_TRUE(down.contains(u"退出系统"_s)) << down.join(u' ').toStdString();
    const QString upFrom = focusName();
    EXPECT_EQ(down.indexOf(focusName()) , 0) << "round to the top: " << down.join(u' ').toStdString();
    focus = pressOnFocus(Qt::Key_Up);
    EXPECT_EQ(controlName(focus), down.last()) << "Up from " << upFrom.toStdString();

    // On each sheet Tab and Shift+Tab go round the menu's entry and the sheet's own controls, none hidden, never
    // out of the view; from the entry "退出系统" too.
    for (const QString& entry : sheets + QStringList{u"退出系统"_s}) {
        SCOPED_TRACE(entry.toStdString());
        for (int i = 0; i < 20 && focusName() != entry; ++i)
            pressOnFocus(Qt::Key_Down);
        ASSERT_EQ(focusName(), entry);
        QStringList round;
        for (int i = 0; i < 40; ++i) {
            focus = pressOnFocus(Qt::Key_Tab);
            ASSERT_TRUE(inTheBackstage(*main, focus)) << focusName().toStdString() << " after " << round.join(u" → "_s).toStdString();
            if (controlName(focus) == entry)
                break;
            round << controlName(focus);
        }
        EXPECT_EQ(focusName(), entry) << "Tab comes round: " << round.join(u" → "_s).toStdString();
        QStringList back;
        for (int i = 0; i < 40; ++i) {
            focus = pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_TRUE(inTheBackstage(*main, focus)) << focusName().toStdString();
            if (controlName(focus) == entry)
                break;
            back.prepend(controlName(focus));
        }
        EXPECT_EQ(back, round) << "Shift+Tab goes the same round backwards";
    }

    // Escape leaves from the menu and from inside a sheet, the orders in front and the focus back in them.
    for (const bool inSheet : {false, true}) {
        SCOPED_TRACE(inSheet ? "from a sheet" : "from the menu");
        if (!view->isOpen()) {
            pressOnFocus(Qt::Key_F10);
            pressOnFocus(Qt::Key_Right);
            ASSERT_EQ(main->ribbon->keyTab(), ui::RibbonBar::kApplicationButton);
            pressOnFocus(Qt::Key_Return);
        }
        ASSERT_TRUE(view->isOpen());
        if (inSheet)
            pressOnFocus(Qt::Key_Tab);
        ASSERT_TRUE(inTheBackstage(*main, QApplication::focusWidget()));
        EXPECT_EQ(inSheet, !qobject_cast<QPushButton*>(QApplication::focusWidget())) << focusName().toStdString();
        EXPECT_EQ(pressOnFocus(Qt::Key_Escape), orders);
        EXPECT_FALSE(view->isOpen());
        EXPECT_EQ(frontCaption(), u"采购订单"_s);
    }
}

// The menu is one Tab stop wherever the focus came onto it: after a click on a sheet's entry, or on the way back, Tab
// round the shown sheet comes back to that entry, not to the one the arrows were on last, and Shift+Tab goes the
// same round backwards.
TEST_F(ProgramWindow, TheBackstagesRoundComesBackToTheEntryClickedOrFocused)
{
    open(testsupport::demo::kAdmin, testsupport::demo::kAdminPassword);
    ui::Backstage* view = main->backstage;
    ASSERT_EQ(pressOnFocus(Qt::Key_F10), main->ribbon->tabRow());
    for (int i = 0; i < 20 && main->ribbon->keyTab() != ui::RibbonBar::kApplicationButton; ++i)
        pressOnFocus(Qt::Key_Left);
    pressOnFocus(Qt::Key_Return);
    ASSERT_TRUE(view->isOpen());
    pressOnFocus(Qt::Key_Down);  // the arrows' place in the menu: the second sheet's entry
    const QString arrowsOn = focusName();
    ASSERT_EQ(arrowsOn, view->captions().value(1));

    const auto roundFrom = [&](QWidget* entry) {
        QStringList round{controlName(entry)};
        for (int i = 0; i < 40; ++i) {
            QWidget* focus = pressOnFocus(Qt::Key_Tab);
            EXPECT_TRUE(inTheBackstage(*main, focus)) << focusName().toStdString();
            round << controlName(focus);
            if (focus == entry)
                break;
        }
        return round;
    };
    QPushButton* back = main->findChild<QPushButton*>(u"backstageBack"_s);
    ASSERT_NE(back, nullptr);
    for (QWidget* entry : {static_cast<QWidget*>(view->tabButton(0)), static_cast<QWidget*>(back)}) {
        SCOPED_TRACE(controlName(entry).toStdString());
        if (entry == back)
            entry->setFocus(Qt::OtherFocusReason);  // how the walk of a window starts on its first control
        else
            QTest::mouseClick(entry, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), entry);
        if (entry != back)
            EXPECT_EQ(view->currentIndex(), 0);
        const QStringList round = roundFrom(entry);
        EXPECT_EQ(round.last(), controlName(entry)) << round.join(u" → "_s).toStdString();
        EXPECT_GT(round.size(), 2) << "the shown sheet has controls: " << round.join(u" → "_s).toStdString();
        EXPECT_FALSE(round.mid(1, round.size() - 2).contains(arrowsOn)) << round.join(u" → "_s).toStdString();
        QStringList backwards{controlName(entry)};
        for (qsizetype i = 1; i < round.size(); ++i)
            backwards.prepend(controlName(pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier)));
        EXPECT_EQ(backwards, round) << "Shift+Tab goes the same round backwards";
    }

    // The focus shows on a sheet's controls: the entry's button looks otherwise while it has it.
    view->tabButton(0)->setFocus(Qt::TabFocusReason);
    QWidget* control = pressOnFocus(Qt::Key_Tab);
    ASSERT_TRUE(inTheBackstage(*main, control) && view->page(0)->isAncestorOf(control)) << focusName().toStdString();
    const QImage focused = control->grab().toImage();
    pressOnFocus(Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), control);
    EXPECT_NE(control->grab().toImage(), focused) << controlName(control).toStdString() << " shows no focus";

    pressOnFocus(Qt::Key_Escape);
    EXPECT_FALSE(view->isOpen());
}

TEST_F(ProgramWindow, MovingAlongTheRibbonsTabsChangesNothingUntilATabIsChosen)
{
    open(testsupport::demo::kAdmin, testsupport::demo::kAdminPassword);
    QWidget* orders = ordersInFront();
    ASSERT_NE(orders, nullptr);
    ui::RibbonBar* ribbon = main->ribbon;
    ASSERT_NE(main->mergedContext(), nullptr);
    const QStringList tabs = ribbon->tabCaptions();
    const QStringList workArea = mdiTabs();
    const QString current = ribbon->currentPage()->caption();

    // F10 and Left, tab by tab, round to "系统": the orders stay in front with their context tabs, the focus on
    // the tab row, whichever tab is shown.
    ASSERT_EQ(pressOnFocus(Qt::Key_F10), ribbon->tabRow());
    QStringList passed;
    for (int i = 0; i <= tabs.size() && ribbon->keyTab() != ui::RibbonBar::kApplicationButton; ++i) {
        EXPECT_EQ(pressOnFocus(Qt::Key_Left), ribbon->tabRow()) << "after " << passed.join(u' ').toStdString();
        testsupport::deliverQueued();
        if (ribbon->keyTab() >= 0) {
            passed << ribbon->page(ribbon->keyTab())->caption();
            EXPECT_TRUE(ribbon->page(ribbon->keyTab())->isVisible()) << passed.last().toStdString();
        }
        EXPECT_EQ(frontCaption(), u"采购订单"_s) << "at " << passed.join(u' ').toStdString();
        EXPECT_EQ(ribbon->tabCaptions(), tabs) << "at " << passed.join(u' ').toStdString();
        EXPECT_EQ(ribbon->currentPage()->caption(), current);
        EXPECT_EQ(mdiTabs(), workArea);
    }
    EXPECT_TRUE(passed.contains(u"主界面"_s)) << passed.join(u' ').toStdString();
    ASSERT_EQ(ribbon->keyTab(), ui::RibbonBar::kApplicationButton) << "系统 reached by Left";

    // Escape: back in the orders, their tab's page shown again.
    EXPECT_EQ(pressOnFocus(Qt::Key_Escape), orders);
    EXPECT_TRUE(ribbon->currentPage()->isVisible());
    EXPECT_EQ(ribbon->currentPage()->caption(), current);

    // Enter chooses: "主界面" brings the dashboard to the front.
    ASSERT_EQ(pressOnFocus(Qt::Key_F10), ribbon->tabRow());
    for (int i = 0; i <= tabs.size() && ribbon->keyTab() != 0; ++i)
        pressOnFocus(Qt::Key_Left);
    ASSERT_EQ(ribbon->keyTab(), 0);
    EXPECT_EQ(frontCaption(), u"采购订单"_s);
    pressOnFocus(Qt::Key_Return);
    testsupport::deliverQueued();
    EXPECT_EQ(frontCaption(), u"主界面"_s);
    EXPECT_EQ(ribbon->currentIndex(), 0);
}
// A right withdrawn on the server while the user is logged in: the lists of the work area whose own load is
// refused for it say so and do not stay open, whichever way the list loads (once it is up, or as it is shown).
TEST_F(ProgramWindow, AListRefusedItsLoadForAWithdrawnRightDoesNotStayOpen)
{
    struct Case {
        const char* name;
        QString tab;
        QString entry;
        QString listForm;
        QString right;
        QString caption;
    };
    const Case cases[] = {
        {"deliveries", u"交易平台"_s, u"收货管理"_s, u"Deliveries"_s, rights::delivery, u"发货单管理"_s},
        {"withdrawals", u"OA平台"_s, u"提现申请"_s, u"Withdrawal"_s, rights::withdrawal, u"提现"_s},
    };
    // She is given the withdrawals too, before she logs in.
    open(testsupport::demo::kUser, testsupport::demo::kUserPassword, [&] {
        client.srv.exec(
            u"INSERT INTO UserRights (RowID, CorpGUID, UserGUID, RightID, Enabled) VALUES (?, ?, ?, ?, 1)"_s,
            {u"C0000000-0000-4000-8000-000000000001"_s, server::demo::kWorkshop, testsupport::demo::kUserGuid,
             rights::withdrawal});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // While she holds the right the list opens by keys, with its context tabs; it is closed again.
        main->showListForm(TFrmMain::kHomeListForm)->setFocus();
        QWidget* button = ribbonButton(c.tab, c.entry);
        ASSERT_NE(button, nullptr) << focusName().toStdString();
        pressOnFocus(Qt::Key_Return);
        QWidget* list = main->findListForm(c.listForm);
        ASSERT_NE(list, nullptr) << client.ui.lastText().toStdString();
        if (auto* cards = dynamic_cast<paging::CardListForm*>(list))
            ASSERT_TRUE(testsupport::waitFor([&] { return cards->pager->currentPage() == 1; })) << "with rows";
        testsupport::deliverQueued();
        EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
        EXPECT_EQ(main->findListForm(c.listForm), list);
        EXPECT_TRUE(main->ribbon->tabCaptions().contains(c.caption)) << main->ribbon->tabCaptions().join(u' ').toStdString();
        qobject_cast<QMdiSubWindow*>(list->parentWidget())->close();
        ASSERT_TRUE(testsupport::waitFor([&] { return !main->findListForm(c.listForm); }));

        client.srv.exec(u"UPDATE UserRights SET Enabled = 0 WHERE UserGUID = ? AND RightID = ?"_s,
                        {testsupport::demo::kUserGuid, c.right});
        main->showListForm(TFrmMain::kHomeListForm)->setFocus();
        const QStringList before = mdiTabs();
        button = ribbonButton(c.tab, c.entry);
        ASSERT_NE(button, nullptr) << focusName().toStdString();
        pressOnFocus(Qt::Key_Return);
        // The refusal, and then no tab of the list, nor its context tabs.
        ASSERT_TRUE(testsupport::waitFor([&] { return !client.ui.messages.isEmpty(); }));
        EXPECT_EQ(client.ui.messages.last().text, domain::refusals::featureDenied);
        ASSERT_TRUE(testsupport::waitFor([&] { return mdiTabs() == before; })) << mdiTabs().join(u' ').toStdString();
        testsupport::deliverQueued();
        EXPECT_EQ(main->findListForm(c.listForm), nullptr);
        EXPECT_FALSE(main->ribbon->tabCaptions().contains(c.caption)) << main->ribbon->tabCaptions().join(u' ').toStdString();
        EXPECT_EQ(frontCaption(), u"主界面"_s);
        EXPECT_EQ(client.ui.messages.size(), 1) << client.ui.texts().join(u" | "_s).toStdString();
        client.ui.messages.clear();
    }
}
