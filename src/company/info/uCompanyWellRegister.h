#pragma once
// TFrmCompanyWellRegister ("完善企业信息"): the logged-in company completes and maintains its own data: invoice
// requirements and title (each change of them kept in the invoice history), bank, addresses and contacts, the
// default plate prefix and the default invoice mode of new enquiries. The registration data are shown
// read-only. The opener fills them (setRegistration), calls GetDetail and runs it; result 1 means saved.

#include "forms/FormRegistry.h"
#include "company/RecordFields.h"
#include "frame/uBase.h"

class MemTable;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace records {
class RecordDialogCore;
}

class TFrmCompanyWellRegister : public TFrmBase, public forms::ICompanyWellRegisterForm {
    Q_OBJECT
public:
    explicit TFrmCompanyWellRegister(AppContext& context, QWidget* parent = nullptr);

    QDialog* dialog() override { return this; }
    void setRegistration(const forms::CompanyRegistration& data) override;
    void GetDetail() override;
    bool loaded() const { return m_loaded; }
    records::RecordDialogCore& record() { return *m_record; }

    // The invoice type the checked radio button stands for; empty when none is checked.
    QString chosenBillType() const;
    // The history decision: the type differs from the loaded one, or an invoice edit was touched.
    bool invoiceChanged() const;
    // The explanation of a default invoice mode (0 "无默认", 1 "不开票", 2 "开票").
    static QString defaultModeText(int mode);

    QString FBillType;
    MemTable* kbmtblResult = nullptr;
    MemTable* kbmtblBillType = nullptr;

    QTabWidget* pgcMain = nullptr;
    // Registration, read-only.
    QLineEdit *edtDocNum = nullptr, *edtName = nullptr, *edtLinkMan = nullptr, *edtShortName = nullptr;
    QLineEdit *edtAreaCode = nullptr, *edtTelephone = nullptr, *edtExtsNum = nullptr, *edtMobile = nullptr;
    QLineEdit *edtNatinTax = nullptr, *edtLandTax = nullptr, *edtDistrict2 = nullptr, *edtDistrict3 = nullptr;
    QLineEdit *edtDistrict4 = nullptr, *edtCorpKind = nullptr, *edtSource = nullptr;
    QLabel* lblRegisterNote = nullptr;
    // Invoice page.
    QRadioButton* rbNone = nullptr;      // "无"
    QRadioButton* rbOrdinary = nullptr;  // "普通发票"
    QRadioButton* rbVat = nullptr;       // "增值税发票"
    QButtonGroup* grpBillType = nullptr;
    QLineEdit *edtBlName = nullptr, *edtBlAddr = nullptr;
    QWidget* pnlVat = nullptr;
    QLineEdit *edtBlPhone = nullptr, *edtBlTpNum = nullptr, *edtBlBank = nullptr, *edtBlBkNum = nullptr;
    QWidget* pnlDefMode = nullptr;
    QComboBox* cbbDefBlTp = nullptr;
    QLabel* lblDefBlTp = nullptr;
    // Other page.
    QLineEdit *edtAddress = nullptr, *edtPostCode = nullptr, *edtLegalper = nullptr, *edtWebsite = nullptr;
    QLineEdit *edtEmail = nullptr, *edtAcctBank = nullptr, *edtAcctSub = nullptr, *edtAcctName = nullptr;
    QLineEdit *edtAcctNum = nullptr, *edtDefPlatePrf = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void btnSaveClick();

private:
    // The dialog's sections: the registration box, the two pages and what makes them tabs, the buttons.
    QGroupBox* buildRegistration();
    QWidget* buildInvoicePage();
    QWidget* buildVatPanel(QWidget* page);
    QWidget* buildDefaultModePanel(QWidget* page);
    QWidget* buildOtherPage();
    void buildPages(QWidget* invoicePage, QWidget* otherPage);
    QHBoxLayout* buildButtons();
    void updateVisibility();
    void showStartingPanels();
    // The record's text fields of the company and of its invoice, with their edits.
    QList<company::TextField> companyFields() const;
    QList<company::TextField> invoiceFields() const;
    QList<QLineEdit*> invoiceEdits() const;

    records::RecordDialogCore* m_record = nullptr;
    bool m_loaded = false;
    int m_loadedMode = 0;
};

// The session's company data as this dialog shows them read-only (the company kind and source as texts).
forms::CompanyRegistration sessionCompanyRegistration(const AppContext& context);
