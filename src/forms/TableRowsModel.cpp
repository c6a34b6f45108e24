#include "forms/TableRowsModel.h"

#include "platform/core/MemTable.h"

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

QVariant TableRowsModel::value(int row, QStringView field) const
{
    return m_table ? m_table->value(row, field) : QVariant();
}

QString TableRowsModel::text(int row, QStringView field) const
{
    return value(row, field).toString();
}

void TableRowsModel::refreshColumns(int first, int last)
{
    if (m_rows > 0)
        emit dataChanged(index(0, first), index(m_rows - 1, last));
}

}  // namespace forms
