#pragma once
// TFrmReconnect: shown when the connection to the platform is lost. It cannot be closed from its frame or with
// Esc; it is left only by a re-login that the server accepts ("重新登录") or by ending the program ("退出系统").
// While it is open the chat's worker threads are held.

#include "remote/Relogin.h"
#include "remote/SessionDialog.h"

#include <functional>

class QLabel;
class QPushButton;
class IChatFacade;
namespace ui {
class UiServices;
}

class TFrmReconnect : public TSessionDialog {
    Q_OBJECT
public:
    // The re-login with the stored credentials that "重新登录" runs.
    using Relogin = std::function<remote::ReloginResult()>;

    TFrmReconnect(Relogin relogin, IChatFacade* chat, ui::UiServices& services, QWidget* parent = nullptr);

    QLabel* imgIcon = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnRelogin = nullptr;
    QPushButton* btnExit = nullptr;

private slots:
    void btnReloginClick();
    void btnExitClick();

private:
    Relogin m_relogin;
};
