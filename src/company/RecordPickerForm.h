#pragma once
// The frame of the company's record pickers (a department, a staff member, an owner company): a dialog-style form
// over the records it offers, with the commands of accounts::makePickerCommands wired to its select, add and edit
// slots, laid out as every picker is: its search (when it has one) over its list, the commands below.

#include "frame/uBase.h"

#include <QString>

class MemTable;
class QAbstractItemView;
class QAction;
class QIcon;
class QLayout;
class QMenu;
class QPushButton;

namespace company {

class RecordPickerForm : public TFrmBase {
    Q_OBJECT
public:
    MemTable* kbmtblDataSel = nullptr;  // the records offered
    QPushButton* btnSelect = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnCancel = nullptr;
    QMenu* pmDataSel = nullptr;
    QAction* pmEdit = nullptr;  // "修改"

public slots:
    virtual void btnSelectClick() = 0;
    virtual void btnAddClick() = 0;
    virtual void btnEditClick() = 0;

protected:
    RecordPickerForm(AppContext& context, QWidget* parent, const QString& objectName, const QString& title);

    struct Commands {
        QString selectText;
        QString addText;
        QString editText;
        bool mayChange = true;  // whether add and edit are offered
    };
    void makeCommands(QAbstractItemView* list, const QIcon& selectIcon, const Commands& commands);
    // `head` (none: the list alone) over `list`, the commands below; `spacing` between them, the style's when
    // negative.
    void layPicker(QLayout* head, QWidget* list, int spacing);
};

}  // namespace company
