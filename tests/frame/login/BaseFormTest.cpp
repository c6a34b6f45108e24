// The base of the business forms: Enter as Tab in bound fields, lookup by name, who frees the form on close.

#include "frame/uBase.h"
#include "tests/remote/FakeRemote.h"
#include "tests/support/ClientFixture.h"

#include "tests/support/DialogDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A list form with three fields and a save button, like the descendants build them.
class SampleForm : public TFrmBase {
public:
    // Only edtName is bound to Enter-as-Tab, so edtFree serves as the unbound field. The save
    // button is the default, so a Return that got through would accept the dialog. FormCreate is
    // called last, once every child exists.
    explicit SampleForm(AppContext& context, bool dialog = false)
        : TFrmBase(context)
    {
        // Dialog style leaves the form without delete-on-close, as the test of a closed dialog
        // checks.
        if (dialog)
            setFormStyle(FormStyle::Dialog);
        edtName = new QLineEdit(this);
        edtName->setObjectName(QStringLiteral("edtName"));
        edtFree = new QLineEdit(this);
        edtFree->setObjectName(QStringLiteral("edtFree"));
        edtPw = new QLineEdit(this);
        edtPw->setObjectName(QStringLiteral("edtPw"));
        edtPw->setEchoMode(QLineEdit::Password);
        btnSave = new QPushButton(QStringLiteral("保存"), this);
        btnSave->setObjectName(QStringLiteral("btnSave"));
        btnSave->setDefault(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edtName);
        layout->addWidget(edtFree);
        layout->addWidget(edtPw);
        layout->addWidget(btnSave);
        bindEnterAsTab(edtName);
        FormCreate();
    }
    using TFrmBase::setFormStyle;

    QLineEdit* edtName;
    QLineEdit* edtFree;
    QLineEdit* edtPw;
    QPushButton* btnSave;
};

// A dialog whose fields report to its own slots, as the quantity dialogs' do; a report that comes once the form's
// own destructor has run says so.
class ReportingForm : public TFrmBase {
public:
    // heard is held by reference, so the caller's list must outlive the form.
    ReportingForm(AppContext& context, QStringList& heard) : TFrmBase(context), m_heard(heard)
    {
        setFormStyle(FormStyle::Dialog);
        spnCount = new QSpinBox(this);
        spnCount->setRange(0, 99);
        spnCount->setKeyboardTracking(false);  // a typed number counts once the field is left
        edtNote = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(spnCount);
        layout->addWidget(edtNote);
        connect(spnCount, &QSpinBox::valueChanged, this, &ReportingForm::countChanged);
        connect(edtNote, &QLineEdit::editingFinished, this, [this] { report(QStringLiteral("note")); });
        FormCreate();
    }
    // The flag is set as soon as this destructor runs, before the base destructors hide the form,
    // so any later report is marked.
    ~ReportingForm() override { m_ended = true; }

    QSpinBox* spnCount;
    QLineEdit* edtNote;

private:
    void countChanged(int value) { report(QString::number(value)); }
    void report(const QString& what) { m_heard << (m_ended ? QStringLiteral("after its end: ") : QString()) + what; }

    QStringList& m_heard;
    bool m_ended = false;
};

// An ASSERT here returns only from this helper, not from the calling test.
void showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

}  // namespace

TEST(BaseForm, DesignDefaults)
{
    testsupport::ScriptedClient client;
    SampleForm form(client.context);
    // The defaults of a form that is not a dialog: an MDI child that deletes itself on close.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("基础窗体"));
    EXPECT_TRUE(form.isMdiChild());
    EXPECT_TRUE(form.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.font().pixelSize(), 12);
    form.setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it on the stack
}

TEST(BaseForm, EnterInBoundFieldMovesFocusAndInsertsNothing)
{
    testsupport::ScriptedClient client;
    SampleForm form(client.context, true);
    showActive(&form);
    form.edtName->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return form.edtName->hasFocus(); }));
    QTest::keyClicks(form.edtName, QStringLiteral("ab"));
    QSignalSpy accepted(&form, &QDialog::accepted);

    // Return in the bound field moves focus to the next field, edtFree, leaves the typed "ab"
    // alone and never reaches the default button.
    QTest::keyClick(form.edtName, Qt::Key_Return);
    EXPECT_TRUE(form.edtFree->hasFocus());
    EXPECT_EQ(form.edtName->text(), QStringLiteral("ab"));
    EXPECT_EQ(accepted.count(), 0) << "Enter in a bound field must not press the default button";

    form.edtName->setFocus();
    // The keypad Enter key is handled like Return.
    QTest::keyClick(form.edtName, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form.edtFree->hasFocus());
}

TEST(BaseForm, OtherKeysAndUnboundFieldsAreLeftAlone)
{
    testsupport::ScriptedClient client;
    SampleForm form(client.context, true);
    showActive(&form);
    form.edtName->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return form.edtName->hasFocus(); }));
    // Keys other than Enter are typed normally and keep the focus.
    QTest::keyClick(form.edtName, Qt::Key_X);
    EXPECT_EQ(form.edtName->text(), QStringLiteral("x"));
    EXPECT_TRUE(form.edtName->hasFocus());

    form.edtFree->setFocus();
    // In an unbound field Return reaches the line edit itself, which emits returnPressed once, and
    // focus does not jump on to edtPw.
    QSignalSpy returned(form.edtFree, &QLineEdit::returnPressed);
    QTest::keyClick(form.edtFree, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_FALSE(form.edtPw->hasFocus());
}

TEST(BaseForm, GetComponentIgnoresLetterCase)
{
    testsupport::ScriptedClient client;
    SampleForm form(client.context);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    // Lookup is by object name without regard to case; an unknown or empty name gives null.
    EXPECT_EQ(form.GetComponent(QStringLiteral("BTNSAVE")), form.btnSave);
    EXPECT_EQ(form.GetComponent(QStringLiteral("edtname")), form.edtName);
    EXPECT_EQ(form.GetComponent(QStringLiteral("btnDelete")), nullptr);
    EXPECT_EQ(form.GetComponent(QString()), nullptr);
}

TEST(BaseForm, PasswordFieldsTakeNoInputMethod)
{
    testsupport::ScriptedClient client;
    SampleForm form(client.context);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    // A field in password echo mode loses its input method and gets the hidden-text hint; a normal
    // field keeps its input method.
    EXPECT_FALSE(form.edtPw->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(form.edtPw->inputMethodHints() & Qt::ImhHiddenText);
    EXPECT_TRUE(form.edtName->testAttribute(Qt::WA_InputMethodEnabled));
    // Without a session there is no default input method to record.
    EXPECT_TRUE(form.defImeName().isEmpty());
    EXPECT_FALSE(form.edtName->property("imeName").isValid());
}

TEST(BaseForm, ClosedMdiChildFreesItselfWithItsTab)
{
    testsupport::ScriptedClient client;
    QMdiArea area;
    area.setViewMode(QMdiArea::TabbedView);
    area.resize(600, 400);
    area.show();
    // Each QPointer turns null once its object is deleted, so the wait below sees both the form
    // and its subwindow freed.
    QPointer<SampleForm> form = new SampleForm(client.context);
    QPointer<QMdiSubWindow> sub = area.addSubWindow(form);
    sub->show();
    ASSERT_EQ(area.subWindowList().size(), 1);

    form->close();
    EXPECT_TRUE(testsupport::waitFor([&] { return form.isNull() && sub.isNull(); }));
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // Opening it again makes a new instance; closing its tab frees the form as well.
    QPointer<SampleForm> again = new SampleForm(client.context);
    QPointer<QMdiSubWindow> sub2 = area.addSubWindow(again);
    sub2->show();
    // This time the tab is closed rather than the form.
    sub2->close();
    EXPECT_TRUE(testsupport::waitFor([&] { return again.isNull(); }));
}

TEST(BaseForm, ClosedDialogIsLeftToItsCaller)
{
    testsupport::ScriptedClient client;
    QPointer<SampleForm> form = new SampleForm(client.context, true);
    EXPECT_FALSE(form->testAttribute(Qt::WA_DeleteOnClose));
    form->show();
    form->close();
    // Runs any pending deferred deletion, so a form queued for deletion on close would be gone
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form.isNull()) << "a caller-owned dialog freed on close would be freed twice";
    // The test is the owner and frees it here.
    delete form;
}

TEST(BaseForm, AFormDestroyedWhileItsFieldHasTheFocusHearsNothingMoreFromIt)
{
    testsupport::ScriptedClient client;
    QStringList heard;
    auto* form = new ReportingForm(client.context, heard);
    showActive(form);
    form->spnCount->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return form->spnCount->hasFocus(); }));
    // Selecting all makes the key replace the value, so the spin box reads 7 and not 07.
    form->spnCount->selectAll();
    QTest::keyClick(form->spnCount, Qt::Key_7);
    // With keyboard tracking off, the value is committed only when focus leaves, so moving focus
    // is what produces the "7" report.
    form->edtNote->setFocus();
    ASSERT_TRUE(heard.contains(QStringLiteral("7"))) << "a number typed counts once its field is left: "
                                                    << heard.join(u'|').toStdString();

    // Typed and not yet counted when the form goes: QDialog's destructor hides the form, the field loses the
    // focus and counts it, and no slot of the form may hear that.
    form->spnCount->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return form->spnCount->hasFocus(); }));
    form->spnCount->selectAll();
    // The 9 is typed but not yet committed when the form is deleted.
    QTest::keyClick(form->spnCount, Qt::Key_9);
    delete form;
    // No entry may carry the prefix that report adds once the destructor has begun.
    EXPECT_TRUE(heard.filter(QStringLiteral("after its end")).isEmpty()) << heard.join(u'|').toStdString();
}

// The user's default input method comes with the login; it is kept on the edit fields as data.
class BaseFormWithSession : public remotetest::RemoteFixture {};

TEST_F(BaseFormWithSession, DefaultInputMethodIsKeptOnTheEditFields)
{
    // Every call but Login gets the default answer. The accepted login reply has its DefImeName
    // field overwritten with "pinyin".
    net->onCall = [this](const remote::RpcCall& call) {
        if (call.method != u"Login")
            return net->defaultAnswer(call);
        rpc::Value reply = net->loginAccepted();
        reply.record().find(u"DefImeName")->operator=(rpc::Value(QStringLiteral("pinyin")));
        return remote::RpcOutcome::answered(reply);
    };
    // The check recognises only "pinyin" as an input method name.
    remote->setInputMethodCheck([](const QString& name) { return name == u"pinyin"; });
    login();
    ASSERT_EQ(remote->DefImeName(), QStringLiteral("pinyin"));

    // The form is built after the login, so its FormCreate runs with the session's default input
    // method in place.
    class Form : public TFrmBase {
    public:
        explicit Form(AppContext& ctx) : TFrmBase(ctx)
        {
            setFormStyle(FormStyle::Dialog);
            edit = new QLineEdit(this);
            pw = new QLineEdit(this);
            pw->setEchoMode(QLineEdit::Password);
            FormCreate();
        }
        QLineEdit* edit;
        QLineEdit* pw;
    } form(context);
    EXPECT_EQ(form.defImeName(), QStringLiteral("pinyin"));
    EXPECT_EQ(form.edit->property("imeName").toString(), QStringLiteral("pinyin"));
    // The password field gets neither the recorded name nor an input method.
    EXPECT_FALSE(form.pw->property("imeName").isValid());
    EXPECT_FALSE(form.pw->testAttribute(Qt::WA_InputMethodEnabled));
}
