// The enquiry list's actions against the real server with the demo workshop, through the forms the subsystems
// register: a draft voided (and found in the voided list), a confirmed enquiry copied through the wizard, a remark
// added to a quoting part and seen in its log, and the printed enquiry. Screenshots of the list and the print.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/EnquiryPrint.h"
#include "enquiry/EnquiryRegistration.h"
#include "enquiry/lines/uPartDescLog.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "enquiry/wizard/uEnquiryGuideResult.h"
#include "platform/core/MemTable.h"
#include "server/areas/CarModels.h"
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

QString demoEnquiry(int n)
{
    return u"E1A70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString demoLine(int n, int line)
{
    return u"E1A70001-0000-4000-8000-%1%2"_s.arg(n, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

const QString kVoided = QString::fromUtf16(kq::codes::recVoided);
const QString kPending = QString::fromUtf16(kq::codes::pstPending);

class EnquiryActionsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.start(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword))
            << client.ui.lastText().toStdString();
        registerEnquiryForms(client.registry);
        client.ui.dialogHandler = [this](QDialog* d) { return drive(d); };
    }

    // What the user does in the dialogs the actions open.
    int drive(QDialog* d)
    {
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
        if (auto* log = qobject_cast<TfrmPartDescLog*>(d)) {
            log->show();
            logRows.append(log->grdLog->model()->rowCount());
            logTexts.clear();
            for (int r = 0; r < log->grdLog->model()->rowCount(); ++r)
                for (int c = 0; c < log->grdLog->model()->columnCount(); ++c)
                    logTexts << log->grdLog->model()->index(r, c).data().toString();
            if (!remark.isEmpty() && log->btnAdd->isEnabled()) {
                QTest::mouseClick(log->btnAdd, Qt::LeftButton);
                log->mmoRemark->setPlainText(remark);
                QTest::mouseClick(log->btnAdd, Qt::LeftButton);
                remark.clear();
            }
            QTest::mouseClick(log->btnClose, Qt::LeftButton);
            return log->result();
        }
        return int(QDialog::Rejected);
    }

    void open()
    {
        form = std::make_unique<TFrmAccessoriesEnquiry>(client.context);
        form->resize(1100, 860);
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1 && !form->pager->isLoading(); }))
            << client.ui.lastText().toStdString();
    }

    // Waits for the reload an action started.
    void reloaded()
    {
        ASSERT_TRUE(testsupport::waitFor([&] { return !form->tmr2->isActive() && !form->pager->isLoading(); }));
    }

    TkqBand* enquiry(const QString& id) const
    {
        for (TkqBand* b : form->grid->masterBands())
            if (b->DataRecordGuid == id)
                return b;
        return nullptr;
    }

    QVariant stored(const QString& sql, const QVariantList& values) { return client.srv.scalar(sql, values); }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmAccessoriesEnquiry> form;
    QString copied;
    QStringList wizardTexts;
    QString remark;
    QList<int> logRows;
    QStringList logTexts;
};

TEST_F(EnquiryActionsEndToEnd, ADraftIsVoidedAndAConfirmedEnquiryCopied)
{
    open();
    const QString draft = demoEnquiry(1);
    TkqBand* card = enquiry(draft);
    ASSERT_TRUE(card);
    card->buttonByTag(u"CloseDoc"_s)->click();
    ASSERT_GE(client.ui.messages.size(), 2);
    EXPECT_TRUE(client.ui.messages.first().text.startsWith(u"您确定要作废单号为:"_s));
    EXPECT_EQ(client.ui.lastText(), u"此单已作废，如需查看，请点击“已作废询价单”"_s);
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {draft}).toString(), kVoided);
    reloaded();
    EXPECT_FALSE(enquiry(draft)) << "the own list no longer shows it";
    form->showVoidedList();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    EXPECT_TRUE(enquiry(draft)) << "the voided list does";

    form->showOwnList();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));

    // The copy runs through the wizard and ends as a new submitted enquiry with the source's parts. The wizard
    // reads the source's vehicle from the register: the source is made out for a registered vehicle first.
    const QString source = demoEnquiry(4);
    client.srv.exec(u"UPDATE OIDD SET KQOwnID = ?, KQOwnName = ?, PlateNum = ?, CarID = ?, CarType = 0, VIN = ? "
                    u"WHERE DocEntry = ?"_s,
                    {u"CD000000-0000-4000-8000-000000000001"_s, u"王先生的车"_s, u"粤A12345"_s,
                     server::carmodels::kDemoModelTwinA, u"LFV2A21K8E3052817"_s, source});
    form->btnSearch->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    client.ui.clear();
    client.ui.answers = {ui::No, ui::No};  // no pictures to copy
    TkqBand* confirmed = enquiry(source);
    ASSERT_TRUE(confirmed);
    confirmed->buttonByTag(u"CopyDoc"_s)->click();
    ASSERT_FALSE(copied.isEmpty()) << wizardTexts.join(u'/').toStdString();
    EXPECT_NE(copied, source);
    EXPECT_EQ(stored(u"SELECT InqStats FROM OIDD WHERE DocEntry = ?"_s, {copied}).toString(), kPending)
        << wizardTexts.join(u'/').toStdString();
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ? AND Status <> ?"_s,
                               {copied, QString::fromUtf16(kq::codes::recDeleted)}),
              3);
    reloaded();
    ASSERT_TRUE(enquiry(copied)) << "the list shows the copy";
    EXPECT_EQ(enquiry(copied)->buttonByTag(u"Print"_s)->isVisibleTo(enquiry(copied)), true);
    QTest::qWait(50);
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"enquiry-actions-e2e-1-copied"_s));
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
    remark = u"请报原厂件\n本周内到货"_s;
    config->doubleClicked();
    ASSERT_EQ(logRows.size(), 1);
    EXPECT_EQ(client.srv.count(u"LineRemarks"_s, u"LineID = ? AND Remark = ?"_s, {line, u"请报原厂件\n本周内到货"_s}), 1);
    reloaded();

    // Opened again from the reloaded card, the log lists it.
    card = enquiry(demoEnquiry(2));
    ASSERT_TRUE(card);
    part = card->subBands().first();
    ASSERT_EQ(part->UserData1, line);
    part->labelByTag(u"Config"_s)->doubleClicked();
    ASSERT_EQ(logRows.size(), 2);
    EXPECT_EQ(logRows[1], logRows[0] + 1);
    EXPECT_TRUE(logTexts.join(u'|').contains(u"请报原厂件"_s)) << logTexts.join(u'|').toStdString();
}

TEST_F(EnquiryActionsEndToEnd, ThePrintShowsTheEnquiryAndItsParts)
{
    open();
    TkqBand* card = enquiry(demoEnquiry(2));
    ASSERT_TRUE(card);
    card->buttonByTag(u"Print"_s)->click();
    ASSERT_EQ(client.ui.previews.size(), 1) << client.ui.lastText().toStdString();
    const QString docNum = stored(u"SELECT DocNum FROM OIDD WHERE DocEntry = ?"_s, {demoEnquiry(2)}).toString();
    const QString page = client.ui.previews.first().second;
    EXPECT_TRUE(page.contains(u"询价单号："_s + docNum));
    EXPECT_TRUE(page.contains(u"左前门饰板卡扣"_s));
    EXPECT_TRUE(page.contains(u"LFV2A21K8E3052817"_s));

    // The same page as the preview lays it out.
    const QString html = enquiryprint::render(enquiryprint::defaultTemplate(),
                                              {docNum, u"一汽大众 速腾 2014款 1.4TSI 自动豪华型"_s,
                                               u"LFV2A21K8E3052817"_s, u"示范汽修厂"_s},
                                              enquiryprint::partRows(*form->kbmtblPart, demoEnquiry(2)));
    QTextBrowser view;
    std::unique_ptr<QTextDocument> doc = enquiryprint::document(html);
    doc->setParent(&view);
    view.setDocument(doc.release());
    view.resize(794, 560);
    view.show();
    QTest::qWait(50);
    EXPECT_TRUE(testsupport::saveScreenshot(&view, u"enquiry-actions-e2e-2-print"_s));
}

}  // namespace
