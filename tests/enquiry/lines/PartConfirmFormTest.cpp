// The configuration confirmation on a scripted server: the tables it reads, the box states as loaded, the viewer
// and the saving modes, and the save: every answer stored in order, the completeness rule, and no confirmation of
// the line after a failed step.

#include "controls/design/kqDesign.Design.h"
#include "enquiry/lines/LineDialogRules.h"
#include "enquiry/lines/uPartConfirm.h"
#include "tests/support/ClientFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace linedialogs;
using testsupport::ScriptedTransport;

namespace {

// Enquiry id sent as InquiryID in the load requests.
const QString kEnquiry = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D900"_s;
// Line id sent as DocEntry in the load, save and confirm requests.
const QString kLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D801"_s;
// Part id passed to GreatePnl and used as PartGUID in the custom layout.
const QString kPart = u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s;
// The text shown after any failed query; tests compare the shown messages to it.
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// Builds distinct ids with n zero-padded to twelve decimal digits: row(5) ends in "000000000005".
QString row(int n)
{
    return u"0D000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Item table rows: item name, configured value, the confirmed flag, and the row id that the save
// steps send back.
rpc::Table items(const QList<QList<rpc::Value>>& rows)
{
    return ScriptedTransport::table({u"Name"_s, u"CfgValue"_s, u"sfqr:b"_s, u"DatarowID"_s}, rows);
}

// Base answers by name: "1" loads as ticked and "0" as crossed when the line is confirmed.
rpc::Table base(const QList<QList<rpc::Value>>& rows)
{
    return ScriptedTransport::table({u"chname"_s, u"status"_s}, rows);
}

// One-row answer to DataAction 18 telling whether the line was confirmed before.
rpc::Table confirmState(bool confirmed)
{
    return ScriptedTransport::table({u"CfgCnfrm:b"_s}, {{confirmed}});
}

// Five items (the first confirmed, the others not), quality confirmed, quantity rejected. Tables 2, 3 and 5 hold
// what an answer of the other layout would: they must never be read.
QList<rpc::Table> lineTables()
{
    // A single "不应显示" item in positions 3 and 5, so reading the wrong table would show as a sixth
    // box.
    const rpc::Table decoy = items({{u"不应显示"_s, u"x"_s, true, row(99)}});
    return {items({{u"品牌"_s, u"博世"_s, true, row(1)},
                   {u"包装"_s, u"一车(四片)"_s, false, row(2)},
                   {u"随附配件"_s, u"报警线"_s, false, row(3)},
                   {u"随附配件"_s, u"消音片"_s, false, row(4)},
                   {u"安装位置"_s, u"前轮"_s, false, row(5)}}),
            ScriptedTransport::table({u"DatarowID"_s, u"Price:c"_s}, {}),
            base({{u"数量"_s, u"1"_s}}),
            decoy,
            base({{u"品质"_s, u"1"_s}, {u"数量"_s, u"0"_s}}),
            decoy};
}

// Each test starts logged in. Load action 7 returns the six line tables, state action 18 reports
// the line as confirmed, and layout action 17 returns no tables.
class PartConfirmForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        net = client.net;
        net->on(kConfirmBusiness, 7, ScriptedTransport::withTables(lineTables()));
        net->on(u"GetDesginInfo"_s, 18, ScriptedTransport::withTables({confirmState(true)}));
        net->on(u"GetDesginInfo"_s, 17, ScriptedTransport::withTables({}));
    }

    // Captions, the mode and the remark are set before MyCreateData, so the load sees them.
    // GreatePnl follows the data load. A mode value of 0 shows only; 1 with canCheck allows
    // saving.
    std::unique_ptr<TFrmPartConfirm> open(int aid, bool canCheck = false, const QString& remark = u"原车为ATE卡钳"_s)
    {
        auto dlg = std::make_unique<TFrmPartConfirm>(client.context);
        dlg->canCheck = canCheck;
        dlg->pzBtn->setText(u"原厂件"_s);
        dlg->slBtn->setText(quantityCaption(u"2"_s));
        dlg->mmo1->setPlainText(remark);
        dlg->MyCreateData(aid, kEnquiry, kLine);
        dlg->GreatePnl(kPart, kLine);
        return dlg;
    }

    // Quality and quantity states first, then each item box, so five items give seven entries.
    QList<int> states(const TFrmPartConfirm& dlg) const
    {
        QList<int> s{dlg.pzBtn->Check(), dlg.slBtn->Check()};
        for (const kq::TkqDesignCheckBox* box : dlg.FckBtn)
            s << box->Check();
        return s;
    }

    // "Business/DataAction key=value …" of every save call, in order.
    QStringList saveCalls() const
    {
        // Keeps only GetData calls and drops the load call and every GetDesginInfo call except
        // action 4. CRLF becomes a space and the trailing break is trimmed, so each save reads as
        // one line.
        QStringList calls;
        for (const remote::RpcCall& call : net->sent) {
            if (call.method != u"GetData")
                continue;
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            const QString action = p.value(u"DataAction");
            const QString business = call.params.text(u"BusinessName");
            if ((business == kConfirmBusiness && action == u"7") || (business == u"GetDesginInfo" && action != u"4"))
                continue;
            calls << p.text().trimmed().replace(u"\r\n"_s, u" "_s);
        }
        return calls;
    }

    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
};

}  // namespace

// Items come from table 0 and the base answers from table 4. Table 2 says quantity "1", which
// would load Ticked, so the Crossed quantity proves table 4 was read. Quality "1" loads Ticked,
// and each item follows its flag: Ticked, then four Crossed.
TEST_F(PartConfirmForm, ReadsTablesZeroOneAndFourWithTheStatesAsConfirmed)
{
    const auto dlg = open(0);
    EXPECT_EQ(dlg->windowTitle(), u"配件配置确认"_s);
    EXPECT_EQ(net->paramsOf(kConfirmBusiness, 7).value(0).text(),
              u"DataAction=7\r\nResultDataset=1\r\nInquiryID="_s + kEnquiry + u"\r\nDocEntry="_s + kLine + u"\r\n"_s);
    EXPECT_EQ(net->paramsOf(u"GetDesginInfo"_s, 18).value(0).text(),
              u"DataAction=18\r\nResultDataset=1\r\nInquiryID="_s + kEnquiry + u"\r\nDocEntry="_s + kLine + u"\r\n"_s);
    EXPECT_TRUE(dlg->FFirstCheck);
    ASSERT_EQ(dlg->FckBtn.size(), 5);
    EXPECT_EQ(dlg->FckBtn[0]->text(), u"品牌(博世)"_s);
    EXPECT_EQ(dlg->FckBtn[4]->text(), u"安装位置(前轮)"_s);
    EXPECT_EQ(states(*dlg), (QList<int>{Ticked, Crossed, Ticked, Crossed, Crossed, Crossed, Crossed}));
    EXPECT_EQ(dlg->slBtn->text(), u"数量(2)"_s);
    // Shown only: boxes that take no clicks, no "确定", the buyer's description.
    EXPECT_FALSE(dlg->pzBtn->isEnabled());
    EXPECT_FALSE(dlg->FckBtn[0]->isEnabled());
    EXPECT_FALSE(dlg->btnOK->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->mmo1->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->lblNoDescription->isVisibleTo(dlg.get()));
    EXPECT_TRUE(client.ui.messages.isEmpty());
}

TEST_F(PartConfirmForm, ALineNeverConfirmedShowsEveryBoxUnanswered)
{
    // An empty state table means never confirmed, so every box loads Unanswered even though the
    // tables hold answers.
    net->on(u"GetDesginInfo"_s, 18, ScriptedTransport::withTables({ScriptedTransport::table({u"CfgCnfrm:b"_s}, {})}));
    // Saving mode. A remark of only spaces hides the memo and shows the no-description label
    // instead.
    const auto dlg = open(1, true, u"   "_s);
    EXPECT_FALSE(dlg->FFirstCheck);
    EXPECT_EQ(states(*dlg), QList<int>(7, Unanswered));
    EXPECT_TRUE(dlg->btnOK->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->pzBtn->isEnabled());
    EXPECT_FALSE(dlg->mmo1->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->lblNoDescription->isVisibleTo(dlg.get()));
    EXPECT_EQ(dlg->lblNoDescription->text(), u"汽修企业没有对此配件进行描述"_s);
}

// Same flow as itemBoxPositions: the fourth box ends at 603, and a fifth in the row would end at
// 754.
TEST_F(PartConfirmForm, TheItemBoxesFlowAcrossTheBand)
{
    const auto dlg = open(0);
    dlg->show();
    QCoreApplication::processEvents();
    const int width = dlg->itemBand()->width();
    ASSERT_GE(width, 604);  // room for four boxes in a row
    ASSERT_LT(width, 754);  // but not for five
    QList<QPoint> positions;
    for (const kq::TkqDesignCheckBox* box : dlg->FckBtn)
        positions << box->pos();
    EXPECT_EQ(positions, (QList<QPoint>{{0, 0}, {151, 0}, {302, 0}, {453, 0}, {0, 41}}));
    EXPECT_EQ(dlg->FckBtn[0]->size(), QSize(150, 40));
}

// A dropped load shows the error once and skips the state query. It builds no item boxes, leaving
// only the two base boxes, and hides OK.
TEST_F(PartConfirmForm, AFailedLoadShowsTheQueryErrorAndOffersNoSaving)
{
    net->on(kConfirmBusiness, 7, ScriptedTransport::dropped());
    const auto dlg = open(1, true);
    EXPECT_EQ(client.ui.texts(), QStringList{kQueryError});
    EXPECT_TRUE(net->paramsOf(u"GetDesginInfo"_s, 18).isEmpty());
    EXPECT_TRUE(dlg->FckBtn.isEmpty());
    EXPECT_EQ(states(*dlg), (QList<int>{Unanswered, Unanswered}));
    // Saving now would overwrite the stored answers with the empty boxes.
    EXPECT_FALSE(dlg->btnOK->isVisibleTo(dlg.get()));

    // A failed state load is told, and the boxes then show unanswered.
    client.ui.clear();
    net->on(kConfirmBusiness, 7, ScriptedTransport::withTables(lineTables()));
    // A refused state query is reported, and all seven boxes show Unanswered.
    net->on(u"GetDesginInfo"_s, 18, ScriptedTransport::refused());
    const auto second = open(0);
    EXPECT_EQ(client.ui.texts(), QStringList{kQueryError});
    EXPECT_EQ(states(*second), QList<int>(7, Unanswered));
}

// Each click advances Unanswered to Ticked to Crossed. The quality box and items 0–2 end Ticked;
// quantity and item 3 end Crossed; item 4 stays Unanswered. The save clears the base answers,
// stores both, then stores every item in order, writing Unanswered as Confirmed=0. Only afterwards
// is the incomplete line refused, so the result stays 0.
TEST_F(PartConfirmForm, SavingStoresEveryAnswerThenRefusesWhileOneIsOpen)
{
    net->on(u"GetDesginInfo"_s, 18, ScriptedTransport::withTables({confirmState(false)}));
    const auto dlg = open(1, true);
    QTest::mouseClick(dlg->pzBtn, Qt::LeftButton);  // 0 -> 1
    QTest::mouseClick(dlg->slBtn, Qt::LeftButton);
    QTest::mouseClick(dlg->slBtn, Qt::LeftButton);  // 1 -> 2, crossed
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(dlg->FckBtn[i], Qt::LeftButton);
    QTest::mouseClick(dlg->FckBtn[3], Qt::LeftButton);  // crossed; the fifth stays unanswered
    // Clears the load traffic so that only the save's calls are compared.
    net->sent.clear();
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);

    EXPECT_EQ(saveCalls(), (QStringList{
                               u"DataAction=13 ResultDataset=0 DocEntry="_s + kLine + u" Status=Delete CHName="_s,
                               u"DataAction=14 ResultDataset=0 DocEntry="_s + kLine + u" Status=1 CHName=品质"_s,
                               u"DataAction=14 ResultDataset=0 DocEntry="_s + kLine + u" Status=0 CHName=数量"_s,
                               u"DataAction=12 ResultDataset=0 DatarowID="_s + row(1) + u" Confirmed=1"_s,
                               u"DataAction=12 ResultDataset=0 DatarowID="_s + row(2) + u" Confirmed=1"_s,
                               u"DataAction=12 ResultDataset=0 DatarowID="_s + row(3) + u" Confirmed=1"_s,
                               u"DataAction=12 ResultDataset=0 DatarowID="_s + row(4) + u" Confirmed=0"_s,
                               u"DataAction=12 ResultDataset=0 DatarowID="_s + row(5) + u" Confirmed=0"_s,
                           }));
    EXPECT_EQ(client.ui.texts(), QStringList{u"您的操作无法生效,必须全部配置都打钩或打叉后才能生效"_s});
    EXPECT_FALSE(dlg->confirmed());
    EXPECT_EQ(dlg->result(), 0);

    // Answering the last box confirms the line and closes with 1.
    QTest::mouseClick(dlg->FckBtn[4], Qt::LeftButton);
    net->sent.clear();
    client.ui.clear();
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    ASSERT_EQ(saveCalls().size(), 9);
    EXPECT_EQ(saveCalls().last(), u"DataAction=11 ResultDataset=0 DocEntry="_s + kLine);
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_TRUE(dlg->confirmed());
    EXPECT_EQ(dlg->result(), kConfirmed);
}

TEST_F(PartConfirmForm, AFailedStepIsToldOnceAndTheLineIsNotConfirmed)
{
    // Only the step for the second item's row is refused; every other step succeeds.
    net->on(kStepsBusiness, 12, [](const remote::RpcCall& call) {
        const ParamText p = ParamText::fromText(call.params.text(u"Params"));
        return p.value(u"DatarowID") == row(2) ? ScriptedTransport::refused() : ScriptedTransport::ok();
    });
    // The default state is confirmed, so every box loads Ticked or Crossed.
    const auto dlg = open(1, true);  // every box answered as loaded
    ASSERT_TRUE(dlg->allAnswered());
    net->sent.clear();
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    const QStringList calls = saveCalls();
    // Eight calls: the delete, two base answers and five items. The failure stops nothing before
    // the end but suppresses confirmation, and the error is shown once.
    EXPECT_EQ(calls.size(), 8);  // the later steps were still sent
    EXPECT_FALSE(calls.join(u'|').contains(u"DataAction=11"_s));
    EXPECT_EQ(client.ui.texts(), QStringList{kQueryError});
    EXPECT_FALSE(dlg->confirmed());
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(PartConfirmForm, AnUnansweredBoxOfTheCustomInformationKeepsTheLineOpen)
{
    // A custom layout of two controls for kPart, with stored values "0" for info1 and "加厚" for
    // info2. With that first value loaded, allAnswered reports false.
    const rpc::Table layout = ScriptedTransport::table(
        {u"GUID"_s, u"PartGUID"_s, u"l:i"_s, u"t:i"_s, u"w:i"_s, u"h:i"_s, u"c_type:i"_s, u"c_caption"_s, u"c_values"_s,
         u"c_sValue:i"_s, u"info"_s},
        {{row(50), kPart, 8, 2, 120, 22, 5, u"含报警线"_s, QString(), 0, u"info1"_s},
         {row(51), kPart, 8, 28, 120, 20, 1, QString(), QString(), 0, u"info2"_s}});
    net->on(u"GetDesginInfo"_s, 17, ScriptedTransport::withTables({layout}));
    net->on(u"GetDesginInfo"_s, 2, ScriptedTransport::withTables({ScriptedTransport::table(
                                       {u"PartGuid"_s, u"RecordGUID"_s, u"info1"_s, u"info2"_s},
                                       {{kPart, kLine, u"0"_s, u"加厚"_s}})}));
    const auto dlg = open(1, true);
    // Both layout rows became controls on the custom panel.
    ASSERT_EQ(dlg->Fpnl->controlCount(), 2);
    EXPECT_FALSE(dlg->allAnswered());
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_EQ(client.ui.lastText(), u"您的操作无法生效,必须全部配置都打钩或打叉后才能生效"_s);
    // The custom values are saved once through action 4 even though confirmation is refused, and
    // action 11 is never sent.
    const QList<ParamText> saved = net->paramsOf(u"GetDesginInfo"_s, 4);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved[0].value(u"pstr").contains(u"info1='0'"_s)) << saved[0].text().toStdString();
    EXPECT_TRUE(net->paramsOf(kConfirmBusiness, 11).isEmpty());
}
