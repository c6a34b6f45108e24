#pragma once
// Pages 3 and 4 of the enquiry wizard without a widget: their texts, the requests of the preview and of the
// contact person with the invoice data, how the invoice combo is filled and which invoice kind "确定" writes,
// and when the SMS notice counts.

#include "platform/core/ParamText.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace guideoverview {

inline const QString kPreviewBusiness = QStringLiteral("GetPreviewDocuments");
inline const QString kStaffBusiness = QStringLiteral("GetCompanyStaffKH");

namespace text {
inline const QString noInvoice = QStringLiteral("不开票");
inline const QString ordinaryInvoice = QStringLiteral("普通发票");
inline const QString vatInvoice = QStringLiteral("增值税发票");
inline const QString notSet = QStringLiteral("未设置");
inline const QString chooseInvoice = QStringLiteral("请选择开票类型！");
inline const QString invoiceHint = QStringLiteral("开票信息在企业信息管理功能中");
inline const QString noVehicleId = QStringLiteral("车主信息读取错误，请退出向导重新操作或者联系平台客服人员");
inline const QString noLines = QStringLiteral("没有任何配件信息");
inline const QString sendMsg = QStringLiteral("有报价时发送短信通知");
QString lineCount(int n);  // "共N个配件项目"
}  // namespace text

// "GetPreviewDocuments" 1: the vehicle and its car model.
ParamText previewParams(const QString& kqOwnId, const QString& carTpOrg, const QString& carId);
// "GetCompanyStaffKH" 4: the default contact person and the company's invoice data.
ParamText staffParams();

// The invoice combo as the company's invoice data fill it.
struct InvoiceCombo {
    bool enabled = false;
    QStringList items;
    int selected = -1;  // -1: nothing selected
    bool operator==(const InvoiceCombo&) const = default;
};
// `billType` invOrdinary or invVat, `defaultItem` 1-based (0: the first item).
InvoiceCombo invoiceCombo(const QString& blHisId, const QString& billType, int defaultItem);

// The invoice kind "确定" writes: nullopt when the combo is enabled and nothing is chosen (the user is asked to
// choose and nothing is saved); invNone for "不开票", a disabled combo or an empty kind; else the company's kind.
std::optional<QString> invoiceKindToWrite(bool comboEnabled, int selected, const QString& companyBillType);

// The SMS notice is asked for only where the contact has a mobile number (the box is offered) and it is ticked.
inline bool sendMessage(bool offered, bool checked) { return offered && checked; }
inline bool offersMessage(const QString& mobile) { return !mobile.trimmed().isEmpty(); }

}  // namespace guideoverview
