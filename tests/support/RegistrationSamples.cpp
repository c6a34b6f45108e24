/*
 * Builds inputs for company registration tests: encoded pictures, the parameter records of a
 * picture upload and a text submission, and the registration's key/value lines. Lines keep their
 * order; withLine changes one and postData joins them into the text that submitParams carries.
 */
#include "tests/support/RegistrationSamples.h"

#include "frame/Regions.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace testsupport::registration {

// The image is filled with the colour and gets a white band across its middle third. For the
// default 64x48 that is rows 16 to 31. It is written as JPEG at quality 90 into an in-memory
// buffer.
QByteArray sampleJpeg(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(0, height / 3, width, height / 3, Qt::white);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A fixed 20x20 red square encoded as PNG, for checks that want a valid picture in a format other
// than JPEG.
QByteArray samplePng()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// FileStream carries the raw picture bytes; KindID puts the file in the registration group, and
// PostContent and the edition code are fixed.
rpc::Record uploadParams(const QString& appKey, const QString& title, const QByteArray& bytes, const QString& fileName)
{
    return rpc::Record{{QStringLiteral("KindID"), kKind},
                       {QStringLiteral("Title"), title},
                       {QStringLiteral("FileName"), fileName},
                       {QStringLiteral("PostContent"), QStringLiteral("PIC")},
                       {QStringLiteral("FileStream"), bytes},
                       {QStringLiteral("appkey"), appKey},
                       {QStringLiteral("code"), QStringLiteral("KH")}};
}

// The caller supplies the three picture ids. The district lines take region ids from
// regions::idForCode for nested codes, each one extending the code before it, while OthSourc and
// LandTax stay empty.
Lines validLines(const QString& licenseImg, const QString& natinTaxImg, const QString& companyImg)
{
    return Lines{{QStringLiteral("Name"), QStringLiteral("广州天河示范汽车维修有限公司")},
                 {QStringLiteral("LinkMan"), QStringLiteral("张明")},
                 {QStringLiteral("District2"), regions::idForCode(QStringLiteral("44"))},
                 {QStringLiteral("District3"), regions::idForCode(QStringLiteral("4401"))},
                 {QStringLiteral("District4"), regions::idForCode(QStringLiteral("440106"))},
                 {QStringLiteral("AreaCode"), QStringLiteral("020")},
                 {QStringLiteral("Address"), QStringLiteral("广州市天河区天河路100号")},
                 {QStringLiteral("Telephone"), QStringLiteral("87654321")},
                 {QStringLiteral("ExtsNum"), QStringLiteral("8001")},
                 {QStringLiteral("Mobile"), QStringLiteral("13800138000")},
                 {QStringLiteral("Source"), QStringLiteral("1")},
                 {QStringLiteral("OthSourc"), QString()},
                 {QStringLiteral("CorpKind"), QStringLiteral("0")},
                 {QStringLiteral("NatinTax"), QStringLiteral("440106123456789")},
                 {QStringLiteral("LandTax"), QString()},
                 {QStringLiteral("FromSource"), QStringLiteral("1")},
                 {QStringLiteral("License"), QStringLiteral("4401062000123")},
                 {QStringLiteral("LicenseImg"), licenseImg},
                 {QStringLiteral("NatinTaxImg"), natinTaxImg},
                 {QStringLiteral("CompanyImg"), companyImg}};
}

// Takes the lines by value and returns the changed copy. Only the first line with the key is
// replaced, and a missing key is appended at the end.
Lines withLine(Lines lines, const QString& key, const QString& value)
{
    for (auto& line : lines)
        if (line.first == key) {
            line.second = value;
            return lines;
        }
    lines.append({key, value});
    return lines;
}

// Unlike getDataRequest's parameter text, there is no trailing CR LF. An empty value gives a line
// like "OthSourc=", and an empty list gives an empty string.
QString postData(const Lines& lines)
{
    QStringList out;
    for (const auto& [key, value] : lines)
        out << key + QLatin1Char('=') + value;
    return out.join(QStringLiteral("\r\n"));
}

// The submission's name and TypeID are fixed; only the application key and the joined text vary.
rpc::Record submitParams(const QString& appKey, const QString& postData)
{
    return rpc::Record{{QStringLiteral("appkey"), appKey},
                       {QStringLiteral("code"), QStringLiteral("KH")},
                       {QStringLiteral("Name"), QStringLiteral("企业注册提交")},
                       {QStringLiteral("TypeID"), kTypeId},
                       {QStringLiteral("PostData"), postData}};
}

}  // namespace testsupport::registration
