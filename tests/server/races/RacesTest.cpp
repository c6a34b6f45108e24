// Money and state moves under concurrent use: many clients send the same kind of write at once to a real server
// (and to a second server process on the same database), on SQLite and on PostgreSQL, and the books hold
// afterwards: one order per cart line, the balance is the opening balance plus the ledger's movements and never
// below zero, an order is paid once, no more is returned than was received. And a stop of the server does not
// wait for a query that runs long.

#include "platform/core/Money.h"
#include "tests/support/TimeScale.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/PaymentArea.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/WorkshopBooks.h"
#include "platform/core/Vocabulary.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;
using testsupport::RaceCall;
using testsupport::RawResult;
using testsupport::ServerFixture;

namespace {

const QString kWorkshop = testsupport::demo::kCorpGuid;
const QString kSubmitted = u"1|采购单已成功提交。"_s;
const QString kCartChanged = u"0|购物车中的商品已发生变化，请返回购物车刷新后重新下单。"_s;
const QString kBalancePaid = u"余额支付成功！"_s;
const QString& kInvNone = domain::codes::invNone;
const QString& kInvOrdinary = domain::codes::invOrdinary;
const QString& kInvVat = domain::codes::invVat;
const QString& kReceived = domain::codes::pstReceived;

// Demo ids: cart lines, orders, their lines and delivery notes.
QString cartLine(int n)
{
    return u"5C0A0000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString orderLine(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
QString noteId(int order)
{
    return u"D0C70004-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0'));
}

class Races : public testsupport::WorkshopBooksTest {
protected:
    void SetUp() override
    {
        WorkshopBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        province = srv.scalar(u"SELECT DocEntry FROM District WHERE name = '广东省' AND Level = 1"_s).toString();
        city = srv.scalar(u"SELECT DocEntry FROM District WHERE name = '广州市' AND Level = 2"_s).toString();
        district = srv.scalar(u"SELECT DocEntry FROM District WHERE name = '天河区' AND Level = 3 AND parentid = ?"_s,
                              {city})
                       .toString();
        ASSERT_FALSE(district.isEmpty());
    }

    Money due(int order) { return money(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {orderId(order)}); }

    // A checkout of cart lines into one order of the kind "no invoice" (the lines must be of that kind).
    QStringList checkout(const QStringList& lineIds, const QString& order, const QString& deduction)
    {
        QStringList p{u"DataAction=51"_s, u"PurchaseID1="_s + order, u"PurchaseID2="_s, u"PurchaseID3="_s,
                      u"BillType1="_s + kInvNone, u"BillType2="_s + kInvOrdinary, u"BillType3="_s + kInvVat,
                      u"Remark="_s, u"Linkman=陈志明"_s, u"AreaCode="_s, u"LinkTel="_s, u"ExtsNum="_s,
                      u"LinkPhone=13800138000"_s, u"StmtType=0"_s, u"Settlment=在线支付"_s,
                      u"Logistics=青枫鹿自动分配"_s, u"FDArvTo="_s, u"FrDpNtNmID="_s, u"District2="_s + province,
                      u"District3="_s + city, u"District4="_s + district,
                      u"DlvAddr=广东省广州市天河区黄埔大道西100号"_s, u"IsSendMsg=0"_s};
        for (int i = 0; i < lineIds.size(); ++i)
            p << u"ShopID%1=%2"_s.arg(i + 1).arg(lineIds[i]);
        p << u"DocEntryCount=%1"_s.arg(lineIds.size()) << u"DdtnPay="_s + deduction
          << u"TempID="_s + server::newGuid() << u"ResultDataset=1"_s;
        return p;
    }
    // A new cart line like demo line 4 (a quoted part without invoice).
    QString copyOfCartLine4()
    {
        const QString id = server::newGuid();
        srv.exec(u"INSERT INTO OSCL (DocEntry, CorpGUID, SCVID, InqPrcID, InqPartID, InquiryID, Num, Remark, CreMan, "
                 u"Credate) SELECT ?, CorpGUID, SCVID, InqPrcID, InqPartID, InquiryID, Num, Remark, CreMan, Credate "
                 u"FROM OSCL WHERE DocEntry = ?"_s,
                 {id, cartLine(4)});
        return id;
    }

    QString province, city, district;
};

ORVANE_ON_BOTH_DATABASES(Races);

// Twelve checkouts of one cart line at once, each with its own order id: one order, the others told the cart
// changed; one deduction. And again without a deduction, where no balance check stands between the checkouts.
TEST_P(Races, CheckoutsOfOneCartLineMakeOneOrder)
{
    open(Money::fromInteger(100000));
    int orders = 0;
    for (const QString& deduction : {u"1"_s, u"0"_s}) {
        const QString line = copyOfCartLine4();
        std::vector<RaceCall> calls;
        for (int i = 0; i < 12; ++i)
            calls.push_back(business(u"GetShopCart"_s, checkout({line}, server::newGuid(), deduction)));
        const QStringList answers = texts(testsupport::raceCalls(calls));
        const std::string seen = "deduction " + deduction.toStdString() + ": " + answers.join(u" / "_s).toStdString();
        EXPECT_EQ(answers.count(kSubmitted), 1) << seen;
        EXPECT_EQ(answers.count(kCartChanged), 11) << seen;
        EXPECT_EQ(srv.count(u"POR1"_s, u"ShopID = ?"_s, {line}), 1) << seen;
        EXPECT_EQ(srv.count(u"OPOR"_s, u"CorpGUID = ? AND TempID <> ''"_s, {kWorkshop}), ++orders) << seen;
    }
    EXPECT_EQ(balance(), Money::fromInteger(99999));
    expectBooksHold();
}

// Ten checkouts of ten lines at once, each deducting 1 from an ample balance: every one is taken, each with its
// ledger row.
TEST_P(Races, CheckoutsDeductingFromAnAmpleBalanceAreAllTakenWithTheirLedgerRows)
{
    open(Money::fromInteger(100000));
    const auto deductions = [this] {
        return srv.count(u"BCPL12"_s, u"CorpGUID = ? AND EventKind = '余额抵扣' AND LnkDocKd = 'OPDD'"_s, {kWorkshop});
    };
    const int demoDeductions = deductions();  // the demo orders' own, made at their checkouts
    std::vector<RaceCall> calls;
    for (int i = 0; i < 10; ++i)
        calls.push_back(business(u"GetShopCart"_s, checkout({copyOfCartLine4()}, server::newGuid(), u"1"_s)));
    const QStringList answers = texts(testsupport::raceCalls(calls));
    EXPECT_EQ(answers.count(kSubmitted), 10) << answers.join(u" / "_s).toStdString();
    EXPECT_EQ(balance(), Money::fromInteger(100000 - 10));
    EXPECT_EQ(deductions(), demoDeductions + 10);
    expectBooksHold();
}

// The same checkout (one request id) sent to two server processes at once, as a client's resend after a dropped
// connection reaches the other process while the first send still runs: both get the first send's answer. And
// resends one after another to the second process for as long as the first send runs, so that one of them meets
// the first send's commit halfway through its own reads: every resend is told what the first send was told.
TEST_P(Races, ACheckoutResentToASecondProcessGetsTheFirstAnswer)
{
    QTemporaryDir files;
    testsupport::ServerProcess second;
    ASSERT_TRUE(second.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path()));
    open(Money::fromInteger(100000));
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const QString line = copyOfCartLine4();
        const QString order = server::newGuid();
        const QStringList request = checkout({line}, order, u"1"_s);
        const QString id = u"resend-"_s + server::newGuid();
        QStringList answers;
        if (round % 2 == 0) {
            answers = texts(testsupport::raceCalls({business(u"GetShopCart"_s, request, srv.baseUrl(), id),
                                                    business(u"GetShopCart"_s, request, second.baseUrl(), id)}));
        } else {
            std::atomic<bool> firstAnswered{false};
            auto first = std::async(std::launch::async, [&] {
                const RawResult r = testsupport::raceCalls({business(u"GetShopCart"_s, request, srv.baseUrl(), id)}).front();
                firstAnswered = true;
                return r;
            });
            do {
                answers << testsupport::answerText(
                    testsupport::raceCalls({business(u"GetShopCart"_s, request, second.baseUrl(), id)}).front());
            } while (!firstAnswered);
            answers.prepend(testsupport::answerText(first.get()));
        }
        EXPECT_EQ(answers.count(kSubmitted), answers.size()) << "round " << round << ": "
                                                             << answers.join(u" / "_s).toStdString();
        EXPECT_EQ(srv.count(u"OPOR"_s, u"DocEntry = ?"_s, {order}), 1);
    }
    EXPECT_EQ(balance(), Money::fromInteger(100000 - rounds));
    expectBooksHold();
}

// Eight balance payments of four orders at once, from a balance that covers the largest alone: every order is
// paid at most once, and only what the balance held is spent.
TEST_P(Races, BalancePaymentsNeverSpendMoreThanTheBalanceOrPayAnOrderTwice)
{
    const QList<int> orders{1, 3, 21, 27};
    Money largest;
    QHash<int, Money> owed;  // a paid order owes nothing any more
    for (int o : orders) {
        owed[o] = due(o);
        largest = std::max(largest, owed[o]);
    }
    open(largest);
    std::vector<RaceCall> calls;
    for (int i = 0; i < 8; ++i)
        calls.push_back(business(u"GetPaymentOnline"_s, {u"ResultDataset=1"_s, u"DataAction=6"_s,
                                                          u"PurchaseID="_s + orderId(orders[i % 4])}));
    const QStringList answers = texts(testsupport::raceCalls(calls));
    Money spent;
    for (int o : orders) {
        const int rows = srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {orderId(o)});
        EXPECT_LE(rows, 1) << o;
        if (rows == 1) {
            spent += owed[o];
            EXPECT_EQ(srv.scalar(u"SELECT PayStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(o)}).toInt(), 1);
            EXPECT_EQ(due(o), Money()) << o;
        } else {
            EXPECT_EQ(due(o), owed[o]) << o;
        }
    }
    EXPECT_GE(answers.count(kBalancePaid), 1) << answers.join(u" / "_s).toStdString();
    EXPECT_EQ(balance(), largest - spent);
    expectBooksHold();
}

// An order's online payment record confirmed on the payment page while the order is paid from the balance: the
// order is paid once, by one of them.
TEST_P(Races, AnOrderIsPaidOnceByItsRecordOrByTheBalance)
{
    for (int order : {1, 27}) {
        const QString record = server::newGuid();
        const RawResult made = testsupport::raceCalls(
            {business(u"GetPaymentOnline"_s, {u"DataAction=4"_s, u"DatarowID="_s + record, u"SubKind=1"_s,
                                              u"OrderAmount=1"_s, u"PurchaseID="_s + orderId(order),
                                              u"ResultDataset=1"_s})})
                                   .front();
        ASSERT_TRUE(made.reply && made.reply->result.record().boolean(u"Result"));
        const Money owed = due(order);
        const Money paidBefore = money(u"SELECT COALESCE(OthrPay, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(order)});
        open(owed * 3);
        std::vector<RaceCall> calls;
        for (int i = 0; i < 6; ++i) {
            if (i % 2) {
                RaceCall page;
                page.baseUrl = srv.baseUrl();
                page.pagePath = server::payment::bill99Path + u"?ID="_s + record;
                calls.push_back(page);
            } else {
                calls.push_back(business(u"GetPaymentOnline"_s, {u"ResultDataset=1"_s, u"DataAction=6"_s,
                                                                  u"PurchaseID="_s + orderId(order)}));
            }
        }
        testsupport::raceCalls(calls);
        const bool byRecord = srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {record}).toInt() == 0;
        const int byBalance = srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {orderId(order)});
        EXPECT_EQ(int(byRecord) + byBalance, 1) << order;
        EXPECT_EQ(srv.scalar(u"SELECT PayStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(order)}).toInt(), 1);
        EXPECT_EQ(money(u"SELECT COALESCE(OthrPay, 0) FROM OPOR WHERE DocEntry = ?"_s, {orderId(order)}),
                  paidBefore + owed);
        EXPECT_EQ(balance(), byRecord ? owed * 3 : owed * 2);
        expectBooksHold();
    }
}

// Six withdrawal applications of 100 submitted at once from a balance of 350: three go through.
TEST_P(Races, WithdrawalsAtOnceNeverTakeTheBalanceBelowZero)
{
    open(Money::fromInteger(350));
    std::vector<RaceCall> calls;
    QStringList ids;
    for (int i = 0; i < 6; ++i) {
        const QString id = server::newGuid();
        ids << id;
        srv.exec(u"INSERT INTO BCPL14 (DocEntry, CorpID, Status, Approvel, State, CreMan, CreDate, ApplyMoney, PayKind, "
                 u"Remark) VALUES (?, ?, '', '', -1, '', ?, ?, 1, '')"_s,
                 {id, kWorkshop, server::nowText(), server::moneyToSql(Money::fromInteger(100))});
        calls.push_back(business(u"GetRefundManage"_s, {u"DataAction=3"_s, u"ResultDataset=0"_s, u"BillID="_s + id}));
    }
    testsupport::raceCalls(calls);
    EXPECT_EQ(srv.count(u"BCPL14"_s, u"CorpID = ? AND State = 0 AND ApplyMoney > 0 AND DocEntry IN (?, ?, ?, ?, ?, ?)"_s,
                        {kWorkshop, ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]}),
              3);
    EXPECT_EQ(balance(), Money::fromInteger(50));
    expectBooksHold();
}

// Receipts of a note and of its parts at once: every part received once, the order and the note once.
TEST_P(Races, ReceiptsAtOnceReceiveEachPartOnce)
{
    const QString esRcv = u"esRcv="_s + kReceived;
    std::vector<RaceCall> calls;
    for (int i = 0; i < 8; ++i) {
        if (i % 2)
            calls.push_back(business(u"GetDeliveryDocumentsNew"_s, {u"DataAction=7"_s, u"DlvCfmID="_s + noteId(24), esRcv}));
        else
            calls.push_back(business(u"GetDeliveryDocumentsNew"_s,
                                     {u"DataAction=6"_s, u"PartID="_s + orderLine(24, 1 + (i / 2) % 3), esRcv,
                                      u"DlvCfmID="_s + noteId(24), u"PurchaseID="_s + orderId(24)}));
    }
    for (const RawResult& r : testsupport::raceCalls(calls)) {
        ASSERT_TRUE(r.reply && !r.reply->isError());
        EXPECT_TRUE(r.reply->result.record().boolean(u"Result")) << testsupport::answerText(r).toStdString();
    }
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM POR1 WHERE DatarowID = ?"_s, {orderLine(24, line)}).toString(),
                  kReceived);
    EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(24)}).toString(), kReceived);
    EXPECT_EQ(srv.count(u"ODLN"_s, u"DocEntry = ? AND RcvMan <> ''"_s, {noteId(24)}), 1);
}

// Eight return applications of one piece each for a part bought four times, one piece already applied for: three
// are accepted, and never more is returned than was received.
TEST_P(Races, ReturnApplicationsAtOnceNeverReturnMoreThanWasReceived)
{
    const QString part = orderLine(12, 2);
    std::vector<RaceCall> calls;
    for (int i = 0; i < 8; ++i)
        calls.push_back(business(u"GetReturnGoodsApplyForCust"_s,
                                 {u"DataAction=1"_s, u"ResultDataset=1"_s, u"PartID="_s + part,
                                  u"ApplyID="_s + server::newGuid(), u"ProblemDes=同时申请"_s, u"RtnNum=1"_s}));
    const QStringList answers = texts(testsupport::raceCalls(calls));
    EXPECT_EQ(answers.count(u"0|0"_s), 3) << answers.join(u" / "_s).toStdString();
    const int bought = srv.scalar(u"SELECT Num FROM POR1 WHERE DatarowID = ?"_s, {part}).toInt();
    EXPECT_EQ(srv.scalar(u"SELECT SUM(Num) FROM ORTA WHERE PartID = ? AND Status <> 4"_s, {part}).toInt(), bought);
}

// Six cancellations of an order paid from the balance, and two more payments of it, at once: the order is
// cancelled once and its money goes back once; the other cancellations are told it is cancelled already.
TEST_P(Races, CancellationsAtOnceGiveTheMoneyBackOnce)
{
    const Money owed = due(27);
    open(owed + Money::fromInteger(10));
    const RawResult paid = testsupport::raceCalls(
        {business(u"GetPaymentOnline"_s, {u"ResultDataset=1"_s, u"DataAction=6"_s, u"PurchaseID="_s + orderId(27)})})
                               .front();
    ASSERT_EQ(testsupport::answerText(paid), kBalancePaid);
    std::vector<RaceCall> calls;
    for (int i = 0; i < 8; ++i)
        calls.push_back(i < 6 ? business(u"GetPurchaseDocumentsNew"_s,
                                         {u"DataAction=6"_s, u"OldOrderID="_s + orderId(27), u"ResultDataset=1"_s})
                              : business(u"GetPaymentOnline"_s, {u"ResultDataset=1"_s, u"DataAction=6"_s,
                                                                  u"PurchaseID="_s + orderId(27)}));
    const QStringList answers = texts(testsupport::raceCalls(calls));
    EXPECT_EQ(answers.mid(0, 6).count(u"1|取消采购已经处理完成!"_s), 1) << answers.join(u" / "_s).toStdString();
    EXPECT_EQ(answers.mid(0, 6).count(u"0|此采购单已经取消，无需重复取消。"_s), 5)
        << answers.join(u" / "_s).toStdString();
    EXPECT_EQ(balance(), owed + Money::fromInteger(10));
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"LnkDocID = ? AND Credits > 0"_s, {orderId(27)}), 1);
    expectBooksHold();
}

// A stop while a call runs a query that would not end by itself: the query is interrupted (SQLite) or cancelled
// (PostgreSQL), the call ends with the server's failure answer, and the stop completes.
std::atomic<bool> g_slowQueryRunning{false};

TEST_P(Races, AStopDoesNotWaitForALongQuery)
{
    ServerFixture slow;
    slow.options().database = GetParam();
    const bool pg = GetParam() == testsupport::Database::PostgreSQL;
    slow.options().registerAreas = [pg](server::Registry& r) {
        r.addBusiness(u"SlowQuery"_s, 1, [pg](server::CallContext& c) {
            g_slowQueryRunning = true;
            server::exec(c.db, pg ? u"SELECT pg_sleep(3600)"_s
                                  : u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                    u"SELECT COUNT(*) FROM n"_s);
            return server::okReply();
        });
    };
    ASSERT_TRUE(slow.start());
    const QString slowKey = slow.login(slow.addAccount(u"3100000077"_s, u"slow"_s, u"Pw-Slow77"_s));
    ASSERT_FALSE(slowKey.isEmpty());
    g_slowQueryRunning = false;
    auto answer = std::async(std::launch::async, [&] {
        return testsupport::raceCalls({{slow.baseUrl(),
                                        testsupport::getDataRequest(u"SlowQuery"_s, {u"DataAction=1"_s}, slowKey),
                                        u"/$Business"_s, {}}})
            .front();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::scaledMs(30000));
    while (!g_slowQueryRunning && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(g_slowQueryRunning);
    auto stopped = std::async(std::launch::async, [&] { slow.stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::milliseconds(testsupport::scaledMs(60000))), std::future_status::ready)
        << "the stop waited for the query";
    const RawResult r = answer.get();
    if (r.reply) {
        EXPECT_EQ(testsupport::answerText(r), u"Result false: 服务器处理失败，请稍后再试。"_s);
    }
}

} // namespace
