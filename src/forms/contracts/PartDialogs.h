#pragma once
// The dialogs of one enquiry or purchase line that the enquiry list, the batch purchase, the solutions and the
// purchase, delivery and after-sales views open.

#include <QString>

namespace contracts {

// The remark log of a line ("配件描述日志"): its remarks in the server's order, a remark added when allowed, and for
// an enquiry line its configuration choices (read-only).
struct PartRemarkLog {
    struct Input {
        QString caption{};     // e.g. "询价配件配置及描述", "采购配件描述"
        bool CanAdd = false;   // "添加(&A)" enabled
        QString SearchKind{};  // "1" an enquiry line, "2" a purchase line
        QString pPartID{};     // the line's id
        QString pPartName{};   // the part's name, for the reminder to the counterpart
    };
    struct Result {
        bool HasAppend = false;  // a remark was saved in the dialog (it closed with 1)
    };
};

// The configuration confirmation of a quoted enquiry line ("配件配置确认"). Every caller opens it as a viewer
// (AID 0: "确定" hidden); nothing is read back.
struct PartConfirm {
    struct Input {
        QString qualityCaption{};   // the quality box: PartQualityText(CstQlt)
        QString quantityCaption{};  // the quantity box: "数量(" + Num + ")"
        QString remark{};           // the buyer's description of the part
        int AID = 0;                // 1 keeps "确定" (the confirmation can be stored)
        QString InquiryID{};        // the enquiry
        QString DocEntry{};         // the enquiry line
        QString KQPartID{};         // the platform part whose custom-information form is shown
    };
    struct Result {
        bool confirmed = false;  // AID 1 only: every box answered and the line confirmed
    };
};

}  // namespace contracts
