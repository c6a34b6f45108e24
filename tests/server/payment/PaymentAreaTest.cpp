// Payment records, the balance payment and the demo payment pages against the real server with its demo data, on
// SQLite and on PostgreSQL: what each business stores and answers, that money moves once whatever is resent or
// sent at once (from two server processes on one database too), never past the balance, and only ever for the
// caller's own company.

#include "platform/core/Money.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/PaymentArea.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// Tests the payment business, the balance payment, cancellation refunds and the demo payment pages
// on a demo server started fresh for each test and each database parameter. Requests go through
// `call`/`pay` as CRLF-joined parameter lines under the workshop admin's session. The money
// helpers read OCBL, OPOR, OPAY and BCPL12 directly, so each answer is checked against what was
// stored. The concurrency tests use threads, and a second server process on the same database
// file, to check that a payment is applied once. The last test drives `moveBalance` directly
// inside a write transaction.
const QString& kWorkshop = server::demo::kWorkshop;
const QString& kKeepr = server::demo::kWorkshopKeepr;
// Demo payment records: this one is closed as failed (PayStat 1) and belongs to order 1.
const QString kFailedRecord = u"9A7E0000-0000-4000-8000-000000000002"_s;
// The demo's paid record, Kind 1 with a PayAmount of 500, which the delete test cannot remove.
const QString kPaidRecord = u"9A7E0000-0000-4000-8000-000000000001"_s;

// The demo order ids differ only in their last group: n is padded to 12 digits, so orderId(27)
// gives D0C70000-0000-4000-8000-000000000027.
QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Every line, the last included, ends in CRLF; an empty list yields just "\r\n".
QString params(const QStringList& lines)
{
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

class PaymentAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // The demo option has to be set before `start`, because the demo data and the demo pages
        // come with it.
        srv.options().demo = true;
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
        key = srv.login({kWorkshop, testsupport::demo::kCorp, kKeepr, testsupport::demo::kAdmin,
                         testsupport::demo::kAdminPassword});
        ASSERT_FALSE(key.isEmpty());
    }

    // An empty session key falls back to the fixture's workshop key. This is why other-company
    // calls pass `srv.login(other)` explicitly.
    rpc::Record call(const QString& business, const QStringList& lines, const QString& sessionKey = {},
                     const rpc::Value& id = {})
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, params(lines)},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}},
                                      id);
        // An RPC-level error fails the test, but the result record is still returned so the
        // caller's checks run.
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    // Always under the workshop's key; `id` is the RPC request id, which a resend can reuse.
    rpc::Record pay(const QStringList& lines, const rpc::Value& id = {}) { return call(u"GetPaymentOnline"_s, lines, {}, id); }

    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }
    // A missing DatasetN gives an empty table, so `cell` then returns its sentinel.
    static rpc::Table dataset(const rpc::Record& r, int n)
    {
        const rpc::Value* v = r.find(QString(u"Dataset"_s + QString::number(n)));
        return v ? v->table() : rpc::Table();
    }
    // Returns "<missing>" for an unknown field or a row past the end, so a failed lookup compares
    // unequal instead of indexing out of range. Currency values are formatted by Money.
    static QString cell(const rpc::Table& t, int row, QStringView field)
    {
        const qsizetype c = t.fieldIndex(field);
        if (c < 0 || row >= t.rows.size())
            return u"<missing>"_s;
        const rpc::Value& v = t.rows[row][c];
        return v.isCurrency() ? v.currency().toString() : v.toText();
    }

    // NULL or unparseable money reads as -999999, which never equals a real amount, so a missing
    // row fails the comparison.
    Money money(const QString& sql, const QVariantList& values)
    {
        return server::moneyFromSql(srv.scalar(sql, values)).value_or(Money::fromInteger(-999999));
    }
    Money balance() { return money(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {kWorkshop}); }
    void setBalance(Money m)
    {
        srv.exec(u"UPDATE OCBL SET BlcMny = ? WHERE CorpGUID = ?"_s, {server::moneyToSql(m), kWorkshop});
    }
    Money due(int order) { return money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {orderId(order)}); }
    int ledgerRows(int order)
    {
        return srv.count(u"BCPL12"_s, u"LnkDocID = ? AND CorpGUID = ?"_s, {orderId(order), kWorkshop});
    }
    // DataAction 6 pays the order from the balance. The answer's text is in Msg of Dataset0's
    // first row, and a transport-level failure also fails the test.
    QString payFromBalance(int order, const rpc::Value& id = {})
    {
        const rpc::Record r = pay({u"ResultDataset=1"_s, u"DataAction=6"_s, u"PurchaseID="_s + orderId(order)}, id);
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        return cell(dataset(r, 0), 0, u"Msg");
    }

    // Todate is exclusive, so one day is added: range(today-7, today) sends Fromdate of a week ago
    // and Todate of tomorrow.
    static QStringList range(QDate from, QDate to)
    {
        return {u"Fromdate="_s + from.toString(u"yyyy-MM-dd"_s), u"Todate="_s + to.addDays(1).toString(u"yyyy-MM-dd"_s)};
    }

    ServerFixture srv;
    QString key;
};

TEST_P(PaymentAreaTest, RecordsOfADateRangeCountAndPageNewestFirstWithTheirUsers)
{
    const QDate today = QDate::currentDate();
    // DataAction 1 returns only the count, in Dataset0's CountNum.
    const rpc::Record count = pay(QStringList{u"DataAction=1"_s} + range(today.addDays(-7), today) + QStringList{u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(count)) << message(count).toStdString();
    // The payment area's three records (the demo orders of the week were paid from the balance or not at all).
    EXPECT_EQ(cell(dataset(count, 0), 0, u"CountNum"), u"3"_s);

    // DataAction 2 pages the records; TopNum=2 with MaxNum=3 returns two rows.
    const rpc::Record page = pay(QStringList{u"DataAction=2"_s} + range(today.addDays(-7), today)
                                 + QStringList{u"TopNum=2"_s, u"MaxNum=3"_s, u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(page)) << message(page).toStdString();
    const rpc::Table records = dataset(page, 0);
    ASSERT_EQ(records.rows.size(), 2);  // the second and the third newest
    // The failed record is an order's (Kind 0); the paid one below is a recharge (Kind 1) with its
    // bank and amount.
    EXPECT_EQ(cell(records, 0, u"DatarowID"), kFailedRecord);
    EXPECT_EQ(cell(records, 0, u"PayStat"), u"1"_s);
    EXPECT_EQ(cell(records, 0, u"Kind"), u"0"_s);
    EXPECT_TRUE(cell(records, 0, u"DocNum").startsWith(u"CG"_s));
    EXPECT_EQ(cell(records, 1, u"DatarowID"), kPaidRecord);
    EXPECT_EQ(cell(records, 1, u"Kind"), u"1"_s);
    EXPECT_EQ(cell(records, 1, u"BankID"), u"CMB"_s);
    EXPECT_EQ(cell(records, 1, u"PayAmount"), u"500"_s);
    for (const QString& f : {u"PurchaseID"_s, u"OrderAmount"_s, u"SubKind"_s, u"CreMan"_s, u"DealID"_s, u"DealTime"_s,
                            u"Credate"_s})
        EXPECT_GE(records.fieldIndex(f), 0) << f.toStdString();
    // Dataset1 carries the users named by the records, by DocEntry and ShowName.
    const rpc::Table users = dataset(page, 1);
    EXPECT_GE(users.fieldIndex(u"ShowName"), 0);
    EXPECT_GE(users.fieldIndex(u"DocEntry"), 0);

    // "Todate" is exclusive: a range ending the day before yesterday misses the newer two.
    const rpc::Record older = pay(QStringList{u"DataAction=1"_s} + range(today.addDays(-7), today.addDays(-2))
                                  + QStringList{u"ResultDataset=1"_s});
    EXPECT_EQ(cell(dataset(older, 0), 0, u"CountNum"), u"1"_s);

    // Another company sees none of them.
    const auto other = srv.addAccount(u"3100000077"_s, u"boss"_s, u"pw-77"_s, {u"8FB660E3-D4A9-469D-9ECC-E6CC3E2B32B0"_s});
    const rpc::Record theirs = call(u"GetPaymentOnline"_s, QStringList{u"DataAction=1"_s} + range(today.addDays(-7), today)
                                                              + QStringList{u"ResultDataset=1"_s},
                                    srv.login(other));
    EXPECT_EQ(cell(dataset(theirs, 0), 0, u"CountNum"), u"0"_s);

    // A Fromdate written with slashes is refused, and the message names the parameter.
    const rpc::Record bad = pay({u"DataAction=1"_s, u"Fromdate=2026/01/01"_s, u"Todate=2026-01-02"_s, u"ResultDataset=1"_s});
    EXPECT_FALSE(ok(bad));
    EXPECT_TRUE(message(bad).contains(u"Fromdate"_s)) << message(bad).toStdString();
}

TEST_P(PaymentAreaTest, AnOrderPaymentRecordOwesWhatTheOrderOwesAndAResendMakesNoSecond)
{
    const QString id = server::newGuid();
    // DataAction 4 makes a record with the client's DatarowID. SubKind 1 with a PurchaseID makes
    // it an order's record.
    const QStringList lines{u"DataAction=4"_s, u"DatarowID="_s + id, u"SubKind=1"_s, u"OrderAmount=0.01"_s,
                            u"PurchaseID="_s + orderId(1), u"ResultDataset=1"_s};
    const rpc::Record r = pay(lines);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(cell(dataset(r, 0), 0, u"DatarowID"), id);
    // A new record starts in state 2; the tests show 1 for a closed record and 0 for a paid one.
    EXPECT_EQ(cell(dataset(r, 0), 0, u"PayStat"), u"2"_s);
    // The stored amount is the order's PayMoney, whatever OrderAmount was sent.
    EXPECT_EQ(money(u"SELECT OrderAmount FROM OPAY WHERE DatarowID = ?"_s, {id}), due(1));  // not the 0.01 sent
    EXPECT_EQ(srv.scalar(u"SELECT Kind FROM OPAY WHERE DatarowID = ?"_s, {id}).toInt(), 0);

    // The same lines again answer with the same DatarowID and still leave one row.
    const rpc::Record again = pay(lines);
    EXPECT_EQ(cell(dataset(again, 0), 0, u"DatarowID"), id);
    EXPECT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ?"_s, {id}), 1);

    // A paid order (demo order 4) gets no record: the id asked for and state 0, "already paid".
    const QString unmade = server::newGuid();
    const rpc::Record paid = pay({u"DataAction=4"_s, u"DatarowID="_s + unmade, u"SubKind=1"_s,
                                  u"OrderAmount=10"_s, u"PurchaseID="_s + orderId(4), u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(paid)) << message(paid).toStdString();
    EXPECT_EQ(cell(dataset(paid, 0), 0, u"DatarowID"), unmade);
    EXPECT_EQ(cell(dataset(paid, 0), 0, u"PayStat"), u"0"_s);
    EXPECT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ?"_s, {unmade}), 0);
}

// Without a PurchaseID the record is a recharge (Kind 1) and keeps the amount sent; SubKind is
// stored as given.
TEST_P(PaymentAreaTest, ARechargeRecordKeepsItsAmountAndBadRequestsStoreNothing)
{
    const QString id = server::newGuid();
    const rpc::Record r = pay({u"DataAction=4"_s, u"DatarowID="_s + id, u"SubKind=0"_s, u"OrderAmount=250.5"_s,
                               u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(money(u"SELECT OrderAmount FROM OPAY WHERE DatarowID = ?"_s, {id}), *Money::parse(u"250.5"));
    EXPECT_EQ(srv.scalar(u"SELECT Kind FROM OPAY WHERE DatarowID = ?"_s, {id}).toInt(), 1);
    EXPECT_EQ(srv.scalar(u"SELECT SubKind FROM OPAY WHERE DatarowID = ?"_s, {id}).toInt(), 0);

    const int before = srv.count(u"OPAY"_s);
    const QString other = server::newGuid();
    // Refused in turn: a zero, a negative and a non-numeric amount, a path-like id, an unknown
    // SubKind, and an order id that names no order. Each gets a non-empty message.
    const QList<QStringList> bad = {
        {u"DataAction=4"_s, u"DatarowID="_s + other, u"SubKind=1"_s, u"OrderAmount=0"_s, u"ResultDataset=1"_s},
        {u"DataAction=4"_s, u"DatarowID="_s + other, u"SubKind=1"_s, u"OrderAmount=-5"_s, u"ResultDataset=1"_s},
        {u"DataAction=4"_s, u"DatarowID="_s + other, u"SubKind=1"_s, u"OrderAmount=abc"_s, u"ResultDataset=1"_s},
        {u"DataAction=4"_s, u"DatarowID=../x"_s, u"SubKind=1"_s, u"OrderAmount=5"_s, u"ResultDataset=1"_s},
        {u"DataAction=4"_s, u"DatarowID="_s + other, u"SubKind=7"_s, u"OrderAmount=5"_s, u"ResultDataset=1"_s},
        {u"DataAction=4"_s, u"DatarowID="_s + other, u"SubKind=1"_s, u"OrderAmount=5"_s,
         u"PurchaseID="_s + server::newGuid(), u"ResultDataset=1"_s},
    };
    for (const QStringList& lines : bad) {
        const rpc::Record refused = pay(lines);
        EXPECT_FALSE(ok(refused)) << lines.join(u' ').toStdString();
        EXPECT_FALSE(message(refused).isEmpty());
    }
    EXPECT_EQ(srv.count(u"OPAY"_s), before);
}

TEST_P(PaymentAreaTest, TheBalancePaysAnOrderOnceAndWritesOneLedgerRow)
{
    const Money owed = due(1);
    ASSERT_GT(owed, Money());
    // Seven more than owed, so a correct single payment leaves exactly 7.
    setBalance(owed + Money::fromInteger(7));

    const rpc::Value requestId(u"pay-once-"_s + server::newGuid());
    EXPECT_EQ(payFromBalance(1, requestId), u"余额支付成功！"_s);
    EXPECT_EQ(balance(), Money::fromInteger(7));
    EXPECT_EQ(srv.scalar(u"SELECT PayStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}).toInt(), 1);
    // One ledger row debits the amount owed, records the balance left (7) and links the order as
    // OPDD.
    ASSERT_EQ(ledgerRows(1), 1);
    EXPECT_EQ(money(u"SELECT Debits FROM BCPL12 WHERE LnkDocID = ?"_s, {orderId(1)}), owed);
    EXPECT_EQ(money(u"SELECT balance FROM BCPL12 WHERE LnkDocID = ?"_s, {orderId(1)}), Money::fromInteger(7));
    EXPECT_EQ(srv.scalar(u"SELECT LnkDocKd FROM BCPL12 WHERE LnkDocID = ?"_s, {orderId(1)}).toString(), u"OPDD"_s);

    // The same request resent after a lost answer, and a second click: nothing moves again.
    EXPECT_EQ(payFromBalance(1, requestId), u"余额支付成功！"_s);
    EXPECT_EQ(payFromBalance(1), u"此单已经付款完成，无需重复支付"_s);
    EXPECT_EQ(balance(), Money::fromInteger(7));
    EXPECT_EQ(ledgerRows(1), 1);
}

TEST_P(PaymentAreaTest, TheBalanceNeverPaysPastWhatItHolds)
{
    const Money owed = due(1);
    // One unit short is refused, leaving the balance, the ledger and the order's PayStats
    // untouched.
    setBalance(owed - Money::fromUnits(1));  // one ten-thousandth short
    EXPECT_EQ(payFromBalance(1), u"账户余额不足，无法使用余额支付。"_s);
    EXPECT_EQ(balance(), owed - Money::fromUnits(1));
    EXPECT_EQ(ledgerRows(1), 0);
    EXPECT_NE(srv.scalar(u"SELECT COALESCE(PayStats, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}).toInt(), 1);

    // Exactly the amount owed is enough and leaves a zero balance.
    setBalance(owed);  // exactly enough
    EXPECT_EQ(payFromBalance(1), u"余额支付成功！"_s);
    EXPECT_EQ(balance(), Money());

    // A voided order, and another company's order, are not paid.
    const auto other = srv.addAccount(u"3100000078"_s, u"boss"_s, u"pw-78"_s, {u"8FB660E3-D4A9-469D-9ECC-E6CC3E2B32B0"_s});
    // Under another company's session the workshop's order 2 is not found, so nothing is paid.
    const rpc::Record theirs = call(u"GetPaymentOnline"_s, {u"ResultDataset=1"_s, u"DataAction=6"_s,
                                                            u"PurchaseID="_s + orderId(2)},
                                    srv.login(other));
    EXPECT_EQ(cell(dataset(theirs, 0), 0, u"Msg"), u"没有找到此采购单，请刷新后重试。"_s);
}

// Two orders each covered by the balance, not both: sent at once through two server processes on one database,
// exactly one is paid; the same order sent at once through both is paid once.
TEST_P(PaymentAreaTest, PaymentsSentAtOnceThroughTwoServersNeverSpendTheBalanceTwice)
{
    server::ServerOptions o;
    // A second server process on the first one's database file, on a free port, so the two race
    // through the database alone.
    o.dbPath = srv.dbLocation();
    o.port = 0;
    o.quiet = true;
    o.passwordIterations = 1000;
    server::PlatformServer second(o);
    ASSERT_TRUE(second.start());

    // Each request gets its own RPC id, so neither is treated as a replay of the other.
    auto request = [this](int order) {
        return rpc::Request{rpc::Value(u"at-once-"_s + server::newGuid()), u"GetData"_s,
                            rpc::Record{{u"BusinessName"_s, u"GetPaymentOnline"_s},
                                        {u"Params"_s, params({u"ResultDataset=1"_s, u"DataAction=6"_s,
                                                              u"PurchaseID="_s + orderId(order)})},
                                        {u"SessionKey"_s, key}}};
    };
    // An RPC error yields its text instead of a Msg, so it counts as a failure.
    auto msg = [](const rpc::Reply& r) {
        return r.isError() ? r.error->text : cell(dataset(r.result.record(), 0), 0, u"Msg");
    };

    const Money a = due(1), b = due(3);
    ASSERT_GT(a, Money());
    ASSERT_GT(b, Money());
    // Either order alone is covered, but not both.
    setBalance(std::max(a, b));
    rpc::Reply ra, rb;
    std::thread t1([&] { ra = srv.server().handle(u"/$Business"_s, request(1)); });
    std::thread t2([&] { rb = second.handle(u"/$Business"_s, request(3)); });
    t1.join();
    t2.join();
    const QStringList answers{msg(ra), msg(rb)};
    // Both amounts are asserted positive, so a+b always exceeds max(a,b) and exactly one success
    // is expected.
    EXPECT_EQ(answers.count(u"余额支付成功！"_s), a + b > std::max(a, b) ? 1 : 2) << answers.join(u" | "_s).toStdString();
    // The balance drops by whichever order was paid, and only one ledger row exists for the pair.
    const Money spent = (msg(ra) == u"余额支付成功！"_s ? a : Money()) + (msg(rb) == u"余额支付成功！"_s ? b : Money());
    EXPECT_EQ(balance(), std::max(a, b) - spent);
    EXPECT_EQ(ledgerRows(1) + ledgerRows(3), 1);

    const Money c = due(8);
    ASSERT_GT(c, Money());
    // Three times the amount owed, so a double payment would show as a balance of c rather than
    // 2c.
    setBalance(c * 3);
    std::thread t3([&] { ra = srv.server().handle(u"/$Business"_s, request(8)); });
    std::thread t4([&] { rb = second.handle(u"/$Business"_s, request(8)); });
    t3.join();
    t4.join();
    EXPECT_EQ(QStringList({msg(ra), msg(rb)}).count(u"余额支付成功！"_s), 1) << msg(ra).toStdString() << " | "
                                                                           << msg(rb).toStdString();
    EXPECT_EQ(balance(), c * 2);
    // One balance payment beside the demo order's deduction at its checkout.
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ? AND EventKind = ?"_s, {orderId(8), u"余额支付"_s}), 1);
    // Two rows for order 8: this payment, plus the deduction the demo data already holds for its
    // checkout.
    EXPECT_EQ(ledgerRows(8), 2);
    second.stop();
}

TEST_P(PaymentAreaTest, ARechargeThatRoundsToNothingIsRefused)
{
    const QString id = server::newGuid();
    // 0.001 rounds to zero at the stored precision and is refused without storing a row.
    const rpc::Record r = pay({u"DataAction=4"_s, u"DatarowID="_s + id, u"SubKind=0"_s, u"OrderAmount=0.001"_s,
                               u"ResultDataset=1"_s});
    EXPECT_FALSE(ok(r));
    EXPECT_EQ(message(r), u"充值金额必须大于0！"_s);
    EXPECT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ?"_s, {id}), 0);
    // The smallest amount that is one: a fen.
    ASSERT_TRUE(ok(pay({u"DataAction=4"_s, u"DatarowID="_s + id, u"SubKind=0"_s, u"OrderAmount=0.005"_s,
                        u"ResultDataset=1"_s})));
    EXPECT_EQ(money(u"SELECT OrderAmount FROM OPAY WHERE DatarowID = ?"_s, {id}), *Money::parse(u"0.01"));
}

// An online payment record made for an order, then the order paid from the balance or cancelled: confirming the
// record on the payment page pays nothing, and the record is closed.
TEST_P(PaymentAreaTest, ARecordOfAnOrderPaidOrCancelledMeanwhileConfirmsNothing)
{
    struct Case {
        const char* name;
        int order;
        bool cancel;
    };
    // Order 1 is paid from the balance after its record is made; order 27 is cancelled instead.
    for (const Case& c : {Case{"paid from the balance", 1, false}, Case{"cancelled", 27, true}}) {
        const QString record = server::newGuid();
        const rpc::Record made = pay({u"DataAction=4"_s, u"DatarowID="_s + record, u"SubKind=1"_s, u"OrderAmount=1"_s,
                                      u"PurchaseID="_s + orderId(c.order), u"ResultDataset=1"_s});
        ASSERT_TRUE(ok(made)) << c.name;
        const Money owed = due(c.order);
        setBalance(owed + Money::fromInteger(5));
        if (c.cancel) {
            const rpc::Record done = call(u"GetPurchaseDocumentsNew"_s,
                                          {u"DataAction=6"_s, u"OldOrderID="_s + orderId(c.order), u"ResultDataset=1"_s});
            EXPECT_EQ(cell(dataset(done, 0), 0, u"Msg"), u"取消采购已经处理完成!"_s) << c.name;
        } else {
            EXPECT_EQ(payFromBalance(c.order), u"余额支付成功！"_s) << c.name;
        }
        const Money paidBefore = money(u"SELECT COALESCE(OthrPay, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(c.order)});
        const Money balanceBefore = balance();
        // Paying or cancelling the order closed its pending record (state 1).
        EXPECT_EQ(srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {record}).toInt(), 1) << c.name;

        testsupport::RaceCall confirm;
        confirm.baseUrl = srv.baseUrl();
        confirm.pagePath = server::payment::alipayPath + u"?ID="_s + record;
        // A POST confirmation on the demo page gets 409, and the record, the order's OthrPay and
        // the balance stay as they were.
        EXPECT_EQ(testsupport::raceCalls({confirm}).front().httpStatus, 409) << c.name;
        EXPECT_EQ(srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {record}).toInt(), 1) << c.name;
        EXPECT_EQ(money(u"SELECT COALESCE(OthrPay, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(c.order)}), paidBefore)
            << c.name;
        EXPECT_EQ(balance(), balanceBefore) << c.name;
    }
}

// A record closed as failed confirms nothing, though its order is still live and unpaid (the demo's failed record of
// order 1) or it is a recharge: the page shows it closed, and neither the order, the balance nor the ledger moves. A
// new record of the same order still pays it.
TEST_P(PaymentAreaTest, ARecordClosedAsFailedConfirmsNothingWhileItsOrderIsStillOpen)
{
    // No PurchaseID, so this is a recharge record despite SubKind 1.
    const QString recharge = server::newGuid();
    ASSERT_TRUE(ok(pay({u"DataAction=4"_s, u"DatarowID="_s + recharge, u"SubKind=1"_s, u"OrderAmount=30"_s,
                        u"ResultDataset=1"_s})));
    // What the payment platform reports for a payment that did not go through.
    srv.exec(u"UPDATE OPAY SET PayStat = 1 WHERE DatarowID = ?"_s, {recharge});
    ASSERT_EQ(srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {kFailedRecord}).toInt(), 1);
    ASSERT_EQ(srv.scalar(u"SELECT COALESCE(PayStats, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}).toInt(), 0);

    const Money paidBefore = money(u"SELECT COALESCE(OthrPay, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)});
    const Money balanceBefore = balance();
    const int ledgerBefore = srv.count(u"BCPL12"_s, u"CorpGUID = ?"_s, {kWorkshop});
    // The demo's failed order record, and the failed recharge, are checked the same way.
    for (const QString& record : {kFailedRecord, recharge}) {
        int status = 0;
        const std::optional<QByteArray> shown =
            testsupport::getPath(srv.baseUrl(), u"/Plus/alipay/default.aspx?ID="_s + record, &status);
        ASSERT_TRUE(shown) << status;
        // The page shows the record as closed and offers no confirmation button.
        EXPECT_TRUE(QString::fromUtf8(*shown).contains(u"此付款记录已失效"_s)) << record.toStdString();
        EXPECT_FALSE(QString::fromUtf8(*shown).contains(u"确认付款"_s)) << record.toStdString();

        testsupport::RaceCall confirm;
        confirm.baseUrl = srv.baseUrl();
        confirm.pagePath = server::payment::alipayPath + u"?ID="_s + record;
        EXPECT_EQ(testsupport::raceCalls({confirm}).front().httpStatus, 409) << record.toStdString();
        // Calling markPaid directly, bypassing the page, also answers Closed and leaves no DealID.
        EXPECT_EQ(server::payment::markPaid(srv.db(), record, u"CMB"_s), server::payment::PayResult::Closed);
        EXPECT_EQ(srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {record}).toInt(), 1);
        EXPECT_TRUE(srv.scalar(u"SELECT DealID FROM OPAY WHERE DatarowID = ?"_s, {record}).toString().isEmpty());
    }
    EXPECT_EQ(srv.scalar(u"SELECT COALESCE(PayStats, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}).toInt(), 0);
    EXPECT_EQ(money(u"SELECT COALESCE(OthrPay, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}), paidBefore);
    EXPECT_EQ(balance(), balanceBefore);
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"CorpGUID = ?"_s, {kWorkshop}), ledgerBefore);

    const QString fresh = server::newGuid();
    ASSERT_TRUE(ok(pay({u"DataAction=4"_s, u"DatarowID="_s + fresh, u"SubKind=1"_s, u"OrderAmount=1"_s,
                        u"PurchaseID="_s + orderId(1), u"ResultDataset=1"_s})));
    // A new record for the same still-unpaid order settles it.
    EXPECT_EQ(server::payment::markPaid(srv.db(), fresh, u"UPOP"_s), server::payment::PayResult::Paid);
    EXPECT_EQ(srv.scalar(u"SELECT PayStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}).toInt(), 1);
}

// "取消订单" of an order paid from the balance gives the money back with a ledger row, once.
TEST_P(PaymentAreaTest, CancellingAnOrderGivesBackWhatTheBalancePaidOnce)
{
    const Money owed = due(27);
    ASSERT_GT(owed, Money());
    setBalance(owed + Money::fromInteger(80));
    EXPECT_EQ(payFromBalance(27), u"余额支付成功！"_s);
    EXPECT_EQ(balance(), Money::fromInteger(80));
    // The second cancellation is answered as already cancelled. Both rounds leave the balance
    // restored and exactly two rows that credit back what was debited.
    for (int i = 0; i < 2; ++i) {
        const rpc::Record done =
            call(u"GetPurchaseDocumentsNew"_s, {u"DataAction=6"_s, u"OldOrderID="_s + orderId(27), u"ResultDataset=1"_s});
        // A second cancellation is told the order is cancelled already.
        EXPECT_EQ(cell(dataset(done, 0), 0, u"Msg"), i == 0 ? u"取消采购已经处理完成!"_s : u"此采购单已经取消，无需重复取消。"_s);
        EXPECT_EQ(balance(), owed + Money::fromInteger(80));
        ASSERT_EQ(ledgerRows(27), 2);
        EXPECT_EQ(money(u"SELECT SUM(Credits) FROM BCPL12 WHERE LnkDocID = ?"_s, {orderId(27)}), owed);
        EXPECT_EQ(money(u"SELECT SUM(Debits) FROM BCPL12 WHERE LnkDocID = ?"_s, {orderId(27)}), owed);
    }
    // An order that took nothing from the balance gives nothing back.
    const rpc::Record done =
        call(u"GetPurchaseDocumentsNew"_s, {u"DataAction=6"_s, u"OldOrderID="_s + orderId(21), u"ResultDataset=1"_s});
    EXPECT_EQ(cell(dataset(done, 0), 0, u"Msg"), u"取消采购已经处理完成!"_s);
    EXPECT_EQ(ledgerRows(21), 0);
    EXPECT_EQ(balance(), owed + Money::fromInteger(80));
}

TEST_P(PaymentAreaTest, OnlyARecordThatDidNotSucceedIsDeleted)
{
    // DataAction 7 deletes a record; a paid one is refused.
    const rpc::Record paid = pay({u"DataAction=7"_s, u"DatarowID="_s + kPaidRecord});
    EXPECT_FALSE(ok(paid));
    EXPECT_EQ(message(paid), u"已经付款成功的记录不能删除。"_s);
    EXPECT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ?"_s, {kPaidRecord}), 1);

    const auto other = srv.addAccount(u"3100000079"_s, u"boss"_s, u"pw-79"_s, {u"8FB660E3-D4A9-469D-9ECC-E6CC3E2B32B0"_s});
    // Another company cannot delete the workshop's failed record, which is still there afterwards.
    const rpc::Record theirs = call(u"GetPaymentOnline"_s, {u"DataAction=7"_s, u"DatarowID="_s + kFailedRecord},
                                    srv.login(other));
    EXPECT_FALSE(ok(theirs));
    EXPECT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ?"_s, {kFailedRecord}), 1);

    EXPECT_TRUE(ok(pay({u"DataAction=7"_s, u"DatarowID="_s + kFailedRecord})));
    EXPECT_EQ(srv.count(u"OPAY"_s, u"DatarowID = ?"_s, {kFailedRecord}), 0);
}

TEST_P(PaymentAreaTest, TheDemoPageMarksARecordPaidAndARechargeRaisesTheBalanceOnce)
{
    const Money start = balance();
    const QString recharge = server::newGuid();
    ASSERT_TRUE(ok(pay({u"DataAction=4"_s, u"DatarowID="_s + recharge, u"SubKind=1"_s, u"OrderAmount=120"_s,
                        u"ResultDataset=1"_s})));
    int status = 0;
    // The first demo page for a pending recharge shows its amount with two decimals and a
    // confirmation button.
    const std::optional<QByteArray> shown =
        testsupport::getPath(srv.baseUrl(), u"/Plus/alipay/default.aspx?ID="_s + recharge, &status);
    ASSERT_TRUE(shown) << status;
    EXPECT_TRUE(QString::fromUtf8(*shown).contains(u"￥120.00"_s));
    EXPECT_TRUE(QString::fromUtf8(*shown).contains(u"确认付款"_s));

    // markPaid answers Paid and then AlreadyPaid, so the balance rises once. The single ledger row
    // is keyed "Recharge/" plus the record id.
    EXPECT_EQ(server::payment::markPaid(srv.db(), recharge, u"UPOP"_s), server::payment::PayResult::Paid);
    EXPECT_EQ(server::payment::markPaid(srv.db(), recharge, u"UPOP"_s), server::payment::PayResult::AlreadyPaid);
    EXPECT_EQ(balance(), start + Money::fromInteger(120));
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ? AND MoveKey = ?"_s, {recharge, QString(u"Recharge/"_s + recharge)}), 1);
    EXPECT_EQ(srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {recharge}).toInt(), 0);
    EXPECT_EQ(money(u"SELECT PayAmount FROM OPAY WHERE DatarowID = ?"_s, {recharge}), Money::fromInteger(120));

    // An order's record settles the order; the balance stays.
    const QString order = server::newGuid();
    // SubKind 0 with a PurchaseID is an order record; paying it sets the order's PayStats without
    // touching the balance.
    ASSERT_TRUE(ok(pay({u"DataAction=4"_s, u"DatarowID="_s + order, u"SubKind=0"_s, u"OrderAmount=1"_s,
                        u"PurchaseID="_s + orderId(1), u"ResultDataset=1"_s})));
    EXPECT_EQ(server::payment::markPaid(srv.db(), order, u"CMB"_s), server::payment::PayResult::Paid);
    EXPECT_EQ(srv.scalar(u"SELECT PayStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(1)}).toInt(), 1);
    EXPECT_EQ(balance(), start + Money::fromInteger(120));

    // Unknown and malformed ids show no record.
    for (const QString& path : QStringList{QString(u"/Plus/99bill/KqPay.aspx?ID="_s + server::newGuid()),
                                u"/Plus/alipay/default.aspx?ID=%3Cscript%3E"_s}) {
        EXPECT_FALSE(testsupport::getPath(srv.baseUrl(), path, &status)) << path.toStdString();
        EXPECT_EQ(status, 404);
    }
}

// A recharge confirmed on each demo page reads, in the company's records, the bank the page's channel reports:
// 支付宝 itself (which the records show as it is), and a bank card through 快钱.
TEST_P(PaymentAreaTest, EachDemoPageRecordsTheBankOfItsOwnChannel)
{
    struct Case {
        const char* channel;
        QString path;
        int subKind;
        QString bank;
    };
    // The first page's recharge is recorded with the channel's own name as its bank, and the
    // second's with a card bank.
    for (const Case& c : {Case{"支付宝", server::payment::alipayPath, 1, u"支付宝"_s},
                          Case{"快钱", server::payment::bill99Path, 0, u"CMB"_s}}) {
        const QString record = server::newGuid();
        ASSERT_TRUE(ok(pay({u"DataAction=4"_s, u"DatarowID="_s + record, u"SubKind=%1"_s.arg(c.subKind),
                            u"OrderAmount=30"_s, u"ResultDataset=1"_s})))
            << c.channel;
        testsupport::RaceCall confirm;
        confirm.baseUrl = srv.baseUrl();
        confirm.pagePath = c.path + u"?ID="_s + record;
        EXPECT_EQ(testsupport::raceCalls({confirm}).front().httpStatus, 200) << c.channel;

        const QDate today = QDate::currentDate();
        const rpc::Record page = pay(QStringList{u"DataAction=2"_s} + range(today, today)
                                     + QStringList{u"TopNum=15"_s, u"MaxNum=15"_s, u"ResultDataset=1"_s});
        ASSERT_TRUE(ok(page)) << message(page).toStdString();
        const rpc::Table records = dataset(page, 0);
        // Scans today's page of records for the new one; with duplicates, the last match would
        // win.
        int row = -1;
        for (int r = 0; r < records.rows.size(); ++r)
            if (cell(records, r, u"DatarowID") == record)
                row = r;
        ASSERT_GE(row, 0) << c.channel;
        EXPECT_EQ(cell(records, row, u"PayStat"), u"0"_s) << c.channel;
        EXPECT_EQ(cell(records, row, u"SubKind"), QString::number(c.subKind)) << c.channel;
        EXPECT_EQ(cell(records, row, u"BankID"), c.bank) << c.channel;
    }
}

TEST_P(PaymentAreaTest, ATransferNoteIsStoredWithItsLineBreaksForTheCallersOwnOrder)
{
    // Action 9 stores a transfer note for the caller's order; a vertical tab in the line is stored
    // as a newline.
    const rpc::Record r = call(u"GetPurchaseDocumentsNew"_s,
                               {u"DataAction=9"_s, u"DocEntry="_s + orderId(2), u"PayBak=工商银行\x0b转账 1200"_s});
    EXPECT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(srv.scalar(u"SELECT PayBak FROM OPBK WHERE DocEntry = ?"_s, {orderId(2)}).toString(), u"工商银行\n转账 1200"_s);

    // A blank note and an unknown order are both refused.
    const rpc::Record empty = call(u"GetPurchaseDocumentsNew"_s, {u"DataAction=9"_s, u"DocEntry="_s + orderId(2), u"PayBak= "_s});
    EXPECT_FALSE(ok(empty));
    const rpc::Record unknown = call(u"GetPurchaseDocumentsNew"_s,
                                     {u"DataAction=9"_s, u"DocEntry="_s + server::newGuid(), u"PayBak=x"_s});
    EXPECT_FALSE(ok(unknown));
}

TEST_P(PaymentAreaTest, ABalanceMoveIsAllOrNothingAndAppliedOncePerCompanyKindAndDocument)
{
    namespace b = server::balance;
    // A company with no balance row yet, so each move starts from a zero balance.
    const QString corp = server::newGuid();  // a company without a balance row yet
    auto moveOf = [&](const QString& company, const QString& kind, b::Direction d, const QString& amount,
                      const QString& document) {
        b::Move m;
        m.corp = company;
        m.once = kind;
        m.direction = d;
        m.amount = Money::parse(amount).value_or(Money());
        m.eventKind = u"测试"_s;
        m.linkKind = b::linkPayment;
        m.linkId = document;
        // As a call moves the balance: inside its write transaction.
        server::WriteTransaction tx(srv.db());
        const b::MoveOutcome outcome = b::moveBalance(srv.db(), m);
        tx.commit();
        return outcome;
    };
    auto move = [&](b::Direction d, const QString& amount, const QString& document) {
        return moveOf(corp, b::once::recharge, d, amount, document);
    };
    const QString raise = server::newGuid();
    // On an empty balance, lowering by 1 is Insufficient. A zero amount, a negative amount, a
    // non-GUID document and an empty once-kind are Invalid, and none of them writes a ledger row.
    EXPECT_EQ(move(b::Direction::Lower, u"1"_s, server::newGuid()).result, b::MoveResult::Insufficient);
    EXPECT_EQ(move(b::Direction::Raise, u"0"_s, server::newGuid()).result, b::MoveResult::Invalid);
    EXPECT_EQ(move(b::Direction::Raise, u"-3"_s, server::newGuid()).result, b::MoveResult::Invalid);
    EXPECT_EQ(move(b::Direction::Raise, u"5"_s, u"not-a-guid"_s).result, b::MoveResult::Invalid);
    EXPECT_EQ(moveOf(corp, QString(), b::Direction::Raise, u"5"_s, server::newGuid()).result, b::MoveResult::Invalid);
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"CorpGUID = ?"_s, {corp}), 0);

    const b::MoveOutcome up = move(b::Direction::Raise, u"100.25"_s, raise);
    EXPECT_EQ(up.result, b::MoveResult::Applied);
    EXPECT_EQ(up.balance, *Money::parse(u"100.25"));
    // The same kind and document again is AlreadyApplied, and the balance stays 100.25.
    EXPECT_EQ(move(b::Direction::Raise, u"100.25"_s, raise).result, b::MoveResult::AlreadyApplied);
    EXPECT_EQ(b::balanceOf(srv.db(), corp), *Money::parse(u"100.25"));
    // The row's own id is the server's, not the document's; the move's key is the company's kind and document.
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"DocEntry = ?"_s, {raise}), 0);
    EXPECT_EQ(srv.scalar(u"SELECT MoveKey FROM BCPL12 WHERE CorpGUID = ? AND LnkDocID = ?"_s, {corp, raise}).toString(),
              u"Recharge/"_s + raise);

    const QString lower = server::newGuid();
    // 100.2501 exceeds 100.25 by one unit and is refused without a row; 100.25 exactly brings the
    // balance to zero.
    EXPECT_EQ(move(b::Direction::Lower, u"100.2501"_s, lower).result, b::MoveResult::Insufficient);
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {lower}), 0);  // the refused move left no ledger row
    const b::MoveOutcome down = move(b::Direction::Lower, u"100.25"_s, lower);
    EXPECT_EQ(down.result, b::MoveResult::Applied);
    EXPECT_EQ(down.balance, Money());
    // CDKind marks the direction: 1 for the lowering, 0 for the raise.
    EXPECT_EQ(srv.scalar(u"SELECT CDKind FROM BCPL12 WHERE LnkDocID = ?"_s, {lower}).toString(), u"1"_s);
    EXPECT_EQ(srv.scalar(u"SELECT CDKind FROM BCPL12 WHERE LnkDocID = ?"_s, {raise}).toString(), u"0"_s);
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"CorpGUID = ?"_s, {corp}), 2);

    // Another kind of move for the same document, and the same kind and document for another company, are moves
    // of their own.
    EXPECT_EQ(moveOf(corp, b::once::orderCancelled, b::Direction::Raise, u"1"_s, raise).result,
              b::MoveResult::Applied);
    const QString otherCorp = server::newGuid();
    EXPECT_EQ(moveOf(otherCorp, b::once::recharge, b::Direction::Raise, u"2"_s, raise).result, b::MoveResult::Applied);
    EXPECT_EQ(b::balanceOf(srv.db(), corp), Money::fromInteger(1));
    EXPECT_EQ(b::balanceOf(srv.db(), otherCorp), Money::fromInteger(2));
}

// Instantiates the fixture's tests once for each database parameter the macro supplies.
ORVANE_ON_BOTH_DATABASES(PaymentAreaTest);

}  // namespace

// The demo pages confirm payments without money: a server without the demo data does not serve them.
TEST(PaymentPages, AreServedByDemoServersOnly)
{
    // Without the demo option set, neither a GET nor a POST to a demo payment page is served; both
    // get 404.
    ServerFixture srv;
    ASSERT_TRUE(srv.start());
    int status = 0;
    EXPECT_FALSE(testsupport::getPath(srv.baseUrl(), u"/Plus/alipay/default.aspx?ID="_s + server::newGuid(), &status));
    EXPECT_EQ(status, 404);
    const testsupport::RawResult post = testsupport::postBody(srv.baseUrl(), u"/Plus/alipay/default.aspx"_s, {}, false);
    EXPECT_EQ(post.httpStatus, 404);
}
