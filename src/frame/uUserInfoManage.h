#pragma once
// TFrmUserInfoManage ("用户信息管理"): the company's login users with add, edit, delete and password reset. The
// caller clicks "刷新列表" (refreshList) and then shows it modally.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"

#include <memory>

class MemTable;
class MemTableModel;
class QAction;
class QMenu;
class QTableView;
class QToolBar;
class TFrmUserDetail;

class TFrmUserInfoManage : public TFrmBase, public forms::IRefreshListForm {
    Q_OBJECT
public:
    explicit TFrmUserInfoManage(AppContext& context, QWidget* parent = nullptr);
    ~TFrmUserInfoManage() override;

    QDialog* dialog() override { return this; }
    bool refreshList() override;

    // The DataAction 3 query into kbmtblManage; false after the query error was shown (the list stays).
    bool LoadLoginUsers();

    MemTable* kbmtblManage = nullptr;
    MemTableModel* model = nullptr;
    QTableView* grdManage = nullptr;
    QToolBar* barMain = nullptr;
    QAction* actRefresh = nullptr;    // "刷新列表"
    QAction* actAdd = nullptr;        // "新增用户"
    QAction* actEdit = nullptr;       // "修改用户"
    QAction* actReset = nullptr;      // "重设密码"
    QAction* actClose = nullptr;      // "关闭"
    QMenu* pmManage = nullptr;
    QAction* pmRefresh = nullptr;     // "刷新列表"
    QAction* pmAdd = nullptr;         // "新增"
    QAction* pmEdit = nullptr;        // "修改"
    QAction* pmDelete = nullptr;      // "删除"

public slots:
    void btnRefreshClick();
    void btnAddClick();
    void btnEditClick();
    void btnResetClick();
    void pmDeleteClick();
    void btnCloseClick();

private:
    // Runs the user dialog; a save loads the list again.
    void runDetail(std::unique_ptr<TFrmUserDetail> detail);

    bool m_refusedForRight = false;  // the server refused the latest load for a right the user does not hold
};
