/*
 * Adds or edits one staff member in a modal dialog. runCompanyStaff passes the input to setInput,
 * which picks append or edit from the id, sets the department and loads through GetDetail; a
 * RecordDialogCore reads the record into kbmtblResult, and for an edit the department's name from
 * a second dataset. btnSaveClick checks the fields, writes them back into kbmtblResult and saves
 * through the core, asking a staff number for each new member. After an append the user may go on
 * adding: fields are cleared, a fresh core is made and GetDetail runs again. savedId holds the
 * last saved id, which decides whether closing reports 1 or 2.
 */
#include "company/staff/uCompanyStaff.h"

#include "company/accounts/RecordWidgets.h"
#include "company/staff/StaffPicker.h"
#include "company/staff/StaffCalls.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/ContactChecks.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace staff;
using accounts::fieldsInRow;
using contactchecks::Field;

TFrmCompanyStaff::TFrmCompanyStaff(AppContext& context, QWidget* parent)
    : RecordDialogForm(context, parent, QStringLiteral("FrmCompanyStaff"), QStringLiteral("企业员工信息"),
                       kStaffBusiness)
{
    kbmtblDep = new MemTable(this);
    newRecordCore();

    edtName = forms::limitedEdit(this, QStringLiteral("edtName"), 20);
    cbbSex = new QComboBox(this);
    cbbSex->setObjectName(QStringLiteral("cbbSex"));
    cbbSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // No sex is chosen at first; the save check refuses an index below 0.
    cbbSex->setCurrentIndex(-1);
    btndtdepart = forms::limitedEdit(this, QStringLiteral("btndtdepart"), 50);
    // The department field is read-only: only the picker fills it, together with DepID.
    btndtdepart->setReadOnly(true);
    btndtdepart->setPlaceholderText(QStringLiteral("点击右边的图标选择上级部门"));
    btnDepart = forms::pickButton(btndtdepart, QStringLiteral("btnDepart"), ui::glyphIcon(ui::Glyph::Department),
                                  QStringLiteral("选择所属部门"));
    connect(btnDepart, &QToolButton::clicked, this, &TFrmCompanyStaff::btndtdepartClick);
    edtAreaCode = forms::limitedEdit(this, QStringLiteral("edtAreaCode"), 4, true);
    edtAreaCode->setPlaceholderText(QStringLiteral("区号"));
    edtTelephone = forms::limitedEdit(this, QStringLiteral("edtTelephone"), 8, true);
    edtTelephone->setPlaceholderText(QStringLiteral("电话号码"));
    edtExtsNum = forms::limitedEdit(this, QStringLiteral("edtExtsNum"), 4, true);
    edtExtsNum->setPlaceholderText(QStringLiteral("分机"));
    // Enter in the extension goes on to the department, as the picker opens from there.
    connect(edtExtsNum, &QLineEdit::returnPressed, this, [this] {
        btndtdepart->setFocus();
        btndtdepartClick();
    });
    edtMobile1 = forms::limitedEdit(this, QStringLiteral("edtMobile1"), 11, true);
    auto* either = new QLabel(QStringLiteral("必须填写其中一项"), this);
    either->setStyleSheet(QStringLiteral("color: #b23b2e;"));

    chkMore = new QCheckBox(QStringLiteral("显示员工更多信息"), this);
    chkMore->setObjectName(QStringLiteral("chkMore"));
    chkMore->setToolTip(QStringLiteral("如果想添加更多信息，请打勾"));
    pnlMore = new QWidget(this);
    pnlMore->setObjectName(QStringLiteral("pnlMore"));
    edtCDocNum = forms::limitedEdit(pnlMore, QStringLiteral("edtCDocNum"), 100);
    imgInfo = new QLabel(pnlMore);
    // Clicks on this icon are caught in eventFilter.
    imgInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(18, 18));
    imgInfo->setToolTip(text::ownNumberInfo);
    imgInfo->setCursor(Qt::PointingHandCursor);
    imgInfo->installEventFilter(this);
    edtQQ = forms::limitedEdit(pnlMore, QStringLiteral("edtQQ"), 20, true);
    edtMobile2 = forms::limitedEdit(pnlMore, QStringLiteral("edtMobile2"), 11, true);
    edtMobile3 = forms::limitedEdit(pnlMore, QStringLiteral("edtMobile3"), 11, true);
    edtPostCode = forms::limitedEdit(pnlMore, QStringLiteral("edtPostCode"), 6, true);
    edtAddress = forms::limitedEdit(pnlMore, QStringLiteral("edtAddress"), 100);
    edtEmail = forms::limitedEdit(pnlMore, QStringLiteral("edtEmail"), 100);
    edtDocNum = accounts::readOnlyEdit(pnlMore, QStringLiteral("edtDocNum"), 20);
    edtCredate = accounts::readOnlyEdit(pnlMore, QStringLiteral("edtCredate"), 30);
    accounts::addMoreRows(this, pnlMore, chkMore,
                          {{QStringLiteral("自定义编号："), fieldsInRow(pnlMore, {edtCDocNum, imgInfo}, {1, 0})},
                           {QStringLiteral("QQ号码："), edtQQ},
                           {QStringLiteral("手机二："), edtMobile2},
                           {QStringLiteral("手机三："), edtMobile3},
                           {QStringLiteral("电子邮箱："), edtEmail},
                           {QStringLiteral("邮政编码："), edtPostCode},
                           {QStringLiteral("联系地址："), edtAddress},
                           {QStringLiteral("员工编码："), edtDocNum},
                           {QStringLiteral("创建时间："), edtCredate}},
                          edtCDocNum);

    auto* grid = new QGridLayout;
    accounts::addRecordRows(this, grid,
                            {{QStringLiteral("员工姓名："), edtName},
                             {QStringLiteral("性别："), cbbSex},
                             {QStringLiteral("所属部门："), fieldsInRow(this, {btndtdepart, btnDepart}, {1, 0})},
                             {QStringLiteral("电话："), fieldsInRow(this, {edtAreaCode, edtTelephone, edtExtsNum}, {2, 4, 2})},
                             {QStringLiteral("手机："), fieldsInRow(this, {edtMobile1, either}, {1, 0})},
                             {QString(), chkMore}},
                            84);
    // Enter in these four fields moves on like Tab.
    for (QWidget* field : {static_cast<QWidget*>(edtName), static_cast<QWidget*>(edtAreaCode),
                           static_cast<QWidget*>(edtTelephone), static_cast<QWidget*>(edtMobile1)})
        bindEnterAsTab(field);

    // Cancel runs through reject, so a dialog that already saved a member still ends with 1.
    makeSaveButtons(QStringLiteral("保存"), [this] { reject(); });

    accounts::layRecordDialog(this, grid, pnlMore, btnSave, btnCancel, 12);
    setMinimumWidth(480);
    FormCreate();
}

// The previous core is deleted first, so only one core belongs to the dialog at any time; the new
// one watches BCFL and DocEntry in kbmtblResult.
void TFrmCompanyStaff::newRecordCore()
{
    // Each member added in this dialog is a record of its own, with an id of its own.
    delete m_record;
    m_record = new records::RecordDialogCore(context(), this, kStaffBusiness);
    m_record->monitor(QStringLiteral("BCFL"), QStringLiteral("DocEntry"), kbmtblResult);
}

bool TFrmCompanyStaff::prepareAppend()
{
    TableAction = taAppend;
    // GetDetail can lose the dialog while it runs; the QPointer turns that into false instead of
    // reading a destroyed core.
    const QPointer<TFrmCompanyStaff> alive(this);
    GetDetail();
    return alive && !m_record->refusedForRight();
}

void TFrmCompanyStaff::showMorePanel()
{
    chkMore->setVisible(false);
    pnlMore->setVisible(true);
}

void TFrmCompanyStaff::reject()
{
    // 1 when any member was saved in this dialog, even if the user then cancels the next blank
    // entry; 2 otherwise.
    done(savedId.isEmpty() ? 2 : 1);
}

void TFrmCompanyStaff::setDepartmentName(const QString& name)
{
    btndtdepart->setText(name);
}

bool TFrmCompanyStaff::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the info icon shows the own-number text and stops the event here.
    if (watched == imgInfo && event->type() == QEvent::MouseButtonRelease) {
        services().showInfoBox(text::ownNumberInfo, this);
        return true;
    }
    return TFrmBase::eventFilter(watched, event);
}

bool TFrmCompanyStaff::GetDetail()
{
    ParamText keys;
    // DocEntry is empty for an append, so the same call serves both modes.
    keys.add(QStringLiteral("DocEntry"), DocEntry);
    keys.add(QStringLiteral("DepID"), DepID);
    const auto reply = m_record->load(TableAction, keys, *kbmtblResult);
    if (!reply)
        return false;
    // An append, or an edit that found no row, stops after the load with the fields as they were
    // set.
    if (TableAction != taEdit || kbmtblResult->isEmpty())
        return true;
    records::loadDataset(*reply, 1, *kbmtblDep);
    MemTable& r = *kbmtblResult;
    r.first();
    const auto value = [&r](const char16_t* field) { return r.value(QString::fromUtf16(field)).toString(); };
    // The department's name comes from the second dataset's first row, when it has one.
    if (!kbmtblDep->isEmpty()) {
        kbmtblDep->first();
        btndtdepart->setText(kbmtblDep->value(QStringLiteral("Name")).toString());
    }
    showFields(textFields());
    // Sex is matched by its text; a value not in the list gives findText -1, which leaves no sex
    // chosen.
    cbbSex->setCurrentIndex(cbbSex->findText(value(u"Sex")));
    // An edit takes DepID from the record, replacing whatever setInput preset.
    DepID = value(u"DepID");
    edtCredate->setText(accounts::dateTimeText(r.value(QStringLiteral("Credate"))));
    return true;
}

QList<company::RecordDialogForm::TextField> TFrmCompanyStaff::textFields() const
{
    // One list drives both showFields and writeFields; Name is written as typed, and DocNum is
    // shown but never written.
    return {{u"Name", edtName, Write::AsTyped},
            {u"QQ", edtQQ},
            {u"Email", edtEmail},
            {u"AreaCode", edtAreaCode},
            {u"Telephone", edtTelephone},
            {u"ExtsNum", edtExtsNum},
            {u"PostCode", edtPostCode},
            {u"Mobile1", edtMobile1},
            {u"Mobile2", edtMobile2},
            {u"Mobile3", edtMobile3},
            {u"Address", edtAddress},
            {u"DocNum", edtDocNum, Write::Never},
            {u"CDocNum", edtCDocNum}};
}

void TFrmCompanyStaff::btndtdepartClick()
{
    const std::optional<DepartmentPick> picked =
        forms::unlessClosed(this, [this] { return runDepartmentPicker(context(), this); });
    if (!picked)
        return;
    DepID = picked->id;
    btndtdepart->setText(picked->name);
    edtMobile1->setFocus();
}

void TFrmCompanyStaff::clearForNext()
{
    // DepID and the department name are kept, so the next member starts in the same department.
    for (QLineEdit* e : {edtName, edtAreaCode, edtTelephone, edtExtsNum, edtMobile1, edtMobile2, edtMobile3, edtCDocNum,
                         edtQQ, edtEmail, edtAddress, edtPostCode, edtDocNum, edtCredate})
        e->clear();
    cbbSex->setCurrentIndex(-1);
}

void TFrmCompanyStaff::btnSaveClick()
{
    const auto contact = [this](const contactchecks::Check& failure) {
        return records::contactFailure(failure,
                                       {{Field::AreaCode, edtAreaCode},
                                        {Field::Extension, edtExtsNum},
                                        {Field::Mobile1, edtMobile1},
                                        {Field::Mobile2, edtMobile2},
                                        {Field::Mobile3, edtMobile3},
                                        {Field::Email, edtEmail},
                                        {Field::PostCode, edtPostCode}},
                                       edtTelephone);
    };
    // Checks run in the order listed: name, sex, department, phones, e-mail, post code.
    const bool passed = records::runChecks(
        services(), this, records::Notice::InfoBox,
        {records::required(edtName, text::staffNameMissing),
         [this]() -> std::optional<records::Failure> {
             if (cbbSex->currentIndex() < 0)
                 return records::Failure{text::sexMissing, cbbSex};
             return std::nullopt;
         },
         records::required(btndtdepart, text::departmentMissing, [this] { btndtdepartClick(); }),
         [&, this] {
             // With EmptyPhones::Refuse the phones are refused when all are empty, as the label
             // asks for one of them.
             return contact(contactchecks::checkPhones(
                 {edtAreaCode->text(), edtTelephone->text(), edtExtsNum->text()},
                 {edtMobile1->text(), edtMobile2->text(), edtMobile3->text()}, contactchecks::EmptyPhones::Refuse));
         },
         [&, this] { return contact(contactchecks::checkEmail(edtEmail->text())); },
         [&, this] { return contact(contactchecks::checkPostCode(edtPostCode->text())); }});
    if (!passed)
        return;

    const auto enable = forms::disabledWhile(btnSave);
    MemTable& r = *kbmtblResult;
    m_record->beginWrite(r, QStringLiteral("DocEntry"), QStringLiteral("CorpID"), kq::codes::recNew);
    // A new member gets a fresh id from the core before the fields are written; savedId and the
    // number request then use it.
    if (TableAction == taAppend)
        DocEntry = m_record->newRecordId();
    writeFields(textFields());
    r.setValue(QStringLiteral("Sex"), cbbSex->currentText());
    r.setValue(QStringLiteral("DepID"), DepID);
    r.post();
    // The staff code is asked for a member the server has stored, never for one it refused.
    std::optional<records::RecordDialogCore::NumberRequest> number;
    if (TableAction == taAppend)
        number = {kStaffNumberAction, DocEntry, text::staffNumberFailed};
    if (!m_record->save(text::saveFailed, records::Notice::MessageBox, number))
        return;
    savedId = DocEntry;
    // An edit closes through closeSaved; an append goes on to ask whether to add another.
    if (TableAction != taAppend) {
        m_record->closeSaved(text::saved);
        return;
    }
    const std::optional<bool> more = forms::unlessClosed(this, [this] {
        return std::optional(services().askYesNo(text::continueAdding, QStringLiteral("信息"), this));
    });
    // No answer means the dialog closed during the question, so nothing more is touched.
    if (!more)
        return;
    if (!*more) {
        done(1);
        return;
    }
    // Going on keeps TableAction as append, so GetDetail loads a blank record for the next member
    // with a new core and an empty DocEntry.
    clearForNext();
    newRecordCore();
    DocEntry.clear();
    if (forms::survives(this, [this] { GetDetail(); }))
        edtName->setFocus();
}

QString runCompanyStaff(AppContext& context, QWidget* parent, const QString& id, const QString& departmentId,
                        const QString& departmentName, bool morePanel)
{
    // A dialog that ends without a result gives an empty id.
    return forms::runModal<TFrmCompanyStaff>(context.services(), context, parent,
                                             {id, departmentId, departmentName, morePanel})
        .value_or(QString());
}

bool TFrmCompanyStaff::setInput(const Input& input)
{
    // An empty id means a new member; the department name is shown as given, and an edit then
    // replaces the department from the record.
    TableAction = input.id.isEmpty() ? taAppend : taEdit;
    DocEntry = input.id;
    DepID = input.departmentId;
    setDepartmentName(input.departmentName);
    if (input.morePanel)
        showMorePanel();
    return GetDetail();
}
