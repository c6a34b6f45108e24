#pragma once
// TFrmCompanyDlvAdressDetail ("企业收货地址信息"): one delivery address of the company: province, city and
// district, street address, the receiving person (typed or picked from the staff), phones and the default flag.
// The opener sets TableAction (DocEntry, the address id, for taEdit; SetCheck for a new address) and runs it;
// the dialog loads its record once, when first shown, so returning from the staff picker keeps what was typed.
// Result 1 means saved; DocEntry then holds the saved address's id.

#include "company/RecordDialogForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

class TFrmCompanyDlvAdressDetail : public company::LocatedRecordForm {
    Q_OBJECT
public:
    explicit TFrmCompanyDlvAdressDetail(AppContext& context, QWidget* parent = nullptr);

    QString DocEntry;
    bool SetCheck = false;

    // Run by forms::runModal: the address's id (empty for a new one) and whether it starts as the default; the
    // saved id out.
    struct Input {
        QString id;
        bool setCheck = false;
    };
    using Result = QString;
    void setInput(const Input& input);
    QString output() const { return DocEntry; }

    // Loads the record (the empty template with the preset districts for a new address). Runs once: later
    // calls, and the showing of the dialog after it, keep what the user typed.
    bool GetDetail();

    QLineEdit* edtStrAddr = nullptr;
    QLineEdit* edtLinkman = nullptr;  // the button beside it (and the Right-arrow key) opens the staff picker
    QToolButton* btnLinkman = nullptr;
    QLineEdit* edtAreaCode = nullptr;
    QLineEdit* edtLinkTel = nullptr;
    QLineEdit* edtExtsNum = nullptr;
    QLineEdit* edtLinkPhone = nullptr;
    QCheckBox* chkIsDef = nullptr;

public slots:
    void btnSaveClick() override;
    void btnLinkmanClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<TextField> textFields() const;

    bool m_loaded = false;
};

// Opens the address dialog as the list, the cart and the checkout do: a new address (id empty, `setCheck` its
// default flag) or the address `id`. Answers the saved address's id, or empty when nothing was saved.
QString runCompanyDlvAdressDetail(AppContext& context, QWidget* parent, const QString& id, bool setCheck);
