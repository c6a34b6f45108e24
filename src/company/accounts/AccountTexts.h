/*
 * Holds the business names and action numbers that the company's bank-account and delivery-address
 * dialogs send, along with the texts they show. The texts cover the saved and save-failed notices,
 * the prompts for empty required fields, the delete questions and failures, and the failure text
 * for setting a default.
 */
#pragma once
// The texts and calls the company's bank-account and delivery-address dialogs show and send.

#include <QString>

namespace accounts {

// Each business name is the same string, whichever dialog sends it.
inline const QString kBankBusiness = QStringLiteral("GetCompanyBank");
inline const QString kAddressBusiness = QStringLiteral("GetCompanyDlvAddress");
constexpr int kBankListAction = 3;
constexpr int kAddressListAction = 31;
constexpr int kDeleteAction = 5;
constexpr int kDefaultFlagAction = 7;

namespace text {
// One notice for a completed save and one for a save that failed.
inline const QString saved = QStringLiteral("保存成功！");
inline const QString saveFailed = QStringLiteral("保存失败！请稍后再尝试重新保存或者取消退出!");
// One prompt for each required bank field, shown when that field is left empty.
inline const QString bankMissing = QStringLiteral("请输入开户银行名称");
inline const QString branchMissing = QStringLiteral("请输入开户支行名称");
inline const QString numberMissing = QStringLiteral("请输入银行账户账号");
inline const QString holderMissing = QStringLiteral("请输入银行账户名称");
// Each question is asked before a delete, and the failure text that follows it is shown when that
// delete fails.
inline const QString confirmBankDelete = QStringLiteral("是否确定删除该银行信息？");
inline const QString bankDeleteFailed = QStringLiteral("删除银行信息失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString confirmAddressDelete = QStringLiteral("是否确定删除该收货地址？");
inline const QString addressDeleteFailed = QStringLiteral("删除收货地址失败，请稍后重试或者联系青枫鹿：400-613-2870");
// The delivery-address checks: a district must be chosen, and the street and receiver fields must
// not be empty.
inline const QString chooseDistrict = QStringLiteral("请选择所在地！");
inline const QString streetMissing = QStringLiteral("街道地址不能为空！");
inline const QString receiverMissing = QStringLiteral("收货人姓名不能为空！");
inline const QString defaultFlagFailed = QStringLiteral("数据更新失败，请联系青枫鹿：400-613-2870");
}  // namespace text

}  // namespace accounts
