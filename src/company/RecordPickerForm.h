#pragma once
// The frame of the company's record pickers (a department, a staff member, an owner company): a dialog-style form
// over the records it offers, with its commands: select (enabled once records are shown; a double click on the list
// selects too), add and edit, and "取消" (result 2), and the list's pop-up menu offering "修改". They are laid out as
// every picker is: its search (when it has one) over its list, add and edit at the left below, select and cancel at
// the right; none is a default button (Enter belongs to the search and the list).

#include "company/RecordGrid.h"
#include "forms/records/RecordTableModel.h"
#include "frame/uBase.h"

#include <QList>
#include <QString>

class MemTable;
class QAbstractItemView;
class QAction;
class QHBoxLayout;
class QIcon;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace records {
class PickerCore;
}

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

    // The commands over `list`; add and edit (with the menu's "修改") hidden unless `mayChange`.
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

// A picker that finds its records by a keyword and shows them in a grid: the search of a records::PickerCore
// ("SelKind" 1 all, 2 by the keyword, 3 the one record a quick add made).
class KeywordPickerForm : public RecordPickerForm {
    Q_OBJECT
public:
    records::PickerCore& picker() { return *m_picker; }

    records::RecordTableModel* model = nullptr;
    QLineEdit* edtSearch = nullptr;
    QPushButton* btnSearch = nullptr;
    QTableView* grdDataSel = nullptr;

public slots:
    virtual void btnSearchClick() = 0;

protected:
    // The records of `business` searched with "DataAction" = `pickAction`, shown in `columns`.
    KeywordPickerForm(AppContext& context, QWidget* parent, const QString& objectName, const QString& title,
                      const QString& business, int pickAction, const QList<records::ColumnSpec>& columns);

    // The search row ("`label`", the keyword of up to 20 characters, the search button) and the grid below it;
    // answers the row for layPicker.
    QHBoxLayout* makeSearch(const QString& label, const QString& buttonText, const GridLook& look = {});

    records::PickerCore* m_picker = nullptr;
};

}  // namespace company
