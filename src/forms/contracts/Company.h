#pragma once
// The company-information dialog "完善企业信息", built by the company administration over the session's company
// data, and opened by the main window's entry (and its start-up question) and the enquiry wizard's invoice type.

namespace contracts {

struct CompanyInformation {
    struct Input {};
    struct Result {
        int modalResult = 0;  // how the dialog was left
    };
};

}  // namespace contracts
