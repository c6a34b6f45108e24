// The pick button beside the record dialogs' picker fields: a Tab stop right after its field that Space and Enter
// click, and the Right arrow key in the field clicks it too; in a field the user types in, the Right arrow clicks
// it only at the end of the text, so it still moves the cursor elsewhere.

#include "forms/FormWidgets.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A field with its pick button, between two other fields, the button made last as the forms make it.
struct PickRow {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    QLineEdit* field = new QLineEdit(&window);
    QLineEdit* after = new QLineEdit(&window);
    QToolButton* button = nullptr;
    int picks = 0;

    explicit PickRow(bool readOnly)
    {
        field->setText(QStringLiteral("张三"));
        field->setReadOnly(readOnly);
        button = forms::pickButton(field, QStringLiteral("btnPick"), QIcon(), QStringLiteral("选择员工"));
        QObject::connect(button, &QToolButton::clicked, &window, [this] { ++picks; });
        auto* row = new QHBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(field), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(after)})
            row->addWidget(w);
    }
};

struct PickKeyCase {
    const char* name;
    bool readOnly;
    int cursor;  // where the cursor stands in "张三" before the key
    Qt::Key key;
    int picks;
};

class PickButtonKeys : public ::testing::TestWithParam<PickKeyCase> {};

TEST_P(PickButtonKeys, KeyInTheFieldClicksTheButton)
{
    const PickKeyCase& c = GetParam();
    PickRow row(c.readOnly);
    ASSERT_TRUE(testsupport::showActive(&row.window));
    row.field->setFocus();
    row.field->setCursorPosition(c.cursor);
    testsupport::pressOnFocus(c.key);
    EXPECT_EQ(row.picks, c.picks);
    if (c.picks == 0 && c.key == Qt::Key_Right) {
        EXPECT_EQ(row.field->cursorPosition(), c.cursor + 1);  // the key moved the cursor as usual
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PickButtonKeys,
                         ::testing::Values(PickKeyCase{"RightAtTheEnd", false, 2, Qt::Key_Right, 1},
                                           PickKeyCase{"RightInsideTheText", false, 0, Qt::Key_Right, 0},
                                           PickKeyCase{"RightAnywhereReadOnly", true, 0, Qt::Key_Right, 1},
                                           PickKeyCase{"LeftNever", true, 2, Qt::Key_Left, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab reaches the button right after the field (or right after the field before it, when the field is read-only
// and no Tab stop), and Space and Enter on it pick.
TEST(PickButton, IsTheTabStopAfterItsFieldAndSpaceAndEnterClickIt)
{
    for (const bool readOnly : {false, true}) {
        PickRow row(readOnly);
        ASSERT_TRUE(testsupport::showActive(&row.window));
        const QStringList expected = readOnly ? QStringList{QString(), QStringLiteral("btnPick"), QString()}
                                              : QStringList{QString(), QString(), QStringLiteral("btnPick"), QString()};
        row.before->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops{row.before};
        while (stops.size() < expected.size())
            stops << testsupport::pressOnFocus(Qt::Key_Tab);
        EXPECT_EQ(stops.last(), row.after) << "read-only " << readOnly;
        EXPECT_EQ(stops.at(stops.size() - 2), row.button) << "read-only " << readOnly;
        row.button->setFocus(Qt::TabFocusReason);
        testsupport::pressOnFocus(Qt::Key_Space);
        testsupport::pressOnFocus(Qt::Key_Return);
        EXPECT_EQ(row.picks, 2);
        EXPECT_EQ(QApplication::focusWidget(), row.button);
    }
}

}  // namespace
