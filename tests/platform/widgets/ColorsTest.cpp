/*
 * Checks that ui::bgrColor takes red from the lowest byte, green from the next and blue from the
 * third, so 0x00F0CAA6 gives red 0xA6, green 0xCA and blue 0xF0.
 */
#include "platform/widgets/Colors.h"

#include <gtest/gtest.h>

TEST(Colors, DollarNumbersAreBlueGreenRed)
{
    struct Case {
        std::uint32_t bgr;
        int r, g, b;
    };
    const Case cases[] = {
        {0x000000FF, 255, 0, 0},     // clRed
        {0x00FF0000, 0, 0, 255},     // clBlue
        {0x0000FF00, 0, 255, 0},     // clLime
        {0x00F0CAA6, 0xA6, 0xCA, 0xF0},
    };
    for (const auto& c : cases) {
        const QColor col = ui::bgrColor(c.bgr);
        EXPECT_EQ(col.red(), c.r);
        EXPECT_EQ(col.green(), c.g);
        EXPECT_EQ(col.blue(), c.b);
    }
}
