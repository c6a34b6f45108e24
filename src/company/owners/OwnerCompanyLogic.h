#pragma once
// The owner-company forms without a widget: their texts, the request texts of "GetCarOwnCompanyKH", the save
// checks of a company and of a responsible person, and how the list shows the invoice type.

#include "forms/records/ContactChecks.h"

#include <QString>
#include <QStringList>

namespace ownercompany {

inline const QString kBusiness = QStringLiteral("GetCarOwnCompanyKH");
inline const QString kCompanyTable = QStringLiteral("MCOC");
inline const QString kPersonTable = QStringLiteral("MCOC1");
constexpr int kListAction = 3;
constexpr int kPickAction = 4;
constexpr int kDeleteAction = 5;
constexpr int kNumberAction = 6;

namespace text {
inline const QString nameMissing = QStringLiteral("请输入车辆单位名称");
inline const QString saveFailed = QStringLiteral("保存失败！请稍后再尝试重新保存或者取消退出!");
inline const QString numberFailed = QStringLiteral("生成车辆单位编码失败，请联系青枫鹿：400-613-2870");
inline const QString confirmDelete = QStringLiteral("是否确定删除该单位及其负责人信息？");
inline const QString deleteFailed = QStringLiteral("删除单位信息失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString confirmPersonDelete = QStringLiteral("是否确定删除该车辆单位负责人的信息？");
inline const QString personNameMissing = QStringLiteral("请输入负责人姓名");
inline const QString noCompany = QStringLiteral("没有符合条件的车辆单位信息。");
inline const QString vatInvoice = QStringLiteral("增票");
inline const QString plainInvoice = QStringLiteral("普票");
}  // namespace text

// The list's "开票类型": "0" shows "增票", any other non-empty value "普票", nothing for an empty one.
QString invoiceTypeText(const QString& value);
// A birthday as the persons' grid shows it: the date part, whatever the form of the stored value.
QString birthdayText(const QVariant& value);

// The company's checks, in order: the name, then a post code of fewer than 6 characters. Field::None is the name.
contactchecks::Check checkCompany(const QString& name, const QString& postCode);

struct PersonInput {
    QString name;
    QStringList landlines;  // 3
    QStringList mobiles;    // 3
    QString email;
    QString postCode;
};
// A responsible person's checks, in order: name, the landlines' lengths, the mobiles, e-mail, post code.
contactchecks::Check checkPerson(const PersonInput& input);

}  // namespace ownercompany
