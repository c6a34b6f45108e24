// The picture layer: square canvases, picture files of every offered format, crop selection, annotations with
// undo and their merge, the faint mark.

#include "tests/support/Jpeg2000Writer.h"
#include "imaging/AnnotationView.h"
#include "imaging/CropView.h"
#include "imaging/FaintMark.h"
#include "imaging/Jpeg2000.h"
#include "imaging/PictureFile.h"
#include "imaging/SquareCanvas.h"
#include "imaging/ZoomImageView.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace imaging;

namespace {

// A picture whose every pixel tells where it is: red grows with x, green with y.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Red is x*255/(w-1) and green y*255/(h-1), so in a 40×30 picture pixel (0, 0) has red 0 and
    // green 0 while (39, 29) has both at 255; std::max(1, …) keeps a picture one pixel wide or
    // tall from dividing by zero, and blue stays 90 everywhere.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), 90));
    return img;
}

QImage filled(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// True when red, green and blue each differ by at most the tolerance; alpha is never compared, so
// a transparent pixel can still count as near.
bool near(QRgb a, QColor b, int tolerance = 12)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

}  // namespace

// ---- Square canvas ---------------------------------------------------------------------------------------------

struct SquareCase {
    const char* name;
    QSize picture;
    // The side asked of fitToSquare, which the expected side may differ from in either direction.
    int requested;
    int side;          // the canvas
    QSize content;     // the picture on it
};

class SquareCanvasTest : public ::testing::TestWithParam<SquareCase> {};

TEST_P(SquareCanvasTest, FitsCentredWithoutEnlargingPastTheRequest)
{
    const SquareCase& c = GetParam();
    // The computed side and content size are checked apart from the drawn canvas, so a case shows
    // whether the arithmetic or the drawing differs.
    EXPECT_EQ(squareSide(c.picture, c.requested), c.side);
    EXPECT_EQ(fittedSize(c.picture, c.side), c.content);
    const QImage out = fitToSquare(filled(c.picture.width(), c.picture.height(), Qt::red), c.requested);
    ASSERT_EQ(out.size(), QSize(c.side, c.side));
    // Content centred, the rest the fixed canvas colour.
    const QPoint origin((c.side - c.content.width()) / 2, (c.side - c.content.height()) / 2);
    // The content's first and last pixels must both be red; for wide_large the origin is
    // ((1000-1000)/2, (1000-500)/2) = (0, 250), so red must span rows 250 to 749.
    EXPECT_EQ(out.pixel(origin), QColor(Qt::red).rgb());
    EXPECT_EQ(out.pixel(origin + QPoint(c.content.width() - 1, c.content.height() - 1)), QColor(Qt::red).rgb());
    // Only a picture shorter than the canvas leaves bands above and below; the middle column's
    // first and last rows must then be the canvas colour.
    if (c.content.height() < c.side) {
        EXPECT_EQ(out.pixel(c.side / 2, 0), kCanvasColor.rgb());
        EXPECT_EQ(out.pixel(c.side / 2, c.side - 1), kCanvasColor.rgb());
    }
    // Only the left band is sampled; a picture as wide as the canvas has none.
    if (c.content.width() < c.side) {
        EXPECT_EQ(out.pixel(0, c.side / 2), kCanvasColor.rgb());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SquareCanvasTest,
    ::testing::Values(SquareCase{"wide_large", {2000, 1000}, 1000, 1000, {1000, 500}},
                      SquareCase{"wide_thumbnail", {2000, 1000}, 100, 100, {100, 50}},
                      SquareCase{"smaller_than_request_not_enlarged", {300, 200}, 1000, 300, {300, 200}},
                      SquareCase{"tall_smaller", {200, 300}, 1000, 300, {200, 300}},
                      SquareCase{"tiny_enlarged_to_minimum", {60, 40}, 1000, 100, {100, 67}},
                      SquareCase{"tiny_thumbnail", {60, 40}, 100, 100, {100, 67}},
                      SquareCase{"one_side_reaches_request", {1000, 10}, 1000, 1000, {1000, 10}},
                      SquareCase{"single_pixel_line", {3000, 1}, 100, 100, {100, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SquareCanvas, NullPictureGivesNullCanvas)
{
    // A null picture gives a null image, not an empty canvas of the canvas colour.
    EXPECT_TRUE(fitToSquare(QImage(), 1000).isNull());
}

// ---- Picture files ------------------------------------------------------------------------------------------

TEST(PictureFile, ReadsEveryOfferedFormatByContent)
{
    // QTemporaryDir deletes its folder and the files written below when the test ends.
    QTemporaryDir dir;
    const QImage source = gradient(40, 30);
    struct Written {
        const char* format;
        QString name;
        int tolerance;
    };
    // Misleading extensions on purpose: a picture is recognised by what it is.
    const Written files[] = {{"png", u"a.jpg"_qs, 0}, {"bmp", u"b.png"_qs, 0}, {"jpg", u"c.bmp"_qs, 24}};
    // Each file is saved in one format under another format's extension; PNG and BMP must match
    // the corner pixel exactly, JPEG within 24 because it is lossy.
    for (const Written& w : files) {
        const QString path = dir.filePath(w.name);
        ASSERT_TRUE(source.save(path, w.format)) << w.format;
        const QImage read = loadPicture(path);
        ASSERT_EQ(read.size(), source.size()) << w.format;
        // (39, 29) is the last pixel, with red and green both at 255.
        EXPECT_TRUE(near(read.pixel(39, 29), QColor(source.pixel(39, 29)), w.tolerance)) << w.format;
    }
    // Qt writes no GIF: a one-pixel red GIF made by hand.
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                              "!\xf9\x04\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02" "D\x01\x00;";
    // sizeof gif - 1 leaves out the literal's closing NUL so only the file's bytes reach the byte
    // overload of loadPicture.
    const QImage fromGif = loadPicture(QByteArray(gif, sizeof gif - 1));
    ASSERT_EQ(fromGif.size(), QSize(1, 1));
    EXPECT_EQ(fromGif.pixel(0, 0), QColor(Qt::red).rgb());
    // The helper writes both forms, named .j2k and .jp2, and each must read back pixel for pixel
    // at three points.
    for (const bool codestream : {false, true}) {
        const QString path = dir.filePath(codestream ? u"e.j2k"_qs : u"e.jp2"_qs);
        ASSERT_TRUE(testsupport::writeJpeg2000(source, path, codestream));
        const QImage read = loadPicture(path);
        ASSERT_EQ(read.size(), source.size()) << codestream;
        for (const QPoint p : {QPoint(0, 0), QPoint(17, 11), QPoint(39, 29)})
            EXPECT_EQ(read.pixel(p), source.pixel(p)) << "lossless JPEG 2000 at " << p.x() << "," << p.y();
    }
}

TEST(PictureFile, BrokenAndForeignFilesGiveNoPicture)
{
    QTemporaryDir dir;
    const QString jp2 = dir.filePath(u"x.jp2"_qs);
    ASSERT_TRUE(testsupport::writeJpeg2000(gradient(32, 32), jp2));
    QFile f(jp2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    // A JPEG 2000 file cut to a third, or to its first 12 bytes, must give a null image rather
    // than a partial picture.
    EXPECT_TRUE(decodeJpeg2000(whole.left(whole.size() / 3)).isNull());
    EXPECT_TRUE(decodeJpeg2000(whole.left(12)).isNull());
    // Text bytes, a missing file and an empty path all give a null image.
    EXPECT_TRUE(loadPicture(QByteArray("just some text, not a picture")).isNull());
    EXPECT_TRUE(loadPicture(dir.filePath(u"missing.png"_qs)).isNull());
    EXPECT_TRUE(loadPicture(QString()).isNull());
}

TEST(PictureFile, JpegWrittenWithTransparencyOnWhite)
{
    QTemporaryDir dir;
    // A fully transparent ARGB picture: after writeJpeg and reading it back, its centre must be
    // within 3 of white.
    QImage clear(20, 20, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString path = dir.filePath(u"w.jpg"_qs);
    ASSERT_TRUE(writeJpeg(clear, path));
    const QImage read = loadPicture(path);
    ASSERT_EQ(read.size(), QSize(20, 20));
    EXPECT_TRUE(near(read.pixel(10, 10), Qt::white, 3));
    // Writing a null image or into a folder that does not exist returns false.
    EXPECT_FALSE(writeJpeg(QImage(), path));
    EXPECT_FALSE(writeJpeg(clear, dir.filePath(u"no/such/folder/w.jpg"_qs)));
}

// ---- Crop view ---------------------------------------------------------------------------------------------

TEST(CropView, MouseSelectionCropsInPicturePixels)
{
    CropView view;
    view.resize(400, 300);
    view.show();
    // An 800×600 picture in a 400×300 view, which the assertion two lines below expects at scale
    // 0.5 within 0.02.
    view.setPicture(gradient(800, 600));  // shown at half size
    // The scale is read and scene points are mapped only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_NEAR(view.transform().m11(), 0.5, 0.02);
    // The drag is given in scene coordinates (100,100) to (300,200), which are picture pixels, so
    // the selection is expected as 200×100 picture pixels, not the roughly 100×50 view pixels
    // dragged; the tolerances allow for rounding at half size.
    const QPoint from = view.mapFromScene(QPointF(100, 100));
    const QPoint to = view.mapFromScene(QPointF(300, 200));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    ASSERT_TRUE(view.hasSelection());
    EXPECT_NEAR(view.selection().left(), 100, 2);
    EXPECT_NEAR(view.selection().width(), 200, 4);
    EXPECT_NEAR(view.selection().height(), 100, 4);
    const QImage cut = view.cropped();
    EXPECT_EQ(cut.size(), view.selection().size());
    // The crop's first pixel equals the picture's pixel at the selection's top-left, so the cut is
    // taken in picture coordinates.
    EXPECT_EQ(cut.pixel(0, 0), view.picture().pixel(view.selection().topLeft()));

    // A selection dragged past the picture stays within it; a click selects nothing.
    view.setSelection(QRect(700, 500, 500, 500));
    // The selection is clipped to the 800×600 picture: 700+500 ends at 800 and 500+500 at 600,
    // leaving 100×100.
    EXPECT_EQ(view.selection(), QRect(700, 500, 100, 100));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, from);
    EXPECT_FALSE(view.hasSelection());
    // With nothing selected, cropped returns the whole picture.
    EXPECT_EQ(view.cropped().size(), QSize(800, 600));
}

// ---- Annotations ------------------------------------------------------------------------------------------

TEST(AnnotationView, DrawnBoxIsMergedAntialiasedAndToolFallsBack)
{
    AnnotationView view;
    view.resize(500, 500);
    view.show();
    view.setPicture(filled(400, 400, Qt::white));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setColor(Qt::red);
    view.setTool(Tool::Rectangle);
    const QPoint a = view.mapFromScene(QPointF(50, 60));
    const QPoint b = view.mapFromScene(QPointF(250, 160));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, a);
    QTest::mouseMove(view.viewport(), b);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, b);
    // After one drawn shape the tool falls back to None.
    EXPECT_EQ(view.tool(), Tool::None);
    ASSERT_EQ(view.annotations().size(), 1);
    const QRectF box = view.annotations().first().rect;
    EXPECT_NEAR(box.left(), 50, 2);
    EXPECT_NEAR(box.width(), 200, 3);

    const QImage merged = view.merged();
    ASSERT_EQ(merged.size(), QSize(400, 400));
    // The middle of the box's top edge is red within 40, leaving room for antialiased blending.
    EXPECT_TRUE(near(merged.pixel(qRound(box.center().x()), qRound(box.top())), Qt::red, 40));
    // (150, 110) is the centre of the box spanning 50..250 by 60..160.
    EXPECT_EQ(merged.pixel(150, 110), QColor(Qt::white).rgb());  // an outline, not a filled box
    // The view's own picture is untouched until the objects are baked in.
    EXPECT_EQ(view.picture().pixel(qRound(box.center().x()), qRound(box.top())), QColor(Qt::white).rgb());

    // A click without a drag draws nothing.
    view.setTool(Tool::Ellipse);
    // A click without movement adds nothing, yet the tool still falls back to None.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, b);
    EXPECT_EQ(view.annotations().size(), 1);
    EXPECT_EQ(view.tool(), Tool::None);
}

TEST(AnnotationView, UndoWalksBackOneObjectAtATimeAndStopsAtTheOldest)
{
    AnnotationView view;
    view.setPicture(filled(200, 200, Qt::white));
    for (int i = 0; i < 3; ++i)
        view.addAnnotation({Tool::Rectangle, QRectF(10 + 20 * i, 10, 15, 15), {}, Qt::blue, 2, {}, 16});
    EXPECT_EQ(view.annotations().size(), 3);
    // The fourth undo, with no objects left, still returns true and leaves 0.
    const int expected[] = {2, 1, 0, 0};
    for (int left : expected) {
        EXPECT_TRUE(view.undo());
        EXPECT_EQ(view.annotations().size(), left);
    }
    // A new object starts the walk again from the newest step.
    view.addAnnotation({Tool::Ellipse, QRectF(100, 100, 40, 20), {}, Qt::green, 2, {}, 16});
    // Adding an object sets the undo position back to 0.
    EXPECT_EQ(view.undoPosition(), 0);
    EXPECT_TRUE(view.undo());
    EXPECT_EQ(view.annotations().size(), 0);

    AnnotationView fresh;
    fresh.setPicture(filled(10, 10, Qt::white));
    // A view that has never had an object returns false from undo.
    EXPECT_FALSE(fresh.undo());
}

TEST(AnnotationView, TextAndShapesAreBakedOnceIntoThePicture)
{
    AnnotationView view;
    view.setPicture(filled(300, 200, Qt::white));
    view.addAnnotation({Tool::Text, QRectF(20, 20, 0, 0), {}, Qt::black, 2, u"刹车片"_qs, 30});
    view.addAnnotation({Tool::Arrow, {}, QLineF(10, 150, 290, 150), Qt::blue, 4, {}, 16});
    view.addAnnotation({Tool::Ellipse, QRectF(150, 40, 100, 60), {}, Qt::red, 3, {}, 16});
    const QImage merged = view.merged();
    int dark = 0;
    // Pixels darker than gray 100 in the region 20..129 by 20..69 are counted; more than 40 show
    // that the text was drawn.
    for (int y = 20; y < 70; ++y)
        for (int x = 20; x < 130; ++x)
            dark += qGray(merged.pixel(x, y)) < 100;
    EXPECT_GT(dark, 40) << "the text is in the merged picture";
    // (150, 150) lies on the arrow's shaft from (10,150) to (290,150).
    EXPECT_TRUE(near(merged.pixel(150, 150), Qt::blue, 30));
    // The arrow's head points at its end: wider than the shaft near the tip, nothing of it at the tail.
    EXPECT_TRUE(near(merged.pixel(278, 154), Qt::blue, 60)) << "the head";
    EXPECT_TRUE(near(merged.pixel(150, 155), Qt::white, 10)) << "the shaft keeps the pen's width";
    EXPECT_TRUE(near(merged.pixel(22, 154), Qt::white, 10)) << "no head at the tail";
    // (200, 40) is the top of the ellipse spanning 150..250 by 40..100.
    EXPECT_TRUE(near(merged.pixel(200, 40), Qt::red, 60));

    // Baking draws the objects into the picture and clears both the objects and the undo steps, so
    // merging again gives the same image.
    view.bakeAnnotations();
    EXPECT_TRUE(view.annotations().isEmpty());
    EXPECT_EQ(view.undoSteps(), 0);
    EXPECT_EQ(view.picture(), merged);
    EXPECT_EQ(view.merged(), merged) << "a second merge draws nothing twice";
}

// ---- Viewer and mark -------------------------------------------------------------------------------------

TEST(ZoomImageView, FitsOnShowAndZoomsWithinLimits)
{
    ZoomImageView view;
    view.resize(300, 300);
    view.setPicture(gradient(1000, 500));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The picture is set before show and fitted on show: 1000×500 in a 300-pixel view gives a zoom
    // near 300/1000, below 0.31.
    EXPECT_LT(view.zoom(), 0.31);
    // Zoom is clamped to 8.0 above, and the call after fitToView shows it clamped to 0.05 below.
    view.zoomBy(1000);
    EXPECT_DOUBLE_EQ(view.zoom(), 8.0);
    view.fitToView();
    view.zoomBy(0.0001);
    EXPECT_DOUBLE_EQ(view.zoom(), 0.05);
}

TEST(FaintMark, IsFaintWhiteAndCentredOnce)
{
    const QImage mark = faintMark();
    ASSERT_EQ(mark.size(), QSize(kMarkWidth, kMarkHeight));
    // The strongest alpha anywhere in the mark must be above 0 and at most kMarkMaxAlpha.
    int maxAlpha = 0;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x)
            maxAlpha = std::max(maxAlpha, qAlpha(mark.pixel(x, y)));
    EXPECT_GT(maxAlpha, 0);
    EXPECT_LE(maxAlpha, kMarkMaxAlpha);

    // The odd width makes the centring divide by 2.0 and round.
    const QImage black = filled(401, 300, Qt::black);
    const QImage once = withCentredMark(black);
    // The bars sit left and right of the centre; outside the mark's box nothing changed.
    const int left = qRound((401 - kMarkWidth) / 2.0), top = qRound((300 - kMarkHeight) / 2.0);
    // A pixel inside the mark's box on black must turn grey between 60 and 120.
    EXPECT_GT(qGray(once.pixel(left + 5, top + 12)), 60);
    EXPECT_LT(qGray(once.pixel(left + 5, top + 12)), 120);
    // One pixel left of the box and one below it stay pure black.
    EXPECT_EQ(once.pixel(left - 1, top + 12), QColor(Qt::black).rgb());
    EXPECT_EQ(once.pixel(left + 5, top + kMarkHeight + 1), QColor(Qt::black).rgb());
}
