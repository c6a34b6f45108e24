// The figures' first load leaves when the login is accepted, and the dashboard shows them when they come (its
// refresh picture turning meanwhile), sending nothing of its own. Without such a load the dashboard loads its
// figures itself once the main window shows it, on a scripted server that answers late:
// the main window and the dashboard's frame are on the screen (the refresh picture spinning) before the figures
// come, and the figures fill in when they do; a dashboard closed while they load lets the late answer go without
// touching it; a failed load leaves the frame with its refresh picture, which loads them again.

#include "dashboard/DashboardRegistration.h"
#include "dashboard/uMenu.h"
#include "forms/FormRegistry.h"
#include "frame/MainEntries.h"
#include "frame/uMain.h"
#include "platform/core/MemTable.h"
#include "remote/ProcessState.h"
#include "remote/RpcTransport.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/SideConnection.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// A row of figures the scripted server answers.
rpc::Table lateFiguresRow()
{
    return ScriptedTransport::table({u"TotalEnqCarNum:i"_s, u"TotalEnqCarComNum:i"_s, u"TotalMoney:c"_s,
                                     u"Balance:c"_s, u"InputCar:i"_s, u"TotalPri:i"_s, u"TotalPart:i"_s},
                                    {{rpc::Value(qint64(3)), rpc::Value(qint64(7)),
                                      rpc::Value(Money::fromUnits(12'345'000)), rpc::Value(Money::fromUnits(5'000'000)),
                                      rpc::Value(qint64(42)), rpc::Value(qint64(12)), rpc::Value(qint64(3))}});
}

class DashboardLateFigures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        ASSERT_TRUE(client.login());
        registerMainEntries(client.registry);
        registerDashboard(client.registry);
        // The company has no invoice data: the start-up step's question is answered "no" (or only told).
        client.ui.answers = {ui::No};
    }
    void TearDown() override
    {
        main.reset();
        ResetTerminateRequest();
    }

    // The server's answer to the figures comes after `whileWaiting` ran, inside the client's wait for it.
    void answerLate(const std::function<remote::RpcOutcome()>& whileWaiting)
    {
        client.net->on(u"GetDataForMainUI"_s, 0, [this, whileWaiting](const remote::RpcCall&) {
            ++figureCalls;
            return whileWaiting();
        });
    }

    // The main window as the start-up routine shows it after the login; the dashboard comes in its start-up step.
    void showMain()
    {
        main = std::make_unique<TFrmMain>(client.context, client.registry);
        main->show();
        main->activateWindow();
    }

    TFrmMenu* dashboard() const { return main ? main->findChild<TFrmMenu*>() : nullptr; }

    // Lets the events run for a while inside the server's wait, as a slow server would.
    static void serverThinks(const std::function<bool()>& until)
    {
        EXPECT_TRUE(testsupport::waitFor(until, 10000));
    }

    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmMain> main;
    int figureCalls = 0;
};

}  // namespace

TEST_F(DashboardLateFigures, TheMainWindowAndTheDashboardsFrameShowBeforeTheFiguresCome)
{
    bool mainShownMeanwhile = false, frameShownMeanwhile = false, loadingMeanwhile = false;
    QSet<int> anglesMeanwhile;
    QString moneyMeanwhile;
    answerLate([&] {
        serverThinks([&] {
            TFrmMenu* menu = dashboard();
            if (menu)
                anglesMeanwhile << menu->refreshAngle();
            return anglesMeanwhile.size() >= 3;
        });
        TFrmMenu* menu = dashboard();
        mainShownMeanwhile = main->isVisible();
        frameShownMeanwhile = menu && menu->isVisible() && menu->lblTitle1->isVisible();
        loadingMeanwhile = menu && menu->isLoading();
        moneyMeanwhile = menu ? menu->lbTotalMoney->text() : QString();
        if (menu) {
            QDir().mkpath(QStringLiteral(ORVANE_SCREENSHOT_DIR));
            main->grab().save(QStringLiteral(ORVANE_SCREENSHOT_DIR "/dashboard-loading.png"));
        }
        return ScriptedTransport::withTables({lateFiguresRow()});
    });
    showMain();
    ASSERT_TRUE(testsupport::waitFor([&] { return dashboard() && figureCalls == 1 && !dashboard()->isLoading(); }));

    EXPECT_TRUE(mainShownMeanwhile);
    EXPECT_TRUE(frameShownMeanwhile);
    EXPECT_TRUE(loadingMeanwhile);
    EXPECT_GE(anglesMeanwhile.size(), 3) << "the refresh picture turns while the figures load";
    EXPECT_EQ(moneyMeanwhile, u"0.00"_s);

    TFrmMenu* menu = dashboard();
    EXPECT_EQ(menu->lbTotalMoney->text(), u"1234.50"_s);
    EXPECT_EQ(menu->lbBalance->text(), u"500.00"_s);
    EXPECT_EQ(menu->lbInputCar->text(), u"42"_s);
    EXPECT_EQ(menu->lbl18->text(), u"3 辆车 7 项配件"_s);
    EXPECT_EQ(menu->shownChart().title, u"成交率 25.00%"_s);
    EXPECT_EQ(menu->refreshAngle(), 0) << "the picture stands upright again";
    const auto params = client.net->paramsOf(u"GetDataForMainUI"_s, 0);
    ASSERT_EQ(params.size(), 1);
    EXPECT_EQ(params[0].value(u"VersionCode"), u"KH"_s);
    EXPECT_EQ(params[0].value(u"ResultDataset"), u"1"_s);
    main->grab().save(QStringLiteral(ORVANE_SCREENSHOT_DIR "/dashboard-loaded.png"));

    // A dashboard made again later shows what the session holds, without loading it again.
    main->mdiArea->closeAllSubWindows();
    ASSERT_TRUE(testsupport::waitFor([&] { return dashboard() == nullptr; }));
    auto* again = qobject_cast<TFrmMenu*>(main->showListForm(TFrmMain::kHomeListForm));
    ASSERT_NE(again, nullptr);
    testsupport::deliverQueued();  // a load would be queued
    EXPECT_FALSE(again->isLoading());
    EXPECT_EQ(again->lbTotalMoney->text(), u"1234.50"_s);
    EXPECT_EQ(figureCalls, 1);
}

TEST_F(DashboardLateFigures, ADashboardClosedWhileItsFiguresLoadLetsTheAnswerGo)
{
    QPointer<TFrmMenu> closed;
    answerLate([&] {
        closed = dashboard();
        if (closed)
            main->mdiArea->closeAllSubWindows();
        serverThinks([&] { return closed.isNull(); });
        return ScriptedTransport::withTables({lateFiguresRow()});
    });
    showMain();
    ASSERT_TRUE(testsupport::waitFor([&] { return figureCalls == 1 && closed.isNull(); }));
    testsupport::deliverQueued();  // the answer's handling would be queued
    EXPECT_FALSE(client.ui.texts().contains(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s));
    // The session keeps the figures that came; the next dashboard shows them.
    EXPECT_EQ(client.database().kbmtblValues->recordCount(), 1);
    auto* next = qobject_cast<TFrmMenu*>(main->showListForm(TFrmMain::kHomeListForm));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->lbTotalMoney->text(), u"1234.50"_s);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(DashboardLateFigures, AFailedLoadLeavesTheFrameAndTheRefreshPictureLoadsAgain)
{
    answerLate([&] {
        return figureCalls == 1 ? ScriptedTransport::errorText(u"E1234"_s)
                                : ScriptedTransport::withTables({lateFiguresRow()});
    });
    showMain();
    ASSERT_TRUE(testsupport::waitFor([&] { return dashboard() && figureCalls == 1 && !dashboard()->isLoading(); }));
    TFrmMenu* menu = dashboard();
    EXPECT_TRUE(client.ui.texts().contains(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s))
        << client.ui.texts().join(u'|').toStdString();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->lbTotalMoney->text(), u"0.00"_s);
    EXPECT_EQ(menu->refreshAngle(), 0);

    QTest::mouseClick(menu->imgRefresh, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitFor([&] { return figureCalls == 2 && !menu->isLoading(); }));
    EXPECT_EQ(menu->lbTotalMoney->text(), u"1234.50"_s);
}

// The load the login starts when it is accepted (the login form's tests show it does) reaches the server before any
// main window is made; the dashboard made meanwhile shows its frame with the refresh picture turning, sends no call
// of its own (a click on the refresh picture neither), and shows the figures when the answer comes.
TEST_F(DashboardLateFigures, TheLoadStartedAtTheLoginIsTheOneTheDashboardShows)
{
    auto gate = std::make_shared<testsupport::SideGate>(false);
    client.database().setConnectionMaker(testsupport::sideConnections(*client.net, gate));
    answerLate([] { return ScriptedTransport::withTables({lateFiguresRow()}); });
    client.database().startMainUIValues();
    ASSERT_TRUE(testsupport::waitFor([&] { return gate->arrived() == 1; }));
    EXPECT_FALSE(main) << "the request left before the main window was made";

    showMain();
    ASSERT_TRUE(testsupport::waitFor([&] { return dashboard() && dashboard()->isVisible(); }));
    TFrmMenu* menu = dashboard();
    QSet<int> angles;
    ASSERT_TRUE(testsupport::waitFor([&] {
        angles << menu->refreshAngle();
        return angles.size() >= 3;
    })) << "the refresh picture turns while the figures load";
    EXPECT_TRUE(menu->isLoading());
    EXPECT_EQ(menu->lbTotalMoney->text(), u"0.00"_s);
    QTest::mouseClick(menu->imgRefresh, Qt::LeftButton);
    EXPECT_EQ(figureCalls, 0);

    gate->open();
    ASSERT_TRUE(testsupport::waitFor([&] { return !menu->isLoading(); }));
    EXPECT_EQ(menu->lbTotalMoney->text(), u"1234.50"_s);
    EXPECT_EQ(menu->lbInputCar->text(), u"42"_s);
    EXPECT_EQ(menu->shownChart().title, u"成交率 25.00%"_s);
    EXPECT_EQ(menu->refreshAngle(), 0);
    EXPECT_EQ(figureCalls, 1);
    EXPECT_EQ(gate->arrived(), 1);
    EXPECT_EQ(client.net->paramsOf(u"GetDataForMainUI"_s, 0).size(), 1);
    EXPECT_FALSE(client.ui.texts().contains(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s));
}

// A first load that fails is shown once; the frame stays with its figures at nought, and the refresh picture loads
// them again over the session's own connection.
TEST_F(DashboardLateFigures, AFailedFirstLoadLeavesTheFrameAndTheRefreshPictureLoadsAgain)
{
    auto gate = std::make_shared<testsupport::SideGate>(false);
    client.database().setConnectionMaker(testsupport::sideConnections(*client.net, gate));
    answerLate([this] {
        return figureCalls == 1 ? ScriptedTransport::errorText(u"E1234"_s)
                                : ScriptedTransport::withTables({lateFiguresRow()});
    });
    client.database().startMainUIValues();
    showMain();
    ASSERT_TRUE(testsupport::waitFor([&] { return dashboard() && dashboard()->isLoading(); }));
    TFrmMenu* menu = dashboard();
    gate->open();
    ASSERT_TRUE(testsupport::waitFor([&] { return !menu->isLoading(); }));
    EXPECT_EQ(client.ui.texts().count(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s), 1)
        << client.ui.texts().join(u'|').toStdString();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->lbTotalMoney->text(), u"0.00"_s);
    EXPECT_EQ(figureCalls, 1);

    QTest::mouseClick(menu->imgRefresh, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitFor([&] { return figureCalls == 2 && !menu->isLoading(); }));
    EXPECT_EQ(menu->lbTotalMoney->text(), u"1234.50"_s);
    EXPECT_EQ(gate->arrived(), 1) << "the refresh goes over the session's own connection";
}

// On the real server the load of its own goes over a new connection with the session's key and brings the figures
// the session's own call brings.
TEST(DashboardFirstFiguresOnTheServer, TheLoadOnItsOwnConnectionBringsTheSessionsFigures)
{
    testsupport::LoggedInClient client;
    ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
    TdmApplicationDatabase& db = client.database();
    const remote::RemoteSettings settings = client.remote->settings();
    db.setConnectionMaker([settings] { return std::make_unique<remote::HttpRpcTransport>(settings); });
    db.startMainUIValues();
    ASSERT_TRUE(testsupport::waitFor([&] { return db.firstValues() != TdmApplicationDatabase::FirstValues::Loading; }));
    ASSERT_EQ(db.firstValues(), TdmApplicationDatabase::FirstValues::Loaded) << client.ui.lastText().toStdString();
    ASSERT_EQ(db.kbmtblValues->recordCount(), 1);
    const auto figures = [&] {
        QMap<QString, QVariant> row;
        for (int i = 0; i < db.kbmtblValues->fieldCount(); ++i)
            row.insert(db.kbmtblValues->fieldDef(i).name, db.kbmtblValues->value(0, db.kbmtblValues->fieldDef(i).name));
        return row;
    };
    const QMap<QString, QVariant> early = figures();
    EXPECT_TRUE(early.contains(u"TotalMoney"_s));

    ASSERT_TRUE(db.GetMainUIValues());
    EXPECT_EQ(early, figures());
    EXPECT_TRUE(client.remote->UserLogin());
}
