/*
 * A read-only table model over a MemTable that takes its columns and captions from column specs.
 * Callers can replace the shown text of chosen fields and colour whole rows, and the row header is
 * numbered from 1. Formatters are keyed by the lower-cased field name, so lookups ignore case.
 */
#include "forms/records/RecordTableModel.h"

namespace records {

RecordTableModel::RecordTableModel(MemTable* table, QObject* parent) : MemTableModel(table, parent)
{
    setEditable(false);
}

void RecordTableModel::setColumnSpecs(const QList<ColumnSpec>& columns)
{
    QStringList fields;
    for (const ColumnSpec& c : columns) {
        fields << c.field;
        QString caption = c.caption;
        // Windows line breaks in a caption become single newlines, so a two-line caption shows as
        // two lines.
        caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        setHeaderCaption(c.field, caption);
    }
    setColumns(fields);
}

void RecordTableModel::setDisplay(const QString& field, DisplayText text)
{
    m_display.insert(field.toLower(), std::move(text));
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Tooltips use the same formatter as the display text, and the formatter receives the raw cell
    // and the row number.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const int field = fieldOfColumn(index.column());
        if (field >= 0 && table()) {
            const auto it = m_display.constFind(table()->fieldDef(field).name.toLower());
            if (it != m_display.constEnd())
                return (*it)(table()->cell(index.row(), field), index.row());
        }
    }
    if (role == Qt::ForegroundRole && m_rowColor) {
        const QColor color = m_rowColor(index.row());
        // An invalid colour from m_rowColor falls back to the base model's foreground.
        if (color.isValid())
            return color;
    }
    return MemTableModel::data(index, role);
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString::number(section + 1);
    return MemTableModel::headerData(section, orientation, role);
}

}  // namespace records
