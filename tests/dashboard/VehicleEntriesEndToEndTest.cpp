// The main window's vehicle entries "车架号码查询" and "增加车辆" end to end against the real server with its demo
// company, with the real quick VIN search, vehicle record, vehicle register and enquiry wizard: a decoded VIN
// becomes a vehicle record on the server and the wizard opens on it at its part selection; "立即询价" for a
// vehicle on record opens the wizard and then the enquiry list once; "保存" shows the register on the new vehicle;
// a failed existence check tells both messages and opens no wizard.

#include "FakeListForms.h"
#include "company/vehicles/VehicleFormsRegistration.h"
#include "company/vehicles/uCarOwnerDetail.h"
#include "company/vehicles/uCarOwnerManage.h"
#include "enquiry/EnquiryRegistration.h"
#include "enquiry/uVINFastSearch.h"
#include "enquiry/uVINSearchResult.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "forms/contracts/Vehicles.h"
#include "frame/MainEntries.h"
#include "frame/uMain.h"
#include "remote/ProcessState.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "server/areas/DemoIds.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using dashboardtest::FakeEnquiryList;
using dashboardtest::Journal;

namespace {

// This is the demo server's workshop id. Every database query in these tests filters MCOI rows by
// it.
const QString& kEntriesWorkshop = server::demo::kWorkshop;
const QString kModelSingle = u"CA000000-0000-4000-8000-000000000101"_s;
const QString kVehicleTwin = u"CD000000-0000-4000-8000-000000000001"_s;
// This record is deleted at the start of the decode test. The test then requires that no row holds
// kSingleVin, so the row found afterwards must be the one the entry created.
const QString kVehicleCorrected = u"CD000000-0000-4000-8000-000000000003"_s;
const QString kSingleVin = u"LSVAM4187C2184750"_s;  // decodes to one library model
const QString kTwinVin = u"LFV2A21K8E3052817"_s;    // the VIN of a vehicle on record
// kQueryError and kNoVehicle are the two messages a failed existence check shows, in that order.
const QString kNoVehicle = u"无法获取到车主信息，请重新操作或者联系客服人员"_s;
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// What the wizard showed when it opened.
struct WizardSeen {
    // onParts records whether the wizard's page control was on the parts sheet cxtbsht_4 when the
    // dialog came up.
    bool onParts = false;
    // The -1 defaults, here and in CarTpOrg, mean "not read". drive overwrites every field of each
    // snapshot it takes.
    int progress = -1;
    QString progressText, caption, KQOwnID, CarID, VIN;
    int CarTpOrg = -1;
};

// The fixture logs one client into a real server in demo mode and shows a real main window. Each
// dialog the window opens modally is passed to drive, which fills it in, records what it showed in
// the lists at the bottom, and returns a result in place of the user's.
class VehicleEntriesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset runs both before start and after teardown, so the state it resets does not
        // carry from one test into the next.
        ResetTerminateRequest();
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerMainEntries(client.registry);
        registerEnquiryForms(client.registry);
        registerVehicleForms(client.registry);
        // The real PriceManage list definition is copied and only its factory is swapped. Opening
        // the enquiry list then builds FakeEnquiryList, which counts itself in journal. Everything
        // else about the entry stays as registered.
        forms::ListFormDefinition enquiries = *client.registry.listForms.find(QStringLiteral("PriceManage"));
        enquiries.make = [this](AppContext& c) -> QWidget* { return new FakeEnquiryList(c, journal); };
        client.registry.listForms.add(std::move(enquiries));
        // The main window is built only after all registrations and the swap, so it sees the
        // complete registry.
        main = std::make_unique<TFrmMain>(client.context, client.registry);
        main->resize(1200, 800);
        main->show();
        // The window's own start-up step comes first and out of the way (see the dashboard's form test).
        main->activateWindow();
        // The start-up step asks one question, answered No from the queue. The wait asserts that
        // the step has finished (tag 1). The recorded texts are then cleared, and only after that
        // is drive installed, so the start-up dialog never reaches drive and later checks see only
        // the entry's own messages.
        client.ui.answers = {ui::No};
        ASSERT_TRUE(testsupport::waitFor([&] { return main->delayStartupTag() == 1; }));
        client.ui.clear();
        client.ui.dialogHandler = [this](QDialog* d) { return drive(d); };
    }
    void TearDown() override
    {
        main.reset();
        ResetTerminateRequest();
    }

    // drive returns the code the dialog would have ended with. Any dialog it does not recognise is
    // rejected.
    int drive(QDialog* d)
    {
        // For the quick search, drive types the VIN and runs the search. It then gives
        // beforeChoice its moment, for example to arm a server fault. Finally it clicks the button
        // named by searchButton, which must be visible, and returns the search's own result.
        if (auto* search = qobject_cast<TFrmVINFastSearch*>(d)) {
            search->edtVIN->setText(vin);
            testsupport::findChild<QPushButton>(search, u"btnSearch"_s)->click();
            if (beforeChoice)
                beforeChoice();
            auto* choice = testsupport::findChild<QPushButton>(search, searchButton);
            EXPECT_TRUE(choice && choice->isVisibleTo(search)) << searchButton.toStdString();
            if (choice)
                choice->click();
            return search->result();
        }
        // The search result list is answered with kChosen without touching any of its widgets.
        if (qobject_cast<TFrmVINSearchResult*>(d))
            return TFrmVINSearchResult::kChosen;
        // The record's labels are captured as VIN|name|model when the dialog opens, before
        // anything is typed. Without saveWith the record is cancelled. Otherwise a fixed name and
        // mobile number are entered and the button chosen by saveWith is clicked. Later tests use
        // that fixed name to find the new MCOI row.
        if (auto* record = qobject_cast<TFrmCarOwnerDetail*>(d)) {
            recordSeen << (record->lblVIN->text() + u'|' + record->lblName->text() + u'|' + record->lblCarTpOrg->text());
            if (!saveWith)
                return QDialog::Rejected;
            record->edtName->setText(u"周先生的车"_s);
            record->edtMobile1->setText(u"13955556666"_s);
            saveWith(record)->click();
            return record->result();
        }
        // The wizard is snapshotted as it opened, covering its page, progress and document, and
        // then ended with wizardResult. Tests that expect the enquiry list to follow set
        // wizardResult to 1.
        if (auto* wizard = qobject_cast<TFrmEnquiryGuide*>(d)) {
            WizardSeen w;
            w.onParts = wizard->cxpgcntrl_guide->currentWidget() == static_cast<QWidget*>(wizard->cxtbsht_4);
            w.progress = wizard->pb_guide->value();
            w.progressText = wizard->lbl_guide->text();
            w.caption = wizard->lblCaption->text();
            w.KQOwnID = wizard->document().KQOwnID;
            w.CarID = wizard->document().CarID;
            w.VIN = wizard->document().VIN;
            w.CarTpOrg = wizard->document().CarTpOrg;
            wizards << w;
            return wizardResult;
        }
        // The vehicle register only records which vehicle it was opened on and is then closed.
        if (auto* list = qobject_cast<TFrmCarOwnerManage*>(d)) {
            registersShown << list->NowCarOwerID;
            return QDialog::Rejected;
        }
        return QDialog::Rejected;
    }

    // The entry is looked up by its caption; if several match, the last one wins. ASSERT_FALSE
    // only returns from this helper, so callers carry on after a missing caption. Pending events
    // are processed so that deferred work finishes before the caller's checks.
    void runEntry(const QString& caption)
    {
        QString id;
        for (const forms::EntryDefinition& e : client.registry.entries.entries())
            if (e.caption == caption)
                id = e.id;
        ASSERT_FALSE(id.isEmpty()) << caption.toStdString();
        main->runEntry(id);
        QCoreApplication::processEvents();
    }
    // This reads the server's database directly, ordered by DocEntry, so results do not depend on
    // what the client cached.
    QStringList vehiclesWithVin(const QString& v)
    {
        QStringList ids;
        QSqlQuery q(client.srv.db());
        q.prepare(u"SELECT DocEntry FROM MCOI WHERE CorpID = ? AND VIN = ? ORDER BY DocEntry"_s);
        q.addBindValue(kEntriesWorkshop);
        q.addBindValue(v);
        q.exec();
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmMain> main;
    Journal journal;
    QString vin;
    QString searchButton;
    std::function<void()> beforeChoice;
    std::function<QPushButton*(TFrmCarOwnerDetail*)> saveWith;
    int wizardResult = QDialog::Rejected;
    QStringList recordSeen;
    QList<WizardSeen> wizards;
    QStringList registersShown;
};

}  // namespace

TEST_F(VehicleEntriesEndToEnd, ADecodedVinBecomesAVehicleOnTheServerAndTheWizardOpensOnIt)
{
    client.srv.exec(u"DELETE FROM MCOI WHERE DocEntry = ?"_s, {kVehicleCorrected});
    ASSERT_TRUE(vehiclesWithVin(kSingleVin).isEmpty());
    vin = kSingleVin;
    // btnCreate on the search leads to the record dialog, and btnSave2 saves the record and goes
    // on to the wizard.
    searchButton = u"btnCreate"_s;
    saveWith = [](TFrmCarOwnerDetail* r) { return r->btnSave2; };
    runEntry(u"车架号码查询"_s);

    // The vehicle dialog came preset with the decoded library model.
    ASSERT_EQ(recordSeen.size(), 1);
    // The record opened on the decoded VIN, and its model label reads as the library model.
    EXPECT_TRUE(recordSeen[0].startsWith(kSingleVin + u'|')) << recordSeen[0].toStdString();
    EXPECT_TRUE(recordSeen[0].endsWith(u"|青枫鹿车型库"_s)) << recordSeen[0].toStdString();

    // The server stored it with that model.
    const QStringList stored = vehiclesWithVin(kSingleVin);
    ASSERT_EQ(stored.size(), 1) << client.ui.texts().join(u" | "_s).toStdString();
    // The server must hold the decoded model as CarTypeID, with CarTpOrg 0.
    EXPECT_EQ(client.srv.scalar(u"SELECT CarTypeID FROM MCOI WHERE DocEntry = ?"_s, {stored[0]}).toString(), kModelSingle);
    EXPECT_EQ(client.srv.scalar(u"SELECT CarTpOrg FROM MCOI WHERE DocEntry = ?"_s, {stored[0]}).toInt(), 0);

    // The wizard opened for it, on "2选择配件" at 40 %.
    ASSERT_EQ(wizards.size(), 1) << client.ui.texts().join(u" | "_s).toStdString();
    const WizardSeen& w = wizards[0];
    EXPECT_TRUE(w.onParts);
    EXPECT_EQ(w.progress, 40);
    EXPECT_EQ(w.progressText, u"40%"_s);
    EXPECT_EQ(w.caption, u"添加配件到询价列表中"_s);
    // The wizard's KQOwnID is the DocEntry of the row just created, so the wizard works on the new
    // record, not on a copy.
    EXPECT_EQ(w.KQOwnID, stored[0]);
    EXPECT_EQ(w.CarID, kModelSingle);
    EXPECT_EQ(w.VIN, kSingleVin);
    EXPECT_EQ(w.CarTpOrg, 0);
    // Closing the wizard on this path opens no enquiry list.
    EXPECT_EQ(journal.enquiryListsMade, 0);
    EXPECT_FALSE(client.ui.texts().contains(kNoVehicle));
}

TEST_F(VehicleEntriesEndToEnd, EnquireNowOpensTheWizardAndThenTheEnquiryListOnce)
{
    vin = kTwinVin;
    // wizardResult 1 makes the wizard end in the way that leads on to the enquiry list.
    searchButton = u"btnEnquire"_s;
    wizardResult = 1;
    runEntry(u"车架号码查询"_s);
    ASSERT_EQ(wizards.size(), 1) << client.ui.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(wizards[0].KQOwnID, kVehicleTwin);
    EXPECT_TRUE(wizards[0].onParts);
    EXPECT_EQ(wizards[0].CarTpOrg, 0);
    EXPECT_EQ(wizards[0].VIN, kTwinVin);
    // The list is made once and becomes the active MDI subwindow. Its pointer is kept to compare
    // after the second run.
    EXPECT_EQ(journal.enquiryListsMade, 1);
    QMdiSubWindow* listWindow = main->mdiArea->activeSubWindow();
    ASSERT_NE(listWindow, nullptr);

    // On the second run the wizard opens again, but the list already open is brought to the front
    // instead of a second one being made. A vehicle already on record never shows the record
    // dialog.
    runEntry(u"车架号码查询"_s);
    EXPECT_EQ(wizards.size(), 2);
    EXPECT_EQ(journal.enquiryListsMade, 1) << "the open list comes to the front";
    EXPECT_EQ(main->mdiArea->activeSubWindow(), listWindow);
    EXPECT_TRUE(recordSeen.isEmpty());
}

TEST_F(VehicleEntriesEndToEnd, AFailedExistenceCheckTellsBothMessagesAndOpensNoWizard)
{
    vin = kTwinVin;
    searchButton = u"btnEnquire"_s;
    wizardResult = 1;
    // The fault is armed only after the search has run, so the search succeeds and the next server
    // call, the existence check behind btnEnquire, is the one that fails.
    beforeChoice = [this] { client.srv.faults().failNextCalls(1, u"服务器内部错误"_s); };
    runEntry(u"车架号码查询"_s);
    EXPECT_TRUE(wizards.isEmpty());
    // Exactly these two texts are shown, query error first, and no wizard or list follows.
    EXPECT_EQ(client.ui.texts(), (QStringList{kQueryError, kNoVehicle}));
    EXPECT_EQ(journal.enquiryListsMade, 0);
}

TEST_F(VehicleEntriesEndToEnd, AddVehicleSavedShowsTheRegisterOnItAndCancelledOpensNothing)
{
    // presetModel runs inside saveWith, so after the labels were captured. That is why recordSeen
    // shows an empty record, "||", while the saved row still has a model.
    saveWith = [](TFrmCarOwnerDetail* r) {
        r->presetModel(kModelSingle, 0, 0, {u"朗行 1.6L"_s}, QString());  // as chosen in the model selection
        return r->btnSave;
    };
    // The count before the run lets the check below prove that exactly one row was added.
    const int before = client.srv.count(u"MCOI"_s, u"CorpID = ?"_s, {kEntriesWorkshop});
    runEntry(u"增加车辆"_s);
    ASSERT_EQ(recordSeen.size(), 1);
    EXPECT_EQ(recordSeen[0], u"||"_s) << "no model is preset";
    ASSERT_EQ(client.srv.count(u"MCOI"_s, u"CorpID = ?"_s, {kEntriesWorkshop}), before + 1)
        << client.ui.texts().join(u" | "_s).toStdString();
    const QString added = client.srv.scalar(u"SELECT DocEntry FROM MCOI WHERE CorpID = ? AND Name = ?"_s,
                                            {kEntriesWorkshop, u"周先生的车"_s})
                              .toString();
    // The register is shown exactly once, on the new row's DocEntry, and no wizard opens after a
    // plain save.
    EXPECT_EQ(registersShown, QStringList{added});
    EXPECT_TRUE(wizards.isEmpty());

    // With saveWith cleared the record dialog is cancelled. It still appears, but nothing is saved
    // and no register opens.
    saveWith = nullptr;
    runEntry(u"增加车辆"_s);
    EXPECT_EQ(recordSeen.size(), 2);
    EXPECT_EQ(registersShown.size(), 1);
    EXPECT_TRUE(wizards.isEmpty());
    EXPECT_EQ(client.srv.count(u"MCOI"_s, u"CorpID = ?"_s, {kEntriesWorkshop}), before + 1);
}

TEST_F(VehicleEntriesEndToEnd, AddVehicleSaveAndEnquireOpensTheWizardOnTheNewVehicle)
{
    // btnSave2 saves and enquires, so the wizard opens on the new vehicle instead of the register.
    saveWith = [](TFrmCarOwnerDetail* r) {
        r->presetModel(kModelSingle, 0, 0, {u"朗行 1.6L"_s}, QString());
        return r->btnSave2;
    };
    runEntry(u"增加车辆"_s);
    const QString added = client.srv.scalar(u"SELECT DocEntry FROM MCOI WHERE CorpID = ? AND Name = ?"_s,
                                            {kEntriesWorkshop, u"周先生的车"_s})
                              .toString();
    ASSERT_FALSE(added.isEmpty()) << client.ui.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(wizards.size(), 1);
    EXPECT_EQ(wizards[0].KQOwnID, added);
    EXPECT_TRUE(wizards[0].onParts);
    EXPECT_EQ(wizards[0].progress, 40);
    EXPECT_TRUE(registersShown.isEmpty());
    EXPECT_EQ(journal.enquiryListsMade, 0);
}

TEST_F(VehicleEntriesEndToEnd, SaveAndEnquireWithoutAVehicleIdIsToldWithoutAskingTheServer)
{
    // The real vehicle record is replaced by a contract that reports CloseState 1 without
    // returning any record id.
    client.registry.contracts.provide<contracts::VehicleRecord>(
        [](AppContext&, QWidget*, const contracts::VehicleRecord::Input&)
            -> std::optional<contracts::VehicleRecord::Result> {
            contracts::VehicleRecord::Result saved;
            saved.CloseState = 1;  // "保存并询价(&B)", but no record id came back
            return saved;
        });
    // Any call would fail and show the query error: none is made.
    client.srv.faults().failNextCalls(1, u"服务器内部错误"_s);
    runEntry(u"增加车辆"_s);
    EXPECT_EQ(client.ui.texts(), QStringList{kNoVehicle});
    EXPECT_TRUE(wizards.isEmpty());
    EXPECT_TRUE(registersShown.isEmpty());
}
