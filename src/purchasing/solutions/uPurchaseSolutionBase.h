#pragma once
// The layout and display rules the two order solution dialogs share ("采购解决方案"): the order's header, the solution
// lines (left) beside the old lines (right), the link between them that a click follows, and the reason panel of a
// cancelled line. TFrmPurchaseSolution (the pending solution, with the buyer's decision) and TFrmPurchaseSLShow
// (the order behind one made from a solution) add their request and their buttons.

#include "forms/SolutionPanes.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"

#include <optional>

class QHBoxLayout;
class QLabel;
class QTableView;

namespace remote {
struct BusinessReply;
}
namespace purchasesolution {
class PurchaseSolutionModel;
}

class TFrmPurchaseSolutionBase : public TFrmBase {
    Q_OBJECT
public:
    ~TFrmPurchaseSolutionBase() override;

    // Run by forms::runModalWith: a solution form closed with Ok changed the document.
    using Result = bool;
    bool output() const { return true; }

    // The order shown in the list (its DocEntry); set by the opener before loading.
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
    enum class Kind { Solution, Source };
    TFrmPurchaseSolutionBase(Kind kind, AppContext& context, QWidget* parent);

    // Sends the load request and fills the tables (old lines Dataset2, solution lines Dataset1, header Dataset0);
    // false after the query error was shown (the grids stay empty) or when the form went away.
    bool load(const ParamText& params);

    QHBoxLayout* buttonRow() const { return m_panes.body.buttons; }

private:
    void follow(const std::optional<solutiongrids::SolutionPanes::Followed>& followed);
    void showReason(int solutionRow);
    void mergeCarTypes(QTableView* grid, const purchasesolution::PurchaseSolutionModel* model);

    purchasesolution::PurchaseSolutionModel* m_oldModel = nullptr;
    purchasesolution::PurchaseSolutionModel* m_solutionModel = nullptr;
    solutiongrids::SolutionPanes m_panes;
};
