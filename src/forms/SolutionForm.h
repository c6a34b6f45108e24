#pragma once
// What the enquiry and the order solution forms hold and do alike, as a second base beside their form class: the
// document's id, its header and line tables, the two grids tied by their links, and the link a click follows
// (which then shows the reason of the solution line it lands on, as the form judges it).

#include "forms/SolutionPanes.h"
#include "platform/core/MemTable.h"

#include <QString>

#include <optional>

class QHBoxLayout;
class QLabel;
class QTableView;
class QWidget;

namespace solutiongrids {

class SolutionForm {
public:
    virtual ~SolutionForm();

    // Run by forms::runModalWith: a solution form closed with Ok changed the document.
    using Result = bool;
    bool output() const { return true; }

    // The document shown (its DocEntry); set by the opener before loading.
    QString EOrderID;
    // The link id of the line clicked last; empty at creation.
    QString FSeleLinkID;

    MemTable kbmtblOrder;
    MemTable kbmtblPart;    // old lines
    MemTable kbmtblPartSL;  // solution lines

    QTableView* solutionGrid() const { return m_panes.solutionGrid; }
    QTableView* oldGrid() const { return m_panes.oldGrid; }
    QWidget* reasonPanel() const { return m_panes.body.reasonPanel; }
    QLabel* agentMark() const { return m_panes.head.agentMark; }

    // A click on a line of either grid (what the grids' clicks do).
    void clickOldLine(int row);
    void clickSolutionLine(int row);

protected:
    // `serialColumn`: where the other grid moves to when a click follows a link.
    explicit SolutionForm(int serialColumn);

    QHBoxLayout* buttonRow() const { return m_panes.body.buttons; }
    // The reason panel for the solution line a click landed on (-1: none).
    virtual void showReason(int solutionRow) = 0;

    SolutionPanes m_panes;

private:
    void follow(const std::optional<SolutionPanes::Followed>& followed);

    int m_serialColumn;
};

}  // namespace solutiongrids
