/*
 * Builds page 3: a line count and invoice combo on top, a fixed-width vehicle panel beside cards
 * of the lines, and the choice between submitting now and a draft, with back/OK/cancel.
 * LoadPreview fills the vehicle panel from the server's owner and car-model datasets and the
 * wizard's VIN, then refreshes the cards from the table passed to setLines. GetStaff loads the
 * contact person, passed on to page 4 when setConditionsPage was called, and the company's invoice
 * data that decides the combo. invoiceStep, draftChosen and IsSendMsg are what the wizard reads
 * back on "确定". setLines and setConditionsPage need to come before the loads for the cards and
 * contact to be filled.
 */
#include "enquiry/wizard/uEnquiryGuideOverview.h"

#include "enquiry/config/PartFields.h"
#include "enquiry/wizard/CardView.h"
#include "enquiry/wizard/OverviewRules.h"
#include "enquiry/wizard/PartSelection.h"
#include "enquiry/wizard/VehicleStep.h"
#include "enquiry/wizard/uEnquiryGuideConditions.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/OpenContract.h"
#include "forms/contracts/Company.h"
#include "platform/core/MemTable.h"
#include "platform/core/RightIds.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/Rights.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

using namespace guideoverview;

namespace {


// The vehicle panel: caption, the table the value comes from (0 owner, 1 car model, 2 the wizard) and its field.
struct VehicleRow {
    const char16_t* caption;
    int source;
    const char16_t* field;
};
// The order is part of the contract: buildVehiclePanel appends one label per row in this order,
// and LoadPreview writes row i into m_vehicleValues[i]. The captions are also the keys
// vehicleValue matches exactly, trailing full-width colon included.
const VehicleRow kVehicleRows[] = {
    {u"车辆编码：", 0, u"CDocNum"},      {u"车辆称呼：", 0, u"Name"},        {u"车牌号码：", 0, u"PlateNum"},
    {u"性别：", 0, u"Sex"},              {u"电话：", 0, u"phone"},           {u"手机：", 0, u"Mobile"},
    {u"KQ车型简称：", 1, u"Name"},       {u"车型：", 1, u"CarType"},         {u"品牌（生产厂）：", 1, u"BrandVed"},
    {u"年款：", 1, u"ModlYear"},         {u"生产年份：", 1, u"ProdYear"},    {u"排量：", 1, u"OutpVolu"},
    {u"发动机型号：", 1, u"EnginTyp"},   {u"变速箱种类：", 1, u"GboxTyp"},  {u"车型颜色：", 1, u"CarColor"},
    {u"车架号码：", 2, u"VIN"},          {u"车型来源：", 2, u"Origin"},
};

}  // namespace

GuideOverviewPage::GuideOverviewPage(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("cxtbsht_5"));
    // The tables are children of the page and are freed with it.
    kbmtblCarOwnerShow = new MemTable(this);
    kbmtblCarTypeShow = new MemTable(this);
    kbmtblStaff = new MemTable(this);
    kbmtblBillType = new MemTable(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(6);

    auto* top = new QHBoxLayout;
    // Shows a count of 0 until refreshLines runs.
    lblPartCount = new QLabel(text::lineCount(0), this);
    lblPartCount->setObjectName(QStringLiteral("lblPartCount"));
    lblPartCount->setStyleSheet(QStringLiteral("font-weight: bold; color: #2B5C9E;"));
    top->addWidget(lblPartCount);
    top->addSpacing(24);
    auto* invoiceLabel = new QLabel(QStringLiteral("开票类型："), this);
    invoiceLabel->setToolTip(text::invoiceHint);
    top->addWidget(invoiceLabel);
    cbbBillType = new QComboBox(this);
    cbbBillType->setObjectName(QStringLiteral("cbbBillType"));
    cbbBillType->setToolTip(text::invoiceHint);
    cbbBillType->setMinimumWidth(120);
    top->addWidget(cbbBillType);
    btnBillType = partconfig::dialogButton(QStringLiteral("开票信息设置"), QStringLiteral("btnBillType"), this);
    // Hidden until GetStaff finds an administrator account.
    btnBillType->hide();
    top->addWidget(btnBillType);
    top->addSpacing(16);
    chkSendMsg = new QCheckBox(text::sendMsg, this);
    chkSendMsg->setObjectName(QStringLiteral("chkSendMsg"));
    chkSendMsg->setChecked(true);
    // Hidden until setSmsOffered(true); its checked state alone does not decide IsSendMsg.
    chkSendMsg->hide();
    top->addWidget(chkSendMsg);
    top->addStretch(1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    body->addWidget(buildVehiclePanel());
    grdLines = new guide::CardView(0, this);
    grdLines->setObjectName(QStringLiteral("grdLines"));
    grdLines->setEmptyText(text::noLines);
    // Called for each card row index; with no table given through setLines it returns no rows. Two
    // rows share the caption "配件编码": the first shows the line's DocNum column, the second its
    // CstPartNO. An empty quality code gives an empty text rather than qualityText's, and without
    // a configuration table the configuration row stays empty.
    grdLines->cards()->setSource([this](int row) {
        QList<guide::CardRow> rows;
        if (!m_lines)
            return rows;
        const guideparts::LineView line = guideparts::lineOf(*m_lines, row);
        const QString docNum = m_lines->value(row, u"DocNum").toString();
        rows = {{QStringLiteral("序号"), QString::number(line.SerialNo)},
                {QStringLiteral("配件编码"), docNum},
                {QStringLiteral("配件名称"), line.Name},
                {QStringLiteral("配件编码"), line.CstPartNO},
                {QStringLiteral("品质"), line.CstQlt.isEmpty() ? QString() : guideparts::qualityText(line.CstQlt)},
                {QStringLiteral("功能配置"), m_config ? guideparts::configText(*m_config, line.DocEntry) : QString()},
                {QStringLiteral("配件描述"), line.Remark}};
        return rows;
    });
    body->addWidget(grdLines, 1);
    root->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    RadioButton1 = new QRadioButton(QStringLiteral("立即询价"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("暂不询价"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // The group makes the two choices exclusive; "立即询价" is the default, as in reset().
    auto* choice = new QButtonGroup(this);
    choice->addButton(RadioButton1);
    choice->addButton(RadioButton2);
    RadioButton1->setChecked(true);
    bottom->addWidget(RadioButton1);
    bottom->addWidget(RadioButton2);
    bottom->addStretch(1);
    btnPrior = partconfig::rowButton(bottom, QStringLiteral("上一步"), QStringLiteral("btnPrior3"), this);
    btnOK = partconfig::rowButton(bottom, QStringLiteral("确定"), QStringLiteral("btnOK3"), this);
    btnCancel = partconfig::rowButton(bottom, QStringLiteral("取消"), QStringLiteral("btnCancel3"), this);
    root->addLayout(bottom);

    // Both radios' toggled signals run the same check.
    connect(RadioButton1, &QRadioButton::toggled, this, &GuideOverviewPage::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::toggled, this, &GuideOverviewPage::RadioButton1Click);
    connect(btnBillType, &QPushButton::clicked, this, &GuideOverviewPage::btnBillTypeClick);
    connect(btnPrior, &QPushButton::clicked, this, &GuideOverviewPage::backRequested);
    connect(btnOK, &QPushButton::clicked, this, &GuideOverviewPage::okRequested);
    connect(btnCancel, &QPushButton::clicked, this, &GuideOverviewPage::cancelRequested);
}

QWidget* GuideOverviewPage::buildVehiclePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlVehicle"));
    // The panel keeps 300 px, and the card view gets the rest (stretch 1 below).
    panel->setFixedWidth(300);
    panel->setStyleSheet(QStringLiteral("#pnlVehicle { background: white; border: 1px solid #C8D0DA; }"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (const VehicleRow& r : kVehicleRows) {
        auto* caption = new QLabel(QString::fromUtf16(r.caption), panel);
        caption->setStyleSheet(QStringLiteral("color: #707884;"));
        auto* value = new QLabel(panel);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        grid->addWidget(value, row, 1);
        // Keeps each caption with its value label, in kVehicleRows order, for vehicleValue and
        // LoadPreview.
        m_vehicleValues.append({QString::fromUtf16(r.caption), value});
        ++row;
    }
    // The stretch below the last row keeps the captions packed at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return panel;
}

// Only stores the pointers; nothing is shown until refreshLines or LoadPreview.
void GuideOverviewPage::setLines(MemTable* lines, MemTable* config)
{
    m_lines = lines;
    m_config = config;
}

// A linear search over the panel's 17 captions; a caption not among them gives an empty string.
QString GuideOverviewPage::vehicleValue(const QString& caption) const
{
    for (const auto& [c, label] : m_vehicleValues)
        if (c == caption)
            return label->text();
    return {};
}

void GuideOverviewPage::refreshLines()
{
    // An absent or inactive table counts as 0 lines; reset(n) rebuilds the cards for rows 0 to n-1
    // through the source set in the constructor.
    const int n = m_lines && m_lines->active() ? m_lines->recordCount() : 0;
    lblPartCount->setText(text::lineCount(n));
    grdLines->cards()->reset(n);
}

void GuideOverviewPage::LoadPreview(const QString& kqOwnId, const QString& carTpOrg, const QString& carId,
                                    const QString& vin)
{
    std::optional<remote::BusinessReply> reply;
    // Nothing on the page is touched when it did not survive the call.
    if (!forms::survives(this, [&] {
            reply = remote::callForForm(this, m_context, kPreviewBusiness, previewParams(kqOwnId, carTpOrg, carId));
        }))
        return;
    QString origin;
    // Without a reply both tables keep their previous content, the loop below refills the panel
    // from it, and the origin stays empty.
    if (reply) {
        rpc::tableToMemTable(reply->dataset(0), *kbmtblCarOwnerShow);
        if (!kbmtblCarOwnerShow->isEmpty())
            origin = guidevehicles::originText(kbmtblCarOwnerShow->value(0, u"CarTpOrg").toString());
        // The car-model dataset is optional; without it the table is closed, so its rows of the
        // panel go blank.
        if (reply->datasetCount() > 1)
            rpc::tableToMemTable(reply->dataset(1), *kbmtblCarTypeShow);
        else
            kbmtblCarTypeShow->close();
    }
    // Source 0 reads owner row 0, source 1 reads car-model row 0, and source 2 takes the
    // arguments: "车架号码：" gets vin and "车型来源：" gets the origin text.
    for (int i = 0; i < int(std::size(kVehicleRows)); ++i) {
        const VehicleRow& r = kVehicleRows[i];
        QString value;
        if (r.source == 0 && kbmtblCarOwnerShow->active() && !kbmtblCarOwnerShow->isEmpty())
            value = kbmtblCarOwnerShow->value(0, QStringView(r.field)).toString();
        else if (r.source == 1 && kbmtblCarTypeShow->active() && !kbmtblCarTypeShow->isEmpty())
            value = kbmtblCarTypeShow->value(0, QStringView(r.field)).toString();
        else if (r.source == 2)
            value = QStringView(r.field) == u"VIN" ? vin : origin;
        m_vehicleValues[i].second->setText(value);
    }
    refreshLines();
}

void GuideOverviewPage::GetStaff()
{
    // No reply for a page closed while the call waited.
    const auto reply = remote::callForForm(this, m_context, kStaffBusiness, staffParams());
    if (!reply)
        return;
    rpc::tableToMemTable(reply->dataset(0), *kbmtblStaff);
    QString mobile;
    if (!kbmtblStaff->isEmpty()) {
        const auto v = [&](const char16_t* f) { return kbmtblStaff->value(0, QStringView(f)).toString(); };
        mobile = v(u"Mobile1");
        if (m_conditions)
            m_conditions->setContact(v(u"Name"), v(u"AreaCode"), v(u"Telephone"), v(u"ExtsNum"), mobile);
    }
    // With no staff row the mobile is empty, and offersMessage decides from that. Both pages'
    // boxes follow the same answer, and setSmsOffered also records it as the flag.
    setSmsOffered(offersMessage(mobile));
    if (m_conditions)
        m_conditions->chkSendMsg1->setVisible(offersMessage(mobile));

    rpc::tableToMemTable(reply->dataset(1), *kbmtblBillType);
    // Without an invoice row, the id and kind are empty and DefBlTp is 0 when passed to
    // invoiceCombo.
    const bool hasInvoice = kbmtblBillType->active() && !kbmtblBillType->isEmpty();
    FBlHisID = hasInvoice ? kbmtblBillType->value(0, u"BlHisID").toString() : QString();
    FBillType = hasInvoice ? kbmtblBillType->value(0, u"BillType").toString() : QString();
    DefBlTp = hasInvoice ? kbmtblBillType->value(0, u"DefBlTp").toInt() : 0;
    const InvoiceCombo combo = invoiceCombo(FBlHisID, FBillType, DefBlTp);
    // Cleared first, so a reload after the invoice settings dialog does not add the items a second
    // time.
    cbbBillType->clear();
    cbbBillType->addItems(combo.items);
    cbbBillType->setCurrentIndex(combo.selected);
    cbbBillType->setEnabled(combo.enabled);

    const QString account = m_context.remote().UserAccount();
    // Only an administrator account sees "开票信息设置".
    btnBillType->setVisible(rights::isAdministratorAccount(account));
}

std::optional<QString> GuideOverviewPage::invoiceStep()
{
    // The kind to write depends on whether the combo is enabled, its current index and the loaded
    // kind. nullopt means no usable choice, so the user is told and focus goes to the combo; the
    // caller should not go on.
    const auto kind = invoiceKindToWrite(cbbBillType->isEnabled(), cbbBillType->currentIndex(), FBillType);
    if (!kind) {
        m_context.services().messageDlg(text::chooseInvoice, ui::Icon::Information, ui::Ok, this);
        cbbBillType->setFocus();
    }
    return kind;
}

// "暂不询价" means the enquiry is saved as a draft rather than submitted.
bool GuideOverviewPage::draftChosen() const { return RadioButton2->isChecked(); }

void GuideOverviewPage::setSmsOffered(bool offered)
{
    m_smsOffered = offered;
    chkSendMsg->setVisible(offered);
}

// Combines the offered flag with the box's state, so a hidden box does not count as a request to
// send.
bool GuideOverviewPage::IsSendMsg() const { return sendMessage(m_smsOffered, chkSendMsg->isChecked()); }

// setChecked does not emit clicked, so copying page 4's state here does not echo back to page 4.
void GuideOverviewPage::copySendMsg(bool checked) { chkSendMsg->setChecked(checked); }

void GuideOverviewPage::RadioButton1Click()
{
    // The group keeps one radio checked, so this normally keeps "确定" enabled. toggled fires for
    // both the radio losing the check and the one gaining it.
    btnOK->setEnabled(RadioButton1->isChecked() || RadioButton2->isChecked());
}

void GuideOverviewPage::btnBillTypeClick()
{
    // Needs the company-information right; without it nothing opens.
    if (!RightsGate(m_context).require(rights::companyInfo, this))
        return;
    const auto shown = forms::openContract<contracts::CompanyInformation>(this, m_context);
    // Only an OK from the company dialog reloads the invoice data, so the combo reflects the new
    // settings.
    if (shown && shown->modalResult == ui::modal::Ok)
        GetStaff();
}

// Leaves the vehicle panel, the invoice combo and the SMS-offered flag as they were.
void GuideOverviewPage::reset()
{
    RadioButton1->setChecked(true);
    btnOK->setEnabled(true);
    chkSendMsg->setChecked(true);
}
