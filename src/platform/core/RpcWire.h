#pragma once
// Pieces of the wire text that the codec and the server's tables share: the date-time text written straight into a
// buffer, the local date-time of a wall-clock text made without asking the C library for the zone each time, and
// a success answer around a result that is already encoded (an answer is encoded once).

#include "platform/core/RpcValue.h"

#include <QByteArrayView>
#include <QDateTime>

namespace rpc {

struct Reply;

// The wire text of a date-time ("2026-12-12T09:30:00.000") as Latin-1 into out[0..kDateTimeWireLength); false, with
// nothing written, for an invalid date-time or a year outside 0..9999.
inline constexpr qsizetype kDateTimeWireLength = 23;
bool writeDateTimeWire(const QDateTime& dt, char* out);

// dateTimeFromWire and currencyFromWire of a text given as Latin-1 bytes (as the reader finds it in a body).
std::optional<QDateTime> dateTimeFromWireLatin1(const char* text, qsizetype n);
std::optional<Currency> currencyFromWireLatin1(const char* text, qsizetype n);

// QDateTime(date, time, Qt::LocalTime), made without a time-zone lookup on each call.
QDateTime localDateTime(QDate date, QTime time);

// The JSON text of a success answer whose result is already JSON text (encodeValueJson of it).
QByteArray encodeReplyJson(const Value& id, QByteArrayView resultJson);
// encodeReplyJson(r) written into `into` in the room it has: a buffer a thread keeps from one answer to the next is
// neither allocated nor grown again for each.
void encodeReplyJson(const Reply& r, QByteArray& into);

} // namespace rpc
