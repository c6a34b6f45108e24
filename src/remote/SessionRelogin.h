#pragma once
// TFrmSessionRelogin: shown when the server ended the session under the user (the account was logged in
// elsewhere, its password was changed, or it was disabled). It says why and asks for the password of the same
// company and personal account; a login the server accepts takes the user back to the work in hand (the windows
// stay as they were). "退出系统" ends the program. It cannot be closed from its frame or with Esc, and the chat's
// worker threads are held while it is open.

#include "remote/Relogin.h"
#include "remote/SessionDialog.h"

#include <functional>

class IChatFacade;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class UiServices;
}

class TFrmSessionRelogin : public TSessionDialog {
    Q_OBJECT
public:
    // The login with the stored company and personal account and the password typed here.
    using Login = std::function<remote::ReloginAnswer(const QString& password)>;

    static QString noticeText(remote::SessionEnd why);
    static QString hintText(remote::SessionEnd why);
    static QString noAnswerText();
    static QString blankPasswordText();

    TFrmSessionRelogin(remote::SessionEnd why, const QString& corpAccount, const QString& userAccount, Login login,
                       IChatFacade* chat, ui::UiServices& services, QWidget* parent = nullptr);

    QLabel* lblNotice = nullptr;
    QLabel* lblHint = nullptr;
    QLineEdit* edtCorpAccount = nullptr;  // read-only
    QLineEdit* edtUserAccount = nullptr;  // read-only
    QLineEdit* edtPassword = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnExit = nullptr;

private slots:
    void btnLoginClick();
    void btnExitClick();

private:
    Login m_login;
    bool m_loggingIn = false;
};
