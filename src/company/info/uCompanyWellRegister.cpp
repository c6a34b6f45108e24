/*
 * Builds the company-completion dialog: a read-only registration box and two scrolling tab pages,
 * one for invoice requirements and one for other company details. setRegistration fills the box,
 * usually from sessionCompanyRegistration, which reads the session's company table. GetDetail
 * loads the company row into kbmtblResult and the invoice history into kbmtblBillType, sets the
 * type radios and the default mode, and enables Save. Save is disabled until then, so GetDetail
 * must succeed first. btnSaveClick validates and appends a history row when the invoice was
 * changed. It writes the company fields, plus the invoice fields when a history row was added,
 * into the company row and saves through RecordDialogCore.
 */
#include "company/info/uCompanyWellRegister.h"

#include "company/RecordTexts.h"
#include "company/accounts/RecordWidgets.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/ContactChecks.h"
#include "forms/records/RecordDialogCore.h"
#include "frame/MainWindowLogic.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/TabChain.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/uApplicationDatabase.h"

#include <QButtonGroup>

#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using accounts::fieldsInRow;

namespace {

// The captions' column of the pages' rows.
constexpr int kCaptionWidth = 110;

// A page that scrolls only when the screen is too small for it: it asks for its page's whole height.
class PageScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The tab widget sizes its pages by this hint. The full page height lets the dialog open
    // unscrolled when the screen allows; without a page it falls back to the base hint.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
};

}  // namespace

TFrmCompanyWellRegister::TFrmCompanyWellRegister(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmCompanyWellRegister"), QStringLiteral("完善企业信息"));

    // Both tables are children of the dialog. kbmtblResult holds the company row and
    // kbmtblBillType the invoice history rows that btnSaveClick appends to.
    kbmtblResult = new MemTable(this);
    kbmtblBillType = new MemTable(this);
    // The same core is used for the load in GetDetail, for the history row's id and guids, and for
    // the final save.
    m_record = new records::RecordDialogCore(context, this, QStringLiteral("GetCompanyInfo"));
    m_record->monitor(QStringLiteral("BCPL"), QStringLiteral("DocEntry"), kbmtblResult);
    m_record->monitor(QStringLiteral("BCPL5"), QStringLiteral("DatarowID"), kbmtblBillType);

    // The sections are made in the order of the tab key.
    QGroupBox* registration = buildRegistration();
    // Made before its pages, so that its tabs come before their fields.
    pgcMain = new QTabWidget(this);
    // The pages must exist before buildPages, which wraps each one in a scroll area and adds it as
    // a tab.
    QWidget* invoicePage = buildInvoicePage();
    QWidget* otherPage = buildOtherPage();
    buildPages(invoicePage, otherPage);
    QHBoxLayout* buttons = buildButtons();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 12);
    root->setSpacing(10);
    root->addWidget(registration);
    root->addWidget(pgcMain, 1);
    root->addLayout(buttons);
    setMinimumWidth(720);
    // Gives the panels their starting state before any data arrives, so the dialog also looks
    // right when GetDetail fails.
    showStartingPanels();
    FormCreate();
    // adjustSize() keeps a window within two thirds of the screen, which would make the pages scroll on any
    // screen: the dialog asks for its whole height, and is shrunk where the screen is smaller when it is shown.
    resize(sizeHint());
}

QGroupBox* TFrmCompanyWellRegister::buildRegistration()
{
    auto* box = new QGroupBox(QStringLiteral("企业注册登记信息"), this);
    // All registration fields are read-only; only setRegistration writes them.
    const auto readOnly = [box](const QString& name) { return accounts::readOnlyEdit(box, name, 200); };
    edtDocNum = readOnly(QStringLiteral("edtDocNum"));
    edtName = readOnly(QStringLiteral("edtName"));
    edtLinkMan = readOnly(QStringLiteral("edtLinkMan"));
    edtShortName = readOnly(QStringLiteral("edtShortName"));
    edtAreaCode = readOnly(QStringLiteral("edtAreaCode"));
    edtTelephone = readOnly(QStringLiteral("edtTelephone"));
    edtExtsNum = readOnly(QStringLiteral("edtExtsNum"));
    edtMobile = readOnly(QStringLiteral("edtMobile"));
    edtNatinTax = readOnly(QStringLiteral("edtNatinTax"));
    edtLandTax = readOnly(QStringLiteral("edtLandTax"));
    edtDistrict2 = readOnly(QStringLiteral("edtDistrict2"));
    edtDistrict3 = readOnly(QStringLiteral("edtDistrict3"));
    edtDistrict4 = readOnly(QStringLiteral("edtDistrict4"));
    edtCorpKind = readOnly(QStringLiteral("edtCorpKind"));
    edtSource = readOnly(QStringLiteral("edtSource"));
    auto* grid = new QGridLayout(box);
    // Each entry gives a grid row, a column pair (0 or 2), a caption and a widget. The legal name
    // gets a span of 3, so it runs beside both column pairs of its row.
    accounts::placeGridFields(
        box, grid,
        {{0, 0, QStringLiteral("企业编码："), edtDocNum},
         {0, 2, QStringLiteral("企业简称："), edtShortName},
         {1, 0, QStringLiteral("企业法定名称："), edtName, nullptr, 3},
         {2, 0, QStringLiteral("联系人："), edtLinkMan},
         {2, 2, QStringLiteral("手机："), edtMobile},
         {3, 0, QStringLiteral("电话："), fieldsInRow(box, {edtAreaCode, edtTelephone, edtExtsNum})},
         {3, 2, QStringLiteral("企业性质："), edtCorpKind},
         {4, 0, QStringLiteral("国税税务登记号："), edtNatinTax},
         {4, 2, QStringLiteral("地税税务登记号："), edtLandTax},
         {5, 0, QStringLiteral("所在地区："), fieldsInRow(box, {edtDistrict2, edtDistrict3, edtDistrict4})},
         {5, 2, QStringLiteral("获知来源："), edtSource}});
    lblRegisterNote = new QLabel(QStringLiteral("    以上为提交注册登记信息，如需变更请联系青枫鹿客服人员。    "), box);
    lblRegisterNote->setObjectName(QStringLiteral("lblRegisterNote"));
    lblRegisterNote->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    // The note spans all four grid columns under the last row and is centred.
    grid->addWidget(lblRegisterNote, 6, 0, 1, 4, Qt::AlignCenter);
    // The chain follows the grid row by row, left before right, with the three phone parts in
    // order. Tab therefore moves through the box as it reads, not in creation order.
    ui::chainTabOrder({edtDocNum, edtShortName, edtName, edtLinkMan, edtMobile, edtAreaCode, edtTelephone, edtExtsNum,
                       edtCorpKind, edtNatinTax, edtLandTax, edtDistrict2, edtDistrict3, edtDistrict4, edtSource});
    return box;
}

QWidget* TFrmCompanyWellRegister::buildInvoicePage()
{
    auto* page = new QWidget(this);
    rbNone = forms::radio(page, QStringLiteral("无"), "rbNone");
    rbOrdinary = forms::radio(page, QStringLiteral("普通发票"), "rbOrdinary");
    rbVat = forms::radio(page, QStringLiteral("增值税发票"), "rbVat");
    // The group makes the three radios exclusive. GetDetail lifts this for a moment to clear them
    // all.
    grpBillType = new QButtonGroup(this);
    for (QRadioButton* rb : {rbNone, rbOrdinary, rbVat}) {
        grpBillType->addButton(rb);
        // A type checked by the user or by the load sets the panels; unchecking the others on the way does not.
        connect(rb, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                updateVisibility();
        });
    }
    edtBlName = forms::limitedEdit(page, QStringLiteral("edtBlName"), 100);
    edtBlAddr = forms::limitedEdit(page, QStringLiteral("edtBlAddr"), 100);
    // Both panels are built here so that their visibility can later be switched as a whole.
    pnlVat = buildVatPanel(page);
    pnlDefMode = buildDefaultModePanel(page);

    auto* typeBox = new QGroupBox(QStringLiteral("开票类型要求"), page);
    auto* typeRow = new QHBoxLayout(typeBox);
    for (QRadioButton* rb : {rbNone, rbOrdinary, rbVat})
        typeRow->addWidget(rb);
    typeRow->addStretch(1);
    auto* titleGrid = new QGridLayout;
    accounts::addRecordRows(page, titleGrid,
                            {{QStringLiteral("开票名称："), edtBlName}, {QStringLiteral("开票地址："), edtBlAddr}},
                            kCaptionWidth);
    // The trailing stretch keeps the rows at the top when the page is taller than its content.
    auto* column = new QVBoxLayout(page);
    column->addWidget(typeBox);
    column->addLayout(titleGrid);
    column->addWidget(pnlVat);
    column->addWidget(pnlDefMode);
    column->addStretch(1);
    return page;
}

QWidget* TFrmCompanyWellRegister::buildVatPanel(QWidget* page)
{
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("pnlVat"));
    edtBlPhone = forms::limitedEdit(panel, QStringLiteral("edtBlPhone"), 40);
    edtBlTpNum = forms::limitedEdit(panel, QStringLiteral("edtBlTpNum"), 50);
    edtBlBank = forms::limitedEdit(panel, QStringLiteral("edtBlBank"), 100);
    edtBlBkNum = forms::limitedEdit(panel, QStringLiteral("edtBlBkNum"), 50);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    accounts::addRecordRows(panel, grid,
                            {{QStringLiteral("电话："), edtBlPhone},
                             {QStringLiteral("纳税人识别号："), edtBlTpNum},
                             {QStringLiteral("开户行："), edtBlBank},
                             {QStringLiteral("帐号："), edtBlBkNum}},
                            kCaptionWidth);
    return panel;
}

QWidget* TFrmCompanyWellRegister::buildDefaultModePanel(QWidget* page)
{
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("pnlDefMode"));
    cbbDefBlTp = forms::choiceBox(panel, {QStringLiteral("无默认"), QStringLiteral("不开票"), QStringLiteral("开票")},
                                  "cbbDefBlTp");
    // The label starts with the text for index 0, the combo's first item. The connection keeps the
    // two in step, including when GetDetail sets the index.
    lblDefBlTp = new QLabel(defaultModeText(0), panel);
    lblDefBlTp->setObjectName(QStringLiteral("lblDefBlTp"));
    lblDefBlTp->setStyleSheet(QStringLiteral("color: #505a66;"));
    connect(cbbDefBlTp, &QComboBox::currentIndexChanged, this,
            [this](int index) { lblDefBlTp->setText(defaultModeText(index)); });
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = forms::fieldCaption(panel, QStringLiteral("默认开票方式："));
    caption->setMinimumWidth(kCaptionWidth);
    row->addWidget(caption);
    row->addWidget(cbbDefBlTp);
    row->addWidget(lblDefBlTp, 1);
    return panel;
}

QWidget* TFrmCompanyWellRegister::buildOtherPage()
{
    auto* page = new QWidget(this);
    edtAddress = forms::limitedEdit(page, QStringLiteral("edtAddress"), 100);
    edtPostCode = forms::limitedEdit(page, QStringLiteral("edtPostCode"), 6, true);
    edtLegalper = forms::limitedEdit(page, QStringLiteral("edtLegalper"), 100);
    edtWebsite = forms::limitedEdit(page, QStringLiteral("edtWebsite"), 100);
    edtEmail = forms::limitedEdit(page, QStringLiteral("edtEmail"), 100);
    edtAcctBank = forms::limitedEdit(page, QStringLiteral("edtAcctBank"), 100);
    edtAcctBank->setPlaceholderText(QStringLiteral("例如：中国农业银行"));
    edtAcctSub = forms::limitedEdit(page, QStringLiteral("edtAcctSub"), 100);
    edtAcctSub->setPlaceholderText(QStringLiteral("例如：广州天河支行"));
    edtAcctName = forms::limitedEdit(page, QStringLiteral("edtAcctName"), 100);
    edtAcctNum = forms::limitedEdit(page, QStringLiteral("edtAcctNum"), 50, true);
    // Two characters, enough for a prefix such as the 粤A shown beside it.
    edtDefPlatePrf = forms::limitedEdit(page, QStringLiteral("edtDefPlatePrf"), 2);
    mmoRemark = accounts::remarkMemo(page, 60);
    auto* grid = new QGridLayout(page);
    accounts::addRecordRows(
        page, grid,
        {{QStringLiteral("办公地址："), edtAddress},
         {QStringLiteral("邮政编码："), edtPostCode},
         {QStringLiteral("法人名称："), edtLegalper},
         {QStringLiteral("网址："), edtWebsite},
         {QStringLiteral("电子邮箱："), edtEmail},
         {QStringLiteral("开户银行："), edtAcctBank},
         {QStringLiteral("开户支行："), edtAcctSub},
         {QStringLiteral("银行帐户名称："), edtAcctName},
         {QStringLiteral("银行账户账号："), edtAcctNum},
         {QStringLiteral("默认车牌前缀："),
          fieldsInRow(page, {edtDefPlatePrf, new QLabel(QStringLiteral("(例如：粤A)"), page)})},
         {QStringLiteral("备注："), mmoRemark}},
        kCaptionWidth);
    return page;
}

void TFrmCompanyWellRegister::buildPages(QWidget* invoicePage, QWidget* otherPage)
{
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    // The pages scroll, so that the dialog fits a small screen with its buttons on it.
    for (auto [page, caption] : {std::pair{invoicePage, QStringLiteral("企业开票信息")},
                                 std::pair{otherPage, QStringLiteral("企业其它信息")}}) {
        // Each page goes inside a PageScroll, whose size hint asks for the page's full height.
        auto* scroll = new PageScroll(pgcMain);
        // Not a Tab stop of its own: Tab goes from the page's tab to its fields.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the page stretch to the tab's width and height instead of keeping its own size.
        scroll->setWidgetResizable(true);
        scroll->setWidget(page);
        pgcMain->addTab(scroll, caption);
    }
}

QHBoxLayout* TFrmCompanyWellRegister::buildButtons()
{
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    connect(btnSave, &QPushButton::clicked, this, &TFrmCompanyWellRegister::btnSaveClick);
    // Close ends the dialog with code 2. A successful save closes it through m_record->closeSaved
    // instead.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(2); });
    QHBoxLayout* buttons = accounts::recordButtons(btnSave, btnClose);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Nothing can be saved before the company's row was loaded.
    btnSave->setEnabled(false);
    return buttons;
}

// Index 1 means no invoice and 2 means the invoice type currently required. 0, like any other
// value, means the mode must be chosen by hand.
QString TFrmCompanyWellRegister::defaultModeText(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("说明：询价单的开票方式默认为不开票");
    case 2: return QStringLiteral("说明：询价单的开票方式默认为当前开票要求的类型(普通发票/增值税发票)");
    default: return QStringLiteral("说明：保存询价单前，必须手动选择开票方式");
    }
}

// Fills only the read-only registration edits; nothing here is written back on save.
void TFrmCompanyWellRegister::setRegistration(const forms::CompanyRegistration& d)
{
    edtDocNum->setText(d.DocNum);
    edtName->setText(d.Name);
    edtLinkMan->setText(d.LinkMan);
    edtShortName->setText(d.ShortName);
    edtAreaCode->setText(d.AreaCode);
    edtTelephone->setText(d.Telephone);
    edtExtsNum->setText(d.ExtsNum);
    edtMobile->setText(d.Mobile);
    edtNatinTax->setText(d.NatinTax);
    edtLandTax->setText(d.LandTax);
    edtDistrict2->setText(d.District2);
    edtDistrict3->setText(d.District3);
    edtDistrict4->setText(d.District4);
    edtCorpKind->setText(d.CorpKind);
    edtSource->setText(d.Source);
}

// The same six edits as invoiceFields. invoiceChanged tests their modified flags to decide whether
// a history row is needed.
QList<QLineEdit*> TFrmCompanyWellRegister::invoiceEdits() const
{
    return {edtBlName, edtBlAddr, edtBlPhone, edtBlTpNum, edtBlBank, edtBlBkNum};
}

// Before any invoice type is checked: the VAT fields shown, the default mode hidden.
void TFrmCompanyWellRegister::showStartingPanels()
{
    pnlVat->setVisible(true);
    pnlDefMode->setVisible(false);
}

void TFrmCompanyWellRegister::updateVisibility()
{
    // None hides both panels. Ordinary hides the VAT panel and shows the default mode. VAT shows
    // both.
    pnlVat->setVisible(rbVat->isChecked());
    pnlDefMode->setVisible(!rbNone->isChecked());
}

void TFrmCompanyWellRegister::GetDetail()
{
    ParamText keys;
    // Empty keys together with taEdit make the core fetch the current company's own record.
    m_record->TableAction = taEdit;
    const auto reply = m_record->GetDetail(keys);
    // A failed or empty reply returns before m_loaded is set, so Save stays disabled and
    // btnSaveClick does nothing.
    if (!reply || reply->dataset(0).rows.isEmpty())
        return;
    // Dataset 0 holds the company row and dataset 1 its invoice history.
    records::loadDataset(*reply, 0, *kbmtblResult);
    records::loadDataset(*reply, 1, *kbmtblBillType);
    MemTable& r = *kbmtblResult;
    r.first();
    const auto value = [&r](const char16_t* field) {
        // A field the row lacks reads as an empty string instead of failing.
        return r.hasField(QStringView(field)) ? r.value(QStringView(field)).toString() : QString();
    };
    company::showFields(r, companyFields() + invoiceFields());
    // setText clears the edits' modified flag: only what the user types from here on counts as touched.
    m_loadedMode = std::clamp(value(u"DefBlTp").toInt(), 0, 2);
    cbbDefBlTp->setCurrentIndex(m_loadedMode);
    FBillType = value(u"BillType");
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted to
    // clear all three, then restored.
    grpBillType->setExclusive(false);
    for (QRadioButton* rb : {rbNone, rbOrdinary, rbVat})
        rb->setChecked(false);
    grpBillType->setExclusive(true);
    // A type code matching none of the three leaves every radio unchecked, the same as a company
    // with no type.
    if (FBillType == kq::codes::invNone)
        rbNone->setChecked(true);
    else if (FBillType == kq::codes::invOrdinary)
        rbOrdinary->setChecked(true);
    else if (FBillType == kq::codes::invVat)
        rbVat->setChecked(true);
    // A company without an invoice type has none checked: the panels stay as the dialog starts.
    if (chosenBillType().isEmpty())
        showStartingPanels();
    else
        updateVisibility();
    // Set only after every field is filled, so a save can never send a half-loaded row.
    m_loaded = true;
    btnSave->setEnabled(true);
}

QList<company::TextField> TFrmCompanyWellRegister::companyFields() const
{
    return {{u"DefPlatePrf", edtDefPlatePrf}, {u"Address", edtAddress},   {u"PostCode", edtPostCode},
            {u"Legalper", edtLegalper},       {u"Website", edtWebsite},   {u"Email", edtEmail},
            {u"AcctBank", edtAcctBank},       {u"AcctSub", edtAcctSub},   {u"AcctName", edtAcctName},
            {u"AcctNum", edtAcctNum},         {u"Remark", mmoRemark}};
}

QList<company::TextField> TFrmCompanyWellRegister::invoiceFields() const
{
    return {{u"BlName", edtBlName},   {u"BlAddr", edtBlAddr},   {u"BlPhone", edtBlPhone},
            {u"BlBank", edtBlBank},   {u"BlTpNum", edtBlTpNum}, {u"BlBkNum", edtBlBkNum}};
}

// Answers the code of the checked radio, or empty when none is checked, as after a load with an
// unknown type.
QString TFrmCompanyWellRegister::chosenBillType() const
{
    if (rbNone->isChecked())
        return kq::codes::invNone;
    if (rbOrdinary->isChecked())
        return kq::codes::invOrdinary;
    if (rbVat->isChecked())
        return kq::codes::invVat;
    return {};
}

bool TFrmCompanyWellRegister::invoiceChanged() const
{
    // FBillType holds the loaded code. For example, a company loaded as ordinary, switched to VAT
    // and back with nothing typed, counts as unchanged.
    if (chosenBillType() != FBillType)
        return true;
    for (const QLineEdit* e : invoiceEdits())
        if (e->isModified())
            return true;
    return false;
}

void TFrmCompanyWellRegister::btnSaveClick()
{
    // Guards against a save before a successful load; the button is disabled then as well.
    if (!m_loaded)
        return;
    using records::required;
    // A refused field may sit on the other page: that page is shown before the field takes the focus.
    const auto onItsPage = [this](records::Check check) -> records::Check {
        return [this, check]() -> std::optional<records::Failure> {
            std::optional<records::Failure> failure = check();
            if (failure && failure->focus)
                for (int page = 0; page < pgcMain->count(); ++page)
                    if (pgcMain->widget(page)->isAncestorOf(failure->focus))
                        pgcMain->setCurrentIndex(page);
            return failure;
        };
    };
    // The post code and e-mail are always checked, whatever the invoice type.
    QList<records::Check> checks{
        [this] { return records::contactFailure(contactchecks::checkPostCode(edtPostCode->text()), {}, edtPostCode); },
        [this] { return records::contactFailure(contactchecks::checkEmail(edtEmail->text()), {}, edtEmail); }};
    // An invoice with a title names it and its address; a VAT invoice also its phone, tax number and bank.
    if (rbOrdinary->isChecked() || rbVat->isChecked())
        checks << required(edtBlName, QStringLiteral("请输入开票名称！"))
               << required(edtBlAddr, QStringLiteral("请输入开票地址！"));
    if (rbVat->isChecked())
        checks << required(edtBlPhone, QStringLiteral("请输入开票电话！"))
               << required(edtBlTpNum, QStringLiteral("请输入纳税人识别号！"))
               << required(edtBlBank, QStringLiteral("请输入开票开户行！"))
               << required(edtBlBkNum, QStringLiteral("请输入开票帐号！"));
    // Wrapped after the list is complete, so every check, including the invoice ones, can switch
    // pages.
    for (records::Check& check : checks)
        check = onItsPage(check);
    if (!records::runChecks(services(), this, records::Notice::MessageBox, checks))
        return;

    const auto enable = forms::disabledWhile(btnSave);
    // May be empty when no radio is checked; that value is written as BillType when a history row
    // is made.
    const QString type = chosenBillType();
    // The invoice as the history row and the company's record both keep it.
    const auto writeInvoice = [&](MemTable& row) {
        row.setValue(QStringLiteral("BillType"), type);
        company::writeFields(row, invoiceFields());
    };
    // Decided before anything is written, while the edits' modified flags and FBillType still
    // describe the load.
    const bool history = invoiceChanged();
    QString historyId;
    if (history) {
        // One history row per save: a retry after a failed save rewrites the row it appended.
        MemTable& h = *kbmtblBillType;
        // beginWrite sees append and adds a row. TableAction is then set back to edit at once, so
        // the company row's save is an update.
        m_record->TableAction = taAppend;
        m_record->beginWrite(h, QStringLiteral("DatarowID"));
        m_record->TableAction = taEdit;
        historyId = m_record->newRecordId();
        // The history row is tied to the company through the company guid and records the current
        // user as its creator.
        h.setValue(QStringLiteral("DocEntry"), m_record->corpGuid());
        h.setValue(QStringLiteral("CreMan"), m_record->userGuid());
        writeInvoice(h);
        h.post();
    }
    MemTable& r = *kbmtblResult;
    r.first();
    // The company row is the first row of kbmtblResult and is put in edit mode before any field is
    // set.
    r.edit();
    // A record without the plate prefix (an older server's) keeps what it has: a missing field is not written.
    company::writeFields(r, companyFields());
    // The stored mode stays as it is unless the user picked another one.
    if (cbbDefBlTp->currentIndex() != m_loadedMode)
        r.setValue(QStringLiteral("DefBlTp"), cbbDefBlTp->currentIndex());
    if (history) {
        // Only a save that made a history row links to it and copies the invoice into the company
        // record. Otherwise the stored invoice fields are left untouched.
        r.setValue(QStringLiteral("BlHisID"), historyId);
        writeInvoice(r);
    }
    r.post();
    // Only a successful save closes the dialog; on failure it stays open with Save enabled again.
    if (m_record->save(company::text::saveFailed))
        m_record->closeSaved(company::text::saved);
}

forms::CompanyRegistration sessionCompanyRegistration(const AppContext& context)
{
    forms::CompanyRegistration data;
    // Reads the session company table's current row, not a freshly fetched one.
    MemTable& company = *context.database().kbmtblCompany;
    auto text = [&](QStringView field) { return company.value(field).toString(); };
    data.DocNum = text(u"DocNum");
    data.Name = text(u"Name");
    data.LinkMan = text(u"LinkMan");
    data.ShortName = text(u"ShortName");
    data.AreaCode = text(u"AreaCode");
    data.Telephone = text(u"Telephone");
    data.ExtsNum = text(u"ExtsNum");
    data.Mobile = text(u"Mobile");
    data.NatinTax = text(u"NatinTax");
    data.LandTax = text(u"LandTax");
    data.District2 = text(u"District2");
    data.District3 = text(u"District3");
    data.District4 = text(u"District4");
    // The kind and source are stored as codes; the mainwindow helpers turn them into the text
    // shown.
    data.CorpKind = mainwindow::corpKindText(text(u"CorpKind"));
    if (const auto source = mainwindow::sourceText(text(u"Source"), text(u"OthSourc")))
        data.Source = *source;
    return data;
}
