/*
 * Turns the reason a session ended into the re-login dialog: notice and hint texts, two read-only
 * account fields, a password field, and the shared login and exit button row from TSessionDialog.
 * The login button calls the injected Login function in place and waits for its answer. An
 * accepted answer resumes the chat threads and accepts the dialog; any other answer shows a
 * warning and leaves the dialog open. m_loggingIn is set for the length of that call, and while it
 * is set further login clicks and the exit button are ignored.
 */
#include "remote/SessionRelogin.h"

#include "platform/widgets/UiServices.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QString TFrmSessionRelogin::noticeText(remote::SessionEnd why)
{
    // TakenOver breaks out to the shared return below the switch, so any value not returned inside
    // the switch also gets the taken-over notice.
    switch (why) {
    case remote::SessionEnd::PasswordChanged: return QStringLiteral("您的登录密码已被修改，本次登录已结束。");
    case remote::SessionEnd::Disabled: return QStringLiteral("您的帐号已被系统管理员停用，本次登录已结束。");
    case remote::SessionEnd::TakenOver: break;
    }
    return QStringLiteral("您的帐号已在另一地点登录，本次登录已结束。");
}

QString TFrmSessionRelogin::hintText(remote::SessionEnd why)
{
    switch (why) {
    case remote::SessionEnd::PasswordChanged:
        return QStringLiteral("请输入新的密码重新登录，登录后可继续当前的操作。");
    case remote::SessionEnd::Disabled:
        return QStringLiteral("如需继续使用，请联系您所在企业的系统管理员重新启用您的帐号，启用后输入密码重新登录，"
                              "登录后可继续当前的操作。");
    case remote::SessionEnd::TakenOver: break;
    }
    // As in noticeText, TakenOver and any unlisted value end here.
    return QStringLiteral("如需在本机继续操作，请输入密码重新登录，登录后可继续当前的操作。");
}

QString TFrmSessionRelogin::noAnswerText()
{
    return QStringLiteral("当前未能成功连接到青枫鹿平台，请检查网络或稍后再试。");
}

QString TFrmSessionRelogin::blankPasswordText()
{
    return QStringLiteral("请输入密码后再进行登录。");
}

// The base class gets the normal exit code, which exitProgram hands to the UI services when "退出系统"
// is pressed.
TFrmSessionRelogin::TFrmSessionRelogin(remote::SessionEnd why, const QString& corpAccount, const QString& userAccount,
                                       Login login, IChatFacade* chat, ui::UiServices& services, QWidget* parent)
    : TSessionDialog(chat, services, ui::exitcode::Normal, parent)
    , m_login(std::move(login))
{
    setObjectName(QStringLiteral("FrmSessionRelogin"));
    setWindowTitle(QStringLiteral("重新登录"));

    lblNotice = noticeLabel(noticeText(why));

    lblHint = new QLabel(hintText(why), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    lblHint->setStyleSheet(QStringLiteral("color: #404850;"));

    // Every field has the same minimum width so the form column lines up; only the read-only ones
    // lose focus and get the greyed style.
    const auto field = [this](const char* name, const QString& text, bool readOnly) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(readOnly);
        edit->setMinimumWidth(220);
        if (readOnly) {
            // The same account logs in again: shown, not offered for change.
            edit->setFocusPolicy(Qt::NoFocus);
            edit->setStyleSheet(QStringLiteral("QLineEdit { background: #F2F4F7; color: #404850; }"));
        }
        return edit;
    };
    edtCorpAccount = field("edtCorpAccount", corpAccount, true);
    edtUserAccount = field("edtUserAccount", userAccount, true);
    edtPassword = field("edtPassword", QString(), false);
    edtPassword->setEchoMode(QLineEdit::Password);

    auto* fields = new QFormLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(8);
    // Worded as the login window words them.
    fields->addRow(QStringLiteral("企业账号："), edtCorpAccount);
    fields->addRow(QStringLiteral("用户名："), edtUserAccount);
    fields->addRow(QStringLiteral("密码："), edtPassword);

    QHBoxLayout* buttons = buttonRow(btnLogin, QStringLiteral("登录"), QStringLiteral("btnLogin"), btnExit);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 16);
    root->setSpacing(12);
    root->addWidget(lblNotice);
    root->addWidget(lblHint);
    root->addSpacing(4);
    root->addLayout(fields);
    root->addSpacing(6);
    root->addLayout(buttons);

    connect(btnLogin, &QPushButton::clicked, this, &TFrmSessionRelogin::btnLoginClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmSessionRelogin::btnExitClick);

    // The word-wrapped hint is pinned to the width the fields and buttons need, so long hint text
    // wraps instead of widening the dialog. This must come after the layout is filled and before
    // centreOnScreen, which fixes the dialog's size from sizeHint.
    lblHint->setFixedWidth(root->sizeHint().width() - root->contentsMargins().left() - root->contentsMargins().right());
    centreOnScreen();
    edtPassword->setFocus();
}

void TFrmSessionRelogin::btnLoginClick()
{
    // The login call can let events run while it waits, so a second click can arrive during it; it
    // is dropped.
    if (m_loggingIn)
        return;
    const QString password = edtPassword->text();
    if (password.isEmpty()) {
        m_services.showInfoBox(blankPasswordText(), this);
        return;
    }
    // The window stays live while the login waits: the button is off until its answer came.
    m_loggingIn = true;
    btnLogin->setEnabled(false);
    // If the dialog is destroyed while the login waits, nothing below may touch its members, so
    // the method returns at once.
    QPointer<TFrmSessionRelogin> alive(this);
    // With no Login function the answer is a default-constructed ReloginAnswer, which is handled
    // like any other answer.
    const remote::ReloginAnswer answer = m_login ? m_login(password) : remote::ReloginAnswer{};
    if (!alive)
        return;
    m_loggingIn = false;
    btnLogin->setEnabled(true);
    if (answer.result == remote::ReloginResult::Accepted) {
        resumeAndAccept();
        return;
    }
    // Only a Refused answer that carries a message shows that message; a Refused answer without
    // one, and every other non-accepted result, show the no-answer text.
    const QString text = answer.result == remote::ReloginResult::Refused && !answer.message.isEmpty()
                             ? answer.message
                             : noAnswerText();
    m_services.showMessage(this, ui::Message{text, QString(), ui::Icon::Warning, ui::Ok, ui::NoButton});
    // Selecting the typed password means the next keystrokes replace it.
    edtPassword->selectAll();
    edtPassword->setFocus();
}

void TFrmSessionRelogin::btnExitClick()
{
    // The exit button does nothing while a login is waiting, so the chat threads are not closed
    // under a login still in progress.
    if (!m_loggingIn)
        exitProgram();
}
