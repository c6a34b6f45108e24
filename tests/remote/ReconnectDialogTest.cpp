// The reconnect dialog: its texts, what each button does, and that it cannot be closed any other way.

#include "FakeRemote.h"
#include "remote/kqPublic.Remote.Reconnect.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace remotetest;
using namespace Qt::StringLiterals;

namespace {

// Each test starts from a login that is then marked lost, so the dialog's relogin path has a lost
// session to restore. The `server` field below picks how the fake transport answers every call,
// including the Login that relogin sends.
class ReconnectDialog : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        login();
        remote->setUserLogin(false);
        // Down drops the call as a lost connection would. Refuses answers with a record whose
        // Result is false and which carries a Message. Up falls through to the transport's default
        // answer, which accepts a Login.
        net->onCall = [this](const remote::RpcCall& call) {
            switch (server) {
            case Server::Down: return dropped();
            case Server::Refuses:
                return remote::RpcOutcome::answered(rpc::Record{{u"Result"_s, false}, {u"Message"_s, u"密码错误"_s}});
            case Server::Up: break;
            }
            return net->defaultAnswer(call);
        };
    }
    enum class Server { Up, Down, Refuses };
    // Starts Down, so a relogin can only succeed once a test switches to Up.
    Server server = Server::Down;
};

TEST_F(ReconnectDialog, ShowsItsTextsAndHoldsTheChatThreads)
{
    // The dialog gets a callable that performs the relogin, the chat client and the ui services.
    // Building it is enough to suspend the chat threads, as the check on chat.calls below shows.
    TFrmReconnect dialog([&] { return remote->ReloginDialog(); }, &chat, ui);
    EXPECT_EQ(dialog.windowTitle(), u"网络故障"_s);
    EXPECT_EQ(dialog.lblNotice->text(), u"对不起，当前连接澄岚商联网系统平台失败！"_s);
    EXPECT_EQ(dialog.lblHint->text(),
              u"请检查当前电脑连接网络是否正常，如果网络正常但是仍然出现本界面，请尝试关闭澄岚商联网系统再进行登录。"_s);
    EXPECT_EQ(dialog.btnRelogin->text(), u"重新登录"_s);
    EXPECT_EQ(dialog.btnExit->text(), u"退出系统"_s);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // No close button in the frame, and the dialog stays above other windows.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(chat.calls, QStringList{u"Suspend"_s});
    testsupport::saveScreenshot(&dialog, u"FrmReconnect"_s);
    // Either state is accepted because both make the relogin button the one Enter presses.
    EXPECT_TRUE(dialog.btnRelogin->hasFocus() || dialog.btnRelogin->isDefault());
}

TEST_F(ReconnectDialog, EscapeAndTheFrameDoNotCloseIt)
{
    TFrmReconnect dialog([&] { return remote->ReloginDialog(); }, &chat, ui);
    dialog.show();
    // Escape is swallowed, and close() returns false because the close event is ignored.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
}

// Three clicks against three server states. A dropped call and a refused login each show their own
// message and leave the dialog open; only Up accepts it.
TEST_F(ReconnectDialog, ReloginWhileDownKeepsTheDialogThenSucceedsWhenBack)
{
    TFrmReconnect dialog([&] { return remote->ReloginDialog(); }, &chat, ui);
    dialog.show();
    dialog.btnRelogin->click();
    EXPECT_EQ(ui.texts(), QStringList{u"连接澄岚商联网平台服务失败，请检查网络并再次尝试。"_s});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.btnRelogin->isEnabled());
    // A failed relogin leaves the session marked as not logged in.
    EXPECT_FALSE(remote->UserLogin());

    server = Server::Refuses;
    ui.clear();
    dialog.btnRelogin->click();
    EXPECT_EQ(ui.texts(), QStringList{u"用户或密码信息不正确，请退出后重新进行登录。"_s});
    EXPECT_TRUE(dialog.isVisible());

    server = Server::Up;
    ui.clear();
    // Cleared so the list below holds only what the successful relogin did to the chat client.
    chat.calls.clear();
    dialog.btnRelogin->click();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(remote->UserLogin());
    // KEY-2 follows the KEY-1 of the fixture's login, so the session was taken from the new Login
    // reply.
    EXPECT_EQ(remote->SessionKey(), u"KEY-2"_s);
    // The order matters: the threads log in before the chat, and Resume comes last.
    EXPECT_EQ(chat.calls, (QStringList{u"ThreadLogin:8800000001/keepr"_s, u"ChatLogin:8800000001/keepr"_s, u"Resume"_s}));
}

TEST_F(ReconnectDialog, ExitStopsTheChatThreadsAndEndsWithCode9999)
{
    TFrmReconnect dialog([&] { return remote->ReloginDialog(); }, &chat, ui);
    dialog.show();
    chat.calls.clear();
    // The chat client fails to stop its threads. Exit then neither sets an exit code nor hides the
    // dialog.
    chat.closeFails = true;
    dialog.btnExit->click();
    EXPECT_FALSE(ui.exitCode.has_value());  // the threads could not be stopped: the dialog stays
    EXPECT_TRUE(dialog.isVisible());

    chat.closeFails = false;
    dialog.btnExit->click();
    EXPECT_EQ(ui.exitCode, ui::exitcode::ReconnectExit);
    // Stopping the chat threads is the last chat call before the exit code is set.
    EXPECT_TRUE(chat.calls.endsWith(u"ChatThreadClose"_s));
}

TEST_F(ReconnectDialog, WorksWithoutAChatClient)
{
    // A null chat client: relogin must succeed without touching chat.
    TFrmReconnect dialog([&] { return remote->ReloginDialog(); }, nullptr, ui);
    dialog.show();
    server = Server::Up;
    dialog.btnRelogin->click();
    EXPECT_TRUE(remote->UserLogin());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ReconnectDialog, ReconnectRunsItModallyThroughTheUiServices)
{
    // Replaces the modal run. The zero timer fires inside exec's event loop, once the dialog runs;
    // it brings the server up and clicks relogin, which accepts the dialog and ends exec.
    ui.dialogHandler = [this](QDialog* d) {
        QTimer::singleShot(0, d, [this, d] {
            server = Server::Up;
            d->findChild<QPushButton*>(u"btnRelogin"_s)->click();
        });
        return d->exec();
    };
    remote->Reconnect();
    // The dialog is run once, under its object name, through the ui services.
    EXPECT_EQ(ui.dialogsRun, QStringList{u"FrmReconnect"_s});
    EXPECT_TRUE(remote->UserLogin());
    // After Reconnect returns, the dialog is no longer reported as showing.
    EXPECT_FALSE(remote->reconnectShowing());
}

TEST_F(ReconnectDialog, AfterExitNoFurtherDialogIsShown)
{
    // Clicks exit without running an event loop, then hands back the result that the click left.
    ui.dialogHandler = [](QDialog* d) {
        d->findChild<QPushButton*>(u"btnExit"_s)->click();
        return d->result();
    };
    remote->Reconnect();
    // A second Reconnect after exit runs no further dialog.
    remote->Reconnect();
    EXPECT_EQ(ui.dialogsRun.size(), 1);
    EXPECT_EQ(ui.exitCode, ui::exitcode::ReconnectExit);
    // The call that was waiting gives up without sending.
    net->sent.clear();
    rpc::Value reply;
    // GetData returns false at once and never reaches the transport.
    EXPECT_FALSE(remote->GetData(u"BusinessName"_s, {u"A"_s}, reply));
    EXPECT_TRUE(net->sent.isEmpty());
}

TEST_F(ReconnectDialog, AfterAFailedReloginTheNextEnterTriesAgain)
{
    TFrmReconnect dialog([&] { return remote->ReloginDialog(); }, &chat, ui);
    // Showing the dialog as the active window gives it real keyboard focus, so key presses go to
    // the focused button.
    ASSERT_TRUE(testsupport::showActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.btnRelogin);

    // Still down: the message, and the focus stays on the button that was pressed, drawn as the default.
    testsupport::pressOnFocus(Qt::Key_Return);
    // The server is still Down, so this Enter produces the connection-failure message.
    EXPECT_EQ(ui.texts(), QStringList{u"连接澄岚商联网平台服务失败，请检查网络并再次尝试。"_s});
    EXPECT_EQ(testsupport::controlName(QApplication::focusWidget()), u"btnRelogin"_s);
    EXPECT_TRUE(dialog.btnRelogin->isDefault());
    EXPECT_FALSE(dialog.btnExit->isDefault());

    // Back: the next Enter logs in again and the program goes on.
    server = Server::Up;
    ui.clear();
    // The server is now Up, so the same Enter on the same button logs in and accepts the dialog
    // without an exit code.
    testsupport::pressOnFocus(Qt::Key_Return);
    EXPECT_FALSE(ui.exitCode.has_value());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(remote->UserLogin());
}

// Moving the focus by Tab must move the default marking with it, so the button drawn as the
// default is always the one Enter presses.
TEST_F(ReconnectDialog, TheButtonDrawnAsTheDefaultIsTheOneEnterPresses)
{
    TFrmReconnect dialog([&] { return remote->ReloginDialog(); }, &chat, ui);
    ASSERT_TRUE(testsupport::showActive(&dialog));
    // Whichever button Tab reaches, it alone is drawn as the default.
    for (QPushButton* expected : {dialog.btnExit, dialog.btnRelogin}) {
        EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab), expected);
        EXPECT_TRUE(expected->isDefault()) << expected->objectName().toStdString();
        for (QPushButton* other : {dialog.btnRelogin, dialog.btnExit}) {
            if (other != expected) {
                EXPECT_FALSE(other->isDefault()) << other->objectName().toStdString();
            }
        }
    }
    // The focus is put on exit directly, so the Enter below must exit instead of relogging in.
    dialog.btnExit->setFocus();
    testsupport::saveScreenshot(&dialog, u"FrmReconnect_exit_focused"_s);
    testsupport::pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(ui.exitCode, ui::exitcode::ReconnectExit);
}

}  // namespace
