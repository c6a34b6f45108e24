// Enter on a focused push button clicks it once, on any dialog: not the dialog's default button as well, not the
// form's Enter-as-Tab, and not again while the key is held.

#include "frame/uBase.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A dialog as our forms make them: a field whose Enter moves on, a button that does not take Enter as a default
// would, and a default button.
struct EnterKeyDialog {
    QDialog dialog;
    QLineEdit* field = new QLineEdit(&dialog);
    QPushButton* search = new QPushButton(QStringLiteral("搜索"), &dialog);
    QPushButton* ok = new QPushButton(QStringLiteral("确定"), &dialog);
    EnterAsTab enterAsTab;

    EnterKeyDialog()
    {
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(field);
        column->addWidget(search);
        column->addWidget(ok);
        search->setAutoDefault(false);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        enterAsTab.bind(field);
        enterAsTab.bind(search);  // a form that binds every control of a panel
    }
};

}  // namespace

TEST(ButtonEnterKey, EnterOnTheFocusedButtonClicksItOnce)
{
    EnterKeyDialog d;
    ASSERT_TRUE(testsupport::showActive(&d.dialog));
    QSignalSpy searched(d.search, &QPushButton::clicked);
    QSignalSpy accepted(&d.dialog, &QDialog::accepted);

    d.field->setFocus();
    EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Return), d.search) << "Enter in the field moves on";
    EXPECT_EQ(searched.count(), 0);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        searched.clear();
        EXPECT_EQ(testsupport::pressOnFocus(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier), d.search);
        EXPECT_EQ(searched.count(), 1);
        EXPECT_EQ(accepted.count(), 0) << "the default button is not clicked as well";
        EXPECT_TRUE(d.dialog.isVisible());
    }

    // Held down: the repeats click nothing more.
    searched.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), false);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(d.search, &press);
    QApplication::sendEvent(d.search, &repeat);
    QApplication::sendEvent(d.search, &repeat);
    EXPECT_EQ(searched.count(), 1);

    // Shift+Enter and Ctrl+Enter are not the button's.
    searched.clear();
    QTest::keyClick(d.search, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(searched.count(), 0);

    // The default button itself, focused, is clicked once.
    d.ok->setFocus();
    testsupport::pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
}

TEST(ButtonEnterKey, AButtonWithAMenuOpensIt)
{
    EnterKeyDialog d;
    ASSERT_TRUE(testsupport::showActive(&d.dialog));
    QSignalSpy accepted(&d.dialog, &QDialog::accepted);
    QMenu menu;
    menu.addAction(QStringLiteral("全部"));
    d.search->setMenu(&menu);
    d.search->setFocus();
    QTimer::singleShot(0, &menu, [&] { menu.close(); });
    bool shown = false;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] { shown = true; });
    testsupport::pressOnFocus(Qt::Key_Return);
    EXPECT_TRUE(shown);
    EXPECT_EQ(accepted.count(), 0);
}

TEST(DesktopKeys, TabLeavesAMemo)
{
    QDialog dialog;
    auto* memo = new QPlainTextEdit(&dialog);
    auto* next = new QLineEdit(&dialog);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(memo);
    column->addWidget(next);
    ASSERT_TRUE(testsupport::showActive(&dialog));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("left at the door"));
    EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab), next);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("left at the door"));
}
