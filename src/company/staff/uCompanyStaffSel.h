#pragma once
// TFrmCompanyStaffSel ("选择员工"): picks one of the company's staff members by keyword (staff number or
// name); holders of the department-and-staff right may add or change a member from here.

#include "company/staff/StaffPicker.h"
#include "frame/uBase.h"

class MemTable;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace records {
class PickerCore;
class RecordTableModel;
}

class TFrmCompanyStaffSel : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmCompanyStaffSel(AppContext& context, QWidget* parent = nullptr);

    QString FSelid;
    QString FselName;

    // Run by forms::runModalWith: the chosen member.
    using Result = staff::StaffPick;
    staff::StaffPick output() const;
    records::PickerCore& picker() { return *m_picker; }

    // Loads the rows of the current kind; the select button is enabled exactly when rows came.
    bool datasel();

    MemTable* kbmtblDataSel = nullptr;
    records::RecordTableModel* model = nullptr;
    QLineEdit* edtSearch = nullptr;
    QPushButton* btnSearch = nullptr;   // "查找员工"
    QTableView* grdDataSel = nullptr;
    QPushButton* btnSelect = nullptr;   // "选定员工"
    QPushButton* btnAdd = nullptr;      // "快速新增员工"
    QPushButton* btnEdit = nullptr;     // "快速修改员工"
    QPushButton* btnCancel = nullptr;
    QMenu* pmDataSel = nullptr;
    QAction* pmEdit = nullptr;          // "修改"

public slots:
    void btnSearchClick();
    void btnSelectClick();
    void btnAddClick();
    void btnEditClick();

private:
    records::PickerCore* m_picker = nullptr;
};
