#pragma once
// TFrmPasswordReset ("重设密码"): the administrator sets a new password for another login user. Value in:
// docEntry (the user's id); modal result 1 after the server took the new password, 2 when cancelled.

#include "frame/uBase.h"

class QLineEdit;
class QPushButton;

namespace userforms {
class AlphaNumericKeyFilter;
}

class TFrmPasswordReset : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmPasswordReset(AppContext& context, QWidget* parent = nullptr);

    QString docEntry;

    QLineEdit* edtnew = nullptr;
    QLineEdit* edtconfirm = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnSaveClick();
    void btnCancelClick();

private:
    userforms::AlphaNumericKeyFilter* m_keys = nullptr;
};
