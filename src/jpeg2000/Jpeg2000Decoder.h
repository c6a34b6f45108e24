#pragma once
// JPEG 2000 decoding lives in a module of its own (liborvane_jpeg2000.so beside the program), loaded the first time
// such a picture is opened: OpenJPEG is then no library the program names, and the start does not pay for it. Only
// Qt and this header lie between the program and the module.

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>

class QImage;

namespace jpeg2000 {

// Signature box of a JP2 file and the SOC + SIZ markers of a raw codestream.
inline constexpr unsigned char kJp2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
inline constexpr unsigned char kJ2kCodestream[] = {0xFF, 0x4F, 0xFF, 0x51};

inline bool startsWith(const QByteArray& data, const unsigned char* prefix, std::size_t size)
{
    // Qt's own comparison: GCC's bounds check took an inlined memcmp on an empty array's shared byte for an overread.
    return data.startsWith(QByteArrayView(reinterpret_cast<const char*>(prefix), qsizetype(size)));
}

inline bool looksLikeJpeg2000(const QByteArray& data)
{
    return startsWith(data, kJp2Signature, sizeof kJp2Signature) || startsWith(data, kJ2kCodestream, sizeof kJ2kCodestream);
}

// The module's one export: `extern "C" void orvane_decode_jpeg2000(const QByteArray& data, QImage* out)` sets *out
// to the decoded picture, or to a null image for anything OpenJPEG refuses.
using DecodeJpeg2000 = void (*)(const QByteArray& data, QImage* out);
inline constexpr char kDecodeJpeg2000Symbol[] = "orvane_decode_jpeg2000";
inline constexpr char kJpeg2000ModuleName[] = "orvane_jpeg2000";

}  // namespace jpeg2000
