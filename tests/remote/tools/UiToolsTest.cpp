// ShowInfoBox and ActivateMDIChild.
#include "MdiForms.h"
#include "remote/uTools.h"
#include "tests/support/FakeUiServices.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

TEST(ShowInfoBox, InformationBoxCaptionedTip)
{
    // The fake services record each message box instead of showing it, so its text, caption, icon
    // and buttons can be checked.
    testsupport::FakeUiServices fake;
    ShowInfoBox(fake, QStringLiteral("保存成功！"));
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("保存成功！"));
    EXPECT_EQ(fake.messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(fake.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(fake.messages[0].buttons, int(ui::Ok));
}

namespace {

class ActivateMdiChildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(800, 600);
        // The area is shown so its sub-windows are visible and can be activated and stacked.
        area.show();
    }

    template <typename Form>
    QMdiSubWindow* open()
    {
        // The area takes ownership of the new form. Each form opened becomes the active, frontmost
        // one.
        QMdiSubWindow* sub = area.addSubWindow(new Form);
        sub->show();
        area.setActiveSubWindow(sub);
        return sub;
    }

    QMdiArea area;
};

} // namespace

TEST_F(ActivateMdiChildTest, NoInstanceAnswersFalse)
{
    // With no matching form, the answer is false and the active window stays the same. A null area
    // also answers false.
    EXPECT_FALSE(ActivateMDIChild<TestListForm>(&area));
    QMdiSubWindow* other = open<TestOtherForm>();
    EXPECT_FALSE(ActivateMDIChild<TestListForm>(&area));
    EXPECT_EQ(area.activeSubWindow(), other);
    EXPECT_FALSE(ActivateMDIChild<TestListForm>(nullptr));
}

TEST_F(ActivateMdiChildTest, BringsTheOpenInstanceToTheFront)
{
    QMdiSubWindow* list = open<TestListForm>();
    QMdiSubWindow* other = open<TestOtherForm>();
    ASSERT_EQ(area.activeSubWindow(), other);
    EXPECT_TRUE(ActivateMDIChild<TestListForm>(&area));
    EXPECT_EQ(area.activeSubWindow(), list);
    // StackingOrder lists windows from back to front, so the last entry is the frontmost.
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), list);
}

TEST_F(ActivateMdiChildTest, ASubclassCountsAndTheFrontmostMatchEndsInFront)
{
    QMdiSubWindow* derived = open<TestDerivedListForm>();
    QMdiSubWindow* list = open<TestListForm>();
    open<TestOtherForm>();
    // The metaobject overload also matches subclasses. The unrelated form drops to the back, at
    // position 0.
    EXPECT_TRUE(ActivateMDIChild(&area, TestListForm::staticMetaObject));
    // Both were raised; the one that was in front of the other stays in front.
    EXPECT_EQ(area.activeSubWindow(), list);
    const QList<QMdiSubWindow*> order = area.subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order[1], derived);
    EXPECT_EQ(order[2], list);

    // Only the subclass was asked for: the base-class form does not count.
    EXPECT_TRUE(ActivateMDIChild<TestDerivedListForm>(&area));
    EXPECT_EQ(area.activeSubWindow(), derived);
}
