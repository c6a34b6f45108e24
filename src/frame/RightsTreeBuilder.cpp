/*
 * Builds the rights tree in a flat node list whose nodes refer to each other by index into
 * Tree::nodes. build indexes groups by their first id, resolves each group's top group, creates
 * group nodes lazily, only for groups under the rights root that lead to a right, and appends a
 * node for every kept right. It then computes the group states bottom-up and sorts siblings. Nodes
 * are only ever appended; sorting reorders just the roots and children lists, so stored indices
 * stay valid. autoSelect propagates a change down and up, and grantedRights and saveParams turn
 * the checked rights into the save request.
 */
#include "frame/RightsTreeBuilder.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace rightstree {

namespace {

// The top group each group's chain of parents ends at; empty when the chain breaks off (a parent missing from
// the reply) or runs in a circle. Every group is visited at most once per walk, so this always ends.
QHash<QString, QString> topGroups(const QList<GroupRow>& groups, const QHash<QString, int>& firstOf)
{
    QHash<QString, QString> top;
    for (const GroupRow& g : groups) {
        // A group already resolved by an earlier walk is skipped, and a new walk stops at any
        // resolved group and copies its result.
        if (top.contains(g.DocEntry))
            continue;
        QList<QString> chain;
        QHash<QString, bool> seen;
        QString current = g.DocEntry;
        QString found;
        while (true) {
            if (seen.contains(current))
                break;  // a circle: no top group
            seen.insert(current, true);
            chain.append(current);
            if (top.contains(current)) {
                found = top.value(current);
                break;
            }
            // current is always in firstOf here: the start comes from groups, and each parent is
            // checked before it is followed.
            const GroupRow& row = groups[firstOf.value(current)];
            // The server's top marker and an empty ParentID both end the chain at this group.
            const QString parent = row.ParentID == rightsTopParent ? QString() : row.ParentID;
            if (parent.isEmpty()) {
                found = current;
                break;
            }
            // found stays empty, so every group on this chain is recorded with no top and is later
            // left out.
            if (!firstOf.contains(parent))
                break;  // the parent is not in the reply
            current = parent;
        }
        // Example: for A with parent B and B with the top marker, A and B both get top B; a later
        // group C with parent A stops at the resolved A and also gets B.
        for (const QString& id : chain)
            top.insert(id, found);
    }
    return top;
}

int aggregate(Tree& tree, int index)
{
    Node& node = tree.nodes[index];
    // A right returns its own value; only group states are derived.
    if (node.typeId == 1)
        return node.value;
    int counted = 0;
    bool grayed = false;
    // Every child is still aggregated after a grayed one is seen, so each subtree's states get
    // set; only the counting stops.
    for (int child : std::as_const(tree.nodes[index].children)) {
        const int v = aggregate(tree, child);
        if (grayed)
            continue;
        if (v == kGrayed)
            grayed = true;
        else if (v == kChecked)
            ++counted;
    }
    Node& self = tree.nodes[index];
    // Any grayed child grays the group, all children checked checks it, some checked grays it,
    // none checked clears it; e.g. three rights with two checked give 2. Each group node lies
    // above a right, so it has at least one child.
    if (grayed)
        self.value = kGrayed;
    else if (counted > 0 && counted == self.children.size())
        self.value = kChecked;
    else if (counted > 0)
        self.value = kGrayed;
    else
        self.value = kUnchecked;
    return self.value;
}

void sortLevel(Tree& tree, QList<int>& level, const QCollator& collator)
{
    // stable_sort keeps the reply order among names the collator rates equal.
    std::stable_sort(level.begin(), level.end(), [&](int a, int b) {
        return collator.compare(tree.nodes[a].name, tree.nodes[b].name) < 0;
    });
    for (int i : std::as_const(level))
        sortLevel(tree, tree.nodes[i].children, collator);
}

void setSubtree(Tree& tree, int index, int value)
{
    // Sets every descendant but not the node itself; autoSelect sets the node first.
    for (int child : std::as_const(tree.nodes[index].children)) {
        tree.nodes[child].value = value;
        setSubtree(tree, child, value);
    }
}

void collectOrder(const Tree& tree, const QList<int>& level, QList<int>& out)
{
    for (int i : level) {
        out.append(i);
        collectOrder(tree, tree.nodes[i].children, out);
    }
}

}  // namespace

QList<int> Tree::treeOrder() const
{
    QList<int> out;
    out.reserve(nodes.size());
    collectOrder(*this, roots, out);
    return out;
}

int Tree::find(const QString& id, int typeIdWanted) const
{
    // A linear scan, so the first match in append order wins.
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].typeId == typeIdWanted && nodes[i].id == id)
            return i;
    return -1;
}

Tree build(const QList<GroupRow>& groups, const QList<RightRow>& rights)
{
    // The first group of an id counts, as a lookup by id finds it first.
    QHash<QString, int> firstOf;
    for (int i = 0; i < groups.size(); ++i)
        if (!firstOf.contains(groups[i].DocEntry))
            firstOf.insert(groups[i].DocEntry, i);
    const QHash<QString, QString> top = topGroups(groups, firstOf);

    Tree tree;
    QHash<int, int> nodeOfGroup;  // group row -> node
    // Creates the node of a kept group and, first, those of its parents.
    const auto ensureGroupNode = [&](auto& self, int row) -> int {
        if (auto it = nodeOfGroup.constFind(row); it != nodeOfGroup.cend())
            return *it;
        const GroupRow& g = groups[row];
        const QString parentId = g.ParentID == rightsTopParent ? QString() : g.ParentID;
        const int parentNode = parentId.isEmpty() ? -1 : self(self, firstOf.value(parentId));
        Node node;
        node.id = g.DocEntry;
        node.name = g.Name;
        node.typeId = 0;
        node.parent = parentNode;
        const int index = int(tree.nodes.size());
        tree.nodes.append(node);
        if (parentNode < 0)
            tree.roots.append(index);
        else
            tree.nodes[parentNode].children.append(index);
        nodeOfGroup.insert(row, index);
        return index;
    };

    for (const RightRow& r : rights) {
        const auto it = firstOf.constFind(r.DaGupID);
        // Rights naming an unknown group, or a group not under the rights root (including broken
        // or circular chains, whose top is empty), are dropped.
        if (it == firstOf.cend() || top.value(r.DaGupID) != rightsRootGroup)
            continue;
        const int groupNode = ensureGroupNode(ensureGroupNode, *it);
        Node node;
        node.id = r.DocEntry;
        node.name = r.Name;
        // Only sele 1 counts as held; any other value is unchecked.
        node.value = r.sele == 1 ? kChecked : kUnchecked;
        node.typeId = 1;
        node.parent = groupNode;
        const int index = int(tree.nodes.size());
        tree.nodes.append(node);
        tree.nodes[groupNode].children.append(index);
    }

    // Group states are computed only after all rights are appended, since they depend on every
    // child.
    for (int root : std::as_const(tree.roots))
        aggregate(tree, root);

    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    // Sorting after aggregation is harmless because it moves indices within lists and never
    // changes a node's index or state.
    sortLevel(tree, tree.roots, collator);
    return tree;
}

void autoSelect(Tree& tree, int index, int value)
{
    // An out-of-range index changes nothing.
    if (index < 0 || index >= tree.nodes.size())
        return;
    tree.nodes[index].value = value;
    setSubtree(tree, index, value);
    // Ancestors are updated nearest first, so each one sees its children's new states. Example:
    // checking a right whose sibling is unchecked gives the parent 2, and every higher ancestor
    // then has a child at 2 and becomes 2 as well.
    for (int up = tree.nodes[index].parent; up >= 0; up = tree.nodes[up].parent) {
        const QList<int>& children = tree.nodes[up].children;
        const bool all = std::all_of(children.cbegin(), children.cend(),
                                     [&](int c) { return tree.nodes[c].value == value; });
        tree.nodes[up].value = all ? value : kGrayed;
    }
}

QStringList grantedRights(const Tree& tree)
{
    QStringList out;
    for (int i : tree.treeOrder()) {
        const Node& n = tree.nodes[i];
        // Only checked right nodes are collected, and a right with an empty name is left out even
        // when held.
        if (!n.name.isEmpty() && n.typeId == 1 && n.value == kChecked)
            out.append(n.id);
    }
    return out;
}

ParamText saveParams(const QString& linkerId, const QStringList& grantedRightIds)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 2);
    p.add(QStringLiteral("LinkerID"), linkerId);
    p.add(QStringLiteral("ResultDataset"), 0);
    // RightID numbering starts at 1 and Count equals the number of ids; an empty list gives Count
    // 0 and no RightID entries.
    for (int i = 0; i < grantedRightIds.size(); ++i)
        p.add(QStringLiteral("RightID") + QString::number(i + 1), grantedRightIds[i]);
    p.add(QStringLiteral("Count"), int(grantedRightIds.size()));
    return p;
}

}  // namespace rightstree
