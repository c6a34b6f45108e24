#pragma once
// TFrmCompanyDepartSel ("部门选择"): picks a department from the company's tree, sorted by name. Choosing a
// department's parent (IsSelParent) refuses the department itself and every department below it; holders of
// the department-and-staff right may add or change a department from here.

#include "company/staff/StaffPicker.h"
#include "company/RecordPickerForm.h"

class QTreeView;

namespace staff {
class DepartmentTree;
}

class TFrmCompanyDepartSel : public company::RecordPickerForm {
    Q_OBJECT
public:
    explicit TFrmCompanyDepartSel(AppContext& context, QWidget* parent = nullptr);

    bool IsSelParent = false;
    QString DoNotSelID;
    QString PDepid;
    QString PDepName;

    // Run by forms::runModalWith: the chosen department.
    using Result = staff::DepartmentPick;
    staff::DepartmentPick output() const { return {PDepid, PDepName}; }

    bool datasel();
    // Makes the department with this id current; false when it is not in the tree.
    bool focusDepartment(const QString& id);

    staff::DepartmentTree* tree = nullptr;
    QTreeView* tvDataSel = nullptr;

public slots:
    void btnSelectClick() override;  // "选定部门"
    void btnAddClick() override;     // "快速新建部门"
    void btnEditClick() override;    // "快速修改部门"
};
