// Recharges under the ids an older server gave an order's moves, confirmed while the order is paid from the
// balance and cancelled, through a real server and a second server process on one database, on SQLite and on
// PostgreSQL. Whatever comes first, each order gives back exactly what it took, at most once, and every company's
// balance is its opening balance plus its ledger.

#include "tests/server/races/TwoProcessBooks.h"

#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/DemoIds.h"
#include "server/areas/PaymentArea.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::raceCalls;

namespace {

const QString kLrOrders = u"GetPurchaseDocumentsNew"_s;
const QString kLrPayments = u"GetPaymentOnline"_s;
const QString kLrPaid = u"余额支付成功！"_s;
const QString kLrClosed = u"此采购单已作废或取消，不能付款。"_s;
const QString kLrCancelled = u"1|取消采购已经处理完成!"_s;
constexpr int kLrRounds = 12;

class LedgerKeyRaces : public racestest::TwoProcessBooksTest {
protected:
    void SetUp() override
    {
        TwoProcessBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        dealerKey = srv.login({server::demo::kDealer, testsupport::demo::kCorp2, {}, testsupport::demo::kAdmin,
                               testsupport::demo::kCorp2AdminPassword});
        ASSERT_FALSE(dealerKey.isEmpty());
        open(Money::fromInteger(100000));
        dealerBooks.open(Money::fromInteger(5));
    }


    // A recharge record of 0.01 under `record`, made by the company of `sessionKey` and not yet paid.
    void rechargeRecord(const QString& sessionKey, const QString& record)
    {
        send(businessOf(sessionKey, kLrPayments, rechargeLines(record, u"0.01"_s)));
        ASSERT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ? AND PayStat = ?"_s, {record, server::payment::statOpen}), 1);
    }
    // What the ledger took from the balance for an order and gave back for it: equal, in at most one refund.
    void expectGivenBackOnce(const QString& order, const std::string& seen)
    {
        const QVariantList link{server::balance::linkOrder, order};
        EXPECT_LE(srv.count(u"BCPL12"_s, u"LnkDocKd = ? AND LnkDocID = ? AND Credits > 0"_s, link), 1) << seen;
        EXPECT_EQ(money(u"SELECT COALESCE(SUM(Credits), 0) FROM BCPL12 WHERE LnkDocKd = ? AND LnkDocID = ?"_s, link)
                      .toString(),
                  money(u"SELECT COALESCE(SUM(Debits), 0) FROM BCPL12 WHERE LnkDocKd = ? AND LnkDocID = ?"_s, link)
                      .toString())
            << seen;
        EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {order}).toString(),
                  domain::codes::pstCancelled)
            << seen;
        expectOrderBacked(order);
    }

    QString dealerKey;
    testsupport::CompanyBooks dealerBooks{srv, server::demo::kDealer};
};

ORVANE_ON_BOTH_DATABASES(LedgerKeyRaces);

// Each round: an unpaid order paid from the balance while it is cancelled, an order paid before cancelled, and
// three recharges confirmed at the same moment under the ids an older server gave their refunds and payment (two by
// the dealer, one by the workshop itself).
TEST_P(LedgerKeyRaces, RechargesUnderAnOrdersMoveIdsMeetItsPaymentAndCancellation)
{
    const Money cent = *Money::parse(u"0.01");
    for (int round = 0; round < kLrRounds; ++round) {
        const QString unpaid = orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(250));
        const QString paid = orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(250));
        ASSERT_EQ(send(business(kLrPayments, balancePaymentLines(paid))), kLrPaid);
        const QStringList hostile{server::fixedGuid(u"OrderCancelled/"_s + unpaid),
                                  server::fixedGuid(u"BalancePayment/"_s + unpaid),
                                  server::fixedGuid(u"OrderCancelled/"_s + paid)};
        rechargeRecord(dealerKey, hostile[0]);
        rechargeRecord(dealerKey, hostile[1]);
        rechargeRecord(key, hostile[2]);

        // The payment pages are the demo server's own.
        const QStringList answers = texts(raceCalls({
            business(kLrPayments, balancePaymentLines(unpaid), serverFor(round, 0)),
            business(kLrOrders, cancelLines(unpaid), serverFor(round, 1)),
            business(kLrOrders, cancelLines(paid), serverFor(round, 2)),
            confirmation(hostile[0]),
            confirmation(hostile[1]),
            confirmation(hostile[2]),
        }));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        EXPECT_TRUE(answers[0] == kLrPaid || answers[0] == kLrClosed) << seen;
        EXPECT_EQ(answers[1], kLrCancelled) << seen;
        EXPECT_EQ(answers[2], kLrCancelled) << seen;
        for (int i = 3; i < 6; ++i)
            EXPECT_EQ(answers[i], u"HTTP 200"_s) << seen;
        expectGivenBackOnce(unpaid, seen);
        expectGivenBackOnce(paid, seen);
        // The order paid while it was cancelled was paid first, and all of it came back.
        EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ? AND Credits = ?"_s,
                            {unpaid, server::moneyToSql(Money::fromInteger(210))}),
                  answers[0] == kLrPaid ? 1 : 0)
            << seen;
        EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ? AND Credits = ?"_s,
                            {paid, server::moneyToSql(Money::fromInteger(210))}),
                  1)
            << seen;
    }
    EXPECT_EQ(balance().toString(), (books.openingBalance() + cent * kLrRounds).toString());
    EXPECT_EQ(dealerBooks.balance().toString(), (Money::fromInteger(5) + cent * (2 * kLrRounds)).toString());
    expectBooksHold();
    dealerBooks.expectHold();
}

}  // namespace
