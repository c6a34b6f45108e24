#pragma once
// What the company's record lists share (bank accounts, delivery addresses, the owner companies of the customer
// vehicles): a toolbar with add, edit and refresh, a read-only grid whose pop-up menu also deletes, and the load,
// focus and delete of the shared list core. The main window clicks "刷新列表" (refreshList) and shows the list
// modally; a derived list names its business, its columns and texts, and opens its record dialog.

#include "company/RecordListForm.h"
#include "forms/records/RecordTableModel.h"

#include <QSize>
#include <QStringList>

class MemTable;
class QAction;
class QMenu;
class QTableView;

namespace records {
class ManageListCore;
}

class CompanyListDialog : public company::RecordListForm {
    Q_OBJECT
public:
    struct Spec {
        QString objectName;
        QString caption;
        QString business;
        int listAction = 0;
        QList<records::ColumnSpec> columns;
        QString addText;            // the toolbar's add button
        QString editText;           // the toolbar's edit button
        QString deleteQuestion;
        QString deleteFailed;
        QString keyField = QStringLiteral("DatarowID");
        int deleteAction = 5;
        bool sendsCompany = true;   // the list request names the session's company ("CorpGUID")
        bool refreshFirst = true;   // the toolbar's refresh before add and edit, else after them
        QStringList hiddenFields = {};  // columns kept in the model but not shown
        int minColumnWidth = 90;
        QSize minimumSize{820, 420};
    };

    ~CompanyListDialog() override;

    bool LoadList();

    MemTable* kbmtblManage = nullptr;
    records::RecordTableModel* model = nullptr;
    QTableView* grdManage = nullptr;
    QAction* actAdd = nullptr;
    QAction* actEdit = nullptr;
    QMenu* pmManage = nullptr;
    QAction* pmAdd = nullptr;       // "新增"
    QAction* pmEdit = nullptr;      // "修改"
    QAction* pmRefresh = nullptr;   // "刷新列表"
    QAction* pmDelete = nullptr;    // "删除"

public slots:
    void btnAddClick();
    void btnEditClick();
    void btnRefreshClick();
    void pmDeleteClick();

protected:
    CompanyListDialog(AppContext& context, QWidget* parent, Spec spec);

    // Runs the record dialog: a new record (`id` empty) or the record `id`. Answers the id of the saved record,
    // or empty when nothing was saved.
    virtual QString runDetail(const QString& id) = 0;
    bool listRefusedForRight() const override;

private:
    void reloadAndFocus(const QString& id);

    Spec m_spec;
    records::ManageListCore* m_list = nullptr;
};
