#pragma once
// Purchase orders (purchasing subsystem), opened by the enquiry list and the after-sales forms.

#include <QMap>
#include <QString>
#include <QVariant>

namespace contracts {

// The purchase-order detail of one order.
struct OrderDetail {
    struct Input {
        QString DocEntry{};  // the order's id
        QString DocNum{};    // its number, for the caption
    };
    struct Result {
        bool IsChange = false;  // something of the order changed: the caller reloads
    };
};

// Paying one purchase order (online, from the balance or by a reported transfer). The opener passes what its order
// card shows; the amount still to pay is the order amount less the paid deposit and the balance deduction.
struct OrderPayment {
    struct Input {
        QString DocEntry{};    // the order's id
        QString DocNum{};      // its number
        int VehicleCount = 0;  // vehicle rows under the order
        QString OrderAmount{};  // the order amount, as the card shows it
        QString Deposit{};      // the paid deposit ("0" or empty: none)
        QString Deduction{};    // the balance deduction ("0" or empty: none)
        bool ByTransfer = false;  // the order's settlement is a bank transfer: the transfer tab opens first
    };
    struct Result {
        int ModalResult = 0;  // 1: paid or reported, the opener reloads; 8: cancelled on the transfer tab
    };
};

// The platform's solution of a purchase order: the pending solution with the buyer's decision, or (viewOnly) the
// read-only view of the order behind an order made from an accepted solution.
struct OrderSolution {
    struct Input {
        QString EOrderID{};    // the order's id
        QString ELastLkID{};   // viewOnly: the order's LastLkID (its link to the old order)
        bool viewOnly = false;
    };
    struct Result {
        bool changed = false;  // the solution was accepted or the order cancelled: the caller searches again
    };
};

// The detail view of one delivery note ("发货单明细") with its vehicles and parts, where parts are received.
struct DeliveryNote {
    struct Input {
        QString DlvCfmID{};  // the note's id
    };
    struct Result {
        bool IsChange = false;  // a receipt was answered in the view: the caller reloads
    };
};

// The header dialog of one delivery note ("发货单详情"), read-only, from the note's row as the caller holds it.
struct DeliveryNoteHeader {
    struct Input {
        QMap<QString, QVariant> Fields{};  // the note's header fields by name (FrDocNum, FrDpNtNm, FrDpNtID, ...)
    };
    struct Result {};
};

}  // namespace contracts
