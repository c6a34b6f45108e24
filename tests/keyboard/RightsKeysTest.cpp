// 权限管理 by keyboard alone, against the server's demo company: its commands are Tab stops beside the user list
// and the rights tree, so a right is given and taken away without the mouse.

#include "frame/uRightSet.h"
#include "remote/Rights.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::pressOnFocus;
using testsupport::tabTo;

TEST(RightsByKeys, ARightIsGivenAndSavedByKeysAlone)
{
    testsupport::LoggedInClient client;
    client.srv.options().demo = true;
    ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
    TFrmRightSet form(client.context);
    form.resize(900, 600);
    ASSERT_GE(form.kUserList->recordCount(), 1);
    ASSERT_FALSE(form.treeUser().isEmpty());
    ASSERT_TRUE(testsupport::showActive(&form));
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&form));

    const QString user = form.treeUser();
    const auto held = [&] {
        return client.srv.count(u"UserRights"_s, u"UserGUID = ? AND RightID = ?"_s, {user, rights::userManage});
    };
    const int before = held();
    QTreeWidgetItem* target = form.itemOf(rights::userManage, 1);
    ASSERT_NE(target, nullptr);

    // "编辑权限" reached by Tab and pressed with Enter.
    form.grdUser->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo(form.barRights->widgetForAction(form.btnEdit))) << testsupport::focusName().toStdString();
    pressOnFocus(Qt::Key_Return);
    ASSERT_TRUE(form.editing());

    // The right found with the arrows in the tree and ticked with Space.
    ASSERT_TRUE(tabTo(form.lstCur));
    form.lstCur->setCurrentItem(form.lstCur->topLevelItem(0));
    for (int i = 0; i < 200 && form.lstCur->currentItem() != target; ++i)
        pressOnFocus(Qt::Key_Down);
    ASSERT_EQ(form.lstCur->currentItem(), target);
    pressOnFocus(Qt::Key_Space);
    EXPECT_TRUE(testsupport::saveScreenshot(&form, u"keys-rights-editing"_s));

    // "保存权限" reached by Tab as well; the change is stored for the user.
    ASSERT_TRUE(tabTo(form.barRights->widgetForAction(form.btnSave))) << testsupport::focusName().toStdString();
    pressOnFocus(Qt::Key_Return);
    EXPECT_FALSE(form.editing());
    EXPECT_EQ(client.ui.texts(), QStringList{u"权限保存成功！"_s});
    EXPECT_EQ(held(), 1 - before);
}
