#pragma once
// TFrmReconnect: shown when the connection to the platform is lost. It cannot be closed from its frame or with
// Esc; it is left only by a re-login that the server accepts ("重新登录") or by ending the program ("退出系统").
// While it is open the chat's worker threads are held.

#include <QDialog>

class QLabel;
class QPushButton;
class IChatFacade;
class TdmRemoteAccess;

class TFrmReconnect : public QDialog {
    Q_OBJECT
public:
    TFrmReconnect(TdmRemoteAccess& remote, IChatFacade* chat, QWidget* parent = nullptr);

    QLabel* imgIcon = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnRelogin = nullptr;
    QPushButton* btnExit = nullptr;

public slots:
    void reject() override;

private slots:
    void btnReloginClick();
    void btnExitClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TdmRemoteAccess& m_remote;
    IChatFacade* m_chat;
};
