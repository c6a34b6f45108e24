// The enquiry wizard by keyboard alone, against the server's demo workshop.

#include "enquiry/EnquiryRegistration.h"
#include "enquiry/uVINFastSearch.h"
#include "enquiry/config/uPartConfigSel.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/CardView.h"
#include "enquiry/wizard/PartTiles.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "enquiry/wizard/uEnquiryGuideResult.h"
#include "enquiry/wizard/uEnquiryGuideVehicle.h"
#include "forms/EntryTable.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>


using namespace Qt::StringLiterals;
using testsupport::controlName;
using testsupport::focusName;
using testsupport::typeText;
using testsupport::pressOnFocus;
using testsupport::tabTo;

namespace {

class WizardByKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerEnquiryForms(client.registry);
        // The part's configuration dialog runs for real and is answered by keys: what the focus meets on its
        // way, Enter by Enter, until the dialog is gone.
        client.ui.dialogHandler = [this](QDialog* d) -> int {
            return testsupport::execDriven(d, [this](QDialog* m) {
                QStringList stops{focusName()};
                for (int i = 0; i < 10 && m->isVisible(); ++i)
                    stops << controlName(pressOnFocus(Qt::Key_Return));
                configStops << stops.join(u" → "_s);
            });
        };
    }

    testsupport::LoggedInClient client;
    QStringList configStops;
};

}  // namespace

TEST_F(WizardByKeys, ANewEnquiryIsSubmittedByKeysAlone)
{
    TFrmEnquiryGuide w(client.context);
    ASSERT_TRUE(w.GetInquiryDocuments());
    w.resize(1000, 700);
    ASSERT_TRUE(testsupport::showActive(&w));
    ASSERT_TRUE(testsupport::waitFor([&] { return w.cxtbsht_1->grdCarOwner->cards()->rowCount() > 0; }));

    // The vehicles: the search field has the focus; Tab reaches the cards and Enter takes the current one.
    EXPECT_EQ(focusName(), u"edtCarSearch"_s);
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&w));
    ASSERT_TRUE(tabTo(w.cxtbsht_1->grdCarOwner));
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(w.currentPage(), guide::Page::Parts);
    const QString vehicle = w.document().KQOwnID;
    EXPECT_FALSE(vehicle.isEmpty());

    // The parts: typed and searched with Enter, two results added with Tab, the arrows and Enter, each confirmed by
    // Enter in its configuration dialog.
    EXPECT_EQ(focusName(), u"edtSearchPart"_s);
    typeText(u"刹车"_s);
    pressOnFocus(Qt::Key_Return);
    const QList<guide::CatalogueTile*> found = w.cxtbsht_4->catalogueTiles();
    ASSERT_GE(found.size(), 2) << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(focusName(), u"edtSearchPart"_s);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(tabTo(w.cxtbsht_4->flwpnlPart2)) << "the results cannot be reached by Tab";
        if (i == 1) {
            pressOnFocus(Qt::Key_Right);
            EXPECT_TRUE(testsupport::saveScreenshot(&w, u"keys-wizard-result-focused"_s));
        }
        ASSERT_EQ(w.cxtbsht_4->flwpnlPart2->keyTile(), found[i]);
        pressOnFocus(Qt::Key_Return);
        // The window comes back to the front once the dialog is gone, as the desktop brings it.
        ASSERT_TRUE(testsupport::showActive(&w));
        ASSERT_EQ(w.cxtbsht_4->partTiles().size(), i + 1) << client.ui.texts().join(u'/').toStdString();
        EXPECT_EQ(focusName(), u"edtSearchPart"_s) << "the next part is typed at once";
    }
    EXPECT_EQ(configStops, QStringList(2, u"edtPartNo → mmoRemark → btnOK → (none)"_s));
    // The chosen lines' buttons and the results' stand in the Tab round where they are shown.
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&w));
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"keys-wizard-parts"_s));

    ASSERT_TRUE(tabTo(w.cxtbsht_4->btnNext));
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(w.currentPage(), guide::Page::Overview) << client.ui.texts().join(u'/').toStdString();
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&w));
    EXPECT_TRUE(w.cxtbsht_5->RadioButton1->isChecked());
    ASSERT_TRUE(tabTo(w.cxtbsht_5->btnOK));
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(w.currentPage(), guide::Page::Success) << client.ui.texts().join(u'/').toStdString();

    // Done: Enter on the focused "完成" closes the wizard; Tab goes along the buttons as they stand.
    EXPECT_EQ(focusName(), u"btnOK6"_s);
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&w));
    w.cxtbsht_8->btnOK->setFocus();
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(w.result(), ui::modal::Ok);

    const QString id = w.document().targetDocEntry();
    EXPECT_EQ(client.srv.scalar(u"SELECT InqStats FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(),
              kq::codes::pstPending);
    EXPECT_EQ(client.srv.scalar(u"SELECT KQOwnID FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), vehicle);
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ?"_s, {id}), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ? AND KQPartID = ?"_s, {id, found[i]->catalogueId()}), 1)
            << found[i]->partName().toStdString();
}

TEST_F(WizardByKeys, TheFirstPageTypesIntoTheVehicleSearchAndEnterSearchesIt)
{
    TFrmEnquiryGuide w(client.context);
    ASSERT_TRUE(w.GetInquiryDocuments());
    w.resize(1000, 700);
    ASSERT_TRUE(testsupport::showActive(&w));
    GuideVehiclePage& page = *w.cxtbsht_1;
    ASSERT_TRUE(testsupport::waitFor([&] { return page.grdCarOwner->cards()->rowCount() > 1; }));

    // The vehicles are there and the focus is in the search field: what is typed lands in it.
    EXPECT_EQ(focusName(), u"edtCarSearch"_s);
    const QString vin = page.kbmtblCarOwner->value(1, u"VIN").toString();
    const QString wanted = page.kbmtblCarOwner->value(1, u"DocEntry").toString();
    ASSERT_FALSE(vin.isEmpty()) << "the second demo vehicle has a VIN to search by";
    QTest::keyClicks(QApplication::focusWidget(), vin);
    EXPECT_EQ(page.edtCarSearch->text(), vin);

    // Enter searches what was typed; it takes no vehicle.
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(w.currentPage(), guide::Page::Vehicle);
    ASSERT_TRUE(testsupport::waitFor([&] { return page.grdCarOwner->cards()->rowCount() == 1; }))
        << page.grdCarOwner->cards()->rowCount();
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"keys-wizard-vehicle-searched"_s));

    // The search leads to what it found, and Enter there takes that vehicle.
    EXPECT_EQ(focusName(), u"grdCarOwner"_s);
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(w.currentPage(), guide::Page::Parts);
    EXPECT_EQ(w.document().KQOwnID, wanted);
}

TEST_F(WizardByKeys, TheSearchButtonKeepsTheFocusWhileItSearches)
{
    TFrmEnquiryGuide w(client.context);
    ASSERT_TRUE(w.GetInquiryDocuments());
    w.resize(1000, 700);
    ASSERT_TRUE(testsupport::showActive(&w));
    ASSERT_TRUE(testsupport::waitFor([&] { return w.cxtbsht_1->grdCarOwner->cards()->rowCount() > 0; }));
    ASSERT_TRUE(tabTo(w.cxtbsht_1->grdCarOwner));
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(w.currentPage(), guide::Page::Parts);

    // "搜索" is off while it searches; the focus comes back to it, where the next Enter searches again.
    typeText(u"刹车"_s);
    ASSERT_TRUE(tabTo(w.cxtbsht_4->btnSearchPart));
    pressOnFocus(Qt::Key_Return);
    ASSERT_GE(w.cxtbsht_4->catalogueTiles().size(), 2) << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(focusName(), u"btnSearchPart"_s);
}

namespace {

// Where the ribbon's entries run: the dialogs they open stand over this window; no list form is made.
class BareHost : public forms::EntryHost {
public:
    explicit BareHost(AppContext& context) : m_context(context) {}
    AppContext& context() const override { return m_context; }
    QWidget* dialogParent() override { return &window; }
    QWidget* showListForm(const QString&, bool*) override { return nullptr; }
    void OpenFunction(int) override {}
    void openContactsPanel() override {}
    void runEntry(const QString&) override {}

    QWidget window;

private:
    AppContext& m_context;
};

}  // namespace

// "车架号码查询" by keys: the VIN typed and searched, "立即询价" pressed; the wizard opens on its parts with the focus
// in 配件名称, so what is typed next is the part looked for.
TEST_F(WizardByKeys, TheWizardOfEnquireNowStartsInThePartSearch)
{
    BareHost host(client.context);
    QString wizardFocus, typed;
    client.ui.dialogHandler = [&](QDialog* d) -> int {
        if (auto* search = qobject_cast<TFrmVINFastSearch*>(d)) {
            EXPECT_TRUE(testsupport::showActive(search));
            search->edtVIN->setFocus();
            QTest::keyClicks(search->edtVIN, u"LSVAM4187C2184750"_s);
            pressOnFocus(Qt::Key_Return);  // on to 搜索
            pressOnFocus(Qt::Key_Return);
            EXPECT_TRUE(tabTo(testsupport::findChild<QPushButton>(search, u"btnEnquire"_s)))
                << "立即询价 is not offered: " << client.ui.lastText().toStdString();
            pressOnFocus(Qt::Key_Return);
            return search->result();
        }
        auto* w = qobject_cast<TFrmEnquiryGuide*>(d);
        if (!w)
            return int(QDialog::Rejected);
        EXPECT_TRUE(testsupport::showActive(w));
        EXPECT_EQ(w->currentPage(), guide::Page::Parts);
        testsupport::waitFor([] { return focusName() == u"edtSearchPart"_s; }, 2000);
        wizardFocus = focusName();
        EXPECT_TRUE(testsupport::saveScreenshot(w, u"keys-wizard-enquire-now"_s));
        typeText(u"刹车片"_s);
        typed = w->cxtbsht_4->edtSearchPart->text();
        w->reject();
        return w->result();
    };
    client.registry.entries.find(u"VinSearch"_s)->run(host);
    EXPECT_EQ(wizardFocus.toStdString(), "edtSearchPart");
    EXPECT_EQ(typed.toStdString(), "刹车片");
}
