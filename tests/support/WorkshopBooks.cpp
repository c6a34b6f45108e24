/*
 * Builds and checks the demo workshop's orders and money for the payment tests on the live server.
 * insertOrder and insertLine copy the pattern order's rows with new ids, amounts and states.
 * orderAwaitingSolution and orderWithStockProblem combine them into the two order shapes the tests
 * need. Balance moves go through server::balance::moveBalance inside a write transaction, as the
 * server makes them. paidFor and expectOrderBacked then compare each order's payment columns with
 * the ledger rows and paid online records linked to it and to the orders it replaced. The *Lines
 * helpers and business/confirmation build the requests that the tests send through raceCalls.
 */
#include "tests/support/WorkshopBooks.h"

#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/PaymentArea.h"
#include "tests/support/DemoAccounts.h"

namespace testsupport {

using namespace Qt::StringLiterals;

namespace {

// Every balance move made here is for this corporation, the same one the books are checked under.
const QString& kBooksCorp = demo::kCorpGuid;
// A pending demo order of one line without any payment: the pattern of the orders made here.
const QString kPatternOrder = u"D0C70000-0000-4000-8000-000000000027"_s;

}  // namespace

// A null or unreadable result reads as zero money.
Money WorkshopBooksTest::money(const QString& sql, const QVariantList& values)
{
    return server::moneyFromSql(srv.scalar(sql, values)).value_or(Money());
}

// Walks POSK backwards from the order to each order it was made from, collecting the whole chain.
Money WorkshopBooksTest::paidFor(const QString& order)
{
    QStringList chain{order};
    for (;;) {
        const QString older =
            srv.scalar(u"SELECT OldOrderID FROM POSK WHERE NewOrderID = ?"_s, {chain.last()}).toString();
        // The walk stops when there is no older order. It also stops on an id already collected,
        // so a loop in POSK cannot make it run forever.
        if (older.isEmpty() || chain.contains(older))
            break;
        chain << older;
    }
    Money paid;
    for (const QString& id : chain) {
        // For each order in the chain: debits less credits of its ledger rows, plus its paid
        // online payments of the order kind. For example, a deduction of 30 with 10 given back and
        // a paid record of 180 adds 200.
        paid += money(u"SELECT COALESCE(SUM(Debits), 0) FROM BCPL12 WHERE LnkDocKd = ? AND LnkDocID = ?"_s,
                      {server::balance::linkOrder, id})
                - money(u"SELECT COALESCE(SUM(Credits), 0) FROM BCPL12 WHERE LnkDocKd = ? AND LnkDocID = ?"_s,
                        {server::balance::linkOrder, id})
                + money(u"SELECT COALESCE(SUM(PayAmount), 0) FROM OPAY WHERE PurchaseID = ? AND Kind = ? "
                        u"AND PayStat = ?"_s,
                        {id, server::payment::kindOrder, server::payment::statPaid});
    }
    return paid;
}

void WorkshopBooksTest::expectOrderBacked(const QString& order)
{
    const auto column = [&](const QString& name) {
        return srv.scalar(u"SELECT "_s + name + u" FROM OPOR WHERE DocEntry = ?"_s, {order});
    };
    const auto amountIn = [&](const QString& name) {
        return money(u"SELECT COALESCE("_s + name + u", 0) FROM OPOR WHERE DocEntry = ?"_s, {order});
    };
    const std::string name = column(u"DocNum"_s).toString().toStdString();
    // A voided order is not checked at all.
    if (column(u"Status"_s).toString() == domain::codes::recVoided)
        return;
    const Money paid = paidFor(order);
    // A cancelled order is checked only for holding nothing: money moved, the PayStats flag, and
    // both payment columns all at zero.
    if (column(u"PchStats"_s).toString() == domain::codes::pstCancelled) {
        EXPECT_EQ(paid.toString(), Money().toString()) << name << ": a cancelled order keeps what was paid";
        // All of it went back: the order's record says nothing is paid.
        EXPECT_EQ(column(u"COALESCE(PayStats, 0)"_s).toInt(), 0) << name << ": a cancelled order reads paid";
        EXPECT_EQ((amountIn(u"DdtnPay"_s) + amountIn(u"OthrPay"_s)).toString(), Money().toString())
            << name << ": a cancelled order's payment columns";
        return;
    }
    const Money amount = amountIn(u"OrderAmount"_s);
    // DdtnPay plus OthrPay must equal what paidFor found for the order and the orders it replaced.
    EXPECT_EQ((amountIn(u"DdtnPay"_s) + amountIn(u"OthrPay"_s)).toString(), paid.toString())
        << name << ": the payment columns against the money that moved";
    EXPECT_LE(paid, amount) << name << ": paid " << paid.toString().toStdString() << " of "
                            << amount.toString().toStdString();
    // PayStats 1 means paid. Then paid must equal the amount and PayMoney must be zero. Otherwise
    // paid must stay short of the amount, with PayMoney holding the rest: amount 210 and paid 30
    // must owe 180.
    if (column(u"COALESCE(PayStats, 0)"_s).toInt() == 1) {
        EXPECT_EQ(paid.toString(), amount.toString()) << name << ": paid, but not in full";
        EXPECT_EQ(amountIn(u"PayMoney"_s).toString(), Money().toString()) << name << ": paid, but still owing";
    } else {
        EXPECT_LT(paid, amount) << name << ": paid in full, but not marked paid";
        EXPECT_EQ(amountIn(u"PayMoney"_s).toString(), (amount - paid).toString()) << name << ": what it owes";
    }
}

// Copies the pattern order's columns, replacing the id, amounts, state and creation time. PayStats
// and OthrPay start at 0, and no balance move is made.
QString WorkshopBooksTest::insertOrder(Money amount, Money deduction, const QString& pchStats, int isAbnormal)
{
    const QString order = server::newGuid();
    srv.exec(u"INSERT INTO OPOR (DocEntry, CorpGUID, DocNum, BillType, Status, PchStats, OrderAmount, DdtnPay, "
             u"PayMoney, Remark, Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, StmtType, Settlment, Logistics, "
             u"FDArvTo, FrDpNtNmID, District2, District3, District4, DlvAddr, IsSendMsg, TempID, CreMan, Credate, "
             u"IsAbnormal, PayStats, OthrPay, LastLkID, InputKind, Priority, PCRemark) SELECT ?, CorpGUID, ?, "
             u"BillType, ?, ?, ?, ?, ?, Remark, Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, StmtType, Settlment, "
             u"Logistics, FDArvTo, FrDpNtNmID, District2, District3, District4, DlvAddr, IsSendMsg, '', CreMan, ?, ?, "
             u"0, 0, '', InputKind, Priority, '' FROM OPOR WHERE DocEntry = ?"_s,
             {order, QString(u"CGT"_s + order.left(8)), domain::codes::recLive, pchStats, server::moneyToSql(amount),
              server::moneyToSql(deduction), server::moneyToSql(amount - deduction), server::nowText(), isAbnormal,
              kPatternOrder});
    return order;
}

// Copies the pattern order's line rows under `order`, with one piece at `price`, so LineTotal
// equals the price. Because the pattern has a single line, this inserts one row.
QString WorkshopBooksTest::insertLine(const QString& order, int serial, Money price, const QString& pchStats)
{
    const QString line = server::newGuid();
    srv.exec(u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, SerialNo, ShopID, InqPrcID, InqPartID, InquiryID, "
             u"SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, LineTotal, Remark, Credate, Status, PchStats, "
             u"IsRtApply, LastKind, NextKind, DlvCfmID) SELECT ?, CorpGUID, ?, ?, '', InqPrcID, InqPartID, "
             u"InquiryID, SupplyID, KQOwnID, CarID, PartName, Quality, ?, 1, ?, Remark, Credate, ?, ?, 0, -1, 0, '' "
             u"FROM POR1 WHERE DocEntry = ?"_s,
             {line, order, serial, server::moneyToSql(price), server::moneyToSql(price), domain::codes::recLive,
              pchStats, kPatternOrder});
    return line;
}

QString WorkshopBooksTest::orderAwaitingSolution(Money amount, Money proposed, Money deduction)
{
    // IsAbnormal 3 and a pending state on both the order and its line.
    const QString order = insertOrder(amount, deduction, domain::codes::pstPending, 3);
    const QString line = insertLine(order, 1, amount, domain::codes::pstPending);
    const QString link = server::newGuid();
    // The link row reuses the line's id as its DatarowID and points on to `link`. The proposed
    // line below takes that same `link` as its LastLkID, which ties the proposal to the line.
    srv.exec(u"INSERT INTO PORL (DatarowID, CorpGUID, PurchaseID, NextLkID, LastLkID, BrkReson) "
             u"VALUES (?, ?, ?, ?, '', '')"_s,
             {line, kBooksCorp, order, link});
    // The proposed line copies the original line but takes the `proposed` price, one piece and a
    // fresh id.
    srv.exec(u"INSERT INTO POSL (DatarowID, CorpGUID, PurchaseID, LastLkID, LastKind, SerialNo, InqPrcID, InqPartID, "
             u"InquiryID, SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, Remark, BrkReson, NewLineID, "
             u"Credate) SELECT ?, CorpGUID, DocEntry, ?, 0, SerialNo, InqPrcID, InqPartID, InquiryID, SupplyID, "
             u"KQOwnID, CarID, PartName, Quality, ?, 1, '', '', '', Credate FROM POR1 WHERE DatarowID = ?"_s,
             {server::newGuid(), link, server::moneyToSql(proposed), line});
    // Only a positive deduction is taken from the balance. It is taken after the order exists, so
    // the ledger row links to a real order.
    if (deduction > Money())
        deductAtCheckout(order, deduction);
    return order;
}

void WorkshopBooksTest::deductAtCheckout(const QString& order, Money deduction)
{
    // The checkout deduction lowers the balance and links the ledger row to the order.
    moveWorkshopBalance(server::balance::once::checkoutDeduction, server::balance::Direction::Lower, deduction,
                        u"余额抵扣"_s, server::balance::linkOrder, order);
}

void WorkshopBooksTest::moveWorkshopBalance(const QString& once, server::balance::Direction direction, Money amount,
                                            const QString& eventKind, const QString& linkKind, const QString& linkId)
{
    server::balance::Move m;
    m.corp = kBooksCorp;
    m.once = once;
    m.direction = direction;
    m.amount = amount;
    m.eventKind = eventKind;
    m.remark = eventKind;
    m.linkKind = linkKind;
    m.linkId = linkId;
    // The move and its ledger row run in one write transaction. A result other than Applied fails
    // the test through EXPECT_EQ and still reaches the commit.
    server::WriteTransaction tx(srv.db());
    EXPECT_EQ(int(server::balance::moveBalance(srv.db(), m).result), int(server::balance::MoveResult::Applied));
    tx.commit();
}

QStringList WorkshopBooksTest::orderWithStockProblem(int lines, Money price)
{
    // The amount is `lines` times `price`, for example 3 lines at 50 give 150. There is no
    // deduction, the state is confirmed, and IsAbnormal is 2.
    const QString order = insertOrder(price * lines, Money(), domain::codes::pstConfirmed, 2);
    QStringList ids{order};
    // Serial numbers run 1 to `lines`, in the order the ids are returned after the order's id.
    for (int i = 1; i <= lines; ++i)
        ids << insertLine(order, i, price, domain::codes::pstConfirmed);
    return ids;
}

QStringList WorkshopBooksTest::acceptLines(const QString& order)
{
    // Each call makes fresh NewOrderID and LinkID values, so two accept requests for one order
    // never share them.
    return {u"ResultDataset=1"_s, u"DataAction=151"_s, u"OldOrderID="_s + order,
            u"NewOrderID="_s + server::newGuid(), u"LinkID="_s + server::newGuid()};
}

QStringList WorkshopBooksTest::cancelLines(const QString& order)
{
    // The cancel request and the balance payment request both use DataAction=6. This one names the
    // order as OldOrderID.
    return {u"ResultDataset=1"_s, u"DataAction=6"_s, u"OldOrderID="_s + order};
}

QStringList WorkshopBooksTest::balancePaymentLines(const QString& order)
{
    // The same DataAction as the cancel request, but with the order passed as PurchaseID.
    return {u"ResultDataset=1"_s, u"DataAction=6"_s, u"PurchaseID="_s + order};
}

QStringList WorkshopBooksTest::recordLines(const QString& order, const QString& record)
{
    // SubKind 0 and a fixed OrderAmount of 1, tied to the order through PurchaseID.
    return {u"DataAction=4"_s, u"DatarowID="_s + record, u"SubKind=0"_s, u"OrderAmount=1"_s,
            u"PurchaseID="_s + order, u"ResultDataset=1"_s};
}

QStringList WorkshopBooksTest::rechargeLines(const QString& record, const QString& amount)
{
    // SubKind 1, with the amount sent as the caller's text and no order attached.
    return {u"DataAction=4"_s, u"DatarowID="_s + record, u"SubKind=1"_s, u"OrderAmount="_s + amount,
            u"ResultDataset=1"_s};
}

QString WorkshopBooksTest::madeFrom(const QString& order)
{
    // Reads the NewOrderID of the POSK row whose OldOrderID is `order`.
    return srv.scalar(u"SELECT NewOrderID FROM POSK WHERE OldOrderID = ?"_s, {order}).toString();
}

RaceCall WorkshopBooksTest::business(const QString& name, const QStringList& lines, const QString& base,
                                     const QString& requestId)
{
    // Uses the fixture's own session key.
    return businessOf(key, name, lines, base, requestId);
}

RaceCall WorkshopBooksTest::businessOf(const QString& sessionKey, const QString& name, const QStringList& lines,
                                       const QString& base, const QString& requestId)
{
    // An empty `base` falls back to this server's base URL. Every call goes to the /$Business
    // path.
    return {base.isEmpty() ? srv.baseUrl() : base, getDataRequest(name, lines, sessionKey, requestId),
            u"/$Business"_s, {}};
}

RaceCall WorkshopBooksTest::confirmation(const QString& record)
{
    RaceCall page;
    page.baseUrl = srv.baseUrl();
    // The record id is passed as the ID query parameter of the demo payment page.
    page.pagePath = server::payment::bill99Path + u"?ID="_s + record;
    return page;
}

QString WorkshopBooksTest::send(const RaceCall& call)
{
    // A race of a single call, and that call's only answer.
    return answerText(raceCalls({call}).front());
}

QStringList WorkshopBooksTest::texts(const std::vector<RawResult>& answers)
{
    QStringList out;
    // Answers are turned into text in the order they come, one for one.
    for (const RawResult& r : answers)
        out << answerText(r);
    return out;
}

}  // namespace testsupport
