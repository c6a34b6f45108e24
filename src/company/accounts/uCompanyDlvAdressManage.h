#pragma once
// TFrmCompanyDlvAdressManage ("企业收货地址管理"): the company's delivery addresses, the default one first, with
// add, edit, refresh and delete. A first address starts as the default.

#include "company/accounts/CompanyListDialog.h"

class TFrmCompanyDlvAdressManage : public CompanyListDialog {
    Q_OBJECT
public:
    explicit TFrmCompanyDlvAdressManage(AppContext& context, QWidget* parent = nullptr);

protected:
    QString runDetail(const QString& id) override;
};
