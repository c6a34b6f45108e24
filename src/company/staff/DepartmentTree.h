#pragma once
// The department tree of the department form and the department picker: built from the rows of all
// departments (DocEntry, ParentID, Name) with each department under its parent, siblings by name; a department
// whose parent is not among the rows is shown at the top. Each item holds its department's id and parent id.

#include <QStandardItemModel>
#include <QStringList>

class MemTable;
class QTreeView;

namespace staff {

class DepartmentTree : public QStandardItemModel {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;
    static constexpr int ParentRole = Qt::UserRole + 2;

    explicit DepartmentTree(QObject* parent = nullptr);

    // Rebuilds the tree from the departments' rows.
    void build(const MemTable& departments);
    // Rebuilds it and shows it all in `view`, the department `focusId` current (the first when it is not there).
    void showIn(QTreeView* view, const MemTable& departments, const QString& focusId = {});
    // Makes the department `id` current in `view`; false (nothing changed) when it is not in the tree.
    bool focusIn(QTreeView* view, const QString& id) const;
    QModelIndex indexOf(const QString& id) const;
    QString idAt(const QModelIndex& index) const;
    QString nameAt(const QModelIndex& index) const;
    // The name of a department's parent; empty for a top department.
    QString parentNameOf(const QString& id) const;

    // CollectDepIDs: the department at `index` and, depth first in tree order, every department below it.
    QStringList subtreeIds(const QModelIndex& index) const;
    // CheckParent: true when the department at `index` is `excludedId` or lies below it (walking up to the top).
    bool isWithin(const QModelIndex& index, const QString& excludedId) const;
};

}  // namespace staff
