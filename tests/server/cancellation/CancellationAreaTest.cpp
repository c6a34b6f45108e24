// Cancellation applications against the server with its demo orders: applying for one part and for a whole order
// (only confirmed or stock-ready parts of the caller's company, once, with the line marked), the paged list by
// approval state with its filters, and the details with the applicants' and approvers' names. Run on SQLite and
// on PostgreSQL.

#include "platform/core/RightIds.h"
#include "server/areas/CancellationArea.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
using testsupport::cell;
using testsupport::column;

namespace {

// Aliases to the demo ids. kKeepr is the user SetUp logs in as, so it is the applicant and
// approver the tests expect wherever the fixture's own session acts.
const QString& kWorkshop = server::demo::kWorkshop;
const QString& kKeepr = server::demo::kWorkshopKeepr;
const QString& kLihua = server::demo::kLihua;
using domain::codes::pstConfirmed;
using domain::codes::pstStockReady;
using domain::codes::rsCancelApplied;
// Every refusal of a part or an order that cannot be applied for carries this one text, whatever
// the reason (state, company, an existing application, unknown id). So the tests can only tell
// those cases apart by their data.
const QString kNotCancellable = u"只有已确认且未发货的配件才可以申请取消采购"_s;

// Ids of the demo orders. For example, orderId(4) pads 4 to twelve digits and gives
// "D0C70000-0000-4000-8000-000000000004".
QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
// Ids of demo order lines: the order is padded to eight digits and the line to four. For example,
// lineId(4, 1) gives "D0C70001-0000-4000-8000-000000040001".
QString lineId(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
// Fresh application ids. Tests pick distinct n so that each request can be counted by its ApplyID
// afterwards.
QString applyId(int n)
{
    return u"A11C0000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Each test gets its own started server, seeded with demo data on the database of the parameter,
// and a session of the workshop's keepr. Counts asserted in one test therefore never see
// applications made in another.
class CancellationAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // Demo mode seeds the orders and applications whose counts (2 waiting, 3 approved, 1 in
        // state 3) the tests start from.
        srv.options().demo = true;
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
        // The session key kept here is the default for every call made without an explicit key.
        key = srv.login({kWorkshop, testsupport::demo::kCorp, kKeepr, testsupport::demo::kAdmin,
                         testsupport::demo::kAdminPassword});
        ASSERT_FALSE(key.isEmpty());
    }

    // Sends one request to the cancellation business. The lines are joined with CRLF and end with
    // one, so {"DataAction=2", "DocKind=1"} becomes "DataAction=2\r\nDocKind=1\r\n". An empty
    // sessionKey falls back to the fixture's key.
    rpc::Record call(const QStringList& lines, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, server::cancellation::kBusiness},
                                       {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}});
        // Only a transport or rpc error fails here. Refusals come back as a normal record with
        // Result false and a Message, which callers check through ok() and message().
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }
    // Looks up "Dataset<n>" and returns an empty table when it is absent, so a missing dataset
    // shows up as failed row or column expectations instead of a null dereference.
    static rpc::Table dataset(const rpc::Record& r, int n)
    {
        const rpc::Value* v = r.find(QString(u"Dataset"_s + QString::number(n)));
        return v ? v->table() : rpc::Table();
    }

    // DataAction=1 applies for one part with the purchase cancel kind. sessionKey lets a test
    // apply as another user, as the buyer does in the rights test.
    rpc::Record applyPart(const QString& part, const QString& id, const QString& reason = u"型号不对"_s,
                          const QString& sessionKey = {})
    {
        return call({u"DataAction=1"_s, u"ResultDataset=0"_s, u"PartID="_s + part, u"ApplyID="_s + id,
                     u"ProblemDes="_s + reason, u"PurDocNum=CG0001"_s,
                     u"rtCancel="_s + server::cancellation::cancelKindPurchase},
                    sessionKey);
    }
    // DataAction=5 applies for a whole order by PurchaseID. The server creates one application row
    // per still cancellable line, all under the same ApplyID.
    rpc::Record applyOrder(const QString& order, const QString& id, const QString& reason = u"整单不要了"_s)
    {
        return call({u"DataAction=5"_s, u"ResultDataset=0"_s, u"PurchaseID="_s + order, u"ApplyID="_s + id,
                     u"ProblemDes="_s + reason, u"PurDocNum=CG0001"_s,
                     u"rtCancel="_s + server::cancellation::cancelKindPurchase});
    }
    // Filters are sent together with a SearchPPCount equal to how many filter lines there are. For
    // example, {"DocNum=CG0001"} adds "SearchPPCount=1". An empty filter sends no count line at
    // all.
    static QStringList filterLines(const QStringList& filter)
    {
        return filter.isEmpty() ? QStringList() : filter + QStringList{u"SearchPPCount=%1"_s.arg(filter.size())};
    }
    // Returns the raw reply so that callers can check a refusal (another company, a user without
    // the right) instead of a count.
    rpc::Record countReply(int state, const QStringList& filter = {}, const QString& sessionKey = {})
    {
        return call(QStringList{u"DataAction=2"_s, u"DocKind=%1"_s.arg(state)} + filterLines(filter)
                        + QStringList{u"ResultDataset=1"_s},
                    sessionKey);
    }
    // Reads the "count" cell of row 0 of Dataset0. A refused reply has no such cell and shows up
    // both in the failed ok expectation and in the count.
    qint64 count(int state, const QStringList& filter = {})
    {
        const rpc::Record r = countReply(state, filter);
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        return cell(dataset(r, 0), 0, u"count").toLongLong();
    }
    // DataAction=3 returns the last TopNum rows of the first MaxNum, newest first. page(1, 4, 4)
    // gives rows 1 to 4 and page(1, 2, 6) gives rows 5 and 6; FiltersPagesAndBadInput relies on
    // that to join pages.
    QStringList page(int state, int top, int max, const QStringList& filter = {})
    {
        const rpc::Record r = call(QStringList{u"DataAction=3"_s, u"TopNum=%1"_s.arg(top), u"MaxNum=%1"_s.arg(max),
                                               u"DocKind=%1"_s.arg(state)}
                                   + filterLines(filter) + QStringList{u"ResultDataset=1"_s});
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        return column(dataset(r, 0), u"DatarowID");
    }
    // Numbers the ids ApplyID1..ApplyIDn and adds DocCount=n. For example, two ids send ApplyID1,
    // ApplyID2 and DocCount=2, with DocKind fixed at 1.
    rpc::Record details(const QStringList& ids)
    {
        QStringList lines;
        for (int i = 0; i < ids.size(); ++i)
            lines << u"ApplyID%1=%2"_s.arg(i + 1).arg(ids[i]);
        lines << u"DocCount=%1"_s.arg(ids.size()) << u"DataAction=4"_s << u"ResultDataset=1"_s << u"DocKind=1"_s;
        return call(lines);
    }
    // Reads the line's state straight from POR1, so a check does not depend on what the area
    // itself reports.
    QString lineState(const QString& line)
    {
        return srv.scalar(u"SELECT PchStats FROM POR1 WHERE DatarowID = ?"_s, {line}).toString();
    }

    ServerFixture srv;
    QString key;
};

TEST_P(CancellationAreaTest, DemoApplicationsByStateWithTheirPartsAndPeople)
{
    // The demo's applications split by state: 2 waiting, 3 approved and 1 in state 3.
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(count(2), 3);
    EXPECT_EQ(count(3), 1);

    // page(1, 2, 2) is the whole waiting list.
    const QStringList waiting = page(1, 2, 2);
    ASSERT_EQ(waiting.size(), 2);
    // The details come back in the order asked for, whatever the order of the ids.
    const QStringList asked{waiting[1], waiting[0]};
    const rpc::Record r = details(asked);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    const rpc::Table apps = dataset(r, 0);
    EXPECT_EQ(column(apps, u"DatarowID"), asked);
    for (int i = 0; i < apps.rows.size(); ++i) {
        EXPECT_EQ(cell(apps, i, u"AplPchStats"), pstConfirmed);
        // NowPchStats is the line's current state. For a waiting application it still equals
        // AplPchStats, because applying only sets the IsRtApply mark.
        EXPECT_EQ(cell(apps, i, u"NowPchStats"), pstConfirmed) << "the applied mark shows the state applied in";
        EXPECT_TRUE(cell(apps, i, u"PurDocNum").startsWith(u"CG"_s));
        EXPECT_FALSE(cell(apps, i, u"KQPartName").isEmpty());
        EXPECT_FALSE(cell(apps, i, u"ProblemDes").isEmpty());
        EXPECT_FALSE(cell(apps, i, u"Credate").isEmpty());
    }
    // Dataset1 lists the people named by the applications, keyed by user id in DocEntry. Both demo
    // applicants appear.
    const rpc::Table users = dataset(r, 1);
    EXPECT_TRUE(column(users, u"DocEntry").contains(kKeepr));
    EXPECT_TRUE(column(users, u"DocEntry").contains(kLihua));

    // An approved application names its approver and his remark; its part is cancelled now.
    const QStringList approved = page(2, 3, 3);
    const rpc::Record a = details(approved);
    const rpc::Table approvedApps = dataset(a, 0);
    ASSERT_EQ(approvedApps.rows.size(), 3);
    EXPECT_TRUE(column(approvedApps, u"AprRemark").contains(u"同意取消"_s));
    EXPECT_TRUE(column(dataset(a, 1), u"ShowName").contains(u"售后专员 王敏"_s));
    EXPECT_TRUE(column(approvedApps, u"NowPchStats").contains(domain::codes::pstCancelled));
    EXPECT_FALSE(cell(approvedApps, 0, u"AprDate").isEmpty());
}

TEST_P(CancellationAreaTest, APartIsAppliedForOnceAndMarked)
{
    const QString part = lineId(4, 1);
    const rpc::Record r = applyPart(part, applyId(1), u"车主不修了\v改天再说"_s);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(lineState(part), pstConfirmed) << "the part keeps a state the order lists have a word for";
    // IsRtApply = 1 is the mark that makes the part count as applied for, for later requests.
    EXPECT_EQ(srv.scalar(u"SELECT IsRtApply FROM POR1 WHERE DatarowID = ?"_s, {part}).toInt(), 1);
    EXPECT_EQ(srv.count(u"OCGA"_s, u"ApplyID = ?"_s, {applyId(1)}), 1);

    // The same request again (its answer was lost) applies nothing more; another application for it is refused.
    EXPECT_TRUE(ok(applyPart(part, applyId(1))));
    // Counting by PartID proves that the resent request with the same ApplyID added no second row.
    EXPECT_EQ(srv.count(u"OCGA"_s, u"PartID = ?"_s, {part}), 1);
    // A new ApplyID for a part that already has an application is refused with the common text.
    const rpc::Record twice = applyPart(part, applyId(2));
    EXPECT_FALSE(ok(twice));
    EXPECT_EQ(message(twice), kNotCancellable);

    // It is the newest waiting application, with what was sent and who sent it.
    EXPECT_EQ(count(1), 3);
    const QStringList first = page(1, 1, 1);
    // Newest first: page(1, 1, 1) is exactly the application just made.
    ASSERT_EQ(first, QStringList{applyId(1)});
    const rpc::Record d = details(first);
    const rpc::Table app = dataset(d, 0);
    EXPECT_EQ(cell(app, 0, u"PurchaseID"), orderId(4));
    EXPECT_EQ(cell(app, 0, u"ProblemDes"), u"车主不修了\n改天再说"_s) << "kept with its line break";
    EXPECT_EQ(cell(app, 0, u"AplPchStats"), pstConfirmed);
    EXPECT_EQ(cell(app, 0, u"CreMan"), kKeepr);
    // A waiting application has no approver yet.
    EXPECT_EQ(cell(app, 0, u"AprMan"), u""_s);
    EXPECT_EQ(QDateTime::fromString(cell(app, 0, u"Credate"), Qt::ISODate).date(), QDate::currentDate());
    // Only the applicant, the keepr logged in by SetUp, is named, and its display name is the one
    // asserted.
    EXPECT_EQ(column(dataset(d, 1), u"ShowName"), QStringList{u"管理员"_s});
}

TEST_P(CancellationAreaTest, OnlyConfirmedOrStockReadyPartsOfTheCallersCompany)
{
    struct Case {
        const char* name;
        QString part;
        QString reason;
        QString expected;
    };
    const Case cases[] = {
        {"pending part", lineId(1, 1), u"不要了"_s, kNotCancellable},
        {"shipped part", lineId(10, 1), u"不要了"_s, kNotCancellable},
        {"received part", lineId(12, 1), u"不要了"_s, kNotCancellable},
        {"part with an application", lineId(6, 1), u"不要了"_s, kNotCancellable},
        {"voided line", lineId(18, 1), u"不要了"_s, kNotCancellable},
        {"another company's part", lineId(31, 1), u"不要了"_s, kNotCancellable},
        {"unknown part", lineId(99, 1), u"不要了"_s, kNotCancellable},
        {"blank reason", lineId(5, 1), u"   "_s, u"请输入取消原因！"_s},
        {"no id", u"D0C70001"_s, u"不要了"_s, u"参数格式错误：PartID"_s},
    };
    // Ids start at 11 and are incremented before use, so each case sends an id that no other case
    // or demo row uses.
    int n = 10;
    for (const Case& c : cases) {
        // The state is read before the request so that every refusal can be shown to leave the
        // line untouched.
        const QString before = lineState(c.part);
        const rpc::Record r = applyPart(c.part, applyId(++n), c.reason);
        EXPECT_FALSE(ok(r)) << c.name;
        EXPECT_EQ(message(r), c.expected) << c.name;
        EXPECT_EQ(lineState(c.part), before) << c.name;
        // A refused request must not leave a row under its own application id.
        EXPECT_EQ(srv.count(u"OCGA"_s, u"ApplyID = ?"_s, {applyId(n)}), 0) << c.name;
    }

    // The kind and the id of the application are checked; an id another company used is not taken over.
    const rpc::Record kind = call({u"DataAction=1"_s, u"PartID="_s + lineId(5, 1), u"ApplyID="_s + applyId(40),
                                   u"ProblemDes=x"_s, u"rtCancel="_s + rsCancelApplied});
    EXPECT_EQ(message(kind), u"参数格式错误：rtCancel"_s);
    // "ABC" is not an id and is refused as a parameter error.
    EXPECT_EQ(message(applyPart(lineId(5, 1), u"ABC"_s)), u"参数格式错误：ApplyID"_s);
    // Moves an existing demo application to the dealer company. Reusing its id from the workshop
    // must then fail as a bad ApplyID, not attach to the foreign row.
    srv.exec(u"UPDATE OCGA SET CorpGUID = ? WHERE DatarowID = ?"_s,
             {server::demo::kDealer, u"D0C7C0A0-0000-4000-8000-000000000001"_s});
    EXPECT_EQ(message(applyPart(lineId(5, 1), u"D0C7C0A0-0000-4000-8000-000000000001"_s)),
              u"参数格式错误：ApplyID"_s);
    // After all those refusals the line is still confirmed.
    EXPECT_EQ(lineState(lineId(5, 1)), pstConfirmed);
}

TEST_P(CancellationAreaTest, AWholeOrderAppliesForEachPartStillCancellable)
{
    // Order 9 is stock ready with two parts.
    ASSERT_TRUE(ok(applyOrder(orderId(9), applyId(1))));
    // One application id with one row per part of order 9.
    EXPECT_EQ(srv.count(u"OCGA"_s, u"ApplyID = ? AND PurchaseID = ?"_s, {applyId(1), orderId(9)}), 2);
    EXPECT_EQ(lineState(lineId(9, 1)), pstStockReady);
    EXPECT_EQ(lineState(lineId(9, 2)), pstStockReady);
    EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ? AND IsRtApply = 1"_s, {orderId(9)}), 2);
    // MIN over both rows equals stock-ready, so each row recorded the state its line was in when
    // applied for.
    EXPECT_EQ(srv.scalar(u"SELECT MIN(AplPchStats) FROM OCGA WHERE ApplyID = ?"_s, {applyId(1)}).toString(),
              pstStockReady);
    EXPECT_TRUE(ok(applyOrder(orderId(9), applyId(1)))) << "sent again";
    EXPECT_EQ(srv.count(u"OCGA"_s, u"ApplyID = ?"_s, {applyId(1)}), 2);
    // The demo's 2 waiting applications plus order 9's two rows.
    EXPECT_EQ(count(1), 4);

    // Order 6 has one part applied for already: the other one is applied for alone.
    ASSERT_TRUE(ok(applyOrder(orderId(6), applyId(2))));
    EXPECT_EQ(srv.count(u"OCGA"_s, u"ApplyID = ?"_s, {applyId(2)}), 1);
    EXPECT_EQ(srv.count(u"OCGA"_s, u"ApplyID = ? AND PartID = ?"_s, {applyId(2), lineId(6, 2)}), 1);

    // Nothing left to apply for, a pending order, another company's order.
    for (const QString& order : {orderId(6), orderId(1), orderId(31)}) {
        const rpc::Record r = applyOrder(order, applyId(3));
        EXPECT_FALSE(ok(r));
        EXPECT_EQ(message(r), kNotCancellable);
    }
    EXPECT_EQ(srv.count(u"OCGA"_s, u"ApplyID = ?"_s, {applyId(3)}), 0);
}

// "取消订单" of an order whose stock cannot be prepared, with cancellations waiting for two of its lines (the demo's
// for the first, one applied for here for the second): the lines go with the order, and so do their applications,
// closed as done by the user who cancelled, and the list reads them so. A part of the cancelled order can no longer
// be applied for.
TEST_P(CancellationAreaTest, WaitingApplicationsAreClosedWithTheirOrdersCancellation)
{
    const QString order = orderId(6);
    // Sets order 6 directly in the database to the abnormal state that the heading describes,
    // before it is cancelled.
    srv.exec(u"UPDATE OPOR SET IsAbnormal = 2 WHERE DocEntry = ?"_s, {order});
    ASSERT_TRUE(ok(applyPart(lineId(6, 2), applyId(60))));
    ASSERT_EQ(count(1), 3);
    const qint64 approvedBefore = count(2);

    // The cancel goes to the purchase documents business, not the cancellation one, so its
    // parameters are built here instead of through call().
    const QString cancelLines = u"ResultDataset=1\r\nDataAction=6\r\nOldOrderID="_s + order + u"\r\n"_s;
    const rpc::Reply cancelled =
        srv.call(u"/$Business"_s, u"GetData"_s,
                 {{u"BusinessName"_s, u"GetPurchaseDocumentsNew"_s}, {u"Params"_s, cancelLines}, {u"SessionKey"_s, key}});
    ASSERT_FALSE(cancelled.isError());
    EXPECT_EQ(cell(dataset(cancelled.result.record(), 0), 0, u"Msg"), u"取消采购已经处理完成!"_s);

    EXPECT_EQ(count(1), 1) << "only order 7's application still waits";
    // Both waiting applications of order 6 move to the approved state.
    EXPECT_EQ(count(2), approvedBefore + 2);
    for (int line : {1, 2}) {
        EXPECT_EQ(lineState(lineId(6, line)), domain::codes::pstCancelled) << line;
        // Cancelling the lines also clears their application mark.
        EXPECT_EQ(srv.scalar(u"SELECT IsRtApply FROM POR1 WHERE DatarowID = ?"_s, {lineId(6, line)}).toInt(), 0) << line;
    }
    // The two newest approved applications are the ones the cancellation closed.
    const QStringList closed = page(2, 2, 2);
    const rpc::Record r = details(closed);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    const rpc::Table apps = dataset(r, 0);
    ASSERT_EQ(apps.rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cell(apps, i, u"PurchaseID"), order);
        EXPECT_EQ(cell(apps, i, u"AprRemark"), u"采购单已取消，此配件已随采购单一并取消。"_s);
        // The approver is the user whose session cancelled the order.
        EXPECT_EQ(cell(apps, i, u"AprMan"), kKeepr);
        EXPECT_FALSE(cell(apps, i, u"AprDate").isEmpty());
        EXPECT_EQ(cell(apps, i, u"NowPchStats"), domain::codes::pstCancelled);
    }
    const rpc::Table users = dataset(r, 1);
    const qsizetype approver = column(users, u"DocEntry").indexOf(kKeepr);
    // Asserting first keeps indexOf's -1 from being used as a row index.
    ASSERT_GE(approver, 0);
    // The expected name is the user's display name, or the user name when the display name is
    // empty.
    EXPECT_EQ(cell(users, int(approver), u"ShowName"),
              srv.scalar(u"SELECT COALESCE(NULLIF(UserShowName, ''), UserName) FROM Users WHERE UserGUID = ?"_s,
                         {kKeepr})
                  .toString());

    const rpc::Record again = applyPart(lineId(6, 2), applyId(61));
    EXPECT_FALSE(ok(again));
    EXPECT_EQ(message(again), kNotCancellable);
}

TEST_P(CancellationAreaTest, FiltersPagesAndBadInput)
{
    ASSERT_TRUE(ok(applyOrder(orderId(9), applyId(1))));
    ASSERT_TRUE(ok(applyPart(lineId(4, 1), applyId(2))));
    ASSERT_TRUE(ok(applyPart(lineId(22, 1), applyId(3))));
    // The demo's 2 plus order 9's two parts and the two single parts.
    ASSERT_EQ(count(1), 6);

    // Pages of the same count neither overlap nor skip.
    const QStringList all = page(1, 6, 6);
    ASSERT_EQ(all.size(), 6);
    // Joining the first four and the last two gives the full list, with no overlap and no gap.
    EXPECT_EQ(page(1, 4, 4) + page(1, 2, 6), all);

    // By the part's name (any word), by order number, by day.
    const rpc::Table apps = dataset(details(all), 0);
    const QString name = cell(apps, 0, u"KQPartName");
    // The name is padded with spaces. The count must equal how many of the six rows carry exactly
    // that name.
    const qint64 byName = count(1, {u"PartName= "_s + name + u" "_s});
    EXPECT_GE(byName, 1);
    EXPECT_EQ(byName, column(apps, u"KQPartName").count(name));
    const QString docNum = cell(apps, 0, u"PurDocNum");
    EXPECT_EQ(count(1, {u"DocNum="_s + docNum}), column(apps, u"PurDocNum").count(docNum));
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    // Only the four applications made in this test are from today.
    EXPECT_EQ(count(1, {u"CredateF="_s + today, u"CredateE="_s + today}), 4);
    // An end date of yesterday leaves the 2 demo applications.
    EXPECT_EQ(count(1, {u"CredateE="_s + QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s)}), 2);
    // Wildcards are plain characters.
    EXPECT_EQ(count(1, {u"PartName=%"_s}), 0);
    EXPECT_EQ(count(1, {u"DocNum=_"_s}), 0);

    // Each malformed line set must be refused with the parameter error naming its key. The cases
    // cover an unknown DocKind, a non-ISO date, SQL text in an id, TopNum 0, a non-id ApplyID1 and
    // DocCount 101.
    struct Bad {
        QStringList lines;
        QString key;
    };
    const Bad bad[] = {
        {{u"DataAction=2"_s, u"DocKind=4"_s, u"ResultDataset=1"_s}, u"DocKind"_s},
        {{u"DataAction=2"_s, u"DocKind=1"_s, u"CredateF=13/12/2026"_s, u"SearchPPCount=1"_s}, u"CredateF"_s},
        {{u"DataAction=2"_s, u"DocKind=1"_s, u"KQOwnID=1 OR 1=1"_s, u"SearchPPCount=1"_s}, u"KQOwnID"_s},
        {{u"DataAction=3"_s, u"TopNum=0"_s, u"MaxNum=10"_s, u"DocKind=1"_s}, u"TopNum"_s},
        {{u"DataAction=4"_s, u"ApplyID1=x"_s, u"DocCount=1"_s}, u"ApplyID1"_s},
        {{u"DataAction=4"_s, u"DocCount=101"_s}, u"DocCount"_s},
    };
    for (const Bad& b : bad) {
        const rpc::Record r = call(b.lines);
        EXPECT_FALSE(ok(r)) << b.key.toStdString();
        EXPECT_EQ(message(r), u"参数格式错误："_s + b.key);
    }
}

TEST_P(CancellationAreaTest, TheListIsTheCompanysAndNeedsItsRight)
{
    // The other demo company sees its own applications (its demo's 1 and 2 wait) and none of the workshop's, not
    // even by id.
    const QString dealerKey = srv.login({server::demo::kDealer, testsupport::demo::kCorp2, {},
                                         testsupport::demo::kAdmin, testsupport::demo::kCorp2AdminPassword});
    ASSERT_FALSE(dealerKey.isEmpty());
    const rpc::Record own = countReply(1, {}, dealerKey);
    EXPECT_EQ(cell(dataset(own, 0), 0, u"count"), u"2"_s);
    QStringList dealers = column(dataset(call({u"DataAction=3"_s, u"TopNum=2"_s, u"MaxNum=2"_s, u"DocKind=1"_s,
                                               u"ResultDataset=1"_s},
                                              dealerKey),
                                         0),
                                 u"DatarowID");
    // Sorted, because only the set of the dealer's two ids is asserted, not their order.
    dealers.sort();
    EXPECT_EQ(dealers, (QStringList{u"D0C7C0A0-0000-4000-8000-000000000501"_s,
                                    u"D0C7C0A0-0000-4000-8000-000000000502"_s}));
    const QStringList ids = page(1, 2, 2);
    const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                  {{u"BusinessName"_s, server::cancellation::kBusiness},
                                   {u"Params"_s, u"ApplyID1=%1\r\nDocCount=1\r\nDataAction=4\r\nResultDataset=1\r\n"_s.arg(ids[0])},
                                   {u"SessionKey"_s, dealerKey}});
    // Asking for a workshop application by id from the dealer's session returns no rows.
    EXPECT_TRUE(r.result.record().find(u"Dataset0"_s)->table().rows.isEmpty());

    // A buyer without the list's right applies from the order list but cannot read the list.
    const QString buyer = srv.login({kWorkshop, testsupport::demo::kCorp, kLihua, testsupport::demo::kUser,
                                     testsupport::demo::kUserPassword});
    // The buyer has no right to the list but can still apply from the order list, as this shows.
    EXPECT_TRUE(ok(applyPart(lineId(5, 1), applyId(1), u"不要了"_s, buyer)));
    // The same buyer's count request is refused.
    EXPECT_FALSE(ok(countReply(1, {}, buyer)));
}

ORVANE_ON_BOTH_DATABASES(CancellationAreaTest);

}  // namespace
