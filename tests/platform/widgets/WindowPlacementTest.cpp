// The rules every window follows: a dialog's title bar has no minimise or maximise button, a message box is wide
// enough for its title, and a window is kept on the screen it opens on.

#include "platform/widgets/UiServices.h"
#include "platform/widgets/WindowPlacement.h"
#include "tests/support/DialogDriver.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(TitleBar, DialogsOfferNoMinimiseNorMaximiseAndSayWhetherTheyClose)
{
    for (ui::TitleBarButtons buttons : {ui::TitleBarButtons::None, ui::TitleBarButtons::Close}) {
        QDialog d;
        ui::setTitleBarButtons(&d, buttons);
        const Qt::WindowFlags f = d.windowFlags();
        EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(f & Qt::WindowTitleHint);
        EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), buttons == ui::TitleBarButtons::Close);
    }
}

TEST(TitleBar, AMessageBoxIsWideEnoughForTheProgramsTitle)
{
    // The program's own services: no fake is installed in this test.
    int width = 0;
    int needed = 0;
    testsupport::whenModalShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box) {
            width = box->width();
            needed = ui::titleWidth(box->windowTitle(), box);
            EXPECT_TRUE(testsupport::saveScreenshot(box, QStringLiteral("message_box_title")));
            box->done(0);
        }
    });
    ui::services().messageDlg(QStringLiteral("好"));
    EXPECT_GE(width, needed);
    EXPECT_GT(needed, 200);
}

TEST(Placement, AWindowIsMovedAndShrunkOntoItsScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(ui::keptInside(QRect(area.right() - 50, area.bottom() - 20, 200, 100), area),
              QRect(area.right() - 199, area.bottom() - 99, 200, 100));
    EXPECT_EQ(ui::keptInside(QRect(-300, -10, 100, 100), area).topLeft(), area.topLeft());
    EXPECT_EQ(ui::keptInside(QRect(0, 0, area.width() + 300, 10), area).width(), area.width());

    QWidget tall;
    tall.resize(area.width() / 2, area.height() + 400);
    tall.move(area.left() + 10, area.top() + 300);
    tall.show();  // its frame is known once shown
    ui::fitOnScreen(&tall, area.center());
    EXPECT_TRUE(area.contains(tall.frameGeometry()))
        << tall.frameGeometry().x() << "," << tall.frameGeometry().y() << " " << tall.frameGeometry().width() << "x"
        << tall.frameGeometry().height() << " in " << area.width() << "x" << area.height();
}

}  // namespace
