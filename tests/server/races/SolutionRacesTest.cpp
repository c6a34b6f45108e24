// The acceptance of a solution meets the other writes of the order it replaces, sent at the same moment to a real
// server and to a second server process on the same database, on SQLite and on PostgreSQL: a balance payment, the
// confirmation of an online payment and a cancellation of the old order; and the confirmation of an online payment
// meets the order's cancellation. They take turns: whichever comes second sees what the first did. Afterwards the
// books hold, and every order's payment columns are the money that moved for it and for the orders it replaced.

#include "tests/server/races/TwoProcessBooks.h"

#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/PaymentArea.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::raceCalls;

namespace {

const QString kSrOrders = u"GetPurchaseDocumentsNew"_s;
const QString kSrPayments = u"GetPaymentOnline"_s;
const QString kSrPaid = u"余额支付成功！"_s;
const QString kSrAccepted = u"1|已接受解决方案，新采购单号："_s;
const QString kSrCancelled = u"1|取消采购已经处理完成!"_s;
constexpr int kSrRounds = 12;

class SolutionRaces : public racestest::FundedBooksTest {
protected:
    // An order of 210 whose solution costs 250.
    QString order() { return orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(250)); }
    // A payment record of the order, not yet confirmed.
    QString recordOf(const QString& order)
    {
        const QString record = server::newGuid();
        send(business(kSrPayments, recordLines(order, record)));
        EXPECT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ? AND PayStat = 2"_s, {record}), 1);
        return record;
    }
    int payStat(const QString& record)
    {
        return srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {record}).toInt();
    }

};

ORVANE_ON_BOTH_DATABASES(SolutionRaces);

// Paid first, the new order takes the payment over and owes the rest; accepted first, the voided order takes no
// payment.
TEST_P(SolutionRaces, AnAcceptAndABalancePaymentOfTheOldOrderTakeTurns)
{
    for (int round = 0; round < kSrRounds; ++round) {
        const QString old = order();
        const QStringList answers = texts(raceCalls({business(kSrOrders, acceptLines(old), serverFor(round, 0)),
                                                     business(kSrPayments, balancePaymentLines(old), serverFor(round, 1))}));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        EXPECT_TRUE(answers[0].startsWith(kSrAccepted)) << seen;
        const QString made = madeFrom(old);
        ASSERT_FALSE(made.isEmpty()) << seen;
        const bool paidFirst = answers[1] == kSrPaid;
        if (!paidFirst) {
            EXPECT_EQ(answers[1], u"此采购单已作废或取消，不能付款。"_s) << seen;
        }
        EXPECT_EQ(paidFor(made), paidFirst ? Money::fromInteger(210) : Money()) << seen;
        expectOrderBacked(old);
        expectOrderBacked(made);
    }
    expectBooksHold();
}

// Confirmed first, the record pays the old order and the new one takes it over; accepted first, the record is
// closed and pays nothing.
TEST_P(SolutionRaces, AnAcceptAndTheConfirmationOfAnOnlinePaymentOfTheOldOrderTakeTurns)
{
    for (int round = 0; round < kSrRounds; ++round) {
        const QString old = order();
        const QString record = recordOf(old);
        // The payment pages are the demo server's own: the accept goes to either process.
        const QStringList answers =
            texts(raceCalls({business(kSrOrders, acceptLines(old), serverFor(round, 0)), confirmation(record)}));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        EXPECT_TRUE(answers[0].startsWith(kSrAccepted)) << seen;
        const QString made = madeFrom(old);
        ASSERT_FALSE(made.isEmpty()) << seen;
        const bool confirmedFirst = payStat(record) == server::payment::statPaid;
        EXPECT_EQ(answers[1], confirmedFirst ? u"HTTP 200"_s : u"HTTP 409"_s) << seen;
        if (!confirmedFirst) {
            EXPECT_EQ(payStat(record), server::payment::statFailed) << seen;
        }
        EXPECT_EQ(paidFor(made), confirmedFirst ? Money::fromInteger(210) : Money()) << seen;
        expectOrderBacked(old);
        expectOrderBacked(made);
    }
    expectBooksHold();
}

// An order paid from the balance: cancelled first, its money goes back and its solution is refused; accepted first,
// the cancellation is refused and the new order keeps the payment.
TEST_P(SolutionRaces, AnAcceptAndACancellationOfTheOldOrderPaidFromTheBalanceTakeTurns)
{
    for (int round = 0; round < kSrRounds; ++round) {
        const QString old = order();
        ASSERT_EQ(send(business(kSrPayments, balancePaymentLines(old))), kSrPaid);
        const QStringList answers = texts(raceCalls({business(kSrOrders, acceptLines(old), serverFor(round, 0)),
                                                     business(kSrOrders, cancelLines(old), serverFor(round, 1))}));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        const QString made = madeFrom(old);
        if (made.isEmpty()) {
            EXPECT_EQ(answers[1], kSrCancelled) << seen;
            EXPECT_EQ(answers[0], u"0|此采购单已经取消，其解决方案不能再接受。"_s) << seen;
            EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {old}).toString(),
                      domain::codes::pstCancelled)
                << seen;
        } else {
            EXPECT_TRUE(answers[0].startsWith(kSrAccepted)) << seen;
            EXPECT_EQ(answers[1], u"0|此采购单已作废，不能取消。"_s) << seen;
            EXPECT_EQ(paidFor(made), Money::fromInteger(210)) << seen;
            expectOrderBacked(made);
        }
        expectOrderBacked(old);
    }
    expectBooksHold();
}

// Confirmed first, the cancellation gives the online payment back to the balance; cancelled first, the record is
// closed and pays nothing. The order is cancelled either way and keeps nothing.
TEST_P(SolutionRaces, AConfirmationAndACancellationOfTheOrderTakeTurns)
{
    int confirmed = 0;
    for (int round = 0; round < kSrRounds; ++round) {
        const QString o = order();
        const QString record = recordOf(o);
        const QStringList answers =
            texts(raceCalls({confirmation(record), business(kSrOrders, cancelLines(o), serverFor(round, 1))}));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        EXPECT_EQ(answers[1], kSrCancelled) << seen;
        const bool confirmedFirst = payStat(record) == server::payment::statPaid;
        confirmed += confirmedFirst;
        EXPECT_EQ(answers[0], confirmedFirst ? u"HTTP 200"_s : u"HTTP 409"_s) << seen;
        EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ? AND Credits > 0"_s, {o}), confirmedFirst ? 1 : 0) << seen;
        expectOrderBacked(o);
    }
    EXPECT_EQ(balance().toString(), (books.openingBalance() + Money::fromInteger(210) * confirmed).toString());
    expectBooksHold();
}

}  // namespace
