/*
 * Builds and runs the dialog that edits one company delivery address: a province, city and
 * district cascade, the street, the receiver, the landline parts, the mobile and the default flag.
 * setInput sets TableAction, DocEntry and SetCheck, and must run before the dialog is shown,
 * because GetDetail reads them. The first showEvent calls GetDetail, which loads either the
 * new-address template with its preset districts or the stored row, and then restores the cascade.
 * btnSaveClick runs the checks, writes the districts and the text fields into kbmtblResult, and
 * saves through m_record. It then sends a separate default-flag call before closing.
 * runCompanyDlvAdressDetail wraps all of this in forms::runModal.
 */
#include "company/accounts/uCompanyDlvAdressDetail.h"

#include "company/accounts/AccountCalls.h"
#include "company/accounts/RecordWidgets.h"
#include "company/staff/StaffPicker.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/ContactChecks.h"
#include "forms/records/DistrictCascade.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accounts;
using contactchecks::Field;

TFrmCompanyDlvAdressDetail::TFrmCompanyDlvAdressDetail(AppContext& context, QWidget* parent)
    : LocatedRecordForm(context, parent, QStringLiteral("FrmCompanyDlvAdressDetail"), QStringLiteral("企业收货地址信息"),
                        kAddressBusiness)
{
    // Registers kbmtblResult with the record core under BCPL4 and its DatarowID key; GetDetail
    // loads into this table and btnSaveClick writes it back.
    m_record->monitor(QStringLiteral("BCPL4"), QStringLiteral("DatarowID"), kbmtblResult);

    // Must come before the loop below and before the layout, which both use the three district
    // boxes it makes.
    makeDistricts();
    for (QComboBox* box : {cbbDistrict2, cbbDistrict3, cbbDistrict4})
        box->setMinimumWidth(120);

    edtStrAddr = forms::limitedEdit(this, QStringLiteral("edtStrAddr"), 100);
    edtLinkman = forms::limitedEdit(this, QStringLiteral("edtLinkman"), 25);
    btnLinkman = forms::pickButton(edtLinkman, QStringLiteral("btnLinkman"), ui::glyphIcon(ui::Glyph::Staff),
                                   QStringLiteral("从企业员工中选择收货人"));
    connect(btnLinkman, &QToolButton::clicked, this, &TFrmCompanyDlvAdressDetail::btnLinkmanClick);
    // Area code, number and extension sit in one row (phoneRow below), and on save checkPhones
    // checks them as one landline.
    edtAreaCode = forms::limitedEdit(this, QStringLiteral("edtAreaCode"), 4, true);
    edtLinkTel = forms::limitedEdit(this, QStringLiteral("edtLinkTel"), 8, true);
    edtExtsNum = forms::limitedEdit(this, QStringLiteral("edtExtsNum"), 8, true);
    edtLinkPhone = forms::limitedEdit(this, QStringLiteral("edtLinkPhone"), 11, true);
    chkIsDef = new QCheckBox(QStringLiteral("设为默认收货地址"), this);
    chkIsDef->setObjectName(QStringLiteral("chkIsDef"));

    auto* districts = new QWidget(this);
    auto* districtRow = new QHBoxLayout(districts);
    districtRow->setContentsMargins(0, 0, 0, 0);
    districtRow->addWidget(cbbDistrict2, 1);
    districtRow->addWidget(cbbDistrict3, 1);
    districtRow->addWidget(cbbDistrict4, 1);
    auto* phone = new QWidget(this);
    auto* phoneRow = new QHBoxLayout(phone);
    phoneRow->setContentsMargins(0, 0, 0, 0);
    edtAreaCode->setPlaceholderText(QStringLiteral("区号"));
    edtLinkTel->setPlaceholderText(QStringLiteral("电话号码"));
    edtExtsNum->setPlaceholderText(QStringLiteral("分机"));
    // The stretch factors 2, 4 and 2 give the number half of the row's width. On a 400-pixel row
    // that is about 100, 200 and 100 pixels before spacing.
    phoneRow->addWidget(edtAreaCode, 2);
    phoneRow->addWidget(edtLinkTel, 4);
    phoneRow->addWidget(edtExtsNum, 2);

    auto* grid = new QGridLayout;
    addRecordRows(this, grid,
                  {{QStringLiteral("所在地区："), districts},
                   {QStringLiteral("街道地址："), edtStrAddr},
                   {QStringLiteral("收货人："), fieldsInRow(this, {edtLinkman, btnLinkman}, {1, 0})},
                   {QStringLiteral("电话："), phone},
                   {QStringLiteral("手机："), edtLinkPhone},
                   {QString(), chkIsDef}});
    // The casts give the initializer list a single element type, QWidget*. Without them the mixed
    // pointer types would not deduce.
    for (QWidget* field : {static_cast<QWidget*>(edtStrAddr), static_cast<QWidget*>(edtAreaCode),
                           static_cast<QWidget*>(edtLinkTel), static_cast<QWidget*>(edtExtsNum),
                           static_cast<QWidget*>(edtLinkPhone)})
        bindEnterAsTab(field);

    // Creates btnSave and btnCancel, so it has to run before layRecordDialog places them.
    makeSaveButtons();

    layRecordDialog(this, grid, nullptr, btnSave, btnCancel, 14);
    setMinimumWidth(560);
    // Called last, once every widget it may look up by object name exists.
    FormCreate();
}

void TFrmCompanyDlvAdressDetail::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // GetDetail checks m_loaded as well. This test only saves the call on later shows, such as
    // when the staff picker closes.
    if (!m_loaded)
        GetDetail();
}

bool TFrmCompanyDlvAdressDetail::GetDetail()
{
    if (m_loaded)
        return true;
    // Set before the request, so a failed load is not tried again, and later calls answer true.
    m_loaded = true;
    ParamText keys;
    keys.add(QStringLiteral("DatarowID"), DocEntry);
    // The key is DocEntry, which is empty for a new address. TableAction tells the core whether to
    // fetch the template or the stored row.
    const auto reply = m_record->load(TableAction, keys, *kbmtblResult);
    if (!reply)
        return false;
    QString d2, d3, d4;
    const auto text = [](const MemTable& t, const char16_t* field) { return t.value(QString::fromUtf16(field)).toString(); };
    // New address: the default flag comes from the opener. Only the first row of the reply's
    // second dataset supplies the preset districts, and an empty dataset leaves all three blank.
    if (TableAction == taAppend) {
        chkIsDef->setChecked(SetCheck);
        MemTable presets;
        RtcDataSetToMemTable(reply->dataset(1), presets);
        if (!presets.isEmpty()) {
            presets.first();
            d2 = text(presets, u"District2");
            d3 = text(presets, u"District3");
            d4 = text(presets, u"District4");
        }
    } else if (!kbmtblResult->isEmpty()) {
        MemTable& row = *kbmtblResult;
        row.first();
        d2 = text(row, u"District2");
        d3 = text(row, u"District3");
        d4 = text(row, u"District4");
        showFields(textFields());
        chkIsDef->setChecked(row.value(QStringLiteral("isdef")).toBool());
    }
    // Runs on both paths, with empty strings when no districts were found, so the cascade is
    // always set from what was read.
    m_cascade->restore(d2, d3, d4);
    return true;
}

// One column-to-edit mapping, used by showFields when loading and by writeFields when saving, so
// both directions stay in step.
QList<company::RecordDialogForm::TextField> TFrmCompanyDlvAdressDetail::textFields() const
{
    return {{u"StrAddr", edtStrAddr},   {u"Linkman", edtLinkman},   {u"AreaCode", edtAreaCode},
            {u"LinkTel", edtLinkTel},   {u"ExtsNum", edtExtsNum},   {u"LinkPhone", edtLinkPhone}};
}

void TFrmCompanyDlvAdressDetail::btnLinkmanClick()
{
    const std::optional<staff::StaffPick> picked =
        forms::unlessClosed(this, [this] { return staff::runStaffPicker(context(), this); });
    // Closing the picker without a pick leaves every field as typed.
    if (!picked)
        return;
    // A pick overwrites all five fields, including with empty values where the staff member has
    // none.
    edtLinkman->setText(picked->name);
    edtAreaCode->setText(picked->areaCode);
    edtLinkTel->setText(picked->telephone);
    edtExtsNum->setText(picked->extension);
    edtLinkPhone->setText(picked->mobile);
}

void TFrmCompanyDlvAdressDetail::btnSaveClick()
{
    QList<records::Check> checks;
    checks << [this]() -> std::optional<records::Failure> {
        // The first level the user left unselected takes the focus, so the message points at the
        // box to fill.
        if (QComboBox* level = m_cascade->unselectedLevel())
            return records::Failure{text::chooseDistrict, level};
        return std::nullopt;
    };
    checks << records::required(edtStrAddr, text::streetMissing)
           << records::required(edtLinkman, text::receiverMissing);
    checks << [this]() -> std::optional<records::Failure> {
        // Refuse makes "no landline and no mobile" a failure, which is then routed to the mobile
        // field.
        const contactchecks::Check failure =
            contactchecks::checkPhones({edtAreaCode->text(), edtLinkTel->text(), edtExtsNum->text()},
                                       {edtLinkPhone->text()}, contactchecks::EmptyPhones::Refuse);
        // Neither phone given: the mobile is asked for.
        if (failure && failure->text == contactchecks::text::phonesEmpty)
            return records::Failure{failure->text, edtLinkPhone};
        // Other phone failures go to the landline part named by the check's Field; any that are
        // not mapped go to edtLinkPhone.
        return records::contactFailure(
            failure, {{Field::AreaCode, edtAreaCode}, {Field::Telephone, edtLinkTel}, {Field::Extension, edtExtsNum}},
            edtLinkPhone);
    };
    if (!records::runChecks(services(), this, records::Notice::MessageBox, checks))
        return;

    const auto enable = forms::disabledWhile(btnSave);
    MemTable& row = *kbmtblResult;
    m_record->beginWrite(row, QStringLiteral("DatarowID"), QStringLiteral("DocEntry"), kq::codes::recLive);
    // Only a new address gets a fresh id. An edit keeps its DocEntry, so output() returns the same
    // id it was opened with.
    if (TableAction == taAppend)
        DocEntry = m_record->newRecordId();
    writeDistricts();
    writeFields(textFields());
    // The row is posted before save, so the core sends the written values.
    row.post();
    // On a failed save the dialog stays open, and the default-flag call is not sent.
    if (!m_record->save(text::saveFailed))
        return;
    // The default flag has a call of its own, sent on every successful save; its failure does not undo the save.
    ParamText flag;
    flag.add(QStringLiteral("DataAction"), kDefaultFlagAction);
    flag.add(QStringLiteral("DefID"), DocEntry);
    // The flag is sent as an integer: 1 when the box is checked, otherwise 0.
    flag.add(QStringLiteral("IsDef"), chkIsDef->isChecked() ? 1 : 0);
    // closeSaved runs only when forms::survives reports that the dialog still exists after the
    // update call.
    if (forms::survives(this, [&] {
            remote::updateForForm(this, context(), kAddressBusiness, flag,
                                  remote::FailureNotice::infoBox(text::defaultFlagFailed));
        }))
        m_record->closeSaved(text::saved);
}

void TFrmCompanyDlvAdressDetail::setInput(const Input& input)
{
    // An empty id means a new address; any other id opens that address for editing.
    TableAction = input.id.isEmpty() ? taAppend : taEdit;
    DocEntry = input.id;
    SetCheck = input.setCheck;
}

QString runCompanyDlvAdressDetail(AppContext& context, QWidget* parent, const QString& id, bool setCheck)
{
    // With no result from runModal, the caller gets an empty string.
    return forms::runModal<TFrmCompanyDlvAdressDetail>(context.services(), context, parent, {id, setCheck})
        .value_or(QString());
}
