// The screenshot tool's overlay, shown through the program's own UI services (which fit ordinary dialogs into the
// screen's available area), lies over the whole desktop: the strips under a panel or a task bar can be captured.

#include "chat/tools/kqChat.CutPicFrmRZ.h"
#include "platform/widgets/UiServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ScreenshotOverlayPlace, CoversTheWholeVirtualDesktopNotOnlyTheAvailableArea)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const QRect desktop = primary->virtualGeometry();

    chat::tools::TfrmCutPicRZ tool(ui::services());
    tool.setDesktopSource([desktop] {
        QImage image(desktop.size(), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    });
    QRect shown;
    bool visible = false;
    // The real services run the overlay's modal loop; the look is taken inside it, then the capture is left.
    QTimer::singleShot(0, &tool, [&] {
        shown = tool.geometry();
        visible = tool.isVisible();
        tool.reject();
    });
    EXPECT_FALSE(tool.SnapScreen());

    EXPECT_TRUE(visible);
    EXPECT_EQ(shown, desktop) << "over every screen whole, not shrunk to fit a framed window into the work area";
    EXPECT_EQ(shown.size(), desktop.size());
}

}  // namespace
