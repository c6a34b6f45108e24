#pragma once
// The cancellation and return application dialogs of the after-sales subsystem, opened by the order and
// delivery views.

#include <QString>

namespace contracts {

// Applying for the cancellation of a purchased part (or a whole order).
struct CancellationDialog {
    struct Input {
        QString PurchaseID{};   // the order
        QString PartID{};       // the part line; empty for the whole order
        QString PartName{};
        QString Quantity{};     // what may be cancelled, as shown
    };
    struct Result {
        bool submitted = false;
    };
};

// Applying for the return of received goods ("TFrmReturnGoodsSet").
struct ReturnDialog {
    struct Input {
        QString PurchaseID{};   // the order the part belongs to
        QString PartID{};       // the part line
        QString PartName{};
        QString Quantity{};     // what may be returned, as shown
    };
    struct Result {
        bool submitted = false;
    };
};

}  // namespace contracts
