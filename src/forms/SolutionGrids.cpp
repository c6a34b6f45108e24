/*
 * Shared grid rules and setup for the solution dialogs: pure rules (invoice text, acceptance, link
 * runs, header data, highlight test) and the widget building that applies them. linkRuns turns
 * per-row link ids into row spans, which mergeRuns lays over the kind column after each load.
 * setUpGrid, gridHeader and the highlight colours give both grids one look, moveTo lands a
 * followed link on its row, and layOut builds the dialog body around grids and a header made
 * elsewhere.
 */
#include "forms/SolutionGrids.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "controls/panelgrid/kqPanelGrid.RowNumberHeader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QPalette>
#include <QTableView>

#include <algorithm>

namespace solutiongrids {

QString invoiceText(const QString& billType)
{
    if (billType == QStringView(kq::codes::invOrdinary))
        return QStringLiteral("开票要求：普通发票");
    if (billType == QStringView(kq::codes::invVat))
        return QStringLiteral("开票要求：增值税发票");
    return QStringLiteral("开票要求：无");
}

bool mayAccept(const QList<int>& solutionKinds)
{
    // An empty list, or one whose kinds all lie outside 0..3, gives false: {4, 4} is refused, {4,
    // 1} accepted.
    return std::any_of(solutionKinds.begin(), solutionKinds.end(),
                       [](int k) { return k >= lkNormal && k <= lkReplaced; });
}

QList<Run> linkRuns(const QStringList& linkIds)
{
    QList<Run> runs;
    for (int i = 0; i < linkIds.size();) {
        int j = i + 1;
        // An empty id never starts a run, so neighbouring rows without a link stay separate cells.
        if (!linkIds.at(i).isEmpty())
            while (j < linkIds.size() && linkIds.at(j) == linkIds.at(i))
                ++j;
        // A lone row gives no run. Example: ids a, a, empty, empty, b give the single run {0, 2};
        // an a after the b would start a new run.
        if (j - i > 1)
            runs.append({i, j - i});
        i = j;
    }
    return runs;
}

void mergeRuns(QTableView* grid, const QStringList& linkIds, int column)
{
    // Old spans are cleared first, so a reload with fewer or shorter runs leaves no stale merged
    // cells.
    grid->clearSpans();
    for (const Run& run : linkRuns(linkIds))
        grid->setSpan(run.first, column, run.count, 1);
}

void setUpGrid(QTableView* grid, QAbstractItemModel* model, const QList<int>& widths)
{
    grid->setVerticalHeader(new kq::TkqRowNumberHeader(grid));
    grid->setModel(model);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSortingEnabled(false);
    grid->setWordWrap(true);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->verticalHeader()->setMinimumSectionSize(26);
    // With word wrap on, rows grow to fit wrapped text but never below 26 pixels.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns beyond `widths` keep their default width; the last column also stretches to fill the
    // view.
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths.at(c));
}

QVariant gridHeader(const QStringList& captions, int section, Qt::Orientation orientation, int role)
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // A section past the captions gets an empty caption.
    return role == Qt::DisplayRole ? QVariant(captions.value(section)) : QVariant();
}

void moveTo(QTableView* grid, int row, int column)
{
    if (row < 0 || !grid->model())
        return;
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
}

Body layOut(QWidget* form, QLayout* head, QTableView* solutionGrid, QTableView* oldGrid, bool made,
            const QString& reasonCaption)
{
    Body b;
    b.solutionGroup = new QGroupBox(made ? QStringLiteral("  解 决 方 案 信 息  (新单) ") : QStringLiteral("  解 决 方 案 信 息   "), form);
    b.solutionGroup->setObjectName(QStringLiteral("grpSolution"));
    (new QVBoxLayout(b.solutionGroup))->addWidget(solutionGrid);
    b.oldGroup = new QGroupBox(QStringLiteral("  原 单 信 息   "), form);
    b.oldGroup->setObjectName(QStringLiteral("grpOld"));
    (new QVBoxLayout(b.oldGroup))->addWidget(oldGrid);
    auto* grids = new QHBoxLayout;
    grids->addWidget(b.solutionGroup, 1);
    grids->addWidget(b.oldGroup, 1);

    b.reasonPanel = new QWidget(form);
    b.reasonPanel->setObjectName(QStringLiteral("pnlReason"));
    b.reason = new QPlainTextEdit(b.reasonPanel);
    b.reason->setObjectName(QStringLiteral("memReason"));
    b.reason->setReadOnly(true);
    b.reason->setFixedHeight(48);
    auto* reason = new QHBoxLayout(b.reasonPanel);
    reason->setContentsMargins(0, 0, 0, 0);
    auto* reasonLabel = new QLabel(reasonCaption, b.reasonPanel);
    reasonLabel->setObjectName(QStringLiteral("lblReason"));
    reasonLabel->setStyleSheet(QStringLiteral("color:#C0392B; font-weight:bold;"));
    reason->addWidget(reasonLabel, 0, Qt::AlignTop);
    reason->addWidget(b.reason, 1);
    b.reasonPanel->hide();

    b.buttons = new QHBoxLayout;
    // The leading stretch pushes the buttons the forms add later to the right.
    b.buttons->addStretch(1);

    // Becomes the form's layout, so the form must not have one yet; the header sits on top and the
    // grids take the spare height.
    auto* main = new QVBoxLayout(form);
    main->setContentsMargins(10, 10, 10, 10);
    main->addLayout(head);
    main->addLayout(grids, 1);
    main->addWidget(b.reasonPanel);
    main->addLayout(b.buttons);
    return b;
}

bool isHighlighted(const QString& rowLink, const QString& selectedLink)
{
    // An empty selection highlights nothing, even rows whose link is empty too: ("", "") gives
    // false, ("a", "a") gives true.
    return !selectedLink.isEmpty() && rowLink == selectedLink;
}

QVariant highlightBackground()
{
    // The Active group's colour is taken, so the highlight does not fade when the dialog loses
    // focus.
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QVariant highlightForeground()
{
    return QColor(Qt::white);
}

}  // namespace solutiongrids
