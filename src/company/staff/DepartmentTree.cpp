/*
 * Builds and queries the department tree model. build clears the model, reads DocEntry, ParentID
 * and Name from each row, sorts the rows by name with a Chinese collator and creates one item per
 * row, then hangs each item under its parent's item. Lookups find items through IdRole across all
 * levels. subtreeIds and isWithin give a department's descendants and test ancestry, which the
 * parent picker uses to refuse a department and everything below it.
 */
#include "company/staff/DepartmentTree.h"

#include "platform/core/MemTable.h"

#include <QCollator>
#include <QLocale>
#include <QTreeView>
#include <QHash>

#include <algorithm>

namespace staff {

DepartmentTree::DepartmentTree(QObject* parent) : QStandardItemModel(parent)
{
    setHorizontalHeaderLabels({QStringLiteral("部门名称")});
}

void DepartmentTree::build(const MemTable& departments)
{
    // The old rows are removed first, so a rebuild does not add to the previous tree.
    removeRows(0, rowCount());
    struct Row {
        QString id, parent, name;
    };
    QList<Row> rows;
    // An inactive table yields an empty tree.
    if (departments.active()) {
        for (int i = 0; i < departments.recordCount(); ++i)
            rows.append({departments.value(i, QStringLiteral("DocEntry")).toString(),
                         departments.value(i, QStringLiteral("ParentID")).toString(),
                         departments.value(i, QStringLiteral("Name")).toString()});
    }
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Items are created and appended in this sorted order, so siblings come out by name.
    // stable_sort keeps the table order for equal names.
    std::stable_sort(rows.begin(), rows.end(),
                     [&collator](const Row& a, const Row& b) { return collator.compare(a.name, b.name) < 0; });
    QHash<QString, QStandardItem*> items;
    for (const Row& r : rows) {
        auto* item = new QStandardItem(r.name);
        item->setEditable(false);
        item->setData(r.id, IdRole);
        item->setData(r.parent, ParentRole);
        items.insert(r.id, item);
    }
    for (const Row& r : rows) {
        // An empty or unknown ParentID gives nullptr, so the department goes to the top.
        QStandardItem* parent = items.value(r.parent);
        // A parent that is missing, or one that would close a loop, leaves the department at the top.
        for (QStandardItem* up = parent; up; up = up->parent()) {
            // The walk goes up from the intended parent. Meeting the department itself means
            // attaching it would make it its own ancestor. Example: A's parent is B and B's parent
            // is A, and A sorts first. B is not attached yet, so A goes under B. For B, the walk
            // meets B above A, so B goes to the top.
            if (up == items.value(r.id)) {
                parent = nullptr;
                break;
            }
        }
        (parent ? parent : invisibleRootItem())->appendRow(items.value(r.id));
    }
}

void DepartmentTree::showIn(QTreeView* view, const MemTable& departments, const QString& focusId)
{
    build(departments);
    view->expandAll();
    // When focusId is empty or not in the tree, the first top department becomes current.
    if (!focusIn(view, focusId) && rowCount() > 0)
        view->setCurrentIndex(index(0, 0));
}

bool DepartmentTree::focusIn(QTreeView* view, const QString& id) const
{
    const QModelIndex at = indexOf(id);
    if (!at.isValid())
        return false;
    view->setCurrentIndex(at);
    return true;
}

QModelIndex DepartmentTree::indexOf(const QString& id) const
{
    // An empty id gives an invalid index without searching.
    if (id.isEmpty())
        return {};
    // The search starts at the first top item, and MatchRecursive covers every level. Only the
    // first hit is kept.
    const QModelIndexList found = match(index(0, 0), IdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QString DepartmentTree::idAt(const QModelIndex& index) const
{
    return index.isValid() ? index.data(IdRole).toString() : QString();
}

QString DepartmentTree::nameAt(const QModelIndex& index) const
{
    return index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
}

QString DepartmentTree::parentNameOf(const QString& id) const
{
    const QModelIndex at = indexOf(id);
    // A top department's parent index is invalid, so nameAt gives an empty name.
    return at.isValid() ? nameAt(at.parent()) : QString();
}

QStringList DepartmentTree::subtreeIds(const QModelIndex& index) const
{
    QStringList ids;
    if (!index.isValid())
        return ids;
    // Pre-order: the node comes first, then each child's subtree. Example: A with children B
    // (which holds C) and D gives A, B, C, D.
    ids << idAt(index);
    for (int row = 0; row < rowCount(index); ++row)
        ids << subtreeIds(this->index(row, 0, index));
    return ids;
}

bool DepartmentTree::isWithin(const QModelIndex& index, const QString& excludedId) const
{
    // With no excluded id, as for a new department, nothing is within.
    if (excludedId.isEmpty())
        return false;
    // The index itself is checked first, then each ancestor up to the top.
    for (QModelIndex at = index; at.isValid(); at = at.parent())
        if (idAt(at) == excludedId)
            return true;
    return false;
}

}  // namespace staff
