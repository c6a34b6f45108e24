#pragma once
// Whether bytes sent as a picture are a JPEG picture: proven by decoding the whole compressed stream with
// libjpeg, not by looking at the first bytes (a signature is easily put in front of anything). The picture is
// decoded at an eighth of its size, which still reads every coefficient of the stream but keeps the work small;
// a picture wider or higher than kMaxJpegSide is refused before any of it is decoded.

#include <QByteArray>

namespace server {

inline constexpr int kMaxJpegSide = 20000;

// True when the bytes decode as one complete JPEG picture without a warning of corrupt or missing data.
bool isDecodableJpeg(const QByteArray& bytes);

} // namespace server
