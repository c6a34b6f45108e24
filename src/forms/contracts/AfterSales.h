#pragma once
// The cancellation and return application dialogs of the after-sales subsystem, opened by the order and
// delivery views. The cancellation dialog sends the application itself (and tells the platform about it).

#include <QString>

namespace contracts {

// Applying for the cancellation of a purchased part (or a whole order).
struct CancellationDialog {
    struct Input {
        QString PurchaseID{};   // the order
        QString PartID{};       // the part line; empty for the whole order
        QString PartName{};
        QString Quantity{};     // what may be cancelled, as shown
        QString DocNum{};       // the order's number, sent with the application
    };
    struct Result {
        bool submitted = false;  // the reason was given and the platform took the application
    };
};

// Applying for the return of received goods ("TFrmReturnGoodsSet").
struct ReturnDialog {
    struct Input {
        QString PurchaseID{};   // the order the part belongs to
        QString PartID{};       // the part line
        QString PartName{};
        QString Quantity{};     // what may be returned, as shown
        QString ApplyID{};      // the application's id, under which its pictures are stored; empty: a new one
        // The dialog only asks: the caller sends the application itself with what the result holds.
        bool askOnly = false;
    };
    struct Result {
        bool submitted = false;  // askOnly: the user confirmed the dialog
        QString RtnNum{};        // askOnly: the quantity as typed
        QString ProblemDes{};    // askOnly: the reason as typed
    };
};

}  // namespace contracts
