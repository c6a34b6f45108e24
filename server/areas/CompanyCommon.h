#pragma once
// What the company's own record areas share (departments and staff, bank accounts, delivery addresses, the
// company's invoice data): the refusals the client shows as they stand, and the reading of a saved row.

#include "server/Registry.h"

#include <QString>

namespace server::company {

namespace text {
inline const QString badInput = QStringLiteral("传入参数不正确。");
inline const QString deleteThroughList = QStringLiteral("该记录只能在列表中删除。");
inline const QString creatorForged = QStringLiteral("不能修改创建人。");
inline const QString otherCompany = QStringLiteral("不能修改其他企业的数据。");
inline const QString departmentNameMissing = QStringLiteral("请输入部门名称");
inline const QString departmentNameTaken = QStringLiteral("部门名称不能重复，请重新输入！");
inline const QString parentMissing = QStringLiteral("上级部门不存在或不属于当前企业。");
inline const QString parentCycle = QStringLiteral("上级部门不能为本部门或者自己的下属部门");
inline const QString departmentHasChildren = QStringLiteral("该部门还有下级部门，请先删除下级部门。");
inline const QString staffNameMissing = QStringLiteral("请输入员工姓名（不超过20个字）");
inline const QString insertOnly = QStringLiteral("开票历史只能新增。");
inline const QString noRight = QStringLiteral("您没有修改企业信息的权限。");
inline const QString companyRowOnly = QStringLiteral("企业信息只能修改。");
}  // namespace text

// A saved row's value as trimmed text; empty for a null or a missing column.
QString cell(const QHash<QString, rpc::Value>& row, const QString& column);

// A new row's creator is the caller (or left empty); an edit never changes it.
QString creatorProblem(const RowCheckContext& r, const QString& column = QStringLiteral("creMan"));

// The company id a row carries in `column` (DocEntry of the bank accounts, addresses and invoice history) is the
// caller's company; an edit may not move the row to another.
QString ownCompanyProblem(const RowCheckContext& r, const QString& column = QStringLiteral("DocEntry"));

}  // namespace server::company
