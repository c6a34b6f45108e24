#pragma once
// TFrmCompanyDepartDetail ("企业部门信息"): one department: its name (unique in the company), own code, parent
// and remark. The opener sets TableAction (pDocEntry and the parent's name for an edit), calls GetDetail and
// runs it; result 1 means saved, pDocEntry then holds the department's id.

#include "company/RecordDialogForm.h"
#include "forms/FormRegistry.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
class QPlainTextEdit;
class QWidget;

class TFrmCompanyDepartDetail : public company::RecordDialogForm, public forms::IAppendRecordForm {
    Q_OBJECT
public:
    explicit TFrmCompanyDepartDetail(AppContext& context, QWidget* parent = nullptr);

    QDialog* dialog() override { return this; }
    bool prepareAppend() override;

    QString pDocEntry;

    // Run by forms::runModal: the department's id (empty for a new one), the name of its parent and whether the
    // further fields show, its record loaded; the saved id out.
    struct Input {
        QString id;
        QString parentName;
        bool morePanel = false;
    };
    using Result = QString;
    bool setInput(const Input& input);
    QString output() const { return pDocEntry; }
    QString Fparentid;

    bool GetDetail();
    // The department form shows the extra panel at once, without its check box.
    void showMorePanel();

    QLineEdit* edtName = nullptr;
    QCheckBox* chkMore = nullptr;       // "更多部门信息"
    QWidget* pnlMore = nullptr;
    QLineEdit* edtCDocNum = nullptr;
    QLineEdit* btndtparent = nullptr;   // read-only; the button beside it opens the picker
    QToolButton* btnParent = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QLineEdit* edtDocNum = nullptr;
    QLineEdit* edtCredate = nullptr;

public slots:
    void btnSaveClick() override;
    void btndtparentClick();

private:
    QList<TextField> textFields() const;
    bool nameTaken(bool* failed);
};

// Runs the department dialog for a new department (id empty) or the department `id` (whose parent is named
// `parentName`). Answers the saved department's id, or empty.
QString runCompanyDepartDetail(AppContext& context, QWidget* parent, const QString& id, const QString& parentName,
                               bool morePanel = false);
