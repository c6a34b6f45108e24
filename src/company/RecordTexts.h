/*
 * Holds the user-facing texts of the company record forms as inline constants, so each text has
 * one definition shared by every file that includes this header. The common save texts and the
 * hotline suffix sit in company::text, with two helpers that wrap a record name between a fixed
 * prefix and suffix and append the hotline. Each area namespace imports the common texts it uses
 * through using-declarations and defines its own texts after them, several of them built once, at
 * static initialization, by calling those helpers.
 */
#pragma once
// The texts of the company's record forms (departments and staff, bank accounts and delivery addresses, owner
// companies and their responsible persons, customer vehicles). They speak alike: one save message, one failed save,
// and the failures of a number or a delete that send the user to the hotline; what they say alike is written once
// here, and each area's own texts stand after it under the area's namespace.

#include <QString>

namespace company::text {

// Shared by staff and accounts through using-declarations; ownercompany imports only saveFailed
// and carowner only this one.
inline const QString saved = QStringLiteral("保存成功！");
inline const QString saveFailed = QStringLiteral("保存失败！请稍后再尝试重新保存或者取消退出!");
// Appended by numberFailed, deleteFailed and accounts' defaultFlagFailed; because it is defined
// above those texts in this one header, the language initializes it before them.
inline const QString hotline = QStringLiteral("青枫鹿：400-613-2870");

// "生成<what>编码失败，请联系青枫鹿：400-613-2870": the record was stored, its number was not made.
inline QString numberFailed(const QString& what)
{
    // For example, what = "员工" gives "生成员工编码失败，请联系" followed by hotline, which is how
    // staffNumberFailed below is built.
    return QStringLiteral("生成") + what + QStringLiteral("编码失败，请联系") + hotline;
}
// "删除<what>失败，请稍后重试或者联系青枫鹿：400-613-2870".
inline QString deleteFailed(const QString& what)
{
    // For example, what = "部门信息" gives "删除部门信息失败，请稍后重试或者联系" followed by hotline.
    return QStringLiteral("删除") + what + QStringLiteral("失败，请稍后重试或者联系") + hotline;
}

}  // namespace company::text

namespace staff::text {
using company::text::saved;
using company::text::saveFailed;
inline const QString staffNameMissing = QStringLiteral("请输入员工姓名");
inline const QString sexMissing = QStringLiteral("请选择员工性别");
inline const QString departmentMissing = QStringLiteral("请选择部门");
// Built once at static initialization from the shared helper, so every staff form shows the same
// wording.
inline const QString staffNumberFailed = company::text::numberFailed(QStringLiteral("员工"));
inline const QString continueAdding = QStringLiteral("保存成功，是否继续新增员工？");
inline const QString ownNumberInfo = QStringLiteral("您可以在此录入您企业内部的职员编号，也可以采用自动生成的员工编码。");
inline const QString noStaffFound = QStringLiteral("没有任何员工信息。");
inline const QString chooseStaffFirst = QStringLiteral("请先选择您要选定的员工。");
inline const QString departmentNameMissing = QStringLiteral("请输入部门名称");
inline const QString departmentNameTaken = QStringLiteral("部门名称不能重复，请重新输入！");
inline const QString parentCycle = QStringLiteral("上级部门不能为本部门或者自己的下属部门");
inline const QString departmentNumberFailed = company::text::numberFailed(QStringLiteral("部门"));
inline const QString enterDepartmentFirst = QStringLiteral("请先输入部门信息");
inline const QString confirmDepartmentDelete = QStringLiteral("是否确定删除该部门及其所有员工信息？");
inline const QString departmentDeleteFailed = company::text::deleteFailed(QStringLiteral("部门信息"));
inline const QString confirmStaffDelete = QStringLiteral("是否确定删除该员工的信息？");
inline const QString staffDeleteFailed = company::text::deleteFailed(QStringLiteral("员工信息"));
inline const QString chooseDepartmentFirst = QStringLiteral("请先选择部门。");
}  // namespace staff::text

namespace accounts::text {
using company::text::saved;
using company::text::saveFailed;
inline const QString bankMissing = QStringLiteral("请输入开户银行名称");
inline const QString branchMissing = QStringLiteral("请输入开户支行名称");
inline const QString numberMissing = QStringLiteral("请输入银行账户账号");
inline const QString holderMissing = QStringLiteral("请输入银行账户名称");
inline const QString confirmBankDelete = QStringLiteral("是否确定删除该银行信息？");
inline const QString bankDeleteFailed = company::text::deleteFailed(QStringLiteral("银行信息"));
inline const QString confirmAddressDelete = QStringLiteral("是否确定删除该收货地址？");
inline const QString addressDeleteFailed = company::text::deleteFailed(QStringLiteral("收货地址"));
inline const QString chooseDistrict = QStringLiteral("请选择所在地！");
inline const QString streetMissing = QStringLiteral("街道地址不能为空！");
inline const QString receiverMissing = QStringLiteral("收货人姓名不能为空！");
// Joins hotline directly rather than through a helper; it still depends on hotline being defined
// earlier in this header.
inline const QString defaultFlagFailed = QStringLiteral("数据更新失败，请联系") + company::text::hotline;
}  // namespace accounts::text

namespace ownercompany::text {
using company::text::saveFailed;
inline const QString nameMissing = QStringLiteral("请输入车辆单位名称");
// Inside ownercompany::text the name numberFailed now means this string, so the helper has to be
// called fully qualified, as it is here.
inline const QString numberFailed = company::text::numberFailed(QStringLiteral("车辆单位"));
inline const QString confirmDelete = QStringLiteral("是否确定删除该单位及其负责人信息？");
inline const QString deleteFailed = company::text::deleteFailed(QStringLiteral("单位信息"));
inline const QString confirmPersonDelete = QStringLiteral("是否确定删除该车辆单位负责人的信息？");
inline const QString personNameMissing = QStringLiteral("请输入负责人姓名");
inline const QString noCompany = QStringLiteral("没有符合条件的车辆单位信息。");
inline const QString vatInvoice = QStringLiteral("增票");
inline const QString plainInvoice = QStringLiteral("普票");
}  // namespace ownercompany::text

namespace carowner::text {
using company::text::saved;
inline const QString nameMissing = QStringLiteral("为方便您快速查找车辆，请输入车辆称呼");
inline const QString modelMissing = QStringLiteral("请关联对应车型到当前的车辆信息中。");
inline const QString numberFailed = company::text::numberFailed(QStringLiteral("车辆"));
// carowner defines its own saveFailed instead of importing company::text::saveFailed, so its
// wording differs from the other areas'.
inline const QString saveFailed = QStringLiteral("保存失败，请重新保存！");
inline const QString confirmDelete = QStringLiteral("是否确定删除该车辆信息？");
inline const QString deleteFailed = company::text::deleteFailed(QStringLiteral("车辆信息"));
inline const QString noCorrection = QStringLiteral("该车辆没有校正信息。");
inline const QString correctionHint = QStringLiteral("提示：红色表示车辆信息有误，平台已校正，右键接受校正信息");
inline const QString noVehicle = QStringLiteral("没有符合条件的车辆信息！");
inline const QString confirmCaption = QStringLiteral("确认信息");
inline const QString companyHint = QStringLiteral("点击右侧图标选择所属车主单位");
QString nameTaken(const QString& name);    // "车辆称呼：<name>已存在，请录入其它车辆称呼"
QString plateTaken(const QString& plate);  // "车牌号码：<plate>已存在，请录入其它车牌号码"
QString vinTaken(const QString& vin);      // "车架号码：<vin>已存在，请录入其它车架号码"
QString prefixQuestion(const QString& prefix);  // "是否将 【<prefix>】 设为默认的车牌前缀？"
QString confirmChoice(const QString& name);     // "您选择的车辆为：<name>。请确认是否正确？"
}  // namespace carowner::text
