#pragma once
// The layout and display rules the two order solution dialogs share ("采购解决方案"): the order's header, the solution
// lines (left) beside the old lines (right), the link between them that a click follows, and the reason panel of a
// cancelled line. TFrmPurchaseSolution (the pending solution, with the buyer's decision) and TFrmPurchaseSLShow
// (the order behind one made from a solution) add their request and their buttons.

#include "forms/SolutionForm.h"
#include "frame/uBase.h"
#include "platform/core/ParamText.h"

#include <optional>

class QTableView;

namespace remote {
struct BusinessReply;
}
namespace purchasesolution {
class PurchaseSolutionModel;
}

class TFrmPurchaseSolutionBase : public TFrmBase, public solutiongrids::SolutionForm {
    Q_OBJECT
public:
    ~TFrmPurchaseSolutionBase() override;

protected:
    enum class Kind { Solution, Source };
    TFrmPurchaseSolutionBase(Kind kind, AppContext& context, QWidget* parent);

    // Sends the load request and fills the tables (old lines Dataset2, solution lines Dataset1, header Dataset0);
    // false after the query error was shown (the grids stay empty) or when the form went away.
    bool load(const ParamText& params);

private:
    void showReason(int solutionRow) override;
    void mergeCarTypes(QTableView* grid, const purchasesolution::PurchaseSolutionModel* model);

    purchasesolution::PurchaseSolutionModel* m_oldModel = nullptr;
    purchasesolution::PurchaseSolutionModel* m_solutionModel = nullptr;
};
