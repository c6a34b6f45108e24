// The vehicle forms against the scripted server: the save checks of the record dialog in their order with their
// exact texts (one table), what the uniqueness queries send, the model history and the default-prefix question;
// the picker's paging by 9 and its restriction to an added vehicle; how the lists show coded fields.

#include "company/owners/OwnerCompanyLogic.h"
#include "company/owners/uCarOwnerCompanyDetail.h"
#include "forms/PagerBar.h"
#include "forms/records/RecordTableModel.h"
#include "company/vehicles/CarOwnerLogic.h"
#include "company/vehicles/uCarOwnerDetail.h"
#include "company/vehicles/uCarOwnerSel.h"
#include "platform/core/MemTable.h"
#include "tests/support/ClientFixture.h"
#include "platform/core/Vocabulary.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// Business name for every vehicle query and stub in this file. The number given with it to on(),
// paramsOf() and sentOf() is the DataAction, as the request texts below show; for example, 11
// sends "DataAction=11".
const QString kBusiness = u"GetCarOwner"_s;

// An empty vehicle table with the record's columns. Rows appended to it, as in the model-history
// test, must follow this column order. The columns marked ":i" (CarTpOrg, VINOrg) are filled with
// qint64 values while the others get text.
rpc::Table vehicleTemplate()
{
    return ScriptedTransport::table({u"DocEntry"_s, u"DocNum"_s, u"CDocNum"_s, u"Name"_s, u"PlateNum"_s, u"AreaCode"_s,
                                     u"Telephone"_s, u"ExtsNum"_s, u"Sex"_s, u"Mobile1"_s, u"Mobile2"_s, u"Mobile3"_s,
                                     u"QQ"_s, u"Email"_s, u"CompnyID"_s, u"District2"_s, u"District3"_s,
                                     u"District4"_s, u"Address"_s, u"CarTypeID"_s, u"CarTpOrg:i"_s, u"VIN"_s,
                                     u"VINOrg:i"_s, u"CorpID"_s, u"Status"_s, u"creMan"_s},
                                    {});
}

// One company row whose DefPlatePrf is the default plate prefix. With an empty prefix, the append
// dialog asks whether to make the entered prefix the default, as the prefix-question test shows.
rpc::Table companyRow(const QString& prefix)
{
    return ScriptedTransport::table({u"DocEntry"_s, u"DefPlatePrf"_s}, {{u"CORP"_s, prefix}});
}

// Answer to a uniqueness query. When the value is in use it holds one row with another record's
// DocEntry. When the value is free it has no rows.
rpc::Table taken(bool isTaken)
{
    QList<QList<rpc::Value>> rows;
    if (isTaken)
        rows.append({u"OTHER"_s});
    return ScriptedTransport::table({u"DocEntry"_s}, rows);
}

// Opens the vehicle record dialog in append mode against scripted answers. DataAction 1 returns
// the empty template and the company row. The three uniqueness queries (9 plate, 11 nickname, 10
// VIN, as the tests below use them) all answer free. The district list is empty.
struct Dialog {
    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmCarOwnerDetail> form;

    explicit Dialog(const QString& defaultPrefix = u"粤A"_s)
    {
        EXPECT_TRUE(client.login());
        // The load answer carries two tables: the vehicle template first, then the company row
        // holding the default prefix.
        client.net->on(kBusiness, 1, ScriptedTransport::withTables({vehicleTemplate(), companyRow(defaultPrefix)}));
        for (int kind : {9, 10, 11})
            client.net->on(kBusiness, kind, ScriptedTransport::withTables({taken(false)}));
        client.net->on(u"GetDistrict"_s, -1, ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s, u"name"_s}, {})}));
        form = std::make_unique<TFrmCarOwnerDetail>(client.context);
        form->TableAction = taAppend;
        form->GetDetail();
        form->show();
        // Clears the messages from loading so that assertions on messages.last() and texts() see
        // only what the save produces. The save test expects texts() to be exactly one success
        // text.
        client.ui.clear();
    }
    // One string per UpdateData call, listing its TableName0 through TableName(UpdateCount-1)
    // joined by ';'. A call with UpdateCount 2 naming MCOI and BCPL therefore reads "MCOI;BCPL".
    QStringList updateTables() const
    {
        QStringList out;
        for (const remote::RpcCall& c : client.net->sentOf(u"UpdateData"_s)) {
            QStringList names;
            for (qint64 i = 0; i < c.params.value(u"UpdateCount"_s).toInteger(); ++i)
                names << c.params.text(QString(u"TableName"_s + QString::number(i)));
            out << names.join(u';');
        }
        return out;
    }
};

// One row of the save-check table. fill sets the dialog's controls, expected is the message text
// the save must show, and focus is the control that must hold focus afterwards.
struct CheckCase {
    const char* name;
    std::function<void(TFrmCarOwnerDetail&)> fill;
    const char16_t* expected;
    const char* focus;  // object name of the focused control, or "" when none
};

class VehicleSaveChecks : public ::testing::TestWithParam<CheckCase> {};

// Fills a nickname and a model so that cases aimed at later checks get past the blank-nickname
// check and the missing-model check. The NoModel case sets only the nickname and stops at the
// model message.
void nicknameAndModel(TFrmCarOwnerDetail& f)
{
    f.edtName->setText(u"王先生的车"_s);
    f.presetModel(u"MODEL-1"_s, 0, 0, {}, {});
}

}  // namespace

// Each case fills the dialog, changes the scripted uniqueness answer if it needs to, and clicks
// save. It then checks the message, the "提示" caption, the focused control, that no UpdateData went
// out, and that the dialog was not accepted.
TEST_P(VehicleSaveChecks, FirstFailingCheckIsShownAndFocused)
{
    const CheckCase c = GetParam();
    Dialog d(u"粤A"_s);
    c.fill(*d.form);
    // The overrides are set before the click because the uniqueness queries are made during the
    // save. UniquenessQueryFails refuses query 11 and expects the same "already exists" text as
    // NicknameTaken, so a failed query is reported like a taken nickname.
    if (std::string(c.name) == "NicknameTaken")
        d.client.net->on(kBusiness, 11, ScriptedTransport::withTables({taken(true)}));
    if (std::string(c.name) == "PlateTaken")
        d.client.net->on(kBusiness, 9, ScriptedTransport::withTables({taken(true)}));
    if (std::string(c.name) == "UniquenessQueryFails")
        d.client.net->on(kBusiness, 11, ScriptedTransport::refused());
    d.form->btnSave->click();
    ASSERT_FALSE(d.client.ui.messages.isEmpty());
    EXPECT_EQ(d.client.ui.messages.last().text, QString::fromUtf16(c.expected));
    EXPECT_EQ(d.client.ui.messages.last().caption, u"提示"_s);
    // An empty focus name skips the focus check. NoModel uses it because its message is tied to no
    // control.
    if (*c.focus) {
        EXPECT_EQ(d.form->focusWidget() ? d.form->focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focus));
    }
    // A failed check must stop the save before anything is written; result() stays different from
    // 1.
    EXPECT_TRUE(d.client.net->sentOf(u"UpdateData"_s).isEmpty());
    EXPECT_NE(d.form->result(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleSaveChecks,
    ::testing::Values(
        CheckCase{"NicknameEmpty", [](TFrmCarOwnerDetail& f) { f.edtName->setText(u"  "_s); },
                  u"为方便您快速查找车辆，请输入车辆称呼", "edtName"},
        CheckCase{"LandlineSixDigits",
                  [](TFrmCarOwnerDetail& f) {
                      // A 6-digit landline with an area code fails the 7-or-8-digit rule, and
                      // focus lands on the number field.
                      nicknameAndModel(f);
                      f.edtAreaCode->setText(u"020"_s);
                      f.edtTelephone->setText(u"123456"_s);
                  },
                  u"电话号码必须是7位或者8位", "edtTelephone"},
        CheckCase{"NumberWithoutAreaCode",
                  [](TFrmCarOwnerDetail& f) {
                      nicknameAndModel(f);
                      // An 8-digit number with no area code is reported on the area code field,
                      // not on the number.
                      f.edtTelephone->setText(u"86612345"_s);
                  },
                  u"您录入了电话号码，请录入正确的电话区号", "edtAreaCode"},
        CheckCase{"BadThirdMobile",
                  [](TFrmCarOwnerDetail& f) {
                      nicknameAndModel(f);
                      // Mobile 1 is a valid 11-digit number, so the check falls through to mobile
                      // 3. Its 7 digits fail, and the message focuses that field.
                      f.edtMobile1->setText(u"13800001111"_s);
                      f.edtMobile3->setText(u"1380000"_s);
                  },
                  u"请输入有效的手机号码！", "edtMobile3"},
        CheckCase{"BadEmailAlsoWithoutPhones",
                  [](TFrmCarOwnerDetail& f) {
                      nicknameAndModel(f);
                      f.edtAreaCode->setText(u"020"_s);  // unreported: no landline number and no mobile 1
                      f.edtEmail->setText(u"wang.car.cn"_s);
                  },
                  u"请输入正确的电子邮箱！", "edtEmail"},
        CheckCase{"NicknameTaken", nicknameAndModel, u"车辆称呼：王先生的车已存在，请录入其它车辆称呼", "edtName"},
        CheckCase{"UniquenessQueryFails", nicknameAndModel, u"车辆称呼：王先生的车已存在，请录入其它车辆称呼", "edtName"},
        CheckCase{"PlateTaken",
                  [](TFrmCarOwnerDetail& f) {
                      nicknameAndModel(f);
                      // The plate is built from the prefix combo and the number edit. "12345 "
                      // appears as 粤A12345 in the message, so the trailing space is dropped, and
                      // focus goes to the prefix combo.
                      f.cbbPlateNum->setEditText(u"粤A"_s);
                      f.edtPlateNum->setText(u"12345 "_s);
                  },
                  u"车牌号码：粤A12345已存在，请录入其它车牌号码", "cbbPlateNum"},
        CheckCase{"NoModel", [](TFrmCarOwnerDetail& f) { f.edtName->setText(u"王先生的车"_s); },
                  u"请关联对应车型到当前的车辆信息中。", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The append save with a prefix and no number sends only the nickname query. There is no plate
// query (9) and no VIN query (10). The save is then accepted, writes MCOI alone, and asks
// DataAction 8 for a number with the new id.
TEST(VehicleDialog, QueriesSendTheOwnIdOnlyWhenEditingAndAPrefixAloneIsNoPlate)
{
    Dialog d;
    nicknameAndModel(*d.form);
    d.form->cbbPlateNum->setEditText(u"粤B"_s);
    d.form->btnSave->click();
    // Parameters are sent as key=value lines ending in CRLF, with ResultDataset=1 last. On append
    // there is no DocEntry line, because the record has no id to exclude yet.
    EXPECT_EQ(d.client.net->paramsOf(kBusiness, 11).value(0).text(),
              u"DataAction=11\r\nSearchText=王先生的车\r\nResultDataset=1\r\n"_s);
    EXPECT_TRUE(d.client.net->paramsOf(kBusiness, 9).isEmpty());
    EXPECT_TRUE(d.client.net->paramsOf(kBusiness, 10).isEmpty());
    EXPECT_EQ(d.form->result(), 1);
    // Saved with the prefix as the plate, then numbered; the company's prefix was set already: no question.
    EXPECT_EQ(d.updateTables(), QStringList{u"MCOI"_s});
    // The numbering call follows the stored save and carries the new vehicle's DocEntry, which the
    // dialog keeps in CarOwnerID.
    EXPECT_EQ(d.client.net->paramsOf(kBusiness, 8).value(0).value(u"DocEntry"), d.form->CarOwnerID);
    EXPECT_EQ(d.client.ui.texts(), QStringList{u"保存成功！"_s});

    // Switching to edit with an id shows QryData adding DocEntry=OWN-ID between SearchText and
    // ResultDataset. QryData returns true here because the scripted answer for 10 is an empty
    // table, meaning free.
    d.form->TableAction = taEdit;
    d.form->CarOwnerID = u"OWN-ID"_s;
    EXPECT_TRUE(d.form->QryData(u"10"_s, u"LSVAM4187C2184750"_s));
    EXPECT_EQ(d.client.net->paramsOf(kBusiness, 10).value(0).text(),
              u"DataAction=10\r\nSearchText=LSVAM4187C2184750\r\nDocEntry=OWN-ID\r\nResultDataset=1\r\n"_s);
}

// The company has no default prefix, so saving a plate with the prefix 粤A asks the prefix
// question. Answering Yes adds BCPL to the save, and the first UpdateData is refused. That gives
// the failure text and no numbering call.
TEST(VehicleDialog, PrefixQuestionOnAppendWithoutDefaultAndAFailedSaveKeepsOneRecord)
{
    Dialog d{QString()};
    nicknameAndModel(*d.form);
    d.form->cbbPlateNum->setEditText(u"粤A"_s);
    d.form->edtPlateNum->setText(u"12345"_s);
    int saves = 0;
    // Only UpdateData calls are counted, and only the first of them is refused. Every other call
    // gets the scripted default answer.
    d.client.net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"UpdateData"_s && ++saves == 1)
            return ScriptedTransport::refused(u"busy"_s);
        return d.client.net->defaultAnswer(call);
    };
    d.client.ui.answers = {ui::Yes};
    d.form->btnSave->click();
    EXPECT_EQ(d.client.ui.messages.value(0).text, u"是否将 【粤A】 设为默认的车牌前缀？"_s);
    EXPECT_EQ(d.client.ui.messages.value(0).caption, u"信息"_s);
    EXPECT_EQ(d.client.ui.lastText(), u"保存失败，请重新保存！"_s);
    EXPECT_NE(d.form->result(), 1);
    EXPECT_TRUE(d.client.net->paramsOf(kBusiness, 8).isEmpty());  // no number for a vehicle not stored

    // The retry asks again (the company still has no default); "No" takes the prefix back out of the save.
    d.client.ui.answers = {ui::No};
    // On the second click, the prefix question is asked again and answered No. The retry writes
    // MCOI alone and is accepted.
    d.form->btnSave->click();
    EXPECT_EQ(d.form->result(), 1);
    EXPECT_EQ(d.updateTables(), (QStringList{u"MCOI;BCPL"_s, u"MCOI"_s}));
    // The retried save's Delta0 holds exactly one Insert action, so the refused first save did not
    // leave the record to be sent as an update.
    const auto log = rpc::deltaFromValue(d.client.net->sentOf(u"UpdateData"_s).last().params.value(u"Delta0"_s));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->actions, QList<int>{rpc::Delta::Insert});
}

// The edit dialog loads through DataAction 2 with three tables: the vehicle row, the model label,
// and an empty history table. Each pass opens the same vehicle, one unchanged and one with a new
// model.
TEST(VehicleDialog, ChangingTheModelWritesOneHistoryRow)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    rpc::Table row = vehicleTemplate();
    // The values follow vehicleTemplate's columns. CarTypeID is OLD-MODEL, CarTpOrg is 1 and
    // VINOrg is 0. The origin label is expected to read "自定义" for 1.
    row.rows.append({u"V-1"_s, u"CL000001"_s, u""_s, u"王先生的车"_s, u"粤A12345"_s, u""_s, u""_s, u""_s, u"男"_s,
                     u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"OLD-MODEL"_s, qint64(1),
                     u""_s, qint64(0), u"CORP"_s, u"S"_s, u"U"_s});
    const rpc::Table history = ScriptedTransport::table({u"DatarowID"_s, u"DocEntry"_s, u"CarTypeID"_s, u"CarTpOrg:i"_s}, {});
    const rpc::Table labels = ScriptedTransport::table({u"Name"_s}, {{u"自定义车型"_s}});
    client.net->on(kBusiness, 2, ScriptedTransport::withTables({row, labels, history}));
    for (int kind : {9, 10, 11})
        client.net->on(kBusiness, kind, ScriptedTransport::withTables({taken(false)}));
    for (bool changeModel : {false, true}) {
        TFrmCarOwnerDetail form(client.context);
        form.TableAction = taEdit;
        form.CarOwnerID = u"V-1"_s;
        // The current and the "His" values start equal, so only presetModel in the second pass
        // makes them differ and produces a history row.
        form.CarTypeID = form.HisCarTypeID = u"OLD-MODEL"_s;
        form.CarTpOrg = form.HisCarTpOrg = 1;
        form.GetDetail();
        EXPECT_EQ(form.lblCarTpOrg->text(), u"自定义"_s);
        EXPECT_EQ(form.lblName->text(), u"自定义车型"_s);
        if (changeModel)
            form.presetModel(u"NEW-MODEL"_s, 0, 0, {}, {});
        form.btnSave->click();
        EXPECT_EQ(form.result(), 1);
    }
    // The save without a model change changed nothing and sent nothing; the other sent the vehicle and its history.
    const auto sent = client.net->sentOf(u"UpdateData"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].params.text(u"TableName0"), u"MCOI"_s);
    EXPECT_EQ(sent[0].params.value(u"UpdateCount"_s).toInteger(), 2);
    EXPECT_EQ(sent[0].params.text(u"TableName1"), u"MCOI1"_s);
    EXPECT_EQ(sent[0].params.text(u"KeyField1"), u"DatarowID"_s);
    const auto log = rpc::deltaFromValue(sent[0].params.value(u"Delta1"_s));
    ASSERT_TRUE(log);
    ASSERT_EQ(log->images.rows.size(), 1);
    // The history row carries the old model and origin, not NEW-MODEL, together with the vehicle's
    // own DocEntry.
    EXPECT_EQ(log->images.rows[0][log->images.fieldIndex(u"CarTypeID")].toText(), u"OLD-MODEL"_s);
    EXPECT_EQ(log->images.rows[0][log->images.fieldIndex(u"CarTpOrg")].toInteger(), 1);
    EXPECT_EQ(log->images.rows[0][log->images.fieldIndex(u"DocEntry")].toText(), u"V-1"_s);
    // Edits never ask for a number.
    EXPECT_TRUE(client.net->paramsOf(kBusiness, 8).isEmpty());
}

// The picker counts with DataAction 7 and pages with DataAction 4, nine per page. With 10 rows
// there are 2 pages, and the last page's window is TopNum 1 (10 - 9) and MaxNum 10. With 18 rows
// it is TopNum 9 and MaxNum 18. With 9 rows there is one page, TopNum 9 and MaxNum 9, and the
// pager is hidden.
TEST(VehiclePicker, PagesOfNineAndTheRestrictionToAnAddedVehicle)
{
    struct Case {
        int count;
        int pages;
        paging::PageWindow last;
    };
    for (const Case& c : {Case{9, 1, {9, 9}}, Case{10, 2, {1, 10}}, Case{18, 2, {9, 18}}}) {
        testsupport::ScriptedClient client;
        ASSERT_TRUE(client.login());
        client.net->on(kBusiness, 7, ScriptedTransport::withTables({ScriptedTransport::table({u"CountNum:i"_s}, {{qint64(c.count)}})}));
        client.net->on(kBusiness, 4, ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s, u"Name"_s}, {{u"V"_s, u"车"_s}})}));
        TFrmCarOwnerSel picker(client.context);
        // The search text is trimmed before sending (Name=粤A), and the search edit is emptied
        // after the search.
        picker.edtSearch->setText(u" 粤A "_s);
        picker.btnSearch->click();
        EXPECT_EQ(picker.pager->pages(), c.pages) << c.count;
        EXPECT_EQ(picker.pager->isHidden(), c.pages == 1) << c.count;
        EXPECT_TRUE(picker.edtSearch->text().isEmpty());
        picker.pager->btnLast()->click();
        const ParamText lastPage = client.net->paramsOf(kBusiness, 4).last();
        EXPECT_EQ(lastPage.text(), u"DataAction=4\r\nDocEntry=\r\nName=粤A\r\nTopNum="_s + QString::number(c.last.topNum) +
                                       u"\r\nMaxNum="_s + QString::number(c.last.maxNum) + u"\r\nResultDataset=1\r\n"_s)
            << c.count;
        // With a single page, clicking "last" reports that this is already the last page.
        if (c.pages == 1) {
            EXPECT_EQ(client.ui.lastText(), u"已经是尾页了"_s);
        }
    }
}

TEST(VehiclePicker, NothingFoundDisablesChoosingAndAnAddShowsOnlyTheNewVehicle)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    // A count of zero shows the nothing-found text and disables choosing and editing. Adding stays
    // enabled, so a vehicle can still be created from the empty list.
    client.net->on(kBusiness, 7, ScriptedTransport::withTables({ScriptedTransport::table({u"CountNum:i"_s}, {{qint64(0)}})}));
    TFrmCarOwnerSel picker(client.context);
    picker.btnSearch->click();
    EXPECT_EQ(client.ui.lastText(), u"没有符合条件的车辆信息！"_s);
    EXPECT_FALSE(picker.btnSelect->isEnabled());
    EXPECT_FALSE(picker.btnEdit->isEnabled());
    EXPECT_TRUE(picker.btnAdd->isEnabled());

    // A failed count counts as none.
    client.net->on(kBusiness, 7, ScriptedTransport::refused());
    picker.btnSearch->click();
    EXPECT_EQ(client.ui.lastText(), u"没有符合条件的车辆信息！"_s);

    // Adding: the dialog is saved, then count and page ask by the new id alone.
    client.net->on(kBusiness, 1, ScriptedTransport::withTables({vehicleTemplate(), companyRow(u"粤A"_s)}));
    client.net->on(kBusiness, 11, ScriptedTransport::withTables({taken(false)}));
    client.net->on(kBusiness, 7, ScriptedTransport::withTables({ScriptedTransport::table({u"CountNum:i"_s}, {{qint64(1)}})}));
    client.net->on(kBusiness, 4, ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s, u"Name"_s}, {{u"NEW"_s, u"新车"_s}})}));
    client.ui.dialogHandler = [](QDialog* d) {
        auto* f = qobject_cast<TFrmCarOwnerDetail*>(d);
        // Any dialog other than the record dialog gets 2, a result other than the 1 these tests
        // treat as saved.
        if (!f)
            return 2;
        f->edtName->setText(u"新车"_s);
        f->presetModel(u"M"_s, 0, 0, {}, {});
        f->btnSave->click();
        // The picker receives the record dialog's own result, so it sees 1 only when the save went
        // through.
        return f->result();
    };
    picker.btnAddClick();
    ASSERT_FALSE(picker.KQOwnID.isEmpty());
    // After an add, the count and page queries filter by DocEntry with an empty Name. The page
    // query carries no TopNum or MaxNum lines.
    EXPECT_EQ(client.net->paramsOf(kBusiness, 7).last().text(),
              u"DataAction=7\r\nDocEntry="_s + picker.KQOwnID + u"\r\nName=\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(client.net->paramsOf(kBusiness, 4).last().text(),
              u"DataAction=4\r\nDocEntry="_s + picker.KQOwnID + u"\r\nName=\r\nResultDataset=1\r\n"_s);
    EXPECT_TRUE(picker.btnSelect->isEnabled());

    // Choosing asks first; "No" keeps the dialog open.
    client.ui.answers = {ui::No};
    picker.btnSelect->click();
    EXPECT_EQ(client.ui.lastText(), u"您选择的车辆为：新车。请确认是否正确？"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"确认信息"_s);
    EXPECT_NE(picker.result(), 1);

    // A cancelled add leaves the list as it was.
    const int counts = int(client.net->paramsOf(kBusiness, 7).size());
    client.ui.dialogHandler = [](QDialog*) { return 2; };
    picker.btnAddClick();
    EXPECT_EQ(client.net->paramsOf(kBusiness, 7).size(), counts);

    // The view button toggles, and its text always names the mode the next click switches to.
    picker.btnViewClick();
    EXPECT_EQ(picker.btnView->text(), u"显示为卡片模式"_s);
    picker.btnViewClick();
    EXPECT_EQ(picker.btnView->text(), u"显示为表格模式"_s);
}

TEST(VehicleLists, CodedFieldsAsTheListsShowThem)
{
    MemTable companies;
    companies.setFieldDefs({{u"DocEntry"_s, FieldType::String, 36}, {u"ShortNam"_s, FieldType::String, 50}});
    companies.open();
    companies.appendRecord({u"C-1"_s, u"运通物流"_s});
    // companyCellText shows the company's ShortNam for a known DocEntry. An unknown id is shown as
    // the id itself, and an empty id stays empty.
    EXPECT_EQ(carowner::companyCellText(companies, u"C-1"_s), u"运通物流"_s);
    EXPECT_EQ(carowner::companyCellText(companies, u"C-9"_s), u"C-9"_s);
    EXPECT_EQ(carowner::companyCellText(companies, QString()), QString());
    // Origin "0" shows the model-library name, while both "1" and "2" show "自定义".
    EXPECT_EQ(carowner::originCellText(u"0"_s), u"青枫鹿车型库"_s);
    EXPECT_EQ(carowner::originCellText(u"1"_s), u"自定义"_s);
    EXPECT_EQ(carowner::originCellText(u"2"_s), u"自定义"_s);
    EXPECT_EQ(ownercompany::invoiceTypeText(u"0"_s), u"增票"_s);
    EXPECT_EQ(ownercompany::invoiceTypeText(u"1"_s), u"普票"_s);
    EXPECT_EQ(ownercompany::invoiceTypeText(QString()), QString());
    // birthdayText gives yyyy-MM-dd whether it gets a QDateTime or a date text, with or without a
    // time part.
    EXPECT_EQ(ownercompany::birthdayText(QDateTime(QDate(1980, 5, 6), QTime(0, 0))), u"1980-05-06"_s);
    EXPECT_EQ(ownercompany::birthdayText(u"1980-05-06"_s), u"1980-05-06"_s);
    EXPECT_EQ(ownercompany::birthdayText(u"1980-05-06 00:00:00"_s), u"1980-05-06"_s);
}

TEST(OwnerCompanyChecks, CompanyAndPersonInOrder)
{
    using contactchecks::Failure;
    using contactchecks::Field;
    // A failure value that converts to false means the input passed. A name with an empty postcode
    // passes, so the postcode is optional.
    EXPECT_FALSE(ownercompany::checkCompany(u"顺达"_s, QString()));
    // A blank name fails with Field::None, which means no control is named to focus.
    EXPECT_EQ(ownercompany::checkCompany(u" "_s, u"1"_s), (Failure{u"请输入车辆单位名称"_s, Field::None}));
    for (const QString& code : {u"5"_s, u"51000"_s})
        EXPECT_EQ(ownercompany::checkCompany(u"顺达"_s, code), (Failure{u"请输入正确的邮政编码！"_s, Field::PostCode}));
    // The fields are name, landlines, mobiles, email and postCode. Each failing value is cleared
    // in turn to reach the next check: landline, then mobile, then email, then postcode. A name of
    // spaces fails even when every other field is valid.
    ownercompany::PersonInput p{u"孙经理"_s, {u""_s, u"123"_s, u""_s}, {u"1380000"_s}, u"x"_s, u"1"_s};
    // Only the second landline holds a value, and its 3 digits are reported as Landline2.
    EXPECT_EQ(ownercompany::checkPerson(p), (Failure{u"电话号码必须是7位或者8位"_s, Field::Landline2}));
    p.landlines = {};
    EXPECT_EQ(ownercompany::checkPerson(p), (Failure{u"请输入有效的手机号码！"_s, Field::Mobile1}));
    p.mobiles = {};
    EXPECT_EQ(ownercompany::checkPerson(p), (Failure{u"请输入正确的电子邮箱！"_s, Field::Email}));
    p.email.clear();
    EXPECT_EQ(ownercompany::checkPerson(p), (Failure{u"请输入正确的邮政编码！"_s, Field::PostCode}));
    p.postCode = u"510000"_s;
    EXPECT_FALSE(ownercompany::checkPerson(p));
    p.name = u"  "_s;
    EXPECT_EQ(ownercompany::checkPerson(p), (Failure{u"请输入负责人姓名"_s, Field::None}));
}

// The company loads with two live persons. Each pass deletes one after a Yes confirmation, leaving
// one row shown, and then saves or cancels.
TEST(OwnerCompanyDialog, DeletedPersonIsHiddenSentAsStatusAndACancelSendsNothing)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    const QString& live = domain::codes::recLive;
    const rpc::Table company = ScriptedTransport::table(
        {u"DocEntry"_s, u"Name"_s, u"ShortNam"_s, u"PostCode"_s, u"AcctType:i"_s, u"CorpID"_s},
        {{u"C-1"_s, u"运通物流有限公司"_s, u"运通物流"_s, u""_s, qint64(1), u"CORP"_s}});
    const rpc::Table persons = ScriptedTransport::table(
        {u"DatarowID"_s, u"DocEntry"_s, u"DirtName"_s, u"Status"_s},
        {{u"P-1"_s, u"C-1"_s, u"何经理"_s, live}, {u"P-2"_s, u"C-1"_s, u"陈主管"_s, live}});
    client.net->on(u"GetCarOwnCompanyKH"_s, 2, ScriptedTransport::withTables({company, persons}));
    client.net->on(u"GetDistrict"_s, -1, ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s, u"name"_s}, {})}));

    for (bool save : {false, true}) {
        TFrmCarOwnerCompanyDetail form(client.context);
        form.TableAction = taEdit;
        form.DocEntry = u"C-1"_s;
        form.GetDetail();
        // AcctType 1 in the loaded row checks rbPlain.
        EXPECT_TRUE(form.rbPlain->isChecked());
        ASSERT_EQ(form.directorModel->rowCount(), 2);
        client.ui.answers = {ui::Yes};
        form.btnDeleteDirectorClick();
        EXPECT_EQ(client.ui.lastText(), u"是否确定删除该车辆单位负责人的信息？"_s);
        EXPECT_EQ(form.directorModel->rowCount(), 1);
        if (save)
            form.btnSave->click();
        else
            form.btnCancel->click();
    }
    const auto sent = client.net->sentOf(u"UpdateData"_s);
    // Only the saving pass wrote, and it wrote the person table alone (MCOC1), not the company.
    ASSERT_EQ(sent.size(), 1);  // the cancelled dialog sent nothing
    EXPECT_EQ(sent[0].params.value(u"UpdateCount"_s).toInteger(), 1);
    EXPECT_EQ(sent[0].params.text(u"TableName0"), u"MCOC1"_s);
    const auto log = rpc::deltaFromValue(sent[0].params.value(u"Delta0"_s));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->actions, QList<int>{rpc::Delta::Update});
    // The deleted person is sent as an Update whose image row at index 1 carries the deleted
    // status code. It is not sent as a Delete.
    EXPECT_EQ(log->images.rows[1][log->images.fieldIndex(u"Status")].toText(), domain::codes::recDeleted);
    EXPECT_TRUE(client.net->paramsOf(u"GetCarOwnCompanyKH"_s, 6).isEmpty());  // an edit is not numbered
}

TEST(OwnerCompanyDialog, ANameOnlyCompanySavesAsVatInvoiceAndIsNumberedAfterTheSave)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    // The new company loads from an empty row, and numbering (DataAction 6) is refused. That
    // refusal only produces a message after the save.
    client.net->on(u"GetCarOwnCompanyKH"_s, 1,
                   ScriptedTransport::withTables({ScriptedTransport::table(
                       {u"DocEntry"_s, u"Name"_s, u"AcctType:i"_s, u"CorpID"_s, u"Status"_s, u"creMan"_s}, {})}));
    client.net->on(u"GetCarOwnCompanyKH"_s, 6, ScriptedTransport::refused());
    client.net->on(u"GetDistrict"_s, -1, ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s, u"name"_s}, {})}));
    QWidget parent;
    // The dialog first checks the name and then the postcode: "5100" is reported only once a name
    // is present. Clearing the postcode lets the name-only company save.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* f = static_cast<TFrmCarOwnerCompanyDetail*>(d);
        f->edtPostCode->setText(u"5100"_s);
        f->btnSave->click();
        EXPECT_EQ(client.ui.lastText(), u"请输入车辆单位名称"_s);
        f->edtName->setText(u"安达车队"_s);
        f->btnSave->click();
        EXPECT_EQ(client.ui.lastText(), u"请输入正确的邮政编码！"_s);
        EXPECT_TRUE(client.net->sentOf(u"UpdateData"_s).isEmpty());
        f->edtPostCode->clear();
        f->btnSave->click();
        return f->result();
    };
    QString id;
    // The runner returns the dialog's result and writes the new company id into id. It still
    // returns 1 although numbering failed afterwards.
    EXPECT_EQ(runOwnerCompanyDialog(client.context, &parent, taAppend, {}, &id), 1);
    EXPECT_EQ(client.ui.lastText(), u"生成车辆单位编码失败，请联系青枫鹿：400-613-2870"_s);
    const auto sent = client.net->sentOf(u"UpdateData"_s);
    ASSERT_EQ(sent.size(), 1);
    const auto log = rpc::deltaFromValue(sent[0].params.value(u"Delta0"_s));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->images.rows[0][log->images.fieldIndex(u"DocEntry")].toText(), id);
    // A company saved without choosing a type is stored with AcctType 0, the VAT-invoice type
    // shown as 增票 in the lists.
    EXPECT_EQ(log->images.rows[0][log->images.fieldIndex(u"AcctType")].toInteger(), 0);
    // Numbering runs after the save and carries the saved record's DocEntry.
    EXPECT_EQ(client.net->paramsOf(u"GetCarOwnCompanyKH"_s, 6).value(0).value(u"DocEntry"), id);
}
