// The main window offscreen: its ribbon and backstage, the rights of every entry, single list forms with their
// merged context tabs, the delayed start-up step and the exit.

#include "MainWindowFixture.h"

#include "app/FormRegistration.h"
#include "platform/widgets/Backstage.h"
#include "platform/widgets/Colors.h"
#include "remote/uTools.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QScreen>

using namespace mwtest;

namespace {

// The refusal shown by most guarded entries when the right is missing; it is compared whole, so
// the two carriage returns must stay as they are.
const QString kRefusal = QStringLiteral("对不起，您当前没有权限进行本操作，\r\r如果您要进行操作，请联系系统管理员协助。");
// The different refusal text that the rights administration entry shows.
const QString kRightsAdminRefusal = QStringLiteral("您没有权限进行操作，如果您要进行操作，请联系管理员。");

// The object names of a group's buttons, in order; ribbon buttons are named by their captions, so
// these lists compare directly with captions.
QStringList buttonNames(ui::RibbonGroup* group)
{
    QStringList names;
    for (QToolButton* b : group->buttons())
        names << b->objectName();
    return names;
}

QStringList groupCaptions(ui::RibbonPage* page)
{
    QStringList captions;
    for (ui::RibbonGroup* g : page->groups())
        captions << g->caption();
    return captions;
}

// The button a user presses for an entry: in the ribbon, else in the backstage view.
QToolButton* entryButton(TFrmMain& main, const QString& caption)
{
    // ribbonButton looks the button up by caption; backstage entries are found by an object name
    // equal to their caption.
    if (QToolButton* b = mwtest::ribbonButton(main, caption))
        return b;
    return main.backstage->findChild<QToolButton*>(caption);
}

// A form shown in the MDI area has a QMdiSubWindow as its parent widget. The result is null for a
// null form or for a form whose parent is not a subwindow.
QMdiSubWindow* subWindowOf(QWidget* form)
{
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

}  // namespace

// ---- Ribbon and backstage ------------------------------------------------------------------------------------------

TEST_F(MainWindowFixture, RibbonHoldsTheTabsGroupsAndEntriesAsCaptioned)
{
    // Registering every form makes every entry appear. The two news rows have empty flags, so no
    // automatic notice opens during the start below.
    registerAll();
    login(QStringLiteral("keepr"));
    setNews({{QStringLiteral("青枫鹿平台系统升级通知"), QString()}, {QStringLiteral("新增车型数据公告"), QString()}});
    TFrmMain& m = makeMain();
    ui::RibbonBar& r = *m.ribbon;
    EXPECT_EQ(r.applicationButtonText(), QStringLiteral("系统"));
    // Four tabs in this order, with the home tab current on creation.
    ASSERT_EQ(r.tabCaptions(), (QStringList{QStringLiteral("主界面"), QStringLiteral("交易平台"),
                                            QStringLiteral("OA平台"), QStringLiteral("售后平台")}));
    EXPECT_EQ(r.currentIndex(), 0);

    // The quick access bar holds the two service actions that the after-sales tab also shows.
    QStringList quick;
    for (QAction* a : r.quickAccessActions())
        quick << a->text();
    EXPECT_EQ(quick, (QStringList{QStringLiteral("企业专属客服"), QStringLiteral("投诉与建议")}));

    EXPECT_EQ(groupCaptions(r.page(0)),
              (QStringList{QStringLiteral("系统"), QStringLiteral("快速增加"), QStringLiteral("快速查询")}));
    EXPECT_EQ(buttonNames(r.page(0)->groups()[0]), QStringList{QStringLiteral("退出系统")});
    EXPECT_EQ(buttonNames(r.page(0)->groups()[1]),
              (QStringList{QStringLiteral("增加部门"), QStringLiteral("增加员工"), QStringLiteral("增加车辆")}));
    EXPECT_EQ(buttonNames(r.page(0)->groups()[2]),
              (QStringList{QStringLiteral("车架号码查询"), QStringLiteral("价格管理"), QStringLiteral("采购订单"),
                           QStringLiteral("收货管理"), QStringLiteral("我的购物车")}));

    // The first group's caption ends in two spaces and is compared exactly.
    EXPECT_EQ(groupCaptions(r.page(1)), (QStringList{QStringLiteral("单据管理  "), QStringLiteral("取消采购/退货管理")}));
    EXPECT_EQ(buttonNames(r.page(1)->groups()[0]),
              (QStringList{QStringLiteral("价格管理"), QStringLiteral("采购订单"), QStringLiteral("收货管理"),
                           QStringLiteral("充值支付"), QStringLiteral("我的购物车")}));
    EXPECT_EQ(buttonNames(r.page(1)->groups()[1]),
              (QStringList{QStringLiteral("取消采购申请"), QStringLiteral("退货申请"), QStringLiteral("退货管理")}));

    EXPECT_EQ(groupCaptions(r.page(2)), (QStringList{QStringLiteral("企业信息"), QStringLiteral("车辆信息"),
                                                     QStringLiteral("朵朵慧问讯"), QStringLiteral("系统设置")}));
    EXPECT_EQ(buttonNames(r.page(2)->groups()[0]), (QStringList{QStringLiteral("我的账目"), QStringLiteral("提现申请")}));
    EXPECT_EQ(buttonNames(r.page(2)->groups()[1]), (QStringList{QStringLiteral("车辆管理"), QStringLiteral("车辆单位管理")}));
    EXPECT_EQ(buttonNames(r.page(2)->groups()[2]), (QStringList{QStringLiteral("内部沟通"), QStringLiteral("沟通记录")}));
    EXPECT_EQ(buttonNames(r.page(2)->groups()[3]), QStringList{QStringLiteral("权限管理")});

    EXPECT_EQ(groupCaptions(r.page(3)), QStringList{QStringLiteral("服务支持")});
    EXPECT_EQ(buttonNames(r.page(3)->groups()[0]), (QStringList{QStringLiteral("企业专属客服"), QStringLiteral("投诉与建议")}));

    // The backstage lists the user, company, settings, agreement and about pages, and opens on the
    // first.
    EXPECT_EQ(m.backstage->captions(),
              (QStringList{QStringLiteral("用户管理"), QStringLiteral("企业信息"), QStringLiteral("系统设置"),
                           QStringLiteral("使用协议"), QStringLiteral("关于我们")}));
    EXPECT_EQ(m.backstage->currentIndex(), 0);

    // The MDI area: tabs that close and move, 25 px high; the right-hand area closed.
    EXPECT_EQ(m.mdiArea->viewMode(), QMdiArea::TabbedView);
    EXPECT_TRUE(m.mdiArea->tabsClosable());
    EXPECT_TRUE(m.mdiArea->tabsMovable());
    EXPECT_FALSE(m.isContactsPanelOpen());
    EXPECT_EQ(m.pcRight->tabText(0), QStringLiteral(" 朵朵慧问讯 "));
    EXPECT_EQ(m.pcRight->minimumWidth(), 250);

    // Runs the start-up step and one ticker tick, so the screenshots of each tab show the finished
    // window with the ticker's text.
    showAndStart();
    m.tmrNoticeTimer();
    const QStringList shots = {QStringLiteral("mainwindow_home"), QStringLiteral("mainwindow_trading"),
                               QStringLiteral("mainwindow_oa"), QStringLiteral("mainwindow_aftersales")};
    for (int i = 0; i < shots.size(); ++i) {
        r.setCurrentIndex(i);
        testsupport::saveScreenshot(&m, shots[i]);
    }
    // tabRect(0) measures the first tab, so a subwindow must be open after the start-up step for
    // the height check to hold.
    auto* mdiTabs = m.mdiArea->findChild<QTabBar*>();
    ASSERT_NE(mdiTabs, nullptr);
    EXPECT_EQ(mdiTabs->tabRect(0).height(), 25);
}

// Without registered forms only the home tab with its system group remains, the quick access bar
// is empty and the backstage keeps its three fixed pages. Opening a list by id then does nothing
// and shows no message.
TEST_F(MainWindowFixture, EntriesWithoutTheirFormAreNotShown)
{
    login(QStringLiteral("keepr"));
    {
        TFrmMain& m = makeMain();
        EXPECT_EQ(m.ribbon->tabCaptions(), QStringList{QStringLiteral("主界面")});
        EXPECT_EQ(groupCaptions(m.ribbon->page(0)), QStringList{QStringLiteral("系统")});
        EXPECT_TRUE(m.ribbon->quickAccessActions().isEmpty());
        EXPECT_EQ(m.backstage->captions(),
                  (QStringList{QStringLiteral("企业信息"), QStringLiteral("使用协议"), QStringLiteral("关于我们")}));
        EXPECT_TRUE(m.pcRight->isHidden());
        m.OpenFunction(24);  // nothing to open, and nothing said
        EXPECT_TRUE(m.mdiArea->subWindowList().isEmpty());
        EXPECT_TRUE(ui.texts().isEmpty());
    }
    // An entry whose form is missing stays hidden, the others of its subsystem show.
    registerPurchasingForms(registry);
    forms::EntryDefinition cart = *registry.entries.find(QStringLiteral("ShopCart"));
    cart.available = [] { return false; };
    registry.entries.add(std::move(cart));
    TFrmMain& m = makeMain();
    EXPECT_EQ(m.ribbon->tabCaptions(), (QStringList{QStringLiteral("主界面"), QStringLiteral("交易平台")}));
    // The quick query group keeps just the two purchasing lists, the trading tab keeps only the
    // group that still has entries, and neither the unavailable cart nor price management (not
    // among these forms) gets an action.
    EXPECT_EQ(buttonNames(m.ribbon->page(0)->group(QStringLiteral("快速查询"))),
              (QStringList{QStringLiteral("采购订单"), QStringLiteral("收货管理")}));
    EXPECT_EQ(groupCaptions(m.ribbon->page(1)), QStringList{QStringLiteral("单据管理  ")});
    EXPECT_EQ(m.entryAction(QStringLiteral("ShopCart")), nullptr);
    EXPECT_EQ(m.entryAction(QStringLiteral("PriceManage")), nullptr);
}

// ---- The rights of the entries -----------------------------------------------------------------------------------

namespace {

// One guarded entry: its caption on the button, the right or rights that let it through, the
// refusal text, and the journal event a successful opening records; name becomes the generated
// test name.
struct EntryCase {
    const char* name;
    QString caption;
    QString right;     // the right that lets the entry through; empty: none is checked
    QString refusal;   // what a user without it is told
    QString effect;    // the journal event of a successful entry
    QString alternative = {};  // another right that lets it through as well
};

// Lets gtest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const EntryCase& c)
{
    return os << c.name;
}

class EntryRights : public MainWindowFixture, public ::testing::WithParamInterface<EntryCase> {
protected:
    // The main window of "lihua" with every right loaded but the entry's own: the entry's button.
    QToolButton* entryWithoutItsRight(const EntryCase& c)
    {
        registerAll();
        login(QStringLiteral("lihua"));
        // Both the entry's right and its alternative are removed, so neither alone can let the
        // entry through; every other right is granted, so a refusal can come only from the entry's
        // own right.
        QStringList others = rights::all();
        others.removeAll(c.right);
        others.removeAll(c.alternative);
        grant(others);
        makeMain();
        // Null when no ribbon or backstage button carries the caption; the tests assert on that.
        return entryButton(*main, c.caption);
    }
};

}  // namespace

// The first click comes without the right. An unguarded entry must open at once with no message. A
// guarded one must show exactly its refusal, record no event and open no subwindow; after its
// right is granted, a second click opens it once and silently.
TEST_P(EntryRights, RefusedWithoutTheRightAndOpenedWithIt)
{
    const EntryCase& c = GetParam();
    QToolButton* button = entryWithoutItsRight(c);
    ASSERT_NE(button, nullptr) << c.caption.toStdString();

    button->click();
    if (c.right.isEmpty()) {
        EXPECT_EQ(countOf(c.effect), 1) << journal.join(u' ').toStdString();
        EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
        return;
    }
    EXPECT_EQ(ui.texts(), QStringList{c.refusal});
    EXPECT_EQ(countOf(c.effect), 0) << journal.join(u' ').toStdString();
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());

    // Clears the recorded messages, so the checks after the second click see only what that click
    // produced.
    ui.clear();
    grant({c.right});
    button->click();
    EXPECT_EQ(countOf(c.effect), 1) << journal.join(u' ').toStdString();
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
}

// The administrator granted the right after the user logged in: the rights the client loaded at the login lack it,
// the server's hold it. The entry asks the server before it refuses, and opens without a word.
TEST_P(EntryRights, ARightGrantedSinceTheLoginOpensTheEntry)
{
    const EntryCase& c = GetParam();
    // An unguarded entry has no right to refresh, so there is nothing to test.
    if (c.right.isEmpty())
        return;
    QToolButton* button = entryWithoutItsRight(c);
    ASSERT_NE(button, nullptr) << c.caption.toStdString();
    QList<QList<rpc::Value>> now;
    for (const QString& id : rights::all())
        now.append({rpc::Value(id), rpc::Value(true)});
    net->on(QStringLiteral("GetRightsList"), -1,
            remotetest::FakeTransport::withTables(
                {remotetest::FakeTransport::table({QStringLiteral("RightID"), QStringLiteral("Enabled:b")}, {}),
                 remotetest::FakeTransport::table({QStringLiteral("RightID"), QStringLiteral("Enabled:b")}, now)}));

    button->click();
    EXPECT_EQ(countOf(c.effect), 1) << journal.join(u' ').toStdString();
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
    // After the click the client's own rights check succeeds, so the rights fetched from the
    // server replaced those loaded at the login.
    EXPECT_TRUE(database->CheckOperateRights(c.right)) << "the rights loaded now are the server's";
}

// "open:N" events record list ids passed to OpenFunction; "Form:event" ones are journalled by the
// fake forms. Price management appears twice, each time with the other price right as its
// alternative, so either right alone opens it. The rights administration is guarded by the return
// management right but has its own refusal text.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryRights,
    ::testing::Values(
        EntryCase{"AddDepartment", QStringLiteral("增加部门"), rights::departStaff, kRefusal,
                  QStringLiteral("FrmCompanyDepartDetail:append")},
        EntryCase{"AddStaff", QStringLiteral("增加员工"), rights::departStaff, kRefusal, QStringLiteral("FrmCompanyStaff:append")},
        EntryCase{"AddVehicle", QStringLiteral("增加车辆"), {}, {}, QStringLiteral("vehicle:new")},
        EntryCase{"VinSearch", QStringLiteral("车架号码查询"), {}, {}, QStringLiteral("vehicle:vin")},
        EntryCase{"PriceManage_WithPriceManage", QStringLiteral("价格管理"), rights::priceManage, kRefusal,
                  QStringLiteral("open:21"), rights::enquiryPrices},
        EntryCase{"PriceManage_WithEnquiryPrices", QStringLiteral("价格管理"), rights::enquiryPrices, kRefusal,
                  QStringLiteral("open:21"), rights::priceManage},
        EntryCase{"PurchaseOrders", QStringLiteral("采购订单"), rights::purchase, kRefusal, QStringLiteral("open:24")},
        EntryCase{"Deliveries", QStringLiteral("收货管理"), rights::delivery, kRefusal, QStringLiteral("open:25")},
        EntryCase{"ShopCart", QStringLiteral("我的购物车"), rights::purchase, kRefusal, QStringLiteral("FrmShopCart:refresh")},
        EntryCase{"Payment", QStringLiteral("充值支付"), rights::payment, kRefusal, QStringLiteral("FrmPaymentOnline:made")},
        EntryCase{"CancelApply", QStringLiteral("取消采购申请"), rights::cancelApply, kRefusal, QStringLiteral("open:30")},
        EntryCase{"ReturnApply", QStringLiteral("退货申请"), rights::returnApply, kRefusal, QStringLiteral("open:31")},
        EntryCase{"ReturnManage", QStringLiteral("退货管理"), rights::returnManage, kRefusal, QStringLiteral("open:32")},
        EntryCase{"AccountBook", QStringLiteral("我的账目"), rights::accountBook, kRefusal, QStringLiteral("FrmCorpAccount:made")},
        EntryCase{"Withdrawal", QStringLiteral("提现申请"), rights::withdrawal, kRefusal, QStringLiteral("open:29")},
        EntryCase{"Vehicles", QStringLiteral("车辆管理"), rights::vehicles, kRefusal, QStringLiteral("FrmCarOwnerManage:refresh")},
        EntryCase{"OwnerCompanies", QStringLiteral("车辆单位管理"), rights::ownerCompany, kRefusal,
                  QStringLiteral("FrmCarOwnerCompanyManage:refresh")},
        EntryCase{"InternalChat", QStringLiteral("内部沟通"), {}, {}, QStringLiteral("contacts:opening")},
        EntryCase{"ChatHistory", QStringLiteral("沟通记录"), {}, {}, QStringLiteral("chat:history")},
        EntryCase{"RightsAdmin", QStringLiteral("权限管理"), rights::returnManage, kRightsAdminRefusal,
                  QStringLiteral("open:100")},
        EntryCase{"ExclusiveService", QStringLiteral("企业专属客服"), {}, {}, QStringLiteral("chat:exclusive")},
        EntryCase{"Complaints", QStringLiteral("投诉与建议"), {}, {}, QStringLiteral("chat:complaints")},
        EntryCase{"DepartStaff", QStringLiteral("部门与员工"), rights::departStaff, kRefusal,
                  QStringLiteral("FrmCompanyDepartment:refresh")},
        EntryCase{"LoginUsers", QStringLiteral("登录用户名"), rights::userManage, kRefusal,
                  QStringLiteral("FrmUserInfoManage:refresh")},
        EntryCase{"CompanyInfo", QStringLiteral("登记企业信息"), rights::companyInfo, kRefusal,
                  QStringLiteral("FrmCompanyWellRegister:GetDetail")},
        EntryCase{"BankInfo", QStringLiteral("登记银行信息"), rights::bankAddress, kRefusal,
                  QStringLiteral("FrmCompanyBankManage:refresh")},
        EntryCase{"DeliveryAddress", QStringLiteral("登记收货地址"), rights::bankAddress, kRefusal,
                  QStringLiteral("FrmCompanyDlvAdressManage:refresh")},
        EntryCase{"ChangePassword", QStringLiteral("修改密码"), {}, {}, QStringLiteral("FrmUserManagement:password")},
        EntryCase{"InputMethod", QStringLiteral("输入法设置"), {}, {}, QStringLiteral("FrmUserManagement:inputMethod")}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// The administrator account is recognised whatever the case of its letters, and with no rights
// granted it opens each guarded entry silently, once. The window is destroyed before each next
// login, so every account starts with a fresh window and journal.
TEST_F(MainWindowFixture, TheAdministratorAccountInAnyCaseHoldsEveryEntry)
{
    registerAll();
    for (const QString& account : {QStringLiteral("keepr"), QStringLiteral("KEEPR"), QStringLiteral("KeePr")}) {
        login(account);
        grant({});
        journal.clear();
        makeMain();
        for (const QString& caption : {QStringLiteral("增加部门"), QStringLiteral("我的账目"), QStringLiteral("权限管理"),
                                       QStringLiteral("登记银行信息"), QStringLiteral("采购订单"), QStringLiteral("价格管理")})
            entryButton(*main, caption)->click();
        EXPECT_TRUE(ui.texts().isEmpty()) << account.toStdString() << ": " << ui.texts().join(u'|').toStdString();
        for (const QString& effect : {QStringLiteral("FrmCompanyDepartDetail:append"), QStringLiteral("FrmCorpAccount:made"),
                                      QStringLiteral("open:100"), QStringLiteral("FrmCompanyBankManage:refresh"),
                                      QStringLiteral("open:24"), QStringLiteral("open:21")})
            EXPECT_EQ(countOf(effect), 1) << account.toStdString() << " " << effect.toStdString();
        main.reset();
    }
}

// Closing a list removes its subwindow only after events have run, hence the wait before the next
// opening. The third round grants the purchase right and a lower-case id, neither of which is a
// price right, so the list is refused and no new "open:21" is recorded.
TEST_F(MainWindowFixture, EnquiryListOpensWithEitherPriceRight)
{
    registerAll();
    login(QStringLiteral("lihua"));
    makeMain();
    grant({rights::enquiryPrices});
    main->OpenFunction(21);
    EXPECT_EQ(countOf(QStringLiteral("open:21")), 1);
    main->findListForm(QStringLiteral("PriceManage"))->close();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->mdiArea->subWindowList().isEmpty(); }));

    grant({rights::priceManage});
    main->OpenFunction(21);
    EXPECT_EQ(countOf(QStringLiteral("open:21")), 2);
    EXPECT_TRUE(ui.texts().isEmpty());

    main->findListForm(QStringLiteral("PriceManage"))->close();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->mdiArea->subWindowList().isEmpty(); }));
    grant({rights::purchase, QStringLiteral("a5564d82-bfd5-40f1-b7b9-aefadb963bfb")});  // lower case is another id
    main->OpenFunction(21);
    EXPECT_EQ(countOf(QStringLiteral("open:21")), 2);
    EXPECT_EQ(ui.texts(), QStringList{kRefusal});
    EXPECT_EQ(ui.messages.last().caption, QString());  // the standard dialog: the application's title

    ui.clear();
    // Neither an id with no list nor a negative id opens anything or says anything.
    main->OpenFunction(26);  // an unknown id does nothing
    main->OpenFunction(-1);
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
}

// Without the return management right both entries refuse, each with its own text, in click order.
// With it both open, a repeated click on the rights administration makes no second instance, and
// the rights administration ends up as the active subwindow.
TEST_F(MainWindowFixture, ReturnManageRightGuardsReturnsAndTheRightsAdministration)
{
    registerAll();
    login(QStringLiteral("lihua"));
    makeMain();
    entryButton(*main, QStringLiteral("退货管理"))->click();
    entryButton(*main, QStringLiteral("权限管理"))->click();
    EXPECT_EQ(ui.texts(), (QStringList{kRefusal, kRightsAdminRefusal}));

    ui.clear();
    grant({rights::returnManage});
    entryButton(*main, QStringLiteral("退货管理"))->click();
    entryButton(*main, QStringLiteral("权限管理"))->click();
    entryButton(*main, QStringLiteral("权限管理"))->click();  // one instance; the open one comes to the front
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(countOf(QStringLiteral("open:32")), 1);
    EXPECT_EQ(countOf(QStringLiteral("open:100")), 1);
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 2);
    EXPECT_EQ(main->mdiArea->activeSubWindow()->widget(), main->findListForm(QStringLiteral("RightsAdmin")));
}

// ---- Single list forms and the merged ribbon ------------------------------------------------------------------------

TEST_F(MainWindowFixture, ASecondClickWhileTheListFormIsMadeOpensNoSecondOne)
{
    registerAll();
    login(QStringLiteral("keepr"));
    int made = 0;
    forms::ListFormDefinition rightsAdmin = *registry.listForms.find(QStringLiteral("RightsAdmin"));
    rightsAdmin.make = [this, &made](AppContext& ctx) -> QWidget* {
        // The form loads its users while it is made; the window stays live and the entry is clicked again.
        if (++made == 1)
            entryButton(*main, QStringLiteral("权限管理"))->click();
        return new FakeListForm(ctx, QStringLiteral("权限管理"), QStringLiteral("权限管理"), false, journal);
    };
    registry.listForms.add(std::move(rightsAdmin));
    makeMain();
    entryButton(*main, QStringLiteral("权限管理"))->click();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_NE(main->findListForm(QStringLiteral("RightsAdmin")), nullptr);

    entryButton(*main, QStringLiteral("权限管理"))->click();  // made once, a later click raises it
    EXPECT_EQ(made, 1);
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
}


// `before` counts the subwindows the start-up step opened. Opening an open list again raises it
// without a new "open:24". The purchase list is reloaded when raised, while the delivery list is
// raised without a reload. Once closed, a list is made anew.
TEST_F(MainWindowFixture, ASecondOpeningRaisesTheFirstAndThePurchaseListReloads)
{
    registerAll();
    login(QStringLiteral("keepr"));
    makeMain();
    // The start-up step first (it may open the dashboard), so its timer cannot fire amid the steps below.
    showAndStart();
    const qsizetype before = main->mdiArea->subWindowList().size();
    main->OpenFunction(24);
    main->OpenFunction(25);
    auto* purchase = dynamic_cast<FakeListForm*>(main->findListForm(QStringLiteral("PurchaseOrders")));
    auto* delivery = dynamic_cast<FakeListForm*>(main->findListForm(QStringLiteral("Deliveries")));
    ASSERT_NE(purchase, nullptr);
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(main->mdiArea->activeSubWindow(), subWindowOf(delivery));

    main->OpenFunction(24);
    EXPECT_EQ(countOf(QStringLiteral("open:24")), 1);
    EXPECT_EQ(main->mdiArea->subWindowList().size(), before + 2);
    EXPECT_EQ(main->mdiArea->activeSubWindow(), subWindowOf(purchase));
    EXPECT_EQ(purchase->reloads, 1);
    // The raised list's context is the active ribbon tab.
    ASSERT_NE(main->mergedContext(), nullptr);
    EXPECT_EQ(main->ribbon->contextOf(main->ribbon->currentIndex()), main->mergedContext());

    main->OpenFunction(25);  // the delivery list comes to the front without a reload
    EXPECT_EQ(main->mdiArea->activeSubWindow(), subWindowOf(delivery));
    EXPECT_EQ(delivery->reloads, 0);
    EXPECT_EQ(countOf(QStringLiteral("open:25")), 1);

    // A closed list is made anew the next time.
    purchase->close();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->findListForm(QStringLiteral("PurchaseOrders")) == nullptr
                                                  && main->mdiArea->subWindowList().size() == before + 1; }));
    main->OpenFunction(24);
    EXPECT_EQ(countOf(QStringLiteral("open:24")), 2);
}

// The active child's ribbon is merged as a context with the child's caption, yellow colour and its
// own tab appended after the normal tabs; that tab becomes current on opening.
TEST_F(MainWindowFixture, TheActiveChildsRibbonShowsAsAYellowContextAndGoesWithIt)
{
    registerAll();
    login(QStringLiteral("keepr"));
    makeMain();
    // The start-up step first (it opens the dashboard), so its timer cannot fire amid the steps below.
    showAndStart();
    const QStringList normalTabs = main->ribbon->tabCaptions();

    main->OpenFunction(24);
    auto* purchase = dynamic_cast<FakeListForm*>(main->findListForm(QStringLiteral("PurchaseOrders")));
    ASSERT_NE(purchase, nullptr);
    ui::RibbonContext* context = main->mergedContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->caption(), QStringLiteral("配件采购单管理"));
    EXPECT_EQ(context->color(), QColor(255, 255, 0));
    EXPECT_EQ(main->ribbon->tabCaptions(), normalTabs + QStringList{QStringLiteral("单据")});
    EXPECT_EQ(main->ribbon->contextOf(main->ribbon->currentIndex()), context);
    testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_context"));

    // The merged button drives the child's own action.
    auto* merged = main->ribbon->currentPage()->findChild<QToolButton*>(QStringLiteral("刷新列表"));
    ASSERT_NE(merged, nullptr);
    merged->click();
    EXPECT_EQ(countOf(QStringLiteral("采购订单:ribbonReload")), 1);

    // Another window taking the focus (a dialog) leaves the child current and its tabs in place.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(testsupport::waitFor([&] { return QApplication::activeWindow() == &other; }));
    EXPECT_NE(main->mergedContext(), nullptr);
    EXPECT_EQ(main->ribbon->tabCaptions(), normalTabs + QStringList{QStringLiteral("单据")});
    main->activateWindow();
    ASSERT_TRUE(testsupport::waitFor([&] { return QApplication::activeWindow() == main.get(); }));
    EXPECT_EQ(main->mergedContext(), context);

    // A child without a ribbon (the rights administration) takes the context away; back to the list brings it.
    main->showListForm(QStringLiteral("RightsAdmin"));
    EXPECT_EQ(main->mergedContext(), nullptr);
    EXPECT_EQ(main->ribbon->tabCaptions(), normalTabs);
    main->mdiArea->setActiveSubWindow(subWindowOf(purchase));
    ASSERT_NE(main->mergedContext(), nullptr);
    EXPECT_EQ(main->ribbon->tabCaptions(), normalTabs + QStringList{QStringLiteral("单据")});

    // Closing the child removes its tabs.
    purchase->close();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->findListForm(QStringLiteral("PurchaseOrders")) == nullptr; }));
    ASSERT_TRUE(testsupport::waitFor([&] { return main->ribbon->tabCaptions() == normalTabs; }));
    EXPECT_EQ(main->mergedContext(), nullptr);
}

// The cart runs as a dialog, and the handler supplies its result. The cart is made, refreshed and
// freed on each click. Only the checked-out result goes on to open the purchase orders, and only
// after the cart has been freed.
TEST_F(MainWindowFixture, ACheckedOutCartOpensThePurchaseOrders)
{
    registerAll();
    login(QStringLiteral("keepr"));
    makeMain();
    int cartResult = forms::IShopCartForm::kContinueShopping;
    ui.dialogHandler = [&](QDialog* d) { return d->objectName() == u"FrmShopCart" ? cartResult : 0; };

    entryButton(*main, QStringLiteral("我的购物车"))->click();
    EXPECT_EQ(journal.mid(journal.indexOf(QStringLiteral("FrmShopCart:made"))),
              (QStringList{QStringLiteral("FrmShopCart:made"), QStringLiteral("FrmShopCart:refresh"),
                           QStringLiteral("FrmShopCart:freed")}));
    EXPECT_EQ(countOf(QStringLiteral("open:24")), 0);

    cartResult = forms::IShopCartForm::kCheckedOut;
    entryButton(*main, QStringLiteral("我的购物车"))->click();
    EXPECT_EQ(countOf(QStringLiteral("open:24")), 1);
    // The cart is freed before the list opens.
    EXPECT_LT(journal.lastIndexOf(QStringLiteral("FrmShopCart:freed")), journal.indexOf(QStringLiteral("open:24")));
    EXPECT_EQ(ui.dialogsRun, (QStringList{QStringLiteral("FrmShopCart"), QStringLiteral("FrmShopCart")}));
}

// ---- Delayed start-up ------------------------------------------------------------------------------------------------

TEST_F(MainWindowFixture, MissingInvoiceDataAsksTheAdministratorInAnyCase)
{
    registerAll();
    for (const QString& account : {QStringLiteral("keepr"), QStringLiteral("Keepr")}) {
        login(account);
        setCompany(QString());
        journal.clear();
        ui.answers = {ui::Yes};
        makeMain();
        // Zero until the start-up step has run; it reads 1 after the step.
        EXPECT_EQ(main->delayStartupTag(), 0);
        showAndStart();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("开票信息还没有完善，需要立即去完善相关内容吗？"));
        EXPECT_EQ(ui.messages[0].caption, QStringLiteral("信息"));
        EXPECT_EQ(ui.messages[0].buttons, ui::Yes | ui::No);
        // Yes opens the company information with the company's data.
        EXPECT_EQ(countOf(QStringLiteral("FrmCompanyWellRegister:GetDetail")), 1);
        EXPECT_EQ(registration.Name, QStringLiteral("青枫示范汽车维修有限公司"));
        EXPECT_EQ(registration.CorpKind, QStringLiteral("汽修企业"));
        EXPECT_EQ(registration.Source, QStringLiteral("展会"));
        EXPECT_EQ(registration.District3, QStringLiteral("杭州市"));
        // The dashboard opened first, and the ticker runs.
        EXPECT_LT(journal.indexOf(QStringLiteral("open:101")), journal.indexOf(QStringLiteral("FrmCompanyWellRegister:made")));
        EXPECT_TRUE(main->tmrNotice->isActive());
        EXPECT_EQ(main->tmrNotice->interval(), 5000);
        main.reset();
    }

    // Answering No leaves the question as the only message, and the registration form is never
    // made.
    login(QStringLiteral("keepr"));
    journal.clear();
    ui.answers = {ui::No};
    makeMain();
    showAndStart();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("开票信息还没有完善，需要立即去完善相关内容吗？")});
    EXPECT_EQ(countOf(QStringLiteral("FrmCompanyWellRegister:made")), 0);
}

// Any other account is told to ask the administrator, with only an OK button, and no form opens.
TEST_F(MainWindowFixture, MissingInvoiceDataSendsOtherUsersToTheAdministrator)
{
    registerAll();
    login(QStringLiteral("lihua"));
    setCompany(QString());
    makeMain();
    showAndStart();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("开票信息还没有完善，请联系管理员登录系统完善相关内容。"));
    EXPECT_EQ(ui.messages[0].buttons, int(ui::Ok));
    EXPECT_EQ(countOf(QStringLiteral("FrmCompanyWellRegister:made")), 0);
}

// Of the two rows, only the one flagged "x1" qualifies, so its title is held from the moment the
// window is made. The handler shows the information dialog because its text is filled when it
// activates, then reads its title and body. The start shows this notice and no message box.
TEST_F(MainWindowFixture, WithInvoiceDataTheStartShowsTheAutomaticNoticeOnly)
{
    registerAll();
    login(QStringLiteral("keepr"));
    setNews({{QStringLiteral("普通公告"), QStringLiteral("1")}, {QStringLiteral("升级通知"), QStringLiteral("x1")}});
    QString caption;
    QString text;
    ui.dialogHandler = [&](QDialog* d) {
        if (d->objectName() == u"FrmInformation") {
            d->show();  // its activation puts the text in
            caption = d->windowTitle();
            text = d->findChild<QTextBrowser*>(QStringLiteral("redtMsg"))->toPlainText();
        }
        return 0;
    };
    makeMain();
    EXPECT_EQ(main->FHldCaption, QStringLiteral("升级通知"));
    showAndStart();
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(ui.dialogsRun, QStringList{QStringLiteral("FrmInformation")});
    EXPECT_EQ(caption, QStringLiteral("升级通知"));
    EXPECT_EQ(text, QStringLiteral("升级通知的内容"));

    // A later activation does not arm the step again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(main.get(), &activate);
    EXPECT_FALSE(main->tmrDelayStartup->isActive());
    EXPECT_EQ(ui.dialogsRun.size(), 1);
}

TEST_F(MainWindowFixture, BackToTheHomeTabBringsTheDashboardBackOnlyAfterTheStart)
{
    registerAll();
    login(QStringLiteral("keepr"));
    makeMain();
    // Clicks the centre of a tab in the ribbon's tab row, as a user would, rather than setting the
    // index in code.
    auto clickTab = [&](int index) {
        QTest::mouseClick(main->ribbon->tabRow(), Qt::LeftButton, {}, main->ribbon->tabRowLayout().tabs[index].center());
    };
    showSized();
    // Stops the start-up timer on the next turn of the event loop, before it can fire, so the tab
    // clicks below happen before the step.
    QTimer::singleShot(0, main->tmrDelayStartup, &QTimer::stop);  // hold the start-up step back
    clickTab(1);
    clickTab(0);
    EXPECT_EQ(countOf(QStringLiteral("open:101")), 0);

    // Runs the start-up step by hand; from then on the home tab brings the dashboard back.
    main->tmrDelayStartupTimer();
    EXPECT_EQ(main->delayStartupTag(), 1);
    EXPECT_EQ(countOf(QStringLiteral("open:101")), 1);
    QWidget* dashboard = main->findListForm(QStringLiteral("Dashboard"));
    ASSERT_NE(dashboard, nullptr);

    // With the dashboard open, the home tab raises it.
    main->OpenFunction(24);
    clickTab(1);
    clickTab(0);
    EXPECT_EQ(countOf(QStringLiteral("open:101")), 1);
    EXPECT_EQ(main->mdiArea->activeSubWindow()->widget(), dashboard);

    // Closed, it is made anew.
    dashboard->close();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->findListForm(QStringLiteral("Dashboard")) == nullptr; }));
    clickTab(1);
    clickTab(0);
    EXPECT_EQ(countOf(QStringLiteral("open:101")), 2);

    // A context tab going away is not the user choosing the home tab.
    main->OpenFunction(24);
    dashboard = main->findListForm(QStringLiteral("Dashboard"));
    dashboard->close();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->findListForm(QStringLiteral("Dashboard")) == nullptr; }));
    main->OpenFunction(24);
    ASSERT_NE(main->mergedContext(), nullptr);
    main->findListForm(QStringLiteral("PurchaseOrders"))->close();
    ASSERT_TRUE(testsupport::waitFor([&] { return main->mdiArea->subWindowList().isEmpty(); }));
    EXPECT_EQ(main->ribbon->currentIndex(), 0);
    EXPECT_EQ(countOf(QStringLiteral("open:101")), 2);
}

// ---- Status bar and ticker ----------------------------------------------------------------------------------------

TEST_F(MainWindowFixture, BackstageShowsTheCompanyAndItsLinksLeadToTheStartPage)
{
    registerAll();
    login(QStringLiteral("keepr"));
    makeMain();
    EXPECT_EQ(main->companyLabels.value(QStringLiteral("DocNum"))->text(), QStringLiteral("KH0001"));
    EXPECT_EQ(main->companyLabels.value(QStringLiteral("Name"))->text(), QStringLiteral("青枫示范汽车维修有限公司"));
    EXPECT_EQ(main->companyLabels.value(QStringLiteral("CorpKind"))->text(), QStringLiteral("汽修企业"));
    EXPECT_EQ(main->companyLabels.value(QStringLiteral("District4"))->text(), QStringLiteral("西湖区"));
    EXPECT_EQ(main->companyLabels.value(QStringLiteral("AreaCode"))->text(), QStringLiteral("0571"));
    EXPECT_EQ(main->companyLabels.value(QStringLiteral("LandTax"))->text(), QStringLiteral("330100987654321"));
    EXPECT_EQ(main->FBlHisID, QStringLiteral("HIS-1"));
    EXPECT_NE(main->backstage->findChild<QLabel*>(QStringLiteral("lblHint")), nullptr);

    showSized();
    QTest::mouseClick(main->ribbon->tabRow(), Qt::LeftButton, {},
                      main->ribbon->tabRowLayout().applicationButton.center());
    EXPECT_TRUE(main->backstage->isOpen());
    testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_backstage_users"));
    main->backstage->setCurrentIndex(1);
    testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_backstage_company"));
    main->backstage->setCurrentIndex(4);
    testsupport::saveScreenshot(main.get(), QStringLiteral("mainwindow_backstage_about"));

    // Any link in the about text opens the site's start page, root path on the configured host,
    // whatever the link's own address.
    emit main->txtAbout->anchorClicked(QUrl(QStringLiteral("https://elsewhere.example/page")));
    ASSERT_EQ(ui.urls.size(), 1);
    EXPECT_EQ(ui.urls[0].path(), QStringLiteral("/"));
    EXPECT_EQ(ui.urls[0].host(), remote->settings().host);
    EXPECT_EQ(ui.urls[0], remote->settings().webSiteUrl());  // one site setting for every page of the site
    EXPECT_FALSE(main->txtAgreement->toPlainText().isEmpty());
}

// With every column removed from the company table, every label and the history id read empty
// rather than failing.
TEST_F(MainWindowFixture, ACompanyWithoutColumnsShowsEmptyData)
{
    database->kbmtblCompany->clearFields();
    login(QStringLiteral("lihua"));
    makeMain();
    EXPECT_TRUE(main->FBlHisID.isEmpty());
    for (QLabel* label : std::as_const(main->companyLabels))
        EXPECT_TRUE(label->text().isEmpty());
}

// The internal chat entry opens the contacts area at no less than the panel's 250 px minimum
// width. After the area is collapsed by hand, the next click opens it again and reloads the
// contacts, so each click records an opening.
TEST_F(MainWindowFixture, InternalChatOpensTheContactsAreaAndReloadsEachTime)
{
    registerAll();
    login(QStringLiteral("lihua"));
    makeMain();
    showSized();
    EXPECT_FALSE(main->isContactsPanelOpen());
    entryButton(*main, QStringLiteral("内部沟通"))->click();
    EXPECT_TRUE(main->isContactsPanelOpen());
    EXPECT_GE(main->splitterRight->sizes().value(1), 250);
    main->splitterRight->setSizes({1, 0});
    entryButton(*main, QStringLiteral("内部沟通"))->click();
    EXPECT_EQ(countOf(QStringLiteral("contacts:opening")), 2);
}

// ---- Exit --------------------------------------------------------------------------------------------------------

TEST_F(MainWindowFixture, AnsweringNoKeepsTheProgramRunningAndTheChatUntouched)
{
    registerAll();
    login(QStringLiteral("keepr"));
    makeMain();
    main->show();
    main->tmrNotice->start();
    ui.answers = {ui::No};
    entryButton(*main, QStringLiteral("退出系统"))->click();
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("您确定要退出 青枫鹿系统 吗？"));
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("信息"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Yes | ui::No);
    EXPECT_TRUE(chat.calls.isEmpty());
    EXPECT_TRUE(main->tmrNotice->isActive());

    // The window's own close button asks the same; Yes stops the chat threads and the ticker, then closes.
    ui.answers = {ui::Yes};
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(chat.calls, QStringList{QStringLiteral("ChatThreadClose")});
    EXPECT_FALSE(main->tmrNotice->isActive());
    EXPECT_EQ(ui.messages.size(), 2);
}

// The chat fails to stop, yet the window still closes after Yes; no forms are registered here.
TEST_F(MainWindowFixture, AChatThatFailsToStopDoesNotKeepTheWindowOpen)
{
    login(QStringLiteral("keepr"));
    chat.closeFails = true;
    makeMain();
    main->show();
    ui.answers = {ui::Yes};
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(chat.calls, QStringList{QStringLiteral("ChatThreadClose")});
}

// ---- The program's registry ---------------------------------------------------------------------------------------

TEST_F(MainWindowFixture, TheProgramsRegistrationsBringTheFramesOwnForms)
{
    login(QStringLiteral("keepr"));
    forms::FormRegistry program;
    app::registerProgramForms(program);
    context.setForms(program);
    main = std::make_unique<TFrmMain>(context);  // the registry of the context, as the start-up routine hands it
    EXPECT_NE(main->entryAction(QStringLiteral("LoginUsers")), nullptr);
    EXPECT_NE(main->entryAction(QStringLiteral("ChangePassword")), nullptr);
    EXPECT_NE(main->entryAction(QStringLiteral("InputMethodSettings")), nullptr);
    EXPECT_NE(main->entryAction(QStringLiteral("RightsAdmin")), nullptr);

    entryButton(*main, QStringLiteral("修改密码"))->click();
    entryButton(*main, QStringLiteral("登录用户名"))->click();
    EXPECT_EQ(ui.dialogsRun, (QStringList{QStringLiteral("FrmUserManagement"), QStringLiteral("FrmUserInfoManage")}));

    entryButton(*main, QStringLiteral("权限管理"))->click();
    QWidget* rights = main->findListForm(QStringLiteral("RightsAdmin"));
    ASSERT_NE(rights, nullptr);
    EXPECT_EQ(rights->objectName(), QStringLiteral("FrmRightSet"));
}
