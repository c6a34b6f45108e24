#include "company/RecordDialogForm.h"

#include "platform/core/MemTable.h"

#include <QLineEdit>
#include <QPlainTextEdit>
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

void RecordDialogForm::showFields(const QList<TextField>& fields)
{
    for (const TextField& f : fields) {
        const QString value = kbmtblResult->value(0, QStringView(f.field)).toString();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(f.edit))
            memo->setPlainText(value);
        else if (auto* line = qobject_cast<QLineEdit*>(f.edit))
            line->setText(value);
    }
}

void RecordDialogForm::writeFields(const QList<TextField>& fields)
{
    for (const TextField& f : fields) {
        if (f.write == Write::Never)
            continue;
        QString value;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(f.edit))
            value = memo->toPlainText();
        else if (auto* line = qobject_cast<QLineEdit*>(f.edit))
            value = line->text();
        kbmtblResult->setValue(QStringView(f.field), f.write == Write::Trimmed ? value.trimmed() : value);
    }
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
