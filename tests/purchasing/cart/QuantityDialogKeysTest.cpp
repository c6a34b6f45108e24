// The quantity dialog "采购配件确认" by keys: Escape leaves it by the way out of the page it is on.

#include "platform/core/Money.h"
#include "purchasing/cart/uPurchaseNumSet.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct EscapeCase {
    const char* name;
    bool fromCart;        // opened from the cart: "确定" closes at once, there is no confirmation page
    bool confirmFirst;    // "确定" pressed by Enter before Escape
    int result;           // 1 is what the callers take; "取消" ends with another
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuantityDialogEscape : public ::testing::TestWithParam<EscapeCase> {
protected:
    void SetUp() override { ASSERT_TRUE(client.login()); }
    testsupport::ScriptedClient client;
};

}  // namespace

TEST_P(QuantityDialogEscape, EscapeLeavesByThePagesWayOut)
{
    const EscapeCase& c = GetParam();
    TFrmPurchaseNumSet dialog(client.context);
    forms::PurchaseNumSetInput in;
    in.pNum = u"2"_s;
    in.pPrice = *Money::parse(u"45.5");
    in.partName = u"前刹车片"_s;
    in.priceText = u"45.5"_s;
    in.IsSC = c.fromCart;
    dialog.setInput(in);

    QStringList seen;
    testsupport::whenModalShown([&](QWidget*) {
        // Shown is not yet active: the keys go to the focus of the active window.
        if (!testsupport::showActive(&dialog))
            seen << u"never active"_s;
        seen << testsupport::controlName(QApplication::focusWidget());
        if (c.confirmFirst) {
            dialog.btnOK->setFocus();
            testsupport::pressOnFocus(Qt::Key_Return);
            seen << QString::number(dialog.pages->currentIndex());
            if (dialog.pages->currentIndex() == 1)
                testsupport::saveScreenshot(&dialog, u"purchase_num_set_escape_on_confirmation"_s);
        }
        if (dialog.isVisible())
            testsupport::pressOnFocus(Qt::Key_Escape);
        if (dialog.isVisible()) {
            seen << u"still open after Escape"_s;
            dialog.done(-1);
        }
    });
    const int result = dialog.exec();

    EXPECT_EQ(seen.value(0), u"cxspndtNum"_s) << "the quantity has the focus as the dialog opens";
    EXPECT_FALSE(seen.contains(u"still open after Escape"_s)) << seen.join(u" / "_s).toStdString();
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(dialog.result().IsOpenShopCart);
    if (c.confirmFirst && !c.fromCart) {
        EXPECT_EQ(seen.value(1), u"1"_s) << "Enter on 确定 shows the confirmation page";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, QuantityDialogEscape,
    ::testing::Values(EscapeCase{"QuantityPageCancels", false, false, 2},
                      EscapeCase{"QuantityPageFromTheCartCancels", true, false, 2},
                      EscapeCase{"ConfirmationPageGoesBackToPurchasing", false, true, 1}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });
