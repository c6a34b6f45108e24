#pragma once
// TFrmCompanyDepartment ("企业部门与员工"): the company's department tree on the left and, on the right, the staff
// of the focused department and of every department below it, with commands for both. The main window clicks
// "刷新列表" (refreshList) and shows it modally.

#include "company/RecordListForm.h"

class MemTable;
class QAction;
class QMenu;
class QTableView;
class QTreeView;

namespace records {
class ManageListCore;
class RecordTableModel;
}
namespace staff {
class DepartmentTree;
}

class TFrmCompanyDepartment : public company::RecordListForm {
    Q_OBJECT
public:
    explicit TFrmCompanyDepartment(AppContext& context, QWidget* parent = nullptr);
    ~TFrmCompanyDepartment() override;

    bool LoadDepartments();
    bool LoadStaff();
    // The "DepID<n>=" lines LoadStaff sends for the focused department: it and every department below it.
    QStringList CollectDepIDs() const;
    QString focusedDepartment() const;
    bool focusDepartment(const QString& id);

    MemTable* kbmtblDepart = nullptr;
    MemTable* kbmtblStaff = nullptr;
    staff::DepartmentTree* tree = nullptr;
    records::RecordTableModel* staffModel = nullptr;
    QTreeView* tvDepart = nullptr;
    QTableView* grdStaff = nullptr;
    QAction* actAddDepart = nullptr;      // "新增部门"
    QAction* actEditDepart = nullptr;     // "修改部门"
    QAction* actAddStaff = nullptr;       // "新增员工"
    QAction* actEditStaff = nullptr;      // "修改员工"
    QAction* actRefreshStaff = nullptr;   // "刷新员工"
    QMenu* pmDepart = nullptr;
    QAction* pmDeleteDepart = nullptr;    // "删除部门"
    QMenu* pmStaff = nullptr;
    QAction* pmDeleteStaff = nullptr;     // "删除员工"

public slots:
    void btnAddDepartClick();
    void btnEditDepartClick();
    void btnRefreshClick();
    void pmDeleteDepartClick();
    void btnAddStaffClick();
    void btnEditStaffClick();
    void btnRefreshStaffClick();
    void pmDeleteStaffClick();

protected:
    bool listRefusedForRight() const override;

private:
    void afterTreeChange();
    // Loads the staff of the chosen department again and selects the member (after the member's dialog saved).
    void showStaffMember(const QString& id);

    records::ManageListCore* m_departs = nullptr;
    records::ManageListCore* m_staff = nullptr;
    bool m_filling = false;
};
