#pragma once
// TFrmCompanyStaff ("企业员工信息"): one staff member with department and contact data. The opener sets
// TableAction (DocEntry and DepID for an edit; DepID and the department's name for an append from a
// department), calls GetDetail and runs it. After an append the user may go on adding members; the dialog then
// closes as saved as soon as one member was stored, so the opener's list shows them.

#include "company/RecordDialogForm.h"
#include "forms/FormRegistry.h"

class MemTable;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

class TFrmCompanyStaff : public company::RecordDialogForm, public forms::IAppendRecordForm {
    Q_OBJECT
public:
    explicit TFrmCompanyStaff(AppContext& context, QWidget* parent = nullptr);

    QDialog* dialog() override { return this; }
    bool prepareAppend() override;

    QString DocEntry;   // the member's id: set for an edit, made by a save for an append
    QString DepID;
    // The id of the last member this dialog stored (empty when none was).
    QString savedId;

    // Run by forms::runModal: the member's id (empty for a new one), the department and whether the further
    // fields show, the record loaded; the saved id out.
    struct Input {
        QString id;
        QString departmentId;
        QString departmentName;
        bool morePanel = false;
    };
    using Result = QString;
    bool setInput(const Input& input);
    QString output() const { return savedId; }

    bool GetDetail();
    void setDepartmentName(const QString& name);
    void showMorePanel();

    MemTable* kbmtblDep = nullptr;
    QLineEdit* edtName = nullptr;
    QComboBox* cbbSex = nullptr;
    QLineEdit* btndtdepart = nullptr;   // read-only; the button beside it opens the department picker
    QToolButton* btnDepart = nullptr;
    QLineEdit* edtAreaCode = nullptr;
    QLineEdit* edtTelephone = nullptr;
    QLineEdit* edtExtsNum = nullptr;
    QLineEdit* edtMobile1 = nullptr;
    QCheckBox* chkMore = nullptr;       // "显示员工更多信息"
    QWidget* pnlMore = nullptr;
    QLineEdit* edtCDocNum = nullptr;
    QLabel* imgInfo = nullptr;
    QLineEdit* edtQQ = nullptr;
    QLineEdit* edtMobile2 = nullptr;
    QLineEdit* edtMobile3 = nullptr;
    QLineEdit* edtPostCode = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtDocNum = nullptr;
    QLineEdit* edtCredate = nullptr;

public slots:
    void btnSaveClick() override;
    void btndtdepartClick();

protected:
    // Closing after members were stored counts as saved, so the opener's list shows them.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<TextField> textFields() const;
    void newRecordCore();
    void clearForNext();
};

// Runs the staff dialog: a new member (id empty; `departmentId` and `departmentName` preset when given) or the
// member `id` of `departmentId`. Answers the id of the last member stored, or empty when none was.
// `morePanel`: the extra fields shown at once, without their check box (the department form).
QString runCompanyStaff(AppContext& context, QWidget* parent, const QString& id, const QString& departmentId,
                        const QString& departmentName, bool morePanel = false);
