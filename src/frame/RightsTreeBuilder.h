#pragma once
// The rights tree of the rights administration, without a widget: right groups and rights as the server sends
// them become a tree of group and right nodes with a tri-state choice each (0 not held, 1 held, 2 partly held).
//
// Only groups whose chain of parents ends at the client's rights root are shown. A group whose parent is not in
// the reply, or whose parents run in a circle, reaches no top group and is left out with its rights, so any reply
// gives a tree in a bounded number of steps. Groups without a shown right do not appear.

#include "platform/core/ParamText.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rightstree {

// The group whose groups and rights the client offers.
inline const QString rightsRootGroup = QStringLiteral("61786C95-6AEC-4286-A9FB-75D2B12F9EBA");
// The parent id the server gives a top group.
inline const QString rightsTopParent = QStringLiteral("103B6F2D-BC60-4CDD-93C5-01A73340CBC1");

inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kGrayed = 2;

struct GroupRow {
    QString DocEntry;
    QString Name;
    QString ParentID;
};
struct RightRow {
    QString DocEntry;
    QString Name;
    QString DaGupID;
    int sele = 0;
};

struct Node {
    QString id;
    QString name;
    int value = kUnchecked;  // 0, 1 or 2
    int typeId = 0;          // 0 a group, 1 a right
    int parent = -1;         // index into Tree::nodes; -1 for a top node
    QList<int> children;     // in display order
};

struct Tree {
    QList<Node> nodes;
    QList<int> roots;  // top nodes in display order

    bool isEmpty() const { return nodes.isEmpty(); }
    // Every node index, each before its children, siblings in display order.
    QList<int> treeOrder() const;
    // The index of the first node with this id and type; -1 when none.
    int find(const QString& id, int typeId) const;
};

// Builds the tree (the states of the groups from their children, siblings sorted by name in the Chinese
// collation) from the reply's groups and rights.
Tree build(const QList<GroupRow>& groups, const QList<RightRow>& rights);

// The choice of one node changed to `value`: every node below it takes the value; each node above it takes the
// value when all its children hold it, and 2 otherwise.
void autoSelect(Tree& tree, int node, int value);

// The ids of the held rights, in tree order.
QStringList grantedRights(const Tree& tree);

// The save request of "GetRightKH": "DataAction=2", "LinkerID=", "ResultDataset=0", "RightID1=" … "Count=".
ParamText saveParams(const QString& linkerId, const QStringList& grantedRightIds);

}  // namespace rightstree
