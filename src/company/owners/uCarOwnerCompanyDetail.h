#pragma once
// TFrmCarOwnerCompanyDetail ("车辆单位明细信息"): one owner company with its invoice data and the grid of its
// responsible persons ("负责人列表"). Values in (TableAction, DocEntry; an append gets its id after GetDetail),
// modal result 1 after the server stored the company and its persons.

#include "company/RecordDialogForm.h"

class MemTable;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace records {
class RecordTableModel;
}

class TFrmCarOwnerCompanyDetail : public company::LocatedRecordForm {
    Q_OBJECT
public:
    explicit TFrmCarOwnerCompanyDetail(AppContext& context, QWidget* parent = nullptr);

    QString DocEntry;  // the company; for an append set after GetDetail (runOwnerCompanyDialog does)

    // The province list filled (the session's provinces loaded when needed).
    void FillDistrict2();
    void GetDetail();

    // Run by forms::runModal: the action and the company (empty for a new one), its provinces and record loaded
    // and a new company's id made; the company's id out.
    struct Input {
        TTableAction action = taAppend;
        QString docEntry;
    };
    using Result = QString;
    void setInput(const Input& input);
    QString output() const { return DocEntry; }

    MemTable* kbmtblDirector = nullptr;
    records::RecordTableModel* directorModel = nullptr;

    QLineEdit* edtDocNum = nullptr;
    QLineEdit* edtCDocNum = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtShortNam = nullptr;
    QLineEdit* edtPostCode = nullptr;
    QLineEdit* edtAddress = nullptr;
    QRadioButton* rbVat = nullptr;     // "增票"
    QRadioButton* rbPlain = nullptr;   // "普票"
    QLineEdit* edtAcctName = nullptr;
    QLineEdit* edtAcctBank = nullptr;
    QLineEdit* edtCprtAcct = nullptr;
    QLineEdit* edtDtPrgrph = nullptr;
    QLineEdit* edtAcctPhon = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QLineEdit* edtCredate = nullptr;
    QTableView* grdDirector = nullptr;
    QPushButton* btnAddDirector = nullptr;     // "新增"
    QPushButton* btnEditDirector = nullptr;    // "修改"
    QPushButton* btnDeleteDirector = nullptr;  // "删除"

    int FAcctType = 0;

public slots:
    void btnSaveClick() override;
    void btnAddDirectorClick();
    void btnEditDirectorClick();
    void btnDeleteDirectorClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    // The form's parts: its fields, the company and invoice boxes laying them out, the responsible persons.
    void makeFields();
    QGroupBox* buildCompanyBox();
    QGroupBox* buildInvoiceBox();
    QGroupBox* buildPersonsBox();
    void fillFromRecord();
    QList<TextField> textFields() const;
    void followDirectorRows();
    void writeDirector(bool isNew, const struct OwnerPerson& person);

};

// The company dialog as its openers run it: the province list, GetDetail, for an append a new id, then modal.
// Answers the modal result; `newId` receives an append's id.
int runOwnerCompanyDialog(AppContext& context, QWidget* parent, TTableAction action, const QString& docEntry,
                          QString* newId = nullptr);
