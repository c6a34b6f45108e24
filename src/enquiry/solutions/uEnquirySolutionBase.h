#pragma once
// The layout and display rules the two solution forms share ("询价解决方案", pale green): the enquiry's header, the
// solution lines (left) beside the old lines (right), the link between them that a click follows, the reason panel
// of a line that cannot be quoted, and the remark log a double click on a description opens. TFrmEnquirySolution
// (the pending solution, with the buyer's decision) and TFrmEnquirySLShow (the enquiry behind one made from a
// solution) add their request and their buttons.

#include "forms/SolutionPanes.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace remote {
struct BusinessReply;
}
namespace enquirysolution {
class SolutionLinesModel;
}

class TFrmEnquirySolutionBase : public TFrmBase {
    Q_OBJECT
public:
    ~TFrmEnquirySolutionBase() override;

    // Run by forms::runModalWith: a solution form closed with Ok changed the document.
    using Result = bool;
    bool output() const { return true; }

    QString EOrderID;
    // Set by the caller before loading: "KQ车型简称：…" and "车辆称呼：…".
    QLabel* lblCarType = nullptr;
    QLabel* lblKQOwnName = nullptr;

    // The link id of the line clicked last; empty at creation.
    QString FSeleLinkID;

    MemTable kbmtblOrder;
    MemTable kbmtblPart;    // old lines
    MemTable kbmtblPartSL;  // solution lines
    MemTable kbmtblConfig;

    QTableView* solutionGrid() const { return m_panes.solutionGrid; }
    QTableView* oldGrid() const { return m_panes.oldGrid; }
    QWidget* reasonPanel() const { return m_panes.body.reasonPanel; }
    QLabel* agentMark() const { return m_panes.head.agentMark; }

    // A click on a line of either grid (what the grids' clicks do).
    void clickOldLine(int row);
    void clickSolutionLine(int row);

protected:
    enum class Kind { Solution, Source };
    TFrmEnquirySolutionBase(Kind kind, AppContext& context, QWidget* parent);

    // Sends the load request; the reply, or nullopt after the query error was shown (or the form went away).
    std::optional<remote::BusinessReply> request(const ParamText& params);
    // Fills the tables from the reply (old lines Dataset1, configuration Dataset2, solution lines from the given
    // table, header Dataset0) and shows the header.
    void fill(const remote::BusinessReply& reply, int solutionDataset);
    // Empties the old lines only (a reply without any).
    void clearOldLines();

    QHBoxLayout* buttonRow() const { return m_panes.body.buttons; }
    QLabel* lblChat = nullptr;      // "整单咨询："
    QToolButton* btnChat = nullptr;

private:
    void showHeader();
    void follow(const std::optional<solutiongrids::SolutionPanes::Followed>& followed);
    void showReason(int solutionRow);
    void describe(const QModelIndex& index, bool solutionSide);

    Kind m_kind;
    enquirysolution::SolutionLinesModel* m_oldModel = nullptr;
    enquirysolution::SolutionLinesModel* m_solutionModel = nullptr;
    solutiongrids::SolutionPanes m_panes;
    QLineEdit* edtVIN = nullptr;
};
