// The configuration dialogs against the real server with the demo catalogue: a line of the front pads entered
// with its items, a linked part and custom information, its values saved and read back when the line is
// edited again; a part entered by hand registered for the company; and pictures of every dialog.

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
#include "enquiry/config/uLinkConfig.h"
#include "enquiry/config/uPartConfigSel.h"
#include "enquiry/config/uPartManualEnter.h"
#include "enquiry/config/uSearchInfo.h"
#include "forms/ConfigChoiceGrid.h"
#include "remote/uTools.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "server/areas/DemoIds.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace partconfig;

namespace {

// The demo workshop's id; a part registered by hand must carry it in CorpGUID.
const QString& kDemoCorp = server::demo::kWorkshop;
const QString kPads = u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s;
const QString kDisc = u"9A4F0C2D-6B1E-4F70-8D3A-000000000005"_s;
const QString kInquiry = u"5D0C1E2F-3A4B-4C5D-8E6F-708192A3B4C9"_s;
const QString kLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8A1"_s;

// Returns the first QLineEdit among the panel's design controls whose ctlType is 1, or null if
// there is none; the test checks for null before using it.
QLineEdit* mileageEdit(kq::TDesginPanel& panel)
{
    for (const kq::TctlList& c : panel.designControls())
        if (auto* edit = qobject_cast<QLineEdit*>(c.ctl); edit && c.ctlType == 1)
            return edit;
    return nullptr;
}

class PartConfigEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On failure, the last text is streamed so the reason start() failed is visible.
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        // The enquiry line the wizard would have saved before the line is edited again.
        client.srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, KQPartID, PartName, SerialNo, PartType) "
                        u"VALUES (?, ?, ?, ?, ?, 1, 0)"_s,
                        {kLine, kDemoCorp, kInquiry, kPads, u"前刹车片"_s});
        // Gives userData the table it needs before LoadConfig and StoreRecordValues use it.
        kq::CreateRecordValuesTable(userData);
    }

    // Sets every field that LoadConfig reads (part, line, new quality, quantity "1") before
    // calling it. A null stored table means no choices were kept from before.
    std::unique_ptr<TFrmPartConfigSel> open(TTableAction action, MemTable* stored)
    {
        auto dlg = std::make_unique<TFrmPartConfigSel>(client.context);
        dlg->ConfigAction = action;
        dlg->CPartID = kPads;
        dlg->CPartName = u"前刹车片"_s;
        dlg->CEqyPartID = kLine;
        dlg->CCstQlt = pqNew;
        dlg->CNum = u"1"_s;
        // Title is the part name plus kCaptionSuffix, which the screenshot test expects as "前刹车片
        // 配置表".
        dlg->setWindowTitle(dlg->CPartName + kCaptionSuffix);
        dlg->LoadConfig(stored, userData);
        return dlg;
    }

    testsupport::LoggedInClient client;
    MemTable userData;
};

}  // namespace

TEST_F(PartConfigEndToEnd, LineIsConfiguredSavedAndReadBackWhenEditedAgain)
{
    auto dlg = open(taEdit, nullptr);
    ASSERT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'/').toStdString();
    forms::ConfigChoiceGrid* grid = dlg->cxvrtclgrdFunc();
    // The demo pads have three item rows; the leading star on the brand caption marks a required
    // item.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->row(0).caption, u"*品牌："_s);
    ASSERT_EQ(dlg->linkButtons().size(), 2);
    EXPECT_FALSE(dlg->customSection()->isHidden()) << "the front pads have a custom-information form";
    QLineEdit* mileage = mileageEdit(*dlg->pnl());
    ASSERT_NE(mileage, nullptr);

    // Options are picked by their position in the row; the comments name the option at that
    // position.
    grid->buttons(0)[1]->click();             // 博世
    grid->buttons(2)[0]->click();             // 报警线
    grid->buttons(2)[2]->click();             // 消音片
    dlg->basics->edtPartNo->setText(u"0986ab1234"_s);
    dlg->basics->mmoRemark->setPlainText(u"左前轮有异响\n急用"_s);
    mileage->setText(u"36000"_s);

    // Answers only the linked-part dialog: it picks the third position option and confirms. Any
    // other dialog is rejected.
    client.ui.dialogHandler = [](QDialog* d) {
        auto* link = qobject_cast<TFrmLinkConfig*>(d);
        if (!link)
            return int(QDialog::Rejected);
        EXPECT_EQ(link->cxvrtclgrdFuncL()->rowCount(), 2);
        link->cxvrtclgrdFuncL()->buttons(0)[2]->click();  // 左右一对
        link->btnOK->click();
        return link->result();
    };
    dlg->linkButtons()[0]->click();
    ASSERT_TRUE(dlg->linkConfigured(dlg->linkButtons()[0]));

    dlg->btnOK->click();
    ASSERT_EQ(dlg->result(), kModalOk) << client.ui.texts().join(u'/').toStdString();
    // Part number upper-cased and "\n" stored as "\r\n", as in the manual entry.
    EXPECT_EQ(dlg->CPartNo, u"0986AB1234"_s);
    EXPECT_EQ(dlg->CRemark, u"左前轮有异响\r\n急用"_s);
    // Two part rows: the linked disc first, then the line itself, which keeps kLine because it was
    // edited and not appended.
    ASSERT_EQ(dlg->kbmtblTempPart.recordCount(), 2);
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"KQPartID").toString(), kDisc);
    EXPECT_EQ(dlg->kbmtblTempPart.value(1, u"DocEntry").toString(), kLine);
    QStringList values;
    for (int r = 0; r < dlg->kbmtblTempConfig.recordCount(); ++r)
        values << dlg->kbmtblTempConfig.value(r, u"name").toString() + u"="_s
                      + dlg->kbmtblTempConfig.value(r, u"Value").toString();
    // Config rows come in this order: the linked part's position, then the brand, then both
    // accessories.
    EXPECT_EQ(values, (QStringList{u"安装位置=左右一对"_s, u"品牌=博世"_s, u"随附配件=报警线"_s, u"随附配件=消音片"_s}));

    // What the wizard does with the line's custom information when it saves: store it, send it.
    ASSERT_TRUE(kq::StoreRecordValues(userData, *dlg->pnl()));
    ASSERT_TRUE(kq::SaveUserValues(*dlg->pnl()));
    EXPECT_EQ(client.srv.scalar(u"SELECT info3 FROM DesignValues WHERE RecordGUID = ?"_s, {kLine}).toString(),
              u"36000"_s);

    // Edited again with no values at hand: the values come from the server, the stored choices are shown.
    MemTable stored;
    // Copied before reset(), because kbmtblTempConfig is a member of the dialog being destroyed.
    stored.copyFrom(dlg->kbmtblTempConfig);
    dlg.reset();
    // Emptied so the mileage below can only come from the server.
    userData.emptyTable();
    auto again = open(taEdit, &stored);
    EXPECT_EQ(mileageEdit(*again->pnl())->text(), u"36000"_s);
    // Row 1 of the copy is the brand, because row 0 is the linked part's position; its CfgValueID
    // is the brand option chosen earlier.
    EXPECT_EQ(again->cxvrtclgrdFunc()->singleValue(0), stored.value(1, u"CfgValueID").toString());
    // Positions 0 and 2 are the two accessories clicked before the save.
    EXPECT_EQ(again->cxvrtclgrdFunc()->tickedPositions(2), (QList<int>{0, 2}));
    EXPECT_FALSE(again->linkConfigured(again->linkButtons()[0])) << "linked parts are chosen afresh";
}

TEST_F(PartConfigEndToEnd, HandEnteredPartIsRegisteredForTheCompanyAndCatalogueNamesAreRefused)
{
    // Refused by the real catalogue, not by a scripted answer.
    TFrmPartManualEnter refused(client.context);
    refused.edtPartName->setText(u"前刹车片"_s);
    refused.btnOK->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"此为标准配件名称，无需手动录入"_s});
    client.ui.clear();

    TFrmPartManualEnter dlg(client.context);
    dlg.edtPartName->setText(u"左前门饰板"_s);
    dlg.btnOK->click();
    ASSERT_EQ(dlg.result(), TFrmPartManualEnter::kSaved) << client.ui.texts().join(u'/').toStdString();
    // Exactly one catalogue row with the new id, the name and the demo company.
    EXPECT_EQ(client.srv.count(u"PartCatalogue"_s, u"DocEntry = ? AND Name = ? AND CorpGUID = ?"_s,
                               {dlg.Cpartid, u"左前门饰板"_s, kDemoCorp}),
              1);

    // Registered once more by hand (a second line of the same part) it is no catalogue name either.
    TFrmPartManualEnter second(client.context);
    second.edtPartName->setText(u"左前门饰板"_s);
    second.btnOK->click();
    EXPECT_EQ(second.result(), TFrmPartManualEnter::kSaved);
    EXPECT_NE(second.Cpartid, dlg.Cpartid);
}

TEST_F(PartConfigEndToEnd, Screenshots)
{
    // Opened as a new line (taAppend), with no stored choices.
    auto dlg = open(taAppend, nullptr);
    dlg->cxvrtclgrdFunc()->buttons(0)[0]->click();
    dlg->cxvrtclgrdFunc()->buttons(2)[1]->click();
    dlg->basics->edtPartNo->setText(u"0986AB1234"_s);
    client.ui.dialogHandler = [](QDialog* d) {
        auto* link = qobject_cast<TFrmLinkConfig*>(d);
        if (!link)
            return int(QDialog::Rejected);
        link->cxvrtclgrdFuncL()->buttons(0)[2]->click();
        link->btnOK->click();
        return link->result();
    };
    dlg->linkButtons()[0]->click();
    EXPECT_TRUE(testsupport::saveScreenshot(dlg.get(), u"part_config"_s));
    using ::testing::IsSupersetOf;
    EXPECT_EQ(dlg->windowTitle(), u"前刹车片 配置表"_s);
    // Other texts may also be shown; the check needs only these to be present.
    EXPECT_THAT(testsupport::shownTexts(dlg.get()),
                IsSupersetOf({u"0986AB1234"_s, u"*需求品质："_s, u"*品牌："_s, u"关联件"_s, u"前刹车盘"_s, u"刹车分泵"_s,
                              u"确定"_s, u"取消"_s}));

    TFrmLinkConfig link(client.context);
    link.LCstQlt = pqNew;
    link.LNum = u"1"_s;
    link.setWindowTitle(u"前刹车盘 配置表"_s);
    // Loads the disc's configuration straight into a linked-part dialog, without a part dialog
    // opening it.
    link.LLoadConfig(kDisc, userData);
    link.basics->mmoRemark->setPlainText(u"成对更换"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&link, u"link_config"_s));
    EXPECT_THAT(testsupport::shownTexts(&link),
                IsSupersetOf({u"成对更换"_s, u"*品质："_s, u"*安装位置："_s, u"左"_s, u"右"_s, u"左右一对"_s}));

    TFrmPartManualEnter manual(client.context);
    manual.edtPartName->setText(u"前刹车片"_s);
    // Sets the hint directly instead of moving focus away, so the picture does not depend on the
    // lookup finishing.
    manual.lblNameHint->setText(kStandardName);
    EXPECT_TRUE(testsupport::saveScreenshot(&manual, u"manual_part_entry"_s));
    EXPECT_EQ(manual.windowTitle(), u"手动录入配件信息"_s);
    EXPECT_THAT(testsupport::shownTexts(&manual),
                IsSupersetOf({u"前刹车片"_s, u"此为标准配件名称，无需手动录入"_s, u"*配件名称："_s, u"*需求品质："_s,
                              u"*为必须录入内容"_s}));

    TFrmSearchInfo info(client.context);
    EXPECT_TRUE(testsupport::saveScreenshot(&info, u"part_not_found"_s));
    EXPECT_EQ(info.windowTitle(), u"信息提示"_s);
    EXPECT_THAT(testsupport::shownTexts(&info),
                IsSupersetOf({u"很抱歉，系统没有查找到符合条件的配件信息。"_s, u"重新查询"_s, u"手动录入配件信息"_s,
                              u"如有疑问，请致电青枫鹿系统客服人员：400-613-2870"_s}));
}
