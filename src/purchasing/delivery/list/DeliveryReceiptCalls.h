#pragma once
// The two receipts the delivery list sends from its cards: one part, or every part of a note. The server answers
// both with Dataset0 (no "ResultDataset" line is sent): no rows when everything named is received, a row for each
// part it left unreceived because a return is being applied for. Answers the text to show, or nullopt when the
// call failed (shown) or the form went away.

#include "platform/core/ParamText.h"

#include <QString>

#include <optional>

struct AppContext;
class QWidget;

namespace deliveryreceipts {

// The processing state a receipt sets: received.
inline const QString kReceived = QStringLiteral("1E86CAA0-41E5-409A-9206-FD3F43D61B36");

ParamText partParams(const QString& partId, const QString& noteId, const QString& orderId);
ParamText noteParams(const QString& noteId);

// `receivedText` is what the caller says of a received part.
std::optional<QString> receivePart(AppContext& context, QWidget* form, const QString& partId, const QString& noteId,
                                   const QString& orderId, const QString& receivedText);
std::optional<QString> receiveNote(AppContext& context, QWidget* form, const QString& noteId);

}  // namespace deliveryreceipts
