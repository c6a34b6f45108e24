// Each origin of the car-model library shows its own flag: the American stripes and starred canton and the
// British union flag read as themselves, not as a blue-white-red tricolour. A strip of all fourteen is saved.

#include "enquiry/LibraryWidgets.h"
#include "tests/support/DialogDriver.h"

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

struct FlagSpot {
    const char16_t* origin;
    QPoint at;
    QColor colour;
};

int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(OwnOriginFlags, TheAmericanAndBritishFlagsAreTheirOwn)
{
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor usRed(0xB2, 0x22, 0x34), usBlue(0x3C, 0x3B, 0x6E);
    const QColor ukRed(0xC8, 0x10, 0x2E), ukBlue(0x01, 0x21, 0x69);
    const FlagSpot spots[] = {
        // Stripes on the fly, red at the top and the bottom, white between; the blue canton at the hoist.
        {u"美国", {36, 1}, usRed},   {u"美国", {36, 3}, white}, {u"美国", {36, 24}, usRed},
        {u"美国", {4, 4}, usBlue},   {u"美国", {4, 20}, usRed},
        // The red cross on its white border, the blue field between the arms and the saltire.
        {u"英国", {20, 13}, ukRed}, {u"英国", {20, 3}, ukRed},  {u"英国", {6, 13}, ukRed},
        {u"英国", {16, 4}, white},  {u"英国", {12, 4}, ukBlue}, {u"英国", {28, 24}, ukBlue},
    };
    for (const FlagSpot& s : spots) {
        const QImage flag = libraryart::originSmall(QString::fromUtf16(s.origin)).toImage();
        const QColor got = flag.pixelColor(s.at);
        EXPECT_LT(colourDistance(got, s.colour), 90)
            << QString::fromUtf16(s.origin).toStdString() << " at " << s.at.x() << "," << s.at.y() << ": "
            << got.name().toStdString();
    }
    // No two origins share a flag.
    const QStringList origins{u"中国"_s,   u"韩国"_s, u"日本"_s, u"马来西亚"_s, u"澳大利亚"_s, u"美国"_s, u"英国"_s,
                              u"西班牙"_s, u"法国"_s, u"荷兰"_s, u"德国"_s,     u"捷克"_s,     u"瑞典"_s, u"意大利"_s};
    for (int i = 0; i < origins.size(); ++i)
        for (int j = i + 1; j < origins.size(); ++j)
            EXPECT_NE(libraryart::originSmall(origins[i]).toImage(), libraryart::originSmall(origins[j]).toImage())
                << origins[i].toStdString() << " / " << origins[j].toStdString();

    // Two rows of seven, drawn three times as large.
    QImage strip(7 * 44 + 4, 2 * 30 + 4, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    {
        QPainter p(&strip);
        for (int i = 0; i < origins.size(); ++i)
            p.drawPixmap(2 + (i % 7) * 44, 2 + (i / 7) * 30, libraryart::originSmall(origins[i]));
    }
    QLabel shown;
    shown.setPixmap(QPixmap::fromImage(strip.scaled(strip.size() * 3)));
    shown.resize(shown.sizeHint());
    EXPECT_TRUE(testsupport::saveScreenshot(&shown, u"origin_flags_all"_s));
}

}  // namespace
