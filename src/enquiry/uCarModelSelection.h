#pragma once
// TFrmCarModelSelection ("车型选择"): the car model of a customer vehicle, fixed one of three ways: decoded from
// the VIN, walked down the library's cascade (gearbox, car type, production year, volume, engine, model year,
// brand), or typed by hand as a custom model that is saved on the server. The caller shows it modally and reads
// the public fields after modal result 1.

#include "enquiry/VinLookup.h"
#include "forms/contracts/CarModels.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;

class TFrmCarModelSelection : public TFrmBase {
    Q_OBJECT
public:
    enum Page { pgVin = 0, pgCascade = 1, pgManual = 2 };

    explicit TFrmCarModelSelection(AppContext& context, QWidget* parent = nullptr);

    // Run by forms::runModalWith once it was made ready.
    using Result = contracts::CarModelSelection::Result;
    Result output() const;
    ~TFrmCarModelSelection() override;

    // Handed back after modal result 1.
    QString CTid, vin, KQName, CarType, ProdYear, OutpVolu, GboxTyp, EnginTyp, ModlYear, Brand;
    int VOrg = 0;  // 1: decoded from the VIN
    int org = 0;   // 0 library model, 1 custom model

    // Controls the tests and the caller's presets reach.
    QTabBar* tabs() const { return tbcPages; }
    QLineEdit* edtVIN = nullptr;
    QPushButton* btnSearch = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblLength = nullptr;
    QLabel *lblVIN = nullptr, *lblName = nullptr, *lblCarType = nullptr, *lblModlYear = nullptr,
           *lblGboxTyp = nullptr, *lblBrand = nullptr, *lblOutpVolu = nullptr;
    QComboBox* cmbGbox = nullptr;
    QLineEdit* edtCarType = nullptr;
    QListWidget* lstCarType = nullptr;
    QComboBox *cmbProdYear = nullptr, *cmbOutpVolu = nullptr, *cmbEnginTyp = nullptr, *cmbModlYear = nullptr,
              *cmbBrand = nullptr;
    QLineEdit* edtCVIN = nullptr;
    QLabel* lblError = nullptr;
    QLineEdit *edtMBrand = nullptr, *edtMCarType = nullptr, *edtMEnginTyp = nullptr, *edtMVIN = nullptr,
              *edtMOutpVolu = nullptr;
    QComboBox *cmbMModlYear = nullptr, *cmbMGbox = nullptr, *cmbMProdYear = nullptr, *cmbMOrigin = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnCancel = nullptr;

    // One cascade query of level 1 … 6 into its table; false after the query-error message.
    // False after a failed call or when the form went away while it waited.
    bool getcartype(int FieldSign);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildVinPage();
    QWidget* buildCascadePage();
    QWidget* buildManualPage();
    void pageEntered(int page);
    void btnSearchClick();
    void btnSelectClick();
    bool saveCustomModel();
    vinlookup::ResultLabels resultLabels()
    {
        return {lblVIN, lblName, lblCarType, lblOutpVolu, lblGboxTyp, lblModlYear, lblBrand};
    }

    // The cascade.
    void clearBelow(int level);  // empties and disables the controls below the level, disables "选定车型"
    void LookupCarTypes();
    void takeCarType(const QString& name);
    void LoadProdYears();
    void fillLevel(int level, QComboBox* target);
    void checkManual();

    QTabBar* tbcPages = nullptr;
    QStackedWidget* pgcPages = nullptr;
    MemTable kbmtblSearch;
    MemTable kbmtbl1;
    QString carid1, carid2, FSelName;
    int FSearchCount = 0;
    int m_lookupGeneration = 0;
};
