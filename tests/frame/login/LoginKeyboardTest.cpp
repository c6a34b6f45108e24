// The login by keyboard alone: Tab reaches every field, "登录系统" and the links, and a user who types the entries
// with Enter after each logs in, whether or not a secret service keeps passwords ("保存密码" is then off and
// skipped). The links act on Enter and Space as on a click.

#include "LoginFixture.h"

#include "frame/LoginRules.h"
#include "frame/RegistrationEntry.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QSignalSpy>

using namespace logintest;
using testsupport::pressOnFocus;

namespace {

struct LoginKeysCase {
    const char* name;
    bool secretService;
    QStringList tabStops;   // what Tab visits from the company account on
    QStringList enterStops; // where Enter in the password leads, then Enter again (before the login)
};

void PrintTo(const LoginKeysCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoginByKeyboard : public LoginFixture, public ::testing::WithParamInterface<LoginKeysCase> {};

}  // namespace

TEST_P(LoginByKeyboard, TabReachesTheLoginButtonAndEnterAfterEachEntryLogsIn)
{
    const LoginKeysCase& c = GetParam();
    secrets->serviceUp = c.secretService;
    TFrmLogin& f = showForm();
    ASSERT_EQ(f.chkSavePw->isEnabled(), c.secretService);

    // Typed in full: the user fields open at the tenth digit.
    f.edtCorpAccount->setFocus();
    QTest::keyClicks(f.edtCorpAccount, kCorp);
    const testsupport::TabWalk walk = testsupport::walkTab(&f, f.edtCorpAccount);
    EXPECT_EQ(walk.stuckIn, nullptr);
    EXPECT_EQ(testsupport::controlNames(walk.visited), c.tabStops);

    // Enter after each entry, as the user types them.
    f.edtCorpAccount->setFocus();
    EXPECT_EQ(pressOnFocus(Qt::Key_Return), f.edtUserAccount);
    QTest::keyClicks(f.edtUserAccount, QStringLiteral("li"));
    EXPECT_EQ(pressOnFocus(Qt::Key_Return), f.edtPassword);
    QTest::keyClicks(f.edtPassword, QStringLiteral("pw-li"));
    QStringList stops;
    for (const QString& expected : c.enterStops) {
        stops << testsupport::controlName(pressOnFocus(Qt::Key_Return));
        EXPECT_EQ(stops.last(), expected);
    }
    EXPECT_EQ(loginsSent(), 0) << "Enter moves on until it reaches the button";
    ASSERT_TRUE(f.btnLogin->hasFocus());

    if (c.secretService)
        testsupport::saveScreenshot(&f, QStringLiteral("login_button_focused"));
    QSignalSpy accepted(&f, &QDialog::accepted);
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(loginsSent(), 1);
    const auto login = net->sentOf(QStringLiteral("Login")).value(0);
    EXPECT_EQ(login.params.text(u"corp"), kCorp);
    EXPECT_EQ(login.params.text(u"user"), QStringLiteral("li"));
    EXPECT_EQ(login.params.text(u"pass"), QStringLiteral("pw-li"));
    EXPECT_EQ(accepted.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    SecretService, LoginByKeyboard,
    ::testing::Values(
        LoginKeysCase{"kept",
                      true,
                      {QStringLiteral("edtCorpAccount"), QStringLiteral("edtUserAccount"), QStringLiteral("edtPassword"),
                       QStringLiteral("chkSavePw"), QStringLiteral("lblForgetPw"), QStringLiteral("btnLogin"),
                       QStringLiteral("lblRegister"), QStringLiteral("lblExit")},
                      {QStringLiteral("chkSavePw"), QStringLiteral("btnLogin")}},
        LoginKeysCase{"none",
                      false,
                      {QStringLiteral("edtCorpAccount"), QStringLiteral("edtUserAccount"), QStringLiteral("edtPassword"),
                       QStringLiteral("lblForgetPw"), QStringLiteral("btnLogin"), QStringLiteral("lblRegister"),
                       QStringLiteral("lblExit")},
                      {QStringLiteral("btnLogin")}}),
    [](const ::testing::TestParamInfo<LoginKeysCase>& info) { return std::string(info.param.name); });

TEST_F(LoginFixture, BeforeTheCompanyAccountIsCompleteTabGoesToTheLoginButton)
{
    TFrmLogin& f = showForm();
    f.edtCorpAccount->setFocus();
    QTest::keyClicks(f.edtCorpAccount, QStringLiteral("88"));
    ASSERT_FALSE(f.edtUserAccount->isEnabled());
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), f.chkSavePw);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), f.lblForgetPw);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), f.btnLogin);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), f.lblRegister);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), f.lblExit);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), f.edtCorpAccount);
    // Enter on the button with an incomplete account says so and sends nothing.
    f.btnLogin->setFocus();
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(loginsSent(), 0);
    EXPECT_EQ(ui.texts(), QStringList{login::kIncompleteInputText});
}

namespace {

class KeyedRegistration : public IRegistrationEntry {
public:
    int runs = 0;
    void RunCompanyRegister(AppContext&) override { ++runs; }
};

struct LinkKeysCase {
    const char* name;
    const char* link;
    Qt::Key key;
    const char* outcome;  // "info": the password hint, "registration", "exit": the form ends
};

void PrintTo(const LinkKeysCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoginLinksByKeys : public LoginFixture, public ::testing::WithParamInterface<LinkKeysCase> {};

}  // namespace

TEST_P(LoginLinksByKeys, TabReachesTheLinkAndItsKeyActsOnIt)
{
    const LinkKeysCase& c = GetParam();
    KeyedRegistration registration;
    setRegistrationEntry(&registration);
    TFrmLogin& f = showForm();
    ASSERT_TRUE(testsupport::showActive(&f));
    f.edtCorpAccount->setFocus();
    ASSERT_TRUE(testsupport::tabTo(f.chkSavePw));
    if (c.key == Qt::Key_Return && QLatin1String(c.link) == QLatin1String("lblForgetPw"))
        testsupport::saveScreenshot(&f, QStringLiteral("login_save_password_focused"));
    auto* link = f.findChild<QPushButton*>(QLatin1String(c.link));
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(testsupport::tabTo(link));
    if (c.key == Qt::Key_Return)
        testsupport::saveScreenshot(&f, QStringLiteral("login_%1_focused").arg(QLatin1String(c.link)));

    QSignalSpy rejected(&f, &QDialog::rejected);
    pressOnFocus(c.key);
    setRegistrationEntry(nullptr);
    const QString outcome = QLatin1String(c.outcome);
    EXPECT_EQ(ui.texts(), outcome == QStringLiteral("info") ? QStringList{TFrmLogin::forgetPasswordText()} : QStringList());
    EXPECT_EQ(registration.runs, outcome == QStringLiteral("registration") ? 1 : 0);
    EXPECT_EQ(rejected.count(), outcome == QStringLiteral("exit") ? 1 : 0);
    EXPECT_EQ(loginsSent(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LoginLinksByKeys,
    ::testing::Values(LinkKeysCase{"ForgetPasswordByEnter", "lblForgetPw", Qt::Key_Return, "info"},
                      LinkKeysCase{"ForgetPasswordBySpace", "lblForgetPw", Qt::Key_Space, "info"},
                      LinkKeysCase{"RegisterByEnter", "lblRegister", Qt::Key_Return, "registration"},
                      LinkKeysCase{"RegisterBySpace", "lblRegister", Qt::Key_Space, "registration"},
                      LinkKeysCase{"ExitByEnter", "lblExit", Qt::Key_Return, "exit"},
                      LinkKeysCase{"ExitBySpace", "lblExit", Qt::Key_Space, "exit"}),
    [](const ::testing::TestParamInfo<LinkKeysCase>& info) { return std::string(info.param.name); });

// 注册帐号 by keys: once the registration is left (its Escape), the login comes back with the focus on the link
// that opened it, not on the company account.
TEST_F(LoginLinksByKeys, TheRegistrationGivesTheFocusBackToItsLink)
{
    KeyedRegistration registration;
    setRegistrationEntry(&registration);
    TFrmLogin& f = showForm();
    ASSERT_TRUE(testsupport::showActive(&f));
    f.edtCorpAccount->setFocus();
    ASSERT_TRUE(testsupport::tabTo(f.lblRegister));
    pressOnFocus(Qt::Key_Return);
    setRegistrationEntry(nullptr);
    ASSERT_EQ(registration.runs, 1);
    ASSERT_TRUE(f.isVisible());
    // The login page comes back once the update check that the new activation starts is done.
    ASSERT_TRUE(testsupport::waitFor([&] { return f.pcMain->currentWidget() == f.tsLogin; }));
    EXPECT_EQ(f.focusWidget(), f.lblRegister) << testsupport::controlName(f.focusWidget()).toStdString();
    ASSERT_TRUE(testsupport::showActive(&f));
    EXPECT_EQ(testsupport::focusName(), QStringLiteral("lblRegister"));
}
