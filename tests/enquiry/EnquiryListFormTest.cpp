// The enquiry list form on a scripted server: the search lines it sends (and when), the list kinds, the pager's
// boundary messages, clearing the conditions while paging, a failed page chosen again, and what the cards of
// each kind of enquiry offer.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/EnquiryListRequests.h"
#include "forms/PagerBar.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "enquiry/uAccessoriesEnquiryLimitSetUP.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;
using namespace kq;

namespace {

// Key under which SetUp registers all three scripted actions: 3 answers the count, 4 the enquiry
// ids of one page, and 5 the details of those ids.
const QString kBusiness = enquirylist::kBusiness;

// Turns a code view into an owned QString, so that Doc defaults, table cells and the expected
// search lines compare as plain text.
QString listCode(QStringView id)
{
    return id.toString();
}

// The last twelve characters are the zero-padded number (7 gives "...000000000007"). details()
// reads them back with right(12).toInt() to find the matching Doc.
QString listEnquiryId(int n)
{
    return u"E0000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// One enquiry of the scripted list: its record status and processing status by number.
struct Doc {
    // An enquiry with no entry in docs gets this default through QHash::value: live, pending, and
    // no quotation.
    QString status = listCode(codes::recLive);
    QString inqStats = listCode(codes::pstPending);
    // Left empty unless a test sets it; the second kind in EachKindOfEnquiryOffersItsButtons sets
    // ssHasSolution and expects the 解决方案 button.
    QString subEqSt;
    // Id of another enquiry. The third kind links to enquiry 2 and expects 查看原单 on its card.
    QString lastLink;
    int effectiveQuote = -1;  // -1: no quotation; else IsEftv of its one quotation
};

// Each test runs against a fresh scripted client. Tests change documents, failPageIds or docs to
// steer what the handlers answer, since the handlers read these fields at call time.
class EnquiryListForm : public ::testing::Test {
protected:
    // Logs in first, then registers the handlers, so every request the form sends afterwards hits
    // the script.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // The count reads documents when the call arrives. AnEmptyResultSaysSo sets it to 0 after
        // open, so only the next search sees an empty list.
        client.net->on(kBusiness, 3, [this](const remote::RpcCall&) {
            return ScriptedTransport::withTables({ScriptedTransport::table({u"count:i"_s}, {{qint64(documents)}})});
        });
        // Action 4 fails exactly once after failPageIds is set and then clears it, so choosing the
        // same page again succeeds.
        client.net->on(kBusiness, 4, [this](const remote::RpcCall& call) {
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            if (failPageIds) {
                failPageIds = false;
                return ScriptedTransport::errorText(u"数据库忙"_s);
            }
            QList<QList<rpc::Value>> rows;
            // The page holds numbers max-top+1 to max: TopNum=10 with MaxNum=20 gives 11..20, the
            // second page of the default 20. CarType alternates with n % 2.
            const int top = p.value(u"TopNum").toInt(), max = p.value(u"MaxNum").toInt();
            for (int n = max - top + 1; n <= max; ++n)
                rows.append({listEnquiryId(n), u"C0000000-0000-4000-8000-000000000001"_s, qint64(n % 2), u"LY0100001"_s});
            return ScriptedTransport::withTables(
                {ScriptedTransport::table({u"DocEntry"_s, u"KQOwnID"_s, u"CarType:i"_s, u"CarID"_s}, rows)});
        });
        // Details are built from docs, so the cards follow whatever kinds the test inserted before
        // open.
        client.net->on(kBusiness, 5, [this](const remote::RpcCall& call) { return details(call); });
    }

    // Walks IqryDocEntry1, IqryDocEntry2, … until one is missing. Each id yields one head and one
    // part, plus one quotation only when effectiveQuote is at least 0.
    remote::RpcOutcome details(const remote::RpcCall& call)
    {
        const ParamText p = ParamText::fromText(call.params.text(u"Params"));
        QList<QList<rpc::Value>> heads, parts, quotes;
        for (int i = 1; p.contains(u"IqryDocEntry%1"_s.arg(i)); ++i) {
            const QString id = p.value(u"IqryDocEntry%1"_s.arg(i));
            // A missing number yields a default Doc, so the twenty unnamed enquiries of most tests
            // read as live and pending.
            const Doc d = docs.value(id.right(12).toInt());
            heads.append({id, u"XJ%1"_s.arg(i), d.status, d.inqStats, d.subEqSt, d.lastLink, listCode(codes::invVat),
                          qint64(0), u"张先生"_s, u"沪A3K521"_s, u"LSVAM4187C2184750"_s, qint64(0), u"朗行"_s, u"李华"_s});
            // The part's id "P<i>" is the key that the quotation row below points back to.
            parts.append({u"P%1"_s.arg(i), id, qint64(1), u"前刹车片"_s, qint64(0), d.inqStats, u""_s, u""_s});
            if (d.effectiveQuote >= 0)
                quotes.append({u"Q%1"_s.arg(i), u"P%1"_s.arg(i), id, u"申城汽配城"_s, u"王强"_s, rpc::Value(Money::fromInteger(268)),
                               qint64(d.effectiveQuote), qint64(0)});
        }
        // Six tables in a fixed order: heads, parts, quotations, configuration, car image counts
        // and part image counts. The last three are always empty here.
        return ScriptedTransport::withTables(
            {ScriptedTransport::table({u"DocEntry"_s, u"DocNum"_s, u"Status"_s, u"InqStats"_s, u"SubEqSt"_s, u"LastLkID"_s,
                                       u"BillType"_s, u"InputKind:i"_s, u"KQOwnName"_s, u"PlateNum"_s, u"VIN"_s,
                                       u"CarTpOrg:i"_s, u"CarTypeName"_s, u"CreManName"_s},
                                      heads),
             ScriptedTransport::table({u"DocEntry"_s, u"InquiryID"_s, u"SerialNo:i"_s, u"PartName"_s, u"PartType:i"_s,
                                       u"InqStats"_s, u"CstPartNO"_s, u"BrkReson"_s},
                                      parts),
             ScriptedTransport::table({u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s, u"SupplyName"_s, u"CreManName"_s,
                                       u"Price:c"_s, u"IsEftv:i"_s, u"OdStat:i"_s},
                                      quotes),
             ScriptedTransport::table({u"DocEntry"_s, u"Name"_s, u"CfgValue"_s}, {}),
             ScriptedTransport::table({u"DocID"_s, u"CarImgNum:i"_s}, {}),
             ScriptedTransport::table({u"DocID"_s, u"PartImgNum:i"_s}, {})});
    }

    // Waits until a count has been sent and the pager has stopped loading, so the first page is on
    // screen before the test acts.
    void open()
    {
        form = std::make_unique<TFrmAccessoriesEnquiry>(client.context);
        form->resize(1100, 800);
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return !client.net->paramsOf(kBusiness, 3).isEmpty()
                                                      && !form->pager->isLoading(); }));
    }

    // Needs at least one recorded call of that action, since it takes the last one.
    ParamText lastOf(int action) const { return client.net->paramsOf(kBusiness, action).last(); }

    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmAccessoriesEnquiry> form;
    // Twenty enquiries fill two pages of ten.
    int documents = 20;
    bool failPageIds = false;
    // Keyed by the number at the end of the enquiry id.
    QHash<int, Doc> docs;
};

TEST_F(EnquiryListForm, SearchSendsItsLinesInOrderAndTheSecondRowOnlyWhileShown)
{
    open();
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocKind=0\r\nInqStats=\r\nResultDataset=1\r\n"_s);
    form->edtPartName->setText(u"刹车片"_s);
    form->edtPlateNum->setText(u"沪A"_s);
    form->chkPch->setChecked(true);
    form->cbbStatus->setCurrentIndex(2);  // 报价中
    form->edtDocNum->setText(u"XJ26"_s);  // the second row is hidden: not sent
    form->btnSearch->click();
    // SearchPPCount is 3 for the three filled conditions: part name, plate and tick. The hidden
    // document number is neither sent nor counted.
    EXPECT_EQ(lastOf(3).text(), u"DataAction=3\r\nDocKind=0\r\nInqStats="_s + listCode(codes::pstPending)
                                    + u"\r\nPartName=刹车片\r\nPlateNum=沪A\r\nPchCheck=1\r\nSearchPPCount=3\r\n"
                                      u"ResultDataset=1\r\n"_s);
    // The page carries the tick once, and the count's lines.
    const ParamText page = lastOf(4);
    // The tick must appear once in the page request, not once from the page and once more from the
    // stored count conditions.
    EXPECT_EQ(page.text().count(u"PchCheck"_s), 1);
    EXPECT_EQ(page.value(u"PlateNum"), u"沪A"_s);
    EXPECT_EQ(lastOf(5).value(u"IsCanLookPrice"), u"1"_s);

    form->lnkMoreClick();
    EXPECT_EQ(form->lnkMore->text(), u"精简筛选条件"_s);
    form->chkFrom->setChecked(true);
    form->dtpFrom->setDate(QDate(2026, 12, 1));
    form->btnSearch->click();
    const ParamText more = lastOf(3);
    EXPECT_EQ(more.value(u"DocNum"), u"XJ26"_s);
    EXPECT_EQ(more.value(u"CredateF"), u"2026-12-01"_s);
    // Only the start date is ticked, so no end-date line goes out.
    EXPECT_FALSE(more.contains(u"CredateE"));
    // Five: the three earlier conditions plus the document number and the start date from the now
    // visible second row.
    EXPECT_EQ(more.value(u"SearchPPCount"), u"5"_s);
    form->lnkMoreClick();
    EXPECT_EQ(form->lnkMore->text(), u"更多筛选条件"_s);
}

TEST_F(EnquiryListForm, AnEmptyResultSaysSo)
{
    open();
    documents = 0;
    form->edtPartName->setText(u"变速箱"_s);
    form->btnSearch->click();
    EXPECT_EQ(client.ui.lastText(), u"很抱歉，没有找到符合条件的询价单。"_s);
    EXPECT_TRUE(form->grid->isHidden());
    EXPECT_TRUE(form->pagerBar->isHidden());
    EXPECT_FALSE(form->btnNext->isEnabled());
    EXPECT_FALSE(form->btnPrior->isEnabled());
    // The only page request is the one from open. The empty count must not be followed by another.
    EXPECT_TRUE(client.net->paramsOf(kBusiness, 4).size() == 1) << "a page was asked for an empty list";
}

TEST_F(EnquiryListForm, ClearingTheConditionsKeepsThePagesOfTheLastCount)
{
    open();
    form->edtPlateNum->setText(u"沪A"_s);
    form->btnSearch->click();
    // Clears the fields but not the conditions stored with the last count.
    form->btnClearClick();
    EXPECT_TRUE(form->edtPlateNum->text().isEmpty());
    // The next page is still the filtered list's.
    form->btnNext->click();
    ASSERT_EQ(form->pager->currentPage(), 2);
    EXPECT_EQ(lastOf(4).value(u"PlateNum"), u"沪A"_s);
    // One condition, the plate, was counted in the search before clearing.
    EXPECT_EQ(lastOf(4).value(u"SearchPPCount"), u"1"_s);
    // A new count goes without it.
    form->btnSearch->click();
    EXPECT_FALSE(lastOf(3).contains(u"PlateNum"));
    EXPECT_FALSE(lastOf(3).contains(u"SearchPPCount"));
}

TEST_F(EnquiryListForm, PagerRefusesPastTheEndsAndAFailedPageCanBeChosenAgain)
{
    open();
    client.ui.messages.clear();
    form->pagerBar->btnFirst()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了"_s);
    form->btnPrior->click();
    // Both the first-page button and the prior button refused, each with its own message.
    EXPECT_EQ(client.ui.messages.size(), 2);
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了"_s);

    failPageIds = true;
    form->pagerBar->btnLast()->click();
    // The failed load leaves no current page and no cards, while the selector keeps its choice.
    EXPECT_EQ(form->pager->currentPage(), 0);
    EXPECT_TRUE(form->grid->masterBands().isEmpty());
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
    // The selector still shows page 2; choosing it again loads it.
    EXPECT_EQ(form->pagerBar->cbbPage()->currentIndex(), 1);
    // activated is emitted even when the index does not change, which is how a user choosing the
    // same entry again is modelled.
    emit form->pagerBar->cbbPage()->activated(1);
    EXPECT_EQ(form->pager->currentPage(), 2);
    EXPECT_EQ(form->grid->masterBands().size(), 10);
    form->pagerBar->btnNext()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是尾页了"_s);
}

TEST_F(EnquiryListForm, TheVoidedListHidesWhatDoesNotApply)
{
    open();
    // Ticked before the switch, so the tick must survive being hidden.
    form->chkPch->setChecked(true);
    form->showVoidedList();
    EXPECT_EQ(form->lblTitle->text(), u"已作废询价单"_s);
    EXPECT_TRUE(form->chkPch->isHidden());
    ASSERT_EQ(form->cbbStatus->count(), 1);
    EXPECT_EQ(form->cbbStatus->itemText(0), u"已作废"_s);
    // The hidden tick still applies, once.
    EXPECT_EQ(lastOf(3).value(u"DocKind"), u"1"_s);
    EXPECT_EQ(lastOf(3).text().count(u"PchCheck=1"_s), 1);
    EXPECT_EQ(lastOf(4).text().count(u"PchCheck=1"_s), 1);
    form->showOwnList();
    EXPECT_FALSE(form->chkPch->isHidden());
    EXPECT_EQ(form->cbbStatus->count(), 5);
    EXPECT_EQ(form->lblTitle->text(), u"我的询价单"_s);
}

TEST_F(EnquiryListForm, EachKindOfEnquiryOffersItsButtons)
{
    // Four enquiries fit on one page, one card per kind.
    documents = 4;
    docs.insert(1, Doc{listCode(codes::recDraft), listCode(codes::pstNotSubmitted), {}, {}, -1});
    docs.insert(2, Doc{listCode(codes::recLive), listCode(codes::pstPending), listCode(codes::ssHasSolution), {}, 1});
    docs.insert(3, Doc{listCode(codes::recLive), listCode(codes::pstConfirmed), {}, listEnquiryId(2), 0});
    docs.insert(4, Doc{listCode(codes::recLive), listCode(codes::pstConfirmed), {}, {}, 1});
    open();
    ASSERT_EQ(form->grid->masterBands().size(), 4);
    // Captions of the buttons visible on the nth card, in the card's own order.
    auto shown = [&](int n) {
        QStringList out;
        TkqBand* b = form->grid->masterBands().at(n - 1);
        for (TkqBandButton* button : b->buttons())
            if (button->isVisibleTo(b))
                out << button->text();
        return out;
    };
    EXPECT_EQ(shown(1), (QStringList{u"车型图片管理"_s, u"查看车型信息"_s, u"更换车辆"_s, u"添加配件"_s, u"提交询价单"_s,
                                     u"打印询价单"_s, u"作废询价单"_s}));
    EXPECT_EQ(shown(2), (QStringList{u"车型图片管理"_s, u"查看车型信息"_s, u"解决方案"_s, u"批量采购"_s, u"打印询价单"_s}));
    EXPECT_EQ(shown(3), (QStringList{u"车型图片管理"_s, u"查看车型信息"_s, u"查看原单"_s, u"复制询价单"_s, u"打印询价单"_s}));
    EXPECT_EQ(shown(4), (QStringList{u"车型图片管理"_s, u"查看车型信息"_s, u"复制询价单"_s, u"批量采购"_s, u"打印询价单"_s}));
    // Visible buttons follow one another from the left without gaps.
    TkqBand* b = form->grid->masterBands().at(1);
    // -1 marks that no visible button has been seen yet, so the first one sets the start without a
    // check.
    int left = -1;
    for (TkqBandButton* button : b->buttons()) {
        // The CloseDoc button is left out of the row check.
        if (!button->isVisibleTo(b) || button->tags.ConstUserData1 == u"CloseDoc"_s)
            continue;
        if (left >= 0) {
            EXPECT_EQ(button->x(), left) << button->text().toStdString();
        }
        // Each following button must start one pixel after the previous one's right edge.
        left = button->x() + button->width() + 1;
    }
    // An expired quotation cannot go to the cart.
    TkqBand* quote = form->grid->masterBands().at(2)->subBands().first()->subBands().first();
    TkqBandButton* cart = quote->buttonByTag(u"ShorCart"_s);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->text(), u"报价已失效"_s);
    EXPECT_FALSE(cart->isEnabled());
}

TEST_F(EnquiryListForm, CardsFilledAgainWithAnotherPageLookAsNewOnes)
{
    // The first page's kinds of enquiry come again on the second page in the other order, with a quotation more or
    // less, so that every card of the second page is filled over a card of another kind.
    const QList<Doc> kinds{Doc{listCode(codes::recDraft), listCode(codes::pstNotSubmitted), {}, {}, -1},
                           Doc{listCode(codes::recLive), listCode(codes::pstPending), listCode(codes::ssHasSolution), {}, 1},
                           Doc{listCode(codes::recLive), listCode(codes::pstConfirmed), {}, listEnquiryId(2), 0},
                           Doc{listCode(codes::recLive), listCode(codes::pstConfirmed), {}, {}, 1}};
    for (int i = 0; i < 4; ++i) {
        docs.insert(i + 1, kinds.at(i));
        // documents / 2 is 10, so enquiries 11 to 14 take the kinds in reverse. Enquiry 11, the
        // first card of page 2, gets enquiry 4's kind.
        docs.insert(documents / 2 + i + 1, kinds.at(3 - i));
    }
    open();
    // The test relies on band reuse being on by default.
    ASSERT_TRUE(form->grid->ReuseBands);
    const auto toPage = [&](QPushButton* button, int page) {
        button->click();
        ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == page && !form->pager->isLoading(); }));
        // Deletes deferred bands now, so the QPointer and the grab see the grid as it finally is.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QImage first = form->grab().toImage();
    // A QPointer becomes null once its band is deleted, so comparing it afterwards tells reuse
    // from recreation.
    const QPointer<TkqBand> firstCard(form->grid->firstBand());
    toPage(form->btnNext, 2);
    // Same object: the card of page 1 was filled again rather than replaced.
    ASSERT_EQ(form->grid->firstBand(), firstCard.data());
    const QImage second = form->grab().toImage();
    testsupport::saveScreenshot(form.get(), u"enquiry_list_page2_reused"_s);
    toPage(form->btnPrior, 1);
    // Filled back with page 1, the cards must match the first screenshot pixel for pixel.
    EXPECT_EQ(form->grab().toImage(), first);
    // Made anew, the second page looks the same.
    form->grid->ReuseBands = false;
    toPage(form->btnNext, 2);
    EXPECT_NE(form->grid->firstBand(), firstCard.data());
    EXPECT_EQ(form->grab().toImage(), second);
}

TEST(EnquiryConditionsDialog, OffersItsDefaultsAndKeepsNothing)
{
    testsupport::ScriptedClient client;
    TFrmAccessoriesEnquiryLimitSetUP dialog(client.context);
    EXPECT_EQ(dialog.windowTitle(), u"车型询价单 限定条件设定"_s);
    EXPECT_EQ(dialog.size(), QSize(682, 458));
    EXPECT_EQ(dialog.cbbSettlement->currentText(), u"现金"_s);
    EXPECT_EQ(dialog.cbbLogistics->currentText(), u"快递"_s);
    EXPECT_EQ(dialog.cbbLogistics->count(), 4);
    EXPECT_TRUE(dialog.rbUnlimited->isChecked());
    EXPECT_EQ(dialog.speTime->minimum(), 1);
    EXPECT_EQ(dialog.speTime->value(), 1);
    EXPECT_EQ(dialog.cbbUnit->itemText(2), u"天"_s);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting the dialog leaves the scripted transport untouched.
    EXPECT_TRUE(client.net->sent.isEmpty());
}

}  // namespace
