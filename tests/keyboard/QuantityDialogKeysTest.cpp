// The quantity dialog of a quoted part by keyboard: the fields that only show a value are passed by.

#include "enquiry/uAccessoriesEnquiry.ActionRules.h"
#include "purchasing/cart/uPurchaseNumSet.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

// As the enquiry list opens it for a new cart line ("采购配件确认") and for one already in the cart ("修改采购配件信息"):
// Tab goes from the quantity to the remark and the buttons and never stops at the part name, the price or the
// amount; a click still puts the caret into them, to copy what they show.
TEST(QuantityDialogKeys, TheFieldsThatOnlyShowAreNoTabStops)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    const std::optional<enquiryactions::CartLine> inCart = enquiryactions::CartLine{u"L1"_s, u"2"_s, u"加急"_s};
    for (const auto& line : {std::optional<enquiryactions::CartLine>(), inCart}) {
        TFrmPurchaseNumSet f(client.context);
        f.setInput(enquiryactions::cartDialogInput(line, u"前刹车片"_s, u"180.00"_s));
        SCOPED_TRACE(f.windowTitle().toStdString());
        ASSERT_TRUE(testsupport::showActive(&f));
        EXPECT_EQ(testsupport::focusName().toStdString(), "cxspndtNum");
        EXPECT_EQ(testsupport::controlNames(testsupport::walkTab(&f, f.cxspndtNum).visited).join(u" → "_s).toStdString(),
                  "cxspndtNum → mmoRemark → btnOK → btnCancel");
        EXPECT_EQ(f.edtPartName->text().toStdString(), "前刹车片");
        QTest::mouseClick(f.edtMoney, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), f.edtMoney);
        f.hide();
    }
}
