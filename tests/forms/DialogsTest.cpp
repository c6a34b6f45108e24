// Modal dialogs run through the UI services with a typed input and result, and the guards of calls that may
// outlive their form.

#include "forms/Dialogs.h"
#include "remote/AppContext.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A record dialog in small: the name to edit in, the name as accepted out; an id the record cannot be loaded for.
class NameDialog : public QDialog {
public:
    using Input = QString;
    using Result = QString;

    // Every construction counts into made and every destruction into freed; the tests compare the
    // two to show each dialog is freed exactly once.
    NameDialog(AppContext&, QWidget* parent) : QDialog(parent), edit(new QLineEdit(this))
    {
        setObjectName(u"NameDialog"_s);
        ++made;
    }
    ~NameDialog() override { ++freed; }

    // setInput refuses one name by returning false, which stands for a record that cannot be
    // loaded. output() trims spaces, so " 李师傅 " comes back as "李师傅".
    bool setInput(const QString& name)
    {
        edit->setText(name);
        return name != u"缺失"_s;
    }
    QString output() const { return edit->text().trimmed(); }

    QLineEdit* edit;
    static inline int made = 0;
    static inline int freed = 0;
};

// The fake services run dialogHandler in place of a user and list the object names of the dialogs
// shown in dialogsRun. The form is held in a unique_ptr so a test can delete it mid-call, and
// SetUp resets the counters because statics are shared across tests.
struct DialogsFixture : ::testing::Test {
    testsupport::FakeUiServices services;
    AppContext context;
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();

    void SetUp() override { NameDialog::made = NameDialog::freed = 0; }
};

using RunModal = DialogsFixture;

// The handler checks that the input reached the edit and that the form is the dialog's parent,
// then edits the text and accepts. runModal answers the trimmed output and leaves no NameDialog
// under the form.
TEST_F(RunModal, AnAcceptedDialogAnswersItsResultAndIsFreed)
{
    services.dialogHandler = [this](QDialog* d) {
        auto* dialog = static_cast<NameDialog*>(d);
        EXPECT_EQ(dialog->edit->text(), u"张师傅"_s);
        EXPECT_EQ(dialog->parentWidget(), form.get());
        dialog->edit->setText(u" 李师傅 "_s);
        return int(QDialog::Accepted);
    };
    const std::optional<QString> name = forms::runModal<NameDialog>(services, context, form.get(), u"张师傅"_s);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, u"李师傅"_s);
    EXPECT_EQ(services.dialogsRun, QList<QString>{u"NameDialog"_s});
    EXPECT_EQ(NameDialog::freed, 1);
    EXPECT_TRUE(form->findChildren<NameDialog*>().isEmpty());
}

TEST_F(RunModal, ACancelledDialogAnswersNothing)
{
    services.dialogHandler = [](QDialog*) { return int(QDialog::Rejected); };
    EXPECT_FALSE(forms::runModal<NameDialog>(services, context, form.get(), u"张师傅"_s).has_value());
    EXPECT_EQ(NameDialog::freed, 1);
}

// When setInput refuses, the dialog is made and freed but never shown, so dialogsRun stays empty.
TEST_F(RunModal, ADialogWhoseRecordCannotBeLoadedIsNotShown)
{
    services.dialogHandler = [](QDialog*) { return int(QDialog::Accepted); };
    EXPECT_FALSE(forms::runModal<NameDialog>(services, context, form.get(), u"缺失"_s).has_value());
    EXPECT_TRUE(services.dialogsRun.isEmpty());
    EXPECT_EQ(NameDialog::made, 1);
    EXPECT_EQ(NameDialog::freed, 1);
}

// The form is closed while its dialog is up (a reply or a timer closed it): the dialog went with it, nothing is
// answered and nothing is freed twice.
TEST_F(RunModal, TheFormClosedWhileItsDialogIsUpAnswersNothing)
{
    // The handler deletes the form while the dialog is up, which also takes down the dialog
    // parented to it. runModal answers nothing, and freed stays 1, so the dialog is not deleted a
    // second time.
    services.dialogHandler = [this](QDialog*) {
        form.reset();
        return int(QDialog::Accepted);
    };
    EXPECT_FALSE(forms::runModal<NameDialog>(services, context, form.get(), u"张师傅"_s).has_value());
    EXPECT_EQ(NameDialog::made, 1);
    EXPECT_EQ(NameDialog::freed, 1);
}

// runModalWith takes a prepare step instead of an input; the handler already sees the text that
// step set.
TEST_F(RunModal, APrepareStepRunsBeforeTheDialogShows)
{
    services.dialogHandler = [](QDialog* d) {
        EXPECT_EQ(static_cast<NameDialog*>(d)->edit->text(), u"王师傅"_s);
        return int(QDialog::Accepted);
    };
    const auto name = forms::runModalWith<NameDialog>(services, context, form.get(),
                                                      [](NameDialog& d) { d.edit->setText(u"王师傅"_s); });
    EXPECT_EQ(name, std::optional<QString>(u"王师傅"_s));
}

using LateCalls = DialogsFixture;

// guarded forwards its arguments only while the form exists; after reset, later(5) is dropped and
// runs stays 2.
TEST_F(LateCalls, AGuardedCallbackRunsOnlyWhileItsFormIsThere)
{
    int runs = 0;
    auto later = forms::guarded(form.get(), [&runs](int step) { runs += step; });
    later(2);
    EXPECT_EQ(runs, 2);
    form.reset();
    later(5);
    EXPECT_EQ(runs, 2);
}

// The zero-delay timer only fires inside processEvents, after the form is gone, so the lambda
// never touches the deleted widget.
TEST_F(LateCalls, AGuardedTimerAfterTheFormClosedDoesNothing)
{
    bool ran = false;
    QWidget* shown = form.get();
    QTimer::singleShot(0, forms::guarded(shown, [&ran, shown] {
        ran = true;
        shown->setWindowTitle(u"已关闭"_s);
    }));
    form.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// unlessClosed answers the callable's result only if the form still exists once the call returns;
// here the call itself deletes the form, so the 7 is dropped.
TEST_F(LateCalls, AnAnswerIsDroppedWhenItsFormClosedMeanwhile)
{
    const auto kept = forms::unlessClosed(form.get(), [] { return std::optional<int>(7); });
    EXPECT_EQ(kept, std::optional<int>(7));
    const auto dropped = forms::unlessClosed(form.get(), [this] {
        form.reset();
        return std::optional<int>(7);
    });
    EXPECT_FALSE(dropped.has_value());
}

// DisabledWhile disables the button while it lives and enables it again when it goes out of scope.
// keep() leaves the button disabled, and a button deleted meanwhile is not touched; the QPointer
// shows it is gone.
TEST_F(LateCalls, AButtonIsDisabledWhileACallWaitsAndEnabledAfterUnlessItWent)
{
    auto* save = new QPushButton(u"保存"_s, form.get());
    {
        const forms::DisabledWhile<QPushButton> busy(save);
        EXPECT_FALSE(save->isEnabled());
    }
    EXPECT_TRUE(save->isEnabled());
    {
        forms::DisabledWhile<QPushButton> busy(save);
        busy.keep();
    }
    EXPECT_FALSE(save->isEnabled());
    save->setEnabled(true);
    const QPointer<QPushButton> watched(save);
    {
        const forms::DisabledWhile<QPushButton> busy(save);
        form.reset();  // the form and its button closed while the call waited: the guard leaves it alone
    }
    EXPECT_TRUE(watched.isNull());
}

// Pressed by keyboard, a button that is off while it works has the focus again afterwards, where the next Enter
// presses it again, unless the work put the focus somewhere itself.
TEST(DisabledWhileFocus, AButtonThatIsOffWhileItWorksHasTheFocusAgainAfterwards)
{
    // After Return presses save, disabling save moves the focus on to quit. Once the work ends,
    // the focus goes back to save unless the work moved it to the edit itself; in that first case
    // a second Return presses save again.
    for (const bool workPlacesFocus : {false, true}) {
        SCOPED_TRACE(workPlacesFocus ? "the work places the focus" : "the work leaves the focus alone");
        QDialog window;
        auto* edit = new QLineEdit(&window);
        auto* save = new QPushButton(u"保存"_s, &window);
        auto* quit = new QPushButton(u"退出"_s, &window);
        auto* row = new QHBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(save), static_cast<QWidget*>(quit)})
            row->addWidget(w);
        QStringList pressed;
        QWidget* focusWhileOff = nullptr;
        QObject::connect(save, &QPushButton::clicked, &window, [&] {
            const auto busy = forms::disabledWhile(save);
            focusWhileOff = QApplication::focusWidget();
            pressed << u"保存"_s;
            if (workPlacesFocus)
                edit->setFocus();
        });
        QObject::connect(quit, &QPushButton::clicked, &window, [&] { pressed << u"退出"_s; });
        ASSERT_TRUE(testsupport::showActive(&window));
        save->setFocus();

        testsupport::pressOnFocus(Qt::Key_Return);
        EXPECT_EQ(focusWhileOff, quit) << "while the button is off, Qt has handed the focus on";
        EXPECT_EQ(QApplication::focusWidget(), workPlacesFocus ? static_cast<QWidget*>(edit) : static_cast<QWidget*>(save));
        if (!workPlacesFocus) {
            testsupport::pressOnFocus(Qt::Key_Return);
            EXPECT_EQ(pressed, (QStringList{u"保存"_s, u"保存"_s}));
        }
    }
}

}  // namespace
