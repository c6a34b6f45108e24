#pragma once
// TFrmCarOwnerCompanyManage ("车辆单位信息管理"): the owner companies of the workshop's customer vehicles with add,
// edit, refresh and delete. The main window clicks "刷新列表" (refreshList) and shows it modally.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"

class MemTable;
class QAction;
class QMenu;
class QTableView;
class QToolBar;

namespace records {
class ManageListCore;
class RecordTableModel;
}

class TFrmCarOwnerCompanyManage : public TFrmBase, public forms::IRefreshListForm {
    Q_OBJECT
public:
    explicit TFrmCarOwnerCompanyManage(AppContext& context, QWidget* parent = nullptr);
    ~TFrmCarOwnerCompanyManage() override;

    QDialog* dialog() override { return this; }
    void refreshList() override;
    bool LoadList();

    MemTable* kbmtblManage = nullptr;
    records::RecordTableModel* model = nullptr;
    QTableView* grdManage = nullptr;
    QToolBar* barMain = nullptr;
    QAction* actAdd = nullptr;      // "新增单位"
    QAction* actEdit = nullptr;     // "修改单位"
    QAction* actRefresh = nullptr;  // "刷新列表"
    QAction* actClose = nullptr;    // "关闭"
    QMenu* pmManage = nullptr;
    QAction* pmAdd = nullptr;
    QAction* pmEdit = nullptr;
    QAction* pmRefresh = nullptr;
    QAction* pmDelete = nullptr;

public slots:
    void btnAddClick();
    void btnEditClick();
    void btnRefreshClick();
    void pmDeleteClick();

private:
    records::ManageListCore* m_list = nullptr;
};
