// What happens to an order's money when the platform's solution replaces it and when it is cancelled, on the real
// server on SQLite and PostgreSQL: the new order takes over what was paid for the old one (from the balance at the
// checkout or later, or online); it owes what that does not cover and is paid like any order, and what it does
// not need goes back to the balance with a ledger row. A cancelled order gives back all that was paid for it. The
// balance is always the opening balance plus the ledger.

#include "tests/support/WorkshopBooks.h"

#include "platform/core/Vocabulary.h"
#include "server/Store.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kSmOrders = u"GetPurchaseDocumentsNew"_s;
const QString kSmPayments = u"GetPaymentOnline"_s;
const QString kSmPaidFromBalance = u"余额支付成功！"_s;
const QString kSmAccepted = u"1|已接受解决方案，新采购单号："_s;
const QString kSmCancelled = u"1|取消采购已经处理完成!"_s;

// How the old order was paid before its solution was accepted.
enum class SmPaid { FromTheBalance, Online, DeductedAtCheckout };

struct SmCase {
    const char* name;
    SmPaid how;
    Money paid;  // what was paid for the old order of 210
};

const SmCase kSmCases[] = {
    {"paid in full from the balance", SmPaid::FromTheBalance, Money::fromInteger(210)},
    {"paid in full online", SmPaid::Online, Money::fromInteger(210)},
    {"200 deducted at the checkout", SmPaid::DeductedAtCheckout, Money::fromInteger(200)},
};

class SolutionMoney : public testsupport::WorkshopBooksTest {
protected:
    // An order of 210 whose solution costs `proposed`, paid as the case says.
    QString paidOrder(const SmCase& c, Money proposed)
    {
        const Money amount = Money::fromInteger(210);
        const QString order =
            orderAwaitingSolution(amount, proposed, c.how == SmPaid::DeductedAtCheckout ? c.paid : Money());
        if (c.how == SmPaid::FromTheBalance) {
            EXPECT_EQ(send(business(kSmPayments, balancePaymentLines(order))), kSmPaidFromBalance);
        } else if (c.how == SmPaid::Online) {
            payOnline(order);
        }
        EXPECT_EQ(paidFor(order).toString(), c.paid.toString()) << c.name;
        return order;
    }
    void payOnline(const QString& order)
    {
        const QString record = server::newGuid();
        send(business(kSmPayments, recordLines(order, record)));
        EXPECT_EQ(send(confirmation(record)), u"HTTP 200"_s);
        EXPECT_EQ(srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {record}).toInt(), 0);
    }
    // Accepts the solution of `order`; the order made from it.
    QString accept(const QString& order)
    {
        const QString answer = send(business(kSmOrders, acceptLines(order)));
        EXPECT_TRUE(answer.startsWith(kSmAccepted)) << answer.toStdString();
        return madeFrom(order);
    }
    int payStats(const QString& order)
    {
        return srv.scalar(u"SELECT COALESCE(PayStats, 0) FROM OPOR WHERE DocEntry = ?"_s, {order}).toInt();
    }
    Money owed(const QString& order) { return money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {order}); }
    // The ledger rows that gave money back for an order.
    int givenBack(const QString& order, Money amount)
    {
        return srv.count(u"BCPL12"_s, u"LnkDocID = ? AND EventKind = '余额退回' AND Credits = ?"_s,
                         {order, server::moneyToSql(amount)});
    }
};

ORVANE_ON_BOTH_DATABASES(SolutionMoney);

// A solution of 3,490.00 for an order that was paid 210.00 (or had 200.00 deducted): the new order owes the rest
// and the balance pays it like any order's.
TEST_P(SolutionMoney, ADearerSolutionOwesWhatWasNotPaidAndIsPaidLikeAnyOrder)
{
    const Money proposed = Money::fromInteger(3490);
    for (const SmCase& c : kSmCases) {
        SCOPED_TRACE(c.name);
        open(Money::fromInteger(10000));
        const QString made = accept(paidOrder(c, proposed));
        ASSERT_FALSE(made.isEmpty());
        const Money rest = proposed - c.paid;
        EXPECT_EQ(payStats(made), 0);
        EXPECT_EQ(owed(made).toString(), rest.toString());
        EXPECT_EQ(paidFor(made).toString(), c.paid.toString());
        expectOrderBacked(made);

        const Money before = balance();
        EXPECT_EQ(send(business(kSmPayments, balancePaymentLines(made))), kSmPaidFromBalance);
        EXPECT_EQ(payStats(made), 1);
        EXPECT_EQ(balance().toString(), (before - rest).toString());
        expectOrderBacked(made);
        expectBooksHold();
    }
}

// A solution of 30.00 for an order that was paid 210.00 (or had 200.00 deducted): the new order is paid, and what
// it does not need goes back to the balance once, with a ledger row; cancelling it later gives back the rest.
TEST_P(SolutionMoney, ACheaperSolutionGivesWhatItDoesNotNeedBackToTheBalance)
{
    const Money proposed = Money::fromInteger(30);
    for (const SmCase& c : kSmCases) {
        SCOPED_TRACE(c.name);
        open(Money::fromInteger(10000));
        const QString order = paidOrder(c, proposed);
        const Money before = balance();
        const QString made = accept(order);
        ASSERT_FALSE(made.isEmpty());
        const Money surplus = c.paid - proposed;
        EXPECT_EQ(payStats(made), 1);
        EXPECT_EQ(balance().toString(), (before + surplus).toString());
        EXPECT_EQ(givenBack(made, surplus), 1);
        EXPECT_EQ(paidFor(made).toString(), proposed.toString());
        expectOrderBacked(made);
        expectBooksHold();

        // Accepting again answers with the same order and gives nothing back twice.
        EXPECT_EQ(madeFrom(order), accept(order));
        EXPECT_EQ(balance().toString(), (before + surplus).toString());

        EXPECT_EQ(send(business(kSmOrders, cancelLines(made))), kSmCancelled);
        EXPECT_EQ(balance().toString(), (before + c.paid).toString());
        EXPECT_EQ(givenBack(made, proposed), 1);
        expectOrderBacked(made);
        expectBooksHold();
    }
}

// An order with a deduction at the checkout and the rest paid online, then cancelled: both go back to the balance
// with a ledger row, the online record stays paid, and cancelling again is refused as done already.
TEST_P(SolutionMoney, ACancelledOrderGivesBackWhatWasPaidOnlineAndFromTheBalance)
{
    open(Money::fromInteger(1000));
    const QString order = orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(210), Money::fromInteger(50));
    payOnline(order);
    ASSERT_EQ(payStats(order), 1);
    const Money before = balance();
    EXPECT_EQ(send(business(kSmOrders, cancelLines(order))), kSmCancelled);
    EXPECT_EQ(balance().toString(), (before + Money::fromInteger(210)).toString());
    EXPECT_EQ(givenBack(order, Money::fromInteger(210)), 1);
    EXPECT_EQ(srv.count(u"OPAY"_s, u"PurchaseID = ? AND PayStat = 0"_s, {order}), 1);
    expectOrderBacked(order);

    EXPECT_EQ(send(business(kSmOrders, cancelLines(order))), u"0|此采购单已经取消，无需重复取消。"_s);
    EXPECT_EQ(balance().toString(), (before + Money::fromInteger(210)).toString());
    expectBooksHold();
}

// The solution of an order cancelled meanwhile is void: accepting it is refused with the reason, and nothing is
// made or moved.
TEST_P(SolutionMoney, TheSolutionOfACancelledOrderIsRefused)
{
    open(Money::fromInteger(1000));
    const QString order = orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(30));
    EXPECT_EQ(send(business(kSmPayments, balancePaymentLines(order))), kSmPaidFromBalance);
    EXPECT_EQ(send(business(kSmOrders, cancelLines(order))), kSmCancelled);
    const Money before = balance();
    EXPECT_EQ(send(business(kSmOrders, acceptLines(order))), u"0|此采购单已经取消，其解决方案不能再接受。"_s);
    EXPECT_TRUE(madeFrom(order).isEmpty());
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(balance(), Money::fromInteger(1000));
    expectOrderBacked(order);
    expectBooksHold();
}

}  // namespace
