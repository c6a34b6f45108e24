// The tool windows' rules without a window: the screenshot selection in every drag direction and its threshold,
// where the tool bar goes, the viewer's size and zoom, and the proposed file names.

#include "chat/tools/ChatToolRules.h"

#include <gtest/gtest.h>

using namespace chat::tools;
using namespace Qt::StringLiterals;

struct DragCase {
    const char* name;
    QPoint start, end;
    QRect expected;
    bool selects;
};

class SnapRectTest : public testing::TestWithParam<DragCase> {};

TEST_P(SnapRectTest, EveryDirectionSelectsTheSameRectangle)
{
    const DragCase& c = GetParam();
    const QRect r = snapRect(c.start, c.end);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(isSnapSelection(r), c.selects);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SnapRectTest,
    testing::Values(DragCase{"DownRight", {100, 50}, {299, 149}, QRect(100, 50, 200, 100), true},
                    DragCase{"UpLeft", {299, 149}, {100, 50}, QRect(100, 50, 200, 100), true},
                    // The two directions that once gave a rectangle of negative size.
                    DragCase{"UpRight", {100, 149}, {299, 50}, QRect(100, 50, 200, 100), true},
                    DragCase{"DownLeft", {299, 50}, {100, 149}, QRect(100, 50, 200, 100), true},
                    DragCase{"Click", {40, 40}, {40, 40}, QRect(40, 40, 1, 1), false},
                    DragCase{"FourWide", {40, 40}, {43, 140}, QRect(40, 40, 4, 101), false},
                    DragCase{"FourHigh", {40, 140}, {140, 137}, QRect(40, 137, 101, 4), false},
                    DragCase{"FiveBoth", {44, 44}, {40, 40}, QRect(40, 40, 5, 5), true},
                    DragCase{"FromTheCorner", {0, 0}, {10, 10}, QRect(1, 1, 10, 10), true}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST(ToolBarPosition, BelowAboveOrInsideAndNeverLeftOfTheWindow)
{
    const QRect work(0, 0, 1920, 1040);
    const QSize bar(360, 32);
    // Room below: 3 pixels under the selection, right edges aligned.
    EXPECT_EQ(toolBarPosition(QRect(500, 100, 400, 300), bar, work), QPoint(540, 403));
    // Near the work area's bottom: above it.
    EXPECT_EQ(toolBarPosition(QRect(500, 700, 400, 320), bar, work), QPoint(540, 700 - 32 - 3));
    // Exactly height + 10 below is not enough room.
    EXPECT_EQ(toolBarPosition(QRect(500, 600, 400, 398), bar, work), QPoint(540, 600 - 35));
    // Filling the screen: inside, at its bottom edge.
    EXPECT_EQ(toolBarPosition(QRect(0, 0, 1920, 1080), bar, work), QPoint(1560, 1080 - 32 - 3));
    // A selection narrower than the bar at the left edge: the bar starts at 0.
    EXPECT_EQ(toolBarPosition(QRect(10, 100, 200, 100), bar, work), QPoint(0, 203));
}

TEST(ViewerSize, FromThePictureAndTheWorkArea)
{
    const QSize work(1920, 1080);
    // Small pictures get the minimum window and are shown at 100 %.
    EXPECT_EQ(viewerWindowSize(QSize(100, 80), work, 30), QSize(500, 360));
    EXPECT_EQ(viewerZoom(QSize(100, 80), QSize(498, 288)), ViewerZoom::Actual);
    // A middle picture: picture + 30, the header on top of the height.
    EXPECT_EQ(viewerWindowSize(QSize(800, 600), work, 30), QSize(830, 660));
    // Larger than 80 % of the work area both ways: 80 % of it, and fitted.
    EXPECT_EQ(viewerWindowSize(QSize(4000, 3000), work, 30), QSize(1536, 864));
    EXPECT_EQ(viewerZoom(QSize(4000, 3000), QSize(1534, 792)), ViewerZoom::Fit);
    // Larger one way only: the zoom stays.
    EXPECT_EQ(viewerWindowSize(QSize(3000, 200), work, 30), QSize(1536, 360));
    EXPECT_EQ(viewerZoom(QSize(3000, 200), QSize(1534, 288)), ViewerZoom::Unchanged);
    // Rounded to the nearest pixel.
    EXPECT_EQ(viewerWindowSize(QSize(2000, 2000), QSize(1366, 767), 30), QSize(1093, 614));
}

TEST(ProposedNames, FileNamePartOrTimeStamp)
{
    const QDateTime now(QDate(2024, 12, 10), QTime(22, 51, 7));
    EXPECT_EQ(timeStampedPictureName(now), u"241210225107.jpg");
    EXPECT_EQ(proposedPictureName(QString(), now), u"241210225107.jpg");
    EXPECT_EQ(proposedPictureName(u"   "_s, now), u"241210225107.jpg");
    EXPECT_EQ(proposedPictureName(u"刹车片.png"_s, now), u"刹车片.png");
    // Only the name part of a name from the server is proposed.
    EXPECT_EQ(proposedPictureName(u"../../etc/cron.d/x.jpg"_s, now), u"x.jpg");
    EXPECT_EQ(proposedPictureName(u"C:\\Users\\a\\photo.bmp"_s, now), u"photo.bmp");
    EXPECT_EQ(proposedPictureName(u"/tmp/.."_s, now), u"241210225107.jpg");
    EXPECT_EQ(pictureSaveFilter(u"photo.bmp"_s), u"图片格式 (*.bmp)");
    EXPECT_EQ(pictureSaveFilter(u"photo"_s), u"图片格式 (*.jpg)");
}
