#pragma once
// TFrmCompanyBankManage ("企业收款银行信息"): the company's receiving bank accounts, into which the platform pays
// withdrawals, with add, edit, refresh and delete.

#include "company/accounts/CompanyListDialog.h"

class TFrmCompanyBankManage : public CompanyListDialog {
    Q_OBJECT
public:
    explicit TFrmCompanyBankManage(AppContext& context, QWidget* parent = nullptr);

protected:
    QString runDetail(const QString& id) override;
};
