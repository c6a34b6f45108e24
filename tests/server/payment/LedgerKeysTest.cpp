// A recharge record's id is the client's choice, and so is a withdrawal application's; neither may stand in for
// another move of the balance. Against the real server with its demo data, on SQLite and on PostgreSQL: a recharge
// made first, by another company or by the workshop itself, under the id an older server gave the refund of a
// cancelled order or the balance payment of an order, changes nothing of that refund or payment. Each company's
// books hold afterwards. A ledger such an older server wrote gets its keys when the server starts on it.

#include "tests/support/WorkshopBooks.h"

#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/DemoIds.h"
#include "server/areas/PaymentArea.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kLkOrders = u"GetPurchaseDocumentsNew"_s;
const QString kLkPayments = u"GetPaymentOnline"_s;
const QString kLkPaid = u"余额支付成功！"_s;
const QString kLkCancelled = u"1|取消采购已经处理完成!"_s;

// Whose recharge comes first, and under which id.
enum class LkWho { AnotherCompany, TheWorkshop };
enum class LkUnder { TheRefundsId, TheBalancePaymentsId };

struct LkCase {
    const char* name;
    LkWho who;
    LkUnder under;
};

const LkCase kLkCases[] = {
    {"another company under the refund's id", LkWho::AnotherCompany, LkUnder::TheRefundsId},
    {"another company under the balance payment's id", LkWho::AnotherCompany, LkUnder::TheBalancePaymentsId},
    {"the workshop under the refund's id", LkWho::TheWorkshop, LkUnder::TheRefundsId},
    {"the workshop under the balance payment's id", LkWho::TheWorkshop, LkUnder::TheBalancePaymentsId},
};

class LedgerKeys : public testsupport::WorkshopBooksTest {
protected:
    void SetUp() override
    {
        WorkshopBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        dealerKey = srv.login({server::demo::kDealer, testsupport::demo::kCorp2, {}, testsupport::demo::kAdmin,
                               testsupport::demo::kCorp2AdminPassword});
        ASSERT_FALSE(dealerKey.isEmpty());
        open(Money::fromInteger(1000));
        dealerBooks.open(Money::fromInteger(5));
    }

    // The ids an older server gave the moves of an order: derived from the order's id alone, so anyone who knows
    // the order knows them.
    static QString refundIdOf(const QString& order) { return server::fixedGuid(u"OrderCancelled/"_s + order); }
    static QString paymentIdOf(const QString& order) { return server::fixedGuid(u"BalancePayment/"_s + order); }

    // A recharge of 0.01 under `record`, made and paid on the payment page by the company of `sessionKey`.
    void recharge(const QString& sessionKey, const QString& record)
    {
        send(businessOf(sessionKey, kLkPayments, rechargeLines(record, u"0.01"_s)));
        ASSERT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ? AND PayStat = ?"_s, {record, server::payment::statOpen}), 1);
        ASSERT_EQ(send(confirmation(record)), u"HTTP 200"_s);
        ASSERT_EQ(srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {record}).toInt(),
                  server::payment::statPaid);
    }
    int payStats(const QString& order)
    {
        return srv.scalar(u"SELECT COALESCE(PayStats, 0) FROM OPOR WHERE DocEntry = ?"_s, {order}).toInt();
    }
    QString pchStats(const QString& order)
    {
        return srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {order}).toString();
    }

    QString dealerKey;
    testsupport::CompanyBooks dealerBooks{srv, server::demo::kDealer};
};

ORVANE_ON_BOTH_DATABASES(LedgerKeys);

// The order of 210.00 is paid from the balance and then cancelled: it is paid, and all of it comes back.
TEST_P(LedgerKeys, ARechargeUnderTheIdOfAnOrdersMoveTakesNothingFromThatMove)
{
    for (const LkCase& c : kLkCases) {
        SCOPED_TRACE(c.name);
        const Money before = balance();
        const Money dealerBefore = dealerBooks.balance();
        const QString order = orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(250));
        const QString hostile = c.under == LkUnder::TheRefundsId ? refundIdOf(order) : paymentIdOf(order);
        const bool byDealer = c.who == LkWho::AnotherCompany;
        recharge(byDealer ? dealerKey : key, hostile);
        const Money recharged = byDealer ? Money() : *Money::parse(u"0.01");

        EXPECT_EQ(send(business(kLkPayments, balancePaymentLines(order))), kLkPaid);
        EXPECT_EQ(payStats(order), 1);
        EXPECT_EQ(balance().toString(), (before + recharged - Money::fromInteger(210)).toString());
        expectOrderBacked(order);

        EXPECT_EQ(send(business(kLkOrders, cancelLines(order))), kLkCancelled);
        EXPECT_EQ(pchStats(order), domain::codes::pstCancelled);
        EXPECT_EQ(balance().toString(), (before + recharged).toString());
        EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ? AND EventKind = '余额退回' AND Credits = ?"_s,
                            {order, server::moneyToSql(Money::fromInteger(210))}),
                  1);
        expectOrderBacked(order);
        // The recharge raised its own company's balance, once, under a row of the server's.
        EXPECT_EQ(dealerBooks.balance().toString(),
                  (dealerBefore + (byDealer ? *Money::parse(u"0.01") : Money())).toString());
        EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ? AND EventKind = '在线充值'"_s, {hostile}), 1);
        EXPECT_EQ(srv.count(u"BCPL12"_s, u"DocEntry = ?"_s, {hostile}), 0);
        expectBooksHold();
        dealerBooks.expectHold();
    }
}

// A ledger an older server wrote: row ids made from the order or the record, no once-key column. The server starts
// on it, gives each such row the key its id stands for (a recharge under an order's old refund id is a recharge),
// and the order's refund then goes through once.
TEST_P(LedgerKeys, AnOlderLedgerGetsTheKeysItsRowIdsStandFor)
{
    const QString order = orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(250));
    ASSERT_EQ(send(business(kLkPayments, balancePaymentLines(order))), kLkPaid);
    const QString hostile = refundIdOf(order);
    recharge(dealerKey, hostile);
    // As the older server wrote them.
    srv.exec(u"UPDATE BCPL12 SET DocEntry = ? WHERE LnkDocID = ? AND EventKind = '余额支付'"_s,
             {paymentIdOf(order), order});
    srv.exec(u"UPDATE BCPL12 SET DocEntry = LnkDocID WHERE LnkDocID = ?"_s, {hostile});
    srv.exec(u"DROP INDEX UX_BCPL12_Move"_s);
    srv.exec(u"ALTER TABLE BCPL12 DROP COLUMN MoveKey"_s);
    srv.exec(u"DELETE FROM SchemaVersion WHERE Area = 'ledger'"_s);
    srv.exec(u"DELETE FROM Counters WHERE Name = 'SchemaDefinitions'"_s); // nor its definitions' digest
    srv.stop();
    ASSERT_TRUE(srv.start());
    key = srv.login({testsupport::demo::kCorpGuid, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                     testsupport::demo::kAdminPassword});
    ASSERT_FALSE(key.isEmpty());

    EXPECT_EQ(srv.scalar(u"SELECT MoveKey FROM BCPL12 WHERE DocEntry = ?"_s, {paymentIdOf(order)}).toString(),
              u"BalancePayment/"_s + order);
    EXPECT_EQ(srv.scalar(u"SELECT MoveKey FROM BCPL12 WHERE DocEntry = ?"_s, {hostile}).toString(),
              u"Recharge/"_s + hostile);

    const Money before = balance();
    EXPECT_EQ(send(business(kLkOrders, cancelLines(order))), kLkCancelled);
    EXPECT_EQ(balance().toString(), (before + Money::fromInteger(210)).toString());
    expectOrderBacked(order);
    expectBooksHold();
    dealerBooks.expectHold();
}

}  // namespace
