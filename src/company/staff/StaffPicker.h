#pragma once
// The staff picker as the other forms open it (the login-user dialog, the enquiry wizard's contact person, the
// delivery-address dialog's receiving person): the chosen member's id, name and contact fields.

#include <QString>

#include <optional>

class QWidget;
struct AppContext;

namespace staff {

struct StaffPick {
    QString id;         // FSelid
    QString name;       // FselName
    QString areaCode;   // AreaCode
    QString telephone;  // Telephone
    QString extension;  // ExtsNum
    QString mobile;     // Mobile1
};

// Creates the picker, loads all staff, runs it; nullopt unless a member was chosen.
std::optional<StaffPick> runStaffPicker(AppContext& context, QWidget* parent);

// The department picker of the department and staff dialogs: the chosen department's id and name.
struct DepartmentPick {
    QString id;    // PDepid
    QString name;  // PDepName
};
// Choosing a department's parent (`forParent`) offers no quick add or edit; `childId`, the department whose
// parent is being chosen when it exists already, and the departments below it are refused.
std::optional<DepartmentPick> runDepartmentPicker(AppContext& context, QWidget* parent, bool forParent = false,
                                                  const QString& childId = {});

}  // namespace staff
