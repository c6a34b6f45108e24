#pragma once
// TFrmCarOwnerCompanyManage ("车辆单位信息管理"): the owner companies of the workshop's customer vehicles with add,
// edit, refresh and delete. The main window clicks "刷新列表" (refreshList) and shows it modally.

#include "company/accounts/CompanyListDialog.h"

class TFrmCarOwnerCompanyManage : public CompanyListDialog {
    Q_OBJECT
public:
    explicit TFrmCarOwnerCompanyManage(AppContext& context, QWidget* parent = nullptr);

protected:
    QString runDetail(const QString& id) override;
};
