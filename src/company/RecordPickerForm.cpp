#include "company/RecordPickerForm.h"

#include "company/accounts/RecordWidgets.h"
#include "platform/core/MemTable.h"

#include <QHBoxLayout>
#include <QIcon>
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

}  // namespace company
