// The login form offscreen on a scripted server: activation and the update check, the enabling rules of the
// fields, the remembered logins, the refusals made before anything is sent, and the login steps.

#include "LoginFixture.h"

#include "frame/LoginBanner.h"
#include "frame/LoginRules.h"
#include "frame/RegistrationEntry.h"
#include "platform/core/MemTable.h"
#include "remote/uTools.h"
#include "tests/support/SideConnection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTextBrowser>
#include <gmock/gmock.h>

using namespace logintest;

namespace {

// Three remembered logins in stored order. The first has no password and an unticked save flag,
// and the other two keep their passwords. The tests choose which one the form fills through the
// last-used index given to remember(): 0 for "zhang", 1 for "li", 2 for "wang". An index past the
// end, such as 7, falls back to "zhang".
const TLoginAccountList kThree = {
    {QStringLiteral("zhang"), QString(), false},
    {QStringLiteral("li"), QStringLiteral("pw-li"), true},
    {QStringLiteral("wang"), QStringLiteral("pw-wang"), true},
};

// Reduces a login list to its account names, keeping their order, so tests can compare stored
// lists by name alone, ignoring passwords and save flags; an empty list gives an empty
// QStringList.
QStringList accountsOf(const TLoginAccountList& list)
{
    QStringList out;
    for (const auto& item : list)
        out << item.UserAccount;
    return out;
}

}  // namespace

// Builds the form without showing it, checks its fixed size, title, missing close button and
// banner timing, then shows it and watches the check page hand over to the login page.
TEST_F(LoginFixture, ActivationShowsTheCheckPageThenTheLoginPage)
{
    TFrmLogin& f = makeForm();
    EXPECT_EQ(f.size(), QSize(471, 440));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("青枫鹿系统 - 客户端"));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.pnlSlider->height(), 187);
    EXPECT_EQ(f.pnlSlider->timer()->interval(), 3000);
    // The fixture sets this timer to 0; raising it to 1000 keeps the check page current for the
    // assertions right after show(), and the interval check below confirms that activation leaves
    // it unchanged.
    f.tmrCheck->setInterval(1000);

    f.show();
    EXPECT_EQ(f.pcMain->currentWidget(), f.tsCheck);
    EXPECT_EQ(f.lblVersion->text(), QStringLiteral("当前版本：") + VersionText(1, true) + QStringLiteral("   "));
    EXPECT_EQ(f.lblCurVersion->text(), QStringLiteral("当前使用版本：") + VersionText(1, true));
    EXPECT_TRUE(f.tmrCheck->isActive());
    EXPECT_EQ(f.tmrCheck->interval(), 1000);
    // waitFor runs the event loop until the timer has done the update check and switched pages;
    // ASSERT stops the test here so nothing below is checked against the check page.
    ASSERT_TRUE(testsupport::waitFor([&] { return f.pcMain->currentWidget() == f.tsLogin; }));

    // Activation sends exactly one CheckUpdate call, with Code "KH", the same segment that appears
    // in the manifest URL built by updateSettings().
    const auto checks = net->sentOf(QStringLiteral("CheckUpdate"));
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].params.text(u"Code"), QStringLiteral("KH"));
    // value(0) yields an empty QUrl when nothing was fetched, so a missing manifest request fails
    // this comparison instead of indexing an empty list.
    EXPECT_EQ(downloader.fetched.value(0).path(), QStringLiteral("/update/KH/Update.inf"));
    EXPECT_EQ(f.pbCheck->value(), 100);
    // With no remembered company account, focus lands in the empty company field.
    EXPECT_TRUE(f.edtCorpAccount->hasFocus());
    // Nothing typed yet: the personal account and password wait for a company account.
    EXPECT_FALSE(f.edtUserAccount->isEnabled());
    EXPECT_FALSE(f.edtPassword->isEnabled());
}

// When the CheckUpdate call is dropped the form shows the connection message through the UI
// services and emits rejected, without reaching the login page.
TEST_F(LoginFixture, AFailedVersionCheckClosesTheForm)
{
    // onCall replaces the fake transport's answers for every call, so all methods except the one
    // under test are handed to defaultAnswer to keep the rest of the script working.
    net->onCall = [this](const remote::RpcCall& call) {
        if (call.method == u"CheckUpdate")
            return remotetest::dropped();
        return net->defaultAnswer(call);
    };
    TFrmLogin& f = makeForm();
    QSignalSpy rejected(&f, &QDialog::rejected);
    f.show();
    // The rejected spy must count exactly one emission; waitFor gives the queued check time to run
    // and fail.
    ASSERT_TRUE(testsupport::waitFor([&] { return rejected.count() == 1; }));
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("连接不到青枫鹿平台，请检查本地网络连接状况是否正常。\r\r如需协助，请联系青枫鹿 400-613-2870 \r\r按【确定】后将自动关闭本程序。")));
    // The service status file was looked for on the same server.
    EXPECT_EQ(downloader.fetched.last().path(), QStringLiteral("/update/status/Service.inf"));
}

// Remembers three logins with "li" as the last used, then types the company account key by key.
// Below ten digits the personal fields stay disabled and blank, and the tenth digit enables and
// fills them.
TEST_F(LoginFixture, CompanyAccountEnablesTheFieldsAtTenDigits)
{
    remember(kCorp, kThree, 1);
    // remember() also records the company account as the last one, as
    // TheLastCompanyAccountIsFilledIn shows. Clearing it through the returned reference makes the
    // form start with an empty company field, so only the keys typed here drive its state.
    database->LastCorpAccount().clear();
    TFrmLogin& f = showForm();

    // Nine of the ten digits: the personal account and password stay disabled and empty.
    typeCorp(kCorp.left(9));
    EXPECT_FALSE(f.edtUserAccount->isEnabled());
    EXPECT_FALSE(f.edtPassword->isEnabled());
    EXPECT_TRUE(f.edtUserAccount->text().isEmpty());
    EXPECT_TRUE(f.edtPassword->text().isEmpty());

    // The tenth digit, sent as a Latin-1 character, completes the account. The form then loads the
    // three remembered logins and fills the one at index 1 with its kept password and ticked box.
    QTest::keyClick(f.edtCorpAccount, kCorp.back().toLatin1());
    EXPECT_TRUE(f.edtUserAccount->isEnabled());
    EXPECT_TRUE(f.edtPassword->isEnabled());
    EXPECT_EQ(f.edtUserAccount->text(), QStringLiteral("li"));  // the last used login
    EXPECT_EQ(f.edtPassword->text(), QStringLiteral("pw-li"));
    EXPECT_TRUE(f.chkSavePw->isChecked());
    EXPECT_EQ(f.FUserCount, 3);

    // Any key released in a full field reloads the list and resets the fields, arrows included.
    f.edtUserAccount->setText(QStringLiteral("someone"));
    // The personal field was changed first so the reload is visible. A Left arrow changes no text,
    // yet its release still reloads the list and puts "li" back.
    f.edtCorpAccount->setFocus();
    QTest::keyClick(f.edtCorpAccount, Qt::Key_Left);
    EXPECT_EQ(f.edtUserAccount->text(), QStringLiteral("li"));

    // Back to nine characters: disabled and cleared again.
    f.edtCorpAccount->end(false);
    // The cursor was moved to the end without selecting, so Backspace removes only the last digit.
    // That leaves nine characters and disables the fields again.
    QTest::keyClick(f.edtCorpAccount, Qt::Key_Backspace);
    EXPECT_FALSE(f.edtUserAccount->isEnabled());
    EXPECT_TRUE(f.edtUserAccount->text().isEmpty());
    EXPECT_TRUE(f.edtPassword->text().isEmpty());
}

// The company field keeps ASCII digits only. "12a" leaves "12", the full-width digit sent below is
// dropped, and "-" is dropped, so "12" and "45678901" join to the ten-digit "1245678901".
TEST_F(LoginFixture, CompanyAccountTakesDigitsOnly)
{
    TFrmLogin& f = showForm();
    typeCorp(QStringLiteral("12a"));
    // A full-width digit, as an input method would deliver it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("３"));
    // The event carries text but no key code, as input-method text would arrive. The expected
    // result shows no 3 between "12" and "45678901", so this digit is refused.
    QCoreApplication::sendEvent(f.edtCorpAccount, &press);
    QTest::keyClicks(f.edtCorpAccount, QStringLiteral("4-5678901"));
    EXPECT_EQ(f.edtCorpAccount->text(), QStringLiteral("1245678901"));
    // Input methods are switched off on the company and password fields, so composed text does not
    // reach them through that path.
    EXPECT_FALSE(f.edtCorpAccount->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(f.edtPassword->testAttribute(Qt::WA_InputMethodEnabled));
}

// remember() stores the company account as the last one, so the form starts filled in. Index 2
// picks "wang", and its password "pw-wang" has seven characters, hence seven mask characters.
TEST_F(LoginFixture, TheLastCompanyAccountIsFilledIn)
{
    remember(kCorp, kThree, 2);
    ASSERT_EQ(database->LastCorpAccount(), kCorp);
    TFrmLogin& f = showForm();
    EXPECT_EQ(f.edtCorpAccount->text(), kCorp);
    EXPECT_EQ(f.edtUserAccount->text(), QStringLiteral("wang"));
    EXPECT_EQ(f.edtPassword->text(), QStringLiteral("pw-wang"));
    EXPECT_EQ(f.edtPassword->displayText(), QStringLiteral("*******"));
    EXPECT_TRUE(f.edtPassword->isEnabled());
}

// Index 7 is past the three stored logins, so the form takes the first one. That is "zhang",
// stored without a password and unticked, so the password stays empty and the box unticked.
TEST_F(LoginFixture, APositionBeyondTheListFallsBackToTheFirstLogin)
{
    remember(kCorp, kThree, 7);
    TFrmLogin& f = showForm();
    EXPECT_EQ(f.edtUserAccount->text(), QStringLiteral("zhang"));
    EXPECT_TRUE(f.edtPassword->text().isEmpty());
    EXPECT_FALSE(f.chkSavePw->isChecked());
}

// The list builds one row per login, named ULB<i> and UBTN<i>, each 20 px high. For a field of
// width W, row i has its label at (0, 20i, W−20, 20) and its X button at (W−20, 20i, 20, 20).
// Three rows give a list of W by 60.
TEST_F(LoginFixture, TheUserListShowsTheRememberedLoginsAndFillsTheChosenOne)
{
    remember(kCorp, kThree, 0);
    TFrmLogin& f = showForm();
    ASSERT_TRUE(f.pnlUserList);
    LoginUserList& list = *f.pnlUserList;
    ASSERT_EQ(list.rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QLabel* label = list.findChild<QLabel*>(QStringLiteral("ULB%1").arg(i));
        QToolButton* x = list.findChild<QToolButton*>(QStringLiteral("UBTN%1").arg(i));
        ASSERT_TRUE(label && x) << i;
        EXPECT_EQ(label->text(), kThree[i].UserAccount);
        EXPECT_EQ(x->text(), QStringLiteral("X"));
        EXPECT_EQ(label->geometry(), QRect(0, 20 * i, f.edtUserAccount->width() - 20, 20));
        EXPECT_EQ(x->geometry(), QRect(f.edtUserAccount->width() - 20, 20 * i, 20, 20));
    }
    EXPECT_EQ(list.size(), QSize(f.edtUserAccount->width(), 60));

    // The list is its own top-level window, so its position is compared in global coordinates: the
    // field's left edge, 3 px below its bottom.
    QTest::mouseClick(f.btnUserList, Qt::LeftButton);
    ASSERT_TRUE(list.isVisible());
    const QPoint below = f.edtUserAccount->mapToGlobal(QPoint(0, f.edtUserAccount->height() + 3));
    EXPECT_EQ(list.pos(), below);
    {
        // The list is a window of its own: put it over the form's picture where it stands.
        QPixmap shot = f.grab();
        QPainter painter(&shot);
        painter.drawPixmap(f.mapFromGlobal(list.pos()), list.grab());
        painter.end();
        QLabel picture;
        picture.setPixmap(shot);
        picture.resize(shot.size());
        testsupport::saveScreenshot(&picture, QStringLiteral("login_user_list"));
    }

    // Clicking the third label hides the list and fills "wang" with its kept password, ticking the
    // box because that login was saved with one.
    QTest::mouseClick(list.label(2), Qt::LeftButton);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(f.edtUserAccount->text(), QStringLiteral("wang"));
    EXPECT_EQ(f.edtPassword->text(), QStringLiteral("pw-wang"));
    EXPECT_TRUE(f.chkSavePw->isChecked());

    // The drop-down button toggles the list.
    QTest::mouseClick(f.btnUserList, Qt::LeftButton);
    // The list had closed after the label click, so this click reopens it; hiding it afterwards
    // keeps the popup window from staying open past the test.
    EXPECT_TRUE(list.isVisible());
    list.hide();
}

// A different ten-digit account has no remembered logins. The count is 0, the field stays empty
// and the drop-down shows nothing. The list may not exist at all, so the check guards against a
// null pointer.
TEST_F(LoginFixture, AnAccountWithoutRememberedLoginsHasNoList)
{
    remember(kCorp, kThree, 0);
    TFrmLogin& f = showForm();
    // The field is cleared first so typeCorp builds the new account from scratch; the tenth key
    // release loads the empty list for "8800000002".
    f.edtCorpAccount->clear();
    typeCorp(QStringLiteral("8800000002"));
    EXPECT_EQ(f.FUserCount, 0);
    EXPECT_TRUE(f.edtUserAccount->text().isEmpty());
    QTest::mouseClick(f.btnUserList, Qt::LeftButton);
    EXPECT_FALSE(f.pnlUserList && f.pnlUserList->isVisible());
}

// Each delete button removes its own login from the store at once, since storedLogins reads a
// fresh LoginStore from the file. The rows below move up while keeping their widgets.
TEST_F(LoginFixture, DeleteButtonsStayBoundToTheirLogins)
{
    remember(kCorp, kThree, 2);
    TFrmLogin& f = showForm();
    ASSERT_TRUE(f.pnlUserList);
    QToolButton* second = f.pnlUserList->findChild<QToolButton*>(QStringLiteral("UBTN1"));
    QToolButton* third = f.pnlUserList->findChild<QToolButton*>(QStringLiteral("UBTN2"));
    QLabel* thirdLabel = f.pnlUserList->findChild<QLabel*>(QStringLiteral("ULB2"));

    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(accountsOf(storedLogins(kCorp)), (QStringList{QStringLiteral("zhang"), QStringLiteral("wang")}));
    // The third row moved up into the place of the deleted one.
    EXPECT_EQ(thirdLabel->y(), 20);
    EXPECT_EQ(third->y(), 20);
    // The login in the field was another one: the fields stay.
    ASSERT_EQ(f.edtUserAccount->text(), QStringLiteral("wang"));

    // The third button now sits in row 1, yet it deletes "wang", the login it was made for.
    // Because "wang" was in the fields, they clear, and the stored last index falls back to 0 with
    // one login left.
    QTest::mouseClick(third, Qt::LeftButton);
    int lastIndex = -1;
    const TLoginAccountList left = storedLogins(kCorp, &lastIndex);
    EXPECT_EQ(accountsOf(left), QStringList{QStringLiteral("zhang")});
    EXPECT_EQ(lastIndex, 0);
    EXPECT_TRUE(f.edtUserAccount->text().isEmpty());
    EXPECT_TRUE(f.edtPassword->text().isEmpty());
    EXPECT_EQ(f.FUserCount, 1);
    // Deleting logins leaves the company account in place, both in the remote access and as the
    // database's last account.
    EXPECT_EQ(remoteAccess->CorpAccount(), kCorp);
    EXPECT_EQ(database->LastCorpAccount(), kCorp);
}

// Deleting "zhang" from row 0 while "li" is shown leaves the fields and the box untouched. Only
// "zhang" leaves the store.
TEST_F(LoginFixture, DeletingAnotherLoginKeepsTheFields)
{
    remember(kCorp, kThree, 1);
    TFrmLogin& f = showForm();
    QTest::mouseClick(f.pnlUserList->deleteButton(0), Qt::LeftButton);
    EXPECT_EQ(f.edtUserAccount->text(), QStringLiteral("li"));
    EXPECT_EQ(f.edtPassword->text(), QStringLiteral("pw-li"));
    EXPECT_EQ(accountsOf(storedLogins(kCorp)), (QStringList{QStringLiteral("li"), QStringLiteral("wang")}));
}

// With the secret service up, the save box behaves normally. Once the fake store reports it down
// and the login page is set up again, the box is disabled and unticked, and a label states the
// reason.
TEST_F(LoginFixture, WithoutASecretServiceTheSaveBoxSaysNothingIsKept)
{
    remember(kCorp, kThree, 1);  // "li" was saved with its password
    TFrmLogin& f = showForm();
    EXPECT_TRUE(f.chkSavePw->isEnabled());
    EXPECT_TRUE(f.chkSavePw->isChecked());
    EXPECT_FALSE(f.lblSavePwUnavailable->isVisible());
    EXPECT_TRUE(f.chkSavePw->toolTip().isEmpty());

    // Flipping serviceUp on the fake store and calling ShowLoginPage directly re-runs the page
    // setup without a second activation.
    secrets->serviceUp = false;
    f.ShowLoginPage();
    // Disabled and unticked, with the reason beside it on the form (a tooltip alone is seen by nobody).
    EXPECT_FALSE(f.chkSavePw->isEnabled());
    EXPECT_FALSE(f.chkSavePw->isChecked());
    EXPECT_TRUE(f.lblSavePwUnavailable->isVisible());
    EXPECT_EQ(f.lblSavePwUnavailable->text(), QStringLiteral("无密码保管服务"));
    EXPECT_EQ(f.chkSavePw->toolTip(), QStringLiteral("本机没有可用的密码保管服务，密码不会被保存。"));
    // Choosing a remembered login does not tick it either.
    f.UserLabelClick(QStringLiteral("li"));
    // "li" was stored with SavePassword true, yet with no service its selection still leaves the
    // box unticked.
    EXPECT_FALSE(f.chkSavePw->isChecked());
    testsupport::saveScreenshot(&f, QStringLiteral("login_no_secret_service"));
}

// A personal account of spaces only counts as empty, and emptying it clears the password.
TEST_F(LoginFixture, EmptyingThePersonalAccountClearsThePassword)
{
    remember(kCorp, kThree, 1);
    TFrmLogin& f = showForm();
    ASSERT_FALSE(f.edtPassword->text().isEmpty());
    f.edtUserAccount->setText(QStringLiteral("   "));
    EXPECT_TRUE(f.edtPassword->text().isEmpty());
}

// Enter on each field moves focus along the tab order: company, personal, password, save box,
// login button. Enter sends a Login only once the button has focus, and Escape leaves the form
// open.
TEST_F(LoginFixture, EnterMovesOnLikeTab)
{
    remember(kCorp, kThree, 1);
    TFrmLogin& f = showForm();
    f.edtCorpAccount->setFocus();
    QTest::keyClick(f.edtCorpAccount, Qt::Key_Return);
    EXPECT_TRUE(f.edtUserAccount->hasFocus());
    QTest::keyClick(f.edtUserAccount, Qt::Key_Return);
    EXPECT_TRUE(f.edtPassword->hasFocus());
    QTest::keyClick(f.edtPassword, Qt::Key_Return);
    EXPECT_TRUE(f.chkSavePw->hasFocus());
    QTest::keyClick(f.chkSavePw, Qt::Key_Return);
    EXPECT_TRUE(f.btnLogin->hasFocus());
    EXPECT_EQ(loginsSent(), 0) << "Enter only moves on until it reaches the button";
    // Escape does not end the program.
    QTest::keyClick(f.btnLogin, Qt::Key_Escape);
    // The form is still shown after Escape, so Escape does not reject the dialog.
    EXPECT_TRUE(f.isVisible());
    // Enter on the button itself logs in.
    QTest::keyClick(f.btnLogin, Qt::Key_Return);
    EXPECT_EQ(loginsSent(), 1);
}

// Every case must produce the same single message and leave the form open, and no Login call may
// leave across all of them. The special company account is refused even though its input is
// complete.
TEST_F(LoginFixture, IncompleteInputAndTheSpecialAccountAreRefusedWithoutSending)
{
    struct Case {
        const char* name;
        QString corp, user, password;
    };
    const Case cases[] = {
        {"blank company account", QString(), QStringLiteral("li"), QStringLiteral("pw")},
        {"short company account", QStringLiteral("88000"), QStringLiteral("li"), QStringLiteral("pw")},
        {"blank personal account", kCorp, QStringLiteral("  "), QStringLiteral("pw")},
        {"blank password", kCorp, QStringLiteral("li"), QStringLiteral("   ")},
        {"special company account", login::kDefaultSpecialCorpAccount, QStringLiteral("li"), QStringLiteral("pw")},
    };
    TFrmLogin& f = showForm();
    for (const Case& c : cases) {
        // Clearing the recorded texts lets each case be compared against exactly one message,
        // which would also catch a message shown twice.
        ui.clear();
        f.edtCorpAccount->setText(c.corp);
        f.edtCorpAccount->setFocus();
        // setText alone does not go through the field's key handling, so a key is sent to apply
        // the enabling rule to the text just set.
        QTest::keyClick(f.edtCorpAccount, Qt::Key_End);
        // The fields take input only once the company account is complete (a short one leaves them blank).
        if (f.edtUserAccount->isEnabled()) {
            // Blank and short company accounts leave the personal fields disabled and empty, so
            // those cases reach the button with nothing else typed.
            f.edtUserAccount->setText(c.user);
            f.edtPassword->setText(c.password);
        }
        QTest::mouseClick(f.btnLogin, Qt::LeftButton);
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("请完整输入企业账户、个人账户及个人密码后再进行登录。")})
            << c.name;
        EXPECT_TRUE(f.isVisible()) << c.name;
    }
    EXPECT_EQ(loginsSent(), 0);
}

// The refused account is a setting of the form. Setting it to "1234567890" refuses that account,
// while login::specialCorpAccount() keeps its own value.
TEST_F(LoginFixture, TheSpecialAccountIsASetting)
{
    TFrmLogin& f = makeForm();
    f.setSpecialCorpAccount(QStringLiteral("1234567890"));
    // `form` is already set, so showForm shows the form made above and keeps the setting made
    // before activation.
    showForm();
    typeCorp(QStringLiteral("1234567890"));
    f.edtUserAccount->setText(QStringLiteral("li"));
    f.edtPassword->setText(QStringLiteral("pw"));
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);
    EXPECT_EQ(ui.lastText(), QStringLiteral("请完整输入企业账户、个人账户及个人密码后再进行登录。"));
    EXPECT_EQ(loginsSent(), 0);
    EXPECT_EQ(login::specialCorpAccount(), QStringLiteral("7304815926"));
}

// The server refuses the login with its own message. The form shows exactly that text and stays
// open with the button enabled. The session is not logged in, no progress shows, the chat is not
// called and nothing is remembered.
TEST_F(LoginFixture, ARefusedLoginShowsTheServersMessageAndStays)
{
    net->onCall = [this](const remote::RpcCall& call) {
        if (call.method == u"Login")
            return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), false},
                                                            {QStringLiteral("Message"), QStringLiteral("密码错误。")}});
        return net->defaultAnswer(call);
    };
    TFrmLogin& f = showForm();
    QSignalSpy accepted(&f, &QDialog::accepted);
    typeCorp(kCorp);
    f.edtUserAccount->setText(QStringLiteral("li"));
    f.edtPassword->setText(QStringLiteral("wrong"));
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);

    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("密码错误。")});
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.btnLogin->isEnabled());
    EXPECT_FALSE(remoteAccess->UserLogin());
    EXPECT_FALSE(ui.progressVisible);
    EXPECT_TRUE(chat.calls.isEmpty());
    EXPECT_TRUE(storedLogins(kCorp).isEmpty()) << "a refused login is not remembered";
}

// A refused login followed by a stray key release must keep the entries. A full key press and
// release in the company field still reloads the remembered logins.
TEST_F(LoginFixture, TheEnterThatClosesTheRefusalKeepsWhatWasTyped)
{
    remember(kCorp, kThree, 1);
    net->onCall = [this](const remote::RpcCall& call) {
        if (call.method == u"Login")
            return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), false},
                                                            {QStringLiteral("Message"), QStringLiteral("密码错误。")}});
        return net->defaultAnswer(call);
    };
    TFrmLogin& f = showForm();
    f.edtUserAccount->setText(QStringLiteral("wang"));
    f.edtPassword->setText(QStringLiteral("wrong1"));
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);
    ASSERT_EQ(ui.texts(), QStringList{QStringLiteral("密码错误。")});

    // The message box took the press of Enter; its release reaches the company-account field once the box is
    // gone. That is no key typed in the field: the entries stay for the user to correct the password.
    f.edtCorpAccount->setFocus();
    // The release comes without a press, as it does after a message box took the press; the
    // entries stay as they were typed.
    QTest::keyRelease(f.edtCorpAccount, Qt::Key_Return);
    EXPECT_EQ(f.edtUserAccount->text(), QStringLiteral("wang"));
    EXPECT_EQ(f.edtPassword->text(), QStringLiteral("wrong1"));

    // A key pressed and released in the field still reloads the remembered logins.
    QTest::keyClick(f.edtCorpAccount, Qt::Key_End);
    // A full press and release reloads the list, and index 1 brings back "li" with its kept
    // password.
    EXPECT_EQ(f.edtUserAccount->text(), QStringLiteral("li"));
    EXPECT_EQ(f.edtPassword->text(), QStringLiteral("pw-li"));
}

// A successful login runs Login and three data steps in order, with the progress going through 20
// to 90. It then logs in to the chat with the company and personal accounts, remembers "li" with
// its password, and accepts the dialog.
TEST_F(LoginFixture, ASuccessfulLoginRunsEveryStepAndCloses)
{
    TFrmLogin& f = showForm();
    QSignalSpy accepted(&f, &QDialog::accepted);
    typeCorp(kCorp);
    f.edtUserAccount->setText(QStringLiteral("li"));
    f.edtPassword->setText(QStringLiteral("pw-li"));
    f.chkSavePw->setChecked(true);
    // Clearing the sent list drops the CheckUpdate from activation, so the order below starts at
    // Login.
    net->sent.clear();
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);

    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(remoteAccess->UserLogin());
    EXPECT_EQ(ui.progressCaption, QStringLiteral("初始化系统数据："));
    EXPECT_EQ(ui.progressValues, (QList<int>{20, 30, 40, 60, 80, 90}));
    EXPECT_FALSE(ui.progressVisible);
    EXPECT_TRUE(ui.texts().isEmpty());

    QStringList order;
    // GetData calls are named by their BusinessName so the steps read as a list, and any other
    // call by its method.
    for (const auto& call : net->sent)
        order << (call.method == u"GetData" ? call.params.text(u"BusinessName") : call.method);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Login"), QStringLiteral("GetCompanyInfo"),
                                  QStringLiteral("GetRightsList"), QStringLiteral("GetDataForMainUI")}));
    // Only the news: without a connection of its own to make (none is set up here) the figures are not loaded
    // at the login; the dashboard loads them itself once the main window shows it.
    EXPECT_EQ(net->paramsOf(QStringLiteral("GetDataForMainUI"), 0).size(), 0);
    // The assertions above and here show the main-UI data sent with no parameter set under 0 and
    // one under 11.
    EXPECT_EQ(net->paramsOf(QStringLiteral("GetDataForMainUI"), 11).size(), 1);
    const auto login = net->sentOf(QStringLiteral("Login")).value(0);
    EXPECT_EQ(login.params.text(u"corp"), kCorp);
    EXPECT_EQ(login.params.text(u"user"), QStringLiteral("li"));
    EXPECT_EQ(login.params.text(u"pass"), QStringLiteral("pw-li"));

    // The fixture's chat factory returns the fake, so the context's chat after the login is that
    // object.
    EXPECT_EQ(&context.chat(), &chat);
    EXPECT_EQ(chat.calls, QStringList{QStringLiteral("ThreadLogin:%1/li").arg(kCorp)});
    const TLoginAccountList stored = storedLogins(kCorp);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].UserAccount, QStringLiteral("li"));
    EXPECT_EQ(stored[0].UserPassword, QStringLiteral("pw-li"));
    EXPECT_TRUE(stored[0].SavePassword);
}

// The dashboard's figures leave when the login is accepted, on a connection of their own: the login goes on and
// closes while their answer is still held back, and they are in the session's table once it comes.
TEST_F(LoginFixture, TheDashboardsFiguresLeaveOnTheirOwnConnectionWhenTheLoginIsAccepted)
{
    // The gate starts shut, holding back answers on side connections made from net. The login is
    // accepted while the figures wait, their state reads Loading, and the request reaches the
    // gate. After the gate opens, the state becomes Loaded and the session's table holds one row
    // with InputCar 42.
    auto gate = std::make_shared<testsupport::SideGate>(false);
    database->setConnectionMaker(testsupport::sideConnections(*net, gate));
    // Scripts the answer for GetDataForMainUI under 0 as one table with two typed columns and one
    // row.
    net->on(QStringLiteral("GetDataForMainUI"), 0,
            testsupport::ScriptedTransport::withTables({testsupport::ScriptedTransport::table(
                {QStringLiteral("TotalMoney:c"), QStringLiteral("InputCar:i")},
                {{rpc::Value(Money::fromUnits(12'345'000)), rpc::Value(qint64(42))}})}));
    TFrmLogin& f = showForm();
    QSignalSpy accepted(&f, &QDialog::accepted);
    typeCorp(kCorp);
    f.edtUserAccount->setText(QStringLiteral("li"));
    f.edtPassword->setText(QStringLiteral("pw-li"));
    net->sent.clear();
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);

    EXPECT_EQ(accepted.count(), 1) << "the login does not wait for the figures";
    EXPECT_EQ(database->firstValues(), TdmApplicationDatabase::FirstValues::Loading);
    // arrived() counts requests held at the gate; while it is shut, nothing for GetDataForMainUI
    // under 0 is recorded on net.
    ASSERT_TRUE(testsupport::waitFor([&] { return gate->arrived() == 1; }));
    EXPECT_EQ(net->paramsOf(QStringLiteral("GetDataForMainUI"), 0).size(), 0);
    gate->open();
    // Waiting for the state to leave Loading gives the released answer time to come in, so the
    // state is checked as Loaded and not as a failure.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return database->firstValues() != TdmApplicationDatabase::FirstValues::Loading; }));

    EXPECT_EQ(database->firstValues(), TdmApplicationDatabase::FirstValues::Loaded);
    const auto params = net->paramsOf(QStringLiteral("GetDataForMainUI"), 0);
    ASSERT_EQ(params.size(), 1);
    EXPECT_EQ(params[0].value(u"VersionCode"), QStringLiteral("KH"));
    EXPECT_EQ(params[0].value(u"ResultDataset"), QStringLiteral("1"));
    // Every GetData for the main-UI figures carries the session key the login produced, so the
    // side connection works in the same session.
    for (const auto& call : net->sentOf(QStringLiteral("GetData"))) {
        if (call.params.text(u"BusinessName") == u"GetDataForMainUI") {
            EXPECT_EQ(call.params.text(u"SessionKey"), remoteAccess->SessionKey());
        }
    }
    ASSERT_EQ(database->kbmtblValues->recordCount(), 1);
    EXPECT_EQ(database->kbmtblValues->value(0, u"InputCar").toLongLong(), 42);
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
}

// A refused GetRightsList shows the query error once. The progress still covers every step, later
// steps still run and the dialog is accepted.
TEST_F(LoginFixture, AFailingLoadingStepDoesNotStopTheLogin)
{
    net->onCall = [this](const remote::RpcCall& call) {
        if (call.method == u"GetData" && call.params.text(u"BusinessName") == u"GetRightsList")
            return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), false}});
        return net->defaultAnswer(call);
    };
    TFrmLogin& f = showForm();
    QSignalSpy accepted(&f, &QDialog::accepted);
    typeCorp(kCorp);
    f.edtUserAccount->setText(QStringLiteral("li"));
    f.edtPassword->setText(QStringLiteral("pw"));
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);

    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。")});
    EXPECT_EQ(ui.progressValues, (QList<int>{20, 30, 40, 60, 80, 90}));
    QStringList businesses;
    // Consecutive repeats of the same business name are collapsed, except for GetDataForMainUI,
    // which is added each time. The single entry expected for it means it was sent once.
    for (const auto& call : net->sentOf(QStringLiteral("GetData")))
        if (businesses.isEmpty() || businesses.last() != call.params.text(u"BusinessName")
            || call.params.text(u"BusinessName") == u"GetDataForMainUI")
            businesses << call.params.text(u"BusinessName");
    EXPECT_EQ(businesses, (QStringList{QStringLiteral("GetCompanyInfo"), QStringLiteral("GetRightsList"),
                                       QStringLiteral("GetDataForMainUI")}))
        << "the steps after the failed one still ran";
    EXPECT_EQ(accepted.count(), 1);
}

// With an empty chat factory the context starts an object named "ChatFacade", whose ThreadLogin
// returns false. setChat(nullptr) detaches it from the context before the fixture is torn down.
TEST_F(LoginFixture, WithoutAChatClientTheNoChatFacadeIsLoggedIn)
{
    TFrmLogin& f = makeForm();
    f.setChatFacadeFactory({});
    showForm();
    typeCorp(kCorp);
    f.edtUserAccount->setText(QStringLiteral("li"));
    f.edtPassword->setText(QStringLiteral("pw"));
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);
    ASSERT_TRUE(context.chatStarted());
    EXPECT_EQ(dynamic_cast<QObject*>(&context.chat())->objectName(), QStringLiteral("ChatFacade"));
    EXPECT_FALSE(context.chat().ThreadLogin(kCorp, QStringLiteral("li"), QStringLiteral("pw")));
    context.setChat(nullptr);
}

// The forgot-password label shows its message. The exit label rejects the form once, without
// sending any Login.
TEST_F(LoginFixture, Links)
{
    TFrmLogin& f = showForm();
    QTest::mouseClick(f.lblForgetPw, Qt::LeftButton);
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("请联系您所在单位的系统管理员重设密码或者\r\r联系青枫鹿客服人员恢复原始密码。400-613-2870"));

    QSignalSpy rejected(&f, &QDialog::rejected);
    QTest::mouseClick(f.lblExit, Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(loginsSent(), 0);
}

namespace {

// Counts its runs and calls `during` while the registration is under way, so a test can inspect
// the form at that moment.
class RecordingRegistration : public IRegistrationEntry {
public:
    std::function<void()> during;
    int runs = 0;
    void RunCompanyRegister(AppContext&) override
    {
        ++runs;
        if (during)
            during();
    }
};

}  // namespace

// Registering hides the form while it runs, then shows it again on the check page. Activation
// repeats, so a second CheckUpdate is sent.
TEST_F(LoginFixture, RegistrationHidesTheFormAndActivationRunsAgain)
{
    RecordingRegistration registration;
    setRegistrationEntry(&registration);
    TFrmLogin& f = showForm();
    ASSERT_EQ(net->sentOf(QStringLiteral("CheckUpdate")).size(), 1);
    bool hiddenDuring = false;
    registration.during = [&] { hiddenDuring = !f.isVisible(); };

    QTest::mouseClick(f.lblRegister, Qt::LeftButton);
    // The entry is a local object, so it is detached right after the click; runs is 1 at this
    // point, so the registration ran within the click.
    setRegistrationEntry(nullptr);
    EXPECT_EQ(registration.runs, 1);
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pcMain->currentWidget(), f.tsCheck);
    ASSERT_TRUE(testsupport::waitFor([&] { return f.pcMain->currentWidget() == f.tsLogin; }));
    EXPECT_EQ(net->sentOf(QStringLiteral("CheckUpdate")).size(), 2);
}

// After a registration the form comes back where the user had moved it, also when the window manager moved it.
TEST_F(LoginFixture, RegistrationBringsTheFormBackWhereItWas)
{
    RecordingRegistration registration;
    setRegistrationEntry(&registration);
    TFrmLogin& f = showForm();
    const QPoint moved = f.pos() + QPoint(-37, 23);
    // Dragged by its frame: the window manager moves it, the program never called move().
    f.move(moved);
    // Clearing WA_Moved makes the move look like one made by the window manager, so the form has
    // to restore its actual position and cannot rely on that attribute.
    f.setAttribute(Qt::WA_Moved, false);

    QTest::mouseClick(f.lblRegister, Qt::LeftButton);
    setRegistrationEntry(nullptr);
    EXPECT_EQ(registration.runs, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pos(), moved);
}

// The form runs modally. Hiding it for the registration must not end exec(), so exec() returns
// Rejected only after the later click on exit, by which time two update checks were made.
TEST_F(LoginFixture, RegistrationHidesTheFormWithoutEndingItsModalRun)
{
    RecordingRegistration registration;
    setRegistrationEntry(&registration);
    TFrmLogin& f = makeForm();
    int result = -1;
    // The user registers, then leaves with "退出系统" once the form is back.
    QTimer::singleShot(0, &f, [&] {
        // The single-shot runs once exec() has started its own loop; each waitFor lets activation
        // finish before the next click.
        testsupport::waitFor([&] { return f.pcMain->currentWidget() == f.tsLogin; });
        QTest::mouseClick(f.lblRegister, Qt::LeftButton);
        testsupport::waitFor([&] { return f.pcMain->currentWidget() == f.tsLogin; });
        QTest::mouseClick(f.lblExit, Qt::LeftButton);
    });
    result = f.exec();
    setRegistrationEntry(nullptr);
    EXPECT_EQ(registration.runs, 1);
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_EQ(net->sentOf(QStringLiteral("CheckUpdate")).size(), 2);
}

// onCall runs while the Login call is in flight. Clicking exit, registering, closing and retyping
// there have no effect: the login is accepted, and the chat and the store use the account and
// password that were sent.
TEST_F(LoginFixture, WhileTheLoginWaitsTheFormStaysAndTheStepsUseWhatWasSent)
{
    RecordingRegistration registration;
    setRegistrationEntry(&registration);
    TFrmLogin& f = showForm();
    QSignalSpy accepted(&f, &QDialog::accepted);
    QSignalSpy rejected(&f, &QDialog::rejected);
    typeCorp(kCorp);
    f.edtUserAccount->setText(QStringLiteral("li"));
    f.edtPassword->setText(QStringLiteral("pw-li"));
    f.chkSavePw->setChecked(true);
    net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"Login") {
            // The user goes on acting while the answer is on its way.
            QTest::mouseClick(f.lblExit, Qt::LeftButton);
            // Registration is asked for during the login, yet the entry never runs and no second
            // update check is made.
            QTest::mouseClick(f.lblRegister, Qt::LeftButton);
            f.close();
            f.edtCorpAccount->setFocus();
            QTest::keyClick(f.edtCorpAccount, Qt::Key_Left);  // reloads the list: clears the fields, unticks the box
            f.edtUserAccount->setText(QStringLiteral("other"));
            f.edtPassword->setText(QStringLiteral("other-pw"));
        }
        return net->defaultAnswer(call);
    };
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);
    setRegistrationEntry(nullptr);

    EXPECT_EQ(rejected.count(), 0) << "the login under way decides, not a click made meanwhile";
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(registration.runs, 0);
    EXPECT_EQ(net->sentOf(QStringLiteral("CheckUpdate")).size(), 1) << "no second update check during the login";
    EXPECT_EQ(chat.calls, QStringList{QStringLiteral("ThreadLogin:%1/li").arg(kCorp)});
    const TLoginAccountList stored = storedLogins(kCorp);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].UserAccount, QStringLiteral("li"));
    EXPECT_EQ(stored[0].UserPassword, QStringLiteral("pw-li"));
    EXPECT_TRUE(stored[0].SavePassword);
}

// Making the form removes an old update script from the application folder and writes the region
// tables CA002 and CA003 when they are missing. It leaves an existing CA001 with its own contents.
TEST_F(LoginFixture, CreationWritesMissingRegionTablesAndRemovesTheOldUpdateScript)
{
    const QString script = AppPath() + selfupdate::kUpdateScriptName;
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    const QString ca001 = AppDataPath() + QStringLiteral("CA001.DAT");
    const QString ca002 = AppDataPath() + QStringLiteral("CA002.DAT");
    {
        QFile f(ca001);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("user's own");
    }
    makeForm();
    EXPECT_FALSE(QFileInfo::exists(script));
    EXPECT_TRUE(QFileInfo::exists(ca002));
    EXPECT_TRUE(QFileInfo::exists(AppDataPath() + QStringLiteral("CA003.DAT")));
    QFile kept(ca001);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("user's own"));

    // A missing CA002 is written again at the next start.
    form.reset();
    // The old form is destroyed first, then CA002 is removed. The next construction finds it
    // missing and writes it again.
    ASSERT_TRUE(QFile::remove(ca002));
    makeForm();
    EXPECT_TRUE(QFileInfo::exists(ca002));
}

// A one-minute timer holds the check page for its screenshot, with the bar set by hand to 65. The
// interval then drops to 0 and the timer restarts to reach the login page.
TEST_F(LoginFixture, ScreenshotsOfTheVersionCheckAndTheLoginPage)
{
    remember(kCorp, kThree, 1);
    TFrmLogin& f = makeForm();
    f.tmrCheck->setInterval(60'000);
    f.show();
    f.pbCheck->setValue(65);
    EXPECT_TRUE(testsupport::saveScreenshot(&f, QStringLiteral("login_check_page")));
    EXPECT_EQ(f.pcMain->currentWidget()->windowTitle(), QStringLiteral("检查最新版本"));
    EXPECT_TRUE(testsupport::shownTexts(&f).contains(QStringLiteral("正在检查服务器上的最新版本：")));
    EXPECT_EQ(f.pbCheck->value(), 65);
    f.tmrCheck->setInterval(0);
    f.tmrCheck->start();
    ASSERT_TRUE(testsupport::waitFor([&] { return f.pcMain->currentWidget() == f.tsLogin; }));
    EXPECT_TRUE(testsupport::saveScreenshot(&f, QStringLiteral("login_page")));
    EXPECT_EQ(f.tsLogin->windowTitle(), QStringLiteral("用户登录"));
    // The remembered company and user with the kept password, masked, and every command live.
    EXPECT_THAT(testsupport::shownTexts(&f),
                ::testing::IsSupersetOf({QStringLiteral("企业账号："), QStringLiteral("8800000001"),
                                         QStringLiteral("用户名："), QStringLiteral("li"), QStringLiteral("密码："),
                                         QStringLiteral("保存密码"), QStringLiteral("登录系统"), QStringLiteral("注册帐号"),
                                         QStringLiteral("忘记密码？"), QStringLiteral("退出系统")}));
    // The password field masks its text even when it was filled from the store.
    EXPECT_EQ(f.edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(f.chkSavePw->isChecked());
    EXPECT_TRUE(testsupport::findButtonByText(&f, QStringLiteral("登录系统"))->isEnabled());
}

// The banner starts at slide 0 with its timer running. Five next() calls wrap around: i=5 gives 5
// % 5 = 0. The sheet stacks the five 187-px slides so each can be checked and looked at.
TEST(LoginBanner, FivePicturesInTurn)
{
    LoginBanner banner;
    banner.resize(471, 187);
    EXPECT_EQ(banner.currentSlide(), 0);
    EXPECT_TRUE(banner.timer()->isActive());
    for (int i = 1; i <= 5; ++i) {
        banner.next();
        EXPECT_EQ(banner.currentSlide(), i % 5);
    }

    // All five in one picture for a look.
    QImage sheet(471, 187 * 5, QImage::Format_ARGB32);
    QPainter painter(&sheet);
    for (int i = 0; i < LoginBanner::kSlideCount; ++i)
        LoginBanner::paintSlide(painter, QRect(0, 187 * i, 471, 187), LoginBanner::slides().at(i), i);
    painter.end();
    QLabel picture;
    picture.setPixmap(QPixmap::fromImage(sheet));
    picture.resize(sheet.size());
    EXPECT_TRUE(testsupport::saveScreenshot(&picture, QStringLiteral("login_banner_slides")));
    // Each picture of the sheet is its own slide: its sky along the top edge, and a caption of its own.
    QStringList titles;
    for (int i = 0; i < LoginBanner::kSlideCount; ++i) {
        // Column 240 is near the middle of the 471-px width, and 187·i+1 is one row below slide
        // i's top edge. The channel differences must sum below 24, so the top of each slide
        // matches its own sky colour.
        const QColor shown = sheet.pixelColor(240, 187 * i + 1);
        const QColor sky = LoginBanner::slides().at(i).skyTop;
        EXPECT_LT(std::abs(shown.red() - sky.red()) + std::abs(shown.green() - sky.green())
                      + std::abs(shown.blue() - sky.blue()),
                  24)
            << "slide " << i << ": " << shown.name().toStdString();
        titles << LoginBanner::slides().at(i).title;
    }
    // Once duplicates are removed, a count equal to kSlideCount proves every title differs.
    titles.removeDuplicates();
    EXPECT_EQ(titles.size(), LoginBanner::kSlideCount);
    EXPECT_FALSE(titles.contains(QString()));
}

namespace {

// Serves a manifest offering a newer version with one file, and that file.
class NewVersionDownloader : public selfupdate::IUpdateDownloader {
public:
    // The served file's body; the manifest's hash is computed from it, so changing it keeps the
    // manifest consistent.
    QByteArray file = QByteArray("new program");
    std::function<void()> duringFile;

    QByteArray manifest() const
    {
        const QByteArray hash = QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex();
        // The manifest offers version 2099.1 with two messages and one file. H0 is the SHA-256 hex
        // of `file`, so the downloaded body matches the manifest.
        return "[Base]\nVersion=2099.1\n[Message]\nCount=2\nM0=询价页面更快\nM1=修正了若干问题\n"
               "[Url]\nCount=1\nU0=http://127.0.0.1:9/files/orvane\nF0=orvane\nH0="
            + hash + "\n";
    }
    // Any path ending in Update.inf gets the manifest. The file path reports half its size as
    // progress, runs the hook and returns the file, and everything else fails.
    bool fetch(const QUrl& url, QByteArray& body, const Progress& progress) override
    {
        if (url.path().endsWith(QStringLiteral("Update.inf"))) {
            body = manifest();
            return true;
        }
        if (url.path() == QStringLiteral("/files/orvane")) {
            // The hook runs after half progress is reported, so the total bar it reads already
            // reflects a partly fetched file.
            if (progress)
                progress(file.size() / 2, file.size());
            if (duringFile)
                duringFile();
            body = file;
            return true;
        }
        return false;
    }
};

}  // namespace

// A newer manifest leads to the download page. The total bar stands at 70 while the file is being
// fetched and everything ends at 100. The launcher is called once, the form asks to exit with
// SelfUpdate, and no CheckUpdate call is sent.
TEST_F(LoginFixture, ANewerVersionIsDownloadedOnTheDownloadPage)
{
    NewVersionDownloader server;
    TFrmLogin& f = makeForm();
    f.setUpdateDownloader(&server);
    QStringList launched;
    f.setUpdateLauncher([&](const QString& program, const QStringList&, const QString&) {
        launched << program;
        return true;
    });
    bool onDownloadPage = false;
    int totalWhileFetching = -1;
    server.duringFile = [&] {
        onDownloadPage = f.pcMain->currentWidget() == f.tsDownload;
        totalWhileFetching = f.pbTotal->value();
        testsupport::saveScreenshot(&f, QStringLiteral("login_download_page"));
    };
    f.show();
    // The exit code is set when the form asks to quit for the update, which ends the flow here.
    ASSERT_TRUE(testsupport::waitFor([&] { return ui.exitCode.has_value(); }));

    EXPECT_TRUE(onDownloadPage);
    EXPECT_EQ(totalWhileFetching, 70);
    EXPECT_EQ(f.lblNewVersion->text(), QStringLiteral("最新发布版本：2099.1"));
    EXPECT_EQ(f.mmoMessage->toPlainText(), QStringLiteral("询价页面更快\n修正了若干问题"));
    EXPECT_EQ(f.pbTotal->value(), 100);
    EXPECT_EQ(f.lblTotalPercent->text(), QStringLiteral("100%"));
    EXPECT_EQ(f.pbFile->value(), 100);
    EXPECT_EQ(f.lblNotice->text(), QStringLiteral("正在更新，请勿关闭系统。"));
    EXPECT_EQ(*ui.exitCode, ui::exitcode::SelfUpdate);
    EXPECT_EQ(launched.size(), 1);
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("您好，青枫鹿系统已经完成新版本软件的下载。\r\r点击【确认】按钮后将自动关闭当前软件并自动重新运行。\r\r谢谢您对青枫鹿系统服务的支持和使用。")));
    // The manifest's newer version is handled before the CheckUpdate call would be made.
    EXPECT_TRUE(net->sentOf(QStringLiteral("CheckUpdate")).isEmpty()) << "the manifest's version acts first";
}
