/*
 * Lists the company's receiving bank accounts by filling CompanyListDialog's Spec with the bank
 * business, its list action, five columns, two button texts and the bank delete texts. The
 * remaining Spec fields keep their defaults: the company id is sent, refresh comes first, and
 * DatarowID is the key. Add and edit open the bank account dialog.
 */
#include "company/accounts/uCompanyBankManage.h"

#include "company/accounts/AccountCalls.h"
#include "company/accounts/uCompanyBankDetail.h"

using namespace accounts;

TFrmCompanyBankManage::TFrmCompanyBankManage(AppContext& context, QWidget* parent)
    : CompanyListDialog(context, parent,
                        {QStringLiteral("FrmCompanyBankManage"),
                         QStringLiteral("企业收款银行信息"),
                         kBankBusiness,
                         kBankListAction,
                         {{QStringLiteral("AcctBank"), QStringLiteral("开户银行")},
                          {QStringLiteral("AcctSub"), QStringLiteral("开户支行")},
                          {QStringLiteral("AcctNum"), QStringLiteral("银行账户账号")},
                          {QStringLiteral("AcctName"), QStringLiteral("银行账户名称")},
                          {QStringLiteral("Remark"), QStringLiteral("备注")}},
                         QStringLiteral("新增收款银行"),
                         QStringLiteral("修改收款银行"),
                         text::confirmBankDelete,
                         text::bankDeleteFailed})
{
}

QString TFrmCompanyBankManage::runDetail(const QString& id)
{
    // The list is the dialog's parent, and the answered id is what the base class reloads and
    // selects.
    return runCompanyBankDetail(context(), this, id);
}
