#include "purchasing/solutions/uPurchaseSolutionBase.h"

#include "forms/SolutionDialogParts.h"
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
#include <QTableView>
#include <QVBoxLayout>

using namespace purchasesolution;

TFrmPurchaseSolutionBase::TFrmPurchaseSolutionBase(Kind kind, AppContext& context, QWidget* parent)
    : TFrmBase(context, parent)
{
    setFormStyle(FormStyle::Dialog);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (MemTable* t : {&kbmtblOrder, &kbmtblPart, &kbmtblPartSL})
        SetupMemTable(*t);
    const bool source = kind == Kind::Source;
    setStyleSheet(solutiongrids::dialogStyle(QStringLiteral("TFrmPurchaseSolutionBase"),
                                             {QStringLiteral("#EEF4FB"), QStringLiteral("#1F4E79"),
                                              QStringLiteral("#B7CCE4"), QStringLiteral("#C9D6E6")}));

    m_head = solutiongrids::headLabels(this, QStringLiteral("采购单号："), QStringLiteral("单据状态：采购异常"));
    m_head.billType->setVisible(!source);
    m_head.state->setVisible(!source);

    auto* number = new QHBoxLayout;
    number->setSpacing(2);
    number->addWidget(m_head.docNum);
    number->addWidget(m_head.agentMark);
    auto* head = new QHBoxLayout;
    head->setSpacing(36);
    head->addLayout(number);
    head->addWidget(m_head.cmplDate);
    head->addWidget(m_head.billType);
    head->addWidget(m_head.state);
    head->addStretch(1);

    m_solutionModel = new PurchaseSolutionModel(&kbmtblPartSL, QStringLiteral("LastKind"), QStringLiteral("LastLkID"), this);
    m_oldModel = new PurchaseSolutionModel(&kbmtblPart, QStringLiteral("NextKind"), QStringLiteral("NextLkID"), this);
    const QList<int> widths{58, 34, 84, 96, 80, 36, 60, 60, 60, 80};
    grdPartSL = solutiongrids::lineGrid(this, QStringLiteral("grdPartSL"), m_solutionModel, widths, QStringLiteral("#C9D6E6"));
    grdPart = solutiongrids::lineGrid(this, QStringLiteral("grdPart"), m_oldModel, widths, QStringLiteral("#C9D6E6"));
    m_body = solutiongrids::layOut(this, head, grdPartSL, grdPart, source, QStringLiteral("取消采购原因："));
    setFixedSize(1420, 620);

    connect(grdPart, &QTableView::clicked, this, [this](const QModelIndex& i) { clickOldLine(i.row()); });
    connect(grdPartSL, &QTableView::clicked, this, [this](const QModelIndex& i) { clickSolutionLine(i.row()); });
    connect(m_solutionModel, &QAbstractItemModel::modelReset, this, [this] { mergeCells(grdPartSL, m_solutionModel); });
    connect(m_oldModel, &QAbstractItemModel::modelReset, this, [this] { mergeCells(grdPart, m_oldModel); });
}

TFrmPurchaseSolutionBase::~TFrmPurchaseSolutionBase() = default;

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
    m_head.show(kbmtblOrder);
    for (QTableView* g : {grdPartSL, grdPart})
        g->resizeRowsToContents();
}

void TFrmPurchaseSolutionBase::showReason(int solutionRow)
{
    const bool cancelled = solutionRow >= 0 && m_solutionModel->kindText(solutionRow).trimmed() == QString::number(lkCancelled);
    solutiongrids::showReason(m_body, cancelled,
                              solutionRow >= 0 ? kbmtblPartSL.value(solutionRow, u"BrkReson").toString() : QString());
}

void TFrmPurchaseSolutionBase::clickOldLine(int row)
{
    if (const auto link = solutiongrids::followLink(m_oldModel, row, m_solutionModel, grdPartSL, ColSerialNo)) {
        FSeleLinkID = *link;
        showReason(m_solutionModel->firstRowOfLink(FSeleLinkID));
    }
}

void TFrmPurchaseSolutionBase::clickSolutionLine(int row)
{
    if (const auto link = solutiongrids::followLink(m_solutionModel, row, m_oldModel, grdPart, ColSerialNo)) {
        FSeleLinkID = *link;
        showReason(row);
    }
}
