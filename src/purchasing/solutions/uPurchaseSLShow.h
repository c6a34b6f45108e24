#pragma once
// TFrmPurchaseSLShow: the read-only view of the order behind an order the platform made from an accepted solution:
// the made order's lines ("(新单)") beside the lines they came from. Closed with "关闭" (2).

#include "purchasing/solutions/uPurchaseSolutionBase.h"

class QPushButton;

class TFrmPurchaseSLShow : public TFrmPurchaseSolutionBase {
    Q_OBJECT
public:
    explicit TFrmPurchaseSLShow(AppContext& context, QWidget* parent = nullptr);
    ~TFrmPurchaseSLShow() override;

    // The made order's link to its source (its LastLkID); set by the opener with EOrderID.
    QString ELastLkID;

    // Loads EOrderID's source: kind 1 (the list's) asks for the order behind it, kind 0 for a pending solution.
    void GetPurchaseSL(int kind);

    QPushButton* closeButton() const { return btnClose; }

private:
    QPushButton* btnClose = nullptr;
};
