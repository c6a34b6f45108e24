/*
 * Holds what both solution forms share: the head panel, the two grids and the four memory tables
 * behind them (order, old lines, solution or made lines, configuration). The Kind given to the
 * constructor decides which head items are visible, the key field of the solution grid, whether
 * its serials are red, and whether a double click on the solution side opens a remark log. A
 * derived form's load calls request and then fill with its own dataset index. fill replaces every
 * table and then redraws the header, while row clicks drive the highlight and the reason pane.
 */
#include "enquiry/solutions/uEnquirySolutionBase.h"

#include "enquiry/lines/LineDialogRules.h"
#include "enquiry/solutions/SolutionLinesModel.h"
#include "enquiry/solutions/SolutionRules.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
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
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace enquirysolution;

TFrmEnquirySolutionBase::TFrmEnquirySolutionBase(Kind kind, AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), SolutionForm(ColSerialNo), m_kind(kind)
{
    setFormStyle(FormStyle::Dialog);
    SetupMemTable(kbmtblConfig);
    const bool source = kind == Kind::Source;
    m_panes.makeHead(this, {kCaption,
                            QStringLiteral("TFrmEnquirySolutionBase"),
                            {QStringLiteral("#EAF6EA"), QStringLiteral("#1E5E2A"), QStringLiteral("#B5D8B5"),
                             QStringLiteral("#C8DCC8")},
                            QStringLiteral("询价单号："),
                            QStringLiteral("单据状态：报价异常"),
                            QStringLiteral("无法报价原因：")});
    const solutiongrids::HeadLabels& labels = m_panes.head;
    edtVIN = forms::lineEdit(this, "edtVIN");
    edtVIN->setReadOnly(true);
    edtVIN->setFixedWidth(170);
    lblCarType = new QLabel(QStringLiteral("KQ车型简称："), this);
    lblCarType->setObjectName(QStringLiteral("lblCarType"));
    lblKQOwnName = new QLabel(QStringLiteral("车辆称呼："), this);
    lblKQOwnName->setObjectName(QStringLiteral("lblKQOwnName"));
    lblChat = new QLabel(QStringLiteral("整单咨询："), this);
    lblChat->setObjectName(QStringLiteral("lblChat"));
    btnChat = new QToolButton(this);
    btnChat->setObjectName(QStringLiteral("btnChat"));
    btnChat->setIcon(QIcon(enquirycards::chatIcon()));
    btnChat->setAutoRaise(true);
    btnChat->setToolTip(QStringLiteral("整单咨询"));
    for (QWidget* w : {static_cast<QWidget*>(labels.state), static_cast<QWidget*>(lblChat), static_cast<QWidget*>(btnChat)})
        w->setVisible(!source);

    auto* vin = new QHBoxLayout;
    vin->setSpacing(2);
    auto* lblVIN = new QLabel(QStringLiteral("车架号码："), this);
    lblVIN->setObjectName(QStringLiteral("lblVIN"));
    vin->addWidget(lblVIN);
    vin->addWidget(edtVIN);
    vin->addWidget(labels.agentMark);
    auto* chat = new QHBoxLayout;
    chat->setSpacing(0);
    chat->addWidget(lblChat);
    chat->addWidget(btnChat);
    auto* head = new QGridLayout;
    head->setHorizontalSpacing(28);
    head->addWidget(labels.docNum, 0, 0);
    head->addWidget(labels.cmplDate, 0, 1);
    head->addLayout(vin, 0, 2);
    head->addWidget(labels.state, 0, 3);
    head->addWidget(lblCarType, 1, 0);
    head->addWidget(lblKQOwnName, 1, 1);
    head->addWidget(labels.billType, 1, 2);
    head->addLayout(chat, 1, 3, Qt::AlignLeft);
    // The stretch on column 4 keeps the four head columns packed to the left.
    head->setColumnStretch(4, 1);

    // The solution grid reads LastKind and LastLkID; its configuration key is DocEntry in the
    // source view and datarowid in the solution form.
    m_solutionModel = new SolutionLinesModel(&kbmtblPartSL, &kbmtblConfig,
                                             {QStringLiteral("LastKind"), QStringLiteral("LastLkID"),
                                              source ? QStringLiteral("DocEntry") : QStringLiteral("datarowid")},
                                             this);
    // Red serials are set on the solution grid only in the source view, while the old grid always
    // has them.
    m_solutionModel->setSerialRed(source);
    m_oldModel = new SolutionLinesModel(
        &kbmtblPart, &kbmtblConfig, {QStringLiteral("NextKind"), QStringLiteral("NextLkID"), QStringLiteral("DocEntry")},
        this);
    m_oldModel->setSerialRed(true);
    // The widths follow the Column order: 64 for the kind, 40 for the serial, 120 for the name, 84
    // for the code, 60 for the quality and 150 for the description.
    m_panes.build(head, m_solutionModel, m_oldModel, {64, 40, 120, 84, 60, 150}, source, ColKind);
    setFixedSize(1180, 600);

    QTableView* oldLines = m_panes.oldGrid;
    QTableView* solutionLines = m_panes.solutionGrid;
    // Clicks pass only the row on, whichever column was hit.
    connect(oldLines, &QTableView::clicked, this, [this](const QModelIndex& i) { clickOldLine(i.row()); });
    connect(solutionLines, &QTableView::clicked, this, [this](const QModelIndex& i) { clickSolutionLine(i.row()); });
    connect(oldLines, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { describe(i, false); });
    connect(solutionLines, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { describe(i, true); });
}

TFrmEnquirySolutionBase::~TFrmEnquirySolutionBase() = default;

std::optional<remote::BusinessReply> TFrmEnquirySolutionBase::request(const ParamText& params)
{
    return remote::callForForm(this, context(), kEnquiryBusiness, params);
}

void TFrmEnquirySolutionBase::fill(const remote::BusinessReply& reply, int solutionDataset)
{
    // The reply's datasets map by index: 2 to the configuration, 1 to the old lines, the given
    // index to the solution lines and 0 to the order, which is filled last because showHeader
    // reads it next.
    RtcDataSetToMemTable(reply.dataset(2), kbmtblConfig);
    RtcDataSetToMemTable(reply.dataset(1), kbmtblPart);
    RtcDataSetToMemTable(reply.dataset(solutionDataset), kbmtblPartSL);
    RtcDataSetToMemTable(reply.dataset(0), kbmtblOrder);
    showHeader();
}

void TFrmEnquirySolutionBase::clearOldLines()
{
    // Only the old lines are emptied; the other three tables are left as they were.
    kbmtblPart.emptyTable();
}

void TFrmEnquirySolutionBase::showHeader()
{
    // The VIN box is cleared when the order table has no row.
    edtVIN->setText(kbmtblOrder.recordCount() > 0 ? kbmtblOrder.value(0, u"VIN").toString() : QString());
    m_panes.showHeader(kbmtblOrder);
}

void TFrmEnquirySolutionBase::showReason(int solutionRow)
{
    // The reason is shown only for a selected row (index 0 or more) whose kind is lkNoQuote; a
    // negative row passes false with an empty text.
    solutiongrids::showReason(m_panes.body, solutionRow >= 0 && m_solutionModel->kindOf(solutionRow) == lkNoQuote,
                              solutionRow >= 0 ? kbmtblPartSL.value(solutionRow, u"BrkReson").toString() : QString());
}

// The remark log of an old line (both forms) or of a made line (the source view), read-only.
void TFrmEnquirySolutionBase::describe(const QModelIndex& index, bool solutionSide)
{
    // A log opens only from the description column, and from the solution side only in the source
    // view; the old side opens it in both forms.
    if (!index.isValid() || index.column() != ColDescription || (solutionSide && m_kind != Kind::Source))
        return;
    const MemTable& lines = solutionSide ? kbmtblPartSL : kbmtblPart;
    // The log is opened for the row's DocEntry and PartName of whichever table was clicked.
    const auto in = linedialogs::enquiryLogInput(lines.value(index.row(), u"DocEntry").toString(),
                                                 lines.value(index.row(), u"PartName").toString(), false);
    context().forms().contracts.open<contracts::PartRemarkLog>(context(), this, in);
}
