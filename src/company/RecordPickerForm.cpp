#include "company/RecordPickerForm.h"

#include "company/accounts/RecordWidgets.h"
#include "forms/records/ManageListCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace company {

RecordPickerForm::RecordPickerForm(AppContext& context, QWidget* parent, const QString& objectName,
                                   const QString& title)
    : TFrmBase(context, parent)
{
    setFormStyle(FormStyle::Dialog);
    setObjectName(objectName);
    setWindowTitle(title);
    kbmtblDataSel = new MemTable(this);
}

void RecordPickerForm::makeCommands(QAbstractItemView* list, const QIcon& selectIcon, const Commands& commands)
{
    accounts::makePickerCommands(this, list,
                                 {selectIcon, commands.selectText, commands.addText, commands.editText,
                                  [this] { btnSelectClick(); }, [this] { btnAddClick(); },
                                  [this] { btnEditClick(); }, commands.mayChange},
                                 {&btnSelect, &btnAdd, &btnEdit, &btnCancel, &pmDataSel, &pmEdit});
}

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
    edtSearch->setMaxLength(20);
    head->addWidget(edtSearch, 1);
    btnSearch = new QPushButton(ui::glyphIcon(ui::Glyph::Search), buttonText, this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    // Enter belongs to the keyword and the grid, not to the search button.
    btnSearch->setAutoDefault(false);
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    head->addWidget(btnSearch);
    grdDataSel = makeRecordGrid(this, QStringLiteral("grdDataSel"), model, look);
    return head;
}

}  // namespace company
