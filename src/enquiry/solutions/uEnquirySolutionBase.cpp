#include "enquiry/solutions/uEnquirySolutionBase.h"

#include "enquiry/solutions/SolutionLinesModel.h"
#include "enquiry/solutions/SolutionRules.h"
#include "forms/FormRegistry.h"
#include "forms/SolutionGrids.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/EnquiryCardText.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace enquirysolution;

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

TFrmEnquirySolutionBase::TFrmEnquirySolutionBase(Kind kind, AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), m_kind(kind)
{
    setFormStyle(FormStyle::Dialog);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (MemTable* t : {&kbmtblOrder, &kbmtblPart, &kbmtblPartSL, &kbmtblConfig})
        SetupMemTable(*t);
    const bool source = kind == Kind::Source;
    setStyleSheet(QStringLiteral("TFrmEnquirySolutionBase, QGroupBox { background:#EAF6EA; }"
                                 "QGroupBox { font-weight:bold; color:#1E5E2A; border:1px solid #B5D8B5; "
                                 "margin-top:10px; padding-top:6px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left:8px; padding:0 2px; }"));

    lblDocNum = label(QStringLiteral("lblDocNum"), QStringLiteral("询价单号："), this);
    lblCmplDate = label(QStringLiteral("lblCmplDate"), QStringLiteral("提交时间："), this);
    edtVIN = new QLineEdit(this);
    edtVIN->setObjectName(QStringLiteral("edtVIN"));
    edtVIN->setReadOnly(true);
    edtVIN->setFocusPolicy(Qt::ClickFocus);
    edtVIN->setFixedWidth(170);
    lblDai = label(QStringLiteral("lblDai"), QStringLiteral("【代】"), this);
    lblDai->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    lblDai->setToolTip(QStringLiteral("供应商代录入"));
    lblDai->hide();
    lblCarType = label(QStringLiteral("lblCarType"), QStringLiteral("KQ车型简称："), this);
    lblKQOwnName = label(QStringLiteral("lblKQOwnName"), QStringLiteral("车辆称呼："), this);
    lblBillType = label(QStringLiteral("lblBillType"), QStringLiteral("开票要求："), this);
    lblState = label(QStringLiteral("lblState"), QStringLiteral("单据状态：报价异常"), this);
    lblState->setStyleSheet(QStringLiteral("color:#C0392B; font-weight:bold;"));
    lblChat = label(QStringLiteral("lblChat"), QStringLiteral("整单咨询："), this);
    btnChat = new QToolButton(this);
    btnChat->setObjectName(QStringLiteral("btnChat"));
    btnChat->setIcon(QIcon(enquirycards::chatIcon()));
    btnChat->setAutoRaise(true);
    btnChat->setToolTip(QStringLiteral("整单咨询"));
    for (QWidget* w : {static_cast<QWidget*>(lblState), static_cast<QWidget*>(lblChat), static_cast<QWidget*>(btnChat)})
        w->setVisible(!source);

    auto* vin = new QHBoxLayout;
    vin->setSpacing(2);
    vin->addWidget(label(QStringLiteral("lblVIN"), QStringLiteral("车架号码："), this));
    vin->addWidget(edtVIN);
    vin->addWidget(lblDai);
    auto* chat = new QHBoxLayout;
    chat->setSpacing(0);
    chat->addWidget(lblChat);
    chat->addWidget(btnChat);
    auto* head = new QGridLayout;
    head->setHorizontalSpacing(28);
    head->addWidget(lblDocNum, 0, 0);
    head->addWidget(lblCmplDate, 0, 1);
    head->addLayout(vin, 0, 2);
    head->addWidget(lblState, 0, 3);
    head->addWidget(lblCarType, 1, 0);
    head->addWidget(lblKQOwnName, 1, 1);
    head->addWidget(lblBillType, 1, 2);
    head->addLayout(chat, 1, 3, Qt::AlignLeft);
    head->setColumnStretch(4, 1);

    m_solutionModel = new SolutionLinesModel(&kbmtblPartSL, &kbmtblConfig,
                                             {QStringLiteral("LastKind"), QStringLiteral("LastLkID"),
                                              source ? QStringLiteral("DocEntry") : QStringLiteral("datarowid")},
                                             this);
    m_solutionModel->setSerialRed(source);
    m_oldModel = new SolutionLinesModel(
        &kbmtblPart, &kbmtblConfig, {QStringLiteral("NextKind"), QStringLiteral("NextLkID"), QStringLiteral("DocEntry")},
        this);
    m_oldModel->setSerialRed(true);
    grdPartSL = makeGrid(QStringLiteral("grdPartSL"), m_solutionModel);
    grdPart = makeGrid(QStringLiteral("grdPart"), m_oldModel);
    const solutiongrids::Body body =
        solutiongrids::layOut(this, head, grdPartSL, grdPart, source, QStringLiteral("无法报价原因："));
    grpSolution = body.solutionGroup;
    grpOld = body.oldGroup;
    pnlReason = body.reasonPanel;
    memReason = body.reason;
    m_buttons = body.buttons;
    setFixedSize(1180, 600);

    connect(grdPart, &QTableView::clicked, this, [this](const QModelIndex& i) { clickOldLine(i.row()); });
    connect(grdPartSL, &QTableView::clicked, this, [this](const QModelIndex& i) { clickSolutionLine(i.row()); });
    connect(grdPart, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { describe(i, false); });
    connect(grdPartSL, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { describe(i, true); });
    connect(m_solutionModel, &QAbstractItemModel::modelReset, this, [this] { mergeKindCells(grdPartSL, m_solutionModel); });
    connect(m_oldModel, &QAbstractItemModel::modelReset, this, [this] { mergeKindCells(grdPart, m_oldModel); });
}

TFrmEnquirySolutionBase::~TFrmEnquirySolutionBase() = default;

QTableView* TFrmEnquirySolutionBase::makeGrid(const QString& name, SolutionLinesModel* model)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    solutiongrids::setUpGrid(grid, model, {64, 40, 120, 84, 60, 150});
    grid->setStyleSheet(QStringLiteral("QTableView { background:white; gridline-color:#C8DCC8; }"));
    return grid;
}

void TFrmEnquirySolutionBase::mergeKindCells(QTableView* grid, const SolutionLinesModel* model)
{
    solutiongrids::mergeRuns(grid, model->linkIds(), ColKind);
}

std::optional<remote::BusinessReply> TFrmEnquirySolutionBase::request(const ParamText& params)
{
    return remote::callForForm(this, context(), kEnquiryBusiness, params);
}

void TFrmEnquirySolutionBase::fill(const remote::BusinessReply& reply, int solutionDataset)
{
    RtcDataSetToMemTable(reply.dataset(2), kbmtblConfig);
    RtcDataSetToMemTable(reply.dataset(1), kbmtblPart);
    RtcDataSetToMemTable(reply.dataset(solutionDataset), kbmtblPartSL);
    RtcDataSetToMemTable(reply.dataset(0), kbmtblOrder);
    showHeader();
}

void TFrmEnquirySolutionBase::clearOldLines()
{
    kbmtblPart.emptyTable();
}

void TFrmEnquirySolutionBase::showHeader()
{
    const bool has = kbmtblOrder.recordCount() > 0;
    lblDocNum->setText(QStringLiteral("询价单号：") + (has ? kbmtblOrder.value(0, u"DocNum").toString() : QString()));
    lblCmplDate->setText(QStringLiteral("提交时间：")
                         + (has ? enquirycards::cardDate(kbmtblOrder.value(0, u"CmplDate").toDateTime()) : QString()));
    edtVIN->setText(has ? kbmtblOrder.value(0, u"VIN").toString() : QString());
    lblDai->setVisible(has && kbmtblOrder.value(0, u"InputKind").toInt() == 1);
    lblBillType->setText(invoiceText(has ? kbmtblOrder.value(0, u"BillType").toString() : QString()));
    for (QTableView* g : {grdPartSL, grdPart})
        g->resizeRowsToContents();
}

void TFrmEnquirySolutionBase::showReason(int solutionRow)
{
    const bool noQuote = solutionRow >= 0 && m_solutionModel->kindOf(solutionRow) == lkNoQuote;
    memReason->setPlainText(noQuote ? ui::displayText(kbmtblPartSL.value(solutionRow, u"BrkReson").toString()) : QString());
    pnlReason->setVisible(noQuote);
}

void TFrmEnquirySolutionBase::follow(QTableView* target, const SolutionLinesModel* model, const QString& link)
{
    solutiongrids::moveTo(target, model->firstRowOfLink(link), ColSerialNo);
}

void TFrmEnquirySolutionBase::clickOldLine(int row)
{
    if (row < 0 || row >= m_oldModel->rowCount())
        return;
    FSeleLinkID = m_oldModel->linkOf(row);
    m_oldModel->setSelectedLink(FSeleLinkID);
    m_solutionModel->setSelectedLink(FSeleLinkID);
    follow(grdPartSL, m_solutionModel, FSeleLinkID);
    showReason(m_solutionModel->firstRowOfLink(FSeleLinkID));
}

void TFrmEnquirySolutionBase::clickSolutionLine(int row)
{
    if (row < 0 || row >= m_solutionModel->rowCount())
        return;
    FSeleLinkID = m_solutionModel->linkOf(row);
    showReason(row);
    follow(grdPart, m_oldModel, FSeleLinkID);
    m_oldModel->setSelectedLink(FSeleLinkID);
    m_solutionModel->setSelectedLink(FSeleLinkID);
}

// The remark log of an old line (both forms) or of a made line (the source view), read-only.
void TFrmEnquirySolutionBase::describe(const QModelIndex& index, bool solutionSide)
{
    if (!index.isValid() || index.column() != ColDescription || (solutionSide && m_kind != Kind::Source))
        return;
    const MemTable& lines = solutionSide ? kbmtblPartSL : kbmtblPart;
    contracts::PartRemarkLog::Input in;
    in.caption = kRemarkLogCaption;
    in.CanAdd = false;
    in.SearchKind = QStringLiteral("1");
    in.pPartID = lines.value(index.row(), u"DocEntry").toString();
    in.pPartName = lines.value(index.row(), u"PartName").toString();
    context().forms().contracts.open<contracts::PartRemarkLog>(context(), this, in);
}
