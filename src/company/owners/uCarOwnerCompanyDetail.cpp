/*
 * Edits one owner company and its responsible persons in a modal dialog. setInput takes the action
 * and DocEntry, fills the district cascade and loads the record through m_record: the company goes
 * into kbmtblResult, and the persons come from the reply's second dataset into kbmtblDirector.
 * Persons are added, edited and marked deleted only in kbmtblDirector, through
 * TFrmCarOwnComDirector, and a Status filter hides the deleted rows. btnSaveClick checks the name
 * and post code, writes the form into the company row and calls m_record->save, with both tables
 * registered through monitor in the constructor.
 */
#include "company/owners/uCarOwnerCompanyDetail.h"

#include "company/RecordGrid.h"
#include "company/accounts/RecordWidgets.h"
#include "company/owners/OwnerCompanyLogic.h"
#include "company/owners/uCarOwnComDirector.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/DistrictCascade.h"
#include "forms/records/ManageListCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/uTools.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ownercompany;

namespace {

// The status of a person row that is in use; new rows get it, and the filter shows only rows that
// carry it.
const QString kLive = kq::codes::recLive;

// The responsible person's texts and the columns of the person table that keep them (the birthday apart).
const std::pair<const char16_t*, QString OwnerPerson::*> kPersonTexts[] = {
    {u"DirtName", &OwnerPerson::DirtName}, {u"DirtJob", &OwnerPerson::DirtJob},   {u"IDCard", &OwnerPerson::IDCard},
    {u"DirtPhn1", &OwnerPerson::DirtPhn1}, {u"DirtPhn2", &OwnerPerson::DirtPhn2}, {u"DirtPhn3", &OwnerPerson::DirtPhn3},
    {u"DirtTel1", &OwnerPerson::DirtTel1}, {u"DirtTel2", &OwnerPerson::DirtTel2}, {u"DirtTel3", &OwnerPerson::DirtTel3},
    {u"DirtQQ", &OwnerPerson::DirtQQ},     {u"DirtEmal", &OwnerPerson::DirtEmal}, {u"Address", &OwnerPerson::Address},
    {u"PostCode", &OwnerPerson::PostCode}};

}  // namespace

TFrmCarOwnerCompanyDetail::TFrmCarOwnerCompanyDetail(AppContext& context, QWidget* parent)
    : LocatedRecordForm(context, parent, QStringLiteral("FrmCarOwnerCompanyDetail"), QStringLiteral("车辆单位明细信息"),
                        kBusiness)
{
    // The person table must exist before monitor registers it; DatarowID keys its rows, as
    // DocEntry keys the company rows.
    kbmtblDirector = new MemTable(this);
    m_record->monitor(kCompanyTable, QStringLiteral("DocEntry"), kbmtblResult);
    m_record->monitor(kPersonTable, QStringLiteral("DatarowID"), kbmtblDirector);
    buildForm();
    FormCreate();
}

void TFrmCarOwnerCompanyDetail::buildForm()
{
    makeFields();
    QGroupBox* company = buildCompanyBox();
    QGroupBox* invoice = buildInvoiceBox();
    QGroupBox* persons = buildPersonsBox();
    makeSaveButtons();
    QHBoxLayout* buttons = accounts::recordButtons(btnSave, btnCancel);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    root->setSpacing(8);
    root->addWidget(company);
    root->addWidget(invoice);
    // The persons box is the only part given stretch, so it takes any height the dialog gains.
    root->addWidget(persons, 1);
    root->addLayout(buttons);
    setMinimumSize(780, 720);

    // edtAddress is left out because eventFilter sends its Enter to the invoice-type radio
    // instead; mmoRemark and the two edits made by readOnlyEdit are left out as well.
    for (QWidget* w : std::initializer_list<QWidget*>{edtCDocNum, edtName, edtShortNam, edtPostCode, cbbDistrict2,
                                                       cbbDistrict3, cbbDistrict4, edtAcctName, edtAcctBank,
                                                       edtCprtAcct, edtDtPrgrph, edtAcctPhon})
        bindEnterAsTab(w);
}

// The record's fields, in the order of the tab key.
void TFrmCarOwnerCompanyDetail::makeFields()
{
    edtDocNum = accounts::readOnlyEdit(this, QStringLiteral("edtDocNum"), 20);
    edtCDocNum = forms::limitedEdit(this, QStringLiteral("edtCDocNum"), 10, true);
    edtName = forms::limitedEdit(this, QStringLiteral("edtName"), 100);
    edtShortNam = forms::limitedEdit(this, QStringLiteral("edtShortNam"), 100);
    edtPostCode = forms::limitedEdit(this, QStringLiteral("edtPostCode"), 6, true);
    makeDistricts();
    edtAddress = forms::limitedEdit(this, QStringLiteral("edtAddress"), 100);
    // The event filter catches Enter in the address so the focus jumps to rbVat.
    edtAddress->installEventFilter(this);
    rbVat = forms::radio(this, text::vatInvoice, "rbVat");
    rbPlain = forms::radio(this, text::plainInvoice, "rbPlain");
    auto* invoiceKinds = new QButtonGroup(this);
    // The button ids are the stored AcctType values: 0 for VAT and 1 for plain, matching
    // fillFromRecord and invoiceTypeText, which both read "0" as VAT.
    invoiceKinds->addButton(rbVat, 0);
    invoiceKinds->addButton(rbPlain, 1);
    rbVat->setChecked(true);
    // Only the button being checked updates FAcctType; the toggle of the button being unchecked
    // arrives with on false and is ignored.
    connect(invoiceKinds, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            FAcctType = id;
    });
    edtAcctName = forms::limitedEdit(this, QStringLiteral("edtAcctName"), 100);
    edtAcctBank = forms::limitedEdit(this, QStringLiteral("edtAcctBank"), 100);
    edtCprtAcct = forms::limitedEdit(this, QStringLiteral("edtCprtAcct"), 100, true);
    edtDtPrgrph = forms::limitedEdit(this, QStringLiteral("edtDtPrgrph"), 100);
    edtAcctPhon = forms::limitedEdit(this, QStringLiteral("edtAcctPhon"), 100, true);
    mmoRemark = accounts::remarkMemo(this, 52);
    edtCredate = accounts::readOnlyEdit(this, QStringLiteral("edtCredate"), 30);
}

QGroupBox* TFrmCarOwnerCompanyDetail::buildCompanyBox()
{
    auto* box = new QGroupBox(QStringLiteral("单位信息"), this);
    auto* regions = new QHBoxLayout;
    regions->addWidget(cbbDistrict2, 1);
    regions->addWidget(cbbDistrict3, 1);
    regions->addWidget(cbbDistrict4, 1);
    // The region row puts the three district combos side by side in one layout that spans the row.
    accounts::addGridFields(box, new QGridLayout(box),
                            {{0, 0, QStringLiteral("单位编码："), edtDocNum},
                             {0, 2, QStringLiteral("自定义编码："), edtCDocNum},
                             {1, 0, QStringLiteral("单位名称："), edtName, nullptr, 3},
                             {2, 0, QStringLiteral("单位简称："), edtShortNam},
                             {2, 2, QStringLiteral("邮政编码："), edtPostCode},
                             {3, 0, QStringLiteral("所在地区："), nullptr, regions, 3},
                             {4, 0, QStringLiteral("联系地址："), edtAddress, nullptr, 3}});
    return box;
}

QGroupBox* TFrmCarOwnerCompanyDetail::buildInvoiceBox()
{
    auto* box = new QGroupBox(QStringLiteral("开票信息"), this);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(rbVat);
    kinds->addWidget(rbPlain);
    kinds->addStretch(1);
    accounts::addGridFields(box, new QGridLayout(box),
                            {{0, 0, QStringLiteral("开票类型："), nullptr, kinds},
                             {0, 2, QStringLiteral("开票名称："), edtAcctName},
                             {1, 0, QStringLiteral("开票银行："), edtAcctBank},
                             {1, 2, QStringLiteral("对公帐号："), edtCprtAcct},
                             {2, 0, QStringLiteral("税号："), edtDtPrgrph},
                             {2, 2, QStringLiteral("开票电话："), edtAcctPhon},
                             {3, 0, QStringLiteral("备注："), mmoRemark, nullptr, 3},
                             {4, 0, QStringLiteral("创建时间："), edtCredate}});
    return box;
}

// The responsible persons: their table, and the buttons that add, edit and delete one beside it.
QGroupBox* TFrmCarOwnerCompanyDetail::buildPersonsBox()
{
    // The grid shows only these eight columns of the person table; the other person columns are
    // reached through the edit dialog.
    directorModel = new records::RecordTableModel(kbmtblDirector, this);
    directorModel->setColumnSpecs({{QStringLiteral("DirtName"), QStringLiteral("负责人姓名")},
                                   {QStringLiteral("DirtJob"), QStringLiteral("负责人职务")},
                                   {QStringLiteral("IDCard"), QStringLiteral("身份证号码")},
                                   {QStringLiteral("Birthday"), QStringLiteral("生日")},
                                   {QStringLiteral("AreaCode"), QStringLiteral("区号")},
                                   {QStringLiteral("DirtPhn1"), QStringLiteral("负责人电话一")},
                                   {QStringLiteral("DirtTel1"), QStringLiteral("负责人手机一")},
                                   {QStringLiteral("DirtQQ"), QStringLiteral("负责人QQ")}});
    // The birthday column shows just the date part; the second argument of the display function is
    // not used.
    directorModel->setDisplay(QStringLiteral("Birthday"),
                              [](const QVariant& value, int) { return birthdayText(value); });
    auto* box = new QGroupBox(QStringLiteral("负责人列表"), this);
    grdDirector = company::makeRecordGrid(box, QStringLiteral("grdDirector"), directorModel,
                                          {.rowNumbers = false, .rowHeight = 24, .alternating = false});
    grdDirector->setMinimumHeight(120);
    // A double-click on a row does the same as the edit button.
    connect(grdDirector, &QTableView::doubleClicked, this, [this] { btnEditDirectorClick(); });
    const auto button = [box](ui::Glyph glyph, const QString& text, const char* name) {
        QPushButton* b = forms::button(box, text, name);
        b->setIcon(ui::glyphIcon(glyph));
        return b;
    };
    btnAddDirector = button(ui::Glyph::Add, QStringLiteral("新增"), "btnAddDirector");
    btnEditDirector = button(ui::Glyph::Edit, QStringLiteral("修改"), "btnEditDirector");
    btnDeleteDirector = button(ui::Glyph::Delete, QStringLiteral("删除"), "btnDeleteDirector");
    // Edit and delete stay disabled until followDirectorRows finds rows to act on.
    btnEditDirector->setEnabled(false);
    btnDeleteDirector->setEnabled(false);
    connect(btnAddDirector, &QPushButton::clicked, this, &TFrmCarOwnerCompanyDetail::btnAddDirectorClick);
    connect(btnEditDirector, &QPushButton::clicked, this, &TFrmCarOwnerCompanyDetail::btnEditDirectorClick);
    connect(btnDeleteDirector, &QPushButton::clicked, this, &TFrmCarOwnerCompanyDetail::btnDeleteDirectorClick);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAddDirector);
    buttons->addWidget(btnEditDirector);
    buttons->addWidget(btnDeleteDirector);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout(box);
    row->addWidget(grdDirector, 1);
    row->addLayout(buttons);
    // With auto-default off, a focused button here does not become the dialog's default button, so
    // Enter does not press it.
    for (QPushButton* b : {btnAddDirector, btnEditDirector, btnDeleteDirector})
        b->setAutoDefault(false);
    return box;
}

bool TFrmCarOwnerCompanyDetail::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the address is consumed after moving the focus to rbVat; every other event goes on
    // to the base filter.
    if (watched == edtAddress && event->type() == QEvent::KeyPress &&
        EnterAsTab::isEnterKey(static_cast<QKeyEvent*>(event))) {
        rbVat->setFocus();
        return true;
    }
    return TFrmBase::eventFilter(watched, event);
}

void TFrmCarOwnerCompanyDetail::FillDistrict2()
{
    m_cascade->FillDistrict2();
}

void TFrmCarOwnerCompanyDetail::GetDetail()
{
    ParamText keys;
    keys.add(QStringLiteral("DocEntry"), DocEntry);
    const auto reply = m_record->load(TableAction, keys, *kbmtblResult);
    // A failed load leaves the fields empty and the person table unfiltered, and the edit buttons
    // stay disabled.
    if (!reply)
        return;
    // Only an edit fills the fields from the loaded row; an append keeps the empty form.
    if (TableAction == taEdit)
        fillFromRecord();
    // The persons are the second dataset (index 1) of the reply and are loaded only when the reply
    // has more than one dataset.
    if (records::resultCount(*reply) > 1)
        records::loadDataset(*reply, 1, *kbmtblDirector);
    // Only rows whose Status equals the live code stay visible, both those just loaded and those
    // later marked deleted.
    kbmtblDirector->setFilterConditions({{QStringLiteral("Status"), MemTable::FilterOp::Equal, kLive}});
    kbmtblDirector->setFiltered(true);
    followDirectorRows();
}

void TFrmCarOwnerCompanyDetail::fillFromRecord()
{
    // With no loaded row, every field keeps its empty starting value.
    if (kbmtblResult->isEmpty())
        return;
    const auto v = [this](const char16_t* f) { return kbmtblResult->value(0, QStringView(f)).toString(); };
    showFields(textFields());
    const QDateTime created = kbmtblResult->value(0, u"Credate").toDateTime();
    // A valid date-time is shown as year-month-day hour:minute; any other value is shown as its
    // raw text.
    edtCredate->setText(created.isValid() ? created.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : v(u"Credate"));
    (kbmtblResult->value(0, u"AcctType").toInt() != 0 ? rbPlain : rbVat)->setChecked(true);
    // The districts are restored after setInput has filled the first level through FillDistrict2.
    m_cascade->restore(v(u"District2"), v(u"District3"), v(u"District4"));
}

QList<company::RecordDialogForm::TextField> TFrmCarOwnerCompanyDetail::textFields() const
{
    // One list serves both showFields on load and writeFields on save, so a column added here is
    // shown and written; DocNum is marked Write::Never and Name Write::AsTyped.
    return {{u"Name", edtName, Write::AsTyped},
            {u"ShortNam", edtShortNam},
            {u"PostCode", edtPostCode},
            {u"Address", edtAddress},
            {u"AcctBank", edtAcctBank},
            {u"AcctPhon", edtAcctPhon},
            {u"AcctName", edtAcctName},
            {u"CprtAcct", edtCprtAcct},
            {u"DtPrgrph", edtDtPrgrph},
            {u"Remark", mmoRemark},
            {u"DocNum", edtDocNum, Write::Never},
            {u"CDocNum", edtCDocNum}};
}

void TFrmCarOwnerCompanyDetail::followDirectorRows()
{
    // Edit and delete need an open table that has rows.
    const bool rows = kbmtblDirector->active() && !kbmtblDirector->isEmpty();
    btnEditDirector->setEnabled(rows);
    btnDeleteDirector->setEnabled(rows);
    grdDirector->resizeColumnsToContents();
    if (rows)
        grdDirector->selectRow(std::max(kbmtblDirector->currentRow(), 0));
}

void TFrmCarOwnerCompanyDetail::writeDirector(bool isNew, const OwnerPerson& p)
{
    MemTable& t = *kbmtblDirector;
    // A new person row gets its own GUID as DatarowID (the key monitor uses), the company's
    // DocEntry, the live status and the creating user.
    if (isNew) {
        t.append();
        t.setValue(u"DatarowID", NewGuidString());
        t.setValue(u"DocEntry", DocEntry);
        t.setValue(u"Status", kLive);
        t.setValue(u"creMan", m_record->userGuid());
    } else {
        // An edit changes the current row, so the caller must make the intended row current first.
        t.edit();
    }
    for (const auto& [field, text] : kPersonTexts)
        t.setValue(QStringView(field), p.*text);
    // The birthday is stored as a date-time at midnight; btnEditDirectorClick reads it back with
    // toDate, and the grid shows it through birthdayText.
    t.setValue(u"Birthday", QDateTime(p.Birthday, QTime(0, 0)));
    // post only commits the row in memory; nothing reaches the server before btnSaveClick saves.
    t.post();
}

void TFrmCarOwnerCompanyDetail::btnAddDirectorClick()
{
    // An inactive table, as after a failed load, allows no new person.
    if (!kbmtblDirector->active())
        return;
    // No input is passed, so the person dialog starts blank; an empty optional means it ended
    // without result 1.
    const auto person = forms::runModal<TFrmCarOwnComDirector>(services(), context(), this);
    if (!person)
        return;
    writeDirector(true, *person);
    followDirectorRows();
    // The appended row becomes the current one and is selected.
    grdDirector->selectRow(kbmtblDirector->currentRow());
}

void TFrmCarOwnerCompanyDetail::btnEditDirectorClick()
{
    const int row = kbmtblDirector->currentRow();
    if (!kbmtblDirector->active() || kbmtblDirector->isEmpty() || row < 0)
        return;
    OwnerPerson shown;
    // The row's texts and birthday are copied into an OwnerPerson so the dialog opens with them.
    for (const auto& [field, text] : kPersonTexts)
        shown.*text = kbmtblDirector->value(row, QStringView(field)).toString();
    shown.Birthday = kbmtblDirector->value(row, u"Birthday").toDate();
    const auto person = forms::runModal<TFrmCarOwnComDirector>(services(), context(), this, shown);
    if (!person)
        return;
    // currentRow is zero-based and setRecNo takes row + 1, so the edited row is current again
    // before writeDirector calls edit().
    kbmtblDirector->setRecNo(row + 1);
    writeDirector(false, *person);
    followDirectorRows();
}

void TFrmCarOwnerCompanyDetail::btnDeleteDirectorClick()
{
    if (!kbmtblDirector->active() || kbmtblDirector->isEmpty() || kbmtblDirector->currentRow() < 0)
        return;
    // The row is marked deleted only when the yes/no question, run through forms::unlessClosed,
    // returns true.
    if (!forms::unlessClosed(
            this, [this] { return services().askYesNo(text::confirmPersonDelete, records::kQuestionCaption, this); }))
        return;
    // The row stays in the table (its Status travels to the server); the filter hides it.
    kbmtblDirector->edit();
    kbmtblDirector->setValue(u"Status", kq::codes::recDeleted);
    kbmtblDirector->post();
    // Switching the filter on again applies it to the changed Status, so the deleted row
    // disappears from the grid.
    kbmtblDirector->setFiltered(true);
    followDirectorRows();
}

void TFrmCarOwnerCompanyDetail::btnSaveClick()
{
    // The guard from disabledWhile covers the whole save; every early return drops it, and only a
    // successful save reaches keep().
    auto saving = forms::disabledWhile(btnSave);
    const bool passed = records::runChecks(services(), this, records::Notice::MessageBox, {[&] {
        return records::contactFailure(checkCompany(edtName->text(), edtPostCode->text()),
                                       {{contactchecks::Field::PostCode, edtPostCode}}, edtName);
    }});
    // A failed check, or a company table that never loaded, stops the save before anything is
    // written.
    if (!passed || !kbmtblResult->active())
        return;

    MemTable& t = *kbmtblResult;
    const bool isNew = TableAction == taAppend;
    if (isNew) {
        // The id the caller gave the new company: its persons already name it.
        if (!t.locate(QStringLiteral("DocEntry"), DocEntry)) {
            // When a row with this DocEntry is already in the table, it is edited rather than
            // appended a second time; otherwise a new row gets the corporation, the new-record
            // status and the creating user.
            t.append();
            t.setValue(u"DocEntry", DocEntry);
            t.setValue(u"CorpID", m_record->corpGuid());
            t.setValue(u"Status", kq::codes::recNew);
            t.setValue(u"creMan", m_record->userGuid());
        } else {
            t.edit();
        }
    } else {
        // In an edit, the first row is the company that was loaded.
        t.first();
        t.edit();
    }
    writeFields(textFields());
    writeDistricts();
    // FAcctType holds the id of the checked radio button: 0 for VAT, 1 for plain.
    t.setValue(u"AcctType", FAcctType);
    t.post();

    std::optional<records::RecordDialogCore::NumberRequest> number;
    // Only a new company asks for a number, through kNumberAction with its DocEntry and the
    // failure text; an edit passes no request.
    if (isNew)
        number = {kNumberAction, DocEntry, text::numberFailed};
    // When the save fails, the dialog stays open with its data.
    if (!m_record->save(text::saveFailed, records::Notice::MessageBox, number))
        return;
    saving.keep();
    done(1);
}

// Returns 0 when the dialog gives no result and 1 otherwise; newId receives the dialog's result
// only for an append.
int runOwnerCompanyDialog(AppContext& context, QWidget* parent, TTableAction action, const QString& docEntry,
                          QString* newId)
{
    const auto id = forms::runModal<TFrmCarOwnerCompanyDetail>(context.services(), context, parent, {action, docEntry});
    if (!id)
        return 0;
    if (newId && action == taAppend)
        *newId = *id;
    return 1;
}

void TFrmCarOwnerCompanyDetail::setInput(const Input& input)
{
    TableAction = input.action;
    DocEntry = input.docEntry;
    // survives runs each step only while the dialog still exists, so GetDetail runs only after
    // FillDistrict2. The load therefore uses the given docEntry, and only afterwards does an
    // append replace DocEntry with a new GUID, which later person rows and the saved company row
    // use.
    if (forms::survives(this, [this] { FillDistrict2(); }) && forms::survives(this, [this] { GetDetail(); }) &&
        input.action == taAppend)
        DocEntry = NewGuidString();
}
