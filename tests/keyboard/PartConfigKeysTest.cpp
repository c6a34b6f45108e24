// The part's configuration sheet by keyboard, against the server's demo catalogue: the front pads' sheet has a
// quality, a part number, a description, three items (one of them ticked by several boxes), custom information and
// two linked parts; Tab reaches every one of them in the order they stand, the buttons last.

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
#include "enquiry/config/uLinkConfig.h"
#include "enquiry/config/uPartConfigSel.h"
#include "forms/ConfigChoiceGrid.h"
#include "server/areas/PartCatalogueArea.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using testsupport::controlName;
using testsupport::pressOnFocus;

namespace {

class PartSheetByKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        kq::CreateRecordValuesTable(userData);
        dlg = std::make_unique<TFrmPartConfigSel>(client.context);
        dlg->ConfigAction = taAppend;
        dlg->CPartID = server::catalogue::kDemoFrontPads;
        dlg->CPartName = u"前刹车片"_s;
        dlg->CCstQlt = pqNew;
        dlg->CNum = u"1"_s;
        dlg->setWindowTitle(dlg->CPartName + partconfig::kCaptionSuffix);
        dlg->LoadConfig(nullptr, userData);
        ASSERT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'/').toStdString();
        ASSERT_EQ(dlg->cxvrtclgrdFunc()->rowCount(), 3);
        ASSERT_EQ(dlg->linkButtons().size(), 2);
        ASSERT_GT(dlg->pnl()->controlCount(), 0);
    }

    testsupport::LoggedInClient client;
    MemTable userData;
    std::unique_ptr<TFrmPartConfigSel> dlg;
};

}  // namespace

namespace {

// Tab from the quality goes down the sheet: the part number, the description, each item's choices (a radio group one
// stop, each box of a multiple choice a stop of its own), then `further` (what the sheet shows below its items) in
// their order, and 确定 and 取消 last; nothing without a name stands between them, and Shift+Tab goes the same way back.
void expectTabDownTheSheet(partconfig::PartConfigDialog& dlg, forms::ConfigChoiceGrid& grid, const QList<QWidget*>& further)
{
    ASSERT_TRUE(testsupport::showActive(&dlg));
    EXPECT_EQ(QApplication::focusWidget(), dlg.basics->edtPartNo);
    QWidget* first = dlg.basics->quality->newButton();
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&dlg, first));

    const testsupport::TabWalk walk = testsupport::walkTab(&dlg, first);
    const QStringList names = testsupport::controlNames(walk.visited);
    const std::string seen = names.join(u" → "_s).toStdString();
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QList<QAbstractButton*> buttons = grid.buttons(row);
        const auto reached = std::count_if(buttons.begin(), buttons.end(),
                                           [&](QAbstractButton* b) { return walk.visited.contains(b); });
        if (grid.row(row).selModel == forms::ChoiceRow::Multiple)
            EXPECT_EQ(reached, buttons.size()) << grid.row(row).caption.toStdString() << ": " << seen;
        else
            EXPECT_EQ(reached, 1) << grid.row(row).caption.toStdString() << ": " << seen;
    }
    qsizetype previous = -1;
    for (QWidget* w : further) {
        const qsizetype at = walk.visited.indexOf(w);
        EXPECT_GT(at, previous) << controlName(w).toStdString() << " out of place or never reached: " << seen;
        previous = std::max(previous, at);
    }
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names.mid(names.size() - 2).join(u' ').toStdString(), "btnOK btnCancel") << seen;
    EXPECT_FALSE(names.contains(u"QScrollArea"_s) || names.contains(u"QWidget"_s)) << seen;

    QList<QWidget*> back{walk.visited.first()};
    for (int i = 1; i < walk.visited.size(); ++i)
        back << pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
    std::reverse(back.begin() + 1, back.end());
    EXPECT_EQ(testsupport::controlNames(back).join(u" → "_s).toStdString(), seen);
}

}  // namespace

// The front pads' sheet: after the items its custom information's fields and its two linked parts.
TEST_F(PartSheetByKeys, TabReachesEveryFieldInTheOrderTheyStandWithTheButtonsLast)
{
    QList<QWidget*> further;
    for (const kq::TctlList& c : dlg->pnl()->designControls())
        if (c.ctl->isVisibleTo(dlg.get()) && c.ctl->isEnabled() && (c.ctl->focusPolicy() & Qt::TabFocus))
            further << c.ctl;
    std::stable_sort(further.begin(), further.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (QToolButton* link : dlg->linkButtons())
        further << link;
    expectTabDownTheSheet(*dlg, *dlg->cxvrtclgrdFunc(), further);
}

// A linked part's sheet (the front disc of the front pads: a required single choice and a multiple one) is walked
// the same way.
TEST_F(PartSheetByKeys, ALinkedPartsSheetIsWalkedTheSameWay)
{
    TFrmLinkConfig link(client.context);
    link.LLoadConfig(server::catalogue::kDemoFrontDisc, userData);
    ASSERT_EQ(link.cxvrtclgrdFuncL()->rowCount(), 2) << client.ui.texts().join(u'/').toStdString();
    expectTabDownTheSheet(link, *link.cxvrtclgrdFuncL(), {});
}

// The boxes of "随附配件" are ticked by keys, each reached by Tab and ticked with Space, and what they tick is what
// the sheet hands back.
TEST_F(PartSheetByKeys, EveryBoxOfAMultipleChoiceIsTickedByKeys)
{
    forms::ConfigChoiceGrid* grid = dlg->cxvrtclgrdFunc();
    ASSERT_TRUE(testsupport::showActive(dlg.get()));
    const QList<QAbstractButton*> boxes = grid->buttons(2);
    ASSERT_EQ(boxes.size(), 3);
    for (QAbstractButton* box : {boxes[1], boxes[2]}) {
        ASSERT_TRUE(testsupport::tabTo(box)) << box->text().toStdString() << " is no Tab stop";
        pressOnFocus(Qt::Key_Space);
    }
    EXPECT_EQ(grid->tickedPositions(2), (QList<int>{1, 2}));
    EXPECT_EQ(grid->currentRow(), 2);
}
