// The delivery-note list form on a scripted server: the requests it sends (exact texts, and when), the page
// arithmetic, the search head and its further conditions, the status selector and the clear command, the note
// cards and their commands (receipts, return application, pictures, details), the ribbon and the registration.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/PagerBar.h"
#include "forms/contracts/AfterSales.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/Pictures.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/delivery/list/DeliveryListRequests.h"
#include "purchasing/delivery/list/uAccessoriesDelivery.h"
#include "purchasing/orders/OrderBands.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/purchasing/delivery/list/DeliveryPageTables.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingChat.h"
#include "platform/core/Vocabulary.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;
namespace tag = orderbands::tag;

namespace {

// Business name under which the scripted server answers every list action (3 count, 4 page ids, 5
// details, 6 part receipt, 7 whole-note receipt).
const QString kBusiness = deliverylist::kBusiness;
// The text the form is expected to show when a count or receipt request comes back as an error.
const QString kFailure = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;
// Status code the form sends as esRcv in both receipt requests, compared by reference to the
// shared code.
const QString& kReceivedState = domain::codes::pstReceived;

// Fixture with a scripted server for the list actions; the form itself is created only by open(),
// so each test can first register dialog contracts, change shapes or documents.
class DeliveryListForm : public ::testing::Test {
protected:
    // Handlers are installed before any form exists and read the fixture's fields on every call,
    // so tests can change documents, failCount or shapes between searches.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        client.context.setChat(&chat);
        client.net->on(kBusiness, 3, [this](const remote::RpcCall&) {
            // Captures the search button's state at the moment the count goes out; the form may
            // still be null during SetUp, hence the check.
            seenSearchEnabled = form && form->btnSearch->isEnabled();
            // A failing count returns an error text instead of tables, which the form must show
            // without touching its current pages.
            if (failCount)
                return ScriptedTransport::errorText(u"数据库忙"_s);
            // One row with an integer column holding documents, the total the pager divides into
            // pages of ten.
            return ScriptedTransport::withTables({ScriptedTransport::table({u"count:i"_s}, {{qint64(documents)}})});
        });
        // Page request: ids for the window ending at MaxNum and holding TopNum notes, e.g.
        // TopNum=5, MaxNum=25 gives notes 21..25, so each id encodes the note's position across
        // the whole result.
        client.net->on(kBusiness, 4, [](const remote::RpcCall& call) {
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            QList<QList<rpc::Value>> rows;
            const int top = p.value(u"TopNum").toInt(), max = p.value(u"MaxNum").toInt();
            for (int n = max - top + 1; n <= max; ++n)
                rows.append({deliverypages::noteId(n)});
            return ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s}, rows)});
        });
        // Detail request: collects DlvCfmID1, DlvCfmID2, … until the first missing index and
        // answers with detail tables for exactly those notes.
        client.net->on(kBusiness, 5, [this](const remote::RpcCall& call) {
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            QList<deliverypages::Note> notes;
            for (int i = 1; p.contains(u"DlvCfmID%1"_s.arg(i)); ++i) {
                // Reads the note number back from the id's last twelve characters, then takes that
                // number's shape from shapes or the default Note.
                const int number = p.value(u"DlvCfmID%1"_s.arg(i)).right(12).toInt();
                deliverypages::Note n = shapes.value(number);
                n.number = number;
                notes.append(n);
            }
            return ScriptedTransport::withTables(deliverypages::detailTables(notes));
        });
    }

    // The form goes before the chat is detached, so nothing the form does while closing meets a
    // context without its chat.
    void TearDown() override
    {
        form.reset();
        client.context.setChat(nullptr);
    }

    // Builds and shows the form at a fixed size, then waits until a count was sent and the pager
    // is idle; an ASSERT here only leaves this helper, the calling test carries on.
    void open()
    {
        form = std::make_unique<TFrmAccessoriesDelivery>(client.context);
        form->resize(1040, 760);
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return !sent(3).isEmpty() && !form->pager->isLoading(); }));
    }

    // Every parameter text sent for one action, oldest first; lastOf expects at least one.
    QList<ParamText> sent(int action) const { return client.net->paramsOf(kBusiness, action); }
    ParamText lastOf(int action) const { return sent(action).last(); }
    // TopNum and MaxNum of the most recent page request.
    std::pair<int, int> lastWindow() const
    {
        const ParamText p = lastOf(4);
        return {p.value(u"TopNum").toInt(), p.value(u"MaxNum").toInt()};
    }
    // The reload after a card command: a new count once the 100 ms timer fired.
    bool reloadsAfter(qsizetype counts)
    {
        // Returns false on a three-second timeout, which is how tests assert that a command did
        // not reload.
        return testsupport::waitFor([&] { return sent(3).size() > counts && !form->pager->isLoading(); }, 3000);
    }
    // Zero-based: note(0) is the first card on the page, i.e. note number 1 in shapes.
    kq::TkqBand* note(int n) const { return form->grid->masterBands().at(n); }
    // Two levels of sub-bands down from the card, where the first part row with its receipt and
    // picture links sits.
    kq::TkqBand* firstPart(int n) const { return note(n)->subBands().first()->subBands().first(); }

    testsupport::ScriptedClient client;
    testsupport::RecordingChat chat;
    std::unique_ptr<TFrmAccessoriesDelivery> form;
    // Default 25 gives three pages: 10, 10 and 5 notes.
    int documents = 25;
    bool failCount = false;
    // Starts true so only a count seen while the button was disabled makes it false.
    bool seenSearchEnabled = true;
    QHash<int, deliverypages::Note> shapes;  // notes that differ from the default, by number
};

// Opening sends the bare status-0 count, the first window 10/10, then one detail request naming
// the ten ids in page order followed by their count.
TEST_F(DeliveryListForm, OpeningListsTheNotesAwaitingReceiptWithoutSayingAnything)
{
    open();
    EXPECT_EQ(form->windowTitle(), u"发货单管理"_s);
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocStatus=0\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(lastOf(4).text(), u"DataAction=4\r\nTopNum=10\r\nMaxNum=10\r\nDocStatus=0\r\nResultDataset=1\r\n"_s);
    QString details;
    for (int i = 1; i <= 10; ++i)
        details += u"DlvCfmID%1=%2\r\n"_s.arg(i).arg(deliverypages::noteId(i));
    details += u"DocEntryCount=10\r\nDataAction=5\r\nResultDataset=1\r\n"_s;
    EXPECT_EQ(lastOf(5).text(), details);
    // Ten notes on the page; the default note shape yields two config, picture-count and remark
    // rows each.
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 10);
    EXPECT_EQ(form->kbmtblConfig->recordCount(), 20);
    EXPECT_EQ(form->kbmtblPartImgNum->recordCount(), 20);
    EXPECT_EQ(form->kbmtblRemark->recordCount(), 20) << "the remarks are Dataset6";
    EXPECT_EQ(form->grid->masterBands().size(), 10);
    EXPECT_EQ(form->cbbPchStats->currentText(), u"待收货"_s);
    EXPECT_EQ(form->lblTitle->text(), u"我的发货单"_s) << "the heading changes with the first search";
    EXPECT_EQ(client.ui.progressCaption, u"读取单据信息："_s);
    EXPECT_FALSE(client.ui.progressVisible);
    EXPECT_TRUE(client.ui.messages.isEmpty());

    // Nothing awaiting receipt at the start says nothing either.
    documents = 0;
    // A second form on a zero count: still silent, but the grid is hidden.
    form.reset();
    client.ui.clear();
    open();
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_TRUE(form->grid->isHidden());
}

// One pager scenario: how many documents the count reports, the pages expected, and each page's
// window.
struct PageCase {
    const char* name;
    int documents;
    int pages;
    // For 25 notes the last window is {5, 25}: five notes ending at the 25th.
    QList<std::pair<int, int>> windows;  // TopNum, MaxNum of pages 1..n
};

class DeliveryListPages : public DeliveryListForm, public ::testing::WithParamInterface<PageCase> {};

// Walks every page with the pager bar's own next button and checks each window and the page
// selector.
TEST_P(DeliveryListPages, AskEachPageByItsWindow)
{
    documents = GetParam().documents;
    open();
    ASSERT_EQ(form->pager->pages(), GetParam().pages);
    EXPECT_EQ(form->pagerBar->cbbPage()->count(), GetParam().pages);
    for (int page = 1; page <= GetParam().pages; ++page) {
        if (page > 1)
            form->pagerBar->btnNext()->click();
        EXPECT_EQ(lastWindow(), GetParam().windows.at(page - 1)) << "page " << page;
        EXPECT_EQ(form->pagerBar->cbbPage()->currentText(), QString::number(page));
    }
    // The pager bar hides for a single page; the form's prior/next buttons are enabled only when
    // there are at least two pages.
    EXPECT_EQ(form->pagerBar->isHidden(), GetParam().pages < 2);
    EXPECT_EQ(form->btnPrior->isEnabled(), GetParam().pages > 1);
    EXPECT_EQ(form->btnNext->isEnabled(), GetParam().pages > 1);
    // Past the last page the pager says so.
    client.ui.messages.clear();
    // Already on the last page, both next commands report the end; with one page only their
    // silence is not checked.
    form->btnNext->click();
    form->pagerBar->btnNext()->click();
    if (GetParam().pages > 1) {
        EXPECT_EQ(client.ui.texts(), (QStringList{u"已经是尾页了"_s, u"已经是尾页了"_s}));
    }
}

// Test names come from the case name, e.g.
// DeliveryList/DeliveryListPages.AskEachPageByItsWindow/TwentyFive.
INSTANTIATE_TEST_SUITE_P(DeliveryList, DeliveryListPages,
                         ::testing::Values(PageCase{"TwentyFive", 25, 3, {{10, 10}, {10, 20}, {5, 25}}},
                                           PageCase{"Twenty", 20, 2, {{10, 10}, {10, 20}}},
                                           PageCase{"Ten", 10, 1, {{10, 10}}}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Blank-only fields are dropped, other text is sent as typed: the part name keeps its spaces, the
// all-space plate is not sent.
TEST_F(DeliveryListForm, SearchSendsItsLinesAndTheFurtherConditionsOnlyWhileShown)
{
    open();
    form->edtPartName->setText(u" 刹车片 "_s);
    form->edtPlateNum->setText(u"   "_s);
    // The further conditions are filled but hidden: none of them is sent.
    form->edtDocNum->setText(u"YD01"_s);
    form->chkF->setChecked(true);
    form->chkE->setChecked(true);
    form->cbbLogistics->setCurrentText(u"快递"_s);
    form->edtFrDpNtNm->setText(u"天河"_s);
    form->btnSearch->click();
    // The button was disabled when the count went out and is enabled again afterwards.
    EXPECT_FALSE(seenSearchEnabled) << "the search button stays disabled while the search runs";
    EXPECT_TRUE(form->btnSearch->isEnabled());
    EXPECT_EQ(form->lblTitle->text(), u"我的发货单：待收货"_s);
    // SearchPPCount counts the conditions sent: one here, six below (part name, waybill, two
    // dates, logistics, network point).
    EXPECT_EQ(lastOf(3).text(),
              u"DataAction=3\r\nDocStatus=0\r\nPartName= 刹车片 \r\nSearchPPCount=1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(lastOf(4).text(), u"DataAction=4\r\nTopNum=10\r\nMaxNum=10\r\nDocStatus=0\r\nPartName= 刹车片 \r\n"
                                u"SearchPPCount=1\r\nResultDataset=1\r\n"_s);

    form->lnkMoreClick();
    EXPECT_EQ(form->lnkMore->text(), u"精简筛选条件"_s);
    // The date range is sent only because chkF and chkE were ticked earlier, formatted yyyy-MM-dd.
    form->dtpF->setDate(QDate(2026, 12, 1));
    form->dtpE->setDate(QDate(2026, 12, 13));
    form->btnRefresh->click();
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocStatus=0\r\nPartName= 刹车片 \r\nDocNum=YD01\r\n"
                                u"CredateF=2026-12-01\r\nCredateE=2026-12-13\r\nLogistics=快递\r\nFrDpNtNm=天河\r\n"
                                u"SearchPPCount=6\r\nResultDataset=1\r\n"_s);
    // Hiding the further conditions again and blanking the part name leaves the bare count, the
    // same as at opening.
    form->lnkMoreClick();
    EXPECT_EQ(form->lnkMore->text(), u"更多筛选条件"_s);
    form->edtPartName->setText(u"   "_s);
    form->btnSearch->click();
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocStatus=0\r\nResultDataset=1\r\n"_s);
}

// Index 0 means every status: FDocKind is empty and the count carries an empty DocStatus.
TEST_F(DeliveryListForm, TheStatusSelectorSetsTheStatusAndTheClearCommandKeepsIt)
{
    open();
    form->cbbPchStats->setCurrentIndex(0);  // 所有状态
    EXPECT_EQ(form->FDocKind, QString());
    form->edtPlateNum->setText(u"粤A"_s);
    const qsizetype counts = sent(3).size();
    // Clear empties the conditions but neither searches nor resets the status selector.
    form->btnClear->click();
    EXPECT_EQ(sent(3).size(), counts) << "clearing does not search";
    EXPECT_EQ(form->cbbPchStats->currentText(), u"所有状态"_s);
    EXPECT_TRUE(form->edtPlateNum->text().isEmpty());
    form->btnSearch->click();
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocStatus=\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(form->lblTitle->text(), u"我的发货单：全部"_s);

    // Index 2 is the received status, sent as DocStatus 1 and shown in the heading.
    form->cbbPchStats->setCurrentIndex(2);
    form->btnSearch->click();
    EXPECT_EQ(lastOf(3).value(u"DocStatus"), u"1"_s);
    EXPECT_EQ(form->lblTitle->text(), u"我的发货单：已收货"_s);
}

// Paging reuses the conditions of the last count, not what the head now shows: after clearing,
// page 2 still carries the network point.
TEST_F(DeliveryListForm, ClearingKeepsThePagesOfTheLastCount)
{
    open();
    form->lnkMoreClick();
    form->edtFrDpNtNm->setText(u"天河"_s);
    form->btnSearch->click();
    form->btnClear->click();
    EXPECT_TRUE(form->edtFrDpNtNm->text().isEmpty());
    form->btnNext->click();
    ASSERT_EQ(form->pager->currentPage(), 2);
    EXPECT_EQ(lastOf(4).value(u"FrDpNtNm"), u"天河"_s);
    EXPECT_EQ(lastOf(4).value(u"SearchPPCount"), u"1"_s);
    // A new search reads the cleared head, so the network point is gone.
    form->btnSearch->click();
    EXPECT_FALSE(lastOf(3).contains(u"FrDpNtNm"));
}

// A zero count shows the not-found message and hides both grid and pager bar.
TEST_F(DeliveryListForm, AnEmptySearchSaysSoAndAFailedCountChangesNothing)
{
    open();
    documents = 0;
    client.ui.messages.clear();
    form->edtPartName->setText(u"变速箱"_s);
    form->btnSearch->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"很抱歉，没有找到符合条件的发货单。"_s});
    EXPECT_TRUE(form->grid->isHidden());
    EXPECT_TRUE(form->pagerBar->isHidden());

    documents = 25;
    form->btnSearch->click();
    client.ui.messages.clear();
    // After a successful 25 count, a failed one shows the failure and keeps the ten loaded notes
    // and three pages.
    failCount = true;
    form->btnSearch->click();
    EXPECT_EQ(client.ui.texts().first(), kFailure);
    EXPECT_EQ(form->kbmtblOrder->recordCount(), 10);
    EXPECT_EQ(form->pager->pages(), 3);
}

// The vehicle field is read-only and filled only from the picker contract, which this test counts
// and answers with a fixed owner.
TEST_F(DeliveryListForm, TheVehicleConditionComesFromThePickerAndEnterSearches)
{
    int picked = 0;
    client.registry.contracts.provide<contracts::VehiclePicker>(
        [&](AppContext&, QWidget*, const contracts::VehiclePicker::Input&) {
            ++picked;
            contracts::VehiclePicker::Result r;
            r.KQOwnID = u"C0000000-0000-4000-8000-000000000007"_s;
            r.Name = u"王先生的车"_s;
            return std::optional<contracts::VehiclePicker::Result>(r);
        });
    open();
    EXPECT_TRUE(form->btndtCarOwner->isReadOnly());
    EXPECT_EQ(form->btndtCarOwner->toolTip(), u"点击右侧图标选择所属车主单位"_s);
    ASSERT_TRUE(form->btnCarOwner->isEnabled());
    form->btnCarOwner->click();
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(form->btndtCarOwner->text(), u"王先生的车"_s);
    // The Right arrow in the field opens the picker too; Enter searches with the vehicle.
    form->btndtCarOwner->setFocus();
    // The Right arrow in the field opens the picker a second time.
    QTest::keyClick(form->btndtCarOwner, Qt::Key_Right);
    EXPECT_EQ(picked, 2);
    qsizetype counts = sent(3).size();
    // Enter in the field sends exactly one count, carrying the picked owner's id rather than its
    // shown name.
    QTest::keyClick(form->btndtCarOwner, Qt::Key_Return);
    ASSERT_EQ(sent(3).size(), counts + 1);
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocStatus=0\r\nKQOwnID=C0000000-0000-4000-8000-000000000007\r\n"
                                u"SearchPPCount=1\r\nResultDataset=1\r\n"_s);
    // Clear empties both the shown name and the stored owner id.
    form->btnClear->click();
    EXPECT_TRUE(form->btndtCarOwner->text().isEmpty());
    EXPECT_TRUE(form->FSelOwnID.isEmpty());

    // Enter in the status selector searches, or goes on to the waybill while the further conditions are shown.
    counts = sent(3).size();
    form->cbbPchStats->setFocus();
    // With the further conditions hidden Enter searches; with them shown it only moves focus to
    // the waybill field.
    QTest::keyClick(form->cbbPchStats, Qt::Key_Return);
    EXPECT_EQ(sent(3).size(), counts + 1);
    form->lnkMoreClick();
    form->cbbPchStats->setFocus();
    QTest::keyClick(form->cbbPchStats, Qt::Key_Return);
    EXPECT_EQ(sent(3).size(), counts + 1);
    EXPECT_TRUE(form->edtDocNum->hasFocus());
}

// Each ribbon command clears the conditions, sets the status and searches at once.
TEST_F(DeliveryListForm, TheRibbonListsPendingOrReceivedNotesAfresh)
{
    open();
    form->edtPartName->setText(u"滤清器"_s);
    form->actReceived->trigger();
    EXPECT_TRUE(form->edtPartName->text().isEmpty());
    EXPECT_EQ(form->cbbPchStats->currentText(), u"已收货"_s);
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocStatus=1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(form->lblTitle->text(), u"我的发货单：已收货"_s);
    // The dashboard's pending deliveries run "待收货" on the open list.
    static_cast<forms::IDeliveryListForm&>(*form).showPending();
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocStatus=0\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(form->cbbPchStats->currentText(), u"待收货"_s);
    // One tab with one group of exactly the two status commands, in order pending then received.
    const QList<ui::RibbonTabSpec> tabs = form->ribbonTabs();
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs.first().caption, u"发货单管理"_s);
    ASSERT_EQ(tabs.first().groups.size(), 1);
    EXPECT_EQ(tabs.first().groups.first().caption, u"清单"_s);
    QStringList captions;
    for (const ui::RibbonItem& item : tabs.first().groups.first().items)
        captions << item.action->text();
    EXPECT_EQ(captions, (QStringList{u"待收货"_s, u"已收货"_s}));
}

// Shapes are keyed by one-based note number: note 1 has two vehicles, note 2 is signed with three
// pictures, note 3 is voided.
TEST_F(DeliveryListForm, TheNoteCardShowsItsDataAndOffersWhatTheNoteAllows)
{
    deliverypages::Note signed_;
    signed_.rcvMan = deliverypages::kReceiver;
    signed_.pchStats = deliverypages::code(kq::codes::pstReceived);
    signed_.pictures = 3;
    shapes.insert(2, signed_);
    deliverypages::Note voided;
    voided.status = deliverypages::code(kq::codes::recVoided);
    shapes.insert(3, voided);
    deliverypages::Note two;
    two.vehicles = 2;
    shapes.insert(1, two);
    open();

    // The first card keeps its id in UserData1; an unsigned note shows an empty receiver label.
    kq::TkqBand* pending = note(0);
    EXPECT_EQ(pending->UserData1, deliverypages::noteId(1));
    EXPECT_EQ(pending->labelByTag(u"FrDocNum"_s)->text(), u"货运单号：YD20260001"_s);
    EXPECT_EQ(pending->labelByTag(u"FrDpNtNm"_s)->text(), u"货运部网点：天河货运部"_s);
    EXPECT_EQ(pending->labelByTag(u"TrStyle"_s)->text(), u"发货方式：汽运"_s);
    EXPECT_EQ(pending->labelByTag(u"RcvManName"_s)->text(), u"签收人："_s);
    EXPECT_EQ(pending->labelByTag(tag::CarCount)->text(), u"合计车辆数：2"_s);
    EXPECT_EQ(pending->labelByTag(tag::PartCount)->text(), u"合计配件项目：4"_s);
    // Amount is shown with two decimals after the currency sign.
    EXPECT_EQ(pending->labelByTag(tag::Amount)->text(), u"发货金额：￥1074.00"_s);
    EXPECT_FALSE(pending->buttonByTag(u"ImgManage"_s)->isHidden());
    EXPECT_FALSE(pending->buttonByTag(u"DlvReceipt"_s)->isHidden());
    EXPECT_TRUE(pending->imageByTag(u"NoteImg"_s)->isHidden()) << "no pictures, no icon";

    kq::TkqBand* received = note(1);
    EXPECT_EQ(received->labelByTag(u"RcvManName"_s)->text(), u"签收人：李华"_s);
    EXPECT_EQ(received->labelByTag(u"RcvDate"_s)->text(), u"收货时间：2026-12-11 09:30"_s);
    // A signed note hides its receipt button but still takes pictures.
    EXPECT_TRUE(received->buttonByTag(u"DlvReceipt"_s)->isHidden()) << "a signed note is received already";
    EXPECT_FALSE(received->buttonByTag(u"ImgManage"_s)->isHidden());
    EXPECT_FALSE(received->imageByTag(u"NoteImg"_s)->isHidden());
    EXPECT_EQ(received->imageByTag(u"NoteImg"_s)->toolTip(), u"此单据上传图片：3张"_s);

    kq::TkqBand* voidedNote = note(2);
    // A voided note hides picture management yet keeps its receipt button.
    EXPECT_TRUE(voidedNote->buttonByTag(u"ImgManage"_s)->isHidden()) << "a voided note takes no pictures";
    EXPECT_FALSE(voidedNote->buttonByTag(u"DlvReceipt"_s)->isHidden());
    const QFont bold = pending->buttonByTag(u"DlvReceipt"_s)->font();
    EXPECT_TRUE(bold.bold());
}

// Action 7 answers an empty table when every part was received, one row when some were held back
// by a return application.
TEST_F(DeliveryListForm, WholeNoteReceiptAsksSendsTellsAndReloads)
{
    bool heldBack = false;
    bool fail = false;
    client.net->on(kBusiness, 7, [&](const remote::RpcCall&) {
        if (fail)
            return ScriptedTransport::errorText(u"数据库忙"_s);
        return ScriptedTransport::withTables({ScriptedTransport::table(
            {u"DocEntry"_s, u"PurchaseID"_s}, heldBack ? QList<QList<rpc::Value>>{{u"P"_s, u"O"_s}} : QList<QList<rpc::Value>>{})});
    });
    open();
    kq::TkqBandButton* receipt = note(0)->buttonByTag(u"DlvReceipt"_s);
    client.ui.messages.clear();
    // The queued No answers the confirmation: nothing is sent and the question is the only
    // message.
    client.ui.answers = {ui::No};
    receipt->events.OnClick(receipt);
    EXPECT_TRUE(sent(7).isEmpty()) << "No sends nothing";
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages.first().text, u"您确定要将此单所有配件设为已收货吗？"_s);
    EXPECT_EQ(client.ui.messages.first().caption, u"信息"_s);

    qsizetype counts = sent(3).size();
    // Buttons are looked up again before each click because a reload can rebuild the cards.
    receipt = note(0)->buttonByTag(u"DlvReceipt"_s);
    receipt->events.OnClick(receipt);
    ASSERT_EQ(sent(7).size(), 1);
    // The whole-note receipt sends only the note id and the received code.
    EXPECT_EQ(sent(7).first().text(),
              u"DataAction=7\r\nDlvCfmID="_s + deliverypages::noteId(1) + u"\r\nesRcv="_s + kReceivedState + u"\r\n"_s);
    EXPECT_EQ(client.ui.lastText(), u"整单配件已收货"_s);
    // A successful receipt reloads with the same pending status.
    EXPECT_TRUE(reloadsAfter(counts));
    EXPECT_EQ(lastOf(3).value(u"DocStatus"), u"0"_s);

    heldBack = true;
    counts = sent(3).size();
    receipt = note(0)->buttonByTag(u"DlvReceipt"_s);
    receipt->events.OnClick(receipt);
    // A returned row changes the message to partial receipt, and the list still reloads.
    EXPECT_EQ(client.ui.lastText(), u"正在申请退货配件不能完成收货，其它配件已完成收货。"_s);
    EXPECT_TRUE(reloadsAfter(counts));

    fail = true;
    counts = sent(3).size();
    receipt = note(0)->buttonByTag(u"DlvReceipt"_s);
    receipt->events.OnClick(receipt);
    EXPECT_EQ(client.ui.lastText(), kFailure);
    // An error shows the failure text and no count follows within three seconds.
    EXPECT_FALSE(reloadsAfter(counts)) << "a failed receipt reloads nothing";
}

// Action 6 is the single-part receipt; a returned row means the part is under a return
// application.
TEST_F(DeliveryListForm, PartReceiptLinkReceivesThePart)
{
    bool heldBack = false;
    client.net->on(kBusiness, 6, [&](const remote::RpcCall&) {
        return ScriptedTransport::withTables({ScriptedTransport::table(
            {u"DocEntry"_s, u"PurchaseID"_s}, heldBack ? QList<QList<rpc::Value>>{{u"P"_s, u"O"_s}} : QList<QList<rpc::Value>>{})});
    });
    open();
    kq::TkqDBLable* link = firstPart(0)->labelByTag(tag::Receipt);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(), u"确认收货"_s);
    const QString partId = firstPart(0)->UserData1;
    client.ui.messages.clear();
    const qsizetype counts = sent(3).size();
    // The click asks first, then sends the part id, received code, note id and the part's purchase
    // row.
    link->events.OnClick(link);
    ASSERT_GE(client.ui.messages.size(), 2);
    EXPECT_EQ(client.ui.messages.first().text, u"您确定要将此配件设为已收货吗？"_s);
    EXPECT_EQ(client.ui.messages.first().caption, u"信息"_s);
    ASSERT_EQ(sent(6).size(), 1);
    EXPECT_EQ(sent(6).first().text(), u"DataAction=6\r\nPartID="_s + partId + u"\r\nesRcv="_s + kReceivedState
                                          + u"\r\nDlvCfmID="_s + deliverypages::noteId(1) + u"\r\nPurchaseID="_s
                                          + deliverypages::rowId(7, 1) + u"\r\n"_s);
    EXPECT_EQ(client.ui.lastText(), u"配件已完成收货"_s);
    EXPECT_TRUE(reloadsAfter(counts));

    // With a held-back row the part stays unreceived and the message says a return was applied
    // for.
    heldBack = true;
    link = firstPart(0)->labelByTag(tag::Receipt);
    link->events.OnClick(link);
    EXPECT_EQ(client.ui.lastText(), u"该配件已申请退货，暂时不能完成收货。"_s);
}

// Note 1 is received with two returnable, so its first part offers a return application instead of
// a receipt.
class DeliveryListReturn : public DeliveryListForm {
protected:
    void SetUp() override
    {
        DeliveryListForm::SetUp();
        deliverypages::Note received;
        received.rcvMan = deliverypages::kReceiver;
        received.pchStats = deliverypages::code(kq::codes::pstReceived);
        received.canReturn = 2;
        shapes.insert(1, received);
        client.registry.contracts.provide<contracts::ReturnDialog>(
            [this](AppContext&, QWidget*, const contracts::ReturnDialog::Input& in) {
                asked.append(in);
                contracts::ReturnDialog::Result r;
                r.submitted = confirm;
                r.RtnNum = u"2"_s;
                r.ProblemDes = u" 外壳破损\n漏油 "_s;
                return std::optional<contracts::ReturnDialog::Result>(r);
            });
        // The return service answers MsgID 0 when msg is "0", otherwise 1, together with msg as
        // text.
        client.net->on(deliverylist::kReturnBusiness, 1, [this](const remote::RpcCall&) {
            return ScriptedTransport::withTables(
                {ScriptedTransport::table({u"MsgID:i"_s, u"Msg"_s}, {{qint64(msg == u"0"_s ? 0 : 1), msg}})});
        });
    }

    // Checks the link offers a return before clicking it, so a wrong note shape fails here.
    void applyForFirstPart()
    {
        kq::TkqDBLable* link = firstPart(0)->labelByTag(tag::Receipt);
        ASSERT_EQ(link->text(), u"申请退货"_s);
        link->events.OnClick(link);
    }

    QList<contracts::ReturnDialog::Input> asked;
    bool confirm = true;
    QString msg = u"0"_s;
};

// The dialog gets the part, its purchase row, the returnable quantity as text, askOnly set and a
// new 36-character ApplyID.
TEST_F(DeliveryListReturn, AcceptedApplicationTellsThePlatformAndReloads)
{
    open();
    const QString partId = firstPart(0)->UserData1;
    const qsizetype counts = sent(3).size();
    client.ui.messages.clear();
    applyForFirstPart();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().PartID, partId);
    EXPECT_EQ(asked.first().PurchaseID, deliverypages::rowId(7, 1));
    EXPECT_EQ(asked.first().Quantity, u"2"_s);
    EXPECT_TRUE(asked.first().askOnly);
    EXPECT_EQ(asked.first().ApplyID.size(), 36);
    const QList<ParamText> applications = client.net->paramsOf(deliverylist::kReturnBusiness, 1);
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(applications.first().text(), u"DataAction=1\r\nResultDataset=1\r\nPartID="_s + partId + u"\r\nApplyID="_s
                                               + asked.first().ApplyID + u"\r\nProblemDes=外壳破损\u000B漏油\r\nRtnNum=2\r\n"_s);
    EXPECT_EQ(client.ui.texts(), QStringList{u"退货申请已提交成功。"_s});
    ASSERT_EQ(chat.reminders.size(), 1);
    // Success also sends an after-sales reminder naming the company and the purchase row.
    EXPECT_EQ(chat.reminders.first(), (testsupport::ChatReminder{u"售后管理"_s, client.remote->CorpShortName() + u"提交了退货申请"_s,
                                                                  deliverypages::rowId(7, 1), 5, QString(), 1}));
    EXPECT_TRUE(reloadsAfter(counts));
}

// MsgID 1 means the quantity was refused: a message, no reminder, but the list still reloads.
TEST_F(DeliveryListReturn, RefusedApplicationSaysTheQuantityIsTooHighAndStillReloads)
{
    msg = u"1"_s;
    open();
    const qsizetype counts = sent(3).size();
    client.ui.messages.clear();
    applyForFirstPart();
    EXPECT_EQ(client.ui.texts(), QStringList{u"您申请的退货数量超出可退货数量，请刷新后再申请"_s});
    EXPECT_TRUE(chat.reminders.isEmpty());
    EXPECT_TRUE(reloadsAfter(counts));
}

// A dialog that was not submitted sends no application and causes no reload.
TEST_F(DeliveryListReturn, ACancelledDialogSendsNothing)
{
    confirm = false;
    open();
    const qsizetype counts = sent(3).size();
    applyForFirstPart();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(client.net->paramsOf(deliverylist::kReturnBusiness, 1).isEmpty());
    EXPECT_FALSE(reloadsAfter(counts));
}

// The gallery result's flag tells whether pictures were added; only then are a reminder and a
// reload expected.
TEST_F(DeliveryListForm, NotePicturesAndDetailsOpenTheirDialogs)
{
    QList<contracts::PictureGallery::Input> galleries;
    bool appended = false;
    client.registry.contracts.provide<contracts::PictureGallery>(
        [&](AppContext&, QWidget*, const contracts::PictureGallery::Input& in) {
            galleries.append(in);
            return std::optional<contracts::PictureGallery::Result>(contracts::PictureGallery::Result{appended});
        });
    QList<contracts::DeliveryNoteHeader::Input> headers;
    client.registry.contracts.provide<contracts::DeliveryNoteHeader>(
        [&](AppContext&, QWidget*, const contracts::DeliveryNoteHeader::Input& in) {
            headers.append(in);
            return std::optional<contracts::DeliveryNoteHeader::Result>(contracts::DeliveryNoteHeader::Result{});
        });
    open();
    kq::TkqBandButton* manage = note(1)->buttonByTag(u"ImgManage"_s);
    qsizetype counts = sent(3).size();
    manage->events.OnClick(manage);
    ASSERT_EQ(galleries.size(), 1);
    EXPECT_EQ(galleries.first().caption, u"发货单图片管理"_s);
    // The gallery opens on the note's id with the fixed image group for note pictures.
    EXPECT_EQ(galleries.first().DocID, deliverypages::noteId(2));
    EXPECT_EQ(galleries.first().ImageGroup, u"C660CCE5-7810-4476-B52E-3AEC52F07982"_s);
    EXPECT_TRUE(chat.reminders.isEmpty());
    EXPECT_FALSE(reloadsAfter(counts)) << "nothing added, nothing reloaded";

    appended = true;
    manage = note(1)->buttonByTag(u"ImgManage"_s);
    manage->events.OnClick(manage);
    ASSERT_EQ(chat.reminders.size(), 1);
    // The reminder names the note by its waybill number.
    EXPECT_EQ(chat.reminders.first(),
              (testsupport::ChatReminder{u"售后管理"_s,
                                         client.remote->CorpShortName() + u"为发货单【YD20260002】添加了新的单据图片"_s,
                                         deliverypages::noteId(2), 5, QString(), 1}));
    EXPECT_TRUE(reloadsAfter(counts));

    // The details link passes the third note's fields, address included, to the header dialog.
    kq::TkqDBLable* details = note(2)->labelByTag(u"DlvDetail"_s);
    details->events.OnClick(details);
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first().Fields.value(u"DocEntry"_s).toString(), deliverypages::noteId(3));
    EXPECT_EQ(headers.first().Fields.value(u"FrDocNum"_s).toString(), u"YD20260003"_s);
    EXPECT_EQ(headers.first().Fields.value(u"DlvAddr"_s).toString(), u"广东省广州市天河区中山大道西88号"_s);
    // The order table must not be left filtered after the dialog returns.
    EXPECT_FALSE(form->kbmtblOrder->filtered()) << "the notes are never filtered to open the dialog";
}

// A part picture reminder names both the note's waybill and the part.
TEST_F(DeliveryListForm, PartPicturesRemindOfTheNoteByItsWaybill)
{
    client.registry.contracts.provide<contracts::PictureGallery>(
        [](AppContext&, QWidget*, const contracts::PictureGallery::Input&) {
            return std::optional<contracts::PictureGallery::Result>(contracts::PictureGallery::Result{true});
        });
    open();
    kq::TkqDBLable* link = firstPart(1)->labelByTag(tag::PartImg);
    link->events.OnClick(link);
    ASSERT_EQ(chat.reminders.size(), 1);
    EXPECT_EQ(chat.reminders.first(),
              (testsupport::ChatReminder{
                  u"售后管理"_s, client.remote->CorpShortName() + u"为发货单【YD20260002】【前刹车片】添加了新的配件图片"_s,
                  deliverypages::noteId(2), 5, QString(), 1}));
}

// The shapes make note 1 carry two vehicles and pictures and note 2 be received, then layout and
// visible texts are checked with the further conditions hidden and shown.
TEST_F(DeliveryListForm, Screenshot)
{
    deliverypages::Note two;
    two.vehicles = 2;
    two.pictures = 2;
    shapes.insert(1, two);
    deliverypages::Note received;
    received.rcvMan = deliverypages::kReceiver;
    received.pchStats = deliverypages::code(kq::codes::pstReceived);
    received.canReturn = 2;
    shapes.insert(2, received);
    open();
    // The grid starts below the head panel in both states.
    EXPECT_GT(form->grid->y(), form->pnlHead->geometry().bottom());
    // The head's row holds every condition and command at its full size.
    for (QPushButton* b : {form->btnSearch, form->btnRefresh, form->btnClear})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"delivery_list"_s));
    // The head, the first of three pages and its ten notes; the first note has two vehicles, the second is received.
    using ::testing::IsSupersetOf;
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"我的发货单"_s, u"更多筛选条件"_s, u"配件名称："_s, u"车牌号码："_s, u"发货单状态："_s,
                              u"车辆称呼："_s, u"搜索"_s, u"刷新"_s, u"清空查询条件"_s, u"<<"_s, u"下一页>>"_s}));
    // Both pager buttons are enabled on the first of three pages.
    EXPECT_TRUE(testsupport::findButtonByText(form.get(), u"<<"_s)->isEnabled()) << "on the first page it says so";
    EXPECT_TRUE(testsupport::findButtonByText(form.get(), u"下一页>>"_s)->isEnabled());
    ASSERT_EQ(form->grid->masterBands().size(), 10);
    EXPECT_EQ(note(0)->labelByTag(tag::CarCount)->text(), u"合计车辆数：2"_s);
    EXPECT_EQ(note(1)->labelByTag(u"RcvManName"_s)->text(), u"签收人：李华"_s);
    form->lnkMoreClick();
    EXPECT_GT(form->grid->y(), form->pnlHead->geometry().bottom());
    EXPECT_GE(form->pnlMore->width(), form->pnlMore->minimumSizeHint().width());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"delivery_list_more"_s));
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"精简筛选条件"_s, u"货运单号："_s, u"录入时间："_s, u"至"_s, u"发货方式："_s,
                              u"货运网点："_s}));
}

// Before registration the key is unknown; afterwards its factory builds the list form, which also
// implements the delivery-list interface.
TEST(DeliveryListRegistration, TheMainWindowOpensTheListAsFunction25)
{
    testsupport::ScriptedClient client;
    EXPECT_FALSE(client.registry.listForms.has(QStringLiteral("Deliveries")));
    registerPurchasingForms(client.registry);
    ASSERT_TRUE(client.registry.listForms.has(QStringLiteral("Deliveries")));
    std::unique_ptr<QWidget> form(client.registry.listForms.find(QStringLiteral("Deliveries"))->make(client.context));
    auto* list = dynamic_cast<TFrmAccessoriesDelivery*>(form.get());
    ASSERT_TRUE(list);
    EXPECT_TRUE(dynamic_cast<forms::IDeliveryListForm*>(form.get()));
    EXPECT_EQ(list->ribbonDocumentName(), u"发货单管理"_s);
}

}  // namespace
