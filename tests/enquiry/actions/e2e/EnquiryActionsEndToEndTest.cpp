// The enquiry list's actions against the real server with the demo workshop, through the forms the subsystems
// register: a draft voided (and found in the voided list), a confirmed enquiry copied through the wizard, the
// platform's solution accepted, a remark added to a quoting part and seen in its log, a quoted part's details,
// two quoted parts bought together into the cart, and the printed enquiry. Screenshots of the list, the cart, the
// part's details and the print.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/EnquiryPrint.h"
#include "enquiry/EnquiryRegistration.h"
#include "enquiry/batch/BatchPartsModel.h"
#include "enquiry/batch/uBatchPrice.h"
#include "enquiry/batch/uEnquiryBatchPch.h"
#include "enquiry/solutions/uEnquirySolution.h"
#include "controls/design/kqDesign.Design.h"
#include "enquiry/lines/uPartConfirm.h"
#include "enquiry/lines/uPartDescLog.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "enquiry/wizard/uEnquiryGuideResult.h"
#include "platform/core/MemTable.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/cart/uShopCart.h"
#include "remote/BusinessCall.h"
#include "remote/uApplicationDatabase.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kq::TkqBand;

namespace {

// The demo workshop's enquiry ids put the number, zero-padded to twelve digits, after a fixed
// prefix; demoEnquiry(2) ends in 000000000002.
QString demoEnquiry(int n)
{
    return u"E1A70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
// Line ids pad the enquiry number to eight digits and the line number to four; demoLine(2, 1) ends
// in 000000020001.
QString demoLine(int n, int line)
{
    return u"E1A70001-0000-4000-8000-%1%2"_s.arg(n, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
// Quotation ids follow the same twelve-digit pattern under their own prefix.
QString demoQuote(int n)
{
    return u"E1A70005-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Status codes compared with what the database holds after an action.
const QString kVoided = kq::codes::recVoided;
const QString kPending = kq::codes::pstPending;

class EnquiryActionsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Logs into the demo workshop; on failure the last message shown is printed.
        ASSERT_TRUE(client.start(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword))
            << client.ui.lastText().toStdString();
        ASSERT_TRUE(client.database().GetCurrentUserRights());
        // Registering both subsystems' forms makes the actions open the real wizard, log,
        // solution, batch, price, details and cart dialogs.
        registerEnquiryForms(client.registry);
        registerPurchasingForms(client.registry);
        // Every dialog the client runs goes through drive(), which acts as the user and returns
        // the dialog's result.
        client.ui.dialogHandler = [this](QDialog* d) { return drive(d); };
    }

    // What the user does in the dialogs the actions open.
    int drive(QDialog* d)
    {
        // In the wizard: next, then OK. It keeps the target entry and the messages shown so far,
        // and closes the success page only if it was reached.
        if (auto* w = qobject_cast<TFrmEnquiryGuide*>(d)) {
            w->show();
            w->cxtbsht_4->btnNext->click();
            w->cxtbsht_5->btnOK->click();
            copied = w->document().targetDocEntry();
            wizardTexts = client.ui.texts();
            if (w->currentPage() == guide::Page::Success)
                w->cxtbsht_8->btnOK->click();
            return w->result();
        }
        // Each time the log opens, it records its row count and every cell's text.
        if (auto* log = qobject_cast<TfrmPartDescLog*>(d)) {
            log->show();
            logRows.append(log->grdLog->model()->rowCount());
            logTexts.clear();
            for (int r = 0; r < log->grdLog->model()->rowCount(); ++r)
                for (int c = 0; c < log->grdLog->model()->columnCount(); ++c)
                    logTexts << log->grdLog->model()->index(r, c).data().toString();
            // Add is clicked twice, before and after the text is set. The remark is then cleared,
            // so later openings only read the log.
            if (!remark.isEmpty() && log->btnAdd->isEnabled()) {
                QTest::mouseClick(log->btnAdd, Qt::LeftButton);
                log->mmoRemark->setPlainText(remark);
                QTest::mouseClick(log->btnAdd, Qt::LeftButton);
                remark.clear();
            }
            QTest::mouseClick(log->btnClose, Qt::LeftButton);
            return log->result();
        }
        if (auto* review = qobject_cast<TFrmEnquirySolution*>(d)) {
            review->show();
            // The accept asks for confirmation, which this Yes answers.
            client.ui.answers = {ui::Yes};
            review->acceptButton()->click();
            return review->result();
        }
        if (auto* batch = qobject_cast<TFrmEnquiryBatchPch*>(d))
            return buy(*batch);
        if (auto* prices = qobject_cast<TFrmBatchPrice*>(d)) {
            // The cheaper of the brake pads' two quotations.
            for (int r = 0; r < prices->kbmtblTempPrice.recordCount(); ++r)
                if (prices->kbmtblTempPrice.value(r, u"DatarowID").toString() == demoQuote(2))
                    prices->grid()->setCurrentIndex(prices->grid()->model()->index(r, 0));
            testsupport::findChild<QPushButton>(prices, u"btnOK"_s)->click();
            return prices->result();
        }
        // For the details dialog, it records the title, quality and quantity captions and whether
        // OK is hidden, then closes it with Rejected.
        if (auto* details = qobject_cast<TFrmPartConfirm*>(d)) {
            details->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(details));
            detailCaptions = {details->windowTitle(), details->pzBtn->text(), details->slBtn->text()};
            detailOkHidden = details->btnOK->isHidden();
            testsupport::saveScreenshot(details, u"enquiry-actions-e2e-4-part-details"_s);
            return int(QDialog::Rejected);
        }
        // The cart is photographed, then left with "continue shopping", so nothing more opens.
        if (auto* cart = qobject_cast<TFrmShopCart*>(d)) {
            cart->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(cart));
            cartShown = testsupport::saveScreenshot(cart, u"enquiry-actions-e2e-3-cart"_s);
            return int(forms::IShopCartForm::kContinueShopping);
        }
        // Any other dialog is rejected.
        return int(QDialog::Rejected);
    }

    // Ticks the brake pads (at the cheaper price) and the brake discs, two and three of them, and sends them.
    int buy(TFrmEnquiryBatchPch& batch)
    {
        batch.show();
        QAbstractItemModel* m = batch.grid()->model();
        const int pads = batch.kbmtblPart.findRow({u"DocEntry"_s}, {demoLine(2, 1)});
        const int discs = batch.kbmtblPart.findRow({u"DocEntry"_s}, {demoLine(2, 2)});
        // If either line is missing, the dialog is rejected, so the cart-count checks fail rather
        // than this code.
        if (pads < 0 || discs < 0)
            return int(QDialog::Rejected);
        // Choosing a price opens TFrmBatchPrice, which drive() handles by picking demoQuote(2).
        batch.choosePrice(pads);
        for (int row : {pads, discs})
            m->setData(m->index(row, batchpurchase::ColSele), Qt::Checked, Qt::CheckStateRole);
        m->setData(m->index(pads, batchpurchase::ColNum), 2);
        m->setData(m->index(discs, batchpurchase::ColNum), 3);
        client.ui.answers = {ui::Yes};  // see the cart
        batch.addCartButton()->click();
        return batch.result();
    }

    void open()
    {
        form = std::make_unique<TFrmAccessoriesEnquiry>(client.context);
        form->resize(1100, 860);
        form->show();
        // Waits until the first page has loaded; on a timeout it prints the last message.
        ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1 && !form->pager->isLoading(); }))
            << client.ui.lastText().toStdString();
    }

    // Waits for the reload an action started.
    void reloaded()
    {
        // A reload runs through tmr2 and then the pager, so both must be idle.
        ASSERT_TRUE(testsupport::waitFor([&] { return !form->tmr2->isActive() && !form->pager->isLoading(); }));
    }

    // Returns nullptr when the enquiry is not listed, which the tests use to check that a card is
    // gone.
    TkqBand* enquiry(const QString& id) const
    {
        for (TkqBand* b : form->grid->masterBands())
            if (b->DataRecordGuid == id)
                return b;
        return nullptr;
    }

    // Reads one value straight from the server's database, bypassing the client.
    QVariant stored(const QString& sql, const QVariantList& values) { return client.srv.scalar(sql, values); }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmAccessoriesEnquiry> form;
    // The target entry the wizard reached; it stays empty if the copy never got that far.
    QString copied;
    QStringList wizardTexts;
    // Set before a double-click to have drive() add it; cleared once added.
    QString remark;
    // The log's row count, once per opening.
    QList<int> logRows;
    QStringList logTexts;
    bool cartShown = false;
    QStringList detailCaptions;
    bool detailOkHidden = false;
};

TEST_F(EnquiryActionsEndToEnd, ADraftIsVoidedAndAConfirmedEnquiryCopied)
{
    open();
    const QString draft = demoEnquiry(1);
    TkqBand* card = enquiry(draft);
    ASSERT_TRUE(card);
    card->buttonByTag(u"CloseDoc"_s)->click();
    // At least the question and the success message.
    ASSERT_GE(client.ui.messages.size(), 2);
    EXPECT_TRUE(client.ui.messages.first().text.startsWith(u"您确定要作废单号为:"_s));
    EXPECT_EQ(client.ui.lastText(), u"此单已作废，如需查看，请点击“已作废询价单”"_s);
    // The server marks the draft as voided in OIDD.
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {draft}).toString(), kVoided);
    reloaded();
    EXPECT_FALSE(enquiry(draft)) << "the own list no longer shows it";
    form->showVoidedList();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    EXPECT_TRUE(enquiry(draft)) << "the voided list does";

    // Back to the own list, where the confirmed enquiry to copy is.
    form->showOwnList();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));

    // The copy runs through the wizard, which reads the source's vehicle from the register, and ends as a new
    // submitted enquiry with the source's parts.
    const QString source = demoEnquiry(4);
    client.ui.clear();
    client.ui.answers = {ui::No, ui::No};  // no pictures to copy
    TkqBand* confirmed = enquiry(source);
    ASSERT_TRUE(confirmed);
    confirmed->buttonByTag(u"CopyDoc"_s)->click();
    // On failure, prints the messages the wizard showed.
    ASSERT_FALSE(copied.isEmpty()) << wizardTexts.join(u'/').toStdString();
    EXPECT_NE(copied, source);
    EXPECT_EQ(stored(u"SELECT InqStats FROM OIDD WHERE DocEntry = ?"_s, {copied}).toString(), kPending)
        << wizardTexts.join(u'/').toStdString();
    // The copy holds the source's three parts, not counting deleted ones.
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ? AND Status <> ?"_s,
                               {copied, kq::codes::recDeleted}),
              3);
    reloaded();
    ASSERT_TRUE(enquiry(copied)) << "the list shows the copy";
    // A submitted copy offers Print on its card.
    EXPECT_EQ(enquiry(copied)->buttonByTag(u"Print"_s)->isVisibleTo(enquiry(copied)), true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"enquiry-actions-e2e-1-copied"_s));
}

TEST_F(EnquiryActionsEndToEnd, AcceptingTheSolutionReplacesTheEnquiryInTheList)
{
    open();
    const QString pending = demoEnquiry(3);
    TkqBand* card = enquiry(pending);
    ASSERT_TRUE(card);
    ASSERT_EQ(card->buttonByTag(u"Solution"_s)->text(), u"解决方案"_s);
    card->buttonByTag(u"Solution"_s)->click();
    // The new enquiry is found by its link to the pending one. demoEnquiry(6) is left out of the
    // match, so only an enquiry made now counts.
    const QString made = stored(u"SELECT DocEntry FROM OIDD WHERE LastLkID = ? AND DocEntry <> ?"_s,
                                {pending, demoEnquiry(6)})
                             .toString();
    ASSERT_FALSE(made.isEmpty()) << client.ui.texts().join(u'/').toStdString();
    // The enquiry the solution replaced is voided.
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {pending}).toString(), kVoided);
    reloaded();
    EXPECT_FALSE(enquiry(pending));
    TkqBand* replacement = enquiry(made);
    ASSERT_TRUE(replacement) << "the enquiry made from the solution is listed";
    // The replacement shows 查看原单, as it carries the link.
    EXPECT_EQ(replacement->buttonByTag(u"Solution"_s)->text(), u"查看原单"_s);
}

TEST_F(EnquiryActionsEndToEnd, TwoQuotedPartsAreBoughtTogetherIntoTheCart)
{
    open();
    // The cart line count before buying, since the demo data may already hold lines.
    const int cartLines = client.srv.count(u"OSCL"_s);
    TkqBand* card = enquiry(demoEnquiry(2));
    ASSERT_TRUE(card);
    card->buttonByTag(u"BatchPch"_s)->click();
    EXPECT_TRUE(cartShown) << "the cart opens after the purchase: " << client.ui.texts().join(u'/').toStdString();
    // The batch purchase leaves the enquiry list without a reload.
    EXPECT_FALSE(form->tmr2->isActive()) << "the list does not reload";

    // Exactly two new lines, each tied to its quotation, quantity and enquiry line.
    EXPECT_EQ(client.srv.count(u"OSCL"_s), cartLines + 2);
    EXPECT_EQ(client.srv.count(u"OSCL"_s, u"InqPrcID = ? AND Num = 2 AND InqPartID = ?"_s, {demoQuote(2), demoLine(2, 1)}),
              1);
    EXPECT_EQ(client.srv.count(u"OSCL"_s, u"InqPrcID = ? AND Num = 3 AND InqPartID = ?"_s, {demoQuote(3), demoLine(2, 2)}),
              1);
    // The cart's amounts are the quoted prices times the quantities: 185.50 x 2 and 420.00 x 3.
    const remote::BusinessReply cart = remote::callBusiness(
        *client.remote, u"GetShopCart"_s, ParamText().add(u"DataAction"_s, 2).add(u"IsEftv"_s, 1).setResultDataset(true));
    ASSERT_TRUE(cart.ok()) << cart.detail.toStdString();
    const rpc::Table lines = cart.dataset(1);
    QStringList amounts;
    for (const auto& row : lines.rows) {
        const QString price = row.at(lines.fieldIndex(u"InqPrcID")).toText();
        if (price == demoQuote(2) || price == demoQuote(3))
            amounts << price.right(1) + u'=' + row.at(lines.fieldIndex(u"MoneyC")).currency().toFixed(2);
    }
    amounts.sort();
    EXPECT_EQ(amounts, (QStringList{u"2=371.00"_s, u"3=1260.00"_s}));
}

TEST_F(EnquiryActionsEndToEnd, ARemarkAddedFromThePartCardShowsInItsLog)
{
    open();
    const QString line = demoLine(2, 1);
    TkqBand* card = enquiry(demoEnquiry(2));
    ASSERT_TRUE(card);
    TkqBand* part = nullptr;
    for (TkqBand* p : card->subBands())
        if (p->UserData1 == line)
            part = p;
    ASSERT_TRUE(part);
    kq::TkqDBLable* config = part->labelByTag(u"Config"_s);
    ASSERT_TRUE(config);
    // The remark holds a line break, which must survive into the stored row.
    remark = u"请报原厂件\n本周内到货"_s;
    config->doubleClicked();
    ASSERT_EQ(logRows.size(), 1);
    // Exactly one stored row with the same text, line break included.
    EXPECT_EQ(client.srv.count(u"LineRemarks"_s, u"LineID = ? AND Remark = ?"_s, {line, u"请报原厂件\n本周内到货"_s}), 1);
    reloaded();

    // Opened again from the reloaded card, the log lists it.
    card = enquiry(demoEnquiry(2));
    ASSERT_TRUE(card);
    // After the reload, the card is looked up again and its first sub-band must be the same line.
    part = card->subBands().first();
    ASSERT_EQ(part->UserData1, line);
    part->labelByTag(u"Config"_s)->doubleClicked();
    ASSERT_EQ(logRows.size(), 2);
    // The second opening lists one row more than the first.
    EXPECT_EQ(logRows[1], logRows[0] + 1);
    EXPECT_TRUE(logTexts.join(u'|').contains(u"请报原厂件"_s)) << logTexts.join(u'|').toStdString();
}

TEST_F(EnquiryActionsEndToEnd, APartsDetailsShowItsQualityAndQuantityToConfirm)
{
    open();
    TkqBand* card = enquiry(demoEnquiry(4));
    ASSERT_TRUE(card);
    TkqBand* part = card->subBands().first();
    ASSERT_EQ(part->UserData1, demoLine(4, 1));
    part->buttonByTag(u"PartDetail"_s)->click();
    ASSERT_EQ(detailCaptions.size(), 3) << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(detailCaptions.mid(1), (QStringList{u"新件"_s, u"数量(2)"_s}));
    EXPECT_TRUE(detailOkHidden) << "opened to view only";
    // Viewing details starts no reload.
    EXPECT_FALSE(form->tmr2->isActive());
}

TEST_F(EnquiryActionsEndToEnd, ThePrintShowsTheEnquiryAndItsParts)
{
    open();
    TkqBand* card = enquiry(demoEnquiry(2));
    ASSERT_TRUE(card);
    card->buttonByTag(u"Print"_s)->click();
    ASSERT_EQ(client.ui.previews.size(), 1) << client.ui.lastText().toStdString();
    // The document number is read from the database, and the page must show it.
    const QString docNum = stored(u"SELECT DocNum FROM OIDD WHERE DocEntry = ?"_s, {demoEnquiry(2)}).toString();
    const QString page = client.ui.previews.first().second;
    EXPECT_TRUE(page.contains(u"询价单号："_s + docNum));
    EXPECT_TRUE(page.contains(u"左前门饰板卡扣"_s));
    EXPECT_TRUE(page.contains(u"LFV2A21K8E3061942"_s));

    // The same page as the preview lays it out.
    const QString html = enquiryprint::render(enquiryprint::defaultTemplate(),
                                              {docNum, u"青驰 Q5 2014款 1.4T 自动"_s,
                                               u"LFV2A21K8E3061942"_s, u"示范汽修厂"_s},
                                              enquiryprint::partRows(*form->kbmtblPart, demoEnquiry(2)));
    QTextBrowser view;
    std::unique_ptr<QTextDocument> doc = enquiryprint::document(html);
    // Parenting the document to the view before setDocument() makes the view own it, so release()
    // leaks nothing.
    doc->setParent(&view);
    view.setDocument(doc.release());
    view.resize(794, 560);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(testsupport::saveScreenshot(&view, u"enquiry-actions-e2e-2-print"_s));
}

}  // namespace
