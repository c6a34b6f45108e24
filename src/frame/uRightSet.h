#pragma once
// TFrmRightSet ("权限管理"): the rights of the company's login users. The users on the left, the chosen user's
// rights on the right as a tree of right groups with tri-state choices; changes are made in an edit mode and saved
// as the full list of held rights.
//
// The tree always belongs to the user it was loaded for (treeUser). When a load fails the tree is emptied and
// editing is off, so the rights of one user can never be saved for another.

#include "frame/RightsTreeBuilder.h"
#include "frame/uBase.h"
#include "platform/core/Vocabulary.h"

class MemTable;
class MemTableModel;
class QAction;
class QTableView;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmRightSet : public TFrmBase {
    Q_OBJECT
public:
    // The code of confirmed users.
    static inline const QString& pstConfirmed = domain::codes::pstConfirmed;
    enum Column { colId = 0, colName = 1, colSelect = 2, colTypeId = 3 };

    explicit TFrmRightSet(AppContext& context, QWidget* parent = nullptr);
    ~TFrmRightSet() override;

    bool LoadRightUsers();
    // Loads the groups and rights of one user into groups/rights; false after the query error was shown.
    bool GetRightF(const QString& LinkerID);
    void CreateTreeData();
    // Applies a changed choice of the focused node to the nodes below and above it.
    void TreeAutoSel(QTreeWidgetItem* item);
    bool SaveRights();

    bool editing() const { return m_editing; }
    QString treeUser() const { return m_treeUser; }
    const rightstree::Tree& tree() const { return m_tree; }
    // The tree item of a node; null when none.
    QTreeWidgetItem* itemOf(const QString& id, int typeId) const;

    MemTable* kUserList = nullptr;
    MemTableModel* userModel = nullptr;
    QTableView* grdUser = nullptr;
    QTreeWidget* lstCur = nullptr;
    QToolBar* barRights = nullptr;
    QAction* btnEdit = nullptr;    // "编辑权限"
    QAction* btnSave = nullptr;    // "保存权限"
    QAction* btnCancel = nullptr;  // "取消编辑"

    // The reply's lists of the last load.
    QList<rightstree::GroupRow> groups;
    QList<rightstree::RightRow> rights;

public slots:
    void btnEditClick();
    void btnSaveClick();
    void btnCancelClick();
    // A click into the "选择" column: in edit mode it ticks an unticked or greyed node and unticks a ticked one.
    void lstCurItemClicked(QTreeWidgetItem* item, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userFocusChanged();
    void loadUserRights(const QString& userId);
    void clearTree();
    void setViewMode();
    void showNodeValues();
    void setChoice(QTreeWidgetItem* item, int value);

    rightstree::Tree m_tree;
    QString m_treeUser;
    QList<QTreeWidgetItem*> m_items;  // per tree node
    bool m_editing = false;
    bool m_focusHandlerAttached = true;
    // Counts the rights loads begun; a reply whose load is no longer the latest belongs to a user left behind.
    quint64 m_rightsLoad = 0;
};
