// Pages 3 and 4 of the enquiry wizard: the invoice combo and the kind "确定" writes as tables, then the pages on a
// scripted server: the preview, the contact person with the SMS notice kept as a flag, the administrator's
// invoice settings button, the staff picker, and the line cards.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/wizard/CardView.h"
#include "enquiry/wizard/OverviewRules.h"
#include "enquiry/wizard/uEnquiryGuideConditions.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "forms/contracts/Staff.h"
#include "remote/uTools.h"
#include "tests/enquiry/wizard/WizardTables.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace guideoverview;
using testsupport::ScriptedTransport;

namespace {

// Checks the overview and conditions pages in two layers. First, the pure functions from
// OverviewRules run over parameter tables. Then real GuideOverviewPage and GuideConditionsPage
// widgets run on a ScriptedClient whose transport replies to the preview and staff requests with
// canned tables. The fixture links the overview to the conditions page and to the shared line and
// configuration tables, and it registers the preview reply. Each test scripts its own staff reply
// through staff() before calling GetStaff, because the contact fields, the SMS offer and the
// invoice combo are all filled from that reply.
const QString kNone = kq::codes::invNone;
const QString kVat = kq::codes::invVat;
const QString kOrdinary = kq::codes::invOrdinary;
const QString kHis = u"B1550000-0000-4000-8000-000000000001"_s;

struct ComboCase {
    const char* name;
    QString blHisId;
    QString billType;
    int defBlTp;
    InvoiceCombo combo;
};

class InvoiceComboFill : public ::testing::TestWithParam<ComboCase> {};

TEST_P(InvoiceComboFill, FromTheCompanysInvoiceData)
{
    const ComboCase& c = GetParam();
    EXPECT_EQ(invoiceCombo(c.blHisId, c.billType, c.defBlTp), c.combo);
}

// The default index rule as tabled: with two items, DefBlTp 2 selects index 1 and 0 keeps index 0,
// while 3 points past the items and leaves -1, nothing selected. An unknown BillType adds no
// second item. Without a history id the combo is disabled and holds one placeholder item.
INSTANTIATE_TEST_SUITE_P(
    Companies, InvoiceComboFill,
    ::testing::Values(ComboCase{"NoInvoiceData", QString(), kVat, 2, {false, {u"未设置"_s}, 0}},
                      ComboCase{"VatDefaultSecond", kHis, kVat, 2, {true, {u"不开票"_s, u"增值税发票"_s}, 1}},
                      ComboCase{"OrdinaryNoDefault", kHis, kOrdinary, 0, {true, {u"不开票"_s, u"普通发票"_s}, 0}},
                      ComboCase{"DefaultPastTheItems", kHis, kOrdinary, 3, {true, {u"不开票"_s, u"普通发票"_s}, -1}},
                      ComboCase{"UnknownKind", kHis, u"X"_s, 1, {true, {u"不开票"_s}, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
    const char* name;
    bool enabled;
    int selected;
    QString companyKind;
    std::optional<QString> written;
};

class InvoiceKindWritten : public ::testing::TestWithParam<KindCase> {};

TEST_P(InvoiceKindWritten, AsTheComboStands)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(invoiceKindToWrite(c.enabled, c.selected, c.companyKind), c.written);
}

// A disabled combo or index 0 writes the none code whatever the company's kind. Index 1 writes the
// company's kind, falling back to none when that kind is empty. Index -1 writes std::nullopt, the
// unchosen case the page test below answers with a prompt.
INSTANTIATE_TEST_SUITE_P(Choices, InvoiceKindWritten,
                         ::testing::Values(KindCase{"Disabled", false, 0, kVat, kNone},
                                           KindCase{"NoInvoice", true, 0, kVat, kNone},
                                           KindCase{"CompanyKind", true, 1, kVat, kVat},
                                           KindCase{"CompanyOrdinary", true, 1, kOrdinary, kOrdinary},
                                           KindCase{"NothingChosen", true, -1, kVat, std::nullopt},
                                           KindCase{"EmptyKind", true, 1, QString(), kNone}),
                         [](const auto& info) { return std::string(info.param.name); });

// Request texts are key=value pairs, each ended by CRLF, in a fixed order. sendMessage is true
// only when both its flags are true. offersMessage counts a mobile made of blanks as no mobile.
TEST(OverviewRules, RequestTextsAndSmsRule)
{
    EXPECT_EQ(previewParams(u"O"_s, u"0"_s, u"C"_s).text(),
              u"DataAction=1\r\nKQOwnID=O\r\nCarTpOrg=0\r\nCarID=C\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(staffParams().text(), u"DataAction=4\r\nSelKind=4\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(text::lineCount(3), u"共3个配件项目"_s);
    EXPECT_FALSE(sendMessage(false, true));
    EXPECT_TRUE(sendMessage(true, true));
    EXPECT_FALSE(sendMessage(true, false));
    EXPECT_FALSE(offersMessage(u"  "_s));
}

// ---- the pages -----------------------------------------------------------------------------------------------------

rpc::Table staffRows(const QString& mobile)
{
    // One contact row; the mobile given decides whether the SMS notice is offered.
    return ScriptedTransport::table({u"Name"_s, u"AreaCode"_s, u"Telephone"_s, u"ExtsNum"_s, u"Mobile1"_s},
                                    {{u"张三"_s, u"010"_s, u"12345678"_s, u"01"_s, mobile}});
}

rpc::Table invoiceRows(const QString& his, const QString& kind, int def)
{
    return ScriptedTransport::table({u"BlHisID"_s, u"BillType"_s, u"DefBlTp:i"_s}, {{his, kind, def}});
}

class OverviewPages : public ::testing::Test {
protected:
    // The login is asserted so that a failed login stops the test before the pages are used. The
    // conditions page and the line tables are attached before any request, since GetStaff fills
    // the conditions page's contact fields and LoadPreview counts the lines. The preview reply
    // holds two tables: the customer and vehicle row, then the model row.
    void SetUp() override
    {
        ASSERT_TRUE(client.login(u"8800000001"_s, u"zhang"_s));
        net = client.net;
        client.context.setForms(client.registry);
        overview.setConditionsPage(&conditions);
        overview.setLines(&t.lines, &t.config);
        net->on(kPreviewBusiness, 1,
                ScriptedTransport::withTables(
                    {ScriptedTransport::table({u"CDocNum"_s, u"Name"_s, u"PlateNum"_s, u"Sex"_s, u"phone"_s, u"Mobile"_s,
                                               u"CarTpOrg"_s},
                                              {{u"C0001"_s, u"王先生"_s, u"京A12345"_s, u"男"_s, u"010-1"_s,
                                                u"13900000000"_s, u"1"_s}}),
                     ScriptedTransport::table({u"Name"_s, u"CarType"_s, u"BrandVed"_s, u"ModlYear"_s, u"ProdYear"_s,
                                               u"OutpVolu"_s, u"EnginTyp"_s, u"GboxTyp"_s, u"CarColor"_s},
                                              {{u"速驰"_s, u"轿车"_s, u"北岭青驰"_s, u"2012"_s, u"2012"_s, u"1.6L"_s,
                                                u"EA211"_s, u"手动"_s, u"黑"_s}})}));
    }

    void staff(const QString& mobile, const rpc::Table& invoice)
    {
        // A later on() for the same business and action replaces the reply, which the
        // failed-request test relies on.
        net->on(kStaffBusiness, 4, ScriptedTransport::withTables({staffRows(mobile), invoice}));
    }

    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
    wizardtest::Tables t;
    // Declared after client, so client.context is built before the pages take it.
    GuideConditionsPage conditions{client.context};
    GuideOverviewPage overview{client.context};
};

TEST_F(OverviewPages, PreviewFillsTheVehiclePanelAndCountsTheLiveLines)
{
    t.addSavedLine(u"L-1"_s, 1, u"P-1"_s, u"前刹车片"_s, pqNew);
    t.addConfig(u"L-1"_s, u"品牌"_s, u"原厂"_s, 0);
    t.addSavedLine(u"L-2"_s, 2, u"P-2"_s, u"机油"_s, pqNew);
    // Only live lines pass the filter, so the count label reads 2.
    t.lines.setFilterText(u"Status = '"_s + wizardtest::kRecLive + u"'"_s);
    t.lines.setFiltered(true);
    overview.LoadPreview(u"O"_s, u"1"_s, u"C"_s, u"LSVAG2180E2100001"_s);
    EXPECT_EQ(net->paramsOf(kPreviewBusiness, 1).value(0).text(), previewParams(u"O"_s, u"1"_s, u"C"_s).text());
    EXPECT_EQ(overview.vehicleValue(u"车辆称呼："_s), u"王先生"_s);
    EXPECT_EQ(overview.vehicleValue(u"手机："_s), u"13900000000"_s);
    EXPECT_EQ(overview.vehicleValue(u"品牌（生产厂）："_s), u"北岭青驰"_s);
    EXPECT_EQ(overview.vehicleValue(u"车架号码："_s), u"LSVAG2180E2100001"_s);
    EXPECT_EQ(overview.vehicleValue(u"车型来源："_s), u"自定义"_s);
    EXPECT_EQ(overview.lblPartCount->text(), u"共2个配件项目"_s);
    // Card rows are taken by position: row 4 holds the quality text and row 5 the configuration as
    // name：value.
    const QList<guide::CardRow> card = overview.grdLines->cards()->rows(0);
    EXPECT_EQ(card.value(5).caption, u"功能配置"_s);
    EXPECT_EQ(card.value(5).value, u"品牌：原厂"_s);
    EXPECT_EQ(card.value(4).value, u"新件"_s);
}

TEST_F(OverviewPages, AContactWithoutMobileTurnsTheSmsNoticeOffEvenWhenTicked)
{
    staff(u"  "_s, invoiceRows(kHis, kVat, 2));
    overview.GetStaff();
    EXPECT_EQ(conditions.btndtLinkman->text(), u"张三"_s);
    EXPECT_EQ(conditions.edtTelephone->text(), u"12345678"_s);
    EXPECT_FALSE(overview.smsOffered());
    EXPECT_TRUE(overview.chkSendMsg->isChecked());
    EXPECT_FALSE(overview.IsSendMsg());
    // DefBlTp 2 with the VAT kind selects the second item, so invoiceStep writes the company kind;
    // switching to index 0 writes none.
    EXPECT_EQ(overview.cbbBillType->currentText(), u"增值税发票"_s);
    EXPECT_EQ(overview.invoiceStep(), kVat);
    overview.cbbBillType->setCurrentIndex(0);
    EXPECT_EQ(overview.invoiceStep(), kNone);
    // A user who is not the administrator never sees the invoice settings.
    EXPECT_TRUE(overview.btnBillType->isHidden());

    // A contact with a mobile, chosen on page 4, offers the notice; page 4's box sets page 3's.
    client.registry.contracts.provide<contracts::StaffPicker>(
        [](AppContext&, QWidget*, const contracts::StaffPicker::Input&) -> std::optional<contracts::StaffPicker::Result> {
            return contracts::StaffPicker::Result{u"S"_s, u"李四"_s, u"021"_s, u"87654321"_s, QString(), u"13700000000"_s};
        });
    // These connects are made by the test itself, so what follows checks the overview's
    // setSmsOffered and copySendMsg as driven through them.
    QObject::connect(&conditions, &GuideConditionsPage::contactChosen,
                     [&](const QString& mobile) { overview.setSmsOffered(offersMessage(mobile)); });
    QObject::connect(&conditions, &GuideConditionsPage::sendMsgClicked, [&](bool c) { overview.copySendMsg(c); });
    ASSERT_TRUE(conditions.btndtLinkmanRightButtonClick());
    EXPECT_EQ(conditions.btndtLinkman->text(), u"李四"_s);
    EXPECT_EQ(conditions.edtMobile->text(), u"13700000000"_s);
    EXPECT_TRUE(overview.IsSendMsg());
    // Unticking page 4's box unticks page 3's through copySendMsg, so IsSendMsg turns false
    // although a mobile is now offered.
    conditions.chkSendMsg1->click();
    EXPECT_FALSE(overview.chkSendMsg->isChecked());
    EXPECT_FALSE(overview.IsSendMsg());
    EXPECT_FALSE(conditions.edtMobile->isEnabled());
}

TEST_F(OverviewPages, NoInvoiceDataShowsNotSetAndAnUnchosenKindStopsTheSave)
{
    staff(u"13800000000"_s, ScriptedTransport::table({u"BlHisID"_s, u"BillType"_s, u"DefBlTp:i"_s}, {}));
    overview.GetStaff();
    EXPECT_FALSE(overview.cbbBillType->isEnabled());
    EXPECT_EQ(overview.cbbBillType->currentText(), u"未设置"_s);
    EXPECT_EQ(overview.invoiceStep(), kNone);
    EXPECT_TRUE(overview.smsOffered());

    // DefBlTp 5 points past both items, so nothing is selected, invoiceStep gives std::nullopt,
    // and the prompt asking for an invoice kind is the last text shown.
    staff(u"13800000000"_s, invoiceRows(kHis, kOrdinary, 5));
    overview.GetStaff();
    EXPECT_EQ(overview.cbbBillType->currentIndex(), -1);
    EXPECT_EQ(overview.invoiceStep(), std::nullopt);
    EXPECT_EQ(client.ui.lastText(), u"请选择开票类型！"_s);
}

TEST_F(OverviewPages, TheAdministratorSeesTheInvoiceSettings)
{
    // A second client logged in with login()'s defaults; with that account the settings button is
    // shown, unlike with the fixture's account.
    testsupport::ScriptedClient admin;
    ASSERT_TRUE(admin.login());
    admin.net->on(kStaffBusiness, 4, ScriptedTransport::withTables({staffRows(QString()), invoiceRows(kHis, kVat, 1)}));
    GuideOverviewPage page(admin.context);
    page.GetStaff();
    EXPECT_FALSE(page.btnBillType->isHidden());
}

TEST_F(OverviewPages, AFailedStaffRequestChangesNothing)
{
    staff(u"13800000000"_s, invoiceRows(kHis, kVat, 2));
    overview.GetStaff();
    // The second GetStaff gets an error reply: the query error prompt is shown, and the contact
    // and invoice choice from the first reply stay in place.
    net->on(kStaffBusiness, 4, ScriptedTransport::errorText(u"数据库忙"_s));
    overview.GetStaff();
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
    EXPECT_EQ(conditions.btndtLinkman->text(), u"张三"_s);
    EXPECT_EQ(overview.cbbBillType->currentText(), u"增值税发票"_s);
}

TEST_F(OverviewPages, RadioChoiceAndScreenshots)
{
    // RadioButton1 is the default and leaves draftChosen false; RadioButton2 picks the draft.
    EXPECT_TRUE(overview.RadioButton1->isChecked());
    EXPECT_FALSE(overview.draftChosen());
    overview.RadioButton2->click();
    EXPECT_TRUE(overview.draftChosen());
    EXPECT_TRUE(overview.btnOK->isEnabled());

    t.addSavedLine(u"L-1"_s, 1, u"P-1"_s, u"前刹车片"_s, pqNew);
    t.addConfig(u"L-1"_s, u"品牌"_s, u"原厂"_s, 0);
    t.addConfig(u"L-1"_s, u"颜色"_s, u"黑"_s, 1);
    t.addSavedLine(u"L-2"_s, 2, u"P-2"_s, u"机油滤清器"_s, pqUsed);
    staff(u"13800000000"_s, invoiceRows(kHis, kVat, 2));
    overview.LoadPreview(u"O"_s, u"0"_s, u"C"_s, u"LSVAG2180E2100001"_s);
    overview.GetStaff();
    // A fixed size and a waited-for exposure give the screenshot a painted window of known size;
    // shownTexts is then checked as a superset, so extra texts do not fail it.
    overview.resize(994, 520);
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    EXPECT_TRUE(testsupport::saveScreenshot(&overview, u"enquiry-guide-overview"_s));
    using ::testing::IsSupersetOf;
    EXPECT_THAT(testsupport::shownTexts(&overview),
                IsSupersetOf({u"共2个配件项目"_s, u"开票类型："_s, u"车辆称呼："_s, u"王先生"_s, u"车架号码："_s,
                              u"LSVAG2180E2100001"_s, u"立即询价"_s, u"暂不询价"_s, u"上一步"_s, u"确定"_s, u"取消"_s}));
    // The draft choice made earlier survives LoadPreview and GetStaff.
    EXPECT_TRUE(overview.RadioButton2->isChecked());
    EXPECT_FALSE(overview.RadioButton1->isChecked());
    // The remark is set before showing so that it is among the shown texts.
    conditions.mmoRemark->setPlainText(u"请尽快报价"_s);
    conditions.resize(994, 520);
    conditions.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&conditions));
    EXPECT_TRUE(testsupport::saveScreenshot(&conditions, u"enquiry-guide-conditions"_s));
    EXPECT_THAT(testsupport::shownTexts(&conditions),
                IsSupersetOf({u"询价单备注："_s, u"请尽快报价"_s, u"联系人："_s, u"张三"_s, u"手机："_s, u"13800000000"_s,
                              u"有报价时发送短信通知"_s, u"开票类型要求"_s, u"上一步"_s, u"下一步（提交发送询价）"_s,
                              u"取消"_s}));
}

}  // namespace
