#pragma once
// TFrmCarOwnComDirector ("车辆单位负责人信息"): one responsible person of an owner company. Values in (the fields
// of a person row), modal result 1 after its checks passed; the company dialog copies the values into its row.

#include "frame/uBase.h"

#include <QDate>

class QDateEdit;
class QLineEdit;
class QPushButton;

struct OwnerPerson {
    QString DirtName, DirtJob, IDCard;
    QDate Birthday;
    QString DirtPhn1, DirtPhn2, DirtPhn3, DirtTel1, DirtTel2, DirtTel3;
    QString DirtQQ, DirtEmal, Address, PostCode;
};

class TFrmCarOwnComDirector : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmCarOwnComDirector(AppContext& context, QWidget* parent = nullptr);

    // Run by forms::runModal: the person to edit in, the person as accepted out.
    using Input = OwnerPerson;
    using Result = OwnerPerson;
    void setInput(const OwnerPerson& person) { setPerson(person); }
    OwnerPerson output() const { return person(); }

    void setPerson(const OwnerPerson& person);
    // The values as typed (the name as it stands, the others trimmed).
    OwnerPerson person() const;

    QLineEdit* edtDirtName = nullptr;
    QLineEdit* edtDirtJob = nullptr;
    QLineEdit* edtIDCard = nullptr;
    QDateEdit* dtpBirthday = nullptr;
    QLineEdit* edtDirtPhn1 = nullptr;
    QLineEdit* edtDirtPhn2 = nullptr;
    QLineEdit* edtDirtPhn3 = nullptr;
    QLineEdit* edtDirtTel1 = nullptr;
    QLineEdit* edtDirtTel2 = nullptr;
    QLineEdit* edtDirtTel3 = nullptr;
    QLineEdit* edtDirtQQ = nullptr;
    QLineEdit* edtDirtEmal = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLineEdit* edtPostCode = nullptr;
    QLineEdit* edtDocNum = nullptr;    // "负责人编码：", stays empty
    QLineEdit* edtCredate = nullptr;   // "创建时间：", stays empty
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnSaveClick();
};
