// The delivery-note list, the note detail and the goods receipt against the server with its demo notes: what each
// status and filter finds, pages that neither overlap nor skip, the seven tables of a page and of one note,
// receipts part by part and whole that move the order's and the note's state once (retries change nothing), parts
// held back by a return application, only the caller's own company, the rights, and the refusals of bad input.
// Run on SQLite and on PostgreSQL.

#include "platform/core/RightIds.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
using testsupport::cell;
using testsupport::column;

namespace {

// Business name sent by every call; the DataAction line inside the parameters picks the operation.
const QString kBusiness = u"GetDeliveryDocumentsNew"_s;
// The demo company; the caller of key belongs to it, so kWorkshop is the CorpGUID the direct SQL
// checks and inserts use.
const QString& kWorkshop = testsupport::demo::kCorpGuid;
// The demo user's GUID, expected as the receiver once the demo user signs for a note.
const QString& kLihua = testsupport::demo::kUserGuid;
using domain::codes::pstShipped;
using domain::codes::pstReceived;
using domain::codes::recVoided;
// The only receipt parameter the server takes; asking for pstShipped instead is refused in the
// refusal cases below.
const QString esRcv = u"esRcv="_s + pstReceived;

// The demo notes belong to the shipped and received demo orders and carry their number.
QString noteId(int order)
{
    // Pads the order number to twelve digits, so noteId(24) ends in -000000000024. The dealer test
    // reads the number back from the last twelve characters.
    return u"D0C70004-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0'));
}
QString orderId(int n)
{
    // Same twelve-digit tail as noteId, so a note and its order share their number.
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString lineId(int order, int line)
{
    // Eight digits of order, then four of line: lineId(24, 3) ends in -000000240003. The first arg
    // fills %1, and the second fills %2.
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

// Notes still awaiting receipt. Receipt tests on 24 and 11 move them, and the expected counts
// follow from these sizes.
const QList<int> kPending{10, 11, 19, 24};           // shipped, live
// Notes already signed for. With kPending and the voided one, the demo has 4 + 5 + 1 = 10 notes,
// and page(10, 10) relies on that.
const QList<int> kReceived{12, 13, 25, 26, 30};      // received
// Counted in the status-less total, but never in status 0 or 1. Receipts against it are refused.
const int kVoided = 16;                              // shipped, then voided as a whole

// Each test starts a fresh demo server on the database given by its parameter, so writes in one
// test do not reach another.
class DeliveryAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        key = srv.loginDemoUser();
        ASSERT_FALSE(key.isEmpty());
    }

    // An empty sessionKey means the demo user's key. EXPECT rather than ASSERT lets the caller
    // still inspect an error reply's record.
    rpc::Record call(const QStringList& lines, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.getData(kBusiness, lines, sessionKey.isEmpty() ? key : sessionKey);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    // The success flag of a reply. The refusal tests check it together with message().
    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }
    // Delegates to the fixture, where n is the zero-based table index of the reply.
    static rpc::Table dataset(const rpc::Record& r, int n) { return ServerFixture::dataset(r, n); }
    static QStringList notes(const QList<int>& orders)
    {
        QStringList out;
        for (int n : orders)
            out << noteId(n);
        return out;
    }

    // The DocStatus line is sent even when empty, and empty lists all statuses. listLines(u"1",
    // {u"Logistics=汽运"}) gives DocStatus=1, Logistics=汽运, SearchPPCount=1, ResultDataset=1.
    static QStringList listLines(const QString& status, const QStringList& filter)
    {
        QStringList lines{u"DocStatus="_s + status};
        if (!filter.isEmpty())
            lines << filter << u"SearchPPCount=%1"_s.arg(filter.size());
        lines << u"ResultDataset=1"_s;
        return lines;
    }
    // DataAction=3 answers a single row whose count column holds the number of matching notes.
    qint64 count(const QStringList& filter, const QString& status = {})
    {
        const rpc::Record r = call(QStringList{u"DataAction=3"_s} + listLines(status, filter));
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        return cell(dataset(r, 0), 0, u"count").toLongLong();
    }
    // DataAction=4 returns top rows ending at position max. The paging test shows page(4, 4),
    // page(4, 8) and page(2, 10) cover positions 1–4, 5–8 and 9–10.
    QStringList page(int top, int max, const QStringList& filter = {}, const QString& status = {})
    {
        const rpc::Record r = call(QStringList{u"DataAction=4"_s, u"TopNum=%1"_s.arg(top), u"MaxNum=%1"_s.arg(max)}
                                   + listLines(status, filter));
        EXPECT_TRUE(ok(r)) << message(r).toStdString();
        return column(dataset(r, 0), u"DocEntry");
    }
    // Ids are numbered from DlvCfmID1, and DocEntryCount must match. Two ids give DlvCfmID1,
    // DlvCfmID2, DocEntryCount=2.
    rpc::Record details(const QStringList& ids, const QString& sessionKey = {})
    {
        QStringList lines;
        for (int i = 0; i < ids.size(); ++i)
            lines << u"DlvCfmID%1=%2"_s.arg(i + 1).arg(ids[i]);
        lines << u"DocEntryCount=%1"_s.arg(ids.size()) << u"DataAction=5"_s << u"ResultDataset=1"_s;
        return call(lines, sessionKey);
    }
    // The single-note form (DataAction=2), answered with the same seven tables as details() for
    // one id.
    rpc::Record note(const QString& id, const QString& sessionKey = {})
    {
        return call({u"DataAction=2"_s, u"ResultDataset=1"_s, u"DlvCfmID="_s + id}, sessionKey);
    }
    // The receipts carry no ResultDataset line.
    rpc::Record receivePart(int order, int line, const QString& sessionKey = {})
    {
        return call({u"DataAction=6"_s, u"PartID="_s + lineId(order, line), esRcv, u"DlvCfmID="_s + noteId(order),
                     u"PurchaseID="_s + orderId(order)},
                    sessionKey);
    }
    // DataAction=7 receives every part of the note that is not held back.
    rpc::Record receiveNote(int order, const QString& sessionKey = {})
    {
        return call({u"DataAction=7"_s, u"DlvCfmID="_s + noteId(order), esRcv}, sessionKey);
    }

    // Reads the database directly, so the checks do not depend on what the server's answers show.
    QString lineState(int order, int line)
    {
        return srv.scalar(u"SELECT PchStats FROM POR1 WHERE DatarowID = ?"_s, {lineId(order, line)}).toString();
    }
    QString orderState(int order)
    {
        return srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {orderId(order)}).toString();
    }
    // COALESCE turns a missing receiver into an empty string, so an unsigned note compares equal
    // to u""_s on both databases.
    QString receiver(int order)
    {
        return srv.scalar(u"SELECT COALESCE(RcvMan, '') FROM ODLN WHERE DocEntry = ?"_s, {noteId(order)}).toString();
    }
    // Cast to text so the first receipt time can be compared as a string after a retried receipt.
    QString receivedAt(int order)
    {
        return srv.scalar(u"SELECT COALESCE(CAST(RcvDate AS VARCHAR(40)), '') FROM ODLN WHERE DocEntry = ?"_s,
                          {noteId(order)})
            .toString();
    }
    // A return being applied for, for a part that is still on its way.
    void openReturn(int order, int line)
    {
        // An application with Status 1 for a part still shipped. The tests treat Status 4 as
        // rejected, and such an application no longer holds the part back.
        srv.exec(u"INSERT INTO ORTA (DatarowID, CorpGUID, PurchaseID, PartID, Num, Price, Amount, ProblemDes, "
                 u"AplPchStats, Status, AprRemark, CreMan, Credate) VALUES (?, ?, ?, ?, 1, 10, 10, '破损', ?, 1, '', ?, "
                 u"'2026-12-01 10:00:00')"_s,
                 {u"5A1E0000-0000-4000-8000-0000000009%1"_s.arg(order, 2, 10, QChar(u'0')), kWorkshop, orderId(order),
                  lineId(order, line), pstShipped, kLihua});
    }

    ServerFixture srv;
    QString key;
};

// With no status the voided note counts too; status 0 and 1 split the rest.
TEST_P(DeliveryAreaTest, EachStatusCountsItsNotes)
{
    EXPECT_EQ(count({}), kPending.size() + kReceived.size() + 1) << "all notes, the voided one too";
    EXPECT_EQ(count({}, u"0"_s), kPending.size()) << "awaiting receipt: live and not signed for";
    EXPECT_EQ(count({}, u"1"_s), kReceived.size());
    // The list order is not under test here, so both sides are sorted before comparing.
    QStringList pending = page(10, 10, {}, u"0"_s);
    QStringList expected = notes(kPending);
    pending.sort();
    expected.sort();
    EXPECT_EQ(pending, expected);
}

TEST_P(DeliveryAreaTest, PagesCoverTheListNewestFirstWithoutOverlap)
{
    // The whole demo list fits in one page of ten, newest delivery first.
    const QStringList all = page(10, 10);
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(all.first(), noteId(10)) << "the latest delivery first";
    EXPECT_EQ(all.last(), noteId(30));
    // Three pages of 4, 4 and 2 rows must join into exactly the ten-row list.
    QStringList pieced = page(4, 4);
    pieced += page(4, 8);
    pieced += page(2, 10);
    EXPECT_EQ(pieced, all);
    // A window starting past the tenth row returns no rows rather than an error.
    EXPECT_TRUE(page(5, 15).isEmpty()) << "past the end";
}

TEST_P(DeliveryAreaTest, FiltersFindWhatTheyName)
{
    // Words of a part name, a plate, the waybill or note number, the depot, logistics and the delivery days.
    const QString partName = srv.scalar(u"SELECT PartName FROM POR1 WHERE DatarowID = ?"_s, {lineId(24, 3)}).toString();
    // A leading word that matches nothing still lets the note be found by the part name after it.
    EXPECT_TRUE(page(10, 10, {u"PartName=zz "_s + partName}).contains(noteId(24)));
    const QString waybill = srv.scalar(u"SELECT FrDocNum FROM ODLN WHERE DocEntry = ?"_s, {noteId(13)}).toString();
    EXPECT_EQ(page(10, 10, {u"DocNum= "_s + waybill + u" "_s}), QStringList{noteId(13)}) << "values are trimmed";
    const QString number = srv.scalar(u"SELECT DocNum FROM ODLN WHERE DocEntry = ?"_s, {noteId(19)}).toString();
    // The note's own number finds it, just as the waybill number does above.
    EXPECT_EQ(page(10, 10, {u"DocNum="_s + number}), QStringList{noteId(19)});
    EXPECT_EQ(count({u"FrDpNtNm=白云物流"_s}), 5) << "every other note ships from the far depot";
    EXPECT_EQ(count({u"Logistics=汽运"_s}), 2);
    EXPECT_EQ(count({u"Logistics=汽"_s}), 0) << "logistics matches whole";
    EXPECT_EQ(count({u"PartName=%"_s}), 0) << "wildcards are plain text";
    const QString plate =
        srv.scalar(u"SELECT d.PlateNum FROM POR1 l JOIN OIDD d ON d.DocEntry = l.InquiryID WHERE l.DatarowID = ?"_s,
                   {lineId(12, 1)})
            .toString();
    ASSERT_FALSE(plate.isEmpty());
    // Only the plate's last three characters are given, so a partial plate matches.
    EXPECT_TRUE(page(10, 10, {u"PlateNum="_s + plate.right(3)}).contains(noteId(12)));

    // left(10) keeps the date part of the cast timestamp; equal from and to bounds find only that
    // day's note.
    const QString shipped = srv.scalar(u"SELECT CAST(DlvDate AS VARCHAR(40)) FROM ODLN WHERE DocEntry = ?"_s,
                                       {noteId(10)})
                                .toString()
                                .left(10);
    EXPECT_EQ(page(10, 10, {u"CredateF="_s + shipped, u"CredateE="_s + shipped}), QStringList{noteId(10)});
    // Filters combine with the status.
    EXPECT_EQ(count({u"Logistics=汽运"_s}, u"1"_s), 1);
}

TEST_P(DeliveryAreaTest, DetailsCarryTheNotesWithTheirVehiclesAndParts)
{
    // Includes the voided note, so details do not filter by status, and the answer keeps the order
    // the ids were asked in.
    const rpc::Record r = details({noteId(26), noteId(24), noteId(kVoided)});
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(r.value(u"ResultCount"_s).toText(), u"7"_s);
    const rpc::Table heads = dataset(r, 0);
    EXPECT_EQ(column(heads, u"DocEntry"), (QStringList{noteId(26), noteId(24), noteId(kVoided)})) << "in the asked order";
    EXPECT_EQ(cell(heads, 0, u"RcvMan"), kLihua);
    EXPECT_FALSE(cell(heads, 0, u"RcvManName").isEmpty());
    EXPECT_FALSE(cell(heads, 0, u"RcvDate").isEmpty());
    EXPECT_EQ(cell(heads, 1, u"RcvMan"), u""_s);
    EXPECT_EQ(cell(heads, 2, u"Status"), recVoided);
    // Only checks that each column exists. The values of most of these columns are not checked.
    for (const char16_t* field : {u"FrDocNum", u"FrDpNtNm", u"FrDpNtAd", u"FrDpNtID", u"RcvDpNtID", u"TrStyle",
                                  u"DlvDate", u"DlvNum", u"NlBxNum", u"Remark", u"TtlCltn", u"Freight", u"NlBxFee",
                                  u"FreightPt", u"NlBxPt", u"Insured", u"OtherPay", u"CltnPay", u"WholePay",
                                  u"FtRcvName", u"FtRcvPhn", u"RcvDpNtNm", u"RcvDpNtAd", u"DlvAddr", u"FDArvTo",
                                  u"DocNum", u"IsAbnormal"})
        EXPECT_GE(heads.fieldIndex(field), 0) << QString::fromUtf16(field).toStdString();

    // Order 24's note: one vehicle band per enquiry vehicle, each part under the vehicle it belongs to.
    const rpc::Table vehicles = dataset(r, 1);
    // Parts of all three notes arrive in one table, so order 24's parts are picked out by
    // DlvCfmID.
    const rpc::Table parts = dataset(r, 2);
    QStringList partsOf24;
    for (int i = 0; i < parts.rows.size(); ++i)
        if (cell(parts, i, u"DlvCfmID") == noteId(24))
            partsOf24 << cell(parts, i, u"DocEntry");
    EXPECT_EQ(partsOf24, (QStringList{lineId(24, 1), lineId(24, 2), lineId(24, 3)}));
    // Each part must have a vehicle row with its PSCVID, and that vehicle must be under the same
    // note.
    for (int i = 0; i < parts.rows.size(); ++i) {
        const QString vehicle = cell(parts, i, u"PSCVID");
        const qsizetype v = column(vehicles, u"PSCVID").indexOf(vehicle);
        ASSERT_GE(v, 0) << "a part without its vehicle";
        EXPECT_EQ(cell(vehicles, int(v), u"DlvCfmID"), cell(parts, i, u"DlvCfmID"));
    }
    for (const char16_t* field : {u"PurchaseID", u"InqPartID", u"InqPrcID", u"MoneyT", u"PartName", u"PartType",
                                  u"SerialNo", u"Num", u"Price", u"Quality", u"QltBak", u"BillType", u"PriceBak",
                                  u"OdStat", u"ODDay", u"LastKind", u"NextKind", u"PchStats", u"CanRtnNum",
                                  u"IsAbnormal", u"SupplyID", u"SupplyName", u"CreManName", u"PrcCreMan", u"Remark"})
        EXPECT_GE(parts.fieldIndex(field), 0) << QString::fromUtf16(field).toStdString();
    for (const char16_t* field : {u"CarID", u"CarType", u"VIN", u"PlateNum", u"KQOwnName", u"CarTypeName"})
        EXPECT_GE(vehicles.fieldIndex(field), 0) << QString::fromUtf16(field).toStdString();

    // What may still be returned: a received part its quantity less what open applications claim, a shipped one none.
    const int received = int(column(parts, u"DocEntry").indexOf(lineId(26, 1)));
    const int shipped = int(column(parts, u"DocEntry").indexOf(lineId(24, 1)));
    // Claims of applications in any status but 4 reduce what a received part may still return.
    const qint64 claimed = srv.scalar(u"SELECT COALESCE(SUM(Num), 0) FROM ORTA WHERE PartID = ? AND Status <> 4"_s,
                                      {lineId(26, 1)})
                               .toLongLong();
    EXPECT_EQ(cell(parts, received, u"CanRtnNum").toLongLong(), cell(parts, received, u"Num").toLongLong() - claimed);
    EXPECT_EQ(cell(parts, shipped, u"CanRtnNum"), u"0"_s);
    EXPECT_EQ(cell(parts, shipped, u"PchStats"), pstShipped);

    // The note's picture counts, the parts' and the enquiry remarks ride along.
    EXPECT_GE(dataset(r, 4).fieldIndex(u"CarImgNum"), 0);
    EXPECT_GE(dataset(r, 5).fieldIndex(u"PartImgNum"), 0);
    EXPECT_GE(dataset(r, 6).fieldIndex(u"Remark"), 0);
    // Note 10 is asked for alone to check that its picture count is filled in, not just present.
    const rpc::Record pictured = details({noteId(10)});
    EXPECT_EQ(cell(dataset(pictured, 4), 0, u"CarImgNum"), u"1"_s);
}

TEST_P(DeliveryAreaTest, OneNoteHasTheTablesOfItsPage)
{
    // The id is lowercased for the single-note call, yet the seven tables match the page's tables
    // column count for column count and row for row.
    const rpc::Record page = details({noteId(11)});
    const rpc::Record one = note(noteId(11).toLower());
    ASSERT_TRUE(ok(one)) << message(one).toStdString();
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(dataset(one, n).fields.size(), dataset(page, n).fields.size()) << n;
        EXPECT_EQ(dataset(one, n).rows, dataset(page, n).rows) << n;
    }
    // An unknown but well-formed id gives empty tables, while a malformed id is refused naming
    // DlvCfmID.
    EXPECT_TRUE(dataset(note(noteId(99)), 0).rows.isEmpty());
    EXPECT_EQ(message(note(u"x"_s)), u"参数格式错误：DlvCfmID"_s);
}

TEST_P(DeliveryAreaTest, ReceivingOnePartThenTheRestMovesTheOrderAndTheNoteOnce)
{
    // One part: received; the order waits for its other parts, the note is not signed for yet.
    rpc::Record r = receivePart(24, 2);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    // No part is held back, yet the reply still carries an empty Dataset0.
    EXPECT_EQ(r.value(u"ResultCount"_s).toText(), u"1"_s) << "Dataset0 is always answered";
    EXPECT_TRUE(dataset(r, 0).rows.isEmpty());
    EXPECT_EQ(lineState(24, 2), pstReceived);
    EXPECT_EQ(lineState(24, 1), pstShipped);
    EXPECT_EQ(orderState(24), pstShipped);
    EXPECT_EQ(receiver(24), u""_s);
    // The note still counts as awaiting receipt, since status 0 follows the signature, not single
    // parts.
    EXPECT_EQ(count({}, u"0"_s), kPending.size());

    // Sent again after a lost answer: the same answer, nothing more changes.
    r = receivePart(24, 2);
    ASSERT_TRUE(ok(r));
    EXPECT_TRUE(dataset(r, 0).rows.isEmpty());
    EXPECT_EQ(orderState(24), pstShipped);

    // The rest of the note: every part, the order and the note are received.
    r = receiveNote(24);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_TRUE(dataset(r, 0).rows.isEmpty());
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(lineState(24, line), pstReceived) << line;
    EXPECT_EQ(orderState(24), pstReceived);
    EXPECT_EQ(receiver(24), kLihua);
    const QString at = receivedAt(24);
    EXPECT_FALSE(at.isEmpty());
    // Note 24 moves from awaiting to received: 4 − 1 = 3 and 5 + 1 = 6.
    EXPECT_EQ(count({}, u"0"_s), kPending.size() - 1);
    EXPECT_EQ(count({}, u"1"_s), kReceived.size() + 1);
    const rpc::Table parts = dataset(note(noteId(24)), 2);
    EXPECT_EQ(column(parts, u"PchStats"), QStringList(3, pstReceived)) << "the detail shows the new states";

    // Retried: answered as received, the receipt time stays the first one.
    r = receiveNote(24);
    ASSERT_TRUE(ok(r));
    EXPECT_TRUE(dataset(r, 0).rows.isEmpty());
    EXPECT_EQ(receivedAt(24), at);
    r = receivePart(24, 1);
    EXPECT_TRUE(ok(r) && dataset(r, 0).rows.isEmpty());
}

TEST_P(DeliveryAreaTest, ReceiptsArrivingTogetherAreAppliedOnce)
{
    // Two users receive note 24 at once, some the whole note, some a part; every answer says received, and the
    // note is signed for once, by one of them.
    const auto other = srv.addAccount(testsupport::demo::kCorp, u"shouhuo"_s, u"Pw-Shouhuo1"_s, {rights::delivery});
    const QString otherKey = srv.login(other);
    ASSERT_FALSE(otherKey.isEmpty());
    std::vector<std::thread> threads;
    std::vector<rpc::Reply> replies(6);
    for (int i = 0; i < 6; ++i) {
        // Built as raw CR LF parameter text, because these requests go straight to the server's
        // handler rather than through getData.
        const QString params =
            i % 2 ? QString(u"DataAction=7\r\nDlvCfmID="_s + noteId(24) + u"\r\n"_s + esRcv + u"\r\n"_s)
                  : QString(u"DataAction=6\r\nPartID="_s + lineId(24, 1 + i / 2) + u"\r\n"_s + esRcv + u"\r\nDlvCfmID="_s
                        + noteId(24) + u"\r\nPurchaseID="_s + orderId(24) + u"\r\n"_s);
        // The request id differs per thread by its last digit.
        const rpc::Request req{rpc::Value(u"5A1E0000-0000-4000-8000-00000000070"_s + QString::number(i)), u"GetData"_s,
                               rpc::Record{{u"BusinessName"_s, kBusiness},
                                           {u"Params"_s, params},
                                           {u"SessionKey"_s, i < 3 ? key : otherKey}}};
        // The request is captured by value, and each thread writes only its own slot of replies,
        // so the threads share no slot.
        threads.emplace_back([&, req, i] { replies[size_t(i)] = srv.server().handle(u"/$Business"_s, req); });
    }
    for (auto& t : threads)
        t.join();
    for (const rpc::Reply& r : replies) {
        const rpc::Record rec = r.result.record();
        ASSERT_TRUE(rec.boolean(u"Result")) << rec.text(u"Message").toStdString();
        EXPECT_TRUE(dataset(rec, 0).rows.isEmpty());
    }
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(lineState(24, line), pstReceived) << line;
    EXPECT_EQ(orderState(24), pstReceived);
    // Either caller may win the race, but exactly one receiver is recorded.
    EXPECT_TRUE(receiver(24) == kLihua || receiver(24) == other.userGuid) << receiver(24).toStdString();
    // Signed notes of the company are the five demo ones plus note 24, so no receipt signed a
    // second note.
    EXPECT_EQ(srv.count(u"ODLN"_s, u"CorpGUID = ? AND RcvMan IS NOT NULL AND RcvMan <> ''"_s, {kWorkshop}),
              kReceived.size() + 1);
}

TEST_P(DeliveryAreaTest, APartUnderAReturnApplicationStaysUnreceived)
{
    // The return application is opened before any receipt of order 11's first line.
    openReturn(11, 1);
    rpc::Record r = receivePart(11, 1);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    // The held-back part comes back as a row of Dataset0 instead of a refusal.
    ASSERT_EQ(dataset(r, 0).rows.size(), 1) << "rows: held back by a return";
    EXPECT_EQ(cell(dataset(r, 0), 0, u"DocEntry"), lineId(11, 1));
    EXPECT_EQ(lineState(11, 1), pstShipped);

    // The whole note: the other part is received, this one is held back, the order and the note wait.
    r = receiveNote(11);
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(column(dataset(r, 0), u"DocEntry"), QStringList{lineId(11, 1)});
    EXPECT_EQ(column(dataset(r, 0), u"PurchaseID"), QStringList{orderId(11)});
    EXPECT_EQ(lineState(11, 1), pstShipped);
    EXPECT_EQ(lineState(11, 2), pstReceived);
    EXPECT_EQ(orderState(11), pstShipped);
    EXPECT_EQ(receiver(11), u""_s);

    // Once the application is rejected, the part is received and with it the order and the note.
    srv.exec(u"UPDATE ORTA SET Status = 4 WHERE PartID = ?"_s, {lineId(11, 1)});
    r = receivePart(11, 1);
    ASSERT_TRUE(ok(r));
    EXPECT_TRUE(dataset(r, 0).rows.isEmpty());
    EXPECT_EQ(orderState(11), pstReceived);
    EXPECT_EQ(receiver(11), kLihua);
}

TEST_P(DeliveryAreaTest, OnlyShippedPartsOfTheCallersLiveNotesAreReceived)
{
    // Each case must be refused with its exact message. The part and note names come from lineId
    // and noteId.
    const struct {
        const char* name;
        QStringList lines;
        QString message;
    } cases[] = {
        {"a part of another note",
         {u"DataAction=6"_s, u"PartID="_s + lineId(24, 1), esRcv, u"DlvCfmID="_s + noteId(10),
          u"PurchaseID="_s + orderId(10)},
         u"没有找到此配件，请刷新后重试。"_s},
        {"a part of another order",
         {u"DataAction=6"_s, u"PartID="_s + lineId(24, 1), esRcv, u"DlvCfmID="_s + noteId(24),
          u"PurchaseID="_s + orderId(10)},
         u"没有找到此配件，请刷新后重试。"_s},
        {"a part of the voided note",
         {u"DataAction=6"_s, u"PartID="_s + lineId(kVoided, 1), esRcv, u"DlvCfmID="_s + noteId(kVoided),
          u"PurchaseID="_s + orderId(kVoided)},
         u"没有找到此发货单，请刷新后重试。"_s},
        {"the voided note", {u"DataAction=7"_s, u"DlvCfmID="_s + noteId(kVoided), esRcv},
         u"没有找到此发货单，请刷新后重试。"_s},
        {"an unknown note", {u"DataAction=7"_s, u"DlvCfmID="_s + noteId(99), esRcv}, u"没有找到此发货单，请刷新后重试。"_s},
        {"another state asked",
         {u"DataAction=7"_s, u"DlvCfmID="_s + noteId(24), u"esRcv="_s + pstShipped}, u"参数格式错误：esRcv"_s},
        {"a bad part id",
         {u"DataAction=6"_s, u"PartID=1' OR '1'='1"_s, esRcv, u"DlvCfmID="_s + noteId(24),
          u"PurchaseID="_s + orderId(24)},
         u"参数格式错误：PartID"_s},
        {"no note", {u"DataAction=7"_s, esRcv}, u"参数格式错误：DlvCfmID"_s},
    };
    // Every case runs with the demo user's key, so only the input differs.
    for (const auto& c : cases) {
        const rpc::Record r = call(c.lines);
        EXPECT_FALSE(ok(r)) << c.name;
        EXPECT_EQ(message(r), c.message) << c.name;
    }
    // After all the refusals, the lines named are still shipped.
    EXPECT_EQ(lineState(24, 1), pstShipped);
    EXPECT_EQ(lineState(kVoided, 1), pstShipped);

    // A part that was never shipped is refused even when it names its note.
    srv.exec(u"UPDATE POR1 SET PchStats = ? WHERE DatarowID = ?"_s,
             {domain::codes::pstStockReady, lineId(10, 1)});
    const rpc::Record early = receivePart(10, 1);
    EXPECT_FALSE(ok(early));
    EXPECT_EQ(message(early), u"此配件尚未发货，不能收货。"_s);
}

TEST_P(DeliveryAreaTest, AnotherCompanyAndUsersWithoutTheRightsSeeNothing)
{
    // Logs in the second demo company's admin, whose notes are the workshop's order numbers plus
    // 500.
    const QString dealer = srv.login({server::demo::kDealer, testsupport::demo::kCorp2, {},
                                      testsupport::demo::kAdmin, testsupport::demo::kCorp2AdminPassword});
    ASSERT_FALSE(dealer.isEmpty());
    // The dealer lists its own notes, the counterparts of the workshop's (their order numbers moved by 500), and
    // none of the workshop's.
    const QStringList workshopNotes = page(100, 100);
    ASSERT_FALSE(workshopNotes.isEmpty());
    // The dealer's count must equal the number of workshop notes, since each workshop note has one
    // counterpart.
    const rpc::Record dealerCount = call({u"DataAction=3"_s, u"DocStatus="_s, u"ResultDataset=1"_s}, dealer);
    EXPECT_EQ(cell(dataset(dealerCount, 0), 0, u"count"), QString::number(workshopNotes.size()));
    QStringList dealerNotes = column(
        dataset(call({u"DataAction=4"_s, u"TopNum=100"_s, u"MaxNum=100"_s, u"DocStatus="_s, u"ResultDataset=1"_s},
                     dealer),
                0),
        u"DocEntry");
    QStringList counterparts;
    for (const QString& id : workshopNotes) {
        // Recovers the order number from the id's twelve-digit tail: noteId(24) gives 24, and its
        // counterpart is noteId(524).
        counterparts << noteId(id.right(12).toInt() + 500);
        EXPECT_FALSE(dealerNotes.contains(id)) << id.toStdString();
    }
    dealerNotes.sort();
    counterparts.sort();
    EXPECT_EQ(dealerNotes, counterparts);
    // Details and the single note of another company's note come back empty, and receipts of it
    // get the not-found message.
    EXPECT_TRUE(dataset(details({noteId(24)}, dealer), 0).rows.isEmpty());
    EXPECT_TRUE(dataset(details({noteId(24)}, dealer), 2).rows.isEmpty());
    EXPECT_TRUE(dataset(note(noteId(24), dealer), 0).rows.isEmpty());
    EXPECT_EQ(message(receivePart(24, 1, dealer)), u"没有找到此发货单，请刷新后重试。"_s);
    EXPECT_EQ(message(receiveNote(24, dealer)), u"没有找到此发货单，请刷新后重试。"_s);
    // After the dealer's attempts, order 24 is still shipped.
    EXPECT_EQ(orderState(24), pstShipped);

    // The order list reaches a note and its receipt; a user with neither right reaches nothing.
    const auto buyer = srv.addAccount(testsupport::demo::kCorp, u"caigou"_s, u"Pw-Caigou1"_s, {rights::purchase});
    const QString buyerKey = srv.login(buyer);
    EXPECT_EQ(dataset(note(noteId(24), buyerKey), 0).rows.size(), 1);
    EXPECT_FALSE(ok(call({u"DataAction=3"_s, u"DocStatus="_s}, buyerKey))) << "the list needs the delivery right";
    const auto clerk = srv.addAccount(testsupport::demo::kCorp, u"wangli"_s, u"Pw-Wangli1"_s, {rights::vehicles});
    const QString clerkKey = srv.login(clerk);
    EXPECT_FALSE(ok(note(noteId(24), clerkKey)));
    EXPECT_FALSE(ok(receivePart(24, 1, clerkKey)));
    EXPECT_FALSE(ok(receiveNote(24, clerkKey)));
    EXPECT_EQ(lineState(24, 1), pstShipped);
    // A user with the delivery right, made in this test's own fresh server, may receive the part.
    const auto carrier = srv.addAccount(testsupport::demo::kCorp, u"shouhuo"_s, u"Pw-Shouhuo1"_s, {rights::delivery});
    EXPECT_TRUE(ok(receivePart(24, 1, srv.login(carrier))));
}

TEST_P(DeliveryAreaTest, ThePartLookupsOfTheOrderViewsAnswerHereToo)
{
    const QString enquiryLine = srv.scalar(u"SELECT InqPartID FROM POR1 WHERE DatarowID = ?"_s, {lineId(24, 1)}).toString();
    const rpc::Record line = call({u"DataAction=8"_s, u"DocEntry="_s + enquiryLine, u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(line)) << message(line).toStdString();
    EXPECT_EQ(dataset(line, 0).rows.size(), 1);
    // DataAction=14 with Kind=1 answers the chat topic of an order line, matching POR1's ChatGUID.
    const rpc::Record topic = call({u"DataAction=14"_s, u"Kind=1"_s, u"DocEntry="_s + lineId(24, 1), u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(topic));
    EXPECT_EQ(cell(dataset(topic, 0), 0, u"ChatGUID"),
              srv.scalar(u"SELECT ChatGUID FROM POR1 WHERE DatarowID = ?"_s, {lineId(24, 1)}).toString());
}

TEST_P(DeliveryAreaTest, MalformedListRequestsAreRefusedNamingTheKey)
{
    // Each malformed list request must be refused with the format-error text followed by the
    // offending key.
    const struct {
        const char* name;
        QStringList lines;
        QString key;
    } cases[] = {
        {"unknown status", {u"DataAction=3"_s, u"DocStatus=2"_s}, u"DocStatus"_s},
        {"date in a local format", {u"DataAction=3"_s, u"DocStatus="_s, u"CredateF=2026/12/01"_s}, u"CredateF"_s},
        {"vehicle not an id", {u"DataAction=3"_s, u"DocStatus="_s, u"KQOwnID=赵总"_s}, u"KQOwnID"_s},
        {"filter count not a number", {u"DataAction=3"_s, u"DocStatus="_s, u"PartName=a"_s, u"SearchPPCount=x"_s},
         u"SearchPPCount"_s},
        {"page too large", {u"DataAction=4"_s, u"TopNum=101"_s, u"MaxNum=101"_s, u"DocStatus="_s}, u"TopNum"_s},
        {"details without a count", {u"DataAction=5"_s, u"DlvCfmID1="_s + noteId(10)}, u"DocEntryCount"_s},
        {"details of a bad id", {u"DataAction=5"_s, u"DlvCfmID1=1' OR '1'='1"_s, u"DocEntryCount=1"_s}, u"DlvCfmID1"_s},
    };
    // The cases need no ResultDataset line, since they are refused before any table is answered.
    for (const auto& c : cases) {
        const rpc::Record r = call(c.lines);
        EXPECT_FALSE(ok(r)) << c.name;
        EXPECT_EQ(message(r), u"参数格式错误："_s + c.key) << c.name;
    }
}

// Instantiates every test of the fixture once per database parameter.
ORVANE_ON_BOTH_DATABASES(DeliveryAreaTest);

}  // namespace
