// The returns against the server with its demo returns: what each state of the application list and of the return
// records holds, the details of a page with its users and picture counts, the filters, the application for a
// return (accepted once, refused past the returnable quantity, for a part not received or of another company),
// who may do what, and the refusals of bad input. Run on SQLite and on PostgreSQL.

#include "server/areas/ReturnsArea.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
using testsupport::cell;
using testsupport::column;

namespace {

const QString& kWorkshop = server::demo::kWorkshop;
const QString& kDealer = server::demo::kDealer;
const QString& kKeepr = server::demo::kWorkshopKeepr;
const QString& kLihua = server::demo::kLihua;
const QString& kDealerKeepr = server::demo::kDealerKeepr;
using domain::codes::pstReceived;

// Builds the id of line `line` of demo order `order`: the order is padded to 8 digits and the line
// to 4, so lineId(13, 1) gives "D0C70001-0000-4000-8000-000000130001".
QString lineId(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
// Applications, return records and returned parts differ only in the first group of their ids,
// with n padded to 12 digits: applicationId(504) gives "D0C7A001-0000-4000-8000-000000000504".
QString applicationId(int n)
{
    return u"D0C7A001-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString recordId(int n)
{
    return u"D0C7A002-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString returnedPartId(int n)
{
    return u"D0C7A003-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Each test gets a fresh demo server on the parameter's database and two sessions. The admin key
// reads both lists, and the normal user's key sends applications unless another key is given.
class ReturnsAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // The options are read by start, so they must be set before it.
        srv.options().demo = true;
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
        admin = srv.login({kWorkshop, testsupport::demo::kCorp, kKeepr, testsupport::demo::kAdmin,
                           testsupport::demo::kAdminPassword});
        user = srv.login({kWorkshop, testsupport::demo::kCorp, kLihua, testsupport::demo::kUser,
                          testsupport::demo::kUserPassword});
        // A failed login leaves an empty key; stopping here keeps the tests from running on a key
        // the server would refuse.
        ASSERT_FALSE(admin.isEmpty());
        ASSERT_FALSE(user.isEmpty());
    }

    // Joins the lines into one Params text, each line ending in CRLF: {"DataAction=2",
    // "DocKind=1"} becomes "DataAction=2\r\nDocKind=1\r\n". An error reply is reported, but the
    // record it carries is still returned, so the caller's own checks also run.
    rpc::Record call(const QString& business, const QStringList& lines, const QString& key)
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                       {u"SessionKey"_s, key}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    rpc::Record applications(const QStringList& lines) { return call(server::returns::kApplyBusiness, lines, admin); }
    rpc::Record records(const QStringList& lines) { return call(server::returns::kReturnsBusiness, lines, admin); }

    // Result false means the request itself was refused; Message then holds the reason.
    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }
    // Dataset n is looked up by name ("Dataset0", "Dataset1", ...). A missing one yields an empty
    // table, so the later cell and column checks fail instead of reading through a null pointer.
    static rpc::Table dataset(const rpc::Record& r, int n)
    {
        const rpc::Value* v = r.find(QString(u"Dataset"_s + QString::number(n)));
        return v ? v->table() : rpc::Table();
    }
    // A non-empty filter is followed by SearchPPCount, the number of its lines: {"DocNum=x"} adds
    // "DocNum=x", "SearchPPCount=1". ResultDataset=1 is always appended last.
    static QStringList withFilter(QStringList lines, const QStringList& filter)
    {
        if (!filter.isEmpty())
            lines << filter << u"SearchPPCount=%1"_s.arg(filter.size());
        lines << u"ResultDataset=1"_s;
        return lines;
    }
    // DataAction=2 asks for a count, read from the "count" column of the first row of Dataset0.
    qint64 count(bool ofRecords, const QString& kind, const QStringList& filter = {})
    {
        const QStringList lines = withFilter({u"DataAction=2"_s, u"DocKind="_s + kind}, filter);
        const rpc::Record r = ofRecords ? records(lines) : applications(lines);
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        return cell(dataset(r, 0), 0, u"count").toLongLong();
    }
    // DataAction=3 asks for a page bounded by TopNum and MaxNum. The DatarowIDs come back in the
    // order the server sends them.
    QStringList pageIds(bool ofRecords, const QString& kind, int top, int max, const QStringList& filter = {})
    {
        const QStringList lines = withFilter(
            {u"DataAction=3"_s, u"TopNum=%1"_s.arg(top), u"MaxNum=%1"_s.arg(max), u"DocKind="_s + kind}, filter);
        const rpc::Record r = ofRecords ? records(lines) : applications(lines);
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        return column(dataset(r, 0), u"DatarowID");
    }
    // DataAction=4 asks for the details of ApplyID1..ApplyIDn, with DocCount set to n: {a, b}
    // sends ApplyID1=a, ApplyID2=b, DocCount=2.
    rpc::Record details(bool ofRecords, const QStringList& ids, const QString& kind = u"1"_s)
    {
        QStringList lines;
        for (int i = 0; i < ids.size(); ++i)
            lines << u"ApplyID%1=%2"_s.arg(i + 1).arg(ids[i]);
        lines << u"DocCount=%1"_s.arg(ids.size()) << u"DataAction=4"_s << u"ResultDataset=1"_s << u"DocKind="_s + kind;
        return ofRecords ? records(lines) : applications(lines);
    }
    // DataAction=1 files a return application for one delivered part. An empty key falls back to
    // the normal user's session.
    rpc::Record apply(const QString& applyId, const QString& partId, const QString& num, const QString& reason,
                      const QString& key = {})
    {
        return call(server::returns::kApplyBusiness,
                    {u"DataAction=1"_s, u"ResultDataset=1"_s, u"PartID="_s + partId, u"ApplyID="_s + applyId,
                     u"ProblemDes="_s + reason, u"RtnNum="_s + num},
                    key.isEmpty() ? user : key);
    }
    // An application's own answer is in Msg: "0" when accepted, otherwise the refusal text. Result
    // stays true in both cases.
    static QString msg(const rpc::Record& r) { return cell(dataset(r, 0), 0, u"Msg"); }
    // Counts the stored applications for a part straight from the database, so the count does not
    // depend on the list queries under test.
    qint64 storedApplications(const QString& partId)
    {
        QSqlQuery q(srv.db());
        q.prepare(u"SELECT COUNT(*) FROM ORTA WHERE PartID = ?"_s);
        q.addBindValue(partId);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toLongLong();
    }

    ServerFixture srv;
    QString admin;
    QString user;
};

TEST_P(ReturnsAreaTest, EachStateOfBothListsHoldsItsDemoRows)
{
    // The expected counts per DocKind are those of the demo's seeded applications and return
    // records.
    EXPECT_EQ(count(false, u"1"_s), 2);
    EXPECT_EQ(count(false, u"2"_s), 1);
    EXPECT_EQ(count(false, u"3"_s), 3);
    EXPECT_EQ(count(false, u"4"_s), 1);
    EXPECT_EQ(count(true, u"1"_s), 1);
    EXPECT_EQ(count(true, u"2"_s), 2);
    // Newest first; the windows of two pages neither overlap nor skip.
    EXPECT_EQ(pageIds(false, u"3"_s, 3, 3), (QStringList{applicationId(4), applicationId(5), applicationId(6)}));
    // A page of 2 at position 2 followed by a page of 1 at position 3 must give exactly the ids of
    // the page of 3 at position 3.
    EXPECT_EQ(pageIds(false, u"3"_s, 2, 2) + pageIds(false, u"3"_s, 1, 3), pageIds(false, u"3"_s, 3, 3));
}

TEST_P(ReturnsAreaTest, ApplicationDetailsComeInPageOrderWithUsersAndPictureCounts)
{
    // The ids are asked for in the order 7, then 1, and the rows must come back in that same
    // order.
    const rpc::Record r = details(false, {applicationId(7), applicationId(1)});
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    const rpc::Table rows = dataset(r, 0);
    EXPECT_EQ(column(rows, u"DatarowID"), (QStringList{applicationId(7), applicationId(1)}));
    EXPECT_EQ(cell(rows, 0, u"AprRemark"), u"图片显示配件已安装使用，不符合退货条件"_s);
    EXPECT_EQ(cell(rows, 0, u"Num"), u"2"_s);
    EXPECT_EQ(cell(rows, 1, u"AplPchStats"), pstReceived);
    EXPECT_EQ(cell(rows, 1, u"NowPchStats"), pstReceived);
    EXPECT_FALSE(cell(rows, 1, u"PurDocNum").isEmpty());
    EXPECT_FALSE(cell(rows, 1, u"KQPartName").isEmpty());
    // The amount is the price times the quantity.
    EXPECT_EQ(cell(rows, 0, u"Amount"), (*Money::parse(cell(rows, 0, u"Price")) * 2).toString());

    const rpc::Table users = dataset(r, 1);
    // The approver's name is found by matching AprMan against the DocEntry of the users in
    // Dataset1.
    const qsizetype approver = column(users, u"DocEntry").indexOf(cell(rows, 0, u"AprMan"));
    ASSERT_GE(approver, 0);
    EXPECT_EQ(cell(users, int(approver), u"ShowName"), u"王敏"_s);

    const rpc::Table pictures = dataset(r, 2);
    // Only application 1 has a picture row, so application 7 has no pictures listed.
    EXPECT_EQ(column(pictures, u"DocID"), QStringList{applicationId(1)});
    EXPECT_EQ(cell(pictures, 0, u"PartImgNum"), u"2"_s);
}

TEST_P(ReturnsAreaTest, RecordDetailsCountPicturesOfTheReturnedPartNotOfTheRecord)
{
    const rpc::Record r = details(true, {recordId(4), recordId(5)});
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    const rpc::Table rows = dataset(r, 0);
    // The pictures in Dataset2 are keyed by the returned part's id, not by the record's id; only
    // part 4 has any.
    EXPECT_EQ(column(rows, u"ARtPartID"), (QStringList{returnedPartId(4), returnedPartId(5)}));
    EXPECT_EQ(column(rows, u"RtnResult"), (QStringList{QString(), u"0"_s}));
    EXPECT_EQ(cell(rows, 1, u"RecBak"), u"配件完好，包装未拆"_s);
    // Refunded in full, as its explanation says: what the part was bought for.
    EXPECT_EQ(cell(rows, 1, u"RtnProblemDes"), u"全额退款至账户余额"_s);
    EXPECT_EQ(cell(rows, 1, u"RtnAmount"), cell(rows, 1, u"Amount"));
    EXPECT_EQ(cell(rows, 1, u"RtnAmount"), u"1280"_s);
    const rpc::Table users = dataset(r, 1);
    EXPECT_TRUE(column(users, u"ShowName").contains(u"刘强"_s));
    EXPECT_EQ(column(dataset(r, 2), u"DocID"), QStringList{returnedPartId(4)});
}

TEST_P(ReturnsAreaTest, FiltersNarrowTheListAndMalformedOnesAreRefused)
{
    EXPECT_EQ(count(false, u"1"_s, {u"DocNum=zzz-no-such"_s}), 0);
    // A bare % must match no part name; if it were taken as a wildcard, it would match both
    // applications.
    EXPECT_EQ(count(false, u"1"_s, {u"PartName=%"_s}), 0);
    // The dates are taken relative to today, so the demo's seeded creation times must fall within
    // the last week for kind 1 and outside it for kind 3.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const QString weekAgo = QDate::currentDate().addDays(-7).toString(u"yyyy-MM-dd"_s);
    EXPECT_EQ(count(false, u"3"_s, {u"CredateF="_s + weekAgo, u"CredateE="_s + today}), 0);
    EXPECT_EQ(count(false, u"1"_s, {u"CredateF="_s + weekAgo, u"CredateE="_s + today}), 2);
    // Return records range over the platform's receipt time.
    EXPECT_EQ(count(true, u"1"_s, {u"CredateF="_s + weekAgo}), 1);

    struct Case {
        QStringList lines;
        QString text;
    };
    // Each malformed request is refused with Result false and a message naming the offending
    // parameter. The cases are an unknown DocKind, a date in another format, an id containing
    // quotes, a zero TopNum and an id that is not a GUID.
    for (const Case& c : {Case{{u"DataAction=2"_s, u"DocKind=5"_s}, u"参数格式错误：DocKind"_s},
                          Case{{u"DataAction=2"_s, u"DocKind=1"_s, u"CredateF=13/12/2026"_s, u"SearchPPCount=1"_s},
                               u"参数格式错误：CredateF"_s},
                          Case{{u"DataAction=2"_s, u"DocKind=1"_s, u"KQOwnID=x' OR '1'='1"_s, u"SearchPPCount=1"_s},
                               u"参数格式错误：KQOwnID"_s},
                          Case{{u"DataAction=3"_s, u"TopNum=0"_s, u"MaxNum=10"_s, u"DocKind=1"_s}, u"参数格式错误：TopNum"_s},
                          Case{{u"ApplyID1=nope"_s, u"DocCount=1"_s, u"DataAction=4"_s, u"DocKind=1"_s},
                               u"参数格式错误：ApplyID1"_s}}) {
        const rpc::Record r = applications(c.lines);
        EXPECT_FALSE(ok(r)) << c.lines.join(u' ').toStdString();
        EXPECT_EQ(message(r), c.text);
    }
}

TEST_P(ReturnsAreaTest, AnApplicationIsStoredOnceAndListedAsWaitingForApproval)
{
    // The id is fixed, so sending it twice resends the same application.
    const QString id = u"5A1E0000-0000-4000-8000-000000000001"_s;
    const rpc::Record r = apply(id, lineId(13, 1), u"2"_s, u"多订了两件"_s);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(msg(r), u"0"_s);
    // Sent again after a lost answer: accepted as before, stored once.
    EXPECT_EQ(msg(apply(id, lineId(13, 1), u"2"_s, u"多订了两件"_s)), u"0"_s);
    EXPECT_EQ(storedApplications(lineId(13, 1)), 2);  // the demo's and this one

    // Listed with the demo's two waiting applications, making three.
    EXPECT_EQ(count(false, u"1"_s), 3);
    const rpc::Table rows = dataset(details(false, {id}), 0);
    EXPECT_EQ(cell(rows, 0, u"Num"), u"2"_s);
    EXPECT_EQ(cell(rows, 0, u"ProblemDes"), u"多订了两件"_s);
    EXPECT_EQ(cell(rows, 0, u"CreMan"), kLihua);
    QSqlQuery flag(srv.db());
    // Filing an application sets IsRtApply on the purchase line.
    ASSERT_TRUE(flag.exec(u"SELECT IsRtApply FROM POR1 WHERE DatarowID = '"_s + lineId(13, 1) + u"'"_s) && flag.next());
    EXPECT_EQ(flag.value(0).toInt(), 1);
}

TEST_P(ReturnsAreaTest, ApplicationsAreRefusedPastWhatMayBeReturned)
{
    // Line (13,1): 3 bought, 1 claimed by the demo; (12,2): 4 bought, 1 open, 2 rejected (given back).
    struct Case {
        QString part;
        QString num;
        QString reason;
        QString msg;
    };
    const QString notReceivedLine = lineId(10, 1);  // shipped, not received
    const QString otherCompany = lineId(31, 1);
    // Each case gets a fresh application id, numbered 11 to 15, so no case is treated as a resend
    // of an earlier one.
    int n = 10;
    // A quantity of zero gets the same refusal as one above the returnable quantity, and a reason
    // of only spaces counts as none.
    for (const Case& c : {Case{lineId(13, 1), u"3"_s, u"坏了"_s, u"退货数量不能大于可退数量！"_s},
                          Case{lineId(13, 1), u"0"_s, u"坏了"_s, u"退货数量不能大于可退数量！"_s},
                          Case{lineId(13, 1), u"1"_s, u"   "_s, u"请输入退货原因！"_s},
                          Case{notReceivedLine, u"1"_s, u"坏了"_s, u"只有已收货的配件才可以申请退货。"_s},
                          Case{otherCompany, u"1"_s, u"坏了"_s, u"没有找到此配件，请刷新后重试。"_s}}) {
        const rpc::Record r = apply(u"5A1E0000-0000-4000-8000-0000000000%1"_s.arg(++n), c.part, c.num, c.reason);
        ASSERT_TRUE(ok(r)) << message(r).toStdString();
        EXPECT_EQ(msg(r), c.msg) << c.part.toStdString() << " " << c.num.toStdString();
    }
    // None of the five refused cases was stored; only the demo's application remains.
    EXPECT_EQ(storedApplications(lineId(13, 1)), 1);
    // A rejected application gives its pieces back: 4 - 1 open = 3 may still go.
    EXPECT_EQ(msg(apply(u"5A1E0000-0000-4000-8000-000000000020"_s, lineId(12, 2), u"3"_s, u"整批退回"_s)), u"0"_s);
    EXPECT_EQ(msg(apply(u"5A1E0000-0000-4000-8000-000000000021"_s, lineId(12, 2), u"1"_s, u"再退一件"_s)),
              u"退货数量不能大于可退数量！"_s);

    // A quantity that is not a number, or one too large for 64 bits, is refused with Result false
    // as a format error, unlike the Msg refusals above.
    for (const QString& bad : {u"RtnNum=abc"_s, u"RtnNum=99999999999999999999"_s}) {
        const rpc::Record r = call(server::returns::kApplyBusiness,
                                   {u"DataAction=1"_s, u"PartID="_s + lineId(13, 1),
                                    u"ApplyID=5A1E0000-0000-4000-8000-000000000030"_s, u"ProblemDes=x"_s, bad},
                                   user);
        EXPECT_FALSE(ok(r));
        EXPECT_EQ(message(r), u"参数格式错误：RtnNum"_s);
    }
}

TEST_P(ReturnsAreaTest, OnlyTheCallersCompanyAndRightsCount)
{
    // The normal user may apply from the delivery notes but holds neither list's right.
    EXPECT_FALSE(ok(call(server::returns::kApplyBusiness, {u"DataAction=2"_s, u"DocKind=1"_s}, user)));
    EXPECT_FALSE(ok(call(server::returns::kReturnsBusiness, {u"DataAction=2"_s, u"DocKind=1"_s}, user)));

    // The dealer belongs to the second demo company and has its own administrator's session.
    const QString dealer = srv.login({kDealer, testsupport::demo::kCorp2, kDealerKeepr, testsupport::demo::kAdmin,
                                      testsupport::demo::kCorp2AdminPassword});
    ASSERT_FALSE(dealer.isEmpty());
    // The dealer lists its own applications (those the platform received: its demo's 4, 5 and 6), never the
    // workshop's.
    const rpc::Record count = call(server::returns::kApplyBusiness, {u"DataAction=2"_s, u"DocKind=3"_s}, dealer);
    EXPECT_EQ(cell(dataset(count, 0), 0, u"count"), u"3"_s);
    QStringList dealers = column(
        dataset(call(server::returns::kApplyBusiness,
                     {u"DataAction=3"_s, u"TopNum=3"_s, u"MaxNum=3"_s, u"DocKind=3"_s, u"ResultDataset=1"_s}, dealer),
                0),
        u"DatarowID");
    // Sorted, because only which ids are listed matters here, not their order.
    dealers.sort();
    EXPECT_EQ(dealers, (QStringList{applicationId(504), applicationId(505), applicationId(506)}));
    // The workshop's application asked for by the dealer yields no rows rather than an error.
    const rpc::Record foreign = call(server::returns::kApplyBusiness,
                                     {u"ApplyID1="_s + applicationId(1), u"DocCount=1"_s, u"DataAction=4"_s}, dealer);
    EXPECT_TRUE(dataset(foreign, 0).rows.isEmpty());
    // Another company's part reads as missing, and an application id already taken is refused.
    EXPECT_EQ(msg(apply(u"5A1E0000-0000-4000-8000-000000000040"_s, lineId(13, 1), u"1"_s, u"坏了"_s, dealer)),
              u"没有找到此配件，请刷新后重试。"_s);
    // Reusing the id of a demo application is refused outright.
    EXPECT_FALSE(ok(apply(applicationId(1), lineId(13, 1), u"1"_s, u"坏了"_s)));
}

TEST_P(ReturnsAreaTest, ApplicationsArrivingTogetherNeverClaimMoreThanWasBought)
{
    // Line (12,2): 4 bought, 1 claimed by an open application; six clients ask for 2 each at once: one may.
    std::vector<std::thread> threads;
    // The replies are sized before the threads start, so each thread writes only its own slot and
    // the vector never reallocates.
    std::vector<rpc::Reply> replies(6);
    for (int i = 0; i < 6; ++i) {
        // Each request has its own ApplyID (ending 500 to 505) and its own request id, so none is
        // taken as a resend of another.
        const QString params = u"DataAction=1\r\nResultDataset=1\r\nPartID="_s + lineId(12, 2)
                               + u"\r\nApplyID=5A1E0000-0000-4000-8000-00000000050"_s + QString::number(i)
                               + u"\r\nProblemDes=同时申请\r\nRtnNum=2\r\n"_s;
        const rpc::Request req{rpc::Value(u"5A1E0000-0000-4000-8000-00000000060"_s + QString::number(i)), u"GetData"_s,
                               rpc::Record{{u"BusinessName"_s, server::returns::kApplyBusiness},
                                           {u"Params"_s, params},
                                           {u"SessionKey"_s, user}}};
        // The request and index are copied into each thread; the replies and srv are shared by
        // reference. The server is called in process, without HTTP.
        threads.emplace_back([&, req, i] { replies[size_t(i)] = srv.server().handle(u"/$Business"_s, req); });
    }
    for (auto& t : threads)
        t.join();
    int accepted = 0;
    for (const rpc::Reply& r : replies) {
        const rpc::Record rec = r.result.record();
        ASSERT_TRUE(rec.boolean(u"Result")) << rec.text(u"Message").toStdString();
        const QString answer = msg(rec);
        if (answer == u"0"_s) {
            ++accepted;
        } else {
            EXPECT_EQ(answer, u"退货数量不能大于可退数量！"_s);
        }
    }
    // 4 bought less 1 open leaves 3, so one request for 2 fits, and a second would need 4.
    EXPECT_EQ(accepted, 1);
    // Leaving out the rows with Status 4, the count must be the demo's open application plus the
    // single accepted one.
    EXPECT_EQ(srv.count(u"ORTA"_s, u"PartID = ? AND Status <> 4"_s, {lineId(12, 2)}), 2);
}

ORVANE_ON_BOTH_DATABASES(ReturnsAreaTest);

}  // namespace
