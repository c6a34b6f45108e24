#pragma once
// Company registrations for tests: real JPEG pictures, the upload parameters of a registration picture before
// login, and a registration text whose every field passes the checks of the form and of the server.

#include "platform/core/RpcValue.h"
#include "platform/core/Vocabulary.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <utility>

namespace testsupport::registration {

inline const QString& kKind = domain::codes::kindRegistration;   // the pictures' file group
inline const QString& kTypeId = domain::codes::typeRegistration;  // a registration text

// A JPEG picture of the given size, one colour with a stripe, made with Qt's JPEG writer.
QByteArray sampleJpeg(int width = 64, int height = 48, QColor colour = QColor(0x2e, 0x7d, 0x5b));
// A small PNG picture: a real picture, but no JPEG.
QByteArray samplePng();

// "Upload" before login: the application key, the edition code and the picture.
rpc::Record uploadParams(const QString& appKey, const QString& title, const QByteArray& bytes,
                         const QString& fileName = QStringLiteral("licence.jpg"));

using Lines = QList<std::pair<QString, QString>>;
// The lines of a valid registration (广东省 / 广州市 / 天河区) with the three picture ids.
Lines validLines(const QString& licenseImg, const QString& natinTaxImg, const QString& companyImg);
// The line of the key replaced (or added when missing).
Lines withLine(Lines lines, const QString& key, const QString& value);
// Joined as the client joins them: "key=value" lines with CR LF between them.
QString postData(const Lines& lines);
// "SubmitText" before login with the text.
rpc::Record submitParams(const QString& appKey, const QString& postData);

}  // namespace testsupport::registration
