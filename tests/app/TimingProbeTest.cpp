// The program's timing probe: off unless ORVANE_TIMING_PROBE=1, and a moment told once, after the first paint of
// the widget it waits for.
#include "app/TimingProbe.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScopedEnv.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(TimingProbe, IsOnOnlyWhenTheEnvironmentSaysOne)
{
    for (const auto& [value, on] : {std::pair{"1", true}, std::pair{"0", false}, std::pair{"", false}}) {
        testsupport::ScopedEnv env("ORVANE_TIMING_PROBE", value);
        EXPECT_EQ(app::probe::enabled(), on) << value;
    }
}

TEST(TimingProbe, TellsItsMomentOnceAfterTheFirstPaintOfTheWidgetItWaitsFor)
{
    QWidget window;
    window.resize(200, 100);
    auto* other = new QLabel(QStringLiteral("其他"), &window);
    other->move(0, 0);
    auto* awaited = new QLabel(QStringLiteral("等待"), &window);
    awaited->move(0, 50);
    int told = 0;
    app::probe::afterPaint(&window, [awaited](QWidget* w) { return w == awaited; }, [&] { ++told; });
    // Nothing is told before the widget was painted.
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(testsupport::waitFor([&] { return told > 0; })) << "the moment was never told";
    awaited->setText(QStringLiteral("再画一次"));
    awaited->repaint();
    other->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
}
