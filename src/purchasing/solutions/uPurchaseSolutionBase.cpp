/*
 * Builds the shared dialog. The header labels and the two grids come from m_panes; the solution
 * lines and the old lines each get a model over their own memory table. Clicks on either grid are
 * passed to SolutionForm's click handlers. Every model reset recomputes the car-model cell spans
 * of that grid. load fills the three tables from one business reply and shows the header.
 * showReason opens the reason panel only for a cancelled solution line.
 */
#include "purchasing/solutions/uPurchaseSolutionBase.h"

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
    : TFrmBase(context, parent), SolutionForm(ColSerialNo)
{
    setFormStyle(FormStyle::Dialog);
    // The source form hides the bill-type and state labels; the solution form shows them.
    const bool source = kind == Kind::Source;
    m_panes.makeHead(this, {kCaption,
                            QStringLiteral("TFrmPurchaseSolutionBase"),
                            {QStringLiteral("#EEF4FB"), QStringLiteral("#1F4E79"), QStringLiteral("#B7CCE4"),
                             QStringLiteral("#C9D6E6")},
                            QStringLiteral("采购单号："),
                            QStringLiteral("单据状态：采购异常"),
                            QStringLiteral("取消采购原因：")});
    const solutiongrids::HeadLabels& labels = m_panes.head;
    labels.billType->setVisible(!source);
    labels.state->setVisible(!source);

    auto* number = new QHBoxLayout;
    number->setSpacing(2);
    number->addWidget(labels.docNum);
    number->addWidget(labels.agentMark);
    auto* head = new QHBoxLayout;
    head->setSpacing(36);
    head->addLayout(number);
    head->addWidget(labels.cmplDate);
    head->addWidget(labels.billType);
    head->addWidget(labels.state);
    head->addStretch(1);

    // Each side reads its own kind and link columns: the solution lines use Last*, the old lines
    // use Next*, so a link on one side names lines on the other.
    m_solutionModel = new PurchaseSolutionModel(&kbmtblPartSL, QStringLiteral("LastKind"), QStringLiteral("LastLkID"), this);
    m_oldModel = new PurchaseSolutionModel(&kbmtblPart, QStringLiteral("NextKind"), QStringLiteral("NextLkID"), this);
    // Ten column widths, one per grid column; ColKind is the column whose cells of one link are
    // merged.
    m_panes.build(head, m_solutionModel, m_oldModel, {58, 34, 84, 96, 80, 36, 60, 60, 60, 80}, source, ColKind);
    setFixedSize(1420, 620);

    QTableView* oldLines = m_panes.oldGrid;
    QTableView* solutionLines = m_panes.solutionGrid;
    connect(oldLines, &QTableView::clicked, this, [this](const QModelIndex& i) { clickOldLine(i.row()); });
    connect(solutionLines, &QTableView::clicked, this, [this](const QModelIndex& i) { clickSolutionLine(i.row()); });
    // Spans belong to the view, not the model, so each reset must recompute them for the new rows;
    // spans left from the previous rows would be wrong.
    connect(m_solutionModel, &QAbstractItemModel::modelReset, this,
            [this, solutionLines] { mergeCarTypes(solutionLines, m_solutionModel); });
    connect(m_oldModel, &QAbstractItemModel::modelReset, this, [this, oldLines] { mergeCarTypes(oldLines, m_oldModel); });
}

TFrmPurchaseSolutionBase::~TFrmPurchaseSolutionBase() = default;

// Beside the kind cells of one link (merged first, by the panes), equal neighbouring car models merge.
void TFrmPurchaseSolutionBase::mergeCarTypes(QTableView* grid, const PurchaseSolutionModel* model)
{
    // For example, a run with first 3 and count 2 makes rows 3 and 4 share one car-model cell.
    for (const solutiongrids::Run& run : solutiongrids::linkRuns(model->texts(u"CarTypeName")))
        grid->setSpan(run.first, ColCarType, run.count, 1);
}

bool TFrmPurchaseSolutionBase::load(const ParamText& params)
{
    // Without a reply no table is touched and the header is not redrawn.
    const auto reply = remote::callForForm(this, context(), kBusiness, params);
    if (!reply)
        return false;
    // The header is drawn only after kbmtblOrder has been filled from dataset 0.
    RtcDataSetToMemTable(reply->dataset(2), kbmtblPart);
    RtcDataSetToMemTable(reply->dataset(1), kbmtblPartSL);
    RtcDataSetToMemTable(reply->dataset(0), kbmtblOrder);
    m_panes.showHeader(kbmtblOrder);
    return true;
}

void TFrmPurchaseSolutionBase::showReason(int solutionRow)
{
    // A row of -1 (no line) counts as not cancelled and passes an empty reason. The kind text is
    // trimmed, then compared with lkCancelled written in decimal.
    const bool cancelled = solutionRow >= 0 && m_solutionModel->kindText(solutionRow).trimmed() == QString::number(lkCancelled);
    solutiongrids::showReason(m_panes.body, cancelled,
                              solutionRow >= 0 ? kbmtblPartSL.value(solutionRow, u"BrkReson").toString() : QString());
}
