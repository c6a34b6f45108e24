#include "company/RecordDialogForm.h"

#include "platform/core/MemTable.h"

#include <QPushButton>

namespace company {

RecordDialogForm::RecordDialogForm(AppContext& context, QWidget* parent, const QString& objectName,
                                   const QString& title, const QString& business)
    : TFrmBase(context, parent)
{
    setFormStyle(FormStyle::Dialog);
    setObjectName(objectName);
    setWindowTitle(title);
    kbmtblResult = new MemTable(this);
    m_record = new records::RecordDialogCore(context, this, business);
}

void RecordDialogForm::makeSaveButtons(const QString& saveText, std::function<void()> cancel)
{
    btnSave = new QPushButton(saveText, this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnSave, &QPushButton::clicked, this, &RecordDialogForm::btnSaveClick);
    if (!cancel)
        cancel = [this] { done(2); };
    connect(btnCancel, &QPushButton::clicked, this, std::move(cancel));
}

}  // namespace company
