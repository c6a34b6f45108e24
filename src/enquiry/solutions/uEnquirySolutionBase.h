#pragma once
// The layout and display rules the two solution forms share ("询价解决方案", pale green): the enquiry's header, the
// solution lines (left) beside the old lines (right), the link between them that a click follows, the reason panel
// of a line that cannot be quoted, and the remark log a double click on a description opens. TFrmEnquirySolution
// (the pending solution, with the buyer's decision) and TFrmEnquirySLShow (the enquiry behind one made from a
// solution) add their request and their buttons.

#include "forms/SolutionForm.h"
#include "frame/uBase.h"
#include "platform/core/ParamText.h"

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace remote {
struct BusinessReply;
}
namespace enquirysolution {
class SolutionLinesModel;
}

class TFrmEnquirySolutionBase : public TFrmBase, public solutiongrids::SolutionForm {
    Q_OBJECT
public:
    ~TFrmEnquirySolutionBase() override;

    // Set by the caller before loading: "KQ车型简称：…" and "车辆称呼：…".
    QLabel* lblCarType = nullptr;
    QLabel* lblKQOwnName = nullptr;

    MemTable kbmtblConfig;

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

    QLabel* lblChat = nullptr;      // "整单咨询："
    QToolButton* btnChat = nullptr;

private:
    void showHeader();
    void showReason(int solutionRow) override;
    void describe(const QModelIndex& index, bool solutionSide);

    Kind m_kind;
    enquirysolution::SolutionLinesModel* m_oldModel = nullptr;
    enquirysolution::SolutionLinesModel* m_solutionModel = nullptr;
    QLineEdit* edtVIN = nullptr;
};
