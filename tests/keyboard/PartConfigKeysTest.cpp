// The part's configuration sheet by keyboard, against the server's demo catalogue: the front pads' sheet has a
// quality, a part number, a description, three items (one of them ticked by several boxes), custom information and
// two linked parts; Tab reaches every one of them in the order they stand, the buttons last.

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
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

// Tab goes down the sheet: the quality, the part number, the description, each item's choices (a radio group one stop, each
// box of "随附配件" a stop of its own), the custom information's fields, the linked parts, and 确定 and 取消 last;
// Shift+Tab goes the same way back.
TEST_F(PartSheetByKeys, TabReachesEveryFieldInTheOrderTheyStandWithTheButtonsLast)
{
    forms::ConfigChoiceGrid* grid = dlg->cxvrtclgrdFunc();
    ASSERT_TRUE(testsupport::showActive(dlg.get()));
    ASSERT_EQ(QApplication::focusWidget(), dlg->basics->edtPartNo);
    QWidget* first = dlg->basics->quality->newButton();
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(dlg.get(), first));

    const testsupport::TabWalk walk = testsupport::walkTab(dlg.get(), first);
    const QStringList names = testsupport::controlNames(walk.visited);
    const std::string seen = names.join(u" → "_s).toStdString();
    // Every box of the multiple choice, and one button of each radio group.
    for (QAbstractButton* box : grid->buttons(2))
        EXPECT_TRUE(walk.visited.contains(box)) << box->text().toStdString() << " is never reached: " << seen;
    for (int row : {0, 1}) {
        const QList<QAbstractButton*> radios = grid->buttons(row);
        EXPECT_EQ(std::count_if(radios.begin(), radios.end(), [&](QAbstractButton* b) { return walk.visited.contains(b); }),
                  1)
            << grid->row(row).caption.toStdString() << ": " << seen;
    }
    for (const kq::TctlList& c : dlg->pnl()->designControls())
        if (c.ctl->isVisible() && c.ctl->isEnabled() && (c.ctl->focusPolicy() & Qt::TabFocus))
            EXPECT_TRUE(walk.visited.contains(c.ctl)) << controlName(c.ctl).toStdString() << ": " << seen;
    for (QToolButton* link : dlg->linkButtons())
        EXPECT_TRUE(walk.visited.contains(link)) << link->text().toStdString() << ": " << seen;
    // Nothing without a name of its own between them, and the buttons last.
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names.mid(names.size() - 2).join(u' '), u"btnOK btnCancel"_s) << seen;
    EXPECT_FALSE(names.contains(u"QScrollArea"_s) || names.contains(u"QWidget"_s)) << seen;

    // The way back is the same.
    QList<QWidget*> back{walk.visited.first()};
    for (int i = 1; i < walk.visited.size(); ++i)
        back << pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
    std::reverse(back.begin() + 1, back.end());
    EXPECT_EQ(testsupport::controlNames(back).join(u" → "_s).toStdString(), seen);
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
