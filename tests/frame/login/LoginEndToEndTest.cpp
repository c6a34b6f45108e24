// The start-up routine against the real platform server with its demo data: the login form is driven as a user
// would, the session is loaded, the login remembered, and the main window made only after the login form is gone.

#include "app/Startup.h"
#include "frame/Regions.h"
#include "frame/LoginUserList.h"
#include "frame/uLogin.h"
#include "platform/core/MemTable.h"
#include "remote/AppContext.h"
#include "remote/LoginStore.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "tests/remote/session/FakeSecretStore.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ScopedEnv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The demo account the server's demo data provides.
const QString kDemoCorp = testsupport::demo::kCorp;
const QString kDemoUser = testsupport::demo::kUser;
const QString kDemoPassword = testsupport::demo::kUserPassword;
using testsupport::ScopedEnv;

class LoginEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The terminate request is cleared both before and after each test, so none carries over
        // into the next test.
        ResetTerminateRequest();
        ASSERT_TRUE(appDir.isValid());
        // Demo data must be switched on before the server starts.
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        // The client is pointed at the local server and a temporary app directory. The ScopedEnv
        // objects are kept in the fixture, so they last for the whole test.
        env.emplace_back(std::make_unique<ScopedEnv>("ORVANE_SERVER_HOST", QByteArrayLiteral("127.0.0.1")));
        env.emplace_back(std::make_unique<ScopedEnv>("ORVANE_SERVER_PORT", QByteArray::number(srv.port())));
        env.emplace_back(std::make_unique<ScopedEnv>("ORVANE_APP_DIR", appDir.path().toLocal8Bit()));
    }
    void TearDown() override { ResetTerminateRequest(); }

    // The login form as the start-up routine makes it, with a private store of remembered logins.
    std::unique_ptr<QDialog> makeLogin(AppContext& ctx)
    {
        // Remembered logins go to an ini file in the temporary directory, with a fake secret store
        // for the passwords.
        ctx.database().useLoginStore(appDir.filePath(QStringLiteral("logins.ini")),
                                               std::make_unique<sessiontest::FakeSecretStore>());
        auto form = std::make_unique<TFrmLogin>(ctx);
        // A zero interval lets the check timer fire on the first pass of the event loop.
        form->tmrCheck->setInterval(0);
        // A guarded pointer turns null when RunClient destroys the form; createMain reads that to
        // learn whether the login form was already gone.
        login = form.get();
        return form;
    }

    // Types into the login page once the version check has handed over to it, then presses "登录系统".
    void typeAndLogin(const QString& corp, const QString& user, const QString& password)
    {
        // Waits up to 15000 ms for the check to hand over to the login page.
        ASSERT_TRUE(testsupport::waitFor([&] { return login && login->pcMain->currentWidget() == login->tsLogin; },
                                         15000));
        // The company field is cleared first, so the typed text stands alone.
        login->edtCorpAccount->clear();
        login->edtCorpAccount->setFocus();
        QTest::keyClicks(login->edtCorpAccount, corp);
        QTest::keyClicks(login->edtUserAccount, user);
        login->edtPassword->setText(password);
        // Saving the password makes the login be remembered with SavePassword set, which is
        // checked after the run.
        login->chkSavePw->setChecked(true);
        QTest::mouseClick(login->btnLogin, Qt::LeftButton);
    }

    QTemporaryDir appDir;
    testsupport::ServerFixture srv;
    std::vector<std::unique_ptr<ScopedEnv>> env;
    testsupport::FakeUiServices ui;
    QPointer<TFrmLogin> login;
};

}  // namespace

TEST_F(LoginEndToEnd, DemoUserLogsInAndReachesTheMainWindow)
{
    bool loginGoneBeforeMain = false;
    bool mainMade = false;
    int companyRows = -1;
    QString companyName;
    int rightRows = -1;
    bool sessionKeySet = false;
    TLoginAccountList remembered;
    QMap<QString, QString> serverProvinces;

    // The typing is queued on the dialog with a zero timer, so it runs inside exec's own event
    // loop once the dialog shows.
    ui.dialogHandler = [&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&] { typeAndLogin(kDemoCorp, kDemoUser, kDemoPassword); });
        return dialog->exec();
    };
    app::StartupHooks hooks;
    hooks.createLogin = [&](AppContext& ctx) { return makeLogin(ctx); };
    // Records the session state at the moment the main window is asked for, since that state is
    // read only after RunClient returns.
    hooks.createMain = [&](AppContext& ctx) -> std::unique_ptr<QMainWindow> {
        mainMade = true;
        loginGoneBeforeMain = login.isNull();
        TdmApplicationDatabase& db = ctx.database();
        companyRows = db.kbmtblCompany->recordCount();
        companyName = db.kbmtblCompany->fieldByName(u"Name").asString();
        rightRows = db.mtCustomRight->recordCount();
        sessionKeySet = !ctx.remote().SessionKey().isEmpty();
        db.LoadUserList(kDemoCorp);
        remembered = db.LoginAccountList();
        // The server's first-level districts are the client's provinces: same ids, same names.
        if (db.GetDistrict2())
            for (int row = 0; row < db.kbmtblDistrict2->recordCount(); ++row)
                serverProvinces.insert(db.kbmtblDistrict2->value(row, u"DocEntry").toString(),
                                       db.kbmtblDistrict2->value(row, u"name").toString());
        return std::make_unique<QMainWindow>();
    };
    // The loop returns 0 at once, so RunClient ends right after making the main window.
    hooks.runLoop = [] { return 0; };

    EXPECT_EQ(app::RunClient(hooks), 0);
    EXPECT_TRUE(mainMade);
    EXPECT_TRUE(loginGoneBeforeMain);
    EXPECT_TRUE(sessionKeySet);
    EXPECT_EQ(companyRows, 1);
    EXPECT_EQ(companyName, QStringLiteral("青枫示范汽车维修有限公司"));
    EXPECT_GT(rightRows, 0);
    ASSERT_EQ(remembered.size(), 1);
    EXPECT_EQ(remembered[0].UserAccount, kDemoUser);
    EXPECT_TRUE(remembered[0].SavePassword);
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
    // The progress values reported while the session loads, in order.
    EXPECT_EQ(ui.progressValues, (QList<int>{20, 30, 40, 60, 80, 90}));

    QMap<QString, QString> clientProvinces;
    for (const regions::Region& r : regions::all())
        if (r.level == regions::Province)
            clientProvinces.insert(r.id, r.name);
    // The client's own region table has 34 provinces, and the server's list must match it in both
    // ids and names.
    EXPECT_EQ(clientProvinces.size(), 34);
    EXPECT_EQ(serverProvinces, clientProvinces);
}

TEST_F(LoginEndToEnd, WrongPasswordShowsTheServersMessageAndStays)
{
    bool stayed = false;
    ui.dialogHandler = [&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&] {
            typeAndLogin(kDemoCorp, kDemoUser, QStringLiteral("not-the-password"));
            // Read straight after the failed attempt: the form must still be shown, with its login
            // button enabled again.
            stayed = login && login->isVisible() && login->btnLogin->isEnabled();
            // Clicking the exit label ends the dialog, so RunClient returns without a main window.
            QTest::mouseClick(login->lblExit, Qt::LeftButton);
        });
        return dialog->exec();
    };
    app::StartupHooks hooks;
    hooks.createLogin = [&](AppContext& ctx) { return makeLogin(ctx); };
    hooks.createMain = [](AppContext&) -> std::unique_ptr<QMainWindow> {
        ADD_FAILURE() << "no main window without a login";
        return std::make_unique<QMainWindow>();
    };
    hooks.runLoop = [] { return 0; };

    EXPECT_EQ(app::RunClient(hooks), 0);
    EXPECT_TRUE(stayed);
    // The only text shown to the user is the server's rejection message.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("企业账号、用户名或密码不正确，请重新输入。")});
}
