/*
 * Department and staff actions are numbered per business, so 3, 4, 5 and 6 mean different calls
 * under kDepartmentBusiness and under kStaffBusiness.
 */
#pragma once
// The texts and calls of the department and staff forms.

#include <QString>

namespace staff {

inline const QString kDepartmentBusiness = QStringLiteral("GetCompanyDepartMent");
inline const QString kStaffBusiness = QStringLiteral("GetCompanyStaffKH");
constexpr int kDepartmentTreeAction = 3;
constexpr int kDepartmentPickerAction = 4;
constexpr int kDepartmentDeleteAction = 5;
// The department dialog's name check sends 6 for a new department. It sends 7 together with the
// department's own DocEntry for an edit, so keeping the department's own name is not a clash.
constexpr int kDepartmentNamedAction = 6;
constexpr int kDepartmentOthersNamedAction = 7;
// Asked only after a new department was stored, to obtain its department code.
constexpr int kDepartmentNumberAction = 8;
constexpr int kStaffOfDepartmentsAction = 3;
constexpr int kStaffPickerAction = 4;
constexpr int kStaffDeleteAction = 5;
constexpr int kStaffNumberAction = 6;

namespace text {
inline const QString saved = QStringLiteral("保存成功！");
inline const QString saveFailed = QStringLiteral("保存失败！请稍后再尝试重新保存或者取消退出!");
inline const QString staffNameMissing = QStringLiteral("请输入员工姓名");
inline const QString sexMissing = QStringLiteral("请选择员工性别");
inline const QString departmentMissing = QStringLiteral("请选择部门");
inline const QString staffNumberFailed = QStringLiteral("生成员工编码失败，请联系青枫鹿：400-613-2870");
inline const QString continueAdding = QStringLiteral("保存成功，是否继续新增员工？");
inline const QString ownNumberInfo = QStringLiteral("您可以在此录入您企业内部的职员编号，也可以采用自动生成的员工编码。");
inline const QString noStaffFound = QStringLiteral("没有任何员工信息。");
inline const QString chooseStaffFirst = QStringLiteral("请先选择您要选定的员工。");
inline const QString departmentNameMissing = QStringLiteral("请输入部门名称");
inline const QString departmentNameTaken = QStringLiteral("部门名称不能重复，请重新输入！");
// Shown when the chosen parent is the department itself or one of its descendants.
inline const QString parentCycle = QStringLiteral("上级部门不能为本部门或者自己的下属部门");
inline const QString departmentNumberFailed = QStringLiteral("生成部门编码失败，请联系青枫鹿：400-613-2870");
inline const QString enterDepartmentFirst = QStringLiteral("请先输入部门信息");
// The confirmation warns that deleting a department also removes its staff.
inline const QString confirmDepartmentDelete = QStringLiteral("是否确定删除该部门及其所有员工信息？");
inline const QString departmentDeleteFailed = QStringLiteral("删除部门信息失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString confirmStaffDelete = QStringLiteral("是否确定删除该员工的信息？");
inline const QString staffDeleteFailed = QStringLiteral("删除员工信息失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString chooseDepartmentFirst = QStringLiteral("请先选择部门。");
}  // namespace text

}  // namespace staff
