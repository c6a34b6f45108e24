#pragma once
// TFrmPurchaseSolution: the platform's pending solution of a purchase order beside the order as it was placed,
// with the buyer's decision: "接受方案" (a new order is made from the solution), "取消采购" (the order is cancelled) or
// "暂不处理". Closes with 1 after an accept or a cancel (the list searches again), else with 2.

#include "purchasing/solutions/uPurchaseSolutionBase.h"

class QPushButton;

class TFrmPurchaseSolution : public TFrmPurchaseSolutionBase {
    Q_OBJECT
public:
    explicit TFrmPurchaseSolution(AppContext& context, QWidget* parent = nullptr);
    ~TFrmPurchaseSolution() override;

    // Loads the solution of EOrderID.
    void GetPurchaseSL();

    QPushButton* acceptButton() const { return btnAccept; }
    QPushButton* cancelButton() const { return btnCancelPurchase; }
    QPushButton* laterButton() const { return btnLater; }

private:
    void btnAcceptClick();
    void btnCancelClick();

    QPushButton* btnAccept = nullptr;
    QPushButton* btnCancelPurchase = nullptr;
    QPushButton* btnLater = nullptr;
};
