#pragma once
// TFrmCompanyBankDetail ("企业银行收款信息"): one of the company's receiving bank accounts. The opener sets
// TableAction (and pDocEntry, the account's id, for taEdit), calls GetDetail and runs it; result 1 means saved.

#include "company/RecordDialogForm.h"

class QLineEdit;
class QPlainTextEdit;

class TFrmCompanyBankDetail : public company::RecordDialogForm {
    Q_OBJECT
public:
    explicit TFrmCompanyBankDetail(AppContext& context, QWidget* parent = nullptr);

    QString pDocEntry;

    // Run by forms::runModal: the account's id in (empty for a new one), its record loaded; the saved id out.
    using Input = QString;
    using Result = QString;
    bool setInput(const QString& id);
    QString output() const { return savedId(); }

    bool GetDetail();
    // The saved account's id (the new one after an append).
    QString savedId() const;

    QLineEdit* edtAcctBank = nullptr;
    QLineEdit* edtAcctSub = nullptr;
    QLineEdit* edtAcctNum = nullptr;
    QLineEdit* edtAcctName = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QLineEdit* edtCredate = nullptr;

public slots:
    void btnSaveClick() override;

private:
    QList<TextField> textFields() const;
};

// Opens the account dialog as the lists and the withdrawal do: the saved account's id, or empty.
QString runCompanyBankDetail(AppContext& context, QWidget* parent, const QString& id);
