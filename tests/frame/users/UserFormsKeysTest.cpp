// The user forms by keyboard: Enter after each entry leads to the form's button, and Enter on the button runs it once.

#include "tests/frame/users/UsersFixture.h"

#include "frame/uPasswordReset.h"
#include "frame/uUserManagement.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace userstest;
using namespace userforms;
using testsupport::pressOnFocus;

TEST_F(UsersFixture, PasswordResetIsSavedByKeyboardAlone)
{
    net->on(kBusiness, 6, okAnswer());
    TFrmPasswordReset f(context);
    f.docEntry = u"D-9"_s;
    ASSERT_TRUE(testsupport::showActive(&f));
    f.edtnew->setFocus();
    QTest::keyClicks(f.edtnew, u"abc123"_s);
    EXPECT_EQ(pressOnFocus(Qt::Key_Return), f.edtconfirm);
    QTest::keyClicks(f.edtconfirm, u"abc123"_s);
    EXPECT_EQ(pressOnFocus(Qt::Key_Return), f.btnSave);
    EXPECT_TRUE(net->paramsOf(kBusiness, 6).isEmpty());

    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(net->paramsOf(kBusiness, 6), QStringList{u"DataAction=6\r\nDocEntry=D-9\r\nPassword=abc123\r\nResultDataset=0\r\n"_s});
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"已经成功重设密码！"_s)});
    EXPECT_EQ(f.result(), ui::modal::Ok);
}

TEST_F(UsersFixture, PasswordResetTabFollowsTheLayout)
{
    TFrmPasswordReset f(context);
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&f));
}

// The password and input-method fields take letters and digits only, yet the keys that type nothing are theirs as in
// every field: Delete deletes, and Escape closes the dialog as it does from any other control.
TEST_F(UsersFixture, TheKeysThatTypeNothingWorkInTheSettingsFields)
{
    for (const auto page : {TFrmUserManagement::Page::Password, TFrmUserManagement::Page::InputMethod}) {
        SCOPED_TRACE(page == TFrmUserManagement::Page::Password ? "登录密码修改" : "输入法设置");
        TFrmUserManagement f(context);
        f.showOnly(page);
        ASSERT_TRUE(testsupport::showActive(&f));
        QWidget* field = page == TFrmUserManagement::Page::Password ? static_cast<QWidget*>(f.edtold) : f.cbbime;
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field);
        if (page == TFrmUserManagement::Page::Password) {
            QTest::keyClicks(f.edtold, u"abc1 "_s);
            EXPECT_EQ(f.edtold->text(), u"abc1"_s) << "a space is refused";
            pressOnFocus(Qt::Key_Home);
            pressOnFocus(Qt::Key_Delete);
            EXPECT_EQ(f.edtold->text(), u"bc1"_s);
        }
        ui.beeps = 0;
        pressOnFocus(Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(ui.beeps, 0);
    }
}
