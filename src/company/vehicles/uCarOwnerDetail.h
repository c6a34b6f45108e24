#pragma once
// TFrmCarOwnerDetail ("车辆详细信息"): one customer vehicle, the only place where a vehicle is created or changed:
// nickname, plate, contact phones, e-mail and address, the owner company, the region and the linked car model.
// Values in (TableAction, CarOwnerID, the model it is shown with), GetDetail, modal result 1 after a save the
// server accepted; "保存并询价(&B)" leaves CloseState 1 for the caller.

#include "company/RecordDialogForm.h"

class MemTable;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class TFrmCarOwnerDetail : public company::LocatedRecordForm {
    Q_OBJECT
public:
    explicit TFrmCarOwnerDetail(AppContext& context, QWidget* parent = nullptr);

    // ---- the caller's values ------------------------------------------------------------------------------------
    QString CarOwnerID;     // taEdit: the vehicle; after an append's save: the new vehicle
    QString CarTypeID;
    int CarTpOrg = 0;       // 0 a model of the platform's library, otherwise the user's own
    int VINOrg = 0;         // 1 when the model was found by decoding the VIN
    QString HisCarTypeID;   // the model before the edit
    int HisCarTpOrg = 0;
    QString OVIN;           // a VIN decoded when the dialog is shown
    int CloseState = 0;     // 1 after "保存并询价(&B)"

    // Loads the record (DataAction 2) or the empty template (DataAction 1).
    void GetDetail();

    // Run by forms::runModal: a new vehicle (no id) or the vehicle to edit with its model and owner company's name,
    // the record loaded; the vehicle's id out (a new vehicle's once saved).
    struct Input {
        QString carOwnerId;
        QString carTypeId;
        int carTpOrg = 0;
        QString companyName;
        QString modelButtonText;  // the model button's caption when editing
        QString title;            // the window's title when editing, if it differs
    };
    using Result = QString;
    void setInput(const Input& input);
    QString output() const { return CarOwnerID; }
    // The edit of the vehicle at `row` of a vehicle list, its owner company's short name looked up in `companies`.
    static Input editInput(MemTable& vehicles, int row, MemTable& companies);
    // A model chosen by the caller: the labels shown and the page "车型详细信息" made active.
    void presetModel(const QString& carTypeId, int carTpOrg, int vinOrg, const QStringList& labels, const QString& vin);
    // The owner company's name shown in btndtCompny (edit from a list that knows it).
    void setCompanyName(const QString& name) ;
    // True when the value is free: DataAction = kind, SearchText and, when editing, the own DocEntry. A failed
    // call shows the query error and counts as taken.
    bool QryData(const QString& kind, const QString& value);
    // Runs on activation: decodes OVIN, fills the province list.
    void FormActivate();

    MemTable* kbmtblCarType = nullptr;
    MemTable* kbmtblHis = nullptr;
    MemTable* kbmtblPlate = nullptr;

    QLineEdit* edtName = nullptr;
    QComboBox* cbbSex = nullptr;
    QComboBox* cbbPlateNum = nullptr;  // the 2-character prefix
    QLineEdit* edtPlateNum = nullptr;
    QLineEdit* edtCDocNum = nullptr;
    QLineEdit* edtDocNum = nullptr;
    QLineEdit* edtAreaCode = nullptr;
    QLineEdit* edtTelephone = nullptr;
    QLineEdit* edtExtsNum = nullptr;
    QLineEdit* edtMobile1 = nullptr;
    QLineEdit* edtMobile2 = nullptr;
    QLineEdit* edtMobile3 = nullptr;
    QLineEdit* edtQQ = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* btndtCompny = nullptr;
    QToolButton* btnCompny = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLineEdit* edtCredate = nullptr;

    QStackedWidget* pgcCarType = nullptr;
    QWidget* tsNoModel = nullptr;      // "关联车型"
    QWidget* tsModel = nullptr;        // "车型详细信息"
    QPushButton* btnCarTypeSel2 = nullptr;  // "请选择车型(&G)"
    QPushButton* btnCarTypeSel = nullptr;   // "更换车型(&G)"
    QLabel* lblCarTpOrg = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblCarType = nullptr;
    QLabel* lblOutpVolu = nullptr;
    QLabel* lblGboxTyp = nullptr;
    QLabel* lblModlYear = nullptr;
    QLabel* lblBrand = nullptr;
    QLabel* lblVIN = nullptr;

    QPushButton* btnSave2 = nullptr;  // "保存并询价(&B)", hidden unless a caller offers it; btnSave is "保存(&S)"

public slots:
    void btnSaveClick() override;
    void btnSave2Click();
    void btnCancelClick();
    void btnCarTypeSelClick();
    void btndtCompnyPropertiesButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    // The form's parts, made in the order of the tab key: the vehicle's fields, the box laying them out, the
    // model box with its two pages, the buttons.
    void makeVehicleFields();
    QGroupBox* buildVehicleBox();
    QGroupBox* buildModelBox();
    QWidget* buildNoModelPage();
    QWidget* buildModelPage();
    QHBoxLayout* buildButtons();
    void fillFromRecord();
    QList<TextField> textFields() const;
    void showModelLabels(const QStringList& labels);
    void SearchByVIN(const QString& vin);
    bool writeRecord(bool askedPrefix, bool prefixYes);
    void noteModelHistory();

    QString FFrgnkey;       // the owner company
    QString FDefPlatePrf;   // the company's default plate prefix
    QString FDistrict2, FDistrict3, FDistrict4;
    QString m_historyRowId;  // the model-history row a failed save left pending
    bool m_activated = false;
};
