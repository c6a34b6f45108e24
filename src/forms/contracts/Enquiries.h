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

// The platform's solution to an enquiry: the review ("接受方案", "取消询价", "暂不处理") or, with viewOnly, the
// read-only view of the enquiry an accepted solution replaced ("查看原单").
struct EnquirySolution {
    struct Input {
        bool viewOnly = false;
        QString EOrderID{};        // the enquiry
        QString ELastLkID{};       // viewOnly: the link to the solution's source
        QString carTypeCaption{};  // "KQ车型简称：" + CarTypeName
        QString ownerCaption{};    // "车辆称呼：" + the vehicle's name as on the card
    };
    struct Result {
        bool changed = false;  // accepted or cancelled: the caller reloads
    };
};

// The batch purchase of an enquiry's quoted parts ("批量采购").
struct EnquiryBatchPurchase {
    struct Input {
        QString InquiryID{};
        QString carTypeCaption{};  // "KQ车型简称：" + CarTypeName
        QString ownerCaption{};    // "车辆称呼：" + the vehicle's name
        QString vinCaption{};      // "车架号码：" + VIN
        QString billTypeCaption{}; // "开票类型：" + the invoice text
    };
    struct Result {
        bool openCart = false;  // the parts went into the cart and the user wants to see it
    };
};

}  // namespace contracts
