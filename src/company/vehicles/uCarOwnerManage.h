#pragma once
// TFrmCarOwnerManage ("车辆信息管理"): the register of customer vehicles with search, add, edit, delete and the
// acceptance of the platform's car-model corrections (rows in red). The main window clicks "刷新列表"
// (refreshList) and shows it modally.

#include "company/RecordListForm.h"

class MemTable;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace records {
class ManageListCore;
class RecordTableModel;
}

class TFrmCarOwnerManage : public company::RecordListForm {
    Q_OBJECT
public:
    explicit TFrmCarOwnerManage(AppContext& context, QWidget* parent = nullptr);
    ~TFrmCarOwnerManage() override;

    // DataAction 3 with the search text; the vehicle NowCarOwerID is focused afterwards.
    bool LoadList();

    QString NowCarOwerID;

    MemTable* kbmtblManage = nullptr;
    MemTable* kbmtblCompany = nullptr;
    records::RecordTableModel* model = nullptr;
    QLineEdit* edtSearch = nullptr;
    QTableView* grdManage = nullptr;
    QLabel* lblHint = nullptr;
    QAction* actSearch = nullptr;   // "搜索"
    QAction* actAdd = nullptr;      // "新增车辆"
    QAction* actEdit = nullptr;     // "修改车辆"
    QAction* actDelete = nullptr;   // "删除车辆"
    QMenu* pmManage = nullptr;
    QAction* pmAdd = nullptr;
    QAction* pmEdit = nullptr;
    QAction* pmDelete = nullptr;
    QAction* pmRefresh = nullptr;
    QAction* pmAccept = nullptr;    // "接受校正信息", shown for a corrected vehicle only

public slots:
    void btnSearchClick();
    void btnRefreshClick();
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void pmAcceptClick();

protected:
    bool listRefusedForRight() const override;

private:
    bool currentHasCorrection() const;
    void focusNow();
    records::ManageListCore* m_list = nullptr;
};
