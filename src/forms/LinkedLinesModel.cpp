#include "forms/LinkedLinesModel.h"

#include "forms/SolutionGrids.h"
#include "platform/core/MemTable.h"

namespace solutiongrids {

LinkedLinesModel::LinkedLinesModel(MemTable* lines, QString kindField, QString linkField, QObject* parent)
    : QAbstractTableModel(parent), m_lines(lines), m_kind(std::move(kindField)), m_link(std::move(linkField))
{
    m_rows = m_lines ? m_lines->recordCount() : 0;
    watch(lines);
}

void LinkedLinesModel::watch(MemTable* table)
{
    if (!table)
        return;
    connect(table, &MemTable::structureChanged, this, &LinkedLinesModel::reset);
    connect(table, &MemTable::rowsReset, this, &LinkedLinesModel::reset);
    connect(table, &MemTable::activeChanged, this, &LinkedLinesModel::reset);
}

void LinkedLinesModel::reset()
{
    beginResetModel();
    m_rows = m_lines ? m_lines->recordCount() : 0;
    endResetModel();
}

void LinkedLinesModel::refreshColumn(int column)
{
    if (m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column));
}

void LinkedLinesModel::setSelectedLink(const QString& link)
{
    m_selectedLink = link;
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

QVariant LinkedLinesModel::value(int row, QStringView field) const
{
    return m_lines ? m_lines->value(row, field) : QVariant();
}

QString LinkedLinesModel::text(int row, QStringView field) const
{
    return value(row, field).toString();
}

QString LinkedLinesModel::linkOf(int row) const
{
    return text(row, m_link);
}

QString LinkedLinesModel::kindText(int row) const
{
    return text(row, m_kind);
}

bool LinkedLinesModel::highlighted(int row) const
{
    return isHighlighted(linkOf(row), m_selectedLink);
}

int LinkedLinesModel::firstRowOfLink(const QString& link) const
{
    if (link.isEmpty())
        return -1;
    for (int row = 0; row < m_rows; ++row)
        if (linkOf(row) == link)
            return row;
    return -1;
}

QStringList LinkedLinesModel::linkIds() const
{
    QStringList ids;
    for (int row = 0; row < m_rows; ++row)
        ids << linkOf(row);
    return ids;
}

QStringList LinkedLinesModel::texts(QStringView field) const
{
    QStringList out;
    for (int row = 0; row < m_rows; ++row)
        out << text(row, field);
    return out;
}

int LinkedLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

Qt::ItemFlags LinkedLinesModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace solutiongrids
