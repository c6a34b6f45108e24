// The start against the real platform server with its demo data: the login form is driven as a user would, then the
// main window shows the title with the version, the server's news in the ticker and the logged-in notice. Leaving
// the program ends the session on the server.

#include "app/Startup.h"
#include "frame/uLogin.h"
#include "frame/uMain.h"
#include "platform/core/MemTable.h"
#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uTools.h"
#include "tests/remote/session/FakeSecretStore.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ScopedEnv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kDemoCorp = testsupport::demo::kCorp;
const QString kDemoUser = testsupport::demo::kUser;
const QString kDemoPassword = testsupport::demo::kUserPassword;
using testsupport::ScopedEnv;

}  // namespace

TEST(MainWindowEndToEnd, AfterTheLoginTheStatusBarShowsVersionNewsAndLogin)
{
    ResetTerminateRequest();
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    testsupport::ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    ScopedEnv host("ORVANE_SERVER_HOST", QByteArrayLiteral("127.0.0.1"));
    ScopedEnv port("ORVANE_SERVER_PORT", QByteArray::number(srv.port()));
    ScopedEnv dir("ORVANE_APP_DIR", appDir.path().toLocal8Bit());
    testsupport::FakeUiServices ui;
    forms::FormRegistry registry;  // no other subsystem's forms: only what the frame itself offers

    QPointer<TFrmLogin> login;
    ui.dialogHandler = [&](QDialog* dialog) {
        if (dialog != login.data())
            return 0;
        QTimer::singleShot(0, dialog, [&] {
            ASSERT_TRUE(testsupport::waitFor([&] { return login && login->pcMain->currentWidget() == login->tsLogin; },
                                             15000));
            login->edtCorpAccount->clear();
            login->edtCorpAccount->setFocus();
            QTest::keyClicks(login->edtCorpAccount, kDemoCorp);
            QTest::keyClicks(login->edtUserAccount, kDemoUser);
            login->edtPassword->setText(kDemoPassword);
            QTest::mouseClick(login->btnLogin, Qt::LeftButton);
        });
        return dialog->exec();
    };

    TFrmMain* main = nullptr;
    QStringList sessionTitles;
    QString title, ticker, loggedIn;
    bool startedOnce = false;
    int tickerInterval = 0;

    app::StartupHooks hooks;
    hooks.createLogin = [&](AppContext& ctx) -> std::unique_ptr<QDialog> {
        ctx.database().useLoginStore(appDir.filePath(QStringLiteral("logins.ini")),
                                               std::make_unique<sessiontest::FakeSecretStore>());
        auto form = std::make_unique<TFrmLogin>(ctx);
        form->tmrCheck->setInterval(0);
        login = form.get();
        return form;
    };
    hooks.createMain = [&](AppContext& ctx) -> std::unique_ptr<QMainWindow> {
        MemTable& news = *ctx.database().kbmtblNews;
        for (int row = 0; row < news.recordCount(); ++row)
            sessionTitles << news.value(row, u"Title").toString();
        auto window = std::make_unique<TFrmMain>(ctx, registry);
        tickerInterval = window->tmrNotice->interval();
        window->tmrNotice->setInterval(20);  // the 5 s of the program would only slow the test down
        main = window.get();
        // The first text the ticker shows (it moves on every 20 ms from here).
        QObject::connect(main->tmrNotice, &QTimer::timeout, main, [&] {
            if (ticker.isEmpty())
                ticker = main->stbPanelNews->text();
        });
        return window;
    };
    hooks.runLoop = [&] {
        main->activateWindow();
        startedOnce = testsupport::waitFor([&] { return main->delayStartupTag() == 1; }, 10000);
        testsupport::waitFor([&] { return !ticker.isEmpty(); }, 10000);
        title = main->stbPanelTitle->text();
        loggedIn = main->stbPanelLogin->text();
        return 0;
    };

    EXPECT_EQ(app::RunClient(hooks), 0);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(startedOnce);
    EXPECT_EQ(tickerInterval, 5000);
    EXPECT_EQ(title, QStringLiteral("青枫鹿系统 - 客户端 ") + VersionText(1, true));
    EXPECT_TRUE(title.contains(QStringLiteral(" KH")));
    ASSERT_FALSE(sessionTitles.isEmpty());
    EXPECT_EQ(sessionTitles.first(), QStringLiteral("青枫鹿平台系统升级通知"));
    EXPECT_EQ(ticker, QStringLiteral(" >> ") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)
                          + QStringLiteral(" 青枫鹿平台系统升级通知"));
    EXPECT_EQ(loggedIn, QStringLiteral("已成功登录青枫鹿系统"));
    // The demo company has no invoice data yet, and the demo user is not the administrator.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("开票信息还没有完善，请联系管理员登录系统完善相关内容。")});
    ResetTerminateRequest();
}

// "退出系统" answered Yes ends the session on the server with the program: its key opens nothing afterwards, and the
// user counts as gone at once instead of when the session would have run out.
TEST(MainWindowEndToEnd, LeavingTheProgramEndsTheSessionOnTheServer)
{
    ResetTerminateRequest();
    testsupport::LoggedInClient client;
    ASSERT_TRUE(client.start(kDemoCorp, kDemoUser, kDemoPassword)) << qPrintable(client.ui.lastText());
    const QString key = client.remote->SessionKey();
    ASSERT_EQ(client.srv.count(u"ServerSessions"_s, u"SessionKey = ?"_s, {key}), 1);
    auto main = std::make_unique<TFrmMain>(client.context, client.registry);
    main->show();
    main->activateWindow();
    client.ui.answers = {ui::No};  // the start-up's question about the invoice data
    ASSERT_TRUE(testsupport::waitFor([&] { return main->delayStartupTag() == 1; }, 10000));
    client.ui.clear();
    client.srv.faults().enable(true);
    client.srv.faults().clearCalls();

    client.ui.answers = {ui::Yes};
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(client.ui.texts(), QStringList{u"您确定要退出 青枫鹿系统 吗？"_s});
    EXPECT_EQ(client.srv.faults().callCount(u"Logout"_s), 1);
    EXPECT_EQ(client.srv.count(u"ServerSessions"_s, u"SessionKey = ?"_s, {key}), 0);
    const rpc::Reply after = client.srv.getData(u"GetCarOwner"_s, {u"DataAction=3"_s, u"ResultDataset=1"_s}, key);
    ASSERT_TRUE(after.isError());
    EXPECT_EQ(after.error->text, u"E0001"_s);
    EXPECT_FALSE(client.remote->UserLogin());
    ResetTerminateRequest();
}
