#pragma once
// JPEG 2000 pictures through OpenJPEG: Qt has no reader for them, so the picture files a user picks in a
// .jp2/.j2k codestream are decoded here into a QImage. Only decoding is needed by the program.

#include <QByteArray>
#include <QImage>

namespace imaging {

// True when the bytes start with the JP2 box signature or a raw J2K codestream marker.
bool looksLikeJpeg2000(const QByteArray& data);

// Decodes a JP2 file or a raw J2K codestream: greyscale, grey + alpha, RGB and RGBA with 8 bits or more per
// component (reduced to 8) and any sub-sampling. A null image for anything OpenJPEG refuses.
QImage decodeJpeg2000(const QByteArray& data);

}  // namespace imaging
