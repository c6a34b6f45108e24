// The orange button that orders shows where the keyboard is: focused, it is drawn otherwise than without the focus.

#include "purchasing/cart/uShopCart.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(OrderButtonFocus, TheOrderButtonIsDrawnOtherwiseWithTheFocus)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    TFrmShopCart cart(client.context);
    ASSERT_TRUE(testsupport::showActive(&cart));
    cart.btnPch->setEnabled(true);

    cart.btnClose->setFocus();
    const QImage without = cart.btnPch->grab().toImage();
    cart.btnPch->setFocus();
    ASSERT_TRUE(cart.btnPch->hasFocus());
    const QImage with = cart.btnPch->grab().toImage();
    EXPECT_NE(without, with) << "the focus of \"立即下单 >>\" cannot be seen";
    EXPECT_TRUE(testsupport::saveScreenshot(&cart, u"shop_cart_order_button_focused"_s));
}
