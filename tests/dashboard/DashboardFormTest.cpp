// The dashboard in the main window, against the real server with its demo company: the figures it shows are the
// server's, the refresh picture loads them anew, every tile opens its form (the list forms through the main
// window, once each, with fake list forms standing in for the enquiry and delivery lists), the delivery tile asks
// for its right, and an empty row or a negative slice shows zeros and a sound chart. The chart comes from the chart
// module beside the test program; without the module the tile shows the chart's title. Screenshots of the dashboard.

#include "FakeListForms.h"
#include "dashboard/DashboardRegistration.h"
#include "dashboard/DealChartLoader.h"
#include "dashboard/uMenu.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/CarModels.h"
#include "frame/MainEntries.h"
#include "frame/uMain.h"
#include "platform/core/MemTable.h"
#include "platform/core/RightIds.h"
#include "remote/ProcessState.h"
#include "remote/Rights.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPieSlice>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using dashboardtest::FakeDeliveryList;
using dashboardtest::FakeEnquiryList;
using dashboardtest::Journal;

namespace {

const QString& kWorkshop = server::demo::kWorkshop;
const QString& kLihua = server::demo::kLihua;

class DashboardForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        // The Chinese locale is set before any form is made, so texts and numbers formatted
        // through the default locale match the expected strings; TearDown puts the C locale back.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // The server's demo option is switched on before any login, so the demo company and its
        // accounts are there for open() and serverFigures().
        client.srv.options().demo = true;
    }
    void TearDown() override
    {
        // The main window goes first: destroying it also destroys the dashboard inside it, which
        // turns the QPointer menu null before the chart folder and locale are put back.
        main.reset();
        // Undoes the chart folder that the chart-less test sets, before the next test opens a
        // dashboard.
        dashboard::setDealChartFolder({});
        QLocale::setDefault(QLocale::c());
        ResetTerminateRequest();
    }

    // Logs in as the login does (company, rights) and opens the dashboard in a main window, which loads the figures.
    void open(const QString& user = testsupport::demo::kAdmin,
              const QString& password = testsupport::demo::kAdminPassword)
    {
        // An ASSERT here only leaves open(); the test is still marked failed, and the last message
        // the client showed is printed to explain why the start failed.
        ASSERT_TRUE(client.start(testsupport::demo::kCorp, user, password)) << client.ui.lastText().toStdString();
        TdmApplicationDatabase& db = client.database();
        ASSERT_TRUE(db.GetCompany());
        // The rights are loaded as the login loads them; the delivery tile checks them when
        // clicked.
        ASSERT_TRUE(db.GetCurrentUserRights());
        // Both registrations go into the registry before TFrmMain is made from it below.
        registerMainEntries(client.registry);
        registerDashboard(client.registry);
        // The enquiry list id makes a FakeEnquiryList that writes into journal, so a test can
        // count how many lists were made and how many enquiries were started.
        client.registry.listForms.add({.id = QStringLiteral("PriceManage"), .make = [this](AppContext& c) -> QWidget* {
                                           return new FakeEnquiryList(c, journal);
                                       }});
        // Same for the delivery list: the fake counts lists made and how often the pending notes
        // were shown.
        client.registry.listForms.add({.id = QStringLiteral("Deliveries"), .make = [this](AppContext& c) -> QWidget* {
                                           return new FakeDeliveryList(c, journal);
                                       }});
        // The service entry does nothing but count a chat, which is how the service tile is seen
        // to work.
        client.registry.entries.add({.id = QStringLiteral("ExclusiveService"),
                                     .caption = QStringLiteral("企业专属客服"),
                                     .glyph = ui::Glyph::Service,
                                     .quickAccess = true,
                                     .run = [this](forms::EntryHost&) { ++journal.serviceChats; }});
        // The car model library answers with an empty result rather than none, and counts each
        // call in journal.
        client.registry.contracts.provide<contracts::CarModelLibrary>(
            [this](AppContext&, QWidget*, const contracts::CarModelLibrary::Input&)
                -> std::optional<contracts::CarModelLibrary::Result> {
                ++journal.libraries;
                return contracts::CarModelLibrary::Result{};
            });
        // The main window is made only now, once every entry, list form and contract it may reach
        // is in the registry.
        main = std::make_unique<TFrmMain>(client.context, client.registry);
        main->show();
        // The window starts maximised; a normal window of a fixed size keeps the pictures apart from the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // The window's own start-up step (the invoice data question of a company without any) comes first and out
        // of the way: on a busy machine it would otherwise ask in the middle of a test.
        main->activateWindow();
        // The start-up question is answered "no"; waiting for delayStartupTag to reach 1 shows the
        // start-up step has run.
        client.ui.answers = {ui::No};
        ASSERT_TRUE(testsupport::waitFor([&] { return main->delayStartupTag() == 1; }));
        // The start-up step's messages are cleared, so tests that expect no messages see only what
        // their own clicks caused.
        client.ui.clear();
        main->showNormal();
        main->resize(1280, 960);
        // qobject_cast yields null if the "Dashboard" list form is missing or is not a TFrmMenu,
        // which the next line catches.
        menu = qobject_cast<TFrmMenu*>(main->showListForm(QStringLiteral("Dashboard")));
        ASSERT_NE(menu, nullptr);
        // The dashboard loads the figures itself (the login no longer does).
        ASSERT_TRUE(testsupport::waitFor([&] { return !menu->isLoading() && db.kbmtblValues->recordCount() == 1; }));
        // Lets queued layout and paint events run, so labels and the chart are settled before the
        // test reads them.
        QCoreApplication::processEvents();
    }

    // The figures as the server answers them to a session of the same company.
    rpc::Table serverFigures(const QString& userGuid, const QString& user, const QString& password)
    {
        // A second session of the same company, made directly on the server; its key drives
        // getData below, so the expected figures do not come through the client under test.
        const QString key = client.srv.login({kWorkshop, testsupport::demo::kCorp, userGuid, user, password});
        EXPECT_FALSE(key.isEmpty());
        // The parameters are those the dashboard's own load sends (VersionCode KH, ResultDataset
        // 1), so both answers should match.
        const rpc::Reply r = client.srv.getData(
            u"GetDataForMainUI"_s, {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s}, key);
        return testsupport::ServerFixture::dataset(r.result.record(), 0);
    }
    // Returns "<missing>" when the field or the row is absent, so a missing figure shows up as a
    // failed comparison instead of an out-of-range read; currency is fixed to two decimals, e.g.
    // 500 becomes "500.00".
    static QString text(const rpc::Table& t, QStringView field)
    {
        const qsizetype c = t.fieldIndex(field);
        if (c < 0 || t.rows.isEmpty())
            return u"<missing>"_s;
        const rpc::Value& v = t.rows[0][c];
        return v.isCurrency() ? v.currency().toFixed(2) : v.toText();
    }

    // Events are processed after the click so the slot's work (opening forms, reloading figures)
    // has happened when the test checks.
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QWidget* activeForm() const
    {
        // Null when no subwindow is active.
        QMdiSubWindow* sub = main->mdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // Asserts the dashboard list form brings back the same TFrmMenu rather than making a new one.
    void backToDashboard() { ASSERT_EQ(main->showListForm(QStringLiteral("Dashboard")), menu.data()); }

    // The chart as the user sees it: the view in the dashboard's widget tree and the pie it shows.
    QChart* chart() const
    {
        // Found by object name in the dashboard's tree; null when the chart module was not loaded
        // and no view exists.
        auto* view = menu->findChild<QChartView*>(u"Chart1"_s);
        return view ? view->chart() : nullptr;
    }
    QList<QPieSlice*> slices() const
    {
        QChart* c = chart();
        // Only a chart with exactly one series that is a pie counts; anything else gives an empty
        // list, so the size checks fail.
        auto* pie = c && c->series().size() == 1 ? qobject_cast<QPieSeries*>(c->series().first()) : nullptr;
        return pie ? pie->slices() : QList<QPieSlice*>();
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmMain> main;
    // QPointer, so tests can see the dashboard was deleted instead of holding a dangling pointer.
    QPointer<TFrmMenu> menu;
    // Counters written by the fake lists, the service entry and the car model library.
    Journal journal;
};

}  // namespace

TEST_F(DashboardForm, ShowsTheFiguresTheServerComputesForTheCompany)
{
    open();
    const rpc::Table t = serverFigures(server::demo::kWorkshopKeepr, testsupport::demo::kAdmin,
                                       testsupport::demo::kAdminPassword);
    ASSERT_EQ(t.rows.size(), 1);
    // Joins a car count and a part count as the two-figure tiles show them, e.g. 2 and 5 give "2
    // 辆车 5 项配件".
    const auto pair = [&](QStringView cars, QStringView parts) -> QString {
        return text(t, cars) + u" 辆车 "_s + text(t, parts) + u" 项配件"_s;
    };
    const std::pair<QLabel*, QString> expected[] = {
        {menu->lbTotalMoney, text(t, u"TotalMoney")},
        {menu->lbBalance, text(t, u"Balance")},
        {menu->lbInputCar, text(t, u"InputCar")},
        {menu->lbInCar, text(t, u"InCarCom")},
        {menu->lbTotalPri, text(t, u"TotalPri")},
        {menu->lbTotalPart, text(t, u"TotalPart")},
        {menu->lbCar1, text(t, u"Car1")},
        {menu->lbCar2, text(t, u"Car2")},
        {menu->lbCar3, text(t, u"Car3")},
        {menu->lbl18, pair(u"TotalEnqCarNum", u"TotalEnqCarComNum")},
        {menu->lbl21, pair(u"TotalPurCarNum", u"TotalPurCarComNum")},
        {menu->lbl20, text(t, u"TotalPurMoney")},
        {menu->lbl11, text(t, u"TotalPrePurCarNum") + u" 辆车"_s},
        {menu->lbl12, text(t, u"TotalPrePurCarComNum") + u" 项配件"_s},
        {menu->lbl15, text(t, u"TotalPrePurMoney")},
        {menu->lbl13, text(t, u"TotalStockPurCarNum") + u" 辆车"_s},
        {menu->lbl14, text(t, u"TotalStockPurCarComNum") + u" 项配件"_s},
        {menu->lbl16, text(t, u"TotalStockPurMoney")},
        {menu->lbl8, text(t, u"TotalDlvrPurCarNum") + u" 辆车"_s},
        {menu->lbl9, text(t, u"TotalDlvrPurCarComNum") + u" 项配件"_s},
        {menu->lbl10, text(t, u"TotalDlvrPurMoney")},
    };
    // Each label is compared with its server value; the label's object name is printed on a
    // mismatch.
    for (const auto& [label, want] : expected)
        EXPECT_EQ(label->text(), want) << label->objectName().toStdString();
    EXPECT_NE(menu->lbTotalPart->text(), u"0"_s) << "the demo company has dealt parts: the chart is a real one";

    // The chart: dealt against quoted, in the two colours, with the rate above.
    const qint64 quoted = text(t, u"TotalPri").toLongLong();
    const qint64 dealt = text(t, u"TotalPart").toLongLong();
    ASSERT_NE(chart(), nullptr) << "the chart module beside the program was loaded";
    EXPECT_EQ(menu->findChild<QChartView*>(u"Chart1"_s), menu->Chart1);
    EXPECT_TRUE(menu->Chart1->isVisible());
    // With the chart present the title label is never made.
    EXPECT_EQ(menu->lblChartTitle, nullptr);
    ASSERT_EQ(slices().size(), 2);
    EXPECT_EQ(slices()[0]->label(), u"成交数"_s);
    EXPECT_EQ(slices()[0]->value(), qreal(dealt));
    EXPECT_EQ(slices()[0]->brush().color(), QColor(0xA9, 0xD8, 0x6E));
    EXPECT_EQ(slices()[1]->label(), u"未成交数"_s);
    EXPECT_EQ(slices()[1]->value(), qreal(quoted - dealt));
    EXPECT_EQ(slices()[1]->brush().color(), QColor(0xD3, 0xD3, 0xD3));
    // The rate is dealt over quoted in percent with two decimals, e.g. 3 of 12 gives "成交率 25.00%".
    EXPECT_EQ(chart()->title(),
              u"成交率 "_s + QString::number(double(dealt) / double(quoted) * 100.0, 'f', 2) + u"%"_s);
    EXPECT_EQ(chart()->titleBrush().color(), QColor(0x80, 0x80, 0x80));

    // The header: the company, the administrator's greeting, the service hotline.
    EXPECT_EQ(menu->windowTitle(), u"主界面"_s);
    EXPECT_EQ(menu->lblTitle1->text(), client.remote->CorpShortName());
    EXPECT_FALSE(menu->lblTitle1->text().isEmpty());
    EXPECT_EQ(menu->lblTitle2->text(), u"欢迎[管理员]用户登录"_s);
    EXPECT_EQ(menu->lblHotline->text(), u"400-613-2870"_s);
    EXPECT_FALSE(menu->lbl1->text().isEmpty());
}

TEST_F(DashboardForm, AnotherUserIsGreetedByName)
{
    open(testsupport::demo::kUser, testsupport::demo::kUserPassword);
    // A user other than the administrator is greeted by the session's user name.
    EXPECT_EQ(menu->lblTitle2->text(), u"欢迎["_s + client.remote->UserName() + u"]用户登录"_s);
    EXPECT_FALSE(client.remote->UserName().isEmpty());
    EXPECT_NE(client.remote->UserName(), u"管理员"_s);
}

TEST_F(DashboardForm, TheRefreshPictureLoadsTheFiguresAnewAndAFailedLoadLeavesThemShown)
{
    open();
    const QString vehicles = menu->lbInputCar->text();
    // Adds one live vehicle to the workshop company directly on the server, so the "InputCar"
    // figure grows by one only after a reload.
    client.srv.exec(u"INSERT INTO MCOI (DocEntry, DocNum, Name, CorpID, Status, Credate) VALUES (?, 'CL999999', "
                    u"'新车', ?, '"_s + domain::codes::recLive + u"', '2026-01-01T08:00:00.000')"_s,
                    {u"DA5B0A2D-0000-4000-8000-000000000001"_s, kWorkshop});
    EXPECT_EQ(menu->lbInputCar->text(), vehicles) << "nothing reloads by itself";
    click(menu->imgRefresh);
    EXPECT_EQ(menu->lbInputCar->text(), QString::number(vehicles.toLongLong() + 1));

    const QString money = menu->lbTotalMoney->text();
    // Only the next server call fails, which is the reload the click starts.
    client.srv.faults().failNextCalls(1, u"服务器内部错误"_s);
    click(menu->imgRefresh);
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
    // After the failed load both figures still show the values of the successful reload before it.
    EXPECT_EQ(menu->lbTotalMoney->text(), money);
    EXPECT_EQ(menu->lbInputCar->text(), QString::number(vehicles.toLongLong() + 1));
}

TEST_F(DashboardForm, TheEnquiryTileOpensTheEnquiryListOnceAndStartsANewEnquiryEachTime)
{
    open();
    // The first click makes the enquiry list and starts one enquiry in it.
    click(menu->tileEnquiry);
    EXPECT_EQ(journal.enquiryListsMade, 1);
    EXPECT_EQ(journal.newEnquiries, 1);
    QWidget* list = activeForm();
    ASSERT_NE(dynamic_cast<FakeEnquiryList*>(list), nullptr);

    backToDashboard();
    EXPECT_EQ(activeForm(), menu.data());
    click(menu->tileEnquiry);
    // The second click reuses the open list and still starts a new enquiry, bringing it to the
    // front.
    EXPECT_EQ(journal.enquiryListsMade, 1) << "the open list comes to the front";
    EXPECT_EQ(journal.newEnquiries, 2);
    EXPECT_EQ(activeForm(), list);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
}

TEST_F(DashboardForm, TheDeliveryTileOpensTheListAndShowsThePendingNotesWhenItWasOpen)
{
    open();
    click(menu->tileDelivery);
    EXPECT_EQ(journal.deliveryListsMade, 1);
    // A freshly made delivery list is not asked to show the pending notes.
    EXPECT_EQ(journal.pendingShown, 0) << "a new list shows what it shows when opened";
    QWidget* list = activeForm();
    ASSERT_NE(dynamic_cast<FakeDeliveryList*>(list), nullptr);

    backToDashboard();
    click(menu->tileDelivery);
    EXPECT_EQ(journal.deliveryListsMade, 1);
    // Clicking again with the list already open shows the pending notes on that list.
    EXPECT_EQ(journal.pendingShown, 1);
    EXPECT_EQ(activeForm(), list);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
}

TEST_F(DashboardForm, WithoutTheDeliveryRightTheDeliveryTileIsRefused)
{
    open(testsupport::demo::kUser, testsupport::demo::kUserPassword);
    // The user starts with the delivery right, so the refusal below comes from the removal.
    ASSERT_TRUE(client.database().CheckOperateRights(rights::delivery));
    // The administrator took the right away; the session's rights are loaded again.
    client.srv.exec(u"DELETE FROM UserRights WHERE UserGUID = ? AND RightID = ?"_s, {kLihua, rights::delivery});
    // Rights are reloaded into the session; without this the cached right would still allow the
    // tile.
    ASSERT_TRUE(client.database().GetCurrentUserRights());
    ASSERT_FALSE(client.database().CheckOperateRights(rights::delivery));
    click(menu->tileDelivery);
    EXPECT_EQ(journal.deliveryListsMade, 0);
    // The refusal text is shown and the dashboard stays the active form.
    EXPECT_EQ(client.ui.lastText(), u"对不起，您当前没有权限进行本操作，\r\r如果您要进行操作，请联系系统管理员协助。"_s);
    EXPECT_EQ(activeForm(), menu.data());

    // The other tiles ask for no right.
    click(menu->tileEnquiry);
    EXPECT_EQ(journal.enquiryListsMade, 1);
    EXPECT_EQ(journal.newEnquiries, 1);
}

TEST_F(DashboardForm, TheServiceAndCarModelLibraryTilesOpenTheirForms)
{
    open();
    click(menu->tileService);
    EXPECT_EQ(journal.serviceChats, 1);
    click(menu->tileCarLibrary);
    EXPECT_EQ(journal.libraries, 1);
    // Neither the service nor the library tile opens a list form.
    EXPECT_EQ(journal.enquiryListsMade + journal.deliveryListsMade, 0);
}

TEST_F(DashboardForm, AnEmptyFiguresRowShowsZerosAndAFullGreySlice)
{
    open();
    // Empties the session's figures table and shows it again, as a server answer without a row
    // would.
    client.database().kbmtblValues->emptyTable();
    menu->ShowDashboardValues();
    for (QLabel* l : {menu->lbInputCar, menu->lbInCar, menu->lbTotalPri, menu->lbTotalPart, menu->lbCar1})
        EXPECT_EQ(l->text(), u"0"_s) << l->objectName().toStdString();
    for (QLabel* l : {menu->lbTotalMoney, menu->lbBalance, menu->lbl20, menu->lbl15, menu->lbl16, menu->lbl10})
        EXPECT_EQ(l->text(), u"0.00"_s) << l->objectName().toStdString();
    EXPECT_EQ(menu->lbl18->text(), u"0 辆车 0 项配件"_s);
    EXPECT_EQ(menu->lbl8->text(), u"0 辆车"_s);
    ASSERT_NE(chart(), nullptr);
    // With nothing quoted the rate is "0%" without decimals, and the grey slice gets 100 so the
    // pie is still drawn.
    EXPECT_EQ(chart()->title(), u"成交率 0%"_s);
    ASSERT_EQ(slices().size(), 2);
    EXPECT_EQ(slices()[0]->value(), 0.0);
    EXPECT_EQ(slices()[1]->value(), 100.0);
    EXPECT_FALSE(menu->grab().isNull());
}

TEST_F(DashboardForm, MorePurchasedThanQuotedDrawsNoNegativeSlice)
{
    open();
    // Dealt above quoted: the dealt slice is capped at the quoted 5, the grey slice is 0 and the
    // rate is 100.00%.
    menu->showFigures(dashboard::FigureRow::fromValues({{u"TotalPri"_s, 5}, {u"TotalPart"_s, 8}}));
    ASSERT_NE(chart(), nullptr);
    ASSERT_EQ(slices().size(), 2);
    EXPECT_EQ(slices()[0]->value(), 5.0);
    EXPECT_EQ(slices()[1]->value(), 0.0);
    EXPECT_EQ(chart()->title(), u"成交率 100.00%"_s);
    // The counts themselves are shown as the server sent them.
    EXPECT_EQ(menu->lbTotalPri->text(), u"5"_s);
    EXPECT_EQ(menu->lbTotalPart->text(), u"8"_s);

    // A figure that is not a number, or is null, counts as zero, giving the same chart as an empty
    // row.
    menu->showFigures(dashboard::FigureRow::fromValues({{u"TotalPri"_s, u"x"_s}, {u"TotalPart"_s, QVariant()}}));
    EXPECT_EQ(chart()->title(), u"成交率 0%"_s);
    EXPECT_EQ(slices()[0]->value(), 0.0);
    EXPECT_EQ(slices()[1]->value(), 100.0);
    EXPECT_FALSE(menu->grab().isNull());
}

TEST_F(DashboardForm, WithoutTheChartModuleTheChartTileShowsTheTitle)
{
    // An empty temporary folder as the chart folder means no chart module is found there.
    const QTemporaryDir noModule;
    ASSERT_TRUE(noModule.isValid());
    dashboard::setDealChartFolder(noModule.path());
    open();
    EXPECT_EQ(menu->Chart1, nullptr);
    EXPECT_EQ(menu->findChild<QChartView*>(), nullptr);
    ASSERT_NE(menu->lblChartTitle, nullptr);
    EXPECT_TRUE(menu->lblChartTitle->isVisible());
    // The expected title is computed by dealChart from the counts the dashboard shows.
    const QString title = dashboard::dealChart(menu->lbTotalPri->text().toLongLong(),
                                               menu->lbTotalPart->text().toLongLong()).title;
    EXPECT_TRUE(title.startsWith(u"成交率 "_s)) << title.toStdString();
    EXPECT_EQ(menu->lblChartTitle->text(), title);

    // The figures shown anew reach the title as they reach the chart.
    menu->showFigures(dashboard::FigureRow::fromValues({{u"TotalPri"_s, 5}, {u"TotalPart"_s, 8}}));
    EXPECT_EQ(menu->lblChartTitle->text(), u"成交率 100.00%"_s);
    click(menu->imgRefresh);
    // The refresh reloads the server's figures, so the title goes back to the one from the first
    // load.
    EXPECT_EQ(menu->lblChartTitle->text(), title);
    EXPECT_FALSE(menu->grab().isNull());
}

TEST_F(DashboardForm, ScreenshotOfTheDashboard)
{
    open();
    EXPECT_TRUE(testsupport::saveScreenshot(main.get(), u"dashboard_main"_s));
    EXPECT_TRUE(testsupport::saveScreenshot(menu, u"dashboard"_s));
    // The figures of the demo company as the server sums them, each beside its caption.
    const QStringList shown = testsupport::shownTexts(menu);
    EXPECT_THAT(shown, ::testing::IsSupersetOf({u"青枫示范汽修"_s, u"欢迎[管理员]用户登录"_s, u"资金概况"_s, u"账户余额"_s,
                                                u"累计录入车辆"_s, u"客服中心电话"_s, u"400-613-2870"_s}));
    const auto after = [&shown](const QString& caption) {
        const qsizetype at = shown.indexOf(caption);
        return at >= 0 && at + 1 < shown.size() ? shown.at(at + 1) : QString();
    };
    // The demo company's figures as the server sums them.
    EXPECT_EQ(after(u"账户余额"_s), u"500.00"_s);
    EXPECT_EQ(after(u"累计采购金额"_s), u"19807.00"_s);
    EXPECT_EQ(after(u"当日共计询价"_s), u"2 辆车 5 项配件"_s);
    EXPECT_EQ(after(u"累计录入车辆"_s), u"16"_s);
}
