/*
 * Copies text between a record table and its edits in both directions, chosen by field name and by
 * the kind of edit.
 */
#include "company/RecordFields.h"

#include "platform/core/MemTable.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace company {

void showFields(const MemTable& table, const QList<TextField>& fields)
{
    for (const TextField& f : fields) {
        // Reads row 0 every time, whatever the table's current row is.
        const QString value = table.value(0, QStringView(f.field)).toString();
        // An edit that is neither a QPlainTextEdit nor a QLineEdit is left unchanged.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(f.edit))
            memo->setPlainText(value);
        else if (auto* line = qobject_cast<QLineEdit*>(f.edit))
            line->setText(value);
    }
}

void writeFields(MemTable& table, const QList<TextField>& fields)
{
    for (const TextField& f : fields) {
        if (f.write == Write::Never)
            continue;
        // For an edit of any other kind, value stays empty and an empty string is still written
        // into the field.
        QString value;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(f.edit))
            value = memo->toPlainText();
        else if (auto* line = qobject_cast<QLineEdit*>(f.edit))
            value = line->text();
        table.setValue(QStringView(f.field), f.write == Write::Trimmed ? value.trimmed() : value);
    }
}

}  // namespace company
