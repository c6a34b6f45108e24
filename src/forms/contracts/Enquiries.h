#pragma once
// The enquiry wizard of the enquiry subsystem, opened by the enquiry list, the dashboard and the vehicle forms.

#include <QString>

namespace contracts {

struct EnquiryWizard {
    struct Input {
        enum class Mode {
            New,            // a new enquiry, starting with the vehicle search (with KQOwnID: for that vehicle)
            NewForVehicle,  // a new enquiry for the vehicle KQOwnID, starting with the parts
            AddParts,       // more parts for the saved enquiry EInquiryDocEntry
            Submit,         // submits the saved enquiry EInquiryDocEntry at once
            Copy,           // copies the saved enquiry EInquiryDocEntry into a new one
        };
        Mode mode = Mode::New;
        QString EInquiryDocEntry{};  // the enquiry to add parts to, submit or copy; empty for a new one
        QString KQOwnID{};           // a vehicle to start with, or empty
        // The vehicle's car model and VIN when the caller knows them (else the wizard reads them with the vehicle);
        // for a copy the source's VIN and model name.
        QString CarTpOrg{};
        QString CarID{};
        QString VIN{};
        QString CarTypeName{};
        bool HasCarImg = false;  // copy: the source has vehicle pictures
    };
    // After "完成" (the wizard closed with 1).
    struct Result {
        QString EInquiryDocEntry{};  // the saved enquiry's id (for a copy the new one)
        QString EInquiryStatus{};    // recDraft after a draft save, recLive after a submission
    };
};

}  // namespace contracts
