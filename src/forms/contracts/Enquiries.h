#pragma once
// The enquiry wizard of the enquiry subsystem, opened by the enquiry list, the dashboard and the vehicle forms.

#include <QString>

namespace contracts {

struct EnquiryWizard {
    struct Input {
        enum class Mode { New, Edit, Copy };
        Mode mode = Mode::New;
        QString EInquiryDocEntry{};  // the enquiry to edit or copy; empty for a new one
        QString KQOwnID{};           // a vehicle to start with, or empty
    };
    // After "确定" (the wizard closed with 1).
    struct Result {
        QString EInquiryDocEntry{};  // the saved enquiry's id
        int EInquiryStatus = 0;
    };
};

}  // namespace contracts
