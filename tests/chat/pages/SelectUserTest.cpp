// The member picker offscreen: the topic's members ticked and handed back unchanged, the caption of a new group
// at a fixed clock, the search and its boundaries, and closing without a result.

#include "chat/pages/ChatPageTools.h"
#include "chat/pages/kqPanelGrid.SelectUser.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/RpcTable.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ScriptedTransport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// Used as DepID of every user row and as DocEntry of the single group row, so the users share that
// one group.
const QString kGroup = u"CCCCCCCC-2222-4333-8444-555555555555"_s;
// Four user ids, index-aligned with the names set in the fixture: 王五, 赵六, Li Hua, 王小二.
const QStringList kUsers = {u"10000000-0000-4000-8000-000000000001"_s, u"10000000-0000-4000-8000-000000000002"_s,
                            u"10000000-0000-4000-8000-000000000003"_s, u"10000000-0000-4000-8000-000000000004"_s};

class SelectUserTest : public ::testing::Test {
protected:
    // Loads the users into kbmtbl4 and the group into kbmtbl3 before any test calls prepare. The
    // clock is fixed at 22:51:40, so a caption made from it is known in advance: 临时沟通241210 22:51.
    SelectUserTest()
        : saved(chatpages::tools())
    {
        chatpages::tools().now = [] { return QDateTime(QDate(2024, 12, 10), QTime(22, 51, 40)); };
        const QStringList names = {u"王五"_s, u"赵六"_s, u"Li Hua"_s, u"王小二"_s};
        QList<QList<rpc::Value>> rows;
        // Row i gets state 1 when i is even and 0 when odd, so users 0 and 2 have 1 and users 1
        // and 3 have 0; ShowName is 昵称 plus the index.
        for (int i = 0; i < kUsers.size(); ++i)
            rows.append({rpc::Value(kUsers[i]), rpc::Value(names[i]), rpc::Value(u"昵称"_s + QString::number(i)),
                         rpc::Value(i % 2 ? u"0"_s : u"1"_s), rpc::Value(kGroup)});
        rpc::tableToMemTable(
            ScriptedTransport::table({u"USERGUID"_s, u"Name"_s, u"ShowName"_s, u"state"_s, u"DepID"_s}, rows),
            picker.kbmtbl4);
        rpc::tableToMemTable(ScriptedTransport::table({u"DocEntry"_s, u"Name"_s},
                                                      {{rpc::Value(kGroup), rpc::Value(u"青枫示范汽修"_s)}}),
                             picker.kbmtbl3);
    }
    // Writes back the tools copied in the constructor, undoing the fixed clock.
    ~SelectUserTest() override { chatpages::tools() = saved; }

    // DestUserCount is kept equal to the member count. GetUser takes the topic before Filltree
    // builds the bands, and the picker is shown so that isVisible checks on its bands can pass.
    void prepare(int addtype, const QStringList& members, const QString& caption = {})
    {
        TChatData topic;
        topic.OrderCaption = caption;
        topic.DestUserIDs = members;
        topic.DestUserCount = int(members.size());
        picker.addtype = addtype;
        picker.GetUser(topic);
        picker.Filltree();
        picker.show();
    }
    // Linear search of the bands by UserData2; null when no band carries that id.
    kq::TkqBand* userBand(const QString& id)
    {
        for (kq::TkqBand* b : picker.grid->bands())
            if (b->UserData2 == id)
                return b;
        return nullptr;
    }

    testsupport::FakeUiServices ui;
    chatpages::PageTools saved;
    kq::TfrmKqSelectUser picker{ui};
};

TEST_F(SelectUserTest, TheTopicsMembersComeBackUnchangedOnAdd)
{
    // Members are given out of list order (3, 0, 2) and the caption has spaces around it; the
    // label shows it trimmed while NewChat keeps it as given.
    prepare(0, {kUsers[3], kUsers[0], kUsers[2]}, u"  5号订单 "_s);
    EXPECT_EQ(picker.lblCaption->text(), u"5号订单");
    EXPECT_FALSE(picker.edtCaption->isVisibleTo(&picker));
    for (int i = 0; i < kUsers.size(); ++i)
        EXPECT_EQ(userBand(kUsers[i])->CtlCheckBtn()->Checked(), i != 1) << i;
    EXPECT_EQ(userBand(kUsers[0])->UserData1, u"1");
    EXPECT_EQ(userBand(kUsers[1])->UserData1, u"0");
    EXPECT_EQ(userBand(kUsers[0])->style().GradientStartColor, QColor(255, 255, 0));
    // A fixed size keeps the saved screenshot the same from run to run.
    picker.resize(486, 393);
    testsupport::saveScreenshot(&picker, u"chat_member_picker"_s);

    // The ids come back in list order 0, 2, 3, not in the order they were passed.
    picker.btnAdd->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.NewChat.DestUserCount, 3);
    EXPECT_EQ(picker.NewChat.DestUserIDs, (QStringList{kUsers[0], kUsers[2], kUsers[3]})) << "in list order";
    EXPECT_EQ(picker.NewChat.OrderCaption, u"  5号订单 ") << "adding to a topic keeps its caption";
}

TEST_F(SelectUserTest, ANewGroupWithoutCaptionIsNamedByTheClock)
{
    // addtype 1 makes a new group: the caption editor shows instead of the label, and an empty
    // caption is filled from the fixed clock.
    prepare(1, {kUsers[0]});
    EXPECT_TRUE(picker.edtCaption->isVisibleTo(&picker));
    EXPECT_FALSE(picker.lblCaption->isVisibleTo(&picker));
    picker.btnAdd->click();
    EXPECT_EQ(picker.NewChat.OrderCaption, u"临时沟通241210 22:51");
    EXPECT_EQ(picker.NewChat.DestUserIDs, QStringList{kUsers[0]});

    // The same picker is prepared again with no members; a typed caption is used as is and the
    // count follows the empty member list.
    prepare(1, {});
    picker.edtCaption->setText(u"备件组"_s);
    picker.btnAdd->click();
    EXPECT_EQ(picker.NewChat.OrderCaption, u"备件组");
    EXPECT_EQ(picker.NewChat.DestUserCount, 0);
}

TEST_F(SelectUserTest, AddingToATopicWithoutCaptionSaysSo)
{
    // addtype 0 with an empty caption shows the hint and hides the caption label.
    prepare(0, {});
    EXPECT_EQ(picker.lblHint->text(), u"添加成员至当前沟通话题");
    EXPECT_FALSE(picker.lblCaption->isVisibleTo(&picker));
}

TEST_F(SelectUserTest, SearchMarksMatchesInTurnCaseSensitivelyAndStopsAfterTheLast)
{
    prepare(0, {});
    // With an empty search box the picker only shows a prompt through the UI services, which
    // lastText reads back.
    picker.btnNext->click();
    EXPECT_EQ(ui.lastText(), u"请输入搜索关键字");

    picker.Edit2->setText(u"王"_s);
    // QLineEdit::setText does not emit textEdited, so the test emits it to start the search as
    // typing would.
    emit picker.Edit2->textEdited(picker.Edit2->text());
    ASSERT_TRUE(picker.markedLabel());
    EXPECT_EQ(picker.markedLabel()->text(), u"王五");
    // 王 matches users 0 and 3; each click moves the mark to the next match in list order, and past
    // the last match it stays.
    picker.btnNext->click();
    EXPECT_EQ(picker.markedLabel()->text(), u"王小二");
    picker.btnNext->click();
    EXPECT_EQ(picker.markedLabel()->text(), u"王小二") << "nothing after the last match";

    picker.Edit2->setText(u"li hua"_s);
    // The lower-case search finds no match for Li Hua.
    emit picker.Edit2->textEdited(picker.Edit2->text());
    EXPECT_EQ(picker.markedLabel(), nullptr) << "letter case counts";
}

// A match far down a long list: its group is opened if folded, never folded, and the match is shown.
TEST_F(SelectUserTest, SearchFindsAMatchFarDownTheListWithItsGroupOpen)
{
    // Replaces the four users with 60 in the same group; each id ends in its index padded to 12
    // digits, for example 59 gives 000000000059, and only the last row is named 末尾的同事.
    QList<QList<rpc::Value>> rows;
    for (int i = 0; i < 60; ++i)
        rows.append({rpc::Value(u"10000000-0000-4000-8000-%1"_s.arg(i, 12, 10, QLatin1Char('0'))),
                     rpc::Value(i == 59 ? u"末尾的同事"_s : u"同事%1"_s.arg(i)), rpc::Value(u"昵称"_s), rpc::Value(u"1"_s),
                     rpc::Value(kGroup)});
    rpc::tableToMemTable(ScriptedTransport::table({u"USERGUID"_s, u"Name"_s, u"ShowName"_s, u"state"_s, u"DepID"_s}, rows),
                         picker.kbmtbl4);
    prepare(0, {});
    picker.Filltree();  // filled again while the picker is open
    // The last band is the last user, whose parent band is the group; the group must already be
    // open before the search.
    kq::TkqBand* last = picker.grid->bands().last();
    ASSERT_TRUE(last->BParentBand);
    kq::TkqBand* group = last->BParentBand;
    ASSERT_EQ(group->TreeState, kq::kqExtended);

    picker.Edit2->setText(u"末尾"_s);
    emit picker.Edit2->textEdited(picker.Edit2->text());
    ASSERT_TRUE(picker.markedLabel());
    EXPECT_EQ(picker.markedLabel()->text(), u"末尾的同事");
    EXPECT_EQ(group->TreeState, kq::kqExtended) << "the open group stays open";
    EXPECT_TRUE(last->isVisible()) << "the match is shown";
}

TEST_F(SelectUserTest, ClosingGivesNoResult)
{
    // Closing rejects the dialog; NewChat still holds the one member the topic was prepared with.
    prepare(1, {kUsers[0]});
    picker.btnClose->click();
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_EQ(picker.NewChat.DestUserIDs, QStringList{kUsers[0]});
}

}  // namespace
