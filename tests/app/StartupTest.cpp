// The start-up routine: folders, data modules, the login form, then the main window or the end.
#include "app/Startup.h"
#include "forms/FormRegistry.h"
#include "frame/uLogin.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/uConst.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records what the routine made and in which order.
struct Journal {
    // Each journaled object appends its event here as it happens, and the tests compare the whole
    // list, so an extra, missing or reordered event fails the check.
    QStringList events;
};

// Journals only its own construction and destruction, so a test can see exactly when RunClient
// makes and frees the login form compared with the main window.
class JournalDialog : public QDialog {
public:
    explicit JournalDialog(Journal& journal) : m_journal(journal) { m_journal.events << QStringLiteral("login made"); }
    ~JournalDialog() override { m_journal.events << QStringLiteral("login freed"); }

private:
    // The fixture owns the Journal and every dialog is made and freed inside one RunClient call,
    // so the Journal outlives the dialog.
    Journal& m_journal;
};

// Journals its own making and freeing, so the tests can check that the main window comes only
// after the login form is gone and is freed after the loop.
class JournalMainWindow : public QMainWindow {
public:
    explicit JournalMainWindow(Journal& journal) : m_journal(journal) { m_journal.events << QStringLiteral("main made"); }
    ~JournalMainWindow() override { m_journal.events << QStringLiteral("main freed"); }

private:
    Journal& m_journal;
};

class StartupTest : public ::testing::Test {
protected:
    // The terminate flag from ProcessState lives for the whole test process, so each test starts
    // with no request left over from an earlier one.
    void SetUp() override
    {
        ASSERT_TRUE(m_appDir.isValid());
        // qgetenv gives a null QByteArray when the variable is unset, and TearDown relies on that
        // to tell unset apart from set-to-empty.
        m_savedEnv = qgetenv("ORVANE_APP_DIR");
        qputenv("ORVANE_APP_DIR", m_appDir.path().toUtf8());
        ResetTerminateRequest();
    }
    void TearDown() override
    {
        // Reset again so a RequestTerminate made inside this test cannot end the routine of a
        // later test.
        ResetTerminateRequest();
        if (m_savedEnv.isNull())
            qunsetenv("ORVANE_APP_DIR");
        else
            qputenv("ORVANE_APP_DIR", m_savedEnv);
    }

    // Hooks that journal; `loggedIn` tells what the session says after the login form.
    app::StartupHooks hooks(bool loggedIn)
    {
        app::StartupHooks h;
        // The context's parts are recorded as the login form is made, so a test can check they
        // were ready before it, rather than after RunClient returns.
        h.createLogin = [this](AppContext& context) {
            partsDuringLogin = {&context.applicationData(), &context.database(), &context.remote(), &context.services()};
            registryDuringLogin = context.forms().entries.find(QStringLiteral("LoginUsers")) != nullptr;
            return std::make_unique<JournalDialog>(journal);
        };
        h.createMain = [this](AppContext&) { return std::make_unique<JournalMainWindow>(journal); };
        // loggedIn is captured by value because the hook is called inside RunClient, after hooks()
        // has returned and its parameter is gone.
        h.loggedIn = [loggedIn](AppContext&) { return loggedIn; };
        // Stands in for the event loop. It journals, notes whether a JournalMainWindow is visible
        // at that moment (so the window was shown before the loop), and gives 0 as the loop's exit
        // code.
        h.runLoop = [this] {
            journal.events << QStringLiteral("loop runs");
            mainVisibleInLoop = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (dynamic_cast<JournalMainWindow*>(w) && w->isVisible())
                    mainVisibleInLoop = true;
            return 0;
        };
        return h;
    }

    QString appDir() const { return m_appDir.path(); }

    // Test FoldersAndDataModulesExistBeforeTheLoginForm expects the context's services to be this
    // object. Its dialogHandler decides what each modal run returns, and dialogsRun and exitCode
    // are read afterwards.
    testsupport::FakeUiServices fake;
    Journal journal;
    // The parts the context handed out while the login form was being made.
    struct Parts {
        // Stored as const void* because only identity is checked: non-null, or equal to &fake for
        // the services.
        const void* data = nullptr;
        const void* database = nullptr;
        const void* remote = nullptr;
        const void* services = nullptr;
    } partsDuringLogin;
    bool registryDuringLogin = false;
    bool mainVisibleInLoop = false;

private:
    // Removed together with its contents when the fixture is destroyed. SetUp asserts that it was
    // created.
    QTemporaryDir m_appDir;
    QByteArray m_savedEnv;
};

} // namespace

// With hooks(false) the session reports no login after the form, so RunClient must return the
// normal code, free the form, run exactly one dialog and set no exit code through the services.
TEST_F(StartupTest, ClosingTheLoginWithoutALoginEndsWithZeroAndNoMainWindow)
{
    EXPECT_EQ(app::RunClient(hooks(false)), ui::exitcode::Normal);
    EXPECT_EQ(journal.events, QStringList({QStringLiteral("login made"), QStringLiteral("login freed")}));
    EXPECT_EQ(fake.dialogsRun.size(), 1);
    EXPECT_FALSE(fake.exitCode.has_value());
}

// The journal order proves that the login form is freed before the main window is made, and that
// the main window lives until after the loop returns.
TEST_F(StartupTest, TheMainWindowComesOnlyAfterTheLoginFormWasFreed)
{
    EXPECT_EQ(app::RunClient(hooks(true)), 0);
    EXPECT_EQ(journal.events, QStringList({QStringLiteral("login made"), QStringLiteral("login freed"),
                                           QStringLiteral("main made"), QStringLiteral("loop runs"),
                                           QStringLiteral("main freed")}));
    EXPECT_TRUE(mainVisibleInLoop);
}

// The dialog is accepted and the session says logged in, yet the terminate request must win: the
// normal code, and neither a main window nor a loop.
TEST_F(StartupTest, ATerminateAskedForDuringTheLoginIsNotLost)
{
    fake.dialogHandler = [](QDialog*) {
        // What E9999 during the login's progress steps does: Qt would drop a plain quit() here.
        RequestTerminate();
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(app::RunClient(hooks(true)), ui::exitcode::Normal);
    EXPECT_EQ(journal.events, QStringList({QStringLiteral("login made"), QStringLiteral("login freed")}));
}

// A request made after the main window exists must stop the routine before the loop: the window is
// made and freed, but "loop runs" never appears.
TEST_F(StartupTest, ATerminateAskedForWhileTheMainWindowIsMadeIsNotLost)
{
    app::StartupHooks h = hooks(true);
    h.createMain = [this](AppContext&) {
        auto main = std::make_unique<JournalMainWindow>(journal);
        RequestTerminate(); // E9999 answering a call the window makes while it is being set up
        return main;
    };
    EXPECT_EQ(app::RunClient(h), ui::exitcode::Normal);
    EXPECT_EQ(journal.events, QStringList({QStringLiteral("login made"), QStringLiteral("login freed"),
                                           QStringLiteral("main made"), QStringLiteral("main freed")}));
}

// The exception passes out of RunClient, and the journal still shows "login freed", so the form is
// released during unwinding.
TEST_F(StartupTest, TheLoginFormIsFreedWhenItsDialogThrows)
{
    fake.dialogHandler = [](QDialog*) -> int { throw std::runtime_error("failed inside the login"); };
    EXPECT_THROW(app::RunClient(hooks(true)), std::runtime_error);
    EXPECT_EQ(journal.events, QStringList({QStringLiteral("login made"), QStringLiteral("login freed")}));
}

TEST_F(StartupTest, FoldersAndDataModulesExistBeforeTheLoginForm)
{
    bool foldersBeforeLogin = false;
    app::StartupHooks h = hooks(false);
    // The original hook is copied before h.createLogin is replaced. Calling h.createLogin from
    // inside the new lambda would call the lambda itself.
    auto makeLogin = h.createLogin;
    h.createLogin = [&](AppContext& context) {
        foldersBeforeLogin = true;
        // Once one folder is missing the && keeps the flag false, so every one of the six must be
        // a directory.
        for (const char* sub : {"Bin", "Data", "Temp", "Cache", "Update", "User"})
            foldersBeforeLogin = foldersBeforeLogin && QFileInfo(appDir() + u'/' + QLatin1String(sub)).isDir();
        return makeLogin(context);
    };
    app::RunClient(h);

    EXPECT_TRUE(foldersBeforeLogin);
    EXPECT_EQ(AppPath(), appDir() + u'/');
    EXPECT_TRUE(registryDuringLogin) << "the subsystems registered their forms before the login";
    EXPECT_NE(partsDuringLogin.data, nullptr);
    EXPECT_NE(partsDuringLogin.database, nullptr);
    EXPECT_NE(partsDuringLogin.remote, nullptr);
    EXPECT_EQ(partsDuringLogin.services, &fake);
    // No display name is set: the window system would append it to every caption ("提示 — 青枫鹿系统 - 客户端").
    EXPECT_EQ(QApplication::applicationDisplayName(), QApplication::applicationName());
}

// A default StartupHooks leaves createLogin unset, so the routine builds the real TFrmLogin. The
// handler rejects it, and a createMain call would fail the test.
TEST_F(StartupTest, TheDefaultLoginFormIsShownModally)
{
    QString title;
    fake.dialogHandler = [&](QDialog* dialog) {
        title = dialog->windowTitle();
        EXPECT_NE(dynamic_cast<TFrmLogin*>(dialog), nullptr);
        return int(QDialog::Rejected);
    };
    app::StartupHooks h;
    h.createMain = [](AppContext&) -> std::unique_ptr<QMainWindow> {
        ADD_FAILURE() << "no main window without a login";
        return nullptr;
    };
    EXPECT_EQ(app::RunClient(h), 0);
    EXPECT_EQ(fake.dialogsRun.size(), 1);
    EXPECT_EQ(title, QStringLiteral("青枫鹿系统 - 客户端"));
}

// Qt's own dialogs (file dialogs, standard buttons) speak Chinese already when the login form is made.
TEST_F(StartupTest, QtsOwnTextsAreChineseBeforeTheLoginForm)
{
    QStringList texts;
    app::StartupHooks h = hooks(false);
    auto makeLogin = h.createLogin;
    QString lookIn;
    // Translations are looked up inside createLogin, which proves the Qt translators are installed
    // before the login form is made, not only once the main window exists.
    h.createLogin = [&](AppContext& context) {
        texts << QCoreApplication::translate("QFileDialog", "Look in:") << QCoreApplication::translate("QFileDialog", "&Open")
              << QCoreApplication::translate("QPlatformTheme", "Cancel");
        // Qt's own file dialog, as a picture upload opens it, speaks Chinese too.
        QFileDialog files(nullptr, QStringLiteral("选择图片"));
        // Without DontUseNativeDialog the platform dialog may be used, and it has no lookInLabel
        // child to read.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.show();
        // If the label is not found, lookIn stays empty and the check on it fails, rather than the
        // test crashing.
        if (auto* label = files.findChild<QLabel*>(QStringLiteral("lookInLabel")))
            lookIn = label->text();
        EXPECT_TRUE(testsupport::saveScreenshot(&files, QStringLiteral("file_dialog_chinese")));
        return makeLogin(context);
    };
    app::RunClient(h);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("查找范围："), QStringLiteral("打开(&O)"), QStringLiteral("取消")}));
    EXPECT_EQ(lookIn, QStringLiteral("查找范围："));
}

// Linux keeps only the low 8 bits of an exit status, so the codes must differ there. For example
// 999 & 0xFF is 231 and 9999 & 0xFF is 15, both distinct from 0, 1 and 99.
TEST(ExitCodes, DistinctInTheEightBitsLinuxKeeps)
{
    const int codes[] = {ui::exitcode::Normal, ui::exitcode::SelfUpdate, ui::exitcode::Maintenance,
                         ui::exitcode::UpdateFolder, ui::exitcode::ReconnectExit};
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 1);
    EXPECT_EQ(codes[2], 99);
    EXPECT_EQ(codes[3], 999);
    EXPECT_EQ(codes[4], 9999);
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_NE(codes[i] & 0xFF, codes[j] & 0xFF) << codes[i] << " " << codes[j];
}
