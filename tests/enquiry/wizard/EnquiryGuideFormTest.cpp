// The whole wizard on a scripted server, driven offscreen: the cancel rule on every way out (also the window
// manager's close, refused while a save runs), the entry guards of the overview, a failed submission ending on a
// page with buttons and going back to the conditions, the edit lock kept alive and released once, the entry
// modes through the contract's opener, and a screenshot of every page.

#include "enquiry/EnquiryRegistration.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/EnquiryGuideEntry.h"
#include "enquiry/wizard/PartSuggestions.h"
#include "enquiry/wizard/PartTiles.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideConditions.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "enquiry/wizard/uEnquiryGuideResult.h"
#include "enquiry/wizard/uEnquiryGuideVehicle.h"
#include "platform/core/MemTable.h"
#include "remote/uTools.h"
#include "tests/enquiry/wizard/WizardTables.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using guide::Page;
using testsupport::ScriptedTransport;

namespace {

// Runs the enquiry wizard against a scripted transport and checks its pages, captions, messages,
// dialog results and recorded calls. The GuideForm fixture logs in, scripts the answers for each
// business name and call number, and routes every call through one hook. That hook counts the
// UpdateData saves, can refuse them, and can run test code while a save is still inside the call.
// Tests build wizards either through addParts, which opens kSaved in AddParts mode, or directly as
// a new wizard. They drive the wizard through its click handlers or real Qt events, then read the
// recorded calls back by name and number.
const QString kGuideBusiness = u"GetInquiryDocumentsNew"_s;
const QString kSaved = u"E0000000-0000-4000-8000-000000000001"_s;
const QString kVehicle = u"5D1E7A30-0C11-4B6E-9A0E-000000000001"_s;
const QString kLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D801"_s;
const QString kPads = u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s;

// The five tables of a load, with their columns also when they have no rows.
QList<rpc::Table> enquiryTables(bool withLine)
{
    // The header and shown rows carry the same live status value as their Status cell.
    const QString live = wizardtest::kRecLive;
    QList<QList<rpc::Value>> header;
    QList<QList<rpc::Value>> lines;
    QList<QList<rpc::Value>> shown;
    // Without a line all five tables keep their columns but have no rows; the shown row ties kLine
    // to kPads so the parts page can draw one tile.
    if (withLine) {
        header = {{kSaved, u"C"_s, 2, wizardtest::kRecLive, 1, u"0"_s, kVehicle, u"CT-1"_s, u"LSVAG2180E2100001"_s,
                   QString(), QString(), QString(), QString(), QString(), QString(), QString(), live, QString(),
                   QString(), false, QString(), QString()}};
        lines = {{kSaved, kLine, u"C"_s, 2, kPads, 1, pqNew, u"1"_s, QString(), QString(), live, QString(), 0, QString()}};
        shown = {{kLine, 1, kPads, u"前刹车片"_s, u"1"_s, QString(), QString(), pqNew, 0, live, u"P001"_s, u"OB1"_s}};
    }
    // The suffixed column names line up with the int and bool cells of the rows, for example
    // lever:i with 2 and IsSendMsg:b with false.
    return {ScriptedTransport::table({u"DocEntry"_s, u"ChatGUID"_s, u"lever:i"_s, u"InqStats"_s, u"MaxSrlNo:i"_s,
                                      u"CarType"_s, u"KQOwnID"_s, u"CarID"_s, u"VIN"_s, u"Remark"_s, u"Linkman"_s,
                                      u"AreaCode"_s, u"LinkTel"_s, u"ExtsNum"_s, u"LinkPhone"_s, u"CorpID"_s,
                                      u"Status"_s, u"creMan"_s, u"SalesMan"_s, u"IsSendMsg:b"_s, u"BlHisID"_s,
                                      u"BillType"_s},
                                     header),
            ScriptedTransport::table({u"InquiryID"_s, u"DocEntry"_s, u"ChatGUID"_s, u"lever:i"_s, u"KQPartID"_s,
                                      u"SerialNo:i"_s, u"CstQlt"_s, u"Num"_s, u"CstPartNO"_s, u"Remark"_s,
                                      u"Status"_s, u"InqStats"_s, u"PartType:i"_s, u"CreMan"_s},
                                     lines),
            ScriptedTransport::table({u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s, u"ConfigID"_s, u"CfgValueID"_s,
                                      u"ShowOrder:i"_s, u"creMan"_s},
                                     {}),
            ScriptedTransport::table({u"DocEntry"_s, u"SerialNo:i"_s, u"KQPartID"_s, u"Name"_s, u"Num"_s,
                                      u"CstPartNO"_s, u"Remark"_s, u"CstQlt"_s, u"PartType:i"_s, u"Status"_s,
                                      u"DocNum"_s, u"ObjectID"_s},
                                     shown),
            ScriptedTransport::table({u"DocEntry"_s, u"DatarowID"_s, u"name"_s, u"value"_s, u"ConfigID"_s,
                                      u"CfgValueID"_s, u"ShowOrder:i"_s},
                                     {})};
}

// A suggestion service that proposes one part for anything typed.
class OneSuggestion : public IAutocomplete {
public:
    // Only GetResult matters to the suggestion list; the other two return an empty string and
    // their argument unchanged.
    QString GetData(int) override { return {}; }
    CompositeType GetDataUsingDataContract(const CompositeType& c) override { return c; }
    // The JSON ignores the typed text, so any input yields exactly one suggestion, named like the
    // part of the scripted line and carrying the same key as kPads.
    QString GetResult(const QString&, int) override
    {
        return uR"([{"Name":"前刹车片","DocEntry":"9A4F0C2D-6B1E-4F70-8D3A-000000000002"}])"_s;
    }
};

// Each test gets a fresh logged-in client and transport, so the recorded calls and the UI message
// log start empty.
class GuideForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before any wizard is built on a failed login.
        ASSERT_TRUE(client.login());
        net = client.net;
        client.context.setForms(client.registry);
        // Calls numbered 1 get the empty load and calls numbered 2 the load with one line; a
        // wizard for a new enquiry records calls under 1, as the continue test checks.
        net->on(kGuideBusiness, 1, ScriptedTransport::withTables(enquiryTables(false)));
        net->on(kGuideBusiness, 2, ScriptedTransport::withTables(enquiryTables(true)));
        // A vehicle count of 0 makes a new wizard ask whether to add a vehicle.
        net->on(u"GetCarOwner"_s, 7, ScriptedTransport::withTables({ScriptedTransport::table({u"CountNum"_s}, {{0}})}));
        net->on(u"GetCompanyStaffKH"_s, 4,
                ScriptedTransport::withTables(
                    {ScriptedTransport::table({u"Name"_s, u"AreaCode"_s, u"Telephone"_s, u"ExtsNum"_s, u"Mobile1"_s},
                                              {{u"张三"_s, u"010"_s, u"1234567"_s, QString(), u"13800000000"_s}}),
                     ScriptedTransport::table({u"BlHisID"_s, u"BillType"_s, u"DefBlTp:i"_s}, {})}));
        // Only UpdateData is counted; duringUpdate runs before the refusal is decided, so its code
        // sees the wizard while the save is still in flight.
        net->onCall = [this](const remote::RpcCall& call) {
            if (call.method == u"UpdateData") {
                ++updates;
                if (duringUpdate)
                    duringUpdate();
                if (refuseUpdate)
                    return ScriptedTransport::refused(u"数据递交后，此单不能修改或者取消配件"_s);
            }
            // Every other call, and UpdateData when not refused, gets the transport's default
            // answer, which serves the scripts registered with on.
            return net->defaultAnswer(call);
        };
    }

    // A wizard for more parts of the saved enquiry (page 2), loaded.
    std::unique_ptr<TFrmEnquiryGuide> addParts()
    {
        auto w = std::make_unique<TFrmEnquiryGuide>(client.context);
        contracts::EnquiryWizard::Input in;
        in.mode = contracts::EnquiryWizard::Input::Mode::AddParts;
        in.EInquiryDocEntry = kSaved;
        in.CarTypeName = u"澄驰 速驰"_s;
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(enquiryguide::prepare(*w, client.context, in));
        return w;
    }

    // Returns the LockKind parameter of every call numbered 19 under the guide business, in call
    // order; the lock test reads "1" first and a single "0" last.
    QList<QString> lockKinds() const
    {
        QList<QString> kinds;
        for (const ParamText& p : net->paramsOf(kGuideBusiness, 19))
            kinds << p.value(u"LockKind");
        return kinds;
    }

    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
    // These three are read by the onCall hook and changed by tests between steps; duringUpdate
    // must be reset to nullptr before a save whose hook would touch a dead wizard.
    int updates = 0;
    bool refuseUpdate = false;
    std::function<void()> duringUpdate;
};

TEST_F(GuideForm, CancelClosesAtOnceWithoutChangesAndAsksAfterOne)
{
    auto w = addParts();
    ASSERT_EQ(w->currentPage(), Page::Parts);
    EXPECT_EQ(w->cxtbsht_4->partTiles().size(), 1);
    EXPECT_EQ(w->lblCaption->text(), u"选择配件"_s);
    EXPECT_EQ(w->lbl_guide->text(), u"40%"_s);
    w->show();
    // An untouched wizard closes without a question and reports Cancel.
    w->btn_closeClick();
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_EQ(w->result(), ui::modal::Cancel);

    auto second = addParts();
    second->show();
    client.ui.answers = {ui::No};
    int defaultButton = 0;
    // The callback records the default button of the question it answers, so the close below can
    // be checked for defaulting to No.
    client.ui.answer = [&](const ui::Message& m) {
        defaultButton = m.defaultButton;
        return int(ui::No);
    };
    // With No the delete is dropped and the document stays unchanged; with Yes it marks
    // FbPNoteSave, which is what makes quitting ask.
    second->cxtbsht_4->DeleteSelectedPart(second->cxtbsht_4->partTiles()[0]);  // answered No: nothing changed
    EXPECT_FALSE(second->document().FbPNoteSave);
    client.ui.answers = {ui::Yes};
    second->cxtbsht_4->DeleteSelectedPart(second->cxtbsht_4->partTiles()[0]);
    EXPECT_TRUE(second->document().FbPNoteSave);
    client.ui.clear();
    second->close();  // the window manager's close runs the same rule
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"配件信息没有保存，确定要退出本次操作吗？"_s);
    EXPECT_EQ(client.ui.messages[0].caption, u"确认信息"_s);
    EXPECT_EQ(defaultButton, int(ui::No));
    // The No answer keeps the window open.
    EXPECT_TRUE(second->isVisible());
    // With no callback the question is answered Yes, so the close goes through.
    client.ui.answer = nullptr;  // Yes
    second->btn_closeClick();
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->result(), ui::modal::Cancel);
}

TEST_F(GuideForm, TheOverviewNeedsALiveLineAndAVehicle)
{
    auto w = addParts();
    client.ui.answers = {ui::Yes};
    w->cxtbsht_4->DeleteSelectedPart(w->cxtbsht_4->partTiles()[0]);
    // Next with no live line refuses with a message and stays on Parts.
    w->Button9Click();
    EXPECT_EQ(client.ui.lastText(), u"您没有选择任何配件信息,不能进行下一步操作"_s);
    EXPECT_EQ(w->currentPage(), Page::Parts);

    // A new wizard with a hand-made line passes the parts guard, so the missing vehicle is the
    // guard that fires.
    auto n = std::make_unique<TFrmEnquiryGuide>(client.context);
    n->enter(guide::EntryMode::NewForVehicle);
    ASSERT_TRUE(n->GetInquiryDocuments());
    guideparts::LineView line;
    line.DocEntry = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8FF"_s;
    line.Name = u"手工件"_s;
    auto tables = n->cxtbsht_4->tables();
    guideparts::appendLine(tables, line);
    n->Button9Click();
    EXPECT_EQ(client.ui.lastText(), u"车主信息读取错误，请退出向导重新操作或者联系平台客服人员"_s);
    EXPECT_EQ(n->currentPage(), Page::Parts);
}

TEST_F(GuideForm, AFailedSubmissionEndsOnAPageWithButtonsAndGoesBackToTheConditions)
{
    auto w = addParts();
    w->show();
    w->Button9Click();
    ASSERT_EQ(w->currentPage(), Page::Overview);
    EXPECT_EQ(w->lblCaption->text(), u"询价单预览"_s);
    EXPECT_EQ(w->cxtbsht_5->lblPartCount->text(), u"共1个配件项目"_s);
    refuseUpdate = true;
    // While the save runs, the window cannot be closed.
    duringUpdate = [&] {
        w->close();
        w->btn_closeClick();
    };
    w->Button12Click();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(w->currentPage(), Page::Failure);
    // The failure page must keep both buttons so the user is never stranded.
    EXPECT_FALSE(w->cxtbsht_9->btnBack->isHidden());
    EXPECT_FALSE(w->cxtbsht_9->btnCancel->isHidden());
    // Back from a failed submission goes to the conditions page at 67%, not to the overview.
    w->btnLeftClick();
    EXPECT_EQ(w->currentPage(), Page::Conditions);
    EXPECT_EQ(w->lblCaption->text(), u"设定限定条件"_s);
    EXPECT_EQ(w->lbl_guide->text(), u"67%"_s);

    refuseUpdate = false;
    duringUpdate = nullptr;
    // The second save is not refused and ends on the success page, with the submitted label shown
    // instead of the draft one.
    w->cxtbsht_6->btnSubmit->click();
    ASSERT_EQ(w->currentPage(), Page::Success);
    EXPECT_EQ(w->lblCaption->text(), u"递交完成"_s);
    EXPECT_EQ(w->cxtbsht_7->ProgressBar1->value(), 100);
    EXPECT_TRUE(w->cxtbsht_8->lblDraft->isHidden());
    EXPECT_FALSE(w->cxtbsht_8->lblSubmitted->isHidden());
    w->cxtbsht_8->btnOK->click();
    EXPECT_EQ(w->result(), ui::modal::Ok);
}

TEST_F(GuideForm, AFailedDraftGoesBackToTheOverview)
{
    auto w = addParts();
    w->Button9Click();
    // RadioButton2 picks the draft path, whose failure leads back to the overview instead.
    w->cxtbsht_5->RadioButton2->click();
    refuseUpdate = true;
    w->Button12Click();
    ASSERT_EQ(w->currentPage(), Page::Failure);
    w->btnLeftClick();
    EXPECT_EQ(w->currentPage(), Page::Overview);
}

TEST_F(GuideForm, TheLockIsKeptAliveOnPageTwoAndReleasedOnceOnClose)
{
    auto w = addParts();
    w->show();
    // At least two lock calls while the page is shown means the lock is renewed, not only taken
    // once.
    ASSERT_TRUE(testsupport::waitFor([&] { return lockKinds().size() >= 2; }));
    EXPECT_EQ(lockKinds().value(0), u"1"_s);
    w->btn_closeClick();
    const QList<QString> kinds = lockKinds();
    EXPECT_EQ(kinds.count(u"0"_s), 1);
    EXPECT_EQ(kinds.last(), u"0"_s);
    // Destroying the wizard after close must not send a second release.
    w.reset();
    EXPECT_EQ(lockKinds().count(u"0"_s), 1);
    EXPECT_EQ(net->paramsOf(kGuideBusiness, 19).last().value(u"DocEntry"), kSaved);
}

TEST_F(GuideForm, ANewEnquiryForAKnownVehicleReadsTheVehicle)
{
    QList<QList<rpc::Value>> row{{kVehicle, u"澄驰 速驰"_s, u"0"_s, u"CT-7"_s, u"LSVAG2180E2100001"_s}};
    net->on(u"GetCarOwner"_s, 4,
            ScriptedTransport::withTables({ScriptedTransport::table(
                {u"DocEntry"_s, u"CarTypeName"_s, u"CarTpOrg"_s, u"CarTypeID"_s, u"VIN"_s}, row)}));
    TFrmEnquiryGuide w(client.context);
    contracts::EnquiryWizard::Input in;
    // No mode is set, so prepare takes the vehicle key alone and reads the vehicle through the
    // call numbered 4 scripted above.
    in.KQOwnID = kVehicle;  // the quick VIN search names only the vehicle
    ASSERT_TRUE(enquiryguide::prepare(w, client.context, in));
    EXPECT_EQ(w.currentPage(), Page::Parts);
    EXPECT_EQ(w.lblCaption->text(), u"添加配件到询价列表中"_s);
    // CarID takes the CarTypeID column, "CT-7", while the page label takes CarTypeName.
    EXPECT_EQ(w.document().CarID, u"CT-7"_s);
    EXPECT_EQ(w.document().VIN, u"LSVAG2180E2100001"_s);
    EXPECT_EQ(w.cxtbsht_4->lblCarTypeName->text(), u"澄驰 速驰"_s);
    EXPECT_EQ(w.document().TableAction, taAppend);
    EXPECT_EQ(net->paramsOf(u"GetCarOwner"_s, 4).value(0).value(u"DocEntry"), kVehicle);
}

TEST_F(GuideForm, ANewEnquiryListsTheVehiclesAtOnceAndOffersANewOneWhenThereIsNone)
{
    TFrmEnquiryGuide w(client.context);
    ASSERT_TRUE(w.GetInquiryDocuments());
    // Answering No to the add-vehicle question leaves the wizard on the vehicle search page.
    client.ui.answer = [](const ui::Message&) { return int(ui::No); };
    w.show();
    // The vehicle list is asked for only after show and may answer later, so the test waits for
    // the call and then for the message.
    ASSERT_TRUE(testsupport::waitFor([&] { return !net->paramsOf(u"GetCarOwner"_s, 7).isEmpty(); }));
    ASSERT_TRUE(testsupport::waitFor([&] { return !client.ui.messages.isEmpty(); }));
    EXPECT_EQ(client.ui.lastText(), u"没有符合条件的车辆信息！是否新增车辆信息"_s);
    EXPECT_EQ(w.lblCaption->text(), u"查找车辆"_s);
}

TEST_F(GuideForm, ContinueStartsANewEnquiryAndTheWindowsCloseAfterASaveCountsAsDone)
{
    auto w = addParts();
    w->show();
    const QString firstChat = w->document().EChatGUID;
    w->Button9Click();
    w->Button12Click();
    ASSERT_EQ(w->currentPage(), Page::Success);
    // Continue resets the wizard to the vehicle page with a fresh document: a new entry key, a new
    // chat GUID, no vehicle, no tiles and a disabled next button.
    w->btnContinueClick();
    EXPECT_EQ(w->currentPage(), Page::Vehicle);
    EXPECT_EQ(w->lblCaption->text(), u"查找车辆"_s);
    EXPECT_EQ(w->lbl_guide->text(), u"0%"_s);
    EXPECT_EQ(w->document().TableAction, taAppend);
    EXPECT_FALSE(w->document().IsCopyDoc);
    EXPECT_NE(w->document().EInquiryDocEntry, kSaved);
    EXPECT_NE(w->document().EChatGUID, firstChat);
    EXPECT_TRUE(w->document().KQOwnID.isEmpty());
    EXPECT_TRUE(w->cxtbsht_4->partTiles().isEmpty());
    EXPECT_EQ(w->cxtbsht_4->lblListNum->text(), u"0"_s);
    EXPECT_FALSE(w->cxtbsht_1->btnCarOwnNext->isEnabled());
    // The saved enquiry's lock was given up; the new one is loaded and its vehicles asked for.
    EXPECT_EQ(lockKinds().count(u"0"_s), 1);
    EXPECT_FALSE(net->paramsOf(kGuideBusiness, 1).isEmpty());
    EXPECT_FALSE(net->paramsOf(u"GetCarOwner"_s, 7).isEmpty());

    // Saved once more and closed by the window manager on the success page: that is "完成".
    auto again = addParts();
    again->show();
    again->Button9Click();
    again->Button12Click();
    ASSERT_EQ(again->currentPage(), Page::Success);
    client.ui.clear();
    // On the success page a window-manager close asks nothing and counts as Ok, like the finish
    // button.
    again->close();
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->result(), ui::modal::Ok);
}

TEST_F(GuideForm, ScreenshotsOfEveryPage)
{
    using ::testing::IsSupersetOf;
    auto w = addParts();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(testsupport::saveScreenshot(w.get(), u"enquiry-guide-2-parts"_s));
    EXPECT_THAT(testsupport::shownTexts(w.get()), IsSupersetOf({u"选择配件"_s, u"40%"_s, u"前刹车片"_s, u"下一步"_s}));
    w->Button9Click();
    EXPECT_TRUE(testsupport::saveScreenshot(w.get(), u"enquiry-guide-3-overview"_s));
    EXPECT_THAT(testsupport::shownTexts(w.get()), IsSupersetOf({u"询价单预览"_s, u"60%"_s, u"共1个配件项目"_s, u"LSVAG2180E2100001"_s, u"确定"_s}));
    refuseUpdate = true;
    // The progress page is only on screen while the save is in flight, so its screenshot is taken
    // from inside the hook.
    duringUpdate = [&] {
        EXPECT_TRUE(testsupport::saveScreenshot(w.get(), u"enquiry-guide-5-progress"_s));
    EXPECT_THAT(testsupport::shownTexts(w.get()), IsSupersetOf({u"正在递交"_s, u"83%"_s, u"车型询价单正在递交到青枫鹿系统过程中，请稍候。"_s}));
    };
    w->Button12Click();
    // Cleared before the next save, which would otherwise capture the progress page again.
    duringUpdate = nullptr;
    EXPECT_TRUE(testsupport::saveScreenshot(w.get(), u"enquiry-guide-7-failure"_s));
    EXPECT_THAT(testsupport::shownTexts(w.get()), IsSupersetOf({u"数据递交失败"_s, u"返回上一步"_s}));
    w->btnLeftClick();
    EXPECT_TRUE(testsupport::saveScreenshot(w.get(), u"enquiry-guide-4-conditions"_s));
    EXPECT_THAT(testsupport::shownTexts(w.get()), IsSupersetOf({u"设定限定条件"_s, u"67%"_s, u"张三"_s, u"13800000000"_s, u"下一步（提交发送询价）"_s}));
    refuseUpdate = false;
    // This save is not refused and lands on the success page.
    w->btnSendClick();
    EXPECT_TRUE(testsupport::saveScreenshot(w.get(), u"enquiry-guide-6-success"_s));
    EXPECT_THAT(testsupport::shownTexts(w.get()), IsSupersetOf({u"递交完成"_s, u"100%"_s, u"您录入的询价单信息已经成功递交，我们会尽快为您报价，请耐心等待！"_s, u"完成"_s, u"继续询价"_s}));
    w->cxtbsht_8->btnOK->click();

    // This wizard is never shown; setHeader puts the caption and "20%" on it so the vehicle list
    // page can be captured.
    TFrmEnquiryGuide n(client.context);
    n.GetInquiryDocuments();
    n.setHeader(20, u"选择车辆"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&n, u"enquiry-guide-1-vehicles"_s));
    EXPECT_THAT(testsupport::shownTexts(&n), IsSupersetOf({u"选择车辆"_s, u"20%"_s, u"车辆搜索"_s, u"新增车辆"_s}));
}

// Escape in the part search first closes the open suggestion list; only an Escape with nothing open asks to quit.
TEST_F(GuideForm, EscapeClosesTheSuggestionListBeforeItAsksToQuit)
{
    auto w = addParts();
    GuidePartsPage* page = w->cxtbsht_4;
    // The source builds a fresh OneSuggestion on each call of its factory, so typing in the search
    // box opens the list.
    page->setSuggestionSource(std::make_unique<guideparts::SuggestionSource>([] { return std::make_unique<OneSuggestion>(); }));
    w->show();
    client.ui.answers = {ui::Yes};
    page->DeleteSelectedPart(page->partTiles()[0]);  // a change: quitting now asks
    ASSERT_TRUE(w->document().FbPNoteSave);
    client.ui.clear();
    client.ui.answer = [](const ui::Message&) { return int(ui::No); };

    page->edtSearchPart->setFocus();
    page->edtSearchPart->setText(u"刹车"_s);
    ASSERT_TRUE(page->ListViewName->isVisible());
    // The first Escape only hides the list and keeps the typed text, with no question asked.
    QTest::keyClick(page->edtSearchPart, Qt::Key_Escape);
    EXPECT_FALSE(page->ListViewName->isVisible());
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(page->edtSearchPart->text(), u"刹车"_s);

    // With the list closed, Escape runs the quit rule, which asks because the document changed.
    QTest::keyClick(page->edtSearchPart, Qt::Key_Escape);
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"配件信息没有保存，确定要退出本次操作吗？"_s);
    EXPECT_TRUE(w->isVisible());  // answered No
}

// A double click on the overview's "确定": its second press lands on "完成", which the new page shows under the
// pointer; that click began on the page before and is not taken. A click of its own on "完成" is.
TEST_F(GuideForm, TheSecondHalfOfADoubleClickDoesNotClickTheNextPagesButton)
{
    auto w = addParts();
    w->show();
    w->Button9Click();
    ASSERT_EQ(w->currentPage(), Page::Overview);
    QPushButton* confirm = w->cxtbsht_5->btnOK;
    // A real click on the overview's confirm saves at once and switches to the success page.
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), Page::Success);
    QPushButton* finish = w->cxtbsht_8->btnOK;
    ASSERT_EQ(finish->text(), u"完成"_s);
    const QPointF at = QRectF(finish->rect()).center();
    // A double-click then release are sent to the finish button with no press of their own, like
    // the second half of a double click whose press hit confirm.
    for (QEvent::Type type : {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, finish->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(finish, &e);
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), Page::Success);

    // A full press and release on the finish button closes the wizard with Ok.
    QTest::mouseClick(finish, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), ui::modal::Ok);
}

}  // namespace
