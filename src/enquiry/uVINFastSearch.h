#pragma once
// TFrmVINFastSearch ("车架号码查询"): the quick VIN search behind the main window's ribbon entry. The VIN is
// decoded into a library model, then the workshop's own vehicle records are asked for it: the user either
// creates a new vehicle record for the model (CloseState 1) or enquires for the vehicle found (CloseState 2);
// the main window carries that out with the public results below.

#include "enquiry/VinLookup.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TFrmVINFastSearch : public TFrmBase {
    Q_OBJECT
public:
    static constexpr int kClosed = 8;  // "关闭"
    enum CloseStates { csNone = 0, csCreateVehicle = 1, csEnquire = 2 };

    explicit TFrmVINFastSearch(AppContext& context, QWidget* parent = nullptr);
    ~TFrmVINFastSearch() override;

    int CloseState = csNone;
    QString CarID;    // the decoded model (the one chosen when the VIN decoded to several)
    int CarTpOrg = 0; // that model's origin: the platform's library
    QString KQOwnID;  // the vehicle record found

    QLineEdit* edtVIN = nullptr;
    QLabel* lblVIN = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblCarType = nullptr;
    QLabel* lblOutpVolu = nullptr;
    QLabel* lblGboxTyp = nullptr;
    QLabel* lblModlYear = nullptr;
    QLabel* lblBrand = nullptr;

public slots:
    void reject() override;

private:
    // The dialog's parts: the search fields, the result page with the owner's pages, the layout, the commands.
    QLabel* makeSearchFields();
    QWidget* buildResultPage();
    void buildOwnerPages(QWidget* resultPage);
    void layOut(QLabel* caption);
    void connectButtons();
    void btnSearchClick();
    void LookupVINOwner();
    void btnDetailClick();
    vinlookup::ResultLabels resultLabels()
    {
        return {lblVIN, lblName, lblCarType, lblOutpVolu, lblGboxTyp, lblModlYear, lblBrand};
    }

    MemTable kbmtblCarOwer;
    QLabel* lblLength = nullptr;
    QLabel* lblNotice = nullptr;
    QPushButton* btnSearch = nullptr;
    QStackedWidget* pgcMain = nullptr;
    QWidget* tsHelp = nullptr;
    QWidget* tsResult = nullptr;
    QPushButton* btnDetail = nullptr;
    QStackedWidget* pgcOwner = nullptr;
    QWidget* tsCreate = nullptr;
    QWidget* tsOwner = nullptr;
    QPushButton* btnCreate = nullptr;
    QGroupBox* grpOwner = nullptr;
    QLabel* lblOwnerName = nullptr;
    QLabel* lblPlateNum = nullptr;
    QPushButton* btnEnquire = nullptr;
    QPushButton* btnClose = nullptr;
};
