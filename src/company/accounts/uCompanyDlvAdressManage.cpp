/*
 * Lists the company's delivery addresses in a CompanyListDialog, configured with the address
 * business and list action, five columns, the add and edit captions and the delete texts. The base
 * class drives the list and its actions, and calls runDetail to open the detail dialog for a new
 * or an existing address.
 */
#include "company/accounts/uCompanyDlvAdressManage.h"

#include "company/accounts/AccountCalls.h"
#include "company/accounts/uCompanyDlvAdressDetail.h"
#include "platform/core/MemTable.h"

using namespace accounts;

TFrmCompanyDlvAdressManage::TFrmCompanyDlvAdressManage(AppContext& context, QWidget* parent)
    : CompanyListDialog(context, parent,
                        {QStringLiteral("FrmCompanyDlvAdressManage"),
                         QStringLiteral("企业收货地址管理"),
                         kAddressBusiness,
                         kAddressListAction,
                         {{QStringLiteral("IsDef"), QStringLiteral("是否默认")},
                          {QStringLiteral("Linkman"), QStringLiteral("收货人")},
                          {QStringLiteral("LinkPhone"), QStringLiteral("手机")},
                          {QStringLiteral("TelPhone"), QStringLiteral("电话")},
                          {QStringLiteral("ShowAddress"), QStringLiteral("收货地址")}},
                         QStringLiteral("新增收货地址"),
                         QStringLiteral("修改收货地址"),
                         text::confirmAddressDelete,
                         text::addressDeleteFailed})
{
    // IsDef is shown as 是 or 否 instead of its raw value.
    model->setDisplay(QStringLiteral("IsDef"), [](const QVariant& value, int) {
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    });
}

QString TFrmCompanyDlvAdressManage::runDetail(const QString& id)
{
    // A new address starts as the default exactly when the company has none yet.
    const bool first = !kbmtblManage->active() || kbmtblManage->isEmpty();
    // An edit (non-empty id) always passes false, so opening an address never changes its stored
    // flag on load.
    return runCompanyDlvAdressDetail(context(), this, id, id.isEmpty() && first);
}
