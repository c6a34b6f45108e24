/*
 * Loads pictures from files or bytes, sending JPEG 2000 data to its own decoder and the rest to
 * Qt's reader, then normalising to RGB32 or ARGB32; writes JPEG after flattening onto white.
 */
#include "imaging/PictureFile.h"

#include "imaging/Jpeg2000.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace imaging {

namespace {

// Files larger than this are not pictures a user picks for an upload; nothing is read past it.
constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;

}  // namespace

QString pictureFileFilter()
{
    return QStringLiteral("图片文件 (*.jpg *.jpeg *.png *.bmp *.gif *.jp2 *.j2k *.j2c *.jpc);;"
                          "JPEG (*.jpg *.jpeg);;PNG (*.png);;BMP (*.bmp);;GIF (*.gif);;"
                          "JPEG 2000 (*.jp2 *.j2k *.j2c *.jpc)");
}

QImage loadPicture(const QByteArray& data)
{
    if (looksLikeJpeg2000(data))
        return decodeJpeg2000(data);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);  // a camera picture stands as it was taken
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // This path returns only ARGB32 or RGB32; the JPEG 2000 path returns whatever its decoder
    // produced.
    if (image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage loadPicture(const QString& path)
{
    QFile file(path);
    // An empty path, an unopenable file or one over 256 MiB gives a null image before any bytes
    // are read.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes)
        return {};
    return loadPicture(file.readAll());
}

bool writeJpeg(const QImage& picture, const QString& path, int quality)
{
    if (picture.isNull())
        return false;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
    }
    QImageWriter writer(path, "jpg");
    writer.setQuality(quality);
    return writer.write(flat);
}

}  // namespace imaging
