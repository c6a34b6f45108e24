// The user forms by keyboard: Enter after each entry leads to the form's button, and Enter on the button runs it once.

#include "tests/frame/users/UsersFixture.h"

#include "frame/uPasswordReset.h"
#include "tests/support/KeyboardWalk.h"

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
