// The screenshot tool driven offscreen over a known desktop picture: selections in every drag direction, a drag
// too short to select, the tool bar's place, a box and a line drawn and undone, the accepted picture (the
// selection's size and pixels, also on the clipboard), saving to a file, and cancelling with Esc.

#include "chat/ChatTools.h"
#include "chat/tools/kqChat.CutPicFrmRZ.h"
#include "imaging/AnnotationView.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using chat::tools::TfrmCutPicRZ;

namespace {

// A desktop whose every pixel tells where it is: red = x, green = y (mod 256), blue 200.
QImage desktopPicture()
{
    QImage image(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 200));
    return image;
}

class ScreenshotTool : public testing::Test {
protected:
    void SetUp() override
    {
        tool.setDesktopSource(desktopPicture);
        tool.setWorkArea(QRect(0, 0, 800, 560));
        tool.setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(23, 5, 9)); });
    }
    // Runs a capture; `steps` acts on the shown tool as the user would.
    bool capture(const std::function<void(TfrmCutPicRZ&)>& steps)
    {
        ui.dialogHandler = [&](QDialog* d) {
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            steps(tool);
            return d->result();
        };
        return tool.SnapScreen();
    }
    static void drag(QWidget* w, QPoint from, QPoint to)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }

    testsupport::FakeUiServices ui;
    TfrmCutPicRZ tool{ui};
};

struct Direction {
    const char* name;
    QPoint from, to;
};

class ScreenshotDirections : public ScreenshotTool, public testing::WithParamInterface<Direction> {};

TEST_P(ScreenshotDirections, AcceptedPictureIsTheSelection)
{
    QGuiApplication::clipboard()->clear();
    QImage shown;
    const bool accepted = capture([&](TfrmCutPicRZ& t) {
        drag(&t, GetParam().from, GetParam().to);
        EXPECT_TRUE(t.FSnapFinish);
        EXPECT_EQ(t.FSnapRect, QRect(100, 50, 200, 120));
        EXPECT_TRUE(t.PnlTool->isVisible());
        t.BtnAccept->click();
    });
    ASSERT_TRUE(accepted);
    const QImage picture = tool.SnapPicStream();
    ASSERT_EQ(picture.size(), QSize(200, 120));
    // The selection's own pixels, undimmed.
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(100, 50, 200));
    EXPECT_EQ(QColor(picture.pixel(199, 119)), QColor(43, 169, 200));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(200, 120));
}

INSTANTIATE_TEST_SUITE_P(Drags, ScreenshotDirections,
                         testing::Values(Direction{"DownRight", {100, 50}, {299, 169}},
                                         Direction{"UpLeft", {299, 169}, {100, 50}},
                                         Direction{"UpRight", {100, 169}, {299, 50}},
                                         Direction{"DownLeft", {299, 50}, {100, 169}}),
                         [](const testing::TestParamInfo<Direction>& info) { return std::string(info.param.name); });

TEST_F(ScreenshotTool, ShortDragLeavesTheToolWaitingThenTheToolBarGoesAboveNearTheBottom)
{
    const bool accepted = capture([&](TfrmCutPicRZ& t) {
        drag(&t, {300, 300}, {303, 380});
        EXPECT_FALSE(t.FSnapFinish);
        EXPECT_FALSE(t.PnlTool->isVisible());
        EXPECT_FALSE(t.imgnvctSnap->isVisible());
        EXPECT_EQ(t.toolTip(), u"按住鼠标左键拖动进行截取，Esc取消截图。");
        // The user drags again, near the work area's bottom: the tool bar goes above the selection.
        drag(&t, {200, 450}, {500, 540});
        ASSERT_TRUE(t.FSnapFinish);
        EXPECT_TRUE(t.toolTip().isEmpty());
        EXPECT_EQ(t.PnlTool->geometry().bottom(), 450 - 3 - 1);
        EXPECT_EQ(t.PnlTool->geometry().right(), 500);
        // A further drag on the background changes nothing.
        drag(&t, {10, 10}, {100, 100});
        EXPECT_EQ(t.FSnapRect, QRect(200, 450, 301, 91));
        QTest::keyClick(&t, Qt::Key_Escape);
    });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(tool.SnapPicStream().isNull());
}

TEST_F(ScreenshotTool, BoxAndLineDrawnInRedWithUndo)
{
    const bool accepted = capture([&](TfrmCutPicRZ& t) {
        drag(&t, {100, 100}, {399, 299});
        EXPECT_EQ(t.CbbColor->currentData().value<QColor>(), QColor(255, 0, 0));
        EXPECT_EQ(t.Cbb1->currentText(), u"16");
        QWidget* canvas = t.imgnvctSnap->viewport();
        t.BtnPutBox->click();
        EXPECT_TRUE(t.BtnPutBox->isChecked());
        drag(canvas, {20, 20}, {120, 100});
        // One object per tool press.
        EXPECT_FALSE(t.BtnPutBox->isChecked());
        t.btnPen->click();
        drag(canvas, {150, 20}, {250, 180});
        ASSERT_EQ(t.imgnvctSnap->annotations().size(), 2);
        EXPECT_EQ(t.imgnvctSnap->annotations().first().penWidth, 3);
        EXPECT_EQ(t.imgnvctSnap->annotations().last().shape, imaging::Tool::Line);
        t.BtnUndo->click();
        ASSERT_EQ(t.imgnvctSnap->annotations().size(), 1);
        testsupport::saveScreenshot(&t, u"chat_screenshot_tool"_s);
        t.BtnAccept->click();
    });
    ASSERT_TRUE(accepted);
    const QImage picture = tool.SnapPicStream();
    ASSERT_EQ(picture.size(), QSize(300, 200));
    // The box's edge is red in the picture; the undone line left nothing.
    EXPECT_EQ(QColor(picture.pixel(70, 20)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(picture.pixel(200, 100)), QColor((100 + 200) % 256, 100 + 100, 200));
}

TEST_F(ScreenshotTool, SavingToAFileEndsWithoutAPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shot.jpg"_s);
    ui.saveFileAnswers << path;
    QGuiApplication::clipboard()->setText(u"before"_s);
    const bool accepted = capture([&](TfrmCutPicRZ& t) {
        drag(&t, {10, 10}, {89, 59});
        t.BtnSave->click();
    });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(tool.SnapPicStream().isNull());
    EXPECT_EQ(ui.fileDialogsShown, QStringList{u"保存图片为"_s});
    EXPECT_EQ(ui.texts(), QStringList{u"图片保存成功。"_s});
    EXPECT_EQ(QImage(path).size(), QSize(80, 50));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
}

TEST_F(ScreenshotTool, ACancelledSaveDialogKeepsTheCaptureOpen)
{
    const bool accepted = capture([&](TfrmCutPicRZ& t) {
        drag(&t, {10, 10}, {89, 59});
        t.BtnSave->click();
        EXPECT_TRUE(t.isVisible());
        EXPECT_TRUE(ui.messages.isEmpty());
        t.BtnCancel->click();
    });
    EXPECT_FALSE(accepted);
}

TEST(ScreenshotSeam, TakeScreenshotGivesNothingWhenCancelled)
{
    testsupport::FakeUiServices ui;
    // The default handler rejects the capture without showing it.
    EXPECT_TRUE(chat::takeScreenshot(nullptr, ui).isNull());
    EXPECT_EQ(ui.dialogsRun, QStringList{u"frmCutPicRZ"_s});
}

}  // namespace
