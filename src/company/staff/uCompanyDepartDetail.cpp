/*
 * Implements the department dialog. The constructor builds the name field and a fold-out panel
 * with the own code, parent picker, remark, and read-only code and creation time. setInput or
 * prepareAppend then loads the record through GetDetail. btnSaveClick checks the name, writes the
 * fields into kbmtblResult and saves through m_record, asking for a department code when
 * appending. The parent's id lives in Fparentid, while btndtparent shows only its name.
 */
#include "company/staff/uCompanyDepartDetail.h"

#include "company/accounts/RecordWidgets.h"
#include "company/staff/StaffPicker.h"
#include "company/staff/StaffCalls.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace staff;

TFrmCompanyDepartDetail::TFrmCompanyDepartDetail(AppContext& context, QWidget* parent)
    : RecordDialogForm(context, parent, QStringLiteral("FrmCompanyDepartDetail"), QStringLiteral("企业部门信息"),
                       kDepartmentBusiness)
{
    m_record->monitor(QStringLiteral("BCRL"), QStringLiteral("DocEntry"), kbmtblResult);

    edtName = forms::limitedEdit(this, QStringLiteral("edtName"), 100);
    chkMore = new QCheckBox(QStringLiteral("更多部门信息"), this);
    chkMore->setObjectName(QStringLiteral("chkMore"));
    pnlMore = new QWidget(this);
    pnlMore->setObjectName(QStringLiteral("pnlMore"));
    edtCDocNum = forms::limitedEdit(pnlMore, QStringLiteral("edtCDocNum"), 100);
    // The parent field is read-only, so Enter in the own-code field opens the parent picker
    // directly.
    connect(edtCDocNum, &QLineEdit::returnPressed, this, [this] {
        btndtparent->setFocus();
        btndtparentClick();
    });
    btndtparent = forms::limitedEdit(pnlMore, QStringLiteral("btndtparent"), 100);
    btndtparent->setReadOnly(true);
    btndtparent->setPlaceholderText(QStringLiteral("点击右边的图标选择上级部门"));
    btnParent = forms::pickButton(btndtparent, QStringLiteral("btnParent"), ui::glyphIcon(ui::Glyph::Department),
                                  QStringLiteral("选择上级部门"));
    connect(btnParent, &QToolButton::clicked, this, &TFrmCompanyDepartDetail::btndtparentClick);
    mmoRemark = accounts::remarkMemo(pnlMore, 66);
    edtDocNum = accounts::readOnlyEdit(pnlMore, QStringLiteral("edtDocNum"), 20);
    edtCredate = accounts::readOnlyEdit(pnlMore, QStringLiteral("edtCredate"), 30);
    accounts::addMoreRows(this, pnlMore, chkMore,
                          {{QStringLiteral("自定义编码："), edtCDocNum},
                           {QStringLiteral("上级部门："), accounts::fieldsInRow(pnlMore, {btndtparent, btnParent}, {1, 0})},
                           {QStringLiteral("备注："), mmoRemark},
                           {QStringLiteral("部门编码："), edtDocNum},
                           {QStringLiteral("创建时间："), edtCredate}},
                          edtCDocNum);

    auto* grid = new QGridLayout;
    accounts::addRecordRows(this, grid, {{QStringLiteral("部门名称："), edtName}, {QString(), chkMore}}, 84);
    bindEnterAsTab(edtName);

    makeSaveButtons();

    accounts::layRecordDialog(this, grid, pnlMore, btnSave, btnCancel, 12);
    setMinimumWidth(440);
    FormCreate();
}

bool TFrmCompanyDepartDetail::prepareAppend()
{
    TableAction = taAppend;
    // GetDetail can run dialogs. The QPointer lets the method answer false without touching
    // m_record if the form was destroyed meanwhile.
    const QPointer<TFrmCompanyDepartDetail> alive(this);
    GetDetail();
    return alive && !m_record->refusedForRight();
}

void TFrmCompanyDepartDetail::showMorePanel()
{
    chkMore->setVisible(false);
    pnlMore->setVisible(true);
}

QList<company::RecordDialogForm::TextField> TFrmCompanyDepartDetail::textFields() const
{
    // Name is written as typed. DocNum is never written, because it is shown read-only and
    // obtained through the number request after an append.
    return {{u"Name", edtName, Write::AsTyped},
            {u"Remark", mmoRemark},
            {u"DocNum", edtDocNum, Write::Never},
            {u"CDocNum", edtCDocNum}};
}

bool TFrmCompanyDepartDetail::GetDetail()
{
    ParamText keys;
    keys.add(QStringLiteral("DocEntry"), pDocEntry);
    // A failed load answers false, which setInput passes on.
    if (!m_record->load(TableAction, keys, *kbmtblResult))
        return false;
    // Only an edit with a returned row fills the fields. An append keeps the blank form over the
    // loaded table.
    if (TableAction == taEdit && !kbmtblResult->isEmpty()) {
        MemTable& r = *kbmtblResult;
        r.first();
        showFields(textFields());
        // Only the parent's id is read from the record. Its name comes from Input.parentName.
        Fparentid = r.value(QStringLiteral("ParentID")).toString();
        edtCredate->setText(accounts::dateTimeText(r.value(QStringLiteral("Credate"))));
    }
    return true;
}

void TFrmCompanyDepartDetail::btndtparentClick()
{
    std::optional<DepartmentPick> picked;
    if (!forms::survives(this, [&] {
            // childId is passed only when editing, so the picker refuses this department and its
            // subtree. A new department has nothing to exclude.
            picked = runDepartmentPicker(context(), this, true, TableAction == taEdit ? pDocEntry : QString());
        }))
        return;
    // Leaving the picker without a choice makes the department a top one.
    Fparentid = picked ? picked->id : QString();
    btndtparent->setText(picked ? picked->name : QString());
}

bool TFrmCompanyDepartDetail::nameTaken(bool* failed)
{
    ParamText params;
    // Action 6 looks for any department with the name. Action 7 adds the own DocEntry, so an edit
    // that keeps its name is not a clash.
    if (TableAction == taAppend) {
        params.add(QStringLiteral("DataAction"), kDepartmentNamedAction);
    } else {
        params.add(QStringLiteral("DataAction"), kDepartmentOthersNamedAction);
        params.add(QStringLiteral("DocEntry"), pDocEntry);
    }
    params.add(QStringLiteral("Name"), edtName->text());
    params.setResultDataset(true);
    const auto reply = remote::callForForm(this, context(), kDepartmentBusiness, params);
    *failed = !reply;
    return reply && reply->dataset(0).rows.size() > 0;
}

void TFrmCompanyDepartDetail::btnSaveClick()
{
    const auto enable = forms::disabledWhile(btnSave);
    bool checkFailed = false;
    // The checks run in order: the name must be present, then the name test. A taken name points
    // at edtName. A failed call shows the save-failed text with no field to focus.
    const bool passed = records::runChecks(
        services(), this, records::Notice::InfoBox,
        {records::required(edtName, text::departmentNameMissing),
         [&, this]() -> std::optional<records::Failure> {
             if (nameTaken(&checkFailed))
                 return records::Failure{text::departmentNameTaken, edtName};
             if (checkFailed)
                 return records::Failure{text::saveFailed, nullptr};
             return std::nullopt;
         }});
    if (!passed)
        return;

    MemTable& r = *kbmtblResult;
    m_record->beginWrite(r, QStringLiteral("DocEntry"), QStringLiteral("CorpID"), kq::codes::recNew);
    if (TableAction == taAppend)
        pDocEntry = m_record->newRecordId();
    writeFields(textFields());
    // An empty Fparentid stores a top department.
    r.setValue(QStringLiteral("ParentID"), Fparentid);
    r.post();
    // The department code is asked for a department the server has stored, never for one it refused.
    std::optional<records::RecordDialogCore::NumberRequest> number;
    if (TableAction == taAppend)
        number = {kDepartmentNumberAction, pDocEntry, text::departmentNumberFailed};
    // The dialog closes only after a successful save. A failure shows its message and leaves the
    // dialog open for another try.
    if (m_record->save(text::saveFailed, records::Notice::MessageBox, number))
        m_record->closeSaved(text::saved);
}

QString runCompanyDepartDetail(AppContext& context, QWidget* parent, const QString& id, const QString& parentName,
                               bool morePanel)
{
    // A dialog that was not confirmed gives an empty id.
    return forms::runModal<TFrmCompanyDepartDetail>(context.services(), context, parent, {id, parentName, morePanel})
        .value_or(QString());
}

bool TFrmCompanyDepartDetail::setInput(const Input& input)
{
    // An empty id selects append. Any other id edits that department.
    TableAction = input.id.isEmpty() ? taAppend : taEdit;
    pDocEntry = input.id;
    btndtparent->setText(input.parentName);
    if (input.morePanel)
        showMorePanel();
    // The answer is GetDetail's, so a failed load makes setInput report false.
    return GetDetail();
}
