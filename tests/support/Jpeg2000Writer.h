#pragma once
// Writes lossless JPEG 2000 test files with OpenJPEG (the program itself only reads them).

#include <QImage>
#include <QString>

namespace testsupport {

// A JP2 file (or a raw J2K codestream) of the RGB picture; false when OpenJPEG refused.
bool writeJpeg2000(const QImage& picture, const QString& path, bool codestreamOnly = false);

}  // namespace testsupport
