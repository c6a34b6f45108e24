#pragma once
// Goods receipt of delivery notes ("GetDeliveryDocumentsNew"): one part (DataAction 6) or a whole note (7), shared by
// the delivery-note list and the delivery-note detail.
//
// Neither request carries a ResultDataset line; the server always answers Dataset0 for both, with a row for each
// part it had to leave unreceived because a return is being applied for. The reply is told apart by that alone:
// no rows, everything named was received; rows, those parts stay unreceived (the others of a note are received).
// The client never sets a state itself: after any answer the caller loads the document again.
//
//     const auto outcome = delivery::receivePart(context, this, part, delivery::ReceiptView::Detail);
//     if (outcome == delivery::ReceiptOutcome::Answered) { IsChange = true; tmr1->start(); }

#include "platform/core/ParamText.h"
#include "platform/core/Vocabulary.h"
#include "purchasing/PurchasingBusiness.h"

#include <QString>

struct AppContext;
class QWidget;

namespace delivery {

inline const QString& kBusiness = purchasingdocs::kDeliveryBusiness;
// The state a receipt asks for ("received").
inline const QString& kReceivedState = domain::codes::pstReceived;

// The part a receipt names, from its part row.
struct ReceiptPart {
    QString DocEntry;    // the part row's id
    QString DlvCfmID;    // its delivery note
    QString PurchaseID;  // its purchase order
};

// Where the receipt was asked for: the list and the detail thank for a part in their own words.
enum class ReceiptView { List, Detail };

// "DataAction=6", "PartID=", "esRcv=", "DlvCfmID=", "PurchaseID=".
ParamText partReceiptParams(const ReceiptPart& part);
// "DataAction=7", "DlvCfmID=", "esRcv=".
ParamText noteReceiptParams(const QString& noteId);

// The message of an answered receipt; `heldBack` is true when Dataset0 came with rows.
QString partReceiptMessage(ReceiptView view, bool heldBack);
QString noteReceiptMessage(bool heldBack);

inline const QString kQuestionCaption = QStringLiteral("信息");
inline const QString kAskPart = QStringLiteral("您确定要将此配件设为已收货吗？");
inline const QString kAskNote = QStringLiteral("您确定要将此单所有配件设为已收货吗？");

enum class ReceiptOutcome {
    Declined,  // the user answered No: nothing was sent
    Failed,    // the call failed (the query error was shown) or the view went away meanwhile
    Answered,  // the server answered; its message was shown
};

// Asks, sends and shows the answer, over `view` (which guards the call). The caller reloads when Answered.
ReceiptOutcome receivePart(AppContext& context, QWidget* view, const ReceiptPart& part, ReceiptView where);
ReceiptOutcome receiveNote(AppContext& context, QWidget* view, const QString& noteId);

}  // namespace delivery
