#include "purchasing/solutions/uPurchaseSolutionBase.h"

#include "forms/SolutionGrids.h"
#include "forms/cards/EnquiryCardText.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/solutions/PurchaseSolutionModel.h"
#include "purchasing/solutions/PurchaseSolutionRules.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

using namespace purchasesolution;

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

TFrmPurchaseSolutionBase::TFrmPurchaseSolutionBase(Kind kind, AppContext& context, QWidget* parent)
    : TFrmBase(context, parent)
{
    setFormStyle(FormStyle::Dialog);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (MemTable* t : {&kbmtblOrder, &kbmtblPart, &kbmtblPartSL})
        SetupMemTable(*t);
    const bool source = kind == Kind::Source;
    setStyleSheet(QStringLiteral("TFrmPurchaseSolutionBase, QGroupBox { background:#EEF4FB; }"
                                 "QGroupBox { font-weight:bold; color:#1F4E79; border:1px solid #B7CCE4; "
                                 "margin-top:10px; padding-top:6px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left:8px; padding:0 2px; }"));

    lblDocNum = label(QStringLiteral("lblDocNum"), QStringLiteral("采购单号："), this);
    lblCmplDate = label(QStringLiteral("lblCmplDate"), QStringLiteral("提交时间："), this);
    lblDai = label(QStringLiteral("lblDai"), QStringLiteral("【代】"), this);
    lblDai->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    lblDai->setToolTip(QStringLiteral("供应商代录入"));
    lblDai->hide();
    lblBillType = label(QStringLiteral("lblBillType"), QStringLiteral("开票要求："), this);
    lblState = label(QStringLiteral("lblState"), QStringLiteral("单据状态：采购异常"), this);
    lblState->setStyleSheet(QStringLiteral("color:#C0392B; font-weight:bold;"));
    lblBillType->setVisible(!source);
    lblState->setVisible(!source);

    auto* number = new QHBoxLayout;
    number->setSpacing(2);
    number->addWidget(lblDocNum);
    number->addWidget(lblDai);
    auto* head = new QHBoxLayout;
    head->setSpacing(36);
    head->addLayout(number);
    head->addWidget(lblCmplDate);
    head->addWidget(lblBillType);
    head->addWidget(lblState);
    head->addStretch(1);

    m_solutionModel = new PurchaseSolutionModel(&kbmtblPartSL, QStringLiteral("LastKind"), QStringLiteral("LastLkID"), this);
    m_oldModel = new PurchaseSolutionModel(&kbmtblPart, QStringLiteral("NextKind"), QStringLiteral("NextLkID"), this);
    grdPartSL = makeGrid(QStringLiteral("grdPartSL"), m_solutionModel);
    grdPart = makeGrid(QStringLiteral("grdPart"), m_oldModel);
    const solutiongrids::Body body =
        solutiongrids::layOut(this, head, grdPartSL, grdPart, source, QStringLiteral("取消采购原因："));
    grpSolution = body.solutionGroup;
    grpOld = body.oldGroup;
    pnlReason = body.reasonPanel;
    memReason = body.reason;
    m_buttons = body.buttons;
    setFixedSize(1420, 620);

    connect(grdPart, &QTableView::clicked, this, [this](const QModelIndex& i) { clickOldLine(i.row()); });
    connect(grdPartSL, &QTableView::clicked, this, [this](const QModelIndex& i) { clickSolutionLine(i.row()); });
    connect(m_solutionModel, &QAbstractItemModel::modelReset, this, [this] { mergeCells(grdPartSL, m_solutionModel); });
    connect(m_oldModel, &QAbstractItemModel::modelReset, this, [this] { mergeCells(grdPart, m_oldModel); });
}

TFrmPurchaseSolutionBase::~TFrmPurchaseSolutionBase() = default;

QTableView* TFrmPurchaseSolutionBase::makeGrid(const QString& name, PurchaseSolutionModel* model)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    solutiongrids::setUpGrid(grid, model, {58, 34, 84, 96, 80, 36, 60, 60, 60, 80});
    grid->setStyleSheet(QStringLiteral("QTableView { background:white; gridline-color:#C9D6E6; }"));
    return grid;
}

// Equal neighbouring kind cells of one link merge, and so do equal neighbouring car models.
void TFrmPurchaseSolutionBase::mergeCells(QTableView* grid, const PurchaseSolutionModel* model)
{
    solutiongrids::mergeRuns(grid, model->linkIds(), ColKind);
    for (const solutiongrids::Run& run : solutiongrids::linkRuns(model->texts(u"CarTypeName")))
        grid->setSpan(run.first, ColCarType, run.count, 1);
}

bool TFrmPurchaseSolutionBase::load(const ParamText& params)
{
    const auto reply = remote::callForForm(this, context(), kBusiness, params);
    if (!reply)
        return false;
    RtcDataSetToMemTable(reply->dataset(2), kbmtblPart);
    RtcDataSetToMemTable(reply->dataset(1), kbmtblPartSL);
    RtcDataSetToMemTable(reply->dataset(0), kbmtblOrder);
    showHeader();
    return true;
}

void TFrmPurchaseSolutionBase::showHeader()
{
    const bool has = kbmtblOrder.recordCount() > 0;
    lblDocNum->setText(QStringLiteral("采购单号：") + (has ? kbmtblOrder.value(0, u"DocNum").toString() : QString()));
    lblCmplDate->setText(QStringLiteral("提交时间：")
                         + (has ? enquirycards::cardDate(kbmtblOrder.value(0, u"CmplDate").toDateTime()) : QString()));
    lblDai->setVisible(has && kbmtblOrder.value(0, u"InputKind").toInt() == 1);
    lblBillType->setText(solutiongrids::invoiceText(has ? kbmtblOrder.value(0, u"BillType").toString() : QString()));
    for (QTableView* g : {grdPartSL, grdPart})
        g->resizeRowsToContents();
}

void TFrmPurchaseSolutionBase::showReason(int solutionRow)
{
    const bool cancelled = solutionRow >= 0 && m_solutionModel->kindText(solutionRow).trimmed() == QString::number(lkCancelled);
    memReason->setPlainText(cancelled ? ui::displayText(kbmtblPartSL.value(solutionRow, u"BrkReson").toString()) : QString());
    pnlReason->setVisible(cancelled);
}

void TFrmPurchaseSolutionBase::clickOldLine(int row)
{
    if (row < 0 || row >= m_oldModel->rowCount())
        return;
    FSeleLinkID = m_oldModel->linkOf(row);
    const int solutionRow = m_solutionModel->firstRowOfLink(FSeleLinkID);
    solutiongrids::moveTo(grdPartSL, solutionRow, ColSerialNo);
    showReason(solutionRow);
    m_oldModel->setSelectedLink(FSeleLinkID);
    m_solutionModel->setSelectedLink(FSeleLinkID);
}

void TFrmPurchaseSolutionBase::clickSolutionLine(int row)
{
    if (row < 0 || row >= m_solutionModel->rowCount())
        return;
    FSeleLinkID = m_solutionModel->linkOf(row);
    solutiongrids::moveTo(grdPart, m_oldModel->firstRowOfLink(FSeleLinkID), ColSerialNo);
    showReason(row);
    m_oldModel->setSelectedLink(FSeleLinkID);
    m_solutionModel->setSelectedLink(FSeleLinkID);
}
