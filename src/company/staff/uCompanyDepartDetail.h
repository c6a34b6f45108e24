#pragma once
// TFrmCompanyDepartDetail ("企业部门信息"): one department: its name (unique in the company), own code, parent
// and remark. The opener sets TableAction (pDocEntry and the parent's name for an edit), calls GetDetail and
// runs it; result 1 means saved, pDocEntry then holds the department's id.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"
#include "remote/uConst.h"

class MemTable;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace records {
class RecordDialogCore;
}

class TFrmCompanyDepartDetail : public TFrmBase, public forms::IAppendRecordForm {
    Q_OBJECT
public:
    explicit TFrmCompanyDepartDetail(AppContext& context, QWidget* parent = nullptr);

    QDialog* dialog() override { return this; }
    void prepareAppend() override;

    TTableAction TableAction = taAppend;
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
    records::RecordDialogCore& record() { return *m_record; }
    // The department form shows the extra panel at once, without its check box.
    void showMorePanel();

    MemTable* kbmtblResult = nullptr;
    QLineEdit* edtName = nullptr;
    QCheckBox* chkMore = nullptr;       // "更多部门信息"
    QWidget* pnlMore = nullptr;
    QLineEdit* edtCDocNum = nullptr;
    QLineEdit* btndtparent = nullptr;   // read-only; its button opens the picker
    QPlainTextEdit* mmoRemark = nullptr;
    QLineEdit* edtDocNum = nullptr;
    QLineEdit* edtCredate = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnSaveClick();
    void btndtparentClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool nameTaken(bool* failed);

    records::RecordDialogCore* m_record = nullptr;
};

// Runs the department dialog for a new department (id empty) or the department `id` (whose parent is named
// `parentName`). Answers the saved department's id, or empty.
QString runCompanyDepartDetail(AppContext& context, QWidget* parent, const QString& id, const QString& parentName,
                               bool morePanel = false);
