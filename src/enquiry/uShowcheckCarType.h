#pragma once
// TfrmShowcheckCarType ("接受校正车型信息"): the platform's corrected car model of a vehicle beside the model it
// had. In the accepting mode (Kind "1") the user may accept the correction, which makes the server replace the
// vehicle's model; in the viewing mode (Kind "0", an enquiry's vehicle) both are only shown. Callers preset the
// group they know, call GetChkMessage, show the dialog modally and free it.

#include "forms/contracts/CarModels.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmShowcheckCarType : public TFrmBase {
    Q_OBJECT
public:
    explicit TfrmShowcheckCarType(AppContext& context, QWidget* parent = nullptr);

    // Run by forms::runModalWith once it was made ready.
    using Result = contracts::CarModelCorrection::Result;
    Result output() const { return {}; }
    ~TfrmShowcheckCarType() override;

    QString pKQOwnID;
    QString pCarTypeID;     // the corrected model ("校正车型信息")
    int pCarTpOrg = 0;
    QString pChkCarTypeID;  // the previous model ("原车型信息")
    int pChkCarTpOrg = 0;

    QLineEdit* edtLVIN = nullptr;
    QLineEdit* edtLCarType = nullptr;
    QLineEdit* edtLCarTpOrg = nullptr;
    QLineEdit* edtNVIN = nullptr;
    QLineEdit* edtNCarType = nullptr;
    QLineEdit* edtNCarTpOrg = nullptr;

    void GetChkMessage(const QString& Kind, const QString& ID);
    // Presets the group the caller knows: the previous model when `corrected` is false, else the corrected one.
    void presetModel(bool corrected, const QString& id, int origin, const QString& vin, const QString& name);

    QPushButton* acceptButton() const { return btnOK; }
    QWidget* questionPanel() const { return pnlQuestion; }

private:
    void btnOKClick();
    void showDetails(const QString& id, int origin, const QString& vin);
    void updateAcceptButton();

    MemTable kbmtblChk;
    QWidget* pnlQuestion = nullptr;
    QPushButton* btnLDetail = nullptr;
    QPushButton* btnNDetail = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
    bool m_accepting = false;
};
