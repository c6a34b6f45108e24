// The rights administration form against a scripted server: the user list, the tree of the chosen user, the
// edit mode, the exact save text, and what the form does when a load fails.

#include "tests/frame/users/UsersFixture.h"

#include "frame/UserFormValidator.h"
#include "frame/uRightSet.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"
#include "platform/core/Vocabulary.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace userstest;
using namespace userforms;
using namespace rightstree;

namespace {

// Group ids of the two second-level groups. In rightsOf both hang directly under rightsRootGroup,
// so each group's state feeds the root's state.
const QString kBuy = u"4C0E2B71-93A5-4D8F-8B16-2F7A0C5E9D02"_s;
const QString kMoney = u"4C0E2B71-93A5-4D8F-8B16-2F7A0C5E9D04"_s;

// The answer to the user-list query has two users, with U-2 first, so the form opens on U-2's
// tree. The grid's first column shows showname, and its second column shows StaffName.
rpc::Table usersTable()
{
    return table({u"DocEntry"_s, u"showname"_s, u"StaffName"_s},
                 {{u"U-2"_s, u"李华"_s, u"李华"_s}, {u"U-3"_s, u"小王"_s, u"王五"_s}});
}

// Builds a rights answer as two tables, groups first and rights second. The three arguments are
// the held flags in sele:i for R-PUR, R-DLV and R-PAY. G-ORPHAN's parent G-MISSING is not listed,
// so neither that group nor R-LOST can reach the root.
rpc::Value rightsOf(int purchase, int delivery, int payment)
{
    return okAnswer({table({u"DocEntry"_s, u"Name"_s, u"ParentID"_s},
                           {{kMoney, u"财务管理"_s, rightsRootGroup},
                            {kBuy, u"采购管理"_s, rightsRootGroup},
                            {rightsRootGroup, u"青枫鹿客户端"_s, rightsTopParent},
                            {u"G-ORPHAN"_s, u"孤立组"_s, u"G-MISSING"_s}}),
                     table({u"DocEntry"_s, u"Name"_s, u"DaGupID"_s, u"sele:i"_s},
                           {{u"R-PUR"_s, u"采购订单与购物车"_s, kBuy, purchase},
                            {u"R-DLV"_s, u"发货单与收货"_s, kBuy, delivery},
                            {u"R-PAY"_s, u"充值支付与付款记录"_s, kMoney, payment},
                            {u"R-LOST"_s, u"孤立权限"_s, u"G-ORPHAN"_s, 1}})});
}

// Fixture that scripts the rights business: the user list always loads, and each user's rights are
// answered according to the LinkerID in the request.
class RightSetTest : public UsersFixture {
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        // Action 3 answers every call with the same two users.
        net->on(kRightsBusiness, 3, okAnswer({usersTable()}));
        // Action 1 answers per user. U-2 holds R-PUR and R-PAY, and every other user holds
        // nothing. For U-2, kBuy gets one of its two rights (grayed), kMoney gets its only right
        // (checked), and the root is therefore grayed.
        net->answers[{kRightsBusiness, 1}] = [](const QString& params) {
            return params.contains(u"LinkerID=U-2"_s) ? rightsOf(1, 0, 1) : rightsOf(0, 0, 0);
        };
    }
    // Reads the tri-state stored under Qt::UserRole + 2 in the select column. It returns -1 when
    // no node has that id and type, so a missing node never looks like a state.
    int valueOf(TFrmRightSet& f, const QString& id, int typeId)
    {
        QTreeWidgetItem* item = f.itemOf(id, typeId);
        return item ? item->data(TFrmRightSet::colSelect, Qt::UserRole + 2).toInt() : -1;
    }
};

}  // namespace

TEST_F(RightSetTest, LoadsUsersAndTheFirstUsersTree)
{
    TFrmRightSet f(context);
    QAbstractItemModelTester tester(f.userModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The list query is sent once. Its CRLF-separated text carries the confirmed-status code from
    // the domain codes.
    EXPECT_EQ(net->paramsOf(kRightsBusiness, 3),
              QStringList{u"DataAction=3\r\nStatus="_s + domain::codes::pstConfirmed + u"\r\nResultDataset=1\r\n"_s});
    // At start only the first row's user, U-2, has its rights requested.
    EXPECT_EQ(net->paramsOf(kRightsBusiness, 1), QStringList{u"DataAction=1\r\nLinkerID=U-2\r\nResultDataset=1\r\n"_s});
    EXPECT_EQ(f.treeUser(), u"U-2"_s);
    // A single top-level item, the rights root, appears. The orphan group does not become a second
    // root.
    EXPECT_EQ(f.lstCur->topLevelItemCount(), 1);
    // The root is grayed because one of its children, kBuy, is grayed, even though kMoney is
    // checked.
    EXPECT_EQ(valueOf(f, rightsRootGroup, 0), kGrayed);
    EXPECT_EQ(valueOf(f, kBuy, 0), kGrayed);
    EXPECT_EQ(valueOf(f, kMoney, 0), kChecked);
    // R-LOST's group chain ends at G-MISSING, so R-LOST has no item.
    EXPECT_EQ(f.itemOf(u"R-LOST"_s, 1), nullptr);
    EXPECT_TRUE(f.lstCur->isColumnHidden(TFrmRightSet::colId));
    EXPECT_EQ(f.lstCur->headerItem()->text(TFrmRightSet::colName), u"权限"_s);
    // Group rows are drawn in blue in the name column.
    EXPECT_EQ(f.itemOf(kBuy, 0)->foreground(TFrmRightSet::colName).color(), QColor(Qt::blue));
    EXPECT_TRUE(f.btnEdit->isEnabled());
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(RightSetTest, EditTickSaveSendsTheHeldRightsInTreeOrder)
{
    TFrmRightSet f(context);
    // Clicks do nothing outside the edit mode.
    f.lstCurItemClicked(f.itemOf(u"R-DLV"_s, 1), TFrmRightSet::colSelect);
    EXPECT_EQ(valueOf(f, u"R-DLV"_s, 1), kUnchecked);

    f.btnEdit->trigger();
    EXPECT_TRUE(f.editing());
    EXPECT_FALSE(f.grdUser->isEnabled());
    EXPECT_FALSE(f.btnEdit->isEnabled());
    // Ticking R-DLV completes kBuy, because R-PUR was already held. With kMoney also checked, the
    // root becomes checked.
    f.lstCurItemClicked(f.itemOf(u"R-DLV"_s, 1), TFrmRightSet::colSelect);
    EXPECT_EQ(valueOf(f, kBuy, 0), kChecked);
    EXPECT_EQ(valueOf(f, rightsRootGroup, 0), kChecked);
    f.lstCurItemClicked(f.itemOf(kMoney, 0), TFrmRightSet::colSelect);  // a ticked group is unticked with its rights
    EXPECT_EQ(valueOf(f, u"R-PAY"_s, 1), kUnchecked);
    // After kMoney is unticked, the root mixes a checked and an unchecked child and goes back to
    // grayed.
    EXPECT_EQ(valueOf(f, rightsRootGroup, 0), kGrayed);

    f.btnSave->trigger();
    // Saving leaves the edit mode and gives the user grid back.
    EXPECT_FALSE(f.editing());
    EXPECT_TRUE(f.grdUser->isEnabled());
    // Groups sorted by name: 财务管理 (cai) before 采购管理 (cai-gou); rights in pinyin order too.
    EXPECT_EQ(net->paramsOf(kRightsBusiness, 2),
              QStringList{u"DataAction=2\r\nLinkerID=U-2\r\nResultDataset=0\r\nRightID1=R-PUR\r\nRightID2=R-DLV\r\n"
                          u"Count=2\r\n"_s});
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"权限保存成功！"_s)});
}

TEST_F(RightSetTest, CancelRestoresTheServersState)
{
    TFrmRightSet f(context);
    f.btnEdit->trigger();
    // Ticking the root checks every descendant, including R-DLV, which the server had unheld.
    f.lstCurItemClicked(f.itemOf(rightsRootGroup, 0), TFrmRightSet::colSelect);
    EXPECT_EQ(valueOf(f, u"R-DLV"_s, 1), kChecked);
    f.btnCancel->trigger();
    EXPECT_FALSE(f.editing());
    // Cancel restores the server's state by asking again: there are two action-1 requests in all
    // and no save request.
    EXPECT_EQ(valueOf(f, u"R-DLV"_s, 1), kUnchecked);
    EXPECT_EQ(net->paramsOf(kRightsBusiness, 1).size(), 2);
    EXPECT_TRUE(net->paramsOf(kRightsBusiness, 2).isEmpty());
}

TEST_F(RightSetTest, AFailedRightsQueryLeavesNoTreeToSaveForTheNextUser)
{
    TFrmRightSet f(context);
    ASSERT_EQ(f.treeUser(), u"U-2"_s);
    // From here on, every rights query fails.
    net->on(kRightsBusiness, 1, failAnswer());
    f.grdUser->selectRow(1);  // to 小王, whose rights do not load
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s)});
    // The failed load clears the tree and its owner, so nothing from U-2 remains beside U-3.
    EXPECT_EQ(f.lstCur->topLevelItemCount(), 0);
    EXPECT_TRUE(f.treeUser().isEmpty());
    EXPECT_FALSE(f.btnEdit->isEnabled());
    // The edit and save buttons are triggered anyway, and a direct SaveRights call also returns
    // false. With no tree user, no save request may go out.
    f.btnEdit->trigger();
    f.btnSave->trigger();
    EXPECT_FALSE(f.SaveRights());
    EXPECT_TRUE(net->paramsOf(kRightsBusiness, 2).isEmpty());
}

TEST_F(RightSetTest, AnAnswerForAUserLeftBehindIsDropped)
{
    TFrmRightSet f(context);
    ASSERT_EQ(f.treeUser(), u"U-2"_s);
    // While 小王's rights are on their way, the tree of 李华 must not stand beside 小王; and the user goes back to
    // 李华 before they arrive.
    bool wentBack = false;
    // Sentinels that differ from the expected results, so the asserts below prove that the handler
    // recorded them.
    QString treeUserWhileWaiting = u"?"_s;
    int itemsWhileWaiting = -1;
    bool editableWhileWaiting = true;
    // The handler re-enters the form: while U-3's query is pending, it reselects row 0. The answer
    // for U-3 therefore arrives after the selection has moved back to U-2.
    net->answers[{kRightsBusiness, 1}] = [&](const QString& params) {
        if (params.contains(u"LinkerID=U-3"_s) && !wentBack) {
            wentBack = true;
            treeUserWhileWaiting = f.treeUser();
            itemsWhileWaiting = f.lstCur->topLevelItemCount();
            editableWhileWaiting = f.btnEdit->isEnabled();
            // This reselection issues its own query for U-2, which the last return below answers.
            f.grdUser->selectRow(0);
            return rightsOf(0, 0, 0);
        }
        return params.contains(u"LinkerID=U-2"_s) ? rightsOf(1, 0, 1) : rightsOf(0, 0, 0);
    };
    f.grdUser->selectRow(1);
    ASSERT_TRUE(wentBack);
    // While the query was pending, the old tree was already cleared and edit was disabled.
    EXPECT_TRUE(treeUserWhileWaiting.isEmpty());
    EXPECT_EQ(itemsWhileWaiting, 0);
    EXPECT_FALSE(editableWhileWaiting);

    // The late answer for 小王 changes nothing: the tree is 李华's, as the list shows.
    EXPECT_EQ(f.kUserList->fieldByName(u"DocEntry").asString(), u"U-2"_s);
    EXPECT_EQ(f.treeUser(), u"U-2"_s);
    // R-PUR and R-PAY are still held, which shows that the late empty answer for U-3 was not
    // applied.
    EXPECT_EQ(valueOf(f, u"R-PUR"_s, 1), kChecked);
    EXPECT_EQ(valueOf(f, u"R-PAY"_s, 1), kChecked);
    EXPECT_TRUE(ui.messages.isEmpty());
    f.btnEdit->trigger();
    f.btnSave->trigger();
    // kMoney's group sorts before kBuy's group, so R-PAY is listed before R-PUR.
    EXPECT_EQ(net->paramsOf(kRightsBusiness, 2),
              QStringList{u"DataAction=2\r\nLinkerID=U-2\r\nResultDataset=0\r\nRightID1=R-PAY\r\nRightID2=R-PUR\r\n"
                          u"Count=2\r\n"_s});
}

// A save the server refuses tells the server's reason; one that got no answer tells of a failed query. Either way
// the edited tree stays.
TEST_F(RightSetTest, AFailedSaveKeepsTheEditedTree)
{
    TFrmRightSet f(context);
    // The save is refused; the reason text of failAnswer is what the box shows.
    net->on(kRightsBusiness, 2, failAnswer());
    f.btnEdit->trigger();
    f.lstCurItemClicked(f.itemOf(u"R-DLV"_s, 1), TFrmRightSet::colSelect);
    f.btnSave->trigger();
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"refused"_s)});
    // After the refusal, the tick made in the edit mode is still on the tree.
    EXPECT_EQ(valueOf(f, u"R-DLV"_s, 1), kChecked);

    ui.clear();
    // An empty rpc::Value stands for no answer, which is reported as a failed query rather than a
    // refusal.
    net->answers[{kRightsBusiness, 2}] = [](const QString&) { return rpc::Value(); };
    f.btnEdit->trigger();
    f.btnSave->trigger();
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s)});
    EXPECT_EQ(valueOf(f, u"R-DLV"_s, 1), kChecked);
}

TEST_F(RightSetTest, AFailedUserListAllowsNoEditing)
{
    // The constructor loads the list, so the failure must be scripted before the form is built.
    net->on(kRightsBusiness, 3, failAnswer());
    TFrmRightSet f(context);
    EXPECT_EQ(infoBoxes(), QStringList{standard(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s)});
    EXPECT_EQ(f.kUserList->recordCount(), 0);
    EXPECT_EQ(f.lstCur->topLevelItemCount(), 0);
    EXPECT_FALSE(f.btnEdit->isEnabled());
    // With no user row, no rights query is sent at all.
    EXPECT_TRUE(net->paramsOf(kRightsBusiness, 1).isEmpty());
}

TEST_F(RightSetTest, ALongUserNameIsShownWhole)
{
    const QString longName = u"华东区域采购部主管zhangxiaoming"_s;
    net->on(kRightsBusiness, 3,
            okAnswer({table({u"DocEntry"_s, u"showname"_s, u"StaffName"_s},
                            {{u"U-2"_s, longName, u"张晓明"_s}, {u"U-3"_s, u"小王"_s, u"王五"_s}})}));
    TFrmRightSet f(context);
    // The form is sized and exposed before measuring, so the column widths have been laid out.
    f.resize(900, 500);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QModelIndex cell = f.userModel->index(0, 0);
    ASSERT_EQ(cell.data().toString(), longName);
    // Column 1 of the user model shows StaffName under its own header.
    EXPECT_EQ(f.userModel->headerData(1, Qt::Horizontal).toString(), u"员工姓名"_s);
    // The whole name fits its column, with the cell's margins.
    EXPECT_GE(f.grdUser->columnWidth(0), f.grdUser->fontMetrics().horizontalAdvance(longName) + 6);
    // A screenshot is saved for inspection; only the save's success is checked.
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"users_rights_long_name"_s));
}

TEST_F(RightSetTest, ScreenshotWhileEditingTheRights)
{
    TFrmRightSet f(context);
    f.btnEdit->trigger();
    f.show();
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"users_rights"_s));
    EXPECT_EQ(f.windowTitle(), u"权限管理"_s);
    // The visible texts are exactly the three button captions.
    EXPECT_EQ(testsupport::shownTexts(&f), (QStringList{u"编辑权限"_s, u"保存权限"_s, u"取消编辑"_s}));
    EXPECT_FALSE(f.btnEdit->isEnabled()) << "while editing, the rights are saved or the editing is left";
    // While editing, only save and cancel are offered.
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.btnCancel->isEnabled());
}
