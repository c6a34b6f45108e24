// The four login-user forms driven offscreen against a scripted server: every check with its exact text, the
// request texts sent, and what the session keeps after a password change.

#include "tests/frame/users/UsersFixture.h"

#include "forms/FormRegistry.h"
#include "frame/UserFormValidator.h"
#include "frame/UserFormsRegistration.h"
#include "frame/uRightSet.h"
#include "frame/uPasswordReset.h"
#include "frame/uUserDetail.h"
#include "frame/uUserInfoManage.h"
#include "frame/uUserManagement.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using namespace userstest;
using namespace userforms;

namespace {

// Fixture for the user-detail dialog that builds it in append mode and fills all of its inputs in
// one call.
class UserDetailTest : public UsersFixture {
protected:
    // Append mode with the password panel shown, as the form is set up for a new user.
    std::unique_ptr<TFrmUserDetail> newUserForm()
    {
        auto f = std::make_unique<TFrmUserDetail>(context);
        f->TableAction = taAppend;
        f->setPasswordPanelVisible(true);
        return f;
    }
    // Sets the staff field's text directly. Frgnkey is not touched, so a caller that needs the
    // staff id sets it separately.
    void fill(TFrmUserDetail& f, const QString& name, const QString& staff, const QString& showName,
              const QString& pw, const QString& confirm)
    {
        f.edtName->setText(name);
        f.btndtStaff->setText(staff);
        f.edtShowName->setText(showName);
        f.edtPassword->setText(pw);
        f.edtPasswordC->setText(confirm);
    }
};

}  // namespace

TEST_F(UserDetailTest, EachSaveCheckShowsItsTextAndSendsNothing)
{
    // A null focus means the check is expected to open the staff picker instead of focusing a
    // field.
    struct Row {
        const char* name;
        QString account, staff, showName, pw, confirm;
        QString expected;
        QWidget* (*focus)(TFrmUserDetail&);
    };
    const QString pw = u"abc123"_s;
    // Each row breaks one rule. A whitespace-only name or nickname counts as empty, the
    // administrator name is matched regardless of case (KeePr), and Abc123 against abc123 counts
    // as a mismatch.
    const Row rows[] = {
        {"NoName", u" "_s, u"王五"_s, u"王五"_s, pw, pw, u"请输入用户账户名"_s, [](TFrmUserDetail& f) -> QWidget* { return f.edtName; }},
        {"NoStaff", u"wang5"_s, u""_s, u"王五"_s, pw, pw, u"请选择对应职员"_s, nullptr},
        {"NoNickname", u"wang5"_s, u"王五"_s, u"  "_s, pw, pw, u"请输入用户对外显示的名称"_s,
         [](TFrmUserDetail& f) -> QWidget* { return f.edtShowName; }},
        {"AdministratorName", u"KeePr"_s, u"王五"_s, u"王五"_s, pw, pw, u"用户名不能为“keepr”"_s,
         [](TFrmUserDetail& f) -> QWidget* { return f.edtName; }},
        {"Mismatch", u"wang5"_s, u"王五"_s, u"王五"_s, u"Abc123"_s, pw, u"用户密码与确认密码不一致！"_s,
         [](TFrmUserDetail& f) -> QWidget* { return f.edtPassword; }},
        {"TooShort", u"wang5"_s, u"王五"_s, u"王五"_s, u"ab1"_s, u"ab1"_s, u"密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。"_s,
         [](TFrmUserDetail& f) -> QWidget* { return f.edtPassword; }},
        {"NoDigit", u"wang5"_s, u"王五"_s, u"王五"_s, u"abcdef"_s, u"abcdef"_s, u"密码必须含有数字和字母，字母不区分大小写。"_s,
         [](TFrmUserDetail& f) -> QWidget* { return f.edtPassword; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The boxes are cleared per row, so each row sees only its own message.
        ui.clear();
        int picks = 0;
        // The picker returns an empty optional, as if cancelled, and counts how often it is
        // opened.
        provideStaffPicker([&] {
            ++picks;
            return std::optional<contracts::StaffPicker::Result>();
        });
        // A fresh form per row keeps one row's inputs and focus from leaking into the next.
        auto f = newUserForm();
        f->show();
        fill(*f, r.account, r.staff, r.showName, r.pw, r.confirm);
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_EQ(infoBoxes(), QStringList{info(r.expected)});
        EXPECT_TRUE(net->getData.isEmpty()) << "nothing may be sent before the checks pass";
        EXPECT_TRUE(f->btnSave->isEnabled());
        // A result of 0 means that the dialog was neither accepted nor rejected and stays open.
        EXPECT_EQ(f->result(), 0);
        if (r.focus) {
            EXPECT_EQ(f->focusWidget(), r.focus(*f));
        } else {
            EXPECT_EQ(picks, 1) << "a missing staff member opens the picker";
        }
    }
}

TEST_F(UserDetailTest, TheNameMayHoldOnlyLettersAndDigits)
{
    auto f = newUserForm();
    f->show();
    f->edtName->setFocus();
    // The space, underscore and hyphen are refused, and with the Chinese character below they make
    // four beeps.
    QTest::keyClicks(f->edtName, u"wa ng_5-"_s);
    // No Qt key exists for a Chinese character, so the event carries only its text.
    QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, u"李"_s);
    QApplication::sendEvent(f->edtName, &chinese);
    EXPECT_EQ(f->edtName->text(), u"wang5"_s);
    EXPECT_EQ(ui.beeps, 4);
    // Paste passes the same rule.
    f->edtName->clear();
    // insert bypasses key events. "a b" holds a space, so the whole insert is refused and not even
    // the letters land.
    f->edtName->insert(u"a b"_s);
    EXPECT_EQ(f->edtName->text(), QString());
}

TEST_F(UserDetailTest, PickedStaffFillsStaffNicknameAndId)
{
    provideStaffPicker([] { return std::optional(contracts::StaffPicker::Result{u"S-7"_s, u"王五"_s}); });
    auto f = newUserForm();
    f->show();
    f->edtName->setFocus();
    QTest::keyClicks(f->edtName, u"wang5"_s);
    QTest::keyClick(f->edtName, Qt::Key_Return);  // Enter with a name opens the picker
    // The picked id goes to Frgnkey, and the picked name fills both the staff field and the empty
    // nickname.
    EXPECT_EQ(f->Frgnkey, u"S-7"_s);
    EXPECT_EQ(f->btndtStaff->text(), u"王五"_s);
    EXPECT_EQ(f->edtShowName->text(), u"王五"_s);
    f->btndtStaff->clear();
    f->btndtStaff->setFocus();
    // The Right arrow on the staff field opens the picker as well, which refills the cleared text.
    QTest::keyClick(f->btndtStaff, Qt::Key_Right);
    EXPECT_EQ(f->btndtStaff->text(), u"王五"_s);
}

TEST_F(UserDetailTest, NewUserIsCheckedThenSavedWithExactLines)
{
    auto f = newUserForm();
    f->show();
    // Set directly, since no picker runs in this test.
    f->Frgnkey = u"S-7"_s;
    fill(*f, u"wang5"_s, u"王五"_s, u"小王"_s, u"abc123"_s, u"abc123"_s);
    f->chkEnabled->setChecked(false);
    // The outer spaces are trimmed, and the inner line break is sent as \v, so it cannot be read
    // as a CRLF field separator.
    f->mmoRemark->setPlainText(u"  夜班\n周末  "_s);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);

    // The name check for a new user (action 9) carries no DocEntry.
    EXPECT_EQ(net->paramsOf(kBusiness, 9), QStringList{u"DataAction=9\r\nName=wang5\r\nResultDataset=1\r\n"_s});
    const QStringList saves = net->paramsOf(kBusiness, 1);
    ASSERT_EQ(saves.size(), 1);
    // The save itself uses action 1 with the unchecked box as Enabled=0, and the DocEntry the form
    // generated.
    EXPECT_EQ(saves[0], u"DataAction=1\r\nDocEntry="_s + f->DocEntry +
                            u"\r\nName=wang5\r\nShowName=小王\r\nStaffID=S-7\r\nPassword=abc123\r\nEnabled=0\r\n"
                            u"Remark=夜班\v周末\r\nResultDataset=0\r\n"_s);
    // The generated DocEntry has 36 characters, the same length as the GUID texts used elsewhere
    // in these tests.
    EXPECT_EQ(f->DocEntry.size(), 36);
    EXPECT_EQ(infoBoxes(), QStringList{info(u"保存成功！"_s)});
    EXPECT_EQ(f->result(), ui::modal::Ok);
}

TEST_F(UserDetailTest, NameCheckOutcomes)
{
    // Taken.
    net->on(kBusiness, 10, okAnswer({table({u"DocEntry"_s}, {{u"OTHER"_s}})}));
    auto f = std::make_unique<TFrmUserDetail>(context);
    // Edit mode checks the name with action 10 and sends the form's own DocEntry.
    f->TableAction = taEdit;
    f->DocEntry = u"D-1"_s;
    f->setPasswordPanelVisible(false);
    f->show();
    fill(*f, u"wang5"_s, u"王五"_s, u"王五"_s, {}, {});
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(net->paramsOf(kBusiness, 10), QStringList{u"DataAction=10\r\nDocEntry=D-1\r\nName=wang5\r\nResultDataset=1\r\n"_s});
    EXPECT_EQ(infoBoxes(), QStringList{info(u"名称不能重复，请重新输入！"_s)});
    EXPECT_EQ(f->focusWidget(), f->edtName);
    // The taken name stops the update (action 2) from being sent.
    EXPECT_TRUE(net->paramsOf(kBusiness, 2).isEmpty());

    // The check itself fails: the query error, then the save failure.
    ui.clear();
    net->on(kBusiness, 10, failAnswer());
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // A failed check reports the query error first and then a save failure, so the form never
    // sends the update blind.
    EXPECT_EQ(infoBoxes(), (QStringList{standard(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s), info(u"保存失败！请稍后再尝试重新保存或者取消退出!"_s)}));

    // Free, but the save is refused: the form stays open with its inputs.
    ui.clear();
    // An empty table means that no other user has the name.
    net->on(kBusiness, 10, okAnswer({table({u"DocEntry"_s}, {})}));
    net->on(kBusiness, 2, failAnswer());
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(infoBoxes(), QStringList{info(u"保存失败！请稍后再尝试重新保存或者取消退出!"_s)});
    // The refused update leaves the dialog open, so the user can retry or cancel.
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(f->edtName->text(), u"wang5"_s);
    EXPECT_TRUE(f->btnSave->isEnabled());
}

TEST_F(UserDetailTest, TheAdministratorKeepsNameAndEnabledFlag)
{
    auto f = std::make_unique<TFrmUserDetail>(context);
    f->TableAction = taEdit;
    f->setPasswordPanelVisible(false);
    // The uppercase administrator name is still recognised.
    f->edtName->setText(u"KEEPR"_s);
    f->show();
    EXPECT_FALSE(f->edtName->isEnabled());
    EXPECT_FALSE(f->chkEnabled->isEnabled());
    f->edtName->setText(u"wang5"_s);
    // FormActivate re-evaluates the locks from the current name, so a different name unlocks both
    // controls.
    f->FormActivate();
    EXPECT_TRUE(f->edtName->isEnabled());
    EXPECT_TRUE(f->chkEnabled->isEnabled());
}

TEST_F(UserDetailTest, ScreenshotOfANewUserFilledIn)
{
    auto f = newUserForm();
    fill(*f, u"wang5"_s, u"王五"_s, u"小王"_s, u"abc123"_s, u"abc123"_s);
    f->mmoRemark->setPlainText(u"负责前台接待与询价"_s);
    f->show();
    EXPECT_TRUE(testsupport::saveScreenshot(f.get(), u"users_detail"_s));
    EXPECT_EQ(f->windowTitle(), u"用户信息"_s);
    EXPECT_THAT(testsupport::shownTexts(f.get()),
                ::testing::IsSupersetOf({u"用户账户名："_s, u"wang5"_s, u"对应职员："_s, u"王五"_s, u"昵称："_s, u"小王"_s,
                                         u"启用此账户允许登录"_s, u"备注："_s, u"负责前台接待与询价"_s, u"登录密码："_s,
                                         u"确认密码："_s, u"密码不得少于6位，由数字和字母共同组成，字母不区分大小写。"_s,
                                         u"保存"_s, u"取消"_s}));
    // The enabled box is found by its caption; a new user starts enabled.
    EXPECT_TRUE(testsupport::findButtonByText(f.get(), u"启用此账户允许登录"_s)->isChecked()) << "a new user may log in";
    EXPECT_EQ(f->edtName->text(), u"wang5"_s);
    EXPECT_EQ(f->edtPassword->echoMode(), QLineEdit::Password) << "the password shows masked";
}

// ---- Password reset ----------------------------------------------------------------------------------------------

TEST_F(UsersFixture, PasswordResetChecksThenSendsTheTrimmedConfirmation)
{
    TFrmPasswordReset f(context);
    f.docEntry = u"D-9"_s;
    f.show();
    struct Row {
        QString pw, confirm, expected;
        QLineEdit* focus;
    };
    // The checks run in this order: the new password's length, then its letters and digits, then
    // the same two rules on the confirmation, and finally the match. A mismatch sends focus back
    // to the new password.
    const Row rows[] = {
        {u"ab1"_s, u"abc123"_s, u"密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。"_s, f.edtnew},
        {u"abcdef"_s, u"abc123"_s, u"密码必须含有数字和字母，字母不区分大小写。"_s, f.edtnew},
        {u"abc123"_s, u"12"_s, u"密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。"_s, f.edtconfirm},
        {u"abc123"_s, u"123456"_s, u"密码必须含有数字和字母，字母不区分大小写。"_s, f.edtconfirm},
        {u"abc123"_s, u"ABC123"_s, u"新密码两次录入不一致，请重新录入新密码。"_s, f.edtnew},
    };
    for (const Row& r : rows) {
        ui.clear();
        f.edtnew->setText(r.pw);
        f.edtconfirm->setText(r.confirm);
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        EXPECT_EQ(infoBoxes(), QStringList{standard(r.expected)}) << r.pw.toStdString() << "/" << r.confirm.toStdString();
        EXPECT_EQ(f.focusWidget(), r.focus);
    }
    // None of the refused rows sent a request.
    EXPECT_TRUE(net->getData.isEmpty());

    ui.clear();
    // The server's refusal gets its own message, and the dialog stays open.
    net->on(kBusiness, 6, failAnswer());
    f.edtnew->setText(u"abc123"_s);
    f.edtconfirm->setText(u"abc123"_s);
    QTest::mouseClick(f.btnSave, Qt::LeftButton);
    EXPECT_EQ(infoBoxes(), QStringList{info(u"重试密码失败，请稍后重试或者联系青枫鹿：400-613-2870"_s)});
    EXPECT_EQ(f.result(), 0);

    ui.clear();
    net->on(kBusiness, 6, okAnswer());
    QTest::mouseClick(f.btnSave, Qt::LeftButton);
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"已经成功重设密码！"_s)});
    EXPECT_EQ(f.result(), ui::modal::Ok);
    // The last request sends the confirmed password under the reset user's DocEntry.
    EXPECT_EQ(net->paramsOf(kBusiness, 6).last(), u"DataAction=6\r\nDocEntry=D-9\r\nPassword=abc123\r\nResultDataset=0\r\n"_s);
}

TEST_F(UsersFixture, PasswordResetScreenshotWithANewPasswordTyped)
{
    TFrmPasswordReset f(context);
    f.edtnew->setText(u"abc123"_s);
    f.show();
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"users_password_reset"_s));
    EXPECT_EQ(f.windowTitle(), u"重设密码"_s);
    // The visible texts, in the order the helper reports them, include the two-line hint.
    EXPECT_EQ(testsupport::shownTexts(&f),
              (QStringList{u"abc123"_s, u"1.密码不得少于6位\n2.必须含有数字和字母，字母不区分大小写。"_s, u"保存"_s, u"取消"_s,
                           u"新密码："_s, u"确认新密码："_s}));
    EXPECT_EQ(f.edtnew->echoMode(), QLineEdit::Password) << "the new password shows masked";
}

// ---- Personal settings -------------------------------------------------------------------------------------------

TEST_F(UsersFixture, OwnPasswordChecksBeforeSending)
{
    TFrmUserManagement f(context);
    f.showOnly(forms::IUserManagementForm::Page::Password);
    f.show();
    // Showing only the password page switches the stack to it and hides the input-method tab.
    EXPECT_EQ(f.pcMain->currentWidget(), f.tsPassword);
    EXPECT_FALSE(f.tabIme->isVisible());
    struct Row {
        QString old, pw, confirm, expected;
    };
    // The old password is compared locally with the session's password: blank asks for it, and
    // anything else that differs, long or short, is reported as wrong. A mismatch is
    // case-sensitive.
    const Row rows[] = {
        {u"  "_s, u"abc123"_s, u"abc123"_s, u"请输入原密码"_s},
        {u"ab1"_s, u"abc123"_s, u"abc123"_s, u"原密码输入错误。"_s},
        {u"old124"_s, u"abc123"_s, u"abc123"_s, u"原密码输入错误。"_s},
        {kPassword, u"abcdef"_s, u"abcdef"_s, u"密码必须含有数字和字母，字母不区分大小写。"_s},
        {kPassword, u"abc123"_s, u"Abc123"_s, u"新密码两次录入不一致，请重新录入新密码。"_s},
    };
    for (const Row& r : rows) {
        ui.clear();
        f.edtold->setText(r.old);
        f.edtnew->setText(r.pw);
        f.edtconfirm->setText(r.confirm);
        QTest::mouseClick(f.btnChangePw, Qt::LeftButton);
        EXPECT_EQ(infoBoxes(), QStringList{info(r.expected)}) << r.old.toStdString();
    }
    // No row reached the server.
    EXPECT_TRUE(net->getData.isEmpty());
}

TEST_F(UsersFixture, ARefusedChangeKeepsTheSessionPasswordAndASuccessfulOneReplacesIt)
{
    TFrmUserManagement f(context);
    f.showOnly(forms::IUserManagementForm::Page::Password);
    f.show();
    f.edtold->setText(kPassword);
    f.edtnew->setText(u"new456"_s);
    f.edtconfirm->setText(u"new456"_s);

    net->on(kBusiness, 6, failAnswer());
    QTest::mouseClick(f.btnChangePw, Qt::LeftButton);
    EXPECT_EQ(infoBoxes(), QStringList{info(u"密码修改失败，请稍后重试或者联系青枫鹿：400-613-2870"_s)});
    // One request carries both the new and the old password for the logged-in user.
    EXPECT_EQ(net->paramsOf(kBusiness, 6),
              QStringList{u"DataAction=6\r\nDocEntry="_s + kUserGuid +
                          u"\r\nPassword=new456\r\nOldPassword=old123\r\nResultDataset=0\r\n"_s});
    // A refused change leaves the session password as it was.
    EXPECT_EQ(remote->UserPw(), kPassword);
    EXPECT_EQ(f.result(), 0);

    // A later silent re-login still uses the password the server knows.
    net->answers[{kBusiness, 3}] = [this](const QString&) -> rpc::Value {
        return net->loginPasswords.isEmpty() ? rpc::Value(rpc::ErrorText{u"E0001"_s}) : okAnswer();
    };
    rpc::Value reply;
    remote->GetData(u"BusinessName;Params"_s, {kBusiness, u"DataAction=3\r\n"_s}, reply);
    // The re-login used the unchanged session password.
    EXPECT_EQ(net->loginPasswords, QStringList{kPassword});

    ui.clear();
    net->on(kBusiness, 6, okAnswer());
    QTest::mouseClick(f.btnChangePw, Qt::LeftButton);
    EXPECT_EQ(infoBoxes(), QStringList{info(u"密码修改成功！"_s)});
    EXPECT_EQ(f.result(), ui::modal::Ok);
    EXPECT_EQ(remote->UserPw(), u"new456"_s);  // the re-logins use the new password
}

TEST_F(UsersFixture, InputMethodChoice)
{
    TFrmUserManagement f(context);
    f.showOnly(forms::IUserManagementForm::Page::InputMethod);
    f.show();
    // With no input-method source set, only the default entry is offered.
    ASSERT_EQ(f.cbbime->count(), 1);
    EXPECT_EQ(f.cbbime->itemText(0), u"系统默认输入法"_s);
    EXPECT_EQ(f.cbbime->currentIndex(), 0);

    QTest::mouseClick(f.btnSaveIme, Qt::LeftButton);
    // The default entry is sent as an empty DefImeName.
    EXPECT_EQ(net->paramsOf(kBusiness, 8), QStringList{u"DataAction=8\r\nDefImeName=\r\nResultDataset=0\r\n"_s});
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"输入设置成功！"_s)});

    ui.clear();
    net->on(kBusiness, 8, failAnswer());
    QTest::mouseClick(f.btnSaveIme, Qt::LeftButton);
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"输入设置失败，请稍后重试或者联系青枫鹿：400-613-2870"_s)});

    ui.clear();
    // With no selection, the form asks for one and sends nothing.
    f.cbbime->setCurrentIndex(-1);
    QTest::mouseClick(f.btnSaveIme, Qt::LeftButton);
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"请选择您默认使用的输入法"_s)});
}

TEST_F(UsersFixture, InputMethodsOfTheSystemAreListedAfterTheDefault)
{
    // The source is read when the form is built and reset right after, so later forms see none
    // again.
    TFrmUserManagement::setInputMethodSource([] { return QStringList{u"拼音"_s, u"五笔"_s}; });
    TFrmUserManagement f(context);
    TFrmUserManagement::setInputMethodSource({});
    // Three entries: the default, then the two system methods.
    EXPECT_EQ(f.cbbime->count(), 3);
    f.cbbime->setCurrentIndex(2);
    f.show();
    QTest::mouseClick(f.btnSaveIme, Qt::LeftButton);
    // The chosen entry's text is sent as it is listed.
    EXPECT_EQ(net->paramsOf(kBusiness, 8), QStringList{u"DataAction=8\r\nDefImeName=五笔\r\nResultDataset=0\r\n"_s});
}

TEST_F(UsersFixture, PersonalSettingsScreenshotsOfBothPages)
{
    TFrmUserManagement f(context);
    f.show();
    // The form opens on the input-method page by default.
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"users_personal_ime"_s));
    EXPECT_EQ(f.windowTitle(), u"个人设置"_s);
    EXPECT_THAT(testsupport::shownTexts(&f),
                ::testing::IsSupersetOf({u"输入法设置"_s, u"登录密码修改"_s, u"默认输入法："_s, u"保存当前选定的输入法"_s,
                                         u"选择输入法后，将会在编辑时，自动切换到该输入法。"_s, u"关闭"_s}));
    f.showOnly(forms::IUserManagementForm::Page::Password);
    f.edtold->setText(u"old123"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"users_personal_password"_s));
    EXPECT_THAT(testsupport::shownTexts(&f),
                ::testing::IsSupersetOf({u"原密码："_s, u"old123"_s, u"新密码："_s, u"确认新密码："_s, u"修改密码"_s,
                                         u"密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。"_s,
                                         u"如因忘记原密码而无法修改密码，请联系您所在企业的青枫鹿系统管理员重置您的密码。"_s}));
    EXPECT_TRUE(f.edtold->isVisible());
    EXPECT_EQ(f.edtold->echoMode(), QLineEdit::Password) << "the old password shows masked";
}

TEST_F(UsersFixture, EveryPasswordFieldMasksWithStars)
{
    // The login shows "*"; so does every other place a password is typed, whatever the style's own mask.
    TFrmUserManagement personal(context);
    personal.showOnly(forms::IUserManagementForm::Page::Password);
    TFrmPasswordReset reset(context);
    TFrmUserDetail detail(context);
    detail.setPasswordPanelVisible(true);
    // Seven password fields across three forms, all checked the same way.
    const QList<QLineEdit*> fields = {personal.edtold, personal.edtnew,      personal.edtconfirm, reset.edtnew,
                                      reset.edtconfirm, detail.edtPassword, detail.edtPasswordC};
    for (QWidget* form : {static_cast<QWidget*>(&personal), static_cast<QWidget*>(&reset),
                          static_cast<QWidget*>(&detail)})
        form->show();
    for (QLineEdit* e : fields) {
        e->setText(u"abc123"_s);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << e->objectName().toStdString();
        // The mask character comes from the style hint and must be '*'.
        EXPECT_EQ(QChar(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e)), u'*')
            << e->objectName().toStdString();
        // Six typed characters show as six stars.
        EXPECT_EQ(e->displayText(), u"******"_s) << e->objectName().toStdString();
    }
}

// ---- User list -----------------------------------------------------------------------------------------------------

namespace {

// U-1 is the administrator account keepr, and U-3 is disabled; the tests below rely on both rows.
rpc::Table userRows()
{
    return table({u"DocEntry"_s, u"DocNum"_s, u"Name"_s, u"ShowName"_s, u"StaffName"_s, u"StaffID"_s, u"Enabled:b"_s,
                  u"Remark"_s},
                 {{u"U-1"_s, u"0001"_s, u"keepr"_s, u"管理员"_s, u"陈志明"_s, u"S-1"_s, true, u""_s},
                  {u"U-2"_s, u"0002"_s, u"lihua"_s, u"李华"_s, u"李华"_s, u"S-2"_s, true, u"采购"_s},
                  {u"U-3"_s, u"0003"_s, u"wang5"_s, u"小王"_s, u"王五"_s, u"S-3"_s, false, u"已离职"_s}});
}

}  // namespace

TEST_F(UsersFixture, UserListLoadsAndKeepsItsRowsAfterAFailedReload)
{
    net->on(kBusiness, 3, okAnswer({userRows()}));
    TFrmUserInfoManage f(context);
    // The tester checks the model's consistency through every reload below and fails fatally.
    QAbstractItemModelTester tester(f.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.refreshList();
    // The list query is scoped to the session's company id.
    EXPECT_EQ(net->paramsOf(kBusiness, 3), QStringList{u"DataAction=3\r\nCorpGUID="_s + kCorpGuid + u"\r\nResultDataset=1\r\n"_s});
    ASSERT_EQ(f.kbmtblManage->recordCount(), 3);
    // DocNum is loaded but hidden; column 1 is headed with the login name.
    EXPECT_TRUE(f.grdManage->isColumnHidden(f.model->columnOfField(u"DocNum")));
    EXPECT_EQ(f.model->headerData(1, Qt::Horizontal).toString(), u"登录用户名"_s);

    net->on(kBusiness, 3, failAnswer());
    f.refreshList();
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s)});
    // A failed reload keeps the earlier rows, and the refresh action stays usable.
    EXPECT_EQ(f.kbmtblManage->recordCount(), 3);
    EXPECT_TRUE(f.actRefresh->isEnabled());

    // An empty answer does clear the list.
    net->on(kBusiness, 3, okAnswer({table({u"DocEntry"_s}, {})}));
    f.refreshList();
    EXPECT_EQ(f.kbmtblManage->recordCount(), 0);
    // With no current row, delete and edit open nothing.
    f.pmDelete->trigger();  // nothing to delete
    f.actEdit->trigger();
    EXPECT_TRUE(ui.dialogsRun.isEmpty());
}

TEST_F(UsersFixture, DeletingAsksRefusesTheAdministratorAndDropsTheRowOnSuccess)
{
    net->on(kBusiness, 3, okAnswer({userRows()}));
    TFrmUserInfoManage f(context);
    f.refreshList();
    ui.clear();

    f.pmDelete->trigger();  // on keepr
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"不能删除管理员帐号！"_s)});

    f.kbmtblManage->locate(u"DocEntry", u"U-2"_s);
    ui.clear();
    // The queued answer declines the confirmation, so no delete request (action 5) is sent.
    ui.answers = {ui::No};
    f.pmDelete->trigger();
    // A question box is recorded as title|text.
    EXPECT_EQ(infoBoxes(), QStringList{u"信息|是否确定删除该用户信息？"_s});
    EXPECT_TRUE(net->paramsOf(kBusiness, 5).isEmpty());

    ui.clear();
    net->on(kBusiness, 5, failAnswer());
    f.pmDelete->trigger();
    EXPECT_EQ(infoBoxes(), (QStringList{u"信息|是否确定删除该用户信息？"_s, info(u"删除失败，请稍后重试或者联系青枫鹿：400-613-2870"_s)}));
    // A refused delete keeps all three rows and leaves delete enabled.
    EXPECT_EQ(f.kbmtblManage->recordCount(), 3);
    EXPECT_TRUE(f.pmDelete->isEnabled());

    ui.clear();
    net->on(kBusiness, 5, okAnswer());
    f.pmDelete->trigger();
    EXPECT_EQ(net->paramsOf(kBusiness, 5).last(), u"DataAction=5\r\nDocEntry=U-2\r\nResultDataset=0\r\n"_s);
    // A successful delete drops only U-2's row.
    EXPECT_EQ(f.kbmtblManage->recordCount(), 2);
    EXPECT_FALSE(f.kbmtblManage->locate(u"DocEntry", u"U-2"_s));
}

TEST_F(UsersFixture, EditAndResetOpenTheirFormsOnTheCurrentRow)
{
    net->on(kBusiness, 3, okAnswer({userRows()}));
    TFrmUserInfoManage f(context);
    f.refreshList();
    f.kbmtblManage->locate(u"DocEntry", u"U-3"_s);
    QString seenName, seenStaff, seenId, seenKey;
    bool enabled = true, pwVisible = true;
    // Captures what each modal form receives, then cancels it instead of showing it.
    ui.dialogHandler = [&](QDialog* d) {
        if (auto* detail = qobject_cast<TFrmUserDetail*>(d)) {
            seenName = detail->edtName->text();
            seenStaff = detail->btndtStaff->text();
            seenKey = detail->Frgnkey;
            seenId = detail->DocEntry;
            enabled = detail->chkEnabled->isChecked();
            pwVisible = detail->passwordPanelVisible();
        } else if (auto* reset = qobject_cast<TFrmPasswordReset*>(d)) {
            seenId = reset->docEntry;
        }
        return ui::modal::Cancel;
    };
    f.actEdit->trigger();
    EXPECT_EQ(seenName, u"wang5"_s);
    EXPECT_EQ(seenStaff, u"王五"_s);
    EXPECT_EQ(seenKey, u"S-3"_s);
    EXPECT_EQ(seenId, u"U-3"_s);
    EXPECT_FALSE(enabled);
    // Editing a user hides the password panel, and the enabled box reflects U-3's false flag.
    EXPECT_FALSE(pwVisible);
    seenId.clear();
    f.actReset->trigger();
    // The reset form gets the current row's DocEntry.
    EXPECT_EQ(seenId, u"U-3"_s);
    EXPECT_EQ(net->paramsOf(kBusiness, 3).size(), 1) << "a cancelled form does not reload the list";
}

TEST_F(UsersFixture, UserListScreenshotWithTheCompanysUsers)
{
    net->on(kBusiness, 3, okAnswer({userRows()}));
    TFrmUserInfoManage f(context);
    f.refreshList();
    f.show();
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"users_list"_s));
    EXPECT_EQ(f.windowTitle(), u"用户信息管理"_s);
    EXPECT_EQ(testsupport::shownTexts(&f),
              (QStringList{u"刷新列表"_s, u"新增用户"_s, u"修改用户"_s, u"重设密码"_s, u"关闭"_s}));
    // The row count is compared with the answer itself, so a change to userRows stays covered.
    EXPECT_EQ(f.kbmtblManage->recordCount(), userRows().rows.size()) << "every user of the answer is listed";
    EXPECT_TRUE(ui.messages.isEmpty());
}

// ---- Registration --------------------------------------------------------------------------------------------------

TEST_F(UsersFixture, TheMainWindowReachesTheFormsThroughTheRegistry)
{
    forms::FormRegistry registry;
    registerUserForms(registry);
    // Each of the four entries must exist, be runnable, and come from the frame provider only.
    for (const QString& id : {u"LoginUsers"_s, u"ChangePassword"_s, u"InputMethodSettings"_s, u"RightsAdmin"_s}) {
        const forms::EntryDefinition* entry = registry.entries.find(id);
        ASSERT_NE(entry, nullptr) << id.toStdString();
        EXPECT_TRUE(entry->run) << id.toStdString();
        EXPECT_EQ(registry.entries.providersOf(id), QStringList{u"frame"_s});
    }
    ASSERT_TRUE(registry.listForms.has(QStringLiteral("RightsAdmin")));
    // make returns a bare widget, and the cast checks that it is the rights form.
    QWidget* rights = registry.listForms.find(QStringLiteral("RightsAdmin"))->make(context);
    ASSERT_NE(qobject_cast<TFrmRightSet*>(rights), nullptr);
    EXPECT_EQ(rights->windowTitle(), u"权限管理"_s);
    EXPECT_TRUE(rights->testAttribute(Qt::WA_DeleteOnClose)) << "an MDI child frees itself when closed";
    // The test deletes it itself; WA_DeleteOnClose acts only when the window is closed.
    delete rights;
}
