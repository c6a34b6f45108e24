// The platform's solutions of purchase orders on the real server with the demo data: the pending solution beside
// its order (16), the acceptance that makes the new order from the proposed lines (151), the view of the order
// behind a made one (17) and the cancellation of a pending order (6), with the lines the client sends, the tables
// it reads and the rows stored; resent decisions do nothing twice, refused ones write nothing, and another
// company's orders read as missing. Run on SQLite and on PostgreSQL.

#include "platform/core/RightIds.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
using testsupport::cell;
using testsupport::column;

namespace {

// Drives the solution requests of one business against a fresh demo server per test, and checks
// both the replies and the rows left in OPOR, POR1 and POSK. SetUp logs in the demo user. pending,
// source, accept and cancel build the request lines for each action, and msg reads the MsgID and
// Msg that a decision answers with in its first table. The effect of each decision is checked by
// reading rows straight from the database through the fixture's count and scalar, so a reply that
// claims success without writing fails.
const QString kBusiness = u"GetPurchaseDocumentsNew"_s;
const QString& kWorkshop = testsupport::demo::kCorpGuid;
const QString& kLihua = testsupport::demo::kUserGuid;
using domain::codes::recLive;
using domain::codes::recVoided;
using domain::codes::pstCancelled;
using domain::codes::pstPending;
using domain::codes::invVat;
// Success text of an acceptance; the tests append the new order's DocNum to it.
const QString kAccepted = u"已接受解决方案，新采购单号："_s;
const QString kNoSolution = u"此采购单没有待确认的解决方案。"_s;
const QString kCancelledAlready = u"此采购单已经取消，无需重复取消。"_s;

QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
// A fresh GUID on each call, upper-case and without braces, the same text form as the demo ids.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Order 2 holds a pending solution. Order 3 was made from a solution through kMadeLink, and its
// source view shows order 20's DocNum.
const QString kPending = orderId(2);
const QString kMade = orderId(3);
const QString kMadeLink = u"D0C70002-0000-4000-8000-000000000020"_s;

class PurchaseSolutionAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        key = srv.loginDemoUser();
        ASSERT_FALSE(key.isEmpty());
    }

    rpc::Record call(const QStringList& lines, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.getData(kBusiness, lines, sessionKey.isEmpty() ? key : sessionKey);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    rpc::Record pending(const QString& id, const QString& sessionKey = {})
    {
        // Pending solution view: dataset 0 is the head, 1 the proposed lines and 2 the current
        // order's lines.
        return call({u"DataAction=16"_s, u"DocEntry="_s + id, u"ResultDataset=1"_s}, sessionKey);
    }
    rpc::Record source(const QString& id, const QString& link, const QString& sessionKey = {})
    {
        // The view of the order behind a made one. The link must be the made order's own,
        // otherwise the request is refused with LastLkID named.
        return call({u"DataAction=17"_s, u"DocEntry="_s + id, u"LastLkID="_s + link, u"ResultDataset=1"_s}, sessionKey);
    }
    // The default arguments give fresh ids, so accept(id) alone acts as a repeat with new ids. The
    // client supplies both the new order's id and the link id.
    rpc::Record accept(const QString& oldId, const QString& made = newId(), const QString& link = newId(),
                       const QString& sessionKey = {})
    {
        return call({u"ResultDataset=1"_s, u"DataAction=151"_s, u"OldOrderID="_s + oldId, u"NewOrderID="_s + made,
                     u"LinkID="_s + link},
                    sessionKey);
    }
    rpc::Record cancel(const QString& id, const QString& sessionKey = {})
    {
        // Cancellation names the order by OldOrderID, as acceptance does.
        return call({u"ResultDataset=1"_s, u"DataAction=6"_s, u"OldOrderID="_s + id}, sessionKey);
    }

    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }
    static rpc::Table dataset(const rpc::Record& r, int n) { return ServerFixture::dataset(r, n); }
    // MsgID and Msg of a decision's Dataset0.
    static std::pair<QString, QString> msg(const rpc::Record& r)
    {
        const rpc::Table t = dataset(r, 0);
        return {cell(t, 0, u"MsgID"), cell(t, 0, u"Msg")};
    }
    // Counts OPOR rows whose LastLkID is the link, that is, orders made through it.
    int ordersMadeFrom(const QString& link) { return srv.count(u"OPOR"_s, u"LastLkID = ?"_s, {link}); }

    ServerFixture srv;
    QString key;
};

TEST_P(PurchaseSolutionAreaTest, APendingSolutionStandsBesideTheOrderItSolves)
{
    const rpc::Record r = pending(kPending);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    const rpc::Table head = dataset(r, 0);
    ASSERT_EQ(head.rows.size(), 1);
    EXPECT_TRUE(cell(head, 0, u"DocNum").startsWith(u"CG"_s));
    EXPECT_EQ(cell(head, 0, u"BillType"), invVat);
    EXPECT_EQ(cell(head, 0, u"InputKind"), u"0"_s);
    EXPECT_NE(cell(head, 0, u"CmplDate"), u"<missing>"_s);

    const rpc::Table lines = dataset(r, 1);
    for (const char* f : {"LastKind", "LastLkID", "SerialNo", "CarTypeName", "PartName", "PartNO", "Num", "Price",
                          "Quality", "QltBak", "Remark", "BrkReson", "DatarowID", "Sele"})
        EXPECT_GE(lines.fieldIndex(QString::fromLatin1(f)), 0) << f;
    // Three proposed lines: the first two share a link as a split with LastKind 2, and the third
    // has its own link with LastKind 0.
    EXPECT_EQ(column(lines, u"SerialNo"), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(column(lines, u"LastKind"), (QStringList{u"2"_s, u"2"_s, u"0"_s}));
    const QStringList made = column(lines, u"LastLkID");
    EXPECT_EQ(made.at(0), made.at(1)) << "the two parts of a split share their link";
    EXPECT_NE(made.at(0), made.at(2));
    EXPECT_FALSE(cell(lines, 0, u"PartName").isEmpty());
    EXPECT_FALSE(cell(lines, 0, u"CarTypeName").isEmpty());

    const rpc::Table old = dataset(r, 2);
    for (const char* f : {"NextKind", "NextLkID", "SerialNo", "CarTypeName", "PartName", "PartNO", "Num", "Price",
                          "Quality", "QltBak", "Remark", "DocEntry", "Sele"})
        EXPECT_GE(old.fieldIndex(QString::fromLatin1(f)), 0) << f;
    // The current order's two lines point forward: the first to the split's shared link, the
    // second to the third proposed line's link.
    EXPECT_EQ(column(old, u"NextKind"), (QStringList{u"2"_s, u"0"_s}));
    EXPECT_EQ(column(old, u"NextLkID"), (QStringList{made.at(0), made.at(2)}));
}

TEST_P(PurchaseSolutionAreaTest, AcceptingMakesTheNewOrderOnceAndVoidsTheOldOne)
{
    const QString made = newId();
    const QString link = newId();
    // The test chooses both ids, so the stored rows can be found by them afterwards.
    const rpc::Record r = accept(kPending, made, link);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    const QString docNum = srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {made}).toString();
    ASSERT_TRUE(docNum.startsWith(u"CG"_s));
    EXPECT_EQ(msg(r), std::make_pair(u"1"_s, QString(kAccepted + docNum)));

    // Acceptance voids the old order and makes a live, pending order that carries the link.
    // IsAbnormal is read through COALESCE, so both NULL and 0 pass.
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OPOR WHERE DocEntry = ?"_s, {kPending}).toString(), recVoided);
    EXPECT_EQ(srv.scalar(u"SELECT LastLkID FROM OPOR WHERE DocEntry = ?"_s, {made}).toString(), link);
    EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {made}).toString(), pstPending);
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OPOR WHERE DocEntry = ?"_s, {made}).toString(), recLive);
    EXPECT_EQ(srv.scalar(u"SELECT COALESCE(IsAbnormal, 0) FROM OPOR WHERE DocEntry = ?"_s, {made}).toInt(), 0);
    EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ?"_s, {made}), 3);
    EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ? AND LastKind = 2"_s, {made}), 2);
    // One POSK row records the old order, the new one and the link together; the resends below
    // must not add another.
    EXPECT_EQ(srv.count(u"POSK"_s, u"OldOrderID = ? AND NewOrderID = ? AND LinkID = ?"_s, {kPending, made, link}), 1);

    // A resend with the same ids, and a repeat with fresh ones, answer with the order made the first time.
    EXPECT_EQ(msg(accept(kPending, made, link)), std::make_pair(u"1"_s, QString(kAccepted + docNum)));
    // A repeat with fresh ids still reports the first order and makes nothing, as the single POSK
    // row and the unchanged 3 lines show.
    EXPECT_EQ(msg(accept(kPending)), std::make_pair(u"1"_s, QString(kAccepted + docNum)));
    EXPECT_EQ(srv.count(u"POSK"_s, u"OldOrderID = ?"_s, {kPending}), 1);
    EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ?"_s, {made}), 3);

    // The new order shows its lines beside the voided one's, linked as proposed.
    const rpc::Record view = source(made, link);
    ASSERT_TRUE(ok(view)) << message(view).toStdString();
    // Viewed from the new order, dataset 0 is the head of the voided old order.
    EXPECT_EQ(cell(dataset(view, 0), 0, u"DocNum"),
              srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {kPending}).toString());
    const rpc::Table lines = dataset(view, 1);
    EXPECT_EQ(column(lines, u"LastKind"), (QStringList{u"2"_s, u"2"_s, u"0"_s}));
    const rpc::Table old = dataset(view, 2);
    EXPECT_EQ(column(old, u"NextLkID"), (QStringList{cell(lines, 0, u"LastLkID"), cell(lines, 2, u"LastLkID")}));
    EXPECT_EQ(cell(lines, 0, u"LastLkID"), cell(lines, 1, u"LastLkID"));
}

TEST_P(PurchaseSolutionAreaTest, RefusedAcceptsWriteNothing)
{
    // The OPOR count before the refusals, used to prove that none of them wrote an order.
    const int before = srv.count(u"OPOR"_s);
    // An order without a pending solution: the reason in Msg.
    EXPECT_EQ(msg(accept(orderId(1))), std::make_pair(u"0"_s, kNoSolution));
    // Malformed or reused ids, and another company's order, are refused with the key that was wrong.
    struct Case {
        QString oldId, made, link, key;
    };
    const QString link = newId();
    // Each case breaks one id: a malformed old or new id, a new id equal to the old order, a link
    // equal to the new id, a new id already used by order 4, a link already used by a made order,
    // and another company's order. Each is refused with the key the case lists.
    for (const Case& c : {Case{u"x"_s, newId(), newId(), u"OldOrderID"_s},
                          Case{kPending, u"not-an-id"_s, newId(), u"NewOrderID"_s},
                          Case{kPending, kPending, newId(), u"NewOrderID"_s},
                          Case{kPending, link, link, u"LinkID"_s},
                          Case{kPending, orderId(4), newId(), u"NewOrderID"_s},
                          Case{kPending, newId(), kMadeLink, u"NewOrderID"_s},
                          Case{orderId(31), newId(), newId(), u"OldOrderID"_s}}) {
        const rpc::Record r = accept(c.oldId, c.made, c.link);
        EXPECT_FALSE(ok(r)) << c.key.toStdString();
        EXPECT_EQ(message(r), u"参数格式错误："_s + c.key);
    }
    EXPECT_EQ(srv.count(u"OPOR"_s), before);
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OPOR WHERE DocEntry = ?"_s, {kPending}).toString(), recLive);

    // Without the right to purchase nothing is read or decided.
    const auto clerk = srv.addAccount(testsupport::demo::kCorp, u"wangli"_s, u"Pw-Wangli1"_s, {rights::vehicles});
    const QString clerkKey = srv.login(clerk);
    EXPECT_FALSE(ok(pending(kPending, clerkKey)));
    EXPECT_FALSE(ok(accept(kPending, newId(), newId(), clerkKey)));
    EXPECT_FALSE(ok(cancel(kPending, clerkKey)));
    EXPECT_EQ(srv.count(u"OPOR"_s), before);
}

TEST_P(PurchaseSolutionAreaTest, CancellingAPendingOrderIsDoneOnce)
{
    // Cancelling order 2 sets the head and both of its lines to cancelled.
    EXPECT_EQ(msg(cancel(kPending)), std::make_pair(u"1"_s, u"取消采购已经处理完成!"_s));
    EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {kPending}).toString(), pstCancelled);
    EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ? AND PchStats = ?"_s, {kPending, pstCancelled}), 2);
    // A second cancellation is told the order is cancelled already; the solution can no longer be accepted.
    EXPECT_EQ(msg(cancel(kPending)), std::make_pair(u"0"_s, kCancelledAlready));
    EXPECT_EQ(msg(accept(kPending)), std::make_pair(u"0"_s, u"此采购单已经取消，其解决方案不能再接受。"_s));

    // Orders past pending are refused in Msg and stay as they were.
    const QString confirmed = srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(4)}).toString();
    EXPECT_EQ(msg(cancel(orderId(4))), std::make_pair(u"0"_s, u"此采购单已在处理中，不能取消。"_s));
    EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(4)}).toString(), confirmed);
    EXPECT_EQ(msg(cancel(orderId(17))), std::make_pair(u"0"_s, u"此采购单已作废，不能取消。"_s));

    // Another company's order reads as missing and is not touched.
    const rpc::Record other = cancel(orderId(31));
    EXPECT_FALSE(ok(other));
    EXPECT_EQ(message(other), u"参数格式错误：OldOrderID"_s);
    // Order 31 keeps its pending state after the refused cancel.
    EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(31)}).toString(), pstPending);
}

TEST_P(PurchaseSolutionAreaTest, AConfirmedOrderWithAStockProblemCanBeCancelled)
{
    // Order 5 is confirmed and its stock cannot be prepared (IsAbnormal 2): its card offers "取消订单".
    const QString stuck = orderId(5);
    // ASSERT here so that a different demo state stops the test before the checks below.
    ASSERT_EQ(srv.scalar(u"SELECT IsAbnormal FROM OPOR WHERE DocEntry = ?"_s, {stuck}).toInt(), 2);
    EXPECT_EQ(msg(cancel(stuck)), std::make_pair(u"1"_s, u"取消采购已经处理完成!"_s));
    EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {stuck}).toString(), pstCancelled);
    // Cancelling also resets IsAbnormal to 0 and cancels every line, leaving none in another
    // state.
    EXPECT_EQ(srv.scalar(u"SELECT IsAbnormal FROM OPOR WHERE DocEntry = ?"_s, {stuck}).toInt(), 0);
    EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ? AND PchStats <> ?"_s, {stuck, pstCancelled}), 0);
    EXPECT_EQ(msg(cancel(stuck)), std::make_pair(u"0"_s, kCancelledAlready));

    // A confirmed order without a stock problem stays refused, its lines untouched.
    const rpc::Record refused = cancel(orderId(6));
    EXPECT_EQ(msg(refused), std::make_pair(u"0"_s, u"此采购单已在处理中，不能取消。"_s));
    EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ? AND PchStats = ?"_s, {orderId(6), pstCancelled}), 0);
}

TEST_P(PurchaseSolutionAreaTest, TheOrderBehindAMadeOneOnlyByItsOwnLink)
{
    const rpc::Record r = source(kMade, kMadeLink);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(cell(dataset(r, 0), 0, u"DocNum"),
              srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {orderId(20)}).toString());
    const rpc::Table lines = dataset(r, 1);
    // The made order's lines carry LastKind 0 then 2. The old order's NextLkID list must match the
    // lines' LastLkID list item by item.
    EXPECT_EQ(column(lines, u"LastKind"), (QStringList{u"0"_s, u"2"_s}));
    EXPECT_EQ(column(dataset(r, 2), u"NextLkID"), column(lines, u"LastLkID"));
    EXPECT_EQ(column(dataset(r, 2), u"NextKind"), (QStringList{u"0"_s, u"2"_s}));

    // An empty link, an unknown fresh link and another fixed id are all refused, with LastLkID
    // named.
    for (const QString& link : {QString(), newId(), u"D0C70002-0000-4000-8000-000000000002"_s}) {
        const rpc::Record bad = source(kMade, link);
        EXPECT_FALSE(ok(bad));
        EXPECT_EQ(message(bad), u"参数格式错误：LastLkID"_s);
    }
    // Another company's order is refused on both views.
    EXPECT_FALSE(ok(source(orderId(31), kMadeLink)));
    EXPECT_FALSE(ok(pending(orderId(31))));
}

// Instantiates the suite for each database backend.
ORVANE_ON_BOTH_DATABASES(PurchaseSolutionAreaTest);

}  // namespace
