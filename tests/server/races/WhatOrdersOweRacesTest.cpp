// What an order owes (PayMoney) while it is paid at once from the balance through two server processes and online
// on the payment page, and while a pending order is paid and cancelled at the same moment, on SQLite and on
// PostgreSQL: the order is paid once, owes nothing once paid and its whole amount once cancelled, its payment
// columns are what moved for it, and "我的账目" reads what was paid for it while it is on its way.

#include "tests/server/races/TwoProcessBooks.h"

#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/PaymentArea.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::raceCalls;

namespace {

const QString kWoPayments = u"GetPaymentOnline"_s;
const QString kWoPaid = u"余额支付成功！"_s;
const QString kWoAlreadyPaid = u"此单已经付款完成，无需重复支付"_s;
const QString kWoClosed = u"此采购单已作废或取消，不能付款。"_s;
const QString kWoCancelled = u"1|取消采购已经处理完成!"_s;
constexpr int kWoRounds = 10;

class WhatOrdersOweRaces : public racestest::FundedBooksTest {
protected:
    // The goods payments in transit as "我的账目" reads them from the server at `base`.
    Money inTransitAt(const QString& base)
    {
        const testsupport::RawResult r = raceCalls(
            {business(u"GetAcountForCust"_s, {u"DataAction=1"_s, u"ResultDataset=1"_s, u"DocKind=1"_s}, base)}).front();
        if (!r.reply || r.reply->isError()) {
            ADD_FAILURE() << "no answer from " << base.toStdString();
            return Money::fromInteger(-999999);
        }
        const rpc::Table t = testsupport::ServerFixture::dataset(r.reply->result.record(), 2);
        const qsizetype c = t.fieldIndex(u"TmpBL");
        return c < 0 || t.rows.isEmpty() ? Money::fromInteger(-999999) : t.rows[0][c].currency();
    }
    Money owes(const QString& order) { return money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {order}); }
};

ORVANE_ON_BOTH_DATABASES(WhatOrdersOweRaces);

// Each round: a shipped order that paid 40 at its checkout, paid from the balance three times at once through both
// processes while its online record is confirmed twice on the payment page; and a pending order paid from the
// balance through one process while it is cancelled through the other.
TEST_P(WhatOrdersOweRaces, AnOrderPaidEveryWayAtOnceOwesNothingAndACancelledOneItsAmount)
{
    const Money price = Money::fromInteger(260), deduction = Money::fromInteger(40);
    for (int round = 0; round < kWoRounds; ++round) {
        const Money before = inTransitAt(srv.baseUrl());
        const QString shipped = insertOrder(price, deduction, domain::codes::pstShipped);
        insertLine(shipped, 1, price, u""_s);
        deductAtCheckout(shipped, deduction);
        const QString record = server::newGuid();
        send(business(kWoPayments, recordLines(shipped, record)));
        ASSERT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ? AND PayStat = ?"_s, {record, server::payment::statOpen}), 1);
        const QString pending = insertOrder(price, Money(), domain::codes::pstPending);
        insertLine(pending, 1, price, u""_s);
        EXPECT_EQ((inTransitAt(srv.baseUrl()) - before).toString(), deduction.toString());
        EXPECT_EQ(owes(shipped).toString(), (price - deduction).toString());

        const QStringList answers = texts(raceCalls({
            business(kWoPayments, balancePaymentLines(shipped), serverFor(round, 0)),
            business(kWoPayments, balancePaymentLines(shipped), serverFor(round, 1)),
            confirmation(record),
            business(kWoPayments, balancePaymentLines(shipped), serverFor(round, 2)),
            confirmation(record),
            business(kWoPayments, balancePaymentLines(pending), serverFor(round, 0)),
            business(u"GetPurchaseDocumentsNew"_s, cancelLines(pending), serverFor(round, 1)),
        }));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        const bool byRecord = srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {record}).toInt()
                              == server::payment::statPaid;
        EXPECT_EQ(int(byRecord) + int(answers.mid(0, 5).count(kWoPaid)), 1) << seen;
        for (int i : {0, 1, 3})
            EXPECT_TRUE(answers[i] == kWoPaid || answers[i] == kWoAlreadyPaid) << seen;
        EXPECT_EQ(srv.scalar(u"SELECT PayStats FROM OPOR WHERE DocEntry = ?"_s, {shipped}).toInt(), 1) << seen;
        EXPECT_EQ(owes(shipped).toString(), u"0"_s) << seen;
        expectOrderBacked(shipped);

        EXPECT_TRUE(answers[5] == kWoPaid || answers[5] == kWoClosed) << seen;
        EXPECT_EQ(answers[6], kWoCancelled) << seen;
        EXPECT_EQ(owes(pending).toString(), price.toString()) << seen;
        expectOrderBacked(pending);

        // All of the shipped order is paid and on its way, read alike through both processes.
        EXPECT_EQ((inTransitAt(srv.baseUrl()) - before).toString(), price.toString()) << seen;
        EXPECT_EQ((inTransitAt(second.baseUrl()) - before).toString(), price.toString()) << seen;
    }
    expectBooksHold();
}

}  // namespace
