/*
 * Builds the owner-company list on CompanyListDialog from a Spec that names its call, columns,
 * button captions and delete call, and shows the invoice-type column as text. Add and edit both go
 * through runDetail, which opens the company detail dialog with runOwnerCompanyDialog. An empty id
 * means append. The id handed back is the new or edited company, and an empty string means the
 * dialog did not end with 1.
 */
#include "company/owners/uCarOwnerCompanyManage.h"

#include "company/owners/OwnerCompanyLogic.h"
#include "company/owners/uCarOwnerCompanyDetail.h"

using namespace ownercompany;

namespace {

CompanyListDialog::Spec ownerCompanies()
{
    // Each column pair is a record field and its header. The business, list action and delete
    // action come from OwnerCompanyLogic.
    CompanyListDialog::Spec spec{QStringLiteral("FrmCarOwnerCompanyManage"),
                                 QStringLiteral("车辆单位信息管理"),
                                 kBusiness,
                                 kListAction,
                                 {{QStringLiteral("DocNum"), QStringLiteral("单位编码")},
                                  {QStringLiteral("Name"), QStringLiteral("单位名称")},
                                  {QStringLiteral("ShortNam"), QStringLiteral("单位简称")},
                                  {QStringLiteral("AcctName"), QStringLiteral("开票名称")},
                                  {QStringLiteral("AcctType"), QStringLiteral("开票类型")},
                                  {QStringLiteral("AcctBank"), QStringLiteral("开票银行")},
                                  {QStringLiteral("CprtAcct"), QStringLiteral("对公帐号")},
                                  {QStringLiteral("DtPrgrph"), QStringLiteral("税号")},
                                  {QStringLiteral("AcctPhon"), QStringLiteral("开票电话")},
                                  {QStringLiteral("PostCode"), QStringLiteral("邮政编码")},
                                  {QStringLiteral("Address"), QStringLiteral("地址")}},
                                 QStringLiteral("新增单位"),
                                 QStringLiteral("修改单位"),
                                 text::confirmDelete,
                                 text::deleteFailed};
    spec.keyField = QStringLiteral("DocEntry");
    spec.deleteAction = kDeleteAction;
    spec.sendsCompany = false;
    spec.refreshFirst = false;
    // PostCode and Address are still fetched as columns but not shown in the grid.
    spec.hiddenFields = {QStringLiteral("PostCode"), QStringLiteral("Address")};
    spec.minColumnWidth = 80;
    spec.minimumSize = {900, 460};
    return spec;
}

}  // namespace

TFrmCarOwnerCompanyManage::TFrmCarOwnerCompanyManage(AppContext& context, QWidget* parent)
    : CompanyListDialog(context, parent, ownerCompanies())
{
    // AcctType holds an invoice-type code, which invoiceTypeText turns into display text. A null
    // value is mapped as an empty string.
    model->setDisplay(QStringLiteral("AcctType"), [](const QVariant& value, int) {
        return invoiceTypeText(value.isNull() ? QString() : value.toString());
    });
}

QString TFrmCarOwnerCompanyManage::runDetail(const QString& id)
{
    // newId is filled by the dialog only for an append. A result of 1 means the server stored the
    // company, so the list gets back the new id. Any other result gives an empty string.
    if (id.isEmpty()) {
        QString newId;
        return runOwnerCompanyDialog(context(), this, taAppend, {}, &newId) == 1 ? newId : QString();
    }
    return runOwnerCompanyDialog(context(), this, taEdit, id) == 1 ? id : QString();
}
