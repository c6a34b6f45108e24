/*
 * Sets up what the enquiry and order solution dialogs share, in two calls that must run in order.
 * makeHead styles the form and makes its header labels, keeping the form and look. build then
 * reads both to make the solution and old grids over their models and lay them out below the
 * form's header layout. The click handlers find a clicked row's link through followLink against
 * the other model and grid, and showHeader fills the labels and refits both grids.
 */
#include "forms/SolutionPanes.h"

#include "forms/LinkedLinesModel.h"

#include <QTableView>
#include <QWidget>

namespace solutiongrids {

void SolutionPanes::makeHead(QWidget* form, Look look)
{
    m_form = form;
    // The look is kept because build reads its palette's grid lines and reason caption later.
    m_look = std::move(look);
    form->setWindowTitle(m_look.caption);
    form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form->setStyleSheet(dialogStyle(m_look.formClass, m_look.palette));
    head = headLabels(form, m_look.numberCaption, m_look.stateText);
}

void SolutionPanes::build(QLayout* headLayout, LinkedLinesModel* solution, LinkedLinesModel* old,
                          const QList<int>& widths, bool made, int kindColumn)
{
    m_solution = solution;
    m_old = old;
    solutionGrid = lineGrid(m_form, QStringLiteral("grdPartSL"), solution, widths, m_look.palette.gridLines);
    oldGrid = lineGrid(m_form, QStringLiteral("grdPart"), old, widths, m_look.palette.gridLines);
    body = layOut(m_form, headLayout, solutionGrid, oldGrid, made, m_look.reasonCaption);
    // Each grid re-merges its kind cells from its own model's link ids on every model reset. The
    // lambda holds copies of the pointers and the column, and the grid as context ends the
    // connection with the grid.
    for (const auto& pane : {std::pair{solutionGrid, solution}, std::pair{oldGrid, old}}) {
        QTableView* grid = pane.first;
        LinkedLinesModel* model = pane.second;
        QObject::connect(model, &QAbstractItemModel::modelReset, grid,
                         [grid, model, kindColumn] { mergeRuns(grid, model->linkIds(), kindColumn); });
    }
}

std::optional<SolutionPanes::Followed> SolutionPanes::clickOld(int row, int column) const
{
    // The link is read from the old model and followed into the solution grid. The reason row is
    // the link's first solution row, not the clicked old row.
    const auto link = followLink(m_old, row, m_solution, solutionGrid, column);
    if (!link)
        return std::nullopt;
    return Followed{*link, m_solution->firstRowOfLink(*link)};
}

std::optional<SolutionPanes::Followed> SolutionPanes::clickSolution(int row, int column) const
{
    const auto link = followLink(m_solution, row, m_old, oldGrid, column);
    if (!link)
        return std::nullopt;
    // A clicked solution row is itself the row whose reason shows.
    return Followed{*link, row};
}

void SolutionPanes::showHeader(const MemTable& order) const
{
    head.show(order);
    for (QTableView* g : {solutionGrid, oldGrid})
        g->resizeRowsToContents();
}

}  // namespace solutiongrids
