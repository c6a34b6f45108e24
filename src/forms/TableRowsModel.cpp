/*
 * Adapts a MemTable to a Qt table model. Rows follow the table's record count, columns come from
 * the list a subclass sets, and each cell's text or tooltip is that column's function called with
 * the row. The row count is cached and changes only inside reset. reset runs when a watched table
 * signals a load, a field change, or opening or closing, so views see the count change only
 * between beginResetModel and endResetModel.
 */
#include "forms/TableRowsModel.h"

#include "platform/core/MemTable.h"
#include "remote/uTools.h"

namespace forms {

TableRowsModel::TableRowsModel(MemTable* rows, QObject* parent) : QAbstractTableModel(parent), m_table(rows)
{
    m_rows = m_table ? m_table->recordCount() : 0;
    watch(rows);
}

void TableRowsModel::watch(MemTable* table)
{
    if (!table)
        return;
    // Each call adds new connections, so watching one table twice resets the model twice per
    // signal.
    connect(table, &MemTable::structureChanged, this, &TableRowsModel::reset);
    connect(table, &MemTable::rowsReset, this, &TableRowsModel::reset);
    connect(table, &MemTable::activeChanged, this, &TableRowsModel::reset);
}

void TableRowsModel::reset()
{
    beginResetModel();
    m_rows = m_table ? m_table->recordCount() : 0;
    endResetModel();
}

int TableRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TableRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableRowsModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range rows and columns give an empty value, and no cell function is called for them.
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    const Column& column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column.shown ? QVariant(column.shown(index.row())) : QVariant();
    case Qt::ToolTipRole:
        // A tip function wins. Otherwise the shown text is repeated only when tipShown is set and
        // the column has a shown function.
        if (column.tip)
            return column.tip(index.row());
        return column.tipShown && column.shown ? QVariant(column.shown(index.row())) : QVariant();
    case Qt::TextAlignmentRole:
        return column.alignment;
    default:
        return {};
    }
}

QStringList TableRowsModel::captions() const
{
    QStringList out;
    for (const Column& column : m_columns)
        out << column.caption;
    return out;
}

TableRowsModel::Cell TableRowsModel::field(const QString& name) const
{
    // The lambda copies the name and captures the model, so the cell reads the table at call time
    // and must not outlive the model.
    return [this, name](int row) { return text(row, name); };
}

TableRowsModel::Cell TableRowsModel::qualityName(const QString& name) const
{
    // The field's raw text is passed through PartQualityText.
    return [this, name](int row) { return PartQualityText(text(row, name)); };
}

QVariant TableRowsModel::value(int row, QStringView field) const
{
    // The QPointer goes null once the table is destroyed, so later reads give an empty value.
    return m_table ? m_table->value(row, field) : QVariant();
}

QString TableRowsModel::text(int row, QStringView field) const
{
    return value(row, field).toString();
}

void TableRowsModel::refreshColumns(int first, int last)
{
    // With no rows there is no valid index range, so nothing is emitted. Otherwise the change
    // covers every row of columns first..last.
    if (m_rows > 0)
        emit dataChanged(index(0, first), index(m_rows - 1, last));
}

}  // namespace forms
