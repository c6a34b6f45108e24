// The cancellation list on a scripted server: the three requests as sent, the page arithmetic, the pager's edges,
// the search head and its further conditions, the approval states, failures, the vehicle condition, the cards'
// texts and commands, and its registration as the main window's function 30.

#include "aftersales/AfterSalesRegistration.h"
#include "aftersales/cancel/CancelGoodsRules.h"
#include "aftersales/cancel/uCancelGoodsApply.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/PagerBar.h"
#include "forms/contracts/AfterSales.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "platform/core/Money.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// The module every scripted handler below is registered on; actions 2, 3 and 4 of it are the
// count, the page of ids and the details.
const QString kBusiness = cancelgoods::kBusiness;
// The one message the form is expected to show for a failed count and for a failed details request
// alike.
const QString kFailure = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;
const QString kCustomPart = u"99"_s;

// Builds the id of application n with n in its last 12 digits, zero-padded: applyId(7) ends in
// "000000000007". The details handler reads n back with right(12).toInt(), so this round trip
// holds for any n below 10^12.
QString applyId(int n)
{
    return u"A11C0000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
// Turns a vocabulary code into a QString so that it can be stored in a reply value.
QString code(QStringView id)
{
    return id.toString();
}

// Dataset0 of a details reply: application n for each id, with the fields the cards read.
rpc::Table applications(const QList<int>& numbers)
{
    // The order of the 24 fields below must match the order of the 24 values appended for each
    // row; a value out of step ends up under the wrong field.
    rpc::Table t;
    const auto G = FieldType::Guid, S = FieldType::String, I = FieldType::Integer, C = FieldType::Currency,
               D = FieldType::DateTime;
    t.fields = {{u"DatarowID"_s, G, 36},   {u"PurchaseID"_s, G, 36}, {u"PurDocNum"_s, S, 20},  {u"CarID"_s, S, 36},
                {u"CarType"_s, I, 0},      {u"CarTypeName"_s, S, 200}, {u"VIN"_s, S, 17},      {u"PlateNum"_s, S, 20},
                {u"KQOwnName"_s, S, 50},   {u"KQPartName"_s, S, 100}, {u"PartType"_s, I, 0},   {u"Quality"_s, G, 36},
                {u"QltBak"_s, S, 200},     {u"Num"_s, I, 0},         {u"Price"_s, C, 0},       {u"Amount"_s, C, 0},
                {u"AplPchStats"_s, G, 36}, {u"NowPchStats"_s, G, 36}, {u"ProblemDes"_s, S, 500}, {u"AprRemark"_s, S, 200},
                {u"CreMan"_s, G, 36},      {u"Credate"_s, D, 0},     {u"AprMan"_s, G, 36},     {u"AprDate"_s, D, 0}};
    // One row per number, in the order asked, so card k of the grid shows the k-th requested
    // application.
    for (int n : numbers) {
        // Application 2 stands for a user's own car type and part (CarType and PartType 1), which
        // the card paints red; every other application uses the library ones.
        const bool custom = n == 2;
        // PurchaseID ends in the single digit n % 10, so application 10 gets the same purchase id
        // as application 0 would. PurDocNum pads n to two digits (1 gives "CG2612109000001").
        // Application 3 has an empty plate, and the others carry surrounding blanks that the card
        // trims. Only application 1 is approved and cancelled, with a remark, an approver and an
        // approval date; the others leave the approver empty and the date null.
        t.rows.append({rpc::Value(applyId(n)), rpc::Value(u"D0C70000-0000-4000-8000-00000000000%1"_s.arg(n % 10)),
                       rpc::Value(u"CG26121090000%1"_s.arg(n, 2, 10, QChar(u'0'))), rpc::Value(u"LY0100001"_s),
                       rpc::Value(qint64(custom ? 1 : 0)), rpc::Value(custom ? u"自编车型"_s : u"澄驰 速驰 1.4T"_s),
                       rpc::Value(u"LSVAM4187C2184750"_s), rpc::Value(n == 3 ? u""_s : u" 粤A7K315 "_s),
                       rpc::Value(u"王先生的车"_s), rpc::Value(u"前刹车片%1"_s.arg(n)),
                       rpc::Value(qint64(custom ? 1 : 0)), rpc::Value(domain::codes::pqGenuine),
                       rpc::Value(u"原厂正品"_s), rpc::Value(qint64(2)), rpc::Value(*Money::parse(u"180.5"_s)),
                       rpc::Value(*Money::parse(u"361"_s)), rpc::Value(code(kq::codes::pstConfirmed)),
                       rpc::Value(n == 1 ? code(kq::codes::pstCancelled) : code(kq::codes::pstConfirmed)),
                       rpc::Value(u"车主不修了\n改天再说"_s), rpc::Value(n == 1 ? u"同意取消"_s : u""_s),
                       rpc::Value(server::demo::kLihua),
                       rpc::Value(QDateTime(QDate(2026, 12, 10), QTime(9, 20))),
                       rpc::Value(n == 1 ? u"F92E806A-0000-4000-8000-0000000000A1"_s : u""_s),
                       n == 1 ? rpc::Value(QDateTime(QDate(2026, 12, 11), QTime(15, 5))) : rpc::Value()});
    }
    return t;
}

// The second table of a details reply, which resolves the applicant (CreMan) and approver (AprMan)
// ids of the cards to shown names.
rpc::Table users()
{
    return ScriptedTransport::table({u"DocEntry"_s, u"ShowName"_s},
                                    {{server::demo::kLihua, u"李华"_s},
                                     {u"F92E806A-0000-4000-8000-0000000000A1"_s, u"售后专员 王敏"_s}});
}

class CancelGoodsApplyForm : public ::testing::Test {
protected:
    // Logs in and scripts the three business actions; the replies read the fixture fields at call
    // time, so a test changes what the server answers by setting those fields before it acts.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // Records whether the search button was enabled at the moment the count request arrived;
        // the search test expects false here. Otherwise the handler answers an error while
        // failCount is set, or one row with the count taken from documents.
        client.net->on(kBusiness, 2, [this](const remote::RpcCall&) {
            seenSearchEnabled = form && form->btnSearch->isEnabled();
            if (failCount)
                return ScriptedTransport::errorText(u"数据库忙"_s);
            return ScriptedTransport::withTables({ScriptedTransport::table({u"count:i"_s}, {{qint64(documents)}})});
        });
        // Answers the window described by TopNum and MaxNum with the ids max-top+1 up to max:
        // TopNum=5, MaxNum=25 gives applications 21 to 25. It ignores documents, so any paging
        // arithmetic the tests check comes from the form alone.
        client.net->on(kBusiness, 3, [](const remote::RpcCall& call) {
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            QList<QList<rpc::Value>> rows;
            const int top = p.value(u"TopNum").toInt(), max = p.value(u"MaxNum").toInt();
            for (int n = max - top + 1; n <= max; ++n)
                rows.append({applyId(n)});
            return ScriptedTransport::withTables({ScriptedTransport::table({u"DatarowID"_s}, rows)});
        });
        // Fails while failDetails is set; otherwise it reads ApplyID1, ApplyID2, … up to the first
        // missing key and answers those applications with the user table.
        client.net->on(kBusiness, 4, [this](const remote::RpcCall& call) {
            if (failDetails)
                return ScriptedTransport::errorText(u"数据库忙"_s);
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            QList<int> numbers;
            // Stops at the first gap, so the ids must be numbered from 1 without holes for all of
            // them to be answered.
            for (int i = 1; p.contains(u"ApplyID%1"_s.arg(i)); ++i)
                numbers << p.value(u"ApplyID%1"_s.arg(i)).right(12).toInt();
            return ScriptedTransport::withTables({applications(numbers), users()});
        });
    }

    // Waits for a count sent after this call rather than any count, so a test that opens the form
    // several times does not pass on the count of an earlier form; it also waits until the pager
    // has finished loading the page.
    void open()
    {
        const qsizetype counts = sent(2).size();
        form = std::make_unique<TfrmCancelGoodsApply>(client.context);
        form->resize(1040, 760);
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return sent(2).size() > counts && !form->pager->isLoading(); }));
    }

    // Every parameter text sent to the action of the business module, oldest first.
    QList<ParamText> sent(int action) const { return client.net->paramsOf(kBusiness, action); }
    // Calls last() on the list, so at least one request of that action must have been sent.
    ParamText lastOf(int action) const { return sent(action).last(); }
    // The TopNum and MaxNum of the latest page-of-ids request, which tell which page the form
    // asked for.
    std::pair<int, int> lastWindow() const
    {
        const ParamText p = lastOf(3);
        return {p.value(u"TopNum").toInt(), p.value(u"MaxNum").toInt()};
    }
    // Collects the text of each label of card `band` that carries the tag; a list, so a tag shown
    // twice would show up as two entries.
    QStringList texts(const QString& tag, int band = 0) const
    {
        QStringList out;
        for (kq::TkqDBLable* l : form->grid->masterBands().at(band)->labels())
            if (l->tags.ConstUserData1 == tag)
                out << l->text();
        return out;
    }
    kq::TkqDBLable* labelOf(const QString& tag, int band = 0) const
    {
        return form->grid->masterBands().at(band)->labelByTag(tag);
    }

    testsupport::ScriptedClient client;
    std::unique_ptr<TfrmCancelGoodsApply> form;
    // The count the scripted server reports: 25 gives three pages of 10, 10 and 5.
    int documents = 25;
    bool failCount = false;
    bool failDetails = false;
    // Starts true so that a false value proves the count handler ran while the button was
    // disabled.
    bool seenSearchEnabled = true;
};

TEST_F(CancelGoodsApplyForm, OpeningCountsTheWaitingApplicationsThenAsksThePageAndItsDetails)
{
    open();
    EXPECT_EQ(form->windowTitle(), u"取消采购申请"_s);
    EXPECT_EQ(form->lblSel1->text(), u" 当前状态：等待审批"_s);
    // The count request has no search lines when the form opens, and its keys come in this exact
    // order.
    EXPECT_EQ(lastOf(2).text(), u"DataAction=2\r\nDocKind=1\r\nResultDataset=1\r\n"_s);
    // The first window of 25 documents is the first 10 (TopNum 10, MaxNum 10).
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nTopNum=10\r\nMaxNum=10\r\nDocKind=1\r\nResultDataset=1\r\n"_s);
    QString details;
    // The details request names each id of the page, numbered from 1, followed by DocCount; its
    // DataAction and DocKind lines come in a different order from those of the other two requests.
    for (int i = 1; i <= 10; ++i)
        details += u"ApplyID%1=%2\r\n"_s.arg(i).arg(applyId(i));
    details += u"DocCount=10\r\nDataAction=4\r\nResultDataset=1\r\nDocKind=1\r\n"_s;
    EXPECT_EQ(lastOf(4).text(), details);
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 10);
    EXPECT_EQ(form->kbmtblUser->recordCount(), 2);
    EXPECT_EQ(form->grid->masterBands().size(), 10);
    // The progress caption stays set after the progress is hidden, so the test can check it
    // afterwards.
    EXPECT_EQ(client.ui.progressCaption, u"读取申请信息："_s);
    EXPECT_FALSE(client.ui.progressVisible);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << "the first showing stays silent";
    EXPECT_FALSE(form->pagerBar->isHidden());
    EXPECT_TRUE(form->btnLast->isEnabled());
    EXPECT_TRUE(form->btnNext->isEnabled());
}

TEST_F(CancelGoodsApplyForm, PageWindowsOfTheCount)
{
    struct Case {
        int documents;
        int pages;
        std::pair<int, int> last;
    };
    // Pages are documents/10 rounded up. The last window ends at MaxNum = documents and has TopNum
    // = documents − 10·(pages − 1): 25 gives 3 pages and (5, 25), 20 gives (10, 20), and 3 gives a
    // single page and (3, 3).
    const Case cases[] = {{25, 3, {5, 25}}, {20, 2, {10, 20}}, {10, 1, {10, 10}}, {3, 1, {3, 3}}};
    for (const Case& c : cases) {
        documents = c.documents;
        // Destroys the previous form before the next one opens, so that only one form is waiting
        // for the scripted replies.
        form.reset();
        open();
        EXPECT_EQ(form->pager->pages(), c.pages) << c.documents;
        // The first window is the first min(10, documents) applications.
        EXPECT_EQ(lastWindow(), std::make_pair(std::min(10, c.documents), std::min(10, c.documents))) << c.documents;
        form->pagerBar->btnLast()->click();
        EXPECT_EQ(lastWindow(), c.last) << c.documents;
        // One page: no pager, and the head's page buttons are off.
        EXPECT_EQ(form->pagerBar->isHidden(), c.pages == 1) << c.documents;
        EXPECT_EQ(form->btnNext->isEnabled(), c.pages > 1) << c.documents;
        EXPECT_EQ(form->btnLast->isEnabled(), c.pages > 1) << c.documents;
    }
}

TEST_F(CancelGoodsApplyForm, PagerEdgesSaySoAndThePagesMove)
{
    open();
    client.ui.messages.clear();
    form->pagerBar->btnFirst()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了"_s);
    // Clicking the previous-page button on page 1 does not page; it gives the first-page notice.
    form->btnLast->click();  // "<<" is the previous page
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了"_s);
    form->btnNext->click();
    // The next page after page 1 of 25 is applications 11 to 20.
    EXPECT_EQ(lastWindow(), std::make_pair(10, 20));
    form->pagerBar->btnLast()->click();
    EXPECT_EQ(lastWindow(), std::make_pair(5, 25));
    form->btnNext->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是尾页了"_s);
    form->pagerBar->btnNext()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是尾页了"_s);
    form->btnLast->click();
    EXPECT_EQ(lastWindow(), std::make_pair(10, 20));
    // Two first-page notices and two last-page notices, so no other message appeared.
    EXPECT_EQ(client.ui.messages.size(), 4);
    EXPECT_EQ(sent(2).size(), 1) << "paging never counts again";
}

TEST_F(CancelGoodsApplyForm, SearchSendsItsLinesAndPagingKeepsThem)
{
    open();
    // The part name is sent as typed, blanks included, and a plate made only of blanks is not sent
    // at all.
    form->edtPartName->setText(u" 刹车片 "_s);
    form->edtPlateNum->setText(u"   "_s);
    form->edtDocNum->setText(u"CG26"_s);  // the further conditions are hidden: not sent
    // Ticking the start date while its panel is hidden sends no date either.
    form->chkF->setChecked(true);
    form->btnSearch->click();
    EXPECT_FALSE(seenSearchEnabled) << "the search button stays disabled while the search runs";
    EXPECT_TRUE(form->btnSearch->isEnabled());
    // SearchPPCount is the number of condition lines sent: 1 here for PartName, and 4 later with
    // DocNum, CredateF and CredateE.
    EXPECT_EQ(lastOf(2).text(), u"DataAction=2\r\nDocKind=1\r\nPartName= 刹车片 \r\nSearchPPCount=1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nTopNum=10\r\nMaxNum=10\r\nDocKind=1\r\nPartName= 刹车片 \r\n"
                                u"SearchPPCount=1\r\nResultDataset=1\r\n"_s);

    form->lblMoreSClick();
    EXPECT_EQ(form->lblMoreS->text(), u"精简筛选条件"_s);
    EXPECT_FALSE(form->pnlMoreS->isHidden());
    form->dtpF->setDate(QDate(2026, 12, 1));
    form->chkE->setChecked(true);
    form->dtpE->setDate(QDate(2026, 12, 13));
    // The search button inside the further-conditions panel sends the hidden conditions as well,
    // now that the panel is shown.
    form->btn1->click();
    EXPECT_EQ(lastOf(2).text(), u"DataAction=2\r\nDocKind=1\r\nPartName= 刹车片 \r\nDocNum=CG26\r\nCredateF=2026-12-01\r\n"
                                u"CredateE=2026-12-13\r\nSearchPPCount=4\r\nResultDataset=1\r\n"_s);

    // Edits after the search count only at the next search: the pages repeat the last one's lines.
    form->edtPartName->setText(u"滤清器"_s);
    // Clearing empties the fields, unticks the dates and sets the end date back to today, but it
    // neither searches nor changes the lines the pages repeat.
    form->btnClear->click();
    EXPECT_TRUE(form->edtDocNum->text().isEmpty());
    EXPECT_FALSE(form->chkF->isChecked());
    EXPECT_EQ(form->dtpE->date(), QDate::currentDate());
    form->btnNext->click();
    EXPECT_EQ(lastOf(3).value(u"PartName"), u" 刹车片 "_s);
    EXPECT_EQ(lastOf(3).value(u"CredateE"), u"2026-12-13"_s);
    // The opening count and two searches; clearing and paging send no count.
    EXPECT_EQ(sent(2).size(), 3);

    form->lblMoreSClick();
    EXPECT_EQ(form->lblMoreS->text(), u"更多筛选条件"_s);
    EXPECT_TRUE(form->pnlMoreS->isHidden());
}

TEST_F(CancelGoodsApplyForm, TheStatesDropTheConditionsAndStartAtPageOne)
{
    // The picker always answers the same vehicle, so the test can compare its id with the KQOwnID
    // line that the search sends.
    client.registry.contracts.provide<contracts::VehiclePicker>(
        [](AppContext&, QWidget*, const contracts::VehiclePicker::Input&) -> std::optional<contracts::VehiclePicker::Result> {
            contracts::VehiclePicker::Result r;
            r.KQOwnID = u"C0000000-0000-4000-8000-000000000007"_s;
            r.Name = u"王先生的车"_s;
            return r;
        });
    open();
    EXPECT_EQ(form->btnCarOwner->toolTip(), u"点击右侧图标选择所属车主单位"_s);
    form->btnCarOwner->click();
    EXPECT_EQ(form->btndtCarOwner->text(), u"王先生的车"_s);
    // Enter in the vehicle field searches; the Right arrow opens the picker.
    form->btndtCarOwner->setFocus();
    QTest::keyClick(form->btndtCarOwner, Qt::Key_Return);
    EXPECT_EQ(lastOf(2).value(u"KQOwnID"), u"C0000000-0000-4000-8000-000000000007"_s);
    // Leaves page 1, so that the state button that follows has to bring the pager back to the
    // first page.
    form->btnNext->click();

    client.ui.messages.clear();
    // The ribbon offers one tab with one group of three state items; item 1 is the approved state
    // and item 2 the rejected one.
    const QList<ui::RibbonTabSpec> tabs = form->ribbonTabs();
    ASSERT_EQ(tabs.size(), 1);
    ASSERT_EQ(tabs[0].groups.size(), 1);
    EXPECT_EQ(tabs[0].groups[0].caption, u"申请数据"_s);
    ASSERT_EQ(tabs[0].groups[0].items.size(), 3);
    EXPECT_EQ(tabs[0].groups[0].items[1].action->text(), u"已审批通过"_s);
    tabs[0].groups[0].items[1].action->trigger();
    EXPECT_EQ(form->lblSel1->text(), u" 当前状态：已审批通过"_s);
    // Choosing a state sends the count with its DocKind and drops the vehicle and every other
    // condition.
    EXPECT_EQ(lastOf(2).text(), u"DataAction=2\r\nDocKind=2\r\nResultDataset=1\r\n"_s);
    EXPECT_TRUE(form->btndtCarOwner->text().isEmpty());
    EXPECT_TRUE(form->FSelOwnID.isEmpty());
    EXPECT_EQ(form->pager->currentPage(), 1);
    EXPECT_TRUE(lastOf(4).text().endsWith(u"DataAction=4\r\nResultDataset=1\r\nDocKind=2\r\n"_s));

    // An empty count under a state button hides the grid and shows no message, unlike the
    // empty-search notice.
    documents = 0;
    tabs[0].groups[0].items[2].action->trigger();
    EXPECT_EQ(form->lblSel1->text(), u" 当前状态：审批不通过"_s);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << "a state button stays silent on an empty list";
    EXPECT_TRUE(form->grid->isHidden());
}

TEST_F(CancelGoodsApplyForm, AnEmptySearchSaysSoAndFailuresLoseNothingElse)
{
    open();
    client.ui.messages.clear();
    // A failed count shows the failure once and keeps the ten rows that were already loaded.
    failCount = true;
    form->btnSearch->click();
    EXPECT_EQ(client.ui.texts(), (QStringList{kFailure}));
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 10) << "a failed count changes nothing";
    EXPECT_TRUE(form->btnSearch->isEnabled());

    failCount = false;
    // A failed details request on paging closes the table rather than keeping the old page, and
    // hides the progress.
    failDetails = true;
    client.ui.messages.clear();
    form->pagerBar->btnNext()->click();
    EXPECT_EQ(client.ui.texts(), (QStringList{kFailure}));
    EXPECT_FALSE(form->kbmtblOrder->active()) << "a failed page leaves it empty";
    EXPECT_FALSE(client.ui.progressVisible);
    failDetails = false;

    // An empty search hides both the grid and the pager and disables the head's page buttons.
    documents = 0;
    client.ui.messages.clear();
    form->edtPartName->setText(u"变速箱"_s);
    form->btnSearch->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"很抱歉，没有找到符合条件的采购单。"_s});
    EXPECT_TRUE(form->grid->isHidden());
    EXPECT_TRUE(form->pagerBar->isHidden());
    EXPECT_FALSE(form->btnNext->isEnabled());
    EXPECT_FALSE(form->btnLast->isEnabled());
}

TEST_F(CancelGoodsApplyForm, EachApplicationIsACardWithItsTexts)
{
    // Three applications fit on one page, so card k is application k+1.
    documents = 3;
    open();
    ASSERT_EQ(form->grid->masterBands().size(), 3);
    // Application 1: approved, a library car type and part.
    EXPECT_EQ(texts(u"PurDocNum"_s), QStringList{u"所属采购单号：CG2612109000001"_s});
    EXPECT_EQ(texts(u"CarTypeName"_s), QStringList{u"KQ车型简称：澄驰 速驰 1.4T"_s});
    EXPECT_EQ(labelOf(u"CarTypeName"_s)->FontColor(), enquirycards::kBlack);
    // The plate is trimmed and put in brackets after the vehicle name.
    EXPECT_EQ(texts(u"KQOwnName"_s), QStringList{u"车辆称呼：王先生的车(粤A7K315)"_s});
    EXPECT_EQ(texts(u"VIN"_s), QStringList{u"车架号码：LSVAM4187C2184750"_s});
    EXPECT_EQ(texts(u"Credate"_s), QStringList{u"申请时间：2026-12-10 09:20"_s});
    EXPECT_EQ(texts(u"AprDate"_s), QStringList{u"审批时间：2026-12-11 15:05"_s});
    EXPECT_EQ(texts(u"CreMan"_s), QStringList{u"申请人：李华"_s});
    EXPECT_EQ(texts(u"AprMan"_s), QStringList{u"审批人：售后专员 王敏"_s});
    // The part name is prefixed with three blanks and its number on the page.
    EXPECT_EQ(texts(u"KQPartName"_s), QStringList{u"   1.前刹车片1"_s});
    EXPECT_EQ(texts(u"Num"_s), QStringList{u"2"_s});
    // Money is shown with the currency sign and exactly two decimals: 180.5 becomes "￥180.50".
    EXPECT_EQ(texts(u"Price"_s), QStringList{u"￥180.50"_s});
    EXPECT_EQ(texts(u"Amount"_s), QStringList{u"￥361.00"_s});
    EXPECT_EQ(texts(u"AplPchStats"_s), QStringList{u"已确认"_s});
    EXPECT_EQ(texts(u"NowPchStats"_s), QStringList{u"已取消"_s});
    EXPECT_EQ(texts(u"ProblemDes"_s), QStringList{u"车主不修了\n改天再说"_s});
    EXPECT_EQ(texts(u"AprRemark"_s), QStringList{u"同意取消"_s});

    // Application 2: a user's own car type and part, waiting.
    EXPECT_EQ(labelOf(u"CarTypeName"_s, 1)->FontColor(), enquirycards::kRed);
    EXPECT_EQ(labelOf(u"CarTypeName"_s, 1)->toolTip(), u"此车型为用户自定义，非系统标准车型！"_s);
    EXPECT_EQ(texts(u"KQPartName"_s, 1), QStringList{u"   2.前刹车片2"_s});
    EXPECT_EQ(labelOf(u"KQPartName"_s, 1)->FontColor(), enquirycards::kRed);
    // Without an approver or a date, the captions stand alone with nothing after them.
    EXPECT_EQ(texts(u"AprMan"_s, 1), QStringList{u"审批人："_s});
    EXPECT_EQ(texts(u"AprDate"_s, 1), QStringList{u"审批时间："_s});
    // Application 3 has no plate.
    EXPECT_EQ(texts(u"KQOwnName"_s, 2), QStringList{u"车辆称呼：王先生的车"_s});

    // The quality badge explains the quality.
    kq::TkqImage* badge = form->grid->masterBands().at(0)->imageByTag(u"Quality"_s);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->toolTip(), u"原厂正品"_s);
    client.ui.messages.clear();
    // The badge's tooltip comes from QltBak, and clicking it gives one message that ends with that
    // text in brackets.
    badge->events.OnClick(badge);
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_TRUE(client.ui.lastText().startsWith(u"该价格所提供的配件品质为："_s));
    EXPECT_TRUE(client.ui.lastText().endsWith(u"（原厂正品）"_s));
}

TEST_F(CancelGoodsApplyForm, TheOrderNumberOpensTheOrderAndTheCarTypeItsDialog)
{
    std::optional<contracts::OrderDetail::Input> order;
    std::optional<contracts::CarTypeView::Input> car;
    bool labelEnabledMeanwhile = true;
    client.registry.contracts.provide<contracts::OrderDetail>(
        [&](AppContext&, QWidget*, const contracts::OrderDetail::Input& in) -> std::optional<contracts::OrderDetail::Result> {
            order = in;
            return contracts::OrderDetail::Result{};
        });
    open();
    // Taken before the car-type dialog is provided, so that the dialog stub can see whether the
    // label is disabled while the dialog is open.
    kq::TkqDBLable* carLabel = labelOf(u"CarTypeName"_s, 1);
    client.registry.contracts.provide<contracts::CarTypeView>(
        [&](AppContext&, QWidget*, const contracts::CarTypeView::Input& in) -> std::optional<contracts::CarTypeView::Result> {
            car = in;
            labelEnabledMeanwhile = carLabel->isEnabled();
            return contracts::CarTypeView::Result{};
        });
    kq::TkqDBLable* docNum = labelOf(u"PurDocNum"_s, 1);
    docNum->events.OnClick(docNum);
    ASSERT_TRUE(order);
    // The order of card 1 is opened by the PurchaseID and PurDocNum of application 2.
    EXPECT_EQ(order->DocEntry, u"D0C70000-0000-4000-8000-000000000002"_s);
    EXPECT_EQ(order->DocNum, u"CG2612109000002"_s);

    carLabel->events.OnClick(carLabel);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->cartypeid, u"LY0100001"_s);
    // IDSign carries the CarType of application 2, which is 1 because the car type is the user's
    // own.
    EXPECT_EQ(car->IDSign, 1);
    EXPECT_EQ(car->SVIN, u"LSVAM4187C2184750"_s);
    EXPECT_FALSE(labelEnabledMeanwhile) << "the label is off while its dialog is open";
    EXPECT_TRUE(carLabel->isEnabled());
}

TEST_F(CancelGoodsApplyForm, Screenshot)
{
    // Twelve documents make two pages, so both page buttons stay enabled on the first one.
    documents = 12;
    open();
    EXPECT_GT(form->grid->y(), form->pnlHead->geometry().bottom());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"cancel_goods_apply"_s));
    // The head of the waiting applications, the first of two pages, and its first card.
    using ::testing::IsSupersetOf;
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u" 当前状态：等待审批"_s, u"配件名称："_s, u"车牌号码："_s, u"车辆称呼："_s, u"搜索"_s,
                              u"刷新"_s, u"更多筛选条件"_s, u"<<"_s, u"下一页>>"_s}));
    EXPECT_TRUE(testsupport::findButtonByText(form.get(), u"搜索"_s)->isEnabled());
    EXPECT_TRUE(testsupport::findButtonByText(form.get(), u"<<"_s)->isEnabled()) << "on the first page it says so";
    EXPECT_TRUE(testsupport::findButtonByText(form.get(), u"下一页>>"_s)->isEnabled());
    EXPECT_EQ(form->grid->masterBands().size(), 10);
    EXPECT_EQ(texts(u"PurDocNum"_s), QStringList{u"所属采购单号：CG2612109000001"_s});
    EXPECT_EQ(texts(u"KQPartName"_s), QStringList{u"   1.前刹车片1"_s});
    EXPECT_EQ(texts(u"NowPchStats"_s), QStringList{u"已取消"_s});
    EXPECT_EQ(texts(u"AprRemark"_s), QStringList{u"同意取消"_s});
    // Showing the further conditions grows the head, and the grid has to stay below it.
    form->lblMoreSClick();
    EXPECT_GT(form->grid->y(), form->pnlHead->geometry().bottom());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"cancel_goods_apply_more"_s));
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"精简筛选条件"_s, u"所属采购单号："_s, u"申请时间："_s, u"至"_s, u"清空查询条件"_s}));
    EXPECT_FALSE(form->chkF->isChecked()) << "no date bound until one is ticked";
    EXPECT_FALSE(form->chkE->isChecked());
}

TEST(CancelGoodsApplyRegistration, TheMainWindowOpensTheListAsFunction30AndTheOrdersTheDialog)
{
    testsupport::ScriptedClient client;
    // A fresh client has neither the list form nor the dialog contract; registerAfterSalesForms
    // adds both.
    EXPECT_FALSE(client.registry.listForms.has(QStringLiteral("CancelApply")));
    EXPECT_FALSE(client.registry.contracts.has<contracts::CancellationDialog>());
    registerAfterSalesForms(client.registry);
    EXPECT_TRUE(client.registry.listForms.has(QStringLiteral("CancelApply")));
    EXPECT_TRUE(client.registry.contracts.has<contracts::CancellationDialog>());
}

}  // namespace
