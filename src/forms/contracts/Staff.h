#pragma once
// The company's staff picker "选择员工", built by the company administration and opened by the login-user record
// and the enquiry wizard's contact person.

#include <QString>

namespace contracts {

struct StaffPicker {
    struct Input {};
    // The chosen staff member ("选定员工").
    struct Result {
        QString FSelid{};    // DocEntry
        QString FselName{};  // Name
        QString AreaCode{};
        QString Telephone{};
        QString ExtsNum{};
        QString Mobile1{};
    };
};

}  // namespace contracts
