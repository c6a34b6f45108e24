#pragma once
// TFrmCompanyRegister ("企业帐号注册"): a workshop without a company account registers from the login window,
// before anyone is logged in. The form takes the company's data, its location from the region tables the login
// form writes (Data/CA001.DAT .. CA003.DAT) and three JPEG pictures, uploads the pictures and submits the whole as
// one text for the platform's review. A plain borderless form: the header drags the window, the close picture
// closes it. Nothing goes in and nothing is read back; the login window runs it through the registration entry.

#include "company/CompanyRegisterLogic.h"

#include <QDialog>
#include <QMap>

struct AppContext;
class EnterAsTab;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
namespace ui {
class UiServices;
}
namespace companyregister {
class RegisterKeyFilter;
}

class TFrmCompanyRegister : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCompanyRegister(AppContext& context, QWidget* parent = nullptr);
    ~TFrmCompanyRegister() override;

    // The folder of the region tables; the program's Data folder unless set before the regions load.
    QString DataPath;

    // Form fields.
    QString FDistrict2, FDistrict3, FDistrict4;
    QString FFullNameLicense, FFullNameNatinTax, FFullNameCompany;
    companyregister::RegionTables Regions;
    QTimer* tmr1 = nullptr;

    // Controls.
    QWidget* imgHeader = nullptr;
    QToolButton* imgClose = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtLicense = nullptr;
    QLineEdit* edtNatinTax = nullptr;
    QLineEdit* edtLandTax = nullptr;  // hidden, stays empty
    QComboBox* cbbDistrict2 = nullptr;
    QComboBox* cbbDistrict3 = nullptr;
    QComboBox* cbbDistrict4 = nullptr;
    QLineEdit* edtLinkMan = nullptr;
    QLineEdit* edtAreaCode = nullptr;
    QLineEdit* edtTelephone = nullptr;
    QLineEdit* edtExtsNum = nullptr;
    QLineEdit* edtMobile = nullptr;
    QComboBox* cbbSource = nullptr;
    QLineEdit* edtOthSourc = nullptr;
    QLineEdit* cxtxtdt1 = nullptr;  // contact address
    QLineEdit* edtLicenseImg = nullptr;
    QLineEdit* edtNatinTaxImg = nullptr;
    QLineEdit* edtCompanyImg = nullptr;
    QPushButton* btnLicenseImg = nullptr;
    QPushButton* btnNatinTaxImg = nullptr;
    QPushButton* btnCompanyImg = nullptr;
    QPushButton* btnSave = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* lblBand = nullptr;

    // The red mark of a check.
    QLabel* mark(companyregister::Mark m) const { return m_marks.value(m); }
    // What the fields hold now, as the checks and the registration text read them.
    companyregister::Entries entries() const;

public slots:
    void tmr1Timer();
    void cbbDistrict2Change();
    void cbbDistrict3Change();
    void cbbDistrict4Change();
    void cbbSourceChange();
    void btnLicenseImgClick() { choosePicture(companyregister::Picture::License); }
    void btnNatinTaxImgClick() { choosePicture(companyregister::Picture::NatinTax); }
    void btnCompanyImgClick() { choosePicture(companyregister::Picture::Company); }
    void showTerms();
    // Runs every check and shows or hides its mark; true when no mark is shown.
    bool CheckData();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    // The form's parts, made in the order of the tab key.
    void buildHeader();
    void makeCompanyFields();
    void makeContactFields();
    void makePictureFields();
    void makeMarks();
    QGridLayout* buildFieldGrid();
    QWidget* buildBand();
    void choosePicture(companyregister::Picture picture);
    // Uploads the picture; its file id, or empty after the failure was shown.
    QString uploadPicture(companyregister::Picture picture, bool& alive);
    QString& fullNameOf(companyregister::Picture picture);
    QLineEdit* nameFieldOf(companyregister::Picture picture) const;
    // Fills a lower list with the rows below the id and chooses its first entry (empty and disabled without rows).
    void fillLevel(QComboBox* list, const QList<companyregister::Region>& rows);
    void chooseByPlace(QComboBox* list, const QString& wanted);
    ui::UiServices& services() const;

    AppContext& m_context;
    EnterAsTab* m_enterAsTab = nullptr;
    companyregister::RegisterKeyFilter* m_digits = nullptr;
    companyregister::RegisterKeyFilter* m_licenceChars = nullptr;
    QMap<companyregister::Mark, QLabel*> m_marks;
    QList<companyregister::Region> m_cityRows, m_districtRows;
    bool m_shownOnce = false;
    bool m_submitting = false;
};
