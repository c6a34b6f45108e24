#pragma once
// The frame of the company's record lists that the main window opens (bank accounts, delivery addresses, owner
// companies, customer vehicles, departments and staff): a dialog-style form with its tool bar "barMain", whose
// "刷新列表" the main window clicks (refreshList) before it shows the list modally, and whose "关闭" closes it.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"

class QAction;
class QToolBar;

namespace company {

class RecordListForm : public TFrmBase, public forms::IRefreshListForm {
    Q_OBJECT
public:
    QDialog* dialog() override { return this; }
    // "刷新列表" clicked.
    bool refreshList() override;

    QToolBar* barMain = nullptr;
    QAction* actRefresh = nullptr;  // "刷新列表"
    QAction* actClose = nullptr;    // "关闭"

protected:
    RecordListForm(AppContext& context, QWidget* parent, const QString& objectName, const QString& title);
    // The server refused the list's latest load for a right the user does not hold.
    virtual bool listRefusedForRight() const = 0;
};

}  // namespace company
