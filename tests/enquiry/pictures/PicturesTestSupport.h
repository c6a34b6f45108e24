#pragma once
// Shared by the picture form tests: picture files on disk, the scripted answers of the upload and the download,
// and the decoded pictures that were sent.

#include "imaging/PictureFile.h"
#include "platform/core/FileGroups.h"
#include "remote/uConst.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace picturestest {

using testsupport::ScriptedTransport;

inline const QString kDoc = QStringLiteral("D0C00000-0000-4000-8000-0000000000AA");

// A picture in two halves, left blue and right green, so a crop and a fit are visible by pixel.
inline QImage twoColours(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0x20, 0x40, 0xC0));
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            img.setPixel(x, y, qRgb(0x30, 0xA0, 0x30));
    return img;
}

inline QByteArray jpegBytes(const QImage& img)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG", 90);
    return bytes;
}

// True when the colour is within a JPEG's tolerance of the expected one.
inline bool near(QRgb a, QColor b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// True for a red mark on the blue or green picture after JPEG's colour subsampling has blurred a thin line into
// its neighbours: clearly more red than green or blue, where the picture itself has little red.
inline bool reddish(QRgb a)
{
    return qRed(a) >= 0x80 && qRed(a) > qGreen(a) + 60 && qRed(a) > qBlue(a) + 30;
}

// The link table of a gallery's or a copy's first request: one FileID per link.
inline rpc::Table linkTable(const QStringList& ids)
{
    QList<QList<rpc::Value>> rows;
    for (const QString& id : ids)
        rows.append({rpc::Value(id)});
    return ScriptedTransport::table({QStringLiteral("FileID")}, rows);
}

// Application folders in a temporary directory, so temp and cache files of a test are its own.
class AppFolders {
public:
    AppFolders() { InitAppFolders(dir.path()); }
    ~AppFolders() { InitAppFolders(QString()); }
    QStringList tempFiles() const { return QDir(AppTempPath()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

}  // namespace picturestest
