#pragma once
// The delivery-address record dialog of the company administration, opened by the checkout.

#include <QString>

namespace contracts {

struct AddressDialog {
    struct Input {
        bool append = true;   // a new address (else the record `DocEntry`)
        QString DocEntry{};
        bool SetCheck = false;  // a new address starts as the default (the opener has no address yet)
    };
    // Only after a successful save.
    struct Result {
        QString DocEntry{};     // the saved address's id
    };
};

}  // namespace contracts
