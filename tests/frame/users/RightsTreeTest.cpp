// The rights tree without a window: the order of the reply does not matter, groups outside the rights root and
// rights of unknown groups stay out, broken or circular group chains end, the tri-state rules, and the save text.

#include "frame/RightsTreeBuilder.h"

#include <gtest/gtest.h>

using namespace rightstree;

using namespace Qt::StringLiterals;

namespace {

const QString kRoot = rightsRootGroup;
const QString kTop = rightsTopParent;
// G-BUY hangs under the root and G-BUY-SUB under G-BUY. G-OTHER-TOP hangs under kTop beside the
// root, so it and its child fall outside the tree.
const QString kTreeBuy = QStringLiteral("G-BUY");
const QString kBuySub = QStringLiteral("G-BUY-SUB");
const QString kOther = QStringLiteral("G-OTHER-TOP");
const QString kOtherChild = QStringLiteral("G-OTHER-CHILD");

// Lists each parent before its children. The first test reverses this list to show that build does
// not depend on that order.
QList<GroupRow> parentsFirst()
{
    return {{kRoot, QStringLiteral("客户端"), kTop},
            {kTreeBuy, QStringLiteral("采购管理"), kRoot},
            {kBuySub, QStringLiteral("售后"), kTreeBuy},
            {kOther, QStringLiteral("平台后台"), kTop},
            {kOtherChild, QStringLiteral("后台子组"), kOther}};
}

// R4 sits in a group outside the root, and R5 in a group that does not exist, so both must be
// dropped. R1 and R2 give G-BUY a mix of held and unheld, and R3 alone fills G-BUY-SUB.
QList<RightRow> someRights()
{
    return {{QStringLiteral("R1"), QStringLiteral("采购订单"), kTreeBuy, 1},
            {QStringLiteral("R2"), QStringLiteral("发货单"), kTreeBuy, 0},
            {QStringLiteral("R3"), QStringLiteral("退货申请"), kBuySub, 1},
            {QStringLiteral("R4"), QStringLiteral("后台权限"), kOtherChild, 1},
            {QStringLiteral("R5"), QStringLiteral("无组权限"), QStringLiteral("G-NOWHERE"), 1}};
}

// "name=value" of every node in tree order, with its depth, to compare whole trees.
QStringList describe(const Tree& t)
{
    QStringList out;
    // Nodes are visited in treeOrder, which fixes the order that the whole-tree comparisons rely
    // on.
    for (int i : t.treeOrder()) {
        int depth = 0;
        // Climbs parent links until a negative parent, counting one dot per level. For example, R1
        // under G-BUY under the root gets depth 2 and prints as "..采购订单=1".
        for (int p = t.nodes[i].parent; p >= 0; p = t.nodes[p].parent)
            ++depth;
        out << QString(depth, u'.') + t.nodes[i].name + u'=' + QString::number(t.nodes[i].value);
    }
    return out;
}

}  // namespace

TEST(RightsTree, ChildrenFirstGivesTheSameTreeAsParentsFirst)
{
    // The same rows in reverse, so every child comes before its parent.
    QList<GroupRow> reversed = parentsFirst();
    std::reverse(reversed.begin(), reversed.end());
    const Tree a = build(parentsFirst(), someRights());
    const Tree b = build(reversed, someRights());
    EXPECT_EQ(describe(a), describe(b));
    // Siblings in pinyin order: cai (采购订单), fa (发货单), shou (售后).
    EXPECT_EQ(describe(a), (QStringList{u"客户端=2"_s, u".采购管理=2"_s, u"..采购订单=1"_s, u"..发货单=0"_s,
                                         u"..售后=1"_s, u"...退货申请=1"_s}));
}

TEST(RightsTree, CutGroupsAndUnknownGroupsAreNeitherShownNorSaved)
{
    Tree t = build(parentsFirst(), someRights());
    // R4 and R5 are absent even though both are held, and the outside top group is absent too.
    EXPECT_EQ(t.find(QStringLiteral("R4"), 1), -1);
    EXPECT_EQ(t.find(QStringLiteral("R5"), 1), -1);
    EXPECT_EQ(t.find(kOther, 0), -1);
    // Ticking the root marks every node below it, yet the save list still holds only R1 to R3, the
    // rights inside the root.
    autoSelect(t, t.find(kRoot, 0), kChecked);
    EXPECT_EQ(grantedRights(t), (QStringList{u"R1"_s, u"R2"_s, u"R3"_s}));
}

TEST(RightsTree, OrphanAndCircularGroupsEndAndStayOut)
{
    // A and B form a loop, C points to a missing parent, D hangs from C, and S is its own parent.
    // None of them leads to kRoot.
    const QList<GroupRow> groups{{QStringLiteral("A"), QStringLiteral("环甲"), QStringLiteral("B")},
                                 {QStringLiteral("B"), QStringLiteral("环乙"), QStringLiteral("A")},
                                 {QStringLiteral("C"), QStringLiteral("孤儿"), QStringLiteral("MISSING")},
                                 {QStringLiteral("D"), QStringLiteral("孤儿之子"), QStringLiteral("C")},
                                 {QStringLiteral("S"), QStringLiteral("自指"), QStringLiteral("S")},
                                 {kRoot, QStringLiteral("客户端"), kTop},
                                 {kTreeBuy, QStringLiteral("采购管理"), kRoot}};
    const QList<RightRow> rights{{QStringLiteral("RA"), QStringLiteral("甲"), QStringLiteral("A"), 1},
                                 {QStringLiteral("RD"), QStringLiteral("丁"), QStringLiteral("D"), 1},
                                 {QStringLiteral("RS"), QStringLiteral("自"), QStringLiteral("S"), 1},
                                 {QStringLiteral("RB"), QStringLiteral("采购"), kTreeBuy, 0}};
    const Tree t = build(groups, rights);
    // Only the root chain and its single unheld right remain. The dropped groups take their held
    // rights with them.
    EXPECT_EQ(describe(t), (QStringList{u"客户端=0"_s, u".采购管理=0"_s, u"..采购=0"_s}));
}

TEST(RightsTree, GroupsWithoutShownRightsDoNotAppear)
{
    // G-BUY-SUB gets no right here, so it is left out.
    const Tree t = build(parentsFirst(), {{QStringLiteral("R1"), QStringLiteral("采购订单"), kTreeBuy, 0}});
    EXPECT_EQ(t.find(kBuySub, 0), -1);
    // Three nodes remain: the root, G-BUY and R1.
    EXPECT_EQ(t.nodes.size(), 3);
}

// One row of the aggregate table. first and second are R1 and R2 in G-BUY; expectGroup is G-BUY's
// state and expectRoot is the root's state.
struct AggregateCase {
    const char* name;
    int first;
    int second;
    int nested;  // the right of the nested group
    int expectGroup;
    int expectRoot;
};

class RightsTreeAggregate : public ::testing::TestWithParam<AggregateCase> {};

// G-BUY's children are R1, R2 and G-BUY-SUB, whose state follows R3. The root's state follows
// G-BUY alone.
TEST_P(RightsTreeAggregate, GroupStateFollowsItsChildren)
{
    const AggregateCase c = GetParam();
    const Tree t = build(parentsFirst(), {{QStringLiteral("R1"), QStringLiteral("甲"), kTreeBuy, c.first},
                                          {QStringLiteral("R2"), QStringLiteral("乙"), kTreeBuy, c.second},
                                          {QStringLiteral("R3"), QStringLiteral("丙"), kBuySub, c.nested}});
    EXPECT_EQ(t.nodes[t.find(kTreeBuy, 0)].value, c.expectGroup);
    EXPECT_EQ(t.nodes[t.find(kRoot, 0)].value, c.expectRoot);
}

INSTANTIATE_TEST_SUITE_P(
    States, RightsTreeAggregate,
    ::testing::Values(AggregateCase{"NoneHeld", 0, 0, 0, kUnchecked, kUnchecked},
                      AggregateCase{"OneOfTwoHeld", 1, 0, 0, kGrayed, kGrayed},
                      AggregateCase{"AllHeld", 1, 1, 1, kChecked, kChecked},
                      AggregateCase{"OnlyNestedHeld", 0, 0, 1, kGrayed, kGrayed},
                      AggregateCase{"NestedMissing", 1, 1, 0, kGrayed, kGrayed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RightsTree, TickingAGroupSetsAllAndUntickingOneGreysTheAncestors)
{
    Tree t = build(parentsFirst(), someRights());
    // Ticking G-BUY checks R1 to R3 and the sub-group. The root becomes checked because G-BUY is
    // its only child in the tree.
    autoSelect(t, t.find(kTreeBuy, 0), kChecked);
    for (const char* id : {"R1", "R2", "R3"})
        EXPECT_EQ(t.nodes[t.find(QString::fromLatin1(id), 1)].value, kChecked) << id;
    EXPECT_EQ(t.nodes[t.find(kBuySub, 0)].value, kChecked);
    EXPECT_EQ(t.nodes[t.find(kRoot, 0)].value, kChecked);

    autoSelect(t, t.find(QStringLiteral("R3"), 1), kUnchecked);
    EXPECT_EQ(t.nodes[t.find(kBuySub, 0)].value, kUnchecked);  // its only child
    // G-BUY now mixes held rights with an unchecked sub-group, and the root follows it into
    // grayed.
    EXPECT_EQ(t.nodes[t.find(kTreeBuy, 0)].value, kGrayed);
    EXPECT_EQ(t.nodes[t.find(kRoot, 0)].value, kGrayed);
}

TEST(RightsTree, SaveTextListsHeldRightsAndTheCount)
{
    // Rights are numbered from 1, and Count follows the list.
    EXPECT_EQ(saveParams(QStringLiteral("U-1"), {QStringLiteral("R1")}).text(),
              u"DataAction=2\r\nLinkerID=U-1\r\nResultDataset=0\r\nRightID1=R1\r\nCount=1\r\n"_s);
    // An empty list still sends Count=0, with no RightID lines.
    EXPECT_EQ(saveParams(QStringLiteral("U-1"), {}).text(), u"DataAction=2\r\nLinkerID=U-1\r\nResultDataset=0\r\nCount=0\r\n"_s);
}
