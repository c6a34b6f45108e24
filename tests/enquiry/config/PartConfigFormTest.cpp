// The part configuration dialog and the linked-part dialog on a scripted server: what they ask for, how they
// build the grid and the sections, every check of "确定" with its exact message, the rows they hand back, and the
// linked parts configured and cancelled.

#include "controls/design/kqDesign.Design.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
#include "enquiry/config/uLinkConfig.h"
#include "enquiry/config/uPartConfigSel.h"
#include "forms/ConfigChoiceGrid.h"
#include "platform/core/Guid.h"
#include "remote/uTools.h"
#include "tests/support/ClientFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace partconfig;
using testsupport::ScriptedTransport;

namespace {

const QString kFormPads = u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s;
const QString kFormDisc = u"9A4F0C2D-6B1E-4F70-8D3A-000000000005"_s;
const QString kCaliper = u"9A4F0C2D-6B1E-4F70-8D3A-000000000007"_s;
const QString kFormLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D801"_s;
// Item ids: option rows point back to them through DocEntry, and stored choices through ConfigID.
const QString kBrand = u"B0000000-0000-4000-8000-000000000001"_s;
const QString kColour = u"B0000000-0000-4000-8000-000000000002"_s;
const QString kPosition = u"B0000000-0000-4000-8000-000000000003"_s;

// Zero-pads n to twelve digits for the last group: opt(2) gives
// "0C000000-0000-4000-8000-000000000002". The result is an option id.
QString opt(int n)
{
    return u"0C000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

rpc::Table items(const QList<QList<rpc::Value>>& rows)
{
    // Required holds bools and SelModel ints. As padsConfig below is described, 0 is a single
    // choice and 1 a multiple choice.
    return ScriptedTransport::table({u"DatarowID"_s, u"Name"_s, u"Required:b"_s, u"SelModel:i"_s}, rows);
}

rpc::Table options(const QList<QList<rpc::Value>>& rows)
{
    // DocEntry names the item the option belongs to, value is its text, and DatarowID is the
    // option's own id, the one that singleValue and CfgValueID return.
    return ScriptedTransport::table({u"DocEntry"_s, u"value"_s, u"DatarowID"_s}, rows);
}

rpc::Table links(const QList<QList<rpc::Value>>& rows)
{
    // Name is the linked button's text and ContPart the linked part's id, which its dialog loads.
    return ScriptedTransport::table({u"Name"_s, u"ContPart"_s}, rows);
}

// The front pads: an optional brand (single), a required colour (multiple), two linked parts.
QList<rpc::Table> padsConfig()
{
    // Five tables in order: items, links, options, then two empty ones. The part dialog expects no
    // custom-information section with this answer.
    return {items({{kBrand, u"品牌"_s, false, 0}, {kColour, u"颜色"_s, true, 1}}),
            links({{u"前刹车盘"_s, kFormDisc}, {u"刹车分泵"_s, kCaliper}}),
            options({{kBrand, u"原厂"_s, opt(1)}, {kBrand, u"博世"_s, opt(2)}, {kColour, u"红"_s, opt(3)},
                     {kColour, u"黑"_s, opt(4)}, {kColour, u"白"_s, opt(5)}}),
            rpc::Table{}, rpc::Table{}};
}

// The front disc: a required position (single).
QList<rpc::Table> discConfig()
{
    // Only items and options: the linked-part dialog is answered with these two tables.
    return {items({{kPosition, u"安装位置"_s, true, 0}}),
            options({{kPosition, u"左"_s, opt(6)}, {kPosition, u"右"_s, opt(7)}})};
}

class PartConfigForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        net = client.net;
        // Call 1 answers the part dialog and call 2 the linked-part dialog. Call 2 is built anew
        // on each request, so every linked dialog gets the same disc configuration.
        net->on(kPartConfigBusiness, 1, ScriptedTransport::withTables(padsConfig()));
        net->on(kPartConfigBusiness, 2, [](const remote::RpcCall&) {
            return ScriptedTransport::withTables(discConfig());
        });
    }

    // By default opens a new line with no stored choices. Messages raised while loading are
    // cleared, so each test sees only what its own actions raise.
    std::unique_ptr<TFrmPartConfigSel> open(TTableAction action = taAppend, MemTable* stored = nullptr)
    {
        auto dlg = std::make_unique<TFrmPartConfigSel>(client.context);
        dlg->ConfigAction = action;
        dlg->CPartID = kFormPads;
        dlg->CPartName = u"前刹车片"_s;
        // Only an edited line has an id beforehand; a new one is given a GUID when it is saved.
        dlg->CEqyPartID = action == taEdit ? kFormLine : QString();
        dlg->CCstQlt = pqNew;
        dlg->CNum = u"1"_s;
        dlg->setWindowTitle(dlg->CPartName + kCaptionSuffix);
        dlg->LoadConfig(stored, userData);
        client.ui.clear();
        return dlg;
    }

    // Runs the linked-part dialog the configuration opens: `drive` works it, its result is returned.
    void driveLinkDialog(const std::function<void(TFrmLinkConfig&)>& drive)
    {
        // drive is copied into the handler, so it still exists when the dialog opens later.
        client.ui.dialogHandler = [drive](QDialog* d) {
            auto* link = qobject_cast<TFrmLinkConfig*>(d);
            if (!link)
                return int(QDialog::Rejected);
            drive(*link);
            return link->result();
        };
    }

    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
    MemTable userData;
};

}  // namespace

TEST_F(PartConfigForms, LoadsThePartsItemsOptionsAndLinkedParts)
{
    auto dlg = open();
    // The request must be exactly partConfigParams for the pads.
    EXPECT_EQ(net->paramsOf(kPartConfigBusiness, 1).value(0).text(), partConfigParams(kFormPads).text());

    forms::ConfigChoiceGrid* grid = dlg->cxvrtclgrdFunc();
    ASSERT_EQ(grid->rowCount(), 2);
    // The category caption ends with three spaces, and the check compares it exactly.
    EXPECT_EQ(grid->categoryCaption(), u"功能配置   "_s);
    // No star for the optional brand, a star for the required colour.
    EXPECT_EQ(grid->row(0).caption, u"品牌："_s);
    EXPECT_EQ(grid->row(1).caption, u"*颜色："_s);
    // One entry per grid row, "0" or "1" from the Required column, in row order.
    EXPECT_EQ(dlg->FRequiredList(), (QStringList{u"0"_s, u"1"_s}));
    EXPECT_EQ(grid->buttons(1).size(), 3);
    EXPECT_FALSE(grid->hasChoice(0)) << "a new line starts with nothing chosen";

    ASSERT_EQ(dlg->linkButtons().size(), 2);
    EXPECT_EQ(dlg->linkButtons()[0]->text(), u"前刹车盘"_s);
    // Link buttons have a fixed size of 213 by 30.
    EXPECT_EQ(dlg->linkButtons()[0]->size(), QSize(213, 30));
    EXPECT_FALSE(dlg->linkSection()->isHidden());
    EXPECT_FALSE(dlg->configSection()->isHidden());
    EXPECT_TRUE(dlg->customSection()->isHidden()) << "the part has no custom information";
    EXPECT_EQ(dlg->windowTitle(), u"前刹车片 配置表"_s);
    EXPECT_EQ(dlg->basics->quality->code(), pqNew);
}

TEST_F(PartConfigForms, SavingWithoutChangesGivesTheLineWithItsDefaultsOnceTheRequiredItemIsChosen)
{
    auto dlg = open();
    // Nothing is chosen for the required colour, so the save stops at that item.
    dlg->btnOK->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"颜色为必选项目"_s});
    EXPECT_EQ(dlg->cxvrtclgrdFunc()->currentRow(), 1) << "the row at fault gets the focus";
    EXPECT_NE(dlg->result(), kModalOk);
    EXPECT_EQ(dlg->kbmtblTempPart.recordCount(), 0);
    EXPECT_TRUE(dlg->btnOK->isEnabled());

    // Ticks red and white, positions 0 and 2; white becomes the second config row.
    dlg->cxvrtclgrdFunc()->setTickedPositions(1, {0, 2});
    dlg->btnOK->click();
    ASSERT_EQ(dlg->result(), kModalOk);
    EXPECT_EQ(dlg->CCstQlt, pqNew);
    EXPECT_EQ(dlg->CNum, u"1"_s);
    EXPECT_EQ(dlg->CPartNo, QString());
    EXPECT_EQ(dlg->CRemark, QString());
    ASSERT_EQ(dlg->kbmtblTempPart.recordCount(), 1);
    const QString line = dlg->kbmtblTempPart.value(0, u"DocEntry").toString();
    EXPECT_TRUE(guid::isGuidText(line)) << "a new line gets a new id";
    // The panel gets the same new id, so custom values are kept under the line they belong to.
    EXPECT_EQ(dlg->pnl()->RecordGUID, line);
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"KQPartID").toString(), kFormPads);
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"Name").toString(), u"前刹车片"_s);
    // Only the two ticked colours give rows; the untouched optional brand gives none.
    ASSERT_EQ(dlg->kbmtblTempConfig.recordCount(), 2);
    EXPECT_EQ(dlg->kbmtblTempConfig.value(1, u"Value").toString(), u"白"_s);
    EXPECT_EQ(dlg->kbmtblTempConfig.value(1, u"ShowOrder").toString(), u"2"_s);
    EXPECT_EQ(dlg->kbmtblTempConfig.value(1, u"name").toString(), u"颜色"_s);
}

TEST_F(PartConfigForms, EachCheckOfTheSaveStopsWithItsMessage)
{
    struct Case {
        const char* name;
        std::function<void(TFrmPartConfigSel&)> change;
        QString message;
    };
    const Case cases[] = {
        {"no_quality", [](TFrmPartConfigSel& d) { d.basics->quality->setCode({}); }, u"必须选择品质！"_s},
        {"quantity_not_a_number", [](TFrmPartConfigSel& d) { d.basics->edtNum->setText(u"ab"_s); },
         u"请输入正确的数字！"_s},
        {"quantity_zero", [](TFrmPartConfigSel& d) { d.basics->edtNum->setText(u"0"_s); }, u"数量不能小于1"_s},
        {"required_item", [](TFrmPartConfigSel& d) { d.cxvrtclgrdFunc()->setTickedPositions(1, {}); },
         u"颜色为必选项目"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = open();
        // Black is ticked first so the required check passes unless a case clears it again; each
        // change runs after this and the description.
        dlg->cxvrtclgrdFunc()->setTickedPositions(1, {1});
        dlg->basics->mmoRemark->setPlainText(u"左前轮有异响"_s);
        c.change(*dlg);
        dlg->btnOK->click();
        EXPECT_EQ(client.ui.texts(), QStringList{c.message});
        EXPECT_NE(dlg->result(), kModalOk);
        EXPECT_EQ(dlg->kbmtblTempPart.recordCount(), 0);
        EXPECT_EQ(dlg->basics->mmoRemark->toPlainText(), u"左前轮有异响"_s) << "nothing typed is lost";
    }
}

TEST_F(PartConfigForms, EditedLineShowsItsStoredChoicesAndKeepsItsId)
{
    MemTable stored;
    stored.addField(u"DocEntry"_s, FieldType::String, 36);
    stored.addField(u"ConfigID"_s, FieldType::String, 36);
    stored.addField(u"CfgValueID"_s, FieldType::String, 36);
    stored.addField(u"ShowOrder"_s, FieldType::String, 10);
    stored.createTable();
    stored.open();
    const QString otherLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8FF"_s;
    stored.appendRecord({kFormLine, kBrand, opt(2), u"0"_s});
    stored.appendRecord({kFormLine, kColour, opt(4), u"1"_s});
    // Belongs to otherLine, so it must be skipped: the grid and the saved rows cover only
    // kFormLine.
    stored.appendRecord({otherLine, kColour, opt(5), u"2"_s});  // another line's choice: not shown here
    stored.appendRecord({kFormLine, kColour, opt(5), u"2"_s});

    MemTable* storedPtr = &stored;
    auto dlg = std::make_unique<TFrmPartConfigSel>(client.context);
    dlg->ConfigAction = taEdit;
    dlg->CPartID = kFormPads;
    dlg->CPartName = u"前刹车片"_s;
    dlg->CEqyPartID = kFormLine;
    dlg->CCstQlt = pqUsed;
    dlg->CNum = u"1"_s;
    dlg->CPartNo = u"04465-33450"_s;
    dlg->CRemark = u"原车\r\n配套"_s;
    dlg->LoadConfig(storedPtr, userData);

    // The brand shows opt(2), 博世. opt(4) and opt(5) are the second and third colour options, so
    // positions 1 and 2 are ticked.
    EXPECT_EQ(dlg->cxvrtclgrdFunc()->singleValue(0), opt(2));
    EXPECT_EQ(dlg->cxvrtclgrdFunc()->tickedPositions(1), (QList<int>{1, 2}));
    EXPECT_EQ(dlg->basics->quality->code(), pqUsed);
    EXPECT_EQ(dlg->basics->edtPartNo->text(), u"04465-33450"_s);
    // The stored "\r\n" appears as "\n" in the field and goes back out as "\r\n".
    EXPECT_EQ(dlg->basics->mmoRemark->toPlainText(), u"原车\n配套"_s);

    dlg->btnOK->click();
    ASSERT_EQ(dlg->result(), kModalOk);
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"DocEntry").toString(), kFormLine);
    EXPECT_EQ(dlg->CRemark, u"原车\r\n配套"_s);
    // Three rows: the brand and the two colours of this line; the other line's row is not among
    // them.
    EXPECT_EQ(dlg->kbmtblTempConfig.recordCount(), 3);
}

TEST_F(PartConfigForms, StoredQualityOfAnotherKindSelectsNothingAndIsAskedFor)
{
    auto dlg = std::make_unique<TFrmPartConfigSel>(client.context);
    dlg->ConfigAction = taEdit;
    dlg->CPartID = kFormPads;
    dlg->CEqyPartID = kFormLine;
    dlg->CCstQlt = pqGenuine;
    dlg->CNum = u"1"_s;
    dlg->LoadConfig(nullptr, userData);
    client.ui.clear();
    // pqGenuine selects no quality button, so the code reads empty and the save asks for a
    // quality.
    EXPECT_EQ(dlg->basics->quality->code(), QString());
    dlg->cxvrtclgrdFunc()->setTickedPositions(1, {0});
    dlg->btnOK->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"必须选择品质！"_s});
}

TEST_F(PartConfigForms, FailedQueryLeavesQualityPartNumberAndDescription)
{
    // Replaced before the dialog loads, so the configuration query fails.
    net->on(kPartConfigBusiness, 1, ScriptedTransport::errorText(u"E1234"_s));
    auto dlg = std::make_unique<TFrmPartConfigSel>(client.context);
    dlg->CPartID = kFormPads;
    dlg->CCstQlt = pqNew;
    dlg->CNum = u"1"_s;
    dlg->LoadConfig(nullptr, userData);
    EXPECT_EQ(client.ui.texts(), QStringList{u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s});
    // Without an answer both sections stay hidden, yet the basics can still be saved.
    EXPECT_TRUE(dlg->configSection()->isHidden());
    EXPECT_TRUE(dlg->linkSection()->isHidden());
    client.ui.clear();

    dlg->basics->edtPartNo->setText(u"bp-1"_s);
    // A description of blanks only; it is expected back as an empty string.
    dlg->basics->mmoRemark->setPlainText(u"   "_s);
    dlg->btnOK->click();
    ASSERT_EQ(dlg->result(), kModalOk);
    EXPECT_EQ(dlg->CPartNo, u"BP-1"_s);
    EXPECT_EQ(dlg->CRemark, QString()) << "a description of blanks is saved as empty";
    // No items were loaded, so no config rows are handed back.
    EXPECT_EQ(dlg->kbmtblTempConfig.recordCount(), 0);
}

TEST_F(PartConfigForms, PartNumberRefusesTypedChineseAndKeepsOnlyAsciiOfPastedText)
{
    auto dlg = open();
    PartNoEdit* edit = dlg->basics->edtPartNo;
    dlg->show();
    edit->setFocus();
    QTest::keyClicks(edit, u"ab"_s);
    // A raw key event carrying the character as text, with no key code; the edit must refuse it
    // and beep.
    QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, u"中"_s);
    QApplication::sendEvent(edit, &chinese);
    EXPECT_EQ(client.ui.beeps, 1);
    EXPECT_EQ(edit->text(), u"AB"_s);

    QApplication::clipboard()->setText(u"ab中文12"_s);
    edit->clear();
    edit->paste();
    EXPECT_EQ(edit->text(), u"AB12"_s);
    // After the filtered paste the cursor sits at the end, position 4.
    EXPECT_EQ(edit->cursorPosition(), 4);
}

TEST_F(PartConfigForms, ConfiguringALinkedPartAppendsItsRowsAndCancellingWithYesRemovesThem)
{
    auto dlg = open();
    QToolButton* disc = dlg->linkButtons()[0];
    driveLinkDialog([](TFrmLinkConfig& link) {
        // Chooses opt(7), the "右" position, and a part number that is upper-cased on the way out.
        link.cxvrtclgrdFuncL()->setSingleValue(0, opt(7));
        link.basics->edtPartNo->setText(u"df-88"_s);
        link.btnOK->click();
    });
    disc->click();
    // The linked dialog asks for the disc's configuration with linkConfigParams.
    EXPECT_EQ(net->paramsOf(kPartConfigBusiness, 2).value(0).text(), linkConfigParams(kFormDisc).text());
    EXPECT_TRUE(dlg->linkConfigured(disc));
    // Only the linked part's row exists: the line itself is added only when the part dialog is
    // saved.
    ASSERT_EQ(dlg->kbmtblTempPart.recordCount(), 1);
    const QString linkRow = dlg->kbmtblTempPart.value(0, u"DocEntry").toString();
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"KQPartID").toString(), kFormDisc);
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"Name").toString(), u"前刹车盘"_s);
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"CstPartNO").toString(), u"DF-88"_s);
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"CstQlt").toString(), pqNew);
    ASSERT_EQ(dlg->kbmtblTempConfig.recordCount(), 1);
    // The config row is tied to the linked part's own row id.
    EXPECT_EQ(dlg->kbmtblTempConfig.value(0, u"DocEntry").toString(), linkRow);
    EXPECT_EQ(dlg->kbmtblTempConfig.value(0, u"Value").toString(), u"右"_s);

    // The line itself goes after the linked part's rows when the dialog is saved.
    dlg->cxvrtclgrdFunc()->setTickedPositions(1, {0});
    // Clicking a configured link asks for confirmation; No keeps both the rows and the configured
    // state.
    client.ui.answers = {ui::No};
    disc->click();
    EXPECT_EQ(client.ui.messages.last().text, u"您确定取消这个关联件吗？"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"确认信息"_s);
    EXPECT_TRUE(dlg->linkConfigured(disc));
    EXPECT_EQ(dlg->kbmtblTempPart.recordCount(), 1);

    // Yes removes the linked part's row and its config rows, and the button stays enabled so it
    // can be configured again.
    client.ui.answers = {ui::Yes};
    disc->click();
    EXPECT_FALSE(dlg->linkConfigured(disc));
    EXPECT_EQ(dlg->kbmtblTempPart.recordCount(), 0);
    EXPECT_EQ(dlg->kbmtblTempConfig.recordCount(), 0);
    EXPECT_TRUE(disc->isEnabled());
}

TEST_F(PartConfigForms, LinkedPartCancelledOrConfiguredTwiceKeepsEachConfigurationApart)
{
    auto dlg = open();
    QToolButton* disc = dlg->linkButtons()[0];
    // Cancelling adds no row and leaves the button not configured.
    driveLinkDialog([](TFrmLinkConfig& link) { link.btnCancel->click(); });
    disc->click();
    EXPECT_FALSE(dlg->linkConfigured(disc));
    EXPECT_EQ(dlg->kbmtblTempPart.recordCount(), 0);

    // A server row of the same part must not be taken for the button's own row.
    AppendTempPart(dlg->kbmtblTempPart, {u"EEEEEEEE-0000-4000-8000-000000000001"_s, kFormDisc, u"前刹车盘"_s, u"1"_s, {}, {}, pqNew});
    driveLinkDialog([](TFrmLinkConfig& link) {
        link.cxvrtclgrdFuncL()->setSingleValue(0, opt(6));
        link.btnOK->click();
    });
    disc->click();
    // The server row plus the row the button added; Yes removes only the button's row.
    ASSERT_EQ(dlg->kbmtblTempPart.recordCount(), 2);
    client.ui.answers = {ui::Yes};
    disc->click();
    ASSERT_EQ(dlg->kbmtblTempPart.recordCount(), 1);
    EXPECT_EQ(dlg->kbmtblTempPart.value(0, u"DocEntry").toString(), u"EEEEEEEE-0000-4000-8000-000000000001"_s);
}

TEST_F(PartConfigForms, LinkedPartDialogSavesItsDefaultsAndStopsAtARequiredItem)
{
    TFrmLinkConfig link(client.context);
    link.LCstQlt = pqNew;
    link.LNum = u"1"_s;
    link.LLoadConfig(kFormDisc, userData);
    // One entry, "1", for the required position.
    EXPECT_EQ(link.RequiredListL(), QStringList{u"1"_s});
    EXPECT_FALSE(link.cxvrtclgrdFuncL()->hasChoice(0)) << "nothing is chosen in advance";
    EXPECT_EQ(link.cxvrtclgrdFuncL()->row(0).caption, u"*安装位置："_s);

    // The required position is unchosen, so the save stops there and focus goes to row 0.
    link.btnOK->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"安装位置为必选项目"_s});
    EXPECT_EQ(link.cxvrtclgrdFuncL()->currentRow(), 0);
    EXPECT_NE(link.result(), kModalOk);

    client.ui.clear();
    // The position is now chosen, so the invalid quantity "x" is what stops the save.
    link.basics->edtNum->setText(u"x"_s);
    link.cxvrtclgrdFuncL()->setSingleValue(0, opt(6));
    link.btnOK->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"请输入正确的数字！"_s}) << "the quantity is checked before it is used";

    client.ui.clear();
    link.basics->edtNum->setText(u"1"_s);
    link.btnOK->click();
    // Saved with the defaults it was given: quality new, quantity "1", with empty part number and
    // description.
    ASSERT_EQ(link.result(), kModalOk);
    EXPECT_EQ(link.LCstQlt, pqNew);
    EXPECT_EQ(link.LNum, u"1"_s);
    EXPECT_EQ(link.lpartno, QString());
    EXPECT_EQ(link.LRemark, QString());
}

TEST_F(PartConfigForms, LinkedPartWithoutItemsOrCustomInformationShowsOnlyTheBasics)
{
    // No items and no options: the linked part has nothing to configure.
    net->on(kPartConfigBusiness, 2, ScriptedTransport::withTables({items({}), options({})}));
    TFrmLinkConfig link(client.context);
    link.LCstQlt = pqUsed;
    link.LNum = u"1"_s;
    link.lpartno = u"X1"_s;
    link.LLoadConfig(kCaliper, userData);
    EXPECT_TRUE(link.configSection()->isHidden());
    EXPECT_TRUE(link.customSection()->isHidden());
    EXPECT_EQ(link.basics->quality->code(), pqUsed);
    EXPECT_EQ(link.basics->edtPartNo->text(), u"X1"_s);
    // Width is fixed at 644; with only the basics shown the height stays under 300.
    EXPECT_EQ(link.width(), 644);
    EXPECT_LT(link.height(), 300);

    // The query now fails; the message only has to be among those shown, and the sections stay
    // hidden.
    net->on(kPartConfigBusiness, 2, ScriptedTransport::errorText(u"E1234"_s));
    TFrmLinkConfig failed(client.context);
    failed.LCstQlt = pqNew;
    failed.LNum = u"1"_s;
    client.ui.clear();
    failed.LLoadConfig(kCaliper, userData);
    EXPECT_TRUE(client.ui.texts().contains(u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s));
    EXPECT_TRUE(failed.configSection()->isHidden());
}
