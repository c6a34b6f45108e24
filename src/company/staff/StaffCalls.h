#pragma once
// The calls of the department and staff forms (their texts are in company/RecordTexts.h).

#include "company/RecordTexts.h"

#include <QString>

namespace staff {

inline const QString kDepartmentBusiness = QStringLiteral("GetCompanyDepartMent");
inline const QString kStaffBusiness = QStringLiteral("GetCompanyStaffKH");
constexpr int kDepartmentTreeAction = 3;
constexpr int kDepartmentPickerAction = 4;
constexpr int kDepartmentDeleteAction = 5;
constexpr int kDepartmentNamedAction = 6;
constexpr int kDepartmentOthersNamedAction = 7;
constexpr int kDepartmentNumberAction = 8;
constexpr int kStaffOfDepartmentsAction = 3;
constexpr int kStaffPickerAction = 4;
constexpr int kStaffDeleteAction = 5;
constexpr int kStaffNumberAction = 6;

}  // namespace staff
