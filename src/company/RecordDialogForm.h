#pragma once
// The frame of the company's record dialogs (a department, a staff member, a bank account, a delivery address, an
// owner company, a customer vehicle): a dialog-style form over one record table, loaded and saved through its
// RecordDialogCore, with the save button that runs the dialog's own checks and save and the cancel button.

#include "company/RecordFields.h"
#include "forms/records/RecordDialogCore.h"
#include "frame/uBase.h"
#include "remote/uConst.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class MemTable;
class QComboBox;
class QPushButton;

namespace records {
class DistrictCascade;
class ServerDistrictSource;
}

namespace company {

class RecordDialogForm : public TFrmBase {
    Q_OBJECT
public:
    TTableAction TableAction = taAppend;

    records::RecordDialogCore& record() { return *m_record; }

    MemTable* kbmtblResult = nullptr;  // the record
    QPushButton* btnSave = nullptr;    // "保存" unless the dialog names it otherwise
    QPushButton* btnCancel = nullptr;  // "取消"

public slots:
    // The dialog's checks, then the save of its record.
    virtual void btnSaveClick() = 0;

protected:
    // A dialog-style form named `objectName` and titled `title`, its record table made and its record core serving
    // `business`.
    RecordDialogForm(AppContext& context, QWidget* parent, const QString& objectName, const QString& title,
                     const QString& business);

    using Write = company::Write;
    using TextField = company::TextField;
    // The record shown in the edits, and the edits written into it (see the functions above).
    void showFields(const QList<TextField>& fields) { company::showFields(*kbmtblResult, fields); }
    void writeFields(const QList<TextField>& fields) { company::writeFields(*kbmtblResult, fields); }

    // The save and cancel buttons: save runs btnSaveClick, cancel runs `cancel` (closing with 2 when none is given).
    void makeSaveButtons(const QString& saveText = QStringLiteral("保存"), std::function<void()> cancel = {});

    records::RecordDialogCore* m_record = nullptr;
};

// A record dialog whose record has a location: the province, city and district lists, filled from the server's
// regions through one cascade and stored in the record's "District2", "District3" and "District4".
class LocatedRecordForm : public RecordDialogForm {
    Q_OBJECT
public:
    ~LocatedRecordForm() override;

    records::DistrictCascade& cascade() { return *m_cascade; }

    QComboBox* cbbDistrict2 = nullptr;  // province
    QComboBox* cbbDistrict3 = nullptr;  // city
    QComboBox* cbbDistrict4 = nullptr;  // district

protected:
    using RecordDialogForm::RecordDialogForm;

    // The three lists and their cascade, made where the dialog's tab order wants them.
    void makeDistricts();
    // The chosen regions written into the record's current row, which is in edit mode.
    void writeDistricts();

    records::DistrictCascade* m_cascade = nullptr;

private:
    std::unique_ptr<records::ServerDistrictSource> m_regions;
};

}  // namespace company
