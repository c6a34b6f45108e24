/*
 * Builds the picker dialogs in which a record is chosen. RecordPickerForm makes the result table,
 * the select, add, edit and cancel buttons, the edit menu and the layout. KeywordPickerForm adds a
 * PickerCore and a table model over that same table, plus a keyword row and its grid. makeCommands
 * must run before layPicker, which places the buttons makeCommands creates.
 */
#include "company/RecordPickerForm.h"

#include "company/accounts/RecordWidgets.h"
#include "forms/FormWidgets.h"
#include "forms/records/ManageListCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace company {

RecordPickerForm::RecordPickerForm(AppContext& context, QWidget* parent, const QString& objectName,
                                   const QString& title)
    : TFrmBase(context, parent)
{
    openAsDialog(objectName, title);
    kbmtblDataSel = new MemTable(this);
}

void RecordPickerForm::makeCommands(QAbstractItemView* list, const QIcon& selectIcon, const Commands& commands)
{
    // Makes a named button through forms::button and gives it the icon; the cancel button gets an
    // empty icon.
    const auto button = [this](const QIcon& icon, const QString& text, const char* name) {
        QPushButton* b = forms::button(this, text, name);
        b->setIcon(icon);
        return b;
    };
    btnSelect = button(selectIcon, commands.selectText, "btnSelect");
    // Select starts disabled; enabling it is left to the subclass, and a double-click selects only
    // while it is enabled.
    btnSelect->setEnabled(false);
    btnAdd = button(ui::glyphIcon(ui::Glyph::Add), commands.addText, "btnAdd");
    btnEdit = button(ui::glyphIcon(ui::Glyph::Edit), commands.editText, "btnEdit");
    btnCancel = button({}, QStringLiteral("取消"), "btnCancel");
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    // Cancel closes the dialog with result 2.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(list, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnSelect->isEnabled())
            btnSelectClick();
    });
    pmDataSel = new QMenu(this);
    pmEdit = pmDataSel->addAction(ui::glyphIcon(ui::Glyph::Edit), QStringLiteral("修改"));
    connect(pmEdit, &QAction::triggered, this, [this] { btnEditClick(); });
    // The menu pops up only while pmEdit is visible, so a picker that may not change records shows
    // no context menu; pos is mapped from the viewport to screen coordinates.
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
        if (pmEdit->isVisible())
            pmDataSel->popup(list->viewport()->mapToGlobal(pos));
    });
    // The add and edit commands are hidden, not deleted, so the pointers stay valid for the
    // subclass.
    if (!commands.mayChange) {
        btnAdd->hide();
        btnEdit->hide();
        pmEdit->setVisible(false);
    }
}

// Precondition: makeCommands has run, or the four buttons are still null. A negative spacing keeps
// the layout's default, and the list takes all the spare height (stretch 1).
void RecordPickerForm::layPicker(QLayout* head, QWidget* list, int spacing)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    if (spacing >= 0)
        root->setSpacing(spacing);
    if (head)
        root->addLayout(head);
    root->addWidget(list, 1);
    root->addLayout(accounts::pickerButtons(btnAdd, btnEdit, btnSelect, btnCancel));
}

KeywordPickerForm::KeywordPickerForm(AppContext& context, QWidget* parent, const QString& objectName,
                                     const QString& title, const QString& business, int pickAction,
                                     const QList<records::ColumnSpec>& columns)
    : RecordPickerForm(context, parent, objectName, title)
{
    // The core loads into kbmtblDataSel, the table the base constructor already made, and the
    // model shows that same table.
    m_picker = new records::PickerCore(context, this, business, pickAction, *kbmtblDataSel);
    model = new records::RecordTableModel(kbmtblDataSel, this);
    model->setColumnSpecs(columns);
}

QHBoxLayout* KeywordPickerForm::makeSearch(const QString& label, const QString& buttonText, const GridLook& look)
{
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(label, this));
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    // The keyword is limited to 20 characters.
    edtSearch->setMaxLength(20);
    head->addWidget(edtSearch, 1);
    btnSearch = new QPushButton(ui::glyphIcon(ui::Glyph::Search), buttonText, this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    // Enter belongs to the keyword and the grid, not to the search button.
    btnSearch->setAutoDefault(false);
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    head->addWidget(btnSearch);
    // The grid is made here but not placed; the caller receives only the head row and places both,
    // for example through layPicker.
    grdDataSel = makeRecordGrid(this, QStringLiteral("grdDataSel"), model, look);
    return head;
}

}  // namespace company
