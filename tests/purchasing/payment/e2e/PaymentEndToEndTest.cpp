// Payments end to end against the real server with its demo data: an order paid from the balance through the
// payment dialog (the balance and the ledger move once, also when the answer is lost and the client retries), and
// a recharge made in the records list and completed on the demo payment page in a real headless browser, then seen
// paid in the records and in the balance.

#include "platform/core/Money.h"
#include "purchasing/payment/uAccessoriesPayment.h"
#include "purchasing/payment/uPaymentOnline.h"
#include "purchasing/payment/uRechargeEdit.h"
#include "server/Store.h"
#include "tests/purchasing/payment/e2e/HeadlessBrowser.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "server/areas/DemoIds.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString& kWorkshop = server::demo::kWorkshop;

QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

class PaymentEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString(); }

    Money money(const QString& sql, const QVariantList& values)
    {
        return server::moneyFromSql(client.srv.scalar(sql, values)).value_or(Money::fromInteger(-999999));
    }
    Money balance() { return money(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {kWorkshop}); }

    testsupport::LoggedInClient client;
};

}  // namespace

TEST_F(PaymentEndToEnd, AnOrderPaidFromTheBalanceMovesItOnceEvenWhenTheAnswerIsLost)
{
    const Money due = money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)});
    ASSERT_GT(due, Money());
    client.srv.exec(u"UPDATE OCBL SET BlcMny = ? WHERE CorpGUID = ?"_s,
                    {server::moneyToSql(due + Money::fromInteger(50)), kWorkshop});

    TFrmAccessoriesPayment form(client.context);
    form.prepare({orderId(1), u"CG1"_s, 1, due.toString(), u"0"_s, u"0"_s, false});
    form.pgcPay->setCurrentWidget(form.tsBalance);
    ASSERT_TRUE(form.btnBalancePay->isEnabled()) << client.ui.lastText().toStdString();

    // The first answer is lost on its way back: the client sends the same request again and the server answers
    // it from its record of the first.
    client.srv.faults().enable(true);
    client.srv.faults().dropNextAnswers(1);
    client.ui.answers = {ui::Yes};
    form.btnBalancePayClick();
    EXPECT_EQ(client.ui.lastText(), u"余额支付成功！"_s);
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(balance(), Money::fromInteger(50));
    EXPECT_EQ(client.srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {orderId(1)}), 1);
    EXPECT_EQ(client.srv.scalar(u"SELECT PayStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}).toInt(), 1);

    // Paying again from a new dialog: refused by the server, nothing moves.
    TFrmAccessoriesPayment again(client.context);
    again.prepare({orderId(1), u"CG1"_s, 1, due.toString(), u"0"_s, u"0"_s, false});
    client.ui.answers = {ui::Yes};
    again.btnBalancePayClick();
    EXPECT_EQ(client.ui.lastText(), u"此单已经付款完成，无需重复支付"_s);
    EXPECT_EQ(balance(), Money::fromInteger(50));
    EXPECT_EQ(client.srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {orderId(1)}), 1);

    // More than the balance holds: the button stays off, and the server refuses it when sent all the same.
    const Money due3 = money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {orderId(3)});
    ASSERT_GT(due3, Money::fromInteger(50));
    TFrmAccessoriesPayment over(client.context);
    over.prepare({orderId(3), u"CG3"_s, 1, due3.toString(), u"0"_s, u"0"_s, false});
    over.pgcPay->setCurrentWidget(over.tsBalance);
    EXPECT_FALSE(over.btnBalancePay->isEnabled());
    client.ui.answers = {ui::Yes};
    over.btnBalancePayClick();
    EXPECT_EQ(client.ui.lastText(), u"账户余额不足，无法使用余额支付。"_s);
    EXPECT_EQ(balance(), Money::fromInteger(50));
}

// "重新付款" on an order that was paid meanwhile: the server makes no record, and the user is told it was paid.
TEST_F(PaymentEndToEnd, PayingAgainAnOrderPaidMeanwhileSaysSo)
{
    const Money due = money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {orderId(3)});
    ASSERT_GT(due, Money());
    TFrmAccessoriesPayment form(client.context);
    form.prepare({orderId(3), u"CG3"_s, 1, due.toString(), u"0"_s, u"0"_s, false});
    form.btnPay->click();
    ASSERT_EQ(form.pgcOnline->currentIndex(), 1) << client.ui.lastText().toStdString();
    ASSERT_EQ(client.ui.urls.size(), 1);
    const int records = client.srv.count(u"OPAY"_s, u"PurchaseID = ?"_s, {orderId(3)});
    ASSERT_EQ(records, 1);

    client.srv.exec(u"UPDATE OPOR SET PayStats = 1 WHERE DocEntry = ?"_s, {orderId(3)});
    client.ui.clear();
    form.btnRepay->click();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"此单已经成功支付，无需重复支付"_s);
    EXPECT_TRUE(client.ui.urls.isEmpty());
    EXPECT_EQ(client.srv.count(u"OPAY"_s, u"PurchaseID = ?"_s, {orderId(3)}), records);
    EXPECT_TRUE(form.btnRepay->isEnabled());
}

TEST_F(PaymentEndToEnd, ARechargeIsPaidOnTheDemoPageInARealBrowserAndShowsPaid)
{
    if (testsupport::HeadlessBrowser::program().isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it): the payment page needs a real browser";
    const Money before = balance();

    TFrmPaymentOnline records(client.context);
    records.show();
    records.CountPayRecords();
    const int shownBefore = records.grid->rowCount();
    client.ui.dialogHandler = [](QDialog* d) {
        auto* r = qobject_cast<TFrmRechargeEdit*>(d);
        if (!r)
            return 0;
        r->edtAmount->setText(u"120"_s);
        r->btnRecharge->click();
        if (r->pages->currentIndex() != TFrmRechargeEdit::ResultPage)
            return 0;
        r->btnBack->click();
        return r->result();
    };
    records.btnRecharge->click();
    ASSERT_EQ(client.ui.urls.size(), 1) << client.ui.lastText().toStdString();
    const QUrl page = client.ui.urls.first();
    EXPECT_EQ(page.path(), u"/Plus/alipay/default.aspx"_s);
    const QString recordId = records.FNowPayID;
    ASSERT_EQ(records.grid->rowCount(), shownBefore + 1);
    const int row = records.rowOf(recordId);
    ASSERT_GE(row, 0);
    EXPECT_EQ(records.grid->currentRow(), row);
    EXPECT_EQ(records.grid->item(row, 5)->text(), u"未知"_s);

    testsupport::HeadlessBrowser browser;
    ASSERT_TRUE(browser.open(page.toString())) << browser.error().toStdString();
    EXPECT_EQ(browser.waitFor(u"document.getElementById('amount') ? document.getElementById('amount').textContent : ''"_s,
                              u"￥120.00"_s),
              u"￥120.00"_s);
    ASSERT_TRUE(browser.evaluate(u"document.getElementById('pay').click(); 'clicked'"_s));
    EXPECT_EQ(browser.waitFor(u"document.getElementById('result') ? document.getElementById('result').textContent : ''"_s,
                              u"付款成功"_s),
              u"付款成功"_s);

    records.CountPayRecords();
    const int paidRow = records.rowOf(recordId);
    ASSERT_GE(paidRow, 0);
    EXPECT_EQ(records.grid->currentRow(), paidRow);
    EXPECT_EQ(records.grid->item(paidRow, 5)->text(), u"成功"_s);
    EXPECT_EQ(records.grid->item(paidRow, 7)->text(), u"支付宝"_s);  // "付款银行": the channel the page stands for
    EXPECT_EQ(records.grid->item(paidRow, 8)->text(), u"120"_s);
    EXPECT_EQ(records.grid->cellWidget(paidRow, 6), nullptr);
    EXPECT_EQ(balance(), before + Money::fromInteger(120));
    EXPECT_EQ(client.srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {recordId}), 1);
    EXPECT_TRUE(testsupport::saveScreenshot(&records, u"payment_records_paid"_s));
}
