/*
 * Edits one of the company's receiving bank accounts. setInput picks append or edit according to
 * whether an id was given, then loads the record through GetDetail. When editing, the loaded row
 * fills the fields listed by textFields, and the creation time is filled in as well. Save checks
 * the four required fields, writes the same field list into the row, posts the row and saves it
 * through the record core, closing with the saved notice on success. savedId answers the new
 * record's id after an append and the given id after an edit.
 */
#include "company/accounts/uCompanyBankDetail.h"

#include "company/accounts/RecordWidgets.h"
#include "company/accounts/AccountCalls.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace accounts;

TFrmCompanyBankDetail::TFrmCompanyBankDetail(AppContext& context, QWidget* parent)
    : RecordDialogForm(context, parent, QStringLiteral("FrmCompanyBankDetail"), QStringLiteral("企业银行收款信息"),
                       kBankBusiness)
{
    m_record->monitor(QStringLiteral("BCPL2"), QStringLiteral("DatarowID"), kbmtblResult);

    edtAcctBank = forms::limitedEdit(this, QStringLiteral("edtAcctBank"), 50);
    edtAcctSub = forms::limitedEdit(this, QStringLiteral("edtAcctSub"), 50);
    // The account number is a digits-only edit with input methods switched off, so no composed
    // text can be typed into it.
    edtAcctNum = forms::limitedEdit(this, QStringLiteral("edtAcctNum"), 50, true);
    edtAcctNum->setAttribute(Qt::WA_InputMethodEnabled, false);
    edtAcctName = forms::limitedEdit(this, QStringLiteral("edtAcctName"), 50);
    mmoRemark = remarkMemo(this, 72);
    edtCredate = readOnlyEdit(this, QStringLiteral("edtCredate"), 30);

    auto* grid = new QGridLayout;
    addRecordRows(this, grid,
                  {{QStringLiteral("开户银行："), edtAcctBank},
                   {QStringLiteral("开户支行："), edtAcctSub},
                   {QStringLiteral("银行账户账号："), edtAcctNum},
                   {QStringLiteral("银行账户名称："), edtAcctName},
                   {QStringLiteral("备注："), mmoRemark},
                   {QStringLiteral("创建时间："), edtCredate}});

    makeSaveButtons();

    layRecordDialog(this, grid, nullptr, btnSave, btnCancel, 14);
    setMinimumWidth(460);
    FormCreate();
}

bool TFrmCompanyBankDetail::GetDetail()
{
    ParamText keys;
    keys.add(QStringLiteral("DatarowID"), pDocEntry);
    if (!m_record->load(TableAction, keys, *kbmtblResult))
        return false;
    // Fields are shown only for an edit that loaded a row; an append keeps the empty form.
    if (TableAction == taEdit && !kbmtblResult->isEmpty()) {
        kbmtblResult->first();
        showFields(textFields());
        edtCredate->setText(dateTimeText(kbmtblResult->value(QStringLiteral("Credate"))));
    }
    return true;
}

QList<company::RecordDialogForm::TextField> TFrmCompanyBankDetail::textFields() const
{
    // One list drives both showing and writing, so a field added here is both loaded and saved;
    // the remark is the only field with no write mode given.
    return {{u"AcctBank", edtAcctBank, Write::AsTyped},
            {u"AcctSub", edtAcctSub, Write::AsTyped},
            {u"AcctNum", edtAcctNum, Write::AsTyped},
            {u"AcctName", edtAcctName, Write::AsTyped},
            {u"Remark", mmoRemark}};
}

QString TFrmCompanyBankDetail::savedId() const
{
    return TableAction == taAppend ? m_record->newRecordId() : pDocEntry;
}

void TFrmCompanyBankDetail::btnSaveClick()
{
    using records::required;
    // Any failing check stops the save before anything is written to the row.
    if (!records::runChecks(services(), this, records::Notice::MessageBox,
                            {required(edtAcctBank, text::bankMissing), required(edtAcctSub, text::branchMissing),
                             required(edtAcctNum, text::numberMissing), required(edtAcctName, text::holderMissing)}))
        return;

    // The save button stays disabled until `enable` goes out of scope at the end of this method.
    const auto enable = forms::disabledWhile(btnSave);
    MemTable& row = *kbmtblResult;
    m_record->beginWrite(row, QStringLiteral("DatarowID"), QStringLiteral("DocEntry"), kq::codes::recLive);
    writeFields(textFields());
    // The row is posted before the save so that the written fields are part of what gets saved.
    row.post();
    if (m_record->save(text::saveFailed))
        m_record->closeSaved(text::saved);
}

bool TFrmCompanyBankDetail::setInput(const QString& id)
{
    // An empty id means a new account, and savedId later answers the id the core gives it.
    TableAction = id.isEmpty() ? taAppend : taEdit;
    pDocEntry = id;
    return GetDetail();
}

QString runCompanyBankDetail(AppContext& context, QWidget* parent, const QString& id)
{
    // A run that gives no result answers an empty id, which the lists treat as nothing saved.
    return forms::runModal<TFrmCompanyBankDetail>(context.services(), context, parent, id).value_or(QString());
}
