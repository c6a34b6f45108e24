// The quantity dialog's "金额小计" follows every change of the quantity's text as it is typed, a "0" that the field
// brings into range only when it is left included; the quantity read at "确定" is still the one in range.

#include "platform/core/Money.h"
#include "purchasing/cart/CartLogic.h"
#include "purchasing/cart/uPurchaseNumSet.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TypedQuantity {
    const char16_t* typed;  // keys typed over the selected quantity
    const char16_t* amount;
};

class QuantityAmount : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.login()); }

    std::unique_ptr<TFrmPurchaseNumSet> dialog()
    {
        auto d = std::make_unique<TFrmPurchaseNumSet>(client.context);
        forms::PurchaseNumSetInput in;
        in.pNum = u"2"_s;
        in.pPrice = *Money::parse(u"45.5");
        in.partName = u"前刹车片"_s;
        in.priceText = u"45.5"_s;
        in.IsSC = true;
        d->setInput(in);
        d->show();
        return d;
    }

    testsupport::ScriptedClient client;
};

TEST_F(QuantityAmount, TheAmountFollowsEachKeyOfTheQuantity)
{
    const TypedQuantity cases[] = {
        {u"0", u"0"}, {u"3", u"136.5"}, {u"12", u"546"}, {u"05", u"227.5"}, {u"100", u"4550"},
    };
    for (const TypedQuantity& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        auto d = dialog();
        EXPECT_EQ(d->edtMoney->text(), u"91"_s);
        d->cxspndtNum->selectAll();
        QTest::keyClicks(d->cxspndtNum, typed);
        EXPECT_EQ(d->cxspndtNum->text(), typed);
        EXPECT_EQ(d->edtMoney->text(), QString::fromUtf16(c.amount));
        if (typed == u"0") {
            EXPECT_TRUE(testsupport::saveScreenshot(d.get(), u"purchase_num_set_typed_zero"_s));
        }
    }
}

TEST_F(QuantityAmount, AnEmptiedQuantityKeepsTheAmountAndALeftZeroBecomesOne)
{
    auto d = dialog();
    d->cxspndtNum->selectAll();
    QTest::keyClick(d->cxspndtNum, Qt::Key_Backspace);
    EXPECT_EQ(d->edtMoney->text(), u"91"_s);
    QTest::keyClicks(d->cxspndtNum, u"0"_s);
    EXPECT_EQ(d->edtMoney->text(), u"0"_s);
    d->btnOK->click();
    EXPECT_EQ(d->result().quantity, u"1"_s);
    EXPECT_EQ(d->edtMoney->text(), u"45.5"_s);
}

}  // namespace
