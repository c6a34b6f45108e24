// The cart and its checkout against the real platform server with the demo data: quoted parts of two invoice
// kinds become two purchase orders with the server's amounts, the balance deduction and a reminder for each;
// a submission whose answer is lost on its way back makes its orders once; the checks of "提交" and the
// server's refusal show their exact texts.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/cart/uShopCart.h"
#include "remote/kqPublic.Remote.Access.h"
#include "server/Faults.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "server/areas/DemoIds.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Orders the checkout made carry their submission id (TempID); the demo's own orders have none.
const QString& kDemoCorp = server::demo::kWorkshop;
const QString kAddress = u"5C0F0000-0000-4000-8000-000000000001"_s;

QString cartLine(int n)
{
    return u"5C0A0000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

class ShopCartEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerPurchasingForms(client.registry);
        const QString city = client.srv.scalar(u"SELECT DocEntry FROM District WHERE name = '广州市' AND Level = 2"_s).toString();
        district = client.srv.scalar(u"SELECT DocEntry FROM District WHERE name = '天河区' AND Level = 3 AND parentid = ?"_s,
                                     {city})
                       .toString();
        const QString province = client.srv.scalar(u"SELECT parentid FROM District WHERE DocEntry = ?"_s, {city}).toString();
        ASSERT_FALSE(district.isEmpty());
        client.srv.exec(u"INSERT INTO BCPL4 (DatarowID, DocEntry, District2, District3, District4, StrAddr, Linkman, "
                        u"AreaCode, LinkTel, ExtsNum, LinkPhone, isdef, CorpID, Status, creMan) VALUES (?, ?, ?, ?, ?, "
                        u"'黄埔大道西100号', '陈志明', '020', '38880000', '', '13800138000', 1, ?, '', '')"_s,
                        {kAddress, kDemoCorp, province, city, district, kDemoCorp});
        form = std::make_unique<TFrmShopCart>(client.context);
        form->show();
        form->refreshCart();
    }

    kq::TkqBand* lineBand(const QString& id) const
    {
        for (kq::TkqBand* b : form->grid->bands())
            if (b->CountUserData1 == u"Part" && b->UserData1 == id)
                return b;
        return nullptr;
    }
    void untick(int line)
    {
        kq::TkqBand* b = lineBand(cartLine(line));
        ASSERT_NE(b, nullptr);
        if (b->CtlCheckBtn()->Checked())
            b->CtlCheckBtn()->click();
    }
    // The settlement, then the logistics item with this caption.
    void choose(const QString& settlement, const QString& logistics)
    {
        for (QAbstractButton* b : form->settlementGroup->buttons())
            if (b->text() == settlement)
                b->click();
        for (QAbstractButton* b : form->logisticsGroup->buttons())
            if (b->text() == logistics)
                b->click();
    }
    // Answers No to the question about the unused balance, Yes to any other.
    void declineBalance()
    {
        client.ui.answer = [](const ui::Message& m) {
            return m.text == u"您有未使用的账户余额，是否使用余额抵扣？" ? ui::No : (m.buttons & ui::Yes ? ui::Yes : ui::Ok);
        };
    }
    Money stored(const QString& sql, const QVariantList& values = {})
    {
        return Money::fromUnits(client.srv.scalar(sql, values).toLongLong());
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmShopCart> form;
    QString district;
};

TEST_F(ShopCartEndToEnd, TwoInvoiceKindsBecomeTwoOrdersWithTheirAmountsAndAReminderEach)
{
    ASSERT_EQ(form->lblCount->text(), u"(4)"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"722"_s);
    form->resize(form->size());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"shop_cart"_s));

    // The part without invoice stays in the cart: an ordinary and a VAT invoice remain.
    untick(4);
    EXPECT_EQ(form->lblTotalNum->text(), u"3"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"512"_s);
    form->btnPch->click();
    ASSERT_EQ(form->pages->currentIndex(), TFrmShopCart::pgOrder) << client.ui.lastText().toStdString();
    EXPECT_FALSE(form->lblSplit->isHidden());
    EXPECT_FALSE(form->FPurchaseID2.isEmpty());
    EXPECT_FALSE(form->FPurchaseID3.isEmpty());
    EXPECT_TRUE(form->FPurchaseID1.isEmpty());
    EXPECT_EQ(form->lblOrderTotal->text(), u"单据合计金额：¥512"_s);
    EXPECT_EQ(form->lblBalance->text(), u"（当前账户余额：￥500）"_s);
    EXPECT_TRUE(form->chkDDt->isEnabled());
    int previewLines = 0;
    for (kq::TkqBand* b : form->gridView->bands())
        previewLines += b->CountUserData1 == u"Part" ? 1 : 0;
    EXPECT_EQ(form->gridView->masterBands().size(), 2);
    EXPECT_EQ(previewLines, 3);
    EXPECT_EQ(form->gridView->masterBands().at(1)->labelByTag(u"CarSum"_s)->text(), u"此车金额：￥244.00"_s);
    EXPECT_TRUE(form->gridView->masterBands().at(0)->labelByTag(u"Owner"_s)->text().startsWith(u"车牌号码："_s));
    EXPECT_EQ(form->tvAddress->model()->rowCount(), 1);
    EXPECT_FALSE(form->chkSendMsg->isHidden());

    // Guangzhou is not the demo company's own delivery area: collection is offered, and the transport styles
    // follow the settlement.
    QStringList settlements;
    for (QAbstractButton* b : form->settlementGroup->buttons())
        settlements << b->text();
    EXPECT_EQ(settlements, (QStringList{u"在线支付(支持借记卡、信用卡)"_s, u"转账"_s, u"代收"_s}));
    choose(u"在线支付(支持借记卡、信用卡)"_s, u"青枫鹿自动分配"_s);
    QStringList logistics;
    for (QAbstractButton* b : form->logisticsGroup->buttons())
        logistics << b->text();
    EXPECT_EQ(logistics, (QStringList{u"青枫鹿自动分配"_s, u"顺程物流"_s, u"华宇快运"_s, u"安达货运"_s}));

    form->chkDDt->click();
    EXPECT_EQ(form->cxcrncydtDdt->text(), u"500.00"_s);
    // Typing on while the message is up asks nothing more: one message per offending edit.
    client.ui.clear();
    client.ui.answer = [this](const ui::Message&) {
        form->cxcrncydtDdt->setText(u"600"_s);
        return int(ui::Ok);
    };
    form->cxcrncydtDdt->setText(u"501"_s);
    EXPECT_EQ(client.ui.texts(), QStringList{u"抵扣金额不能大于【500】！"_s});
    // A refused amount stays neither in the box nor in the amount to pay.
    EXPECT_EQ(form->cxcrncydtDdt->text(), u"500.00"_s);
    EXPECT_EQ(form->lblToPay->text(), u"余额抵扣：500.00 待支付:12"_s);
    client.ui.answer = nullptr;
    form->cxcrncydtDdt->setText(u"60"_s);
    EXPECT_EQ(form->lblToPay->text(), u"余额抵扣：60 待支付:452"_s);
    QTest::keyClick(form->cxcrncydtDdt, Qt::Key_End);
    QTest::keyClick(form->cxcrncydtDdt, Qt::Key_0);
    EXPECT_EQ(client.ui.lastText(), u"抵扣金额不能大于【500】！"_s);
    EXPECT_EQ(form->cxcrncydtDdt->text(), u"60"_s);
    EXPECT_EQ(form->lblToPay->text(), u"余额抵扣：60 待支付:452"_s);
    form->cxcrncydtDdt->setText(u"100"_s);
    EXPECT_EQ(form->lblToPay->text(), u"余额抵扣：100 待支付:412"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"shop_cart_checkout"_s));

    // A second "提交" while the first waits for its answer sends nothing.
    client.ui.clear();
    client.srv.faults().clearCalls();
    client.srv.faults().setDelayMs(300);
    // The second click comes once the first submission reached the server, so it lands while that one waits.
    const auto submitted = [&] {
        for (const server::ReceivedCall& call : client.srv.faults().calls())
            if (call.params.value(u"Params"_s).text().startsWith(u"DataAction=51\r\n"_s))
                return true;
        return false;
    };
    bool clickedAgain = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
        if (clickedAgain || !submitted())
            return;
        clickedAgain = true;
        form->btnSendClick();
    });
    poll.start(5);
    form->btnSend->click();
    poll.stop();
    EXPECT_TRUE(clickedAgain) << "the second click never came while the first submission waited";
    client.srv.faults().setDelayMs(0);
    ASSERT_EQ(form->pages->currentIndex(), TFrmShopCart::pgSuccess) << client.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(client.ui.texts(), QStringList{u"您选的配件含有多种开票类型，提交后系统将自动拆分此单为多个单据。"_s});
    int submissions = 0;
    for (const server::ReceivedCall& call : client.srv.faults().calls())
        submissions += call.params.value(u"Params"_s).text().startsWith(u"DataAction=51\r\n"_s) ? 1 : 0;
    EXPECT_EQ(submissions, 1);
    EXPECT_EQ(form->lblCaption->text(), u"操作完成"_s);
    EXPECT_EQ(form->pbGuide->value(), 100);
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"shop_cart_done"_s));

    EXPECT_EQ(client.srv.count(u"OPOR"_s, u"CorpGUID = ? AND TempID <> ''"_s, {kDemoCorp}), 2);
    EXPECT_EQ(stored(u"SELECT OrderAmount FROM OPOR WHERE DocEntry = ?"_s, {form->FPurchaseID2}), Money::fromInteger(268));
    EXPECT_EQ(stored(u"SELECT OrderAmount FROM OPOR WHERE DocEntry = ?"_s, {form->FPurchaseID3}), Money::fromInteger(244));
    EXPECT_EQ(stored(u"SELECT DdtnPay FROM OPOR WHERE DocEntry = ?"_s, {form->FPurchaseID2}), Money::fromInteger(100));
    EXPECT_EQ(stored(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {kDemoCorp}), Money::fromInteger(400));
    EXPECT_EQ(client.srv.scalar(u"SELECT Linkman || '|' || LinkPhone || '|' || Settlment || '|' || Logistics || '|' || "
                                u"IsSendMsg || '|' || District4 FROM OPOR WHERE DocEntry = ?"_s,
                                {form->FPurchaseID3})
                  .toString(),
              u"陈志明|13800138000|在线支付|青枫鹿自动分配|1|"_s + district);
    EXPECT_EQ(client.srv.count(u"OSCL"_s, u"CorpGUID = ?"_s, {kDemoCorp}), 3);  // the part without invoice, two expired

    // One reminder per order, stored for the counterpart.
    const QString shortName = client.remote->CorpShortName();
    for (const QString& order : {form->FPurchaseID2, form->FPurchaseID3}) {
        EXPECT_EQ(client.srv.count(u"HWXHints"_s,
                                   u"OrderID = ? AND HintCaption = '采购单提醒' AND lever = 2 AND ordertype = 1 AND Content = ?"_s,
                                   {order, QString(shortName + u"向您提交了采购单,请尽快完成采购"_s)}),
                  1)
            << order.toStdString();
    }
    EXPECT_EQ(client.srv.count(u"HWXHints"_s), 2);

    form->btnOK->click();
    EXPECT_EQ(form->result(), forms::IShopCartForm::kCheckedOut);
}

TEST_F(ShopCartEndToEnd, ASubmissionWhoseAnswerIsLostMakesItsOrderOnce)
{
    for (int line : {1, 2, 3})
        untick(line);
    form->btnPch->click();
    ASSERT_EQ(form->pages->currentIndex(), TFrmShopCart::pgOrder);
    EXPECT_TRUE(form->lblSplit->isHidden());
    choose(u"转账"_s, u"青枫鹿自动分配"_s);
    declineBalance();
    client.srv.faults().dropNextAnswers(1);
    form->btnSend->click();
    ASSERT_EQ(form->pages->currentIndex(), TFrmShopCart::pgSuccess) << client.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(client.srv.count(u"OPOR"_s, u"TempID <> ''"_s), 1);
    EXPECT_EQ(client.srv.count(u"POR1"_s, u"ShopID <> ''"_s), 1);
    EXPECT_EQ(stored(u"SELECT OrderAmount FROM OPOR WHERE DocEntry = ?"_s, {form->FPurchaseID1}), Money::fromInteger(210));
    EXPECT_EQ(client.srv.count(u"HWXHints"_s, u"OrderID = ?"_s, {form->FPurchaseID1}), 1);
    EXPECT_EQ(stored(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {kDemoCorp}), Money::fromInteger(500));
}

TEST_F(ShopCartEndToEnd, TheChecksOfSubmitAndTheServersRefusalShowTheirTexts)
{
    untick(4);
    form->btnPch->click();
    ASSERT_EQ(form->pages->currentIndex(), TFrmShopCart::pgOrder);

    client.ui.clear();
    form->btnSend->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"请选择结算方式！"_s});
    EXPECT_EQ(client.ui.messages.last().caption, u"提示"_s);

    // A transport style needs its freight depot: Guangzhou has two of the first style, so the picker opens.
    choose(u"代收"_s, u"顺程物流"_s);
    EXPECT_FALSE(form->grpDepot->isHidden());
    EXPECT_TRUE(form->btnFrDpNtNm->text().isEmpty());
    client.ui.clear();
    QStringList offered;
    client.ui.dialogHandler = [&](QDialog* d) {
        for (int r = 0; r < 2; ++r)
            offered << d->findChild<QTableView*>(u"grid"_s)->model()->index(r, 1).data().toString();
        return 2;
    };
    form->btnSend->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"货运部网点不能为空！"_s});
    EXPECT_EQ(offered, (QStringList{u"顺程物流天河营业部"_s, u"顺程物流白云营业部"_s}));

    client.ui.dialogHandler = [](QDialog* d) {
        d->show();
        // Every outlet name is shown whole in its column.
        auto* grid = d->findChild<QTableView*>(u"grid"_s);
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex name = grid->model()->index(r, 1);
            EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(name.data().toString()) + 8)
                << name.data().toString().toStdString();
        }
        EXPECT_TRUE(testsupport::saveScreenshot(d, u"freight_depot_picker"_s));
        auto* select = d->findChild<QPushButton*>(u"btnSelect"_s);
        select->click();
        return d->result();
    };
    form->btnFrDpNtNmPropertiesButtonClick();
    EXPECT_EQ(form->btnFrDpNtNm->text(), u"顺程物流天河营业部"_s);

    // Meanwhile one of the chosen lines left the cart: the server refuses and the failure page tells why.
    client.srv.exec(u"DELETE FROM OSCL WHERE DocEntry = ?"_s, {cartLine(2)});
    declineBalance();
    client.ui.clear();
    const QString firstIds = form->FPurchaseID2 + form->FPurchaseID3;
    form->btnSend->click();
    EXPECT_EQ(form->pages->currentIndex(), TFrmShopCart::pgFailure);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您有未使用的账户余额，是否使用余额抵扣？"_s,
                                              u"您选的配件含有多种开票类型，提交后系统将自动拆分此单为多个单据。"_s,
                                              u"购物车中的商品已发生变化，请返回购物车刷新后重新下单。"_s}));
    EXPECT_EQ(client.srv.count(u"OPOR"_s, u"TempID <> ''"_s), 0);
    EXPECT_EQ(client.srv.count(u"HWXHints"_s), 0);
    const QString firstTemp = form->lastTempId();
    // Back to the order page: the same order ids go again with a new submission id.
    form->btn3->click();
    EXPECT_EQ(form->pages->currentIndex(), TFrmShopCart::pgOrder);
    form->btnSend->click();
    EXPECT_EQ(form->FPurchaseID2 + form->FPurchaseID3, firstIds);
    EXPECT_NE(form->lastTempId(), firstTemp);

    // "取消" asks first; No stays.
    client.ui.clear();
    client.ui.answers = {ui::No};
    form->btn3->click();
    form->btnCancel->click();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"采购信息尚未提交，确定要退出本次操作吗？"_s);
    EXPECT_EQ(client.ui.messages[0].caption, u"确认信息"_s);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pages->currentIndex(), TFrmShopCart::pgOrder);
}

TEST_F(ShopCartEndToEnd, AnAddressWithoutDistrictsGetsItsOptionsAndChangingTheAddressAsksOnce)
{
    // The default address has no districts: the order page opens on it.
    client.srv.exec(u"UPDATE BCPL4 SET isdef = 0"_s);
    client.srv.exec(u"INSERT INTO BCPL4 (DatarowID, DocEntry, District2, District3, District4, StrAddr, Linkman, "
                    u"AreaCode, LinkTel, ExtsNum, LinkPhone, isdef, CorpID, Status, creMan) VALUES (?, ?, '', '', '', "
                    u"'工业园区3号库', '周仓管', '', '', '', '', 1, ?, '', '')"_s,
                    {u"5C0F0000-0000-4000-8000-000000000002"_s, kDemoCorp, kDemoCorp});
    auto settlements = [this] {
        QStringList items;
        for (QAbstractButton* b : form->settlementGroup->buttons())
            items << b->text();
        return items;
    };
    for (int line : {1, 2, 3})
        untick(line);
    form->btnPch->click();
    ASSERT_EQ(form->tvAddress->model()->rowCount(), 2);
    ASSERT_EQ(form->tvAddress->currentIndex().row(), 0);
    EXPECT_EQ(settlements(), (QStringList{u"在线支付(支持借记卡、信用卡)"_s, u"转账"_s}));
    ASSERT_EQ(form->logisticsGroup->buttons().size(), 1);
    EXPECT_EQ(form->logisticsGroup->buttons().first()->text(), u"青枫鹿自动分配"_s);
    EXPECT_TRUE(form->chkSendMsg->isHidden());  // no mobile number
    EXPECT_FALSE(form->chkDefault->isEnabled());  // the default already

    // No keeps the address in use and asks once, although the grid's row moves twice.
    client.ui.clear();
    client.ui.answers = {ui::No};
    form->tvAddress->setCurrentIndex(form->tvAddress->model()->index(1, 1));
    EXPECT_EQ(client.ui.texts(), QStringList{u"变更收货地址需要重新确认订单信息"_s});
    EXPECT_EQ(client.ui.messages.last().caption, u"变更地址"_s);
    EXPECT_EQ(form->tvAddress->currentIndex().row(), 0);
    EXPECT_EQ(settlements().size(), 2);

    // Yes takes the Guangzhou address, where collection is offered.
    client.ui.clear();
    form->tvAddress->setCurrentIndex(form->tvAddress->model()->index(1, 1));
    EXPECT_EQ(client.ui.texts(), QStringList{u"变更收货地址需要重新确认订单信息"_s});
    EXPECT_EQ(settlements().size(), 3);
    EXPECT_FALSE(form->chkSendMsg->isHidden());
    EXPECT_TRUE(form->chkDefault->isEnabled());

    choose(u"转账"_s, u"青枫鹿自动分配"_s);
    declineBalance();
    client.ui.clear();
    form->btnSend->click();
    ASSERT_EQ(form->pages->currentIndex(), TFrmShopCart::pgSuccess) << client.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(client.srv.scalar(u"SELECT Linkman || '|' || Settlment || '|' || IsSendMsg FROM OPOR WHERE TempID <> ''"_s).toString(),
              u"陈志明|转账|1"_s);
    // "将当前选中的收货地址设为默认收货地址" was ticked: the address used is the default now.
    EXPECT_EQ(client.srv.scalar(u"SELECT DatarowID FROM BCPL4 WHERE isdef = 1"_s).toString(), kAddress);
}

TEST_F(ShopCartEndToEnd, TheOwnDeliveryAreaDeliversDirectlyFromItsOnlyDepotAndTakesPos)
{
    client.srv.exec(u"INSERT INTO SelfArea (RowID, CorpGUID, AreaID) VALUES ('5C0E0000-0000-4000-8000-000000000001', ?, ?)"_s,
                    {kDemoCorp, district});
    for (int line : {1, 2, 3})
        untick(line);
    form->btnPch->click();
    ASSERT_EQ(form->pages->currentIndex(), TFrmShopCart::pgOrder);
    QStringList settlements;
    for (QAbstractButton* b : form->settlementGroup->buttons())
        settlements << b->text();
    EXPECT_EQ(settlements, (QStringList{u"在线支付(支持借记卡、信用卡)"_s, u"转账"_s, u"POS刷卡"_s}));
    ASSERT_EQ(form->logisticsGroup->buttons().size(), 1);
    EXPECT_TRUE(form->logisticsGroup->buttons().first()->isChecked());
    EXPECT_EQ(form->logisticsGroup->buttons().first()->text(), u"青枫鹿直送"_s);
    EXPECT_FALSE(form->grpLogistics->isEnabled());
    // The one depot of the own delivery is taken at once; its short name and address are not shown.
    EXPECT_FALSE(form->grpDepot->isHidden());
    EXPECT_EQ(form->btnFrDpNtNm->text(), u"青枫鹿广州配送站"_s);
    EXPECT_TRUE(form->btnDepotPick->isHidden());
    EXPECT_TRUE(form->edtShortName->isHidden());

    choose(u"POS刷卡"_s, u"青枫鹿直送"_s);
    declineBalance();
    form->btnSend->click();
    ASSERT_EQ(form->pages->currentIndex(), TFrmShopCart::pgSuccess) << client.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(client.srv.scalar(u"SELECT StmtType || '|' || Settlment || '|' || Logistics || '|' || FrDpNtNmID FROM OPOR WHERE TempID <> ''"_s)
                  .toString(),
              u"1|POS刷卡|青枫鹿直送|5C0D0000-0000-4000-8000-000000000006"_s);
}

// Deleting the expired lines in their view and going back to the valid view shows the valid lines with their
// count and each vehicle's figures, as a freshly opened cart does.
TEST_F(ShopCartEndToEnd, TheValidViewAfterDeletingTheExpiredLinesCountsItsLines)
{
    ASSERT_EQ(form->lblCount->text(), u"(4)"_s);
    QStringList fresh;
    for (kq::TkqBand* v : form->grid->masterBands())
        fresh << v->labelByTag(u"CarCount"_s)->text() + u' ' + v->labelByTag(u"CarSum"_s)->text();
    ASSERT_EQ(fresh.size(), 3);

    form->rbExpired->click();
    ASSERT_EQ(form->lblCount->text(), u"(2)"_s);
    ASSERT_FALSE(form->btnDelAll->isHidden());
    client.ui.answer = [](const ui::Message&) { return ui::Yes; };
    form->btnDelAll->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return form->lblCount->text() == u"(0)"_s && form->btnRefresh->isEnabled(); }));
    EXPECT_TRUE(client.ui.texts().contains(u"您确定要删除所有价格失效的商品吗？"_s));
    // The company's expired lines are gone; the other demo company's cart is its own.
    EXPECT_EQ(client.srv.scalar(u"SELECT COUNT(*) FROM OSCL l JOIN OIPQ q ON q.DatarowID = l.InqPrcID "
                                u"WHERE COALESCE(q.IsEftv, 0) <> 1 AND l.CorpGUID = ?"_s, {kDemoCorp}).toInt(), 0);
    EXPECT_EQ(client.srv.scalar(u"SELECT COUNT(*) FROM OSCL l JOIN OIPQ q ON q.DatarowID = l.InqPrcID "
                                u"WHERE COALESCE(q.IsEftv, 0) <> 1 AND l.CorpGUID = ?"_s, {server::demo::kDealer})
                  .toInt(),
              2);

    form->rbValid->click();
    EXPECT_EQ(form->lblCount->text(), u"(4)"_s);
    EXPECT_EQ(form->lblTotalNum->text(), u"4"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"722"_s);
    QStringList after;
    for (kq::TkqBand* v : form->grid->masterBands())
        after << v->labelByTag(u"CarCount"_s)->text() + u' ' + v->labelByTag(u"CarSum"_s)->text();
    EXPECT_EQ(after, fresh);
    form->btnRefresh->click();
    EXPECT_EQ(form->lblCount->text(), u"(4)"_s);
}

}  // namespace
