// The pick icon of the record dialogs' picker fields: the icon and the Right arrow key open the picker; in a field
// the user types in, the Right arrow opens it only at the end of the text, so it still moves the cursor elsewhere.

#include "company/accounts/RecordWidgets.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct PickKeyCase {
    const char* name;
    bool readOnly;
    int cursor;  // where the cursor stands in "张三" before the key
    Qt::Key key;
    int picks;
};

class CompanyPickAction : public ::testing::TestWithParam<PickKeyCase> {};

TEST_P(CompanyPickAction, KeyOpensThePicker)
{
    const PickKeyCase& c = GetParam();
    QLineEdit edit;
    edit.setText(QStringLiteral("张三"));
    edit.setReadOnly(c.readOnly);
    int picks = 0;
    accounts::addPickAction(&edit, [&picks] { ++picks; });
    edit.setCursorPosition(c.cursor);
    QTest::keyClick(&edit, c.key);
    EXPECT_EQ(picks, c.picks);
    if (c.picks == 0 && c.key == Qt::Key_Right) {
        EXPECT_EQ(edit.cursorPosition(), c.cursor + 1);  // the key moved the cursor as usual
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CompanyPickAction,
                         ::testing::Values(PickKeyCase{"RightAtTheEnd", false, 2, Qt::Key_Right, 1},
                                           PickKeyCase{"RightInsideTheText", false, 0, Qt::Key_Right, 0},
                                           PickKeyCase{"RightAnywhereReadOnly", true, 0, Qt::Key_Right, 1},
                                           PickKeyCase{"LeftNever", true, 2, Qt::Key_Left, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompanyPickIcon, TriggeringTheIconOpensThePicker)
{
    QLineEdit edit;
    int picks = 0;
    QAction* icon = accounts::addPickAction(&edit, [&picks] { ++picks; });
    ASSERT_TRUE(edit.actions().contains(icon));
    icon->trigger();
    EXPECT_EQ(picks, 1);
}

}  // namespace
