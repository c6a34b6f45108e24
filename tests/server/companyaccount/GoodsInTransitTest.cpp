// "我的账目"'s goods payments in transit (the second TmpBL of "GetAcountForCust" 1) against the real server with
// the demo workshop, on SQLite and on PostgreSQL: what the company paid (at the checkout, from the balance, online)
// for goods shipped and not yet received, order by order in every state, paid every way, with lines received,
// returned, cancelled and voided; and an order that an older server left owing what it had paid.

#include "platform/core/Money.h"
#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/ReturnsArea.h"
#include "tests/support/WorkshopBooks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace codes = domain::codes;

// How an order of a case is paid beyond its checkout's deduction, through the server's own calls.
enum class GitPay { Nothing, Balance, Online };

// What happens to the order after it was paid, as the platform does it.
enum class GitAfter { Nothing, OrderCancelled, OrderVoided, LineReturned };

struct GitLine {
    int price;
    QString state;  // "" for the order's
    bool voided = false;
};

struct GitCase {
    const char* name;
    QString state;
    QList<GitLine> lines;
    int deduction;
    GitPay pay;
    int inTransit;  // what the order adds to the figure
    GitAfter after = GitAfter::Nothing;
};

class GoodsInTransit : public testsupport::WorkshopBooksTest {
protected:
    // The figure as "我的账目" reads it.
    Money shown()
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, u"GetAcountForCust"_s},
                                       {u"Params"_s, u"DataAction=1\r\nResultDataset=1\r\nDocKind=1\r\n"_s},
                                       {u"SessionKey"_s, key}});
        EXPECT_FALSE(r.isError());
        const rpc::Table t = testsupport::ServerFixture::dataset(r.result.record(), 2);
        const qsizetype c = t.fieldIndex(u"TmpBL");
        if (c < 0 || t.rows.size() != 1) {
            ADD_FAILURE() << "no goods payments in transit in the answer";
            return Money::fromInteger(-999999);
        }
        return t.rows[0][c].currency();
    }

    // Pays `order` from the balance or online (a record confirmed on the demo payment page).
    void pay(const QString& order, GitPay how, const char* name)
    {
        if (how == GitPay::Balance) {
            EXPECT_EQ(send(business(u"GetPaymentOnline"_s, balancePaymentLines(order))), u"余额支付成功！"_s) << name;
        } else if (how == GitPay::Online) {
            const QString record = server::newGuid();
            send(business(u"GetPaymentOnline"_s, recordLines(order, record)));
            EXPECT_EQ(send(confirmation(record)), u"HTTP 200"_s) << name;
        }
        if (how != GitPay::Nothing) {
            EXPECT_EQ(srv.scalar(u"SELECT PayStats FROM OPOR WHERE DocEntry = ?"_s, {order}).toInt(), 1) << name;
            EXPECT_EQ(money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {order}).toString(), u"0"_s)
                << name << ": a paid order owes nothing";
        }
    }

    // The received line `lineId` applied for as a return, approved and refunded to the balance.
    void returnLine(const QString& lineId, Money price, const char* name)
    {
        const QString apply = server::newGuid();
        send(business(u"GetReturnGoodsApplyForCust"_s, {u"DataAction=1"_s, u"ApplyID="_s + apply, u"PartID="_s + lineId,
                                                         u"RtnNum=1"_s, u"ProblemDes=型号不符"_s, u"ResultDataset=1"_s}));
        EXPECT_EQ(srv.count(u"ORTA"_s, u"DatarowID = ?"_s, {apply}), 1) << name << ": the return applied for";
        srv.exec(u"UPDATE ORTA SET Status = ? WHERE DatarowID = ?"_s, {int(server::returns::ApprovedNotReceived), apply});
        moveWorkshopBalance(server::balance::once::returnRefund, server::balance::Direction::Raise, price,
                            u"退货退款"_s, server::returns::kRecords, apply);
    }
};

ORVANE_ON_BOTH_DATABASES(GoodsInTransit);

// Each order adds to the figure what was paid for it and falls on its shipped goods once its received goods are
// paid for; nothing of an order that is cancelled, voided, not yet shipped or received in full.
TEST_P(GoodsInTransit, EachOrderAddsWhatWasPaidForItsGoodsOnTheWay)
{
    open(Money::fromInteger(100000));
    const QString pending = codes::pstPending, confirmed = codes::pstConfirmed, ready = codes::pstStockReady,
                  shipped = codes::pstShipped, received = codes::pstReceived, cancelled = codes::pstCancelled;
    const GitCase cases[] = {
        {"pending, paid from the balance", pending, {{100, u""_s}}, 0, GitPay::Balance, 0},
        {"confirmed, paid online", confirmed, {{120, u""_s}}, 0, GitPay::Online, 0},
        {"stock ready, deduction and balance", ready, {{130, u""_s}}, 30, GitPay::Balance, 0},
        {"shipped, unpaid", shipped, {{140, u""_s}}, 0, GitPay::Nothing, 0},
        {"shipped, the checkout's deduction only", shipped, {{150, u""_s}}, 40, GitPay::Nothing, 40},
        {"shipped, paid from the balance", shipped, {{160, u""_s}, {20, u""_s}}, 0, GitPay::Balance, 180},
        {"shipped, deduction and online", shipped, {{170, u""_s}}, 50, GitPay::Online, 170},
        {"shipped lines of their own, paid online", shipped, {{175, shipped}}, 0, GitPay::Online, 175},
        {"received, paid", received, {{180, u""_s}}, 0, GitPay::Balance, 0},
        {"partly received, paid", shipped, {{100, received}, {200, u""_s}, {300, shipped}}, 0, GitPay::Balance, 500},
        {"partly received, partly paid", shipped, {{100, received}, {200, u""_s}}, 150, GitPay::Nothing, 50},
        {"partly received, paid less than received", shipped, {{300, received}, {200, u""_s}}, 250, GitPay::Nothing, 0},
        {"a cancelled line, paid", shipped, {{100, u""_s}, {200, cancelled}}, 0, GitPay::Balance, 100},
        {"a voided line, paid", shipped, {{100, u""_s}, {200, u""_s, true}}, 0, GitPay::Balance, 100},
        {"a line shipped ahead of its order, paid", ready, {{100, shipped}, {200, u""_s}}, 0, GitPay::Balance, 100},
        {"a received line returned and refunded", shipped, {{100, received}, {200, u""_s}}, 0, GitPay::Balance, 200,
         GitAfter::LineReturned},
        {"cancelled with a shipped line, paid", pending, {{100, shipped}}, 0, GitPay::Balance, 0,
         GitAfter::OrderCancelled},
        {"voided when shipped, paid", shipped, {{560, u""_s}}, 0, GitPay::Balance, 0, GitAfter::OrderVoided},
    };
    Money figure = shown();
    for (const GitCase& c : cases) {
        Money amount;
        for (const GitLine& l : c.lines)
            amount += l.voided ? Money() : Money::fromInteger(l.price);
        const QString order = insertOrder(amount, Money::fromInteger(c.deduction), c.state);
        if (c.deduction > 0)
            deductAtCheckout(order, Money::fromInteger(c.deduction));
        QStringList lines;
        for (int i = 0; i < c.lines.size(); ++i) {
            lines << insertLine(order, i + 1, Money::fromInteger(c.lines[i].price), c.lines[i].state);
            if (c.lines[i].voided)
                srv.exec(u"UPDATE POR1 SET Status = ? WHERE DatarowID = ?"_s, {codes::recVoided, lines.last()});
        }
        pay(order, c.pay, c.name);
        if (c.after == GitAfter::OrderCancelled)
            srv.exec(u"UPDATE OPOR SET PchStats = ? WHERE DocEntry = ?"_s, {cancelled, order});
        else if (c.after == GitAfter::OrderVoided)
            srv.exec(u"UPDATE OPOR SET Status = ? WHERE DocEntry = ?"_s, {codes::recVoided, order});
        else if (c.after == GitAfter::LineReturned)
            returnLine(lines.first(), Money::fromInteger(c.lines.first().price), c.name);
        const Money now = shown();
        EXPECT_EQ((now - figure).toString(), QString::number(c.inTransit)) << c.name;
        figure = now;
    }
    expectBooksHold();
}

// A solution's order takes over what was paid for the order it replaces: the deduction it took over is in transit
// once it is shipped, and all of it once the rest is paid.
TEST_P(GoodsInTransit, ASolutionsOrderCarriesWhatWasPaidForTheOrderItReplaces)
{
    open(Money::fromInteger(1000));
    const QString old = orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(250), Money::fromInteger(30));
    EXPECT_EQ(send(business(u"GetPurchaseDocumentsNew"_s, acceptLines(old))).left(2), u"1|"_s);
    const QString made = madeFrom(old);
    ASSERT_FALSE(made.isEmpty());
    const Money before = shown();
    // Shipped by the platform, the order and its lines (which carry their own state from the start).
    srv.exec(u"UPDATE OPOR SET PchStats = ? WHERE DocEntry = ?"_s, {codes::pstShipped, made});
    srv.exec(u"UPDATE POR1 SET PchStats = ? WHERE DocEntry = ? AND PchStats = ?"_s,
             {codes::pstShipped, made, codes::pstPending});
    EXPECT_EQ((shown() - before).toString(), u"30"_s);
    pay(made, GitPay::Balance, "the solution's order");
    EXPECT_EQ((shown() - before).toString(), u"250"_s);
    expectOrderBacked(made);
    expectBooksHold();
}

// An order an older server paid from the balance kept owing what it owed before: the server starts on it and the
// order owes nothing, and the figure counts what was paid for it.
TEST_P(GoodsInTransit, AnOrderPaidUnderAnOlderServerOwesNothingAfterAStart)
{
    open(Money::fromInteger(1000));
    const QString order = insertOrder(Money::fromInteger(420), Money(), codes::pstShipped);
    insertLine(order, 1, Money::fromInteger(420), u""_s);
    const Money before = shown();
    pay(order, GitPay::Balance, "paid");
    srv.exec(u"UPDATE OPOR SET PayMoney = OrderAmount WHERE DocEntry = ?"_s, {order});  // as the older server left it
    srv.exec(u"DELETE FROM SchemaVersion WHERE Area = 'purchasing'"_s);
    srv.stop();
    ASSERT_TRUE(srv.start());
    key = srv.login({testsupport::demo::kCorpGuid, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                     testsupport::demo::kAdminPassword});
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {order}).toString(), u"0"_s);
    EXPECT_EQ((shown() - before).toString(), u"420"_s);
    expectOrderBacked(order);
}

}  // namespace
