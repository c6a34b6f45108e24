// The progress window around a long load: the program's own window (its caption as title, the text asking to
// wait, the bar with its percentage), and the guard that hides it again on every way out of the load.

#include "platform/widgets/ProgressGuard.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ProgressWindow, ScreenshotShowsTheCaptionAsTitleAndAsksToWait)
{
    // The program's own services: no fake is installed in this test.
    ui::UiServices& services = ui::services();
    QPointer<QProgressDialog> window;
    {
        ui::ProgressGuard progress(services, nullptr, QStringLiteral("初始化系统数据："));
        progress.step(40);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                window = p;
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("初始化系统数据："));
        EXPECT_EQ(window->labelText(), QStringLiteral("请稍候..."));
        QProgressBar* bar = window->findChild<QProgressBar*>();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->text(), QStringLiteral("40%"));
        EXPECT_TRUE(testsupport::saveScreenshot(window, QStringLiteral("progress_window")));
    }
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the guard hid the window";
}

TEST(ProgressGuard, HidesTheWindowOnEveryWayOut)
{
    testsupport::FakeUiServices fake;
    const auto load = [&](bool fails) {
        ui::ProgressGuard progress(fake, nullptr, QStringLiteral("读取单据信息："));
        progress.step(20);
        if (fails)
            throw std::runtime_error("the load failed");
        progress.step(100);
    };
    load(false);
    EXPECT_FALSE(fake.progressVisible);
    EXPECT_EQ(fake.progressCaption, QStringLiteral("读取单据信息："));
    EXPECT_EQ(fake.progressValues, (QList<int>{20, 100}));

    fake.clear();
    EXPECT_THROW(load(true), std::runtime_error);
    EXPECT_FALSE(fake.progressVisible) << "an exception does not leave the window open";
    EXPECT_EQ(fake.progressValues, QList<int>{20});
}

}  // namespace
