#pragma once
// Reading and writing picture files: every format Qt reads (JPEG, PNG, BMP, GIF, …) by its content, JPEG 2000
// through OpenJPEG, and JPEG writing with the program's one quality setting.

#include <QImage>
#include <QString>

namespace imaging {

// JPEG quality of every picture the program writes (uploads, screenshots saved as JPEG).
inline constexpr int kJpegQuality = 90;

// The filter of the open dialogs that pick a picture: the formats loadPicture reads.
QString pictureFileFilter();

// The picture in a file, recognised by its content rather than its name; a null image when the file is missing,
// unreadable or not a picture. Pictures with transparency are kept as ARGB.
QImage loadPicture(const QString& path);
QImage loadPicture(const QByteArray& data);

// Writes the picture as JPEG (alpha flattened onto white). False when the file could not be written.
bool writeJpeg(const QImage& picture, const QString& path, int quality = kJpegQuality);

}  // namespace imaging
