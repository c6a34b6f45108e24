#pragma once
// TFrmUserDetail ("用户信息"): one login user of the company: account name, linked staff member, nickname, enabled
// flag, remark and, for a new user, the password. Values in (TableAction, DocEntry, Frgnkey and the fields),
// modal result 1 after a save the server accepted.

#include "frame/UserFormValidator.h"
#include "frame/uBase.h"
#include "remote/uConst.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace userforms {
class AlphaNumericKeyFilter;
}

class TFrmUserDetail : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmUserDetail(AppContext& context, QWidget* parent = nullptr);

    TTableAction TableAction = taAppend;
    QString DocEntry;  // the edited user's id
    QString Frgnkey;   // the linked staff member's id

    // The password panel is shown for a new user only.
    void setPasswordPanelVisible(bool visible);
    bool passwordPanelVisible() const { return m_passwordVisible; }
    // Runs when the form becomes active: the administrator account keeps its name and its enabled flag.
    void FormActivate();

    // 1 the name is taken, 2 it is free, 0 the check failed (the query error was shown).
    int CheckUserNameUnique();

    QLineEdit* edtName = nullptr;
    QLineEdit* btndtStaff = nullptr;
    QToolButton* btnStaff = nullptr;
    QLineEdit* edtShowName = nullptr;
    QCheckBox* chkEnabled = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QLineEdit* edtDocNum = nullptr;  // the user code, kept hidden
    QLineEdit* edtCredate = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtPasswordC = nullptr;
    QLabel* lblPasswordHint = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnSaveClick();
    void btnCancelClick();
    void btndtStaffPropertiesButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusField(userforms::Field field);
    void limitRemark();

    userforms::AlphaNumericKeyFilter* m_keys = nullptr;
    QString m_newDocEntry;
    QFormLayout* m_form = nullptr;
    bool m_passwordVisible = true;  // kept across retries of one new user
};
