// The cart and its checkout by keyboard alone, against the server's demo workshop.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/cart/uShopCart.h"
#include "server/areas/DemoIds.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::pressOnFocus;
using testsupport::tabTo;

namespace {

// Fixed row id of the address that SetUp inserts, so the same row is added in every test.
const QString kCartKeysAddress = u"5C0F0000-0000-4000-8000-000000000001"_s;

// Each test gets a fresh logged-in client on a demo server, with the purchasing forms registered
// and one address for the demo workshop in 天河区 of 广州市.
class CartByKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerPurchasingForms(client.registry);
        const QString corp = server::demo::kWorkshop;
        // The city is looked up first because the district query is narrowed by its parent id; a
        // 天河区 under another city would not match.
        const QString city =
            client.srv.scalar(u"SELECT DocEntry FROM District WHERE name = '广州市' AND Level = 2"_s).toString();
        district = client.srv
                       .scalar(u"SELECT DocEntry FROM District WHERE name = '天河区' AND Level = 3 AND parentid = ?"_s,
                               {city})
                       .toString();
        // The province is the city's parent; province, city and district go into District2,
        // District3 and District4 in that order, and the district is kept so the orders can be
        // checked against it.
        const QString province =
            client.srv.scalar(u"SELECT parentid FROM District WHERE DocEntry = ?"_s, {city}).toString();
        client.srv.exec(u"INSERT INTO BCPL4 (DatarowID, DocEntry, District2, District3, District4, StrAddr, Linkman, "
                        u"AreaCode, LinkTel, ExtsNum, LinkPhone, isdef, CorpID, Status, creMan) VALUES (?, ?, ?, ?, ?, "
                        u"'黄埔大道西100号', '陈志明', '020', '38880000', '', '13800138000', 1, ?, '', '')"_s,
                        {kCartKeysAddress, corp, province, city, district, corp});
    }
    testsupport::LoggedInClient client;
    QString district;
};

}  // namespace

TEST_F(CartByKeys, TheCartIsCheckedOutByKeysAlone)
{
    TFrmShopCart form(client.context);
    ASSERT_TRUE(testsupport::showActive(&form));
    form.refreshCart();
    // The demo cart's total as the label shows it; if it differs, the cart that gets checked out
    // is not the one the rest of the test expects.
    ASSERT_EQ(form.lblTotalM->text(), u"722"_s);
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&form));

    ASSERT_TRUE(tabTo(form.btnPch));
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(form.pages->currentIndex(), TFrmShopCart::pgOrder) << client.ui.texts().join(u'|').toStdString();
    // The address table lets Tab go on; its edit button and the radio buttons made for this order come where
    // they stand.
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&form));

    // The settlement and the logistics chosen with Space, each on the first of its kind.
    QAbstractButton* online = form.settlementGroup->buttons().value(0);
    // value(0) gives nullptr on an empty group, so this assert guards the uses of the button
    // below.
    ASSERT_NE(online, nullptr);
    ASSERT_TRUE(tabTo(online));
    pressOnFocus(Qt::Key_Space);
    ASSERT_TRUE(online->isChecked());
    ASSERT_GE(form.logisticsGroup->buttons().size(), 2);
    // The radio buttons made for the settlement show once the key's handling is over.
    ASSERT_TRUE(testsupport::waitFor([&] { return form.logisticsGroup->buttons().value(0)->isVisible(); }));
    ASSERT_TRUE(tabTo(form.logisticsGroup->buttons().value(0)));
    pressOnFocus(Qt::Key_Space);
    // The logistics choice is read back rather than assumed, and its text is then compared with
    // every stored order.
    QAbstractButton* logistics = form.logisticsGroup->checkedButton();
    ASSERT_NE(logistics, nullptr);
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&form));
    EXPECT_TRUE(testsupport::saveScreenshot(&form, u"keys-cart-order"_s));

    // "提交" by Enter; the unused balance is declined and the split into orders taken note of.
    client.ui.answer = [](const ui::Message& m) {
        // The balance question is answered No, so no balance is deducted; any other message is
        // answered Yes if it offers Yes, otherwise Ok, which accepts the note about the split into
        // orders.
        return m.text == u"您有未使用的账户余额，是否使用余额抵扣？" ? ui::No : (m.buttons & ui::Yes ? ui::Yes : ui::Ok);
    };
    ASSERT_TRUE(tabTo(form.btnSend));
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(form.pages->currentIndex(), TFrmShopCart::pgSuccess) << client.ui.texts().join(u'|').toStdString();
    ASSERT_TRUE(tabTo(form.btnOK));
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(form.result(), forms::IShopCartForm::kCheckedOut);

    const QString corp = server::demo::kWorkshop;
    // At least one order must exist, or the zero-count check below would pass with nothing to
    // check.
    EXPECT_GE(client.srv.count(u"OPOR"_s, u"CorpGUID = ? AND TempID <> ''"_s, {corp}), 1);
    // Zero rows that differ means every order with a TempID has 在线支付 and the logistics text picked
    // by Space.
    EXPECT_EQ(client.srv.count(u"OPOR"_s, u"CorpGUID = ? AND TempID <> '' AND (Settlment <> '在线支付' OR Logistics <> ?)"_s,
                               {corp, logistics->text()}),
              0)
        << "every order has the settlement and the logistics chosen by keys";
    // Equal counts mean every order with a TempID carries the 天河区 district inserted in SetUp.
    EXPECT_EQ(client.srv.count(u"OPOR"_s, u"CorpGUID = ? AND TempID <> '' AND District4 = ?"_s, {corp, district}),
              client.srv.count(u"OPOR"_s, u"CorpGUID = ? AND TempID <> ''"_s, {corp}));
}

// Escape is the shown page's own way out, as the title bar's close: the order page asks first, the cart closes.
TEST_F(CartByKeys, EscapeLeavesByThePagesOwnWayOut)
{
    TFrmShopCart form(client.context);
    ASSERT_TRUE(testsupport::showActive(&form));
    form.refreshCart();
    ASSERT_TRUE(tabTo(form.btnPch));
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(form.pages->currentIndex(), TFrmShopCart::pgOrder) << client.ui.texts().join(u'|').toStdString();

    // The texts are cleared so that only the Escape prompt is checked, and No declines leaving, so
    // the form must stay on the order page.
    client.ui.clear();
    client.ui.answers = {ui::No};
    pressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(client.ui.texts(), QStringList{u"采购信息尚未提交，确定要退出本次操作吗？"_s});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pages->currentIndex(), TFrmShopCart::pgOrder);

    // btn4 pressed with Return brings back the cart page, where Escape closes the form without a
    // question and leaves kContinueShopping as the result.
    form.btn4->setFocus();
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(form.pages->currentIndex(), TFrmShopCart::pgCart);
    client.ui.clear();
    pressOnFocus(Qt::Key_Escape);
    EXPECT_TRUE(client.ui.texts().isEmpty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), forms::IShopCartForm::kContinueShopping);
}
