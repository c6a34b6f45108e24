/*
 * Provides the shared parts of the company's record dialogs. The constructor opens the form as a
 * dialog and makes its record table before the record core. makeSaveButtons wires save to the
 * virtual btnSaveClick, and LocatedRecordForm adds three region lists tied together by a cascade
 * and copies their choice into the record.
 */
#include "company/RecordDialogForm.h"

#include "forms/FormWidgets.h"
#include "forms/records/DistrictCascade.h"
#include "platform/core/MemTable.h"

#include <QComboBox>
#include <QPushButton>

namespace company {

RecordDialogForm::RecordDialogForm(AppContext& context, QWidget* parent, const QString& objectName,
                                   const QString& title, const QString& business)
    : TFrmBase(context, parent)
{
    openAsDialog(objectName, title);
    kbmtblResult = new MemTable(this);
    m_record = new records::RecordDialogCore(context, this, business);
}

void RecordDialogForm::makeSaveButtons(const QString& saveText, std::function<void()> cancel)
{
    btnSave = forms::button(this, saveText, "btnSave");
    btnCancel = forms::button(this, QStringLiteral("取消"), "btnCancel");
    connect(btnSave, &QPushButton::clicked, this, &RecordDialogForm::btnSaveClick);
    if (!cancel)
        cancel = [this] { done(2); };
    connect(btnCancel, &QPushButton::clicked, this, std::move(cancel));
}

// Defaulted here, where ServerDistrictSource is a complete type, so the unique_ptr member can
// destroy it.
LocatedRecordForm::~LocatedRecordForm() = default;

void LocatedRecordForm::makeDistricts()
{
    cbbDistrict2 = new QComboBox(this);
    cbbDistrict3 = new QComboBox(this);
    cbbDistrict4 = new QComboBox(this);
    // The lists are named cbbDistrict2, cbbDistrict3 and cbbDistrict4 in the order of the braced
    // list.
    int level = 2;
    for (QComboBox* box : {cbbDistrict2, cbbDistrict3, cbbDistrict4})
        box->setObjectName(QStringLiteral("cbbDistrict%1").arg(level++));
    // The form owns the region source through m_regions, and the cascade reads its regions from
    // that source.
    m_regions = std::make_unique<records::ServerDistrictSource>(context(), this);
    m_cascade = new records::DistrictCascade(*m_regions, cbbDistrict2, cbbDistrict3, cbbDistrict4, this);
}

void LocatedRecordForm::writeDistricts()
{
    // Precondition: the current row of kbmtblResult is already in edit mode; the three values go
    // into that row only.
    kbmtblResult->setValue(u"District2", m_cascade->district2());
    kbmtblResult->setValue(u"District3", m_cascade->district3());
    kbmtblResult->setValue(u"District4", m_cascade->district4());
}

}  // namespace company
