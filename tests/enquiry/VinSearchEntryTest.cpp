// The main window's entry "车架号码查询" and the car-model contracts the enquiry subsystem provides, against the
// server's demo data: what the user chose in the quick VIN search leads to a new vehicle record preset with the
// decoded model, or to the enquiry wizard for the vehicle found once its record is checked.

#include "VehicleFixture.h"
#include "enquiry/EnquiryRegistration.h"
#include "enquiry/uVINFastSearch.h"
#include "enquiry/uVINSearchResult.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Enquiries.h"
#include "forms/contracts/Vehicles.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace vehicletest;
using testsupport::findChild;

namespace {

class FakeHost : public forms::EntryHost {
public:
    explicit FakeHost(AppContext& context) : m_context(context) {}
    AppContext& context() const override { return m_context; }
    QWidget* dialogParent() override { return &window; }
    QWidget* showListForm(const QString& id, bool*) override
    {
        listFormsShown << id;
        return nullptr;
    }
    void OpenFunction(int) override {}
    void openContactsPanel() override {}
    void runEntry(const QString&) override {}

    QWidget window;
    QStringList listFormsShown;

private:
    AppContext& m_context;
};

class VinSearchEntry : public VehicleFixture {
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        registerEnquiryForms(client.registry);
        client.registry.contracts.provide<contracts::EnquiryWizard>(
            [this](AppContext&, QWidget*, const contracts::EnquiryWizard::Input& in)
                -> std::optional<contracts::EnquiryWizard::Result> {
                wizardsFor << in.KQOwnID;
                wizardInputs << in;
                return contracts::EnquiryWizard::Result{};
            });
        client.registry.contracts.provide<contracts::VehicleRecord>(
            [this](AppContext&, QWidget*, const contracts::VehicleRecord::Input& in)
                -> std::optional<contracts::VehicleRecord::Result> {
                records << in;
                contracts::VehicleRecord::Result saved;
                saved.CloseState = 1;  // "保存并询价(&B)"
                saved.CarOwnerID = kVehicleTwin;
                return saved;
            });
    }

    // The quick VIN search searches `vin`, then `button` closes it; the result dialog (several models) takes the
    // model `chosenModel`.
    void runSearch(const QString& vin, const QString& button)
    {
        ui.dialogHandler = [this, vin, button](QDialog* d) -> int {
            if (auto* result = qobject_cast<TFrmVINSearchResult*>(d)) {
                if (chosenModel > 0)
                    result->kbmtblDataSel.setRecNo(chosenModel);
                return TFrmVINSearchResult::kChosen;
            }
            auto* search = qobject_cast<TFrmVINFastSearch*>(d);
            if (!search)
                return QDialog::Rejected;
            search->edtVIN->setText(vin);
            findChild<QPushButton>(search, u"btnSearch"_s)->click();
            if (beforeClose)
                beforeClose();
            auto* close = findChild<QPushButton>(search, button);
            EXPECT_TRUE(close && close->isVisibleTo(search)) << qPrintable(button);
            if (close)
                close->click();
            return search->result();
        };
        client.registry.entries.find(QStringLiteral("VinSearch"))->run(host);
    }

    FakeHost host{context};
    QStringList wizardsFor;
    QList<contracts::EnquiryWizard::Input> wizardInputs;
    int chosenModel = 0;  // the row the result dialog takes (1-based); 0: its first
    QList<contracts::VehicleRecord::Input> records;
    std::function<void()> beforeClose;
};

}  // namespace

TEST_F(VinSearchEntry, EnquiryForTheKnownVehicleStartsAfterItsRecordIsChecked)
{
    runSearch(u"LFV2A21K8E3052817"_s, u"btnEnquire"_s);
    EXPECT_EQ(wizardsFor, QStringList{kVehicleTwin});
    EXPECT_EQ(host.listFormsShown, QStringList{QStringLiteral("PriceManage")});
    EXPECT_TRUE(records.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty()) << qPrintable(ui.lastText());
}

// The VIN decodes to two models and the vehicle on record was saved with the first: the second, chosen, is the
// model the wizard shows and its enquiry names.
TEST_F(VinSearchEntry, TheEnquiryIsForTheModelChosenNotTheRecordsOne)
{
    chosenModel = 2;
    runSearch(u"LFV2A21K8E3052817"_s, u"btnEnquire"_s);
    ASSERT_EQ(wizardInputs.size(), 1);
    const contracts::EnquiryWizard::Input& in = wizardInputs.first();
    EXPECT_EQ(in.KQOwnID, kVehicleTwin);
    EXPECT_EQ(in.CarID, kModelTwinB);
    EXPECT_EQ(in.CarTypeName, u"青驰 Q5 2014款 1.8T 自动"_s);
    EXPECT_EQ(in.CarTpOrg, u"0"_s);
    EXPECT_EQ(in.VIN, u"LFV2A21K8E3052817"_s);
    EXPECT_EQ(srv.scalar(u"SELECT CarTypeID FROM MCOI WHERE DocEntry = ?"_s, {kVehicleTwin}).toString(), kModelTwinA)
        << "the vehicle record keeps its own model";
}

TEST_F(VinSearchEntry, VehicleGoneMeanwhileIsToldAndNoWizardOpens)
{
    beforeClose = [this] { srv.exec(u"DELETE FROM MCOI WHERE DocEntry = ?"_s, {kVehicleTwin}); };
    runSearch(u"LFV2A21K8E3052817"_s, u"btnEnquire"_s);
    EXPECT_TRUE(wizardsFor.isEmpty());
    EXPECT_TRUE(host.listFormsShown.isEmpty());
    EXPECT_EQ(ui.lastText(), u"无法获取到车主信息，请重新操作或者联系客服人员"_s);
}

TEST_F(VinSearchEntry, NewVehicleIsPresetWithTheDecodedModelAndGoesOnToTheEnquiry)
{
    srv.exec(u"DELETE FROM MCOI WHERE DocEntry = ?"_s, {kVehicleCorrected});
    runSearch(u"LSVAM4187C2184750"_s, u"btnCreate"_s);
    ASSERT_EQ(records.size(), 1);
    const contracts::VehicleRecord::Input& in = records.first();
    EXPECT_TRUE(in.append);
    EXPECT_TRUE(in.offerSaveAndEnquire);
    EXPECT_TRUE(in.decoded);
    EXPECT_EQ(in.CarTypeID, kModelSingle);
    EXPECT_EQ(in.lblCarTpOrg, u"青枫鹿车型库"_s);
    EXPECT_EQ(in.lblVIN, u"LSVAM4187C2184750"_s);
    EXPECT_EQ(in.lblBrand, u"澄驰"_s);
    // "保存并询价(&B)" on the saved vehicle.
    EXPECT_EQ(wizardsFor, QStringList{kVehicleTwin});
}

TEST_F(VinSearchEntry, ContractsOfTheCarModelsAreProvided)
{
    const forms::ContractTable& contracts = client.registry.contracts;
    EXPECT_TRUE(contracts.has<contracts::VinDecode>());
    EXPECT_TRUE(contracts.has<contracts::CarTypeView>());
    EXPECT_TRUE(contracts.has<contracts::CarModelSelection>());
    EXPECT_TRUE(contracts.has<contracts::CarModelCorrection>());
    EXPECT_TRUE(contracts.has<contracts::CarModelLibrary>());

    // Another subsystem decodes a VIN: one model is taken without asking.
    const auto decoded = contracts.open<contracts::VinDecode>(context, nullptr, {u"LSVAM4187C2184750"_s, false});
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->ran);
    EXPECT_EQ(decoded->result, contracts::VinDecode::Result::kChosen);
    EXPECT_EQ(decoded->DocEntry, kModelSingle);
    EXPECT_EQ(decoded->Brand, u"澄驰"_s);

    // A short VIN is told and nothing asked.
    const auto shortVin = contracts.open<contracts::VinDecode>(context, nullptr, {u"LSVAM4187C218475"_s, false});
    ASSERT_TRUE(shortVin.has_value());
    EXPECT_FALSE(shortVin->ran);
    EXPECT_EQ(ui.lastText(), u"您输入的车架号码不够17位！"_s);
}
