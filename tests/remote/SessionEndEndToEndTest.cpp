// A session that the server ends under the user, against the real server with its demo company: the password
// reset by the administrator, the account disabled by the administrator, and the account logged in elsewhere. The
// user is told why (not that the network failed), logs in again in the same running client with the password, and
// the call she was making goes on; the windows she had open stay. Leaving instead ends the program.

#include "platform/core/ParamText.h"
#include "remote/BusinessCall.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace demo = testsupport::demo;

const QString kEndNewPassword = u"Lihua2027"_s;
const QString kEndForcedOffline = u"您的帐号在另一地点登录，您被迫下线。\r\r如果这不是您本人的操作，那么您的密码很可能已经泄露。"
                                  u"\r建议您联系管理员修改密码。"_s;
// What the reconnect dialog says: about the network, which was fine all along.
const QStringList kEndNetworkTexts{u"连接澄岚商联网平台服务失败，请检查网络并再次尝试。"_s,
                                   u"用户或密码信息不正确，请退出后重新进行登录。"_s};

class SessionEndEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        ASSERT_TRUE(client.start(demo::kCorp, demo::kUser, demo::kUserPassword)) << qPrintable(client.ui.lastText());
        // The work in hand: a window with something typed in it.
        auto* layout = new QVBoxLayout(&work);
        draft = new QLineEdit(&work);
        layout->addWidget(draft);
        work.show();
        draft->setText(u"张师傅的车 左前大灯"_s);
    }
    void TearDown() override { ResetTerminateRequest(); }

    // What a list form does: one business call with the query error as its notice.
    std::optional<remote::BusinessReply> listVehicles()
    {
        ParamText p;
        p.add(u"DataAction"_s, 3).add(u"SechText"_s, QString()).setResultDataset(true);
        return remote::callForForm(&work, client.context, u"GetCarOwner"_s, p);
    }

    // Types the passwords into the login dialog one after the other, as long as it stays open.
    void answerWithPasswords(const QStringList& passwords)
    {
        client.ui.dialogHandler = [this, passwords](QDialog* d) {
            dialogs << d->objectName();
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            auto* notice = d->findChild<QLabel*>(u"lblNotice"_s);
            auto* corp = d->findChild<QLineEdit*>(u"edtCorpAccount"_s);
            auto* user = d->findChild<QLineEdit*>(u"edtUserAccount"_s);
            auto* password = d->findChild<QLineEdit*>(u"edtPassword"_s);
            auto* login = d->findChild<QPushButton*>(u"btnLogin"_s);
            if (!notice || !corp || !user || !password || !login) {
                ADD_FAILURE() << "not the login dialog: " << qPrintable(d->objectName());
                return int(QDialog::Rejected);
            }
            notices << notice->text();
            if (auto* hint = d->findChild<QLabel*>(u"lblHint"_s))
                hints << hint->text();
            // Worded as the login window words them.
            auto* fields = d->findChild<QFormLayout*>();
            const auto caption = [fields](QWidget* field) {
                auto* label = fields ? qobject_cast<QLabel*>(fields->labelForField(field)) : nullptr;
                return label ? label->text() : QString();
            };
            EXPECT_EQ((QStringList{caption(corp), caption(user), caption(password)}),
                      (QStringList{u"企业账号："_s, u"用户名："_s, u"密码："_s}));
            EXPECT_EQ(corp->text(), demo::kCorp);
            EXPECT_EQ(user->text(), demo::kUser);
            EXPECT_TRUE(corp->isReadOnly());
            EXPECT_TRUE(user->isReadOnly());
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
            testsupport::saveScreenshot(d, screenshot);
            for (const QString& typed : passwords) {
                if (!d->isVisible())
                    break;
                if (beforeAttempt)
                    beforeAttempt();
                password->setText(typed);
                login->click();
            }
            return d->result();
        };
    }

    testsupport::LoggedInClient client;
    QWidget work;
    QLineEdit* draft = nullptr;
    QStringList dialogs;
    QStringList notices;
    QStringList hints;
    QString screenshot = u"session_end_login"_s;
    std::function<void()> beforeAttempt;  // runs before each password is tried
};

TEST_F(SessionEndEndToEnd, APasswordResetByTheAdministratorAsksForTheNewPasswordAndTheWorkGoesOn)
{
    const QString adminKey = client.srv.login({demo::kCorpGuid, demo::kCorp, {}, demo::kAdmin, demo::kAdminPassword});
    ASSERT_FALSE(adminKey.isEmpty());
    const rpc::Reply reset = client.srv.getData(
        u"GetUserInfoKH"_s,
        {u"DataAction=6"_s, u"DocEntry="_s + demo::kUserGuid, u"Password="_s + kEndNewPassword, u"ResultDataset=0"_s},
        adminKey);
    ASSERT_TRUE(reset.result.isRecord() && reset.result.record().boolean(u"Result"));
    client.srv.faults().enable(true);
    client.srv.faults().clearCalls();

    // She first tries her old password, which the server refuses, then the new one.
    answerWithPasswords({demo::kUserPassword, kEndNewPassword});
    const std::optional<remote::BusinessReply> list = listVehicles();

    ASSERT_TRUE(list.has_value()) << "the interrupted call went on: " << qPrintable(client.ui.texts().join(u" | "_s));
    EXPECT_GT(list->dataset(0).rows.size(), 0);
    EXPECT_EQ(dialogs, QStringList{u"FrmSessionRelogin"_s}) << "no network-failure dialog";
    EXPECT_EQ(notices, QStringList{u"您的登录密码已被修改，本次登录已结束。"_s});
    // The only box: the server's refusal of the old password, while the dialog stayed open.
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_FALSE(client.ui.messages[0].text.isEmpty());
    for (const QString& text : client.ui.texts()) {
        EXPECT_FALSE(kEndNetworkTexts.contains(text)) << qPrintable(text);
        EXPECT_NE(text, remote::queryErrorText());
    }
    EXPECT_TRUE(client.remote->UserLogin());
    EXPECT_EQ(client.remote->UserPw(), kEndNewPassword) << "later re-logins use the new password";
    QStringList typed;  // the passwords of the logins that were not the chat's own connections
    for (const server::ReceivedCall& call : client.srv.faults().calls())
        if (call.method == u"Login" && !call.params.contains(u"binding"_s))
            typed << call.params.text(u"pass");
    EXPECT_EQ(typed, (QStringList{demo::kUserPassword, kEndNewPassword}));
    EXPECT_TRUE(work.isVisible());
    EXPECT_EQ(draft->text(), u"张师傅的车 左前大灯"_s);
    EXPECT_FALSE(TerminateRequested());
    EXPECT_FALSE(client.ui.exitCode.has_value());

    // And the next call needs nothing more.
    client.ui.clear();
    EXPECT_TRUE(listVehicles().has_value());
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_EQ(dialogs.size(), 1);
}

TEST_F(SessionEndEndToEnd, LoggedInElsewhereTheNoticeIsFollowedByTheLoginNotByADeadSession)
{
    ASSERT_FALSE(client.srv.loginDemoUser().isEmpty());  // the same user on another computer

    answerWithPasswords({demo::kUserPassword});
    const std::optional<remote::BusinessReply> list = listVehicles();

    ASSERT_GE(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, kEndForcedOffline);
    EXPECT_EQ(client.ui.messages[0].caption, u"下线通知"_s);
    EXPECT_EQ(client.ui.messages.size(), 1) << qPrintable(client.ui.texts().join(u" | "_s));
    EXPECT_EQ(dialogs, QStringList{u"FrmSessionRelogin"_s});
    EXPECT_EQ(notices, QStringList{u"您的帐号已在另一地点登录，本次登录已结束。"_s});
    ASSERT_TRUE(list.has_value()) << "the call went on after the login";
    EXPECT_TRUE(client.remote->UserLogin());
    EXPECT_FALSE(TerminateRequested());
    EXPECT_TRUE(work.isVisible()) << "the open windows were not closed";
    EXPECT_EQ(draft->text(), u"张师傅的车 左前大灯"_s);

    // Her login here took the session back: the other computer's key is the one taken over now.
    ASSERT_TRUE(listVehicles().has_value());
    EXPECT_EQ(dialogs.size(), 1);
}

// Disabled by the administrator while she works: she is told so, not that the network failed or her password is
// wrong; once the account is enabled again her password brings her back to the work in hand.
TEST_F(SessionEndEndToEnd, ADisabledUserIsToldTheAccountWasDisabled)
{
    const QString adminKey = client.srv.login({demo::kCorpGuid, demo::kCorp, {}, demo::kAdmin, demo::kAdminPassword});
    ASSERT_FALSE(adminKey.isEmpty());
    const rpc::Reply disabled = client.srv.getData(
        u"GetUserInfoKH"_s,
        {u"DataAction=2"_s, u"DocEntry="_s + demo::kUserGuid, u"Name="_s + demo::kUser, u"ShowName=李华"_s,
         u"StaffID="_s, u"Remark="_s, u"Enabled=0"_s, u"ResultDataset=0"_s},
        adminKey);
    ASSERT_TRUE(disabled.result.isRecord() && disabled.result.record().boolean(u"Result"));

    // Her first try meets the account still disabled; the administrator enables it before her second.
    int attempts = 0;
    beforeAttempt = [&] {
        if (++attempts == 2)
            client.srv.exec(u"UPDATE Users SET Enabled = 1 WHERE UserGUID = ?"_s, {demo::kUserGuid});
    };
    screenshot = u"session_end_disabled"_s;
    answerWithPasswords({demo::kUserPassword, demo::kUserPassword});
    const std::optional<remote::BusinessReply> list = listVehicles();

    EXPECT_EQ(dialogs, QStringList{u"FrmSessionRelogin"_s}) << "no network-failure dialog";
    EXPECT_EQ(notices, QStringList{u"您的帐号已被系统管理员停用，本次登录已结束。"_s});
    EXPECT_EQ(hints, QStringList{u"如需继续使用，请联系您所在企业的系统管理员重新启用您的帐号，启用后输入密码重新登录，"
                                 u"登录后可继续当前的操作。"_s});
    for (const QString& text : client.ui.texts()) {
        EXPECT_FALSE(kEndNetworkTexts.contains(text)) << qPrintable(text);
        EXPECT_NE(text, remote::queryErrorText());
    }
    ASSERT_TRUE(list.has_value()) << "the call went on: " << qPrintable(client.ui.texts().join(u" | "_s));
    EXPECT_TRUE(client.remote->UserLogin());
    EXPECT_EQ(draft->text(), u"张师傅的车 左前大灯"_s);
    EXPECT_FALSE(TerminateRequested());
}

TEST_F(SessionEndEndToEnd, LeavingTheLoginEndsTheProgramAndSendsNothingMore)
{
    ASSERT_FALSE(client.srv.loginDemoUser().isEmpty());
    client.ui.dialogHandler = [this](QDialog* d) {
        dialogs << d->objectName();
        if (auto* exit = d->findChild<QPushButton*>(u"btnExit"_s))
            exit->click();
        return d->result();
    };
    client.srv.faults().enable(true);
    client.srv.faults().clearCalls();

    EXPECT_FALSE(listVehicles().has_value());
    EXPECT_EQ(dialogs, QStringList{u"FrmSessionRelogin"_s});
    EXPECT_EQ(client.ui.exitCode, std::optional<int>(0));
    EXPECT_FALSE(client.remote->UserLogin());
    EXPECT_EQ(client.srv.faults().callCount(u"GetData"_s), 1);

    // Nothing asks again, and nothing more is sent, while the program ends.
    EXPECT_FALSE(listVehicles().has_value());
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(client.srv.faults().callCount(u"GetData"_s), 1);
}

}  // namespace
