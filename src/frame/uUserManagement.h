#pragma once
// TFrmUserManagement ("个人设置"): the logged-in user's default input method and own password. The backstage
// entries open it on one page with the page tabs hidden.
//
// The own password change sends the old password with the new one: the server, which alone knows the current
// password, refuses a wrong one. The session's copy of the password changes only after the server took the new
// one, so the silent re-logins keep working after a refused change.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace userforms {
class AlphaNumericKeyFilter;
}

class TFrmUserManagement : public TFrmBase, public forms::IUserManagementForm {
    Q_OBJECT
public:
    explicit TFrmUserManagement(AppContext& context, QWidget* parent = nullptr);

    // The input methods the system offers, in its order. Linux desktops choose the input method per session,
    // so by default there are none besides the system's own.
    static void setInputMethodSource(std::function<QStringList()> source);

    QDialog* dialog() override { return this; }
    void showOnly(Page page) override;

    QToolButton* tabIme = nullptr;       // "输入法设置"
    QToolButton* tabPassword = nullptr;  // "登录密码修改"
    QStackedWidget* pcMain = nullptr;
    QWidget* tsIme = nullptr;
    QWidget* tsPassword = nullptr;
    QComboBox* cbbime = nullptr;
    QPushButton* btnSaveIme = nullptr;
    QLineEdit* edtold = nullptr;
    QLineEdit* edtnew = nullptr;
    QLineEdit* edtconfirm = nullptr;
    QPushButton* btnChangePw = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void btnSaveImeClick();
    void btnChangePwClick();
    void btnCloseClick();

private:
    QHBoxLayout* buildTabs();
    void buildImePage();
    void buildPasswordPage();
    void showPage(QWidget* page);

    userforms::AlphaNumericKeyFilter* m_keys = nullptr;
};
