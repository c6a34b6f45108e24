#pragma once
// TFrmCompanyStaffSel ("选择员工"): picks one of the company's staff members by keyword (staff number or
// name); holders of the department-and-staff right may add or change a member from here.

#include "company/RecordPickerForm.h"
#include "company/staff/StaffPicker.h"

class TFrmCompanyStaffSel : public company::KeywordPickerForm {
    Q_OBJECT
public:
    explicit TFrmCompanyStaffSel(AppContext& context, QWidget* parent = nullptr);

    QString FSelid;
    QString FselName;

    // Run by forms::runModalWith: the chosen member.
    using Result = staff::StaffPick;
    staff::StaffPick output() const;

    // Loads the rows of the current kind; the select button is enabled exactly when rows came.
    bool datasel();

public slots:
    void btnSearchClick() override;  // "查找员工"
    void btnSelectClick() override;  // "选定员工"
    void btnAddClick() override;     // "快速新增员工"
    void btnEditClick() override;    // "快速修改员工"
};
