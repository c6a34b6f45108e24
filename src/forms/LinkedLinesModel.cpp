/*
 * Each row of the in-memory line table gets its link kind and link id by reading the two field
 * names given at construction through text(), and lookups scan the rows in order. setSelectedLink
 * stores the id and refreshes the columns, so subclasses redraw the rows that highlighted() now
 * matches against it.
 */
#include "forms/LinkedLinesModel.h"

#include "forms/SolutionGrids.h"
#include "platform/core/MemTable.h"

namespace solutiongrids {

LinkedLinesModel::LinkedLinesModel(MemTable* lines, QString kindField, QString linkField, QObject* parent)
    : TableRowsModel(lines, parent), m_kind(std::move(kindField)), m_link(std::move(linkField))
{
}

void LinkedLinesModel::setSelectedLink(const QString& link)
{
    m_selectedLink = link;
    // Every column is refreshed, since any column a subclass draws may depend on highlighted().
    refreshColumns(0, columnCount() - 1);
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
    // Rows whose link field is empty are never matched.
    if (link.isEmpty())
        return -1;
    for (int row = 0; row < rowCount(); ++row)
        if (linkOf(row) == link)
            return row;
    return -1;
}

QStringList LinkedLinesModel::linkIds() const
{
    QStringList ids;
    // One entry per row, duplicates and empty ids included, so entry i belongs to row i.
    for (int row = 0; row < rowCount(); ++row)
        ids << linkOf(row);
    return ids;
}

QStringList LinkedLinesModel::texts(QStringView field) const
{
    QStringList out;
    for (int row = 0; row < rowCount(); ++row)
        out << text(row, field);
    return out;
}

Qt::ItemFlags LinkedLinesModel::flags(const QModelIndex& index) const
{
    // Valid items can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace solutiongrids
