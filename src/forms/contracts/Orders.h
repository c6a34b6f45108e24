#pragma once
// Purchase orders (purchasing subsystem), opened by the enquiry list and the after-sales forms.

#include <QString>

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

}  // namespace contracts
