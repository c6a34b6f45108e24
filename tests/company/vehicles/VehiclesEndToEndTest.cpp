// Customer vehicles and owner companies against the real platform server with its demo company: an owner company
// with a responsible person added, a vehicle added under it, edited with a new model, picked in the picker and
// used as the enquiry list's vehicle filter; a save whose answer is lost stores once; and what the server refuses
// whatever the client sends (another company's owner, a taken nickname, a forged creator).

#include "company/owners/uCarOwnComDirector.h"
#include "company/owners/uCarOwnerCompanyDetail.h"
#include "company/owners/uCarOwnerCompanyManage.h"
#include "company/owners/uCarOwnerCompanySel.h"
#include "company/vehicles/VehicleFormsRegistration.h"
#include "company/vehicles/uCarOwnerDetail.h"
#include "company/vehicles/uCarOwnerManage.h"
#include "company/vehicles/uCarOwnerSel.h"
#include "enquiry/EnquiryRegistration.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "enquiry/uShowcheckCarType.h"
#include "forms/PagedListController.h"
#include "forms/PagerBar.h"
#include "platform/core/MemTable.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include "forms/records/RecordTableModel.h"
#include "server/areas/DemoIds.h"

#include <QComboBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Refers to the demo workshop's id: the checks below expect it as the CorpID of every stored owner
// company and vehicle, and as the BCPL row that takes the default plate prefix.
const QString& kDemoCorp = server::demo::kWorkshop;
// The model a new vehicle is saved with. The demo VIN in the decode test resolves to it, and the
// correction test expects it after acceptance.
const QString kModelSingle = u"CA000000-0000-4000-8000-000000000101"_s;
// The model the edit step switches to, so that the old model, kModelSingle, goes to the MCOI1
// history.
const QString kModelTwinA = u"CA000000-0000-4000-8000-000000000201"_s;
// An owner company id used in the forged-creator step so that the company check passes and the
// creator check is the one that refuses.
const QString kFleet = u"CE000000-0000-4000-8000-000000000001"_s;

class VehiclesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests rely on demo rows: the vehicle nicknamed 王先生的车, the model ids, kFleet and the
        // vehicle marked corrected.
        client.srv.options().demo = true;
        // If the client fails to start, the last UI text is printed so the failure shows why.
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerVehicleForms(client.registry);
    }

    // Drives every dialog the forms run: the handler of its object name, or a rejection.
    void onDialog(const QString& name, std::function<int(QDialog*)> handler) { handlers[name] = std::move(handler); }
    // The dispatcher looks `handlers` up at each dialog, not when it is installed, so handlers
    // added with onDialog afterwards are also used. A name with no handler gets 2 without anything
    // running.
    void installHandlers()
    {
        client.ui.dialogHandler = [this](QDialog* d) {
            const auto it = handlers.find(d->objectName());
            return it == handlers.end() ? 2 : it->second(d);
        };
    }

    // Adds a vehicle through an append form and returns its CarOwnerID. The owner company is
    // picked by searching `companyKeyword` in the picker, the model is preset, and one Yes is
    // queued for the save. An empty return means the save did not store.
    QString addVehicle(const QString& name, const QString& companyKeyword)
    {
        TFrmCarOwnerDetail form(client.context);
        form.TableAction = taAppend;
        form.GetDetail();
        form.show();
        form.edtName->setText(name);
        // The prefix goes into the combo and the rest is typed key by key in lower case, so the
        // form's own input handling runs. The stored plate is expected as 粤A7K315.
        form.cbbPlateNum->setEditText(u"粤A"_s);
        QTest::keyClicks(form.edtPlateNum, u"7k315"_s);
        form.edtMobile1->setText(u"13912345678"_s);
        // The picker's result becomes the dialog result that the company button receives. The
        // select button must be enabled after the search, or the keyword matched nothing.
        onDialog(u"FrmCarOwnerCompanySel"_s, [companyKeyword](QDialog* d) {
            auto* picker = static_cast<TFrmCarOwnerCompanySel*>(d);
            picker->edtSearch->setText(companyKeyword);
            picker->btnSearch->click();
            EXPECT_TRUE(picker->btnSelect->isEnabled());
            EXPECT_EQ(picker->btnSelect->text(), u"选定单位"_s);
            EXPECT_TRUE(testsupport::saveScreenshot(picker, u"owner_company_picker"_s));
            picker->btnSelect->click();
            return picker->result();
        });
        installHandlers();
        // Opens the owner company picker through client.ui.dialogHandler, so the handler
        // registered above drives it.
        form.btndtCompnyPropertiesButtonClick();
        // Sets the model and VIN directly, without running the model picker dialog.
        form.presetModel(kModelSingle, 0, 0, {u"朗行 1.6L"_s}, u"LSVAM4187C2199999"_s);
        // One Yes, consumed by the question about the default plate prefix. After the save,
        // BCPL.DefPlatePrf is expected to be 粤A.
        client.ui.answers = {ui::Yes};  // the default plate prefix
        form.btnSave->click();
        // A save that did not succeed prints every message the UI showed, joined with " | ".
        EXPECT_EQ(form.result(), 1) << client.ui.texts().join(u" | "_s).toStdString();
        return form.CarOwnerID;
    }

    // Holds the demo server and the logged-in client context that every form is built on.
    testsupport::LoggedInClient client;
    // Dialog handlers keyed by object name. They persist through a test, and a later onDialog with
    // the same name replaces the earlier handler.
    std::map<QString, std::function<int(QDialog*)>> handlers;
};

}  // namespace

TEST_F(VehiclesEndToEnd, OwnerCompanyVehicleEditPickerAndListFilter)
{
    // An owner company with one responsible person, added through the list.
    onDialog(u"FrmCarOwnerCompanyDetail"_s, [&](QDialog* d) {
        auto* f = static_cast<TFrmCarOwnerCompanyDetail*>(d);
        f->edtName->setText(u"深圳顺达货运有限公司"_s);
        f->edtShortNam->setText(u"顺达货运"_s);
        f->edtPostCode->setText(u"518000"_s);
        // With rbPlain checked, AcctType 1 is expected. The company saved in the lost-answer test
        // leaves it unchecked and stores 0.
        f->rbPlain->setChecked(true);
        // Opens the responsible-person dialog while the company dialog is still open. The nested
        // dialog goes through the same dispatcher to the FrmCarOwnComDirector handler.
        f->btnAddDirectorClick();
        EXPECT_TRUE(testsupport::saveScreenshot(f, u"owner_company_detail"_s));
        f->btnSave->click();
        return f->result();
    });
    onDialog(u"FrmCarOwnComDirector"_s, [](QDialog* d) {
        auto* p = static_cast<TFrmCarOwnComDirector*>(d);
        p->edtDirtName->setText(u"孙经理"_s);
        p->edtDirtTel1->setText(u"13800138000"_s);
        EXPECT_TRUE(testsupport::saveScreenshot(p, u"owner_company_person"_s));
        p->btnSave->click();
        return p->result();
    });
    installHandlers();
    TFrmCarOwnerCompanyManage companies(client.context);
    companies.refreshList();
    // The count is taken after a load, so the +1 below shows that the list was read again after
    // the add.
    const int before = companies.kbmtblManage->recordCount();
    companies.btnAddClick();
    ASSERT_EQ(companies.kbmtblManage->recordCount(), before + 1) << client.ui.texts().join(u" | "_s).toStdString();
    const QString companyId =
        client.srv.scalar(u"SELECT DocEntry FROM MCOC WHERE Name = ?"_s, {u"深圳顺达货运有限公司"_s}).toString();
    ASSERT_FALSE(companyId.isEmpty());
    // The fields are joined into one string so that one comparison shows every mismatch at once.
    EXPECT_EQ(client.srv.scalar(u"SELECT DocNum || '|' || AcctType || '|' || CorpID FROM MCOC WHERE DocEntry = ?"_s,
                                {companyId}).toString(),
              u"DW000003|1|"_s + kDemoCorp);
    EXPECT_EQ(client.srv.scalar(u"SELECT DirtName FROM MCOC1 WHERE DocEntry = ?"_s, {companyId}).toString(), u"孙经理"_s);
    // A fixed size keeps the screenshot's dimensions the same from run to run.
    companies.resize(980, 420);
    EXPECT_TRUE(testsupport::saveScreenshot(&companies, u"owner_company_list"_s));

    // A vehicle of that company: the plate typed in lower case is stored upper case, the prefix becomes the
    // company's default, the server gives the system number.
    const QString vehicleId = addVehicle(u"钱先生的车"_s, u"顺达"_s);
    ASSERT_FALSE(vehicleId.isEmpty());
    // The plate is checked as prefix plus the typed text in upper case. CompnyID is the company
    // just added, and CorpID is the logged-in company.
    EXPECT_EQ(client.srv.scalar(u"SELECT Name || '|' || PlateNum || '|' || CompnyID || '|' || CarTypeID || '|' || "
                                u"Mobile1 || '|' || CorpID FROM MCOI WHERE DocEntry = ?"_s,
                                {vehicleId}).toString(),
              u"钱先生的车|粤A7K315|"_s + companyId + u'|' + kModelSingle + u"|13912345678|" + kDemoCorp);
    // The client sends no DocNum; the server assigns one with the CL prefix.
    EXPECT_TRUE(client.srv.scalar(u"SELECT DocNum FROM MCOI WHERE DocEntry = ?"_s, {vehicleId}).toString().startsWith(u"CL"_s));
    EXPECT_EQ(client.srv.scalar(u"SELECT DefPlatePrf FROM BCPL WHERE DocEntry = ?"_s, {kDemoCorp}).toString(), u"粤A"_s);
    EXPECT_EQ(client.ui.messages.last().text, u"保存成功！"_s);

    // Edited with another model: one history row with the model it had.
    {
        TFrmCarOwnerDetail form(client.context);
        form.TableAction = taEdit;
        form.CarOwnerID = vehicleId;
        // Both are set to the stored model before GetDetail. After presetModel switches to
        // kModelTwinA, the save is expected to write one MCOI1 row holding kModelSingle.
        form.CarTypeID = form.HisCarTypeID = kModelSingle;
        form.setCompanyName(u"顺达货运"_s);
        form.GetDetail();
        // GetDetail splits the stored plate 粤A7K315 into the prefix combo and the rest.
        EXPECT_EQ(form.cbbPlateNum->currentText(), u"粤A"_s);
        EXPECT_EQ(form.edtPlateNum->text(), u"7K315"_s);
        EXPECT_EQ(form.lblCarTpOrg->text(), u"青枫鹿车型库"_s);
        EXPECT_EQ(form.pgcCarType->currentWidget(), form.tsModel);
        form.presetModel(kModelTwinA, 0, 0, {u"速驰"_s}, u"LSVAM4187C2199999"_s);
        form.edtAddress->setText(u"深圳市南山区科技园"_s);
        form.resize(900, 500);
        EXPECT_TRUE(testsupport::saveScreenshot(&form, u"vehicle_detail"_s));
        form.btnSave->click();
        EXPECT_EQ(form.result(), 1) << client.ui.lastText().toStdString();
    }
    // Exactly one history row for one model change.
    EXPECT_EQ(client.srv.count(u"MCOI1"_s, u"DocEntry = ?"_s, {vehicleId}), 1);
    EXPECT_EQ(client.srv.scalar(u"SELECT CarTypeID FROM MCOI1 WHERE DocEntry = ?"_s, {vehicleId}).toString(), kModelSingle);
    EXPECT_EQ(client.srv.scalar(u"SELECT CarTypeID || '|' || Address FROM MCOI WHERE DocEntry = ?"_s, {vehicleId}).toString(),
              kModelTwinA + u"|深圳市南山区科技园"_s);

    // Picked in the picker by its plate.
    {
        TFrmCarOwnerSel picker(client.context);
        picker.show();
        // The picker loads after show, so the test polls until nine rows have arrived rather than
        // reading the table at once.
        ASSERT_TRUE(testsupport::waitFor([&] { return picker.kbmtblCarOwner->recordCount() == 9; }));
        EXPECT_FALSE(picker.pager->isHidden());
        EXPECT_TRUE(testsupport::saveScreenshot(&picker, u"vehicle_picker_cards"_s));
        // Switches from cards to a table. The button's text then offers the way back.
        picker.btnViewClick();
        EXPECT_EQ(picker.btnView->text(), u"显示为卡片模式"_s);
        EXPECT_TRUE(testsupport::saveScreenshot(&picker, u"vehicle_picker_table"_s));
        // Part of the plate is enough to match. The pager shows one hit, and the search box is
        // emptied after the search.
        picker.edtSearch->setText(u"A7K3"_s);
        picker.btnSearch->click();
        EXPECT_EQ(picker.pager->count(), 1);
        EXPECT_TRUE(picker.edtSearch->text().isEmpty());
        // Answers the picker's confirmation question, whose text is checked next.
        client.ui.answers = {ui::Yes};
        picker.btnSelect->click();
        EXPECT_EQ(client.ui.messages.last().text, u"您选择的车辆为：钱先生的车。请确认是否正确？"_s);
        EXPECT_EQ(picker.result(), 1);
        // The picker exposes the chosen vehicle's id, model, model origin and VIN. CarTpOrg is
        // compared as the text "0" here, while the detail form holds it as an int.
        EXPECT_EQ(picker.KQOwnID, vehicleId);
        EXPECT_EQ(picker.CarTypeID, kModelTwinA);
        EXPECT_EQ(picker.CarTpOrg, u"0"_s);
        EXPECT_EQ(picker.CVIN, u"LSVAM4187C2199999"_s);
    }

    // The enquiry list filtered by it: the picker runs through the contract, the vehicle's id goes with the count.
    onDialog(u"FrmCarOwnerSel"_s, [](QDialog* d) {
        auto* picker = static_cast<TFrmCarOwnerSel*>(d);
        picker->show();
        picker->edtSearch->setText(u"钱先生"_s);
        picker->btnSearch->click();
        picker->btnSelect->click();
        return picker->result();
    });
    installHandlers();
    TFrmAccessoriesEnquiry list(client.context);
    list.resize(1100, 800);
    list.show();
    // The list loads after show; searching before that load ends would overlap it.
    ASSERT_TRUE(testsupport::waitFor([&] { return !list.pager->isLoading(); }));
    client.ui.answers = {ui::Yes};
    list.lnkMoreClick();
    list.btnOwnerClick();
    // The selected vehicle's id is kept as the filter, and its nickname is shown in the owner box.
    EXPECT_EQ(list.FSelOwnID, vehicleId);
    EXPECT_EQ(list.edtOwner->text(), u"钱先生的车"_s);
    list.btnSearch->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return !list.pager->isLoading(); }));
    // The filter goes to the server as KQOwnID=<id>. The new vehicle has no enquiries, so none are
    // counted.
    EXPECT_TRUE(list.pager->filterLines().contains(u"KQOwnID="_s + vehicleId));
    EXPECT_EQ(list.pager->documentCount(), 0);

    // The register lists the vehicle with its company's short name.
    TFrmCarOwnerManage manage(client.context);
    manage.refreshList();
    manage.edtSearch->setText(u"钱先生"_s);
    manage.btnSearchClick();
    ASSERT_EQ(manage.kbmtblManage->recordCount(), 1);
    // The CompnyID column shows the company's short name, not its id.
    EXPECT_EQ(manage.model->data(manage.model->index(0, manage.model->columnOfField(u"CompnyID"))).toString(),
              u"顺达货运"_s);
    manage.refreshList();
    manage.resize(1100, 480);
    EXPECT_TRUE(testsupport::saveScreenshot(&manage, u"vehicle_list"_s));
}

TEST_F(VehiclesEndToEnd, ASaveWhoseAnswerIsLostStoresOnce)
{
    // The company dialog checks nothing on the server before it saves: the first call of the save is UpdateData.
    const int companies = client.srv.count(u"MCOC"_s);
    onDialog(u"FrmCarOwnerCompanyDetail"_s, [&](QDialog* d) {
        auto* f = static_cast<TFrmCarOwnerCompanyDetail*>(d);
        f->edtName->setText(u"佛山通达运输公司"_s);
        // Set inside the handler, just before the click, so the lost answer is the one for the
        // save's first call. The count check below shows that the retry stored no second company.
        client.srv.faults().dropNextAnswers(1);
        f->btnSave->click();
        return f->result();
    });
    installHandlers();
    QWidget parent;
    QString id;
    // The new company's id comes back through the out pointer. `parent` only has to outlive the
    // dialog.
    ASSERT_EQ(runOwnerCompanyDialog(client.context, &parent, taAppend, {}, &id), 1)
        << client.ui.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(client.srv.count(u"MCOC"_s), companies + 1);
    // AcctType 0 because rbPlain was never checked, unlike in the first test. The server numbers
    // the company with the DW prefix.
    EXPECT_EQ(client.srv.count(u"MCOC"_s, u"DocEntry = ? AND AcctType = 0 AND DocNum LIKE 'DW%'"_s, {id}), 1);

    // The vehicle record's tables the same way, through the dialog's record core.
    const int vehicles = client.srv.count(u"MCOI"_s);
    TFrmCarOwnerDetail form(client.context);
    form.TableAction = taAppend;
    form.GetDetail();
    // The record core is driven directly on the result table: beginWrite opens a row keyed by
    // DocEntry, and post ends the edit before SaveChanges.
    MemTable& row = *form.kbmtblResult;
    ASSERT_TRUE(form.record().beginWrite(row, u"DocEntry"_s));
    row.setValue(u"Name"_s, u"周女士的新车"_s);
    row.setValue(u"CarTypeID"_s, kModelSingle);
    row.setValue(u"CarTpOrg"_s, 0);
    row.post();
    // The answer to this save is dropped, yet the save reports success, one vehicle is added, and
    // nothing is left pending.
    client.srv.faults().dropNextAnswers(1);
    EXPECT_TRUE(form.record().SaveChanges());
    EXPECT_EQ(client.srv.count(u"MCOI"_s), vehicles + 1);
    EXPECT_FALSE(form.record().hasChanges());
}

TEST_F(VehiclesEndToEnd, TheServerEnforcesWhatTheDialogChecks)
{
    // A nickname another vehicle holds is refused by the save itself (two users may check at once), and
    // the dialog keeps the typed values for another try.
    TFrmCarOwnerDetail form(client.context);
    form.TableAction = taAppend;
    form.GetDetail();
    MemTable& row = *form.kbmtblResult;
    // This call's result is not checked; the save's refusal below is what the step is about.
    form.record().beginWrite(row, u"DocEntry"_s);
    row.setValue(u"Name"_s, u"王先生的车"_s);
    row.post();
    EXPECT_FALSE(form.record().SaveChanges());
    EXPECT_EQ(form.record().lastErrorAnswer(), u"车辆称呼：王先生的车已存在，请录入其它车辆称呼"_s);
    // The refused row stays pending, so the user can correct it and save again.
    EXPECT_TRUE(form.record().hasChanges());

    // An owner company of another company, a forged creator: refused, nothing stored.
    const auto other = client.srv.addAccount(u"3100000077"_s, u"keepr"_s, u"Pw-77x"_s);
    client.srv.exec(u"INSERT INTO MCOC (DocEntry, Name, ShortNam, CorpID) VALUES (?, ?, ?, ?)"_s,
                    {u"CE000000-0000-4000-8000-0000000000FF"_s, u"别家单位"_s, u"别家"_s, other.corpGuid});
    // The same pending row is edited again after the refusal, without a new beginWrite.
    row.first();
    row.edit();
    row.setValue(u"Name"_s, u"新车甲"_s);
    row.setValue(u"CompnyID"_s, u"CE000000-0000-4000-8000-0000000000FF"_s);
    row.post();
    EXPECT_FALSE(form.record().SaveChanges());
    EXPECT_EQ(form.record().lastErrorAnswer(), u"车辆单位不存在或不属于当前企业。"_s);
    row.edit();
    // A company of the logged-in company, so the only remaining refusal is the one for the forged
    // creMan.
    row.setValue(u"CompnyID"_s, kFleet);
    row.setValue(u"creMan"_s, server::demo::kLihua);
    row.post();
    EXPECT_FALSE(form.record().SaveChanges());
    EXPECT_EQ(form.record().lastErrorAnswer(), u"不能修改创建人。"_s);
    // None of the refused saves stored the row.
    EXPECT_EQ(client.srv.count(u"MCOI"_s, u"Name = ?"_s, {u"新车甲"_s}), 0);
}

TEST_F(VehiclesEndToEnd, AVinHandedToANewVehicleIsDecodedIntoItsModelWhenTheDialogShows)
{
    TFrmCarOwnerDetail form(client.context);
    form.TableAction = taAppend;
    // Set before GetDetail. After show, OVIN is expected to be emptied and the model and the VIN
    // label to be filled from it.
    form.OVIN = u"LSVAM4187C2184750"_s;
    form.GetDetail();
    form.show();
    EXPECT_TRUE(form.OVIN.isEmpty());
    EXPECT_EQ(form.CarTypeID, kModelSingle);
    EXPECT_EQ(form.CarTpOrg, 0);
    EXPECT_EQ(form.VINOrg, 1);
    EXPECT_EQ(form.lblVIN->text(), u"LSVAM4187C2184750"_s);
    EXPECT_EQ(form.lblName->text(), u"澄驰 L7 2012款 1.6L 手动"_s);
    EXPECT_EQ(form.pgcCarType->currentWidget(), form.tsModel);
    EXPECT_TRUE(form.btnCarTypeSel->isEnabled());
}

TEST_F(VehiclesEndToEnd, TheListAcceptsThePlatformsCorrectionOfAVehicleAndShowsItCorrected)
{
    // A demo vehicle whose list row starts with HasChk 1.
    const QString corrected = u"CD000000-0000-4000-8000-000000000003"_s;  // 张师傅的车, marked corrected
    // The acceptance dialog, frmShowcheckCarType, comes from the enquiry forms, so those are
    // registered in addition to the vehicle forms.
    registerEnquiryForms(client.registry);
    onDialog(u"frmShowcheckCarType"_s, [](QDialog* d) {
        auto* accept = static_cast<TfrmShowcheckCarType*>(d);
        accept->acceptButton()->click();
        return accept->result();
    });
    installHandlers();
    TFrmCarOwnerManage manage(client.context);
    manage.refreshList();
    ASSERT_TRUE(manage.kbmtblManage->locate(u"DocEntry", corrected));
    ASSERT_EQ(manage.kbmtblManage->value(manage.kbmtblManage->currentRow(), u"HasChk").toInt(), 1);
    // The menu action opens the acceptance dialog, which the handler confirms with its accept
    // button.
    manage.pmAccept->trigger();
    EXPECT_EQ(client.ui.lastText(), u"校正车型信息已成功替换原车型信息！"_s);
    // The vehicle now has the corrected model, and its mark is cleared on the server.
    EXPECT_EQ(client.srv.scalar(u"SELECT CarTypeID || '|' || HasChk FROM MCOI WHERE DocEntry = ?"_s, {corrected})
                  .toString(),
              kModelSingle + u"|0"_s);
    // The list was read again: the vehicle is no longer marked.
    ASSERT_TRUE(manage.kbmtblManage->locate(u"DocEntry", corrected));
    EXPECT_EQ(manage.kbmtblManage->value(manage.kbmtblManage->currentRow(), u"HasChk").toInt(), 0);
}
