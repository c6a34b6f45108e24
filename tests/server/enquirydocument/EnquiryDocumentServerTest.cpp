// The server's side of the enquiry wizard's document: the loads, the numbering and release, the edit lock, and
// what UpdateData refuses to write to an enquiry whatever the client sends.

#include "platform/core/RightIds.h"
#include "platform/core/RpcTable.h"
#include "platform/core/ParamText.h"
#include "server/areas/EnquiryArea.h"
#include "tests/support/ServerFixture.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
namespace codes = server::enquiry::codes;

namespace {

// Drives the enquiry business of a demo server through its GetData and UpdateData calls and checks
// both the answers and what the OIDD, OIPD and OIPD3 tables hold afterwards. SetUp creates four
// accounts in two companies and seeds three enquiries with one line each: a draft and a live
// enquiry of the first company, and a draft of the second. The fixture's helpers build requests:
// getData and action send ParamText parameters, update numbers the change logs of one UpdateData
// call, and the static builders make the deltas the wizard would send. Each test then reads the
// tables directly through the fixture to see what the server kept or refused.
const QString kDraft = u"E0C00000-0000-4000-8000-000000000001"_s;
const QString kLive = u"E0C00000-0000-4000-8000-000000000002"_s;
const QString kTheirs = u"E0C00000-0000-4000-8000-000000000003"_s;
const QString kDraftLine = u"E0C10000-0000-4000-8000-000000000001"_s;
const QString kLiveLine = u"E0C10000-0000-4000-8000-000000000002"_s;
const QString kTheirLine = u"E0C10000-0000-4000-8000-000000000003"_s;
// newHeader sends this as KQOwnID by default, and the session test expects the stored header to
// take its plate number from it, so it must stay a vehicle of the first company.
const QString kVehicle = u"CD000000-0000-4000-8000-000000000001"_s;  // the demo company's
// Both messages are compared against whole replies in some tests and as the start of a reply in
// the refusal cases, so they must match the server's text exactly.
const QString kNotSubmittedText = u"数据递交后，此单不能修改或者取消配件"_s;
const QString kLocked = u"此单已被他人锁定，请等待解锁后再尝试操作"_s;

// Builds a table whose column types come from the names alone: a name in the list below becomes an
// Integer field of size 0, any other becomes a String of size 200. Rows are taken as given, so
// each row must list its values in column order; e.g. images({"DocEntry","Num"}, {{id, 1}}) gives
// one String field, one Integer field and one row.
rpc::Table images(const QStringList& columns, const QList<QList<rpc::Value>>& rows)
{
    // Both spellings of lever are listed because the builders send "lever" while OIDD uses
    // "Lever"; contains is case-sensitive here, so a name missing from the list would be typed
    // String.
    static const QStringList integers{u"Lever"_s, u"lever"_s, u"MaxSrlNo"_s, u"CarType"_s, u"SerialNo"_s,
                                      u"Num"_s,   u"PartType"_s, u"ShowOrder"_s};
    rpc::Table t;
    for (const QString& c : columns) {
        const FieldType type = integers.contains(c) ? FieldType::Integer : FieldType::String;
        t.fields.append({c, type, type == FieldType::String ? 200 : 0});
    }
    t.rows = rows;
    return t;
}

// Wraps one table image and its per-row action codes into a Delta value. In this file, 1 goes with
// one new row, 2 with an old and a new image of one row, and 3 with one row to delete.
rpc::Value delta(QList<int> actions, const rpc::Table& t)
{
    return rpc::deltaToValue(rpc::Delta{actions, t});
}

// Parameterised by the database. Each test gets its own started server and seeded rows, and key
// holds the session of me, whose company owns kDraft and kLive.
class EnquiryDocumentServer : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        srv.options().database = GetParam();
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        // The first three accounts share one company and differ only in their rights. The fourth
        // has the enquiry right but belongs to another company, so its enquiry kTheirs tests the
        // company boundary. The lock test relies on colleague passing the rights check with
        // priceManage, while noRight is expected to fail it.
        me = srv.addAccount(u"3100000001"_s, u"zhaoliu"_s, u"Zhaoliu-2026"_s, {rights::enquiryPrices});
        colleague = srv.addAccount(u"3100000001"_s, u"qianqi"_s, u"Qianqi-2026"_s, {rights::priceManage});
        noRight = srv.addAccount(u"3100000001"_s, u"sunba"_s, u"Sunba-2026"_s, {rights::vehicles});
        stranger = srv.addAccount(u"3100000002"_s, u"zhoujiu"_s, u"Zhoujiu-2026"_s, {rights::enquiryPrices});
        key = srv.login(me);
        // Checked before seeding because every helper falls back to this session when none is
        // given.
        ASSERT_FALSE(key.isEmpty());
        // Rows are written straight into the tables, past UpdateData, so they can hold states the
        // wizard may not write, such as a live, pending header.
        enquiry(kDraft, me.corpGuid, codes::recDraft, codes::pstNotSubmitted);
        enquiry(kLive, me.corpGuid, codes::recLive, codes::pstPending);
        enquiry(kTheirs, stranger.corpGuid, codes::recDraft, codes::pstNotSubmitted);
        line(kDraftLine, me.corpGuid, kDraft);
        line(kLiveLine, me.corpGuid, kLive);
        line(kTheirLine, stranger.corpGuid, kTheirs);
    }

    // Lever 2, MaxSrlNo 1 and CarType 0 match what newHeader sends, so seeded and wizard-made
    // headers differ only in the columns passed.
    void enquiry(const QString& id, const QString& corp, const QString& status, const QString& inqStats)
    {
        srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, Status, InqStats, Lever, MaxSrlNo, CarType) "
                 u"VALUES (?, ?, ?, ?, 2, 1, 0)"_s,
                 {id, corp, status, inqStats});
    }
    // Every seeded line has Num 1 and is live and not submitted, whatever its enquiry's state; the
    // refusal cases check that kLiveLine still has Num 1.
    void line(const QString& id, const QString& corp, const QString& enquiryId)
    {
        srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, Lever, SerialNo, Num, Status, InqStats) "
                 u"VALUES (?, ?, ?, 2, 1, 1, ?, ?)"_s,
                 {id, corp, enquiryId, codes::recLive, codes::pstNotSubmitted});
    }

    // Calls GetData of the enquiry business with the parameters as text; an empty sessionKey means
    // the session of me. A business refusal is not an RPC error: it shows as Result false and a
    // Message inside the returned record.
    rpc::Record getData(const ParamText& params, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, server::enquiry::kBusiness},
                                       {u"Params"_s, params.text()},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}});
        EXPECT_FALSE(r.isError());
        return r.result.record();
    }
    // Sends one DataAction with its string parameters, in the order given, plus ResultDataset 0.
    // It serves the actions whose answers the tests judge only by Result and Message.
    rpc::Record action(int dataAction, const QList<std::pair<QString, QString>>& values, const QString& sessionKey = {})
    {
        ParamText p;
        p.add(u"DataAction"_s, dataAction);
        for (const auto& [k, v] : values)
            p.add(k, v);
        p.add(u"ResultDataset"_s, 0);
        return getData(p, sessionKey);
    }

    // Packs all logs into one UpdateData call, suffixing TableName, KeyField and Delta with the
    // log's index from 0 and setting UpdateCount to their number. E.g. two logs give TableName0,
    // TableName1 and UpdateCount 2. The all-or-nothing case shows that the logs of one call are
    // kept or dropped together.
    rpc::Record update(const QList<std::tuple<QString, QString, rpc::Value>>& logs, const QString& sessionKey = {})
    {
        rpc::Record p;
        for (qsizetype i = 0; i < logs.size(); ++i) {
            p.set(u"TableName"_s + QString::number(i), std::get<0>(logs[i]));
            p.set(u"KeyField"_s + QString::number(i), std::get<1>(logs[i]));
            p.set(u"Delta"_s + QString::number(i), std::get<2>(logs[i]));
        }
        p.set(u"UpdateCount"_s, qint64(logs.size()));
        p.set(u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey);
        const rpc::Reply r = srv.call(u"/$Business"_s, u"UpdateData"_s, p);
        EXPECT_FALSE(r.isError());
        return r.result.record();
    }

    // A reply without Result counts as refused.
    static bool accepted(const rpc::Record& r) { return r.find(u"Result") && r.find(u"Result")->toBool(); }

    // A new header as the wizard's change log carries it.
    static rpc::Value newHeader(const QString& id, const QString& status = codes::recNew, const QString& vehicle = kVehicle,
                                const QString& forgedUser = u"FFFFFFFF-0000-4000-8000-000000000001"_s,
                                const QString& forgedCorp = u"FFFFFFFF-0000-4000-8000-000000000002"_s)
    {
        // CorpID, creMan and SalesMan carry ids of no account. The session test expects the stored
        // row to take company, creator and salesman from the session instead. The status defaults
        // to recNew; a new header sent as recLive is expected to be refused.
        return delta({1}, images({u"DocEntry"_s, u"lever"_s, u"InqStats"_s, u"MaxSrlNo"_s, u"CarType"_s, u"KQOwnID"_s,
                                  u"CorpID"_s, u"Status"_s, u"creMan"_s, u"SalesMan"_s},
                                 {{id, qint64(2), codes::pstNotSubmitted, qint64(1), qint64(0), vehicle, forgedCorp, status,
                                   forgedUser, forgedUser}}));
    }
    // Inserts one live, not-submitted line with SerialNo 2, Num 1 and a CreMan of no account.
    // enquiryId decides which header the line falls under, and so whether the server lets it in.
    static rpc::Value newLine(const QString& id, const QString& enquiryId)
    {
        return delta({1}, images({u"InquiryID"_s, u"DocEntry"_s, u"lever"_s, u"SerialNo"_s, u"Num"_s, u"Status"_s,
                                  u"InqStats"_s, u"PartType"_s, u"CreMan"_s},
                                 {{enquiryId, id, qint64(2), qint64(2), qint64(1), codes::recLive, codes::pstNotSubmitted,
                                   qint64(0), u"FFFFFFFF-0000-4000-8000-000000000001"_s}}));
    }
    // Updates a line's Num from `from` to `to`. Both images carry the same InquiryID, so
    // lineNum(kDraftLine, kLive, 1, 1) claims the draft's line belongs to kLive. That is expected
    // to be refused as a move, even though Num stays 1.
    static rpc::Value lineNum(const QString& id, const QString& enquiryId, qint64 from, qint64 to)
    {
        return delta({2}, images({u"InquiryID"_s, u"DocEntry"_s, u"Num"_s}, {{enquiryId, id, from}, {enquiryId, id, to}}));
    }
    // Inserts one OIPD3 configuration row whose DocEntry is the line, with empty configuration ids
    // and creator. This is why the session test reads OIPD3 by the line's id.
    static rpc::Value newConfig(const QString& id, const QString& lineId, const QString& enquiryId)
    {
        return delta({1}, images({u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s, u"ConfigID"_s, u"CfgValueID"_s,
                                  u"ShowOrder"_s, u"creMan"_s},
                                 {{id, lineId, enquiryId, QString(), QString(), qint64(1), QString()}}));
    }

    ServerFixture srv;
    ServerFixture::Account me, colleague, noRight, stranger;
    QString key;
};

// A DataAction 1 load must answer five empty tables, Dataset0 to Dataset4, whose column lists
// match the expected ones name for name and in order.
TEST_P(EnquiryDocumentServer, LoadsAnswerFiveTablesWithTheirColumnsAndOnlyOwnEnquiries)
{
    ParamText fresh;
    fresh.add(u"DataAction"_s, 1).add(u"ResultDataset"_s, 1);
    const rpc::Record r = getData(fresh);
    ASSERT_TRUE(accepted(r));
    EXPECT_EQ(r.find(u"ResultCount")->toInteger(), 5);
    const QList<QStringList> columns{
        {u"DocEntry"_s, u"ChatGUID"_s, u"lever"_s, u"InqStats"_s, u"MaxSrlNo"_s, u"CarType"_s, u"KQOwnID"_s, u"CarID"_s,
         u"VIN"_s, u"Remark"_s, u"Linkman"_s, u"AreaCode"_s, u"LinkTel"_s, u"ExtsNum"_s, u"LinkPhone"_s, u"CorpID"_s,
         u"Status"_s, u"creMan"_s, u"SalesMan"_s, u"IsSendMsg"_s, u"BlHisID"_s, u"BillType"_s},
        {u"InquiryID"_s, u"DocEntry"_s, u"ChatGUID"_s, u"lever"_s, u"KQPartID"_s, u"SerialNo"_s, u"CstQlt"_s, u"Num"_s,
         u"CstPartNO"_s, u"Remark"_s, u"Status"_s, u"InqStats"_s, u"PartType"_s, u"CreMan"_s},
        {u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s, u"ConfigID"_s, u"CfgValueID"_s, u"ShowOrder"_s, u"creMan"_s},
        {u"DocEntry"_s, u"SerialNo"_s, u"KQPartID"_s, u"Name"_s, u"Num"_s, u"CstPartNO"_s, u"Remark"_s, u"CstQlt"_s,
         u"PartType"_s, u"Status"_s, u"DocNum"_s, u"ObjectID"_s},
        {u"DocEntry"_s, u"DatarowID"_s, u"name"_s, u"value"_s, u"ConfigID"_s, u"CfgValueID"_s, u"ShowOrder"_s}};
    for (int i = 0; i < 5; ++i) {
        const rpc::Table& t = r.find(QString(u"Dataset"_s + QString::number(i)))->table();
        QStringList names;
        for (const rpc::Field& f : t.fields)
            names << f.name;
        EXPECT_EQ(names, columns[i]) << i;
        EXPECT_TRUE(t.rows.isEmpty());
    }

    // DataAction 2 loads a saved enquiry. The seeded draft has one line, so the header table and
    // Dataset3 are each expected to hold one row.
    ParamText saved;
    saved.add(u"DataAction"_s, 2).add(u"DocEntry"_s, kDraft).add(u"ResultDataset"_s, 1);
    const rpc::Record mine = getData(saved);
    ASSERT_TRUE(accepted(mine));
    EXPECT_EQ(mine.find(u"Dataset0")->table().rows.size(), 1);
    EXPECT_EQ(mine.find(u"Dataset3")->table().rows.size(), 1);

    // Another company's enquiry and a malformed id are both expected to be refused, not answered
    // with empty tables.
    for (const QString& id : {kTheirs, u"not-an-id"_s}) {
        ParamText p;
        p.add(u"DataAction"_s, 2).add(u"DocEntry"_s, id).add(u"ResultDataset"_s, 1);
        EXPECT_FALSE(accepted(getData(p))) << id.toStdString();
    }
    ParamText p;
    p.add(u"DataAction"_s, 1).add(u"ResultDataset"_s, 1);
    // The rights check also covers a plain load, and its message is compared whole.
    EXPECT_EQ(getData(p, srv.login(noRight)).text(u"Message"), u"您没有此项操作的权限。"_s);
}

TEST_P(EnquiryDocumentServer, UpdateDataRefusesWhatTheWizardMayNotWrite)
{
    const QString fresh = u"E0C20000-0000-4000-8000-000000000001"_s;
    const QString freshLine = u"E0C21000-0000-4000-8000-000000000001"_s;
    const QString otherVehicle = u"CDFF0000-0000-4000-8000-000000000001"_s;
    struct Case {
        const char* name;
        QList<std::tuple<QString, QString, rpc::Value>> logs;
        // Compared as a prefix, because some messages go on after the shown start.
        QString message;  // the start of the refusal
        // When set, the case is sent with noRight's session instead of me's.
        bool noRightUser = false;
    };
    const QList<Case> cases{
        {"line under another company's enquiry", {{u"OIPD"_s, u"DocEntry"_s, newLine(freshLine, kTheirs)}},
         u"上级单据不存在或不属于当前企业："_s},
        {"line added to a submitted enquiry", {{u"OIPD"_s, u"DocEntry"_s, newLine(freshLine, kLive)}}, kNotSubmittedText},
        {"line of a submitted enquiry changed", {{u"OIPD"_s, u"DocEntry"_s, lineNum(kLiveLine, kLive, 1, 4)}},
         kNotSubmittedText},
        {"line moved to another enquiry", {{u"OIPD"_s, u"DocEntry"_s, lineNum(kDraftLine, kLive, 1, 1)}},
         u"配件不能移到其他询价单。"_s},
        {"header of a submitted enquiry changed",
         {{u"OIDD"_s, u"DocEntry"_s,
           delta({2}, images({u"DocEntry"_s, u"MaxSrlNo"_s}, {{kLive, qint64(1)}, {kLive, qint64(5)}}))}},
         kNotSubmittedText},
        {"header deleted", {{u"OIDD"_s, u"DocEntry"_s, delta({3}, images({u"DocEntry"_s}, {{kDraft}}))}},
         u"不允许删除询价单。"_s},
        {"new header already live", {{u"OIDD"_s, u"DocEntry"_s, newHeader(fresh, codes::recLive)}},
         u"询价单状态不正确。"_s},
        {"new header for another company's vehicle", {{u"OIDD"_s, u"DocEntry"_s, newHeader(fresh, codes::recNew, otherVehicle)}},
         u"车辆不存在或不属于当前企业。"_s},
        {"number written by the log",
         {{u"OIDD"_s, u"DocEntry"_s, delta({1}, images({u"DocEntry"_s, u"Status"_s, u"DocNum"_s}, {{fresh, codes::recNew, u"XJ1"_s}}))}},
         u"不允许修改的字段：DocNum"_s},
        {"configuration row of a line of another enquiry",
         {{u"OIPD3"_s, u"DatarowID"_s, newConfig(u"E0C30000-0000-4000-8000-000000000001"_s, kDraftLine, kLive)}},
         u"上级单据不存在或不属于当前企业："_s},
        {"user without the enquiry rights", {{u"OIPD"_s, u"DocEntry"_s, lineNum(kDraftLine, kDraft, 1, 4)}},
         u"您没有此项操作的权限。"_s, true},
        // A valid header followed by a refused line: nothing of the call is kept.
        {"all or nothing",
         {{u"OIDD"_s, u"DocEntry"_s, newHeader(fresh)}, {u"OIPD"_s, u"DocEntry"_s, newLine(freshLine, kLive)}},
         kNotSubmittedText},
    };
    // Logged in once, outside the loop, so every case that needs it shares one session.
    const QString noRightKey = srv.login(noRight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rpc::Record r = update(c.logs, c.noRightUser ? noRightKey : QString());
        EXPECT_FALSE(accepted(r));
        EXPECT_TRUE(r.text(u"Message").startsWith(c.message)) << r.text(u"Message").toStdString();
        // After every case, the new ids must be absent and the seeded lines unchanged. In the
        // all-or-nothing case, fresh would exist here if the valid header in front of the refused
        // line had been kept.
        EXPECT_EQ(srv.count(u"OIDD"_s, u"DocEntry = ?"_s, {fresh}), 0);
        EXPECT_EQ(srv.count(u"OIPD"_s, u"DocEntry = ?"_s, {freshLine}), 0);
        EXPECT_EQ(srv.scalar(u"SELECT Num FROM OIPD WHERE DocEntry = ?"_s, {kLiveLine}).toInt(), 1);
        EXPECT_EQ(srv.scalar(u"SELECT InquiryID FROM OIPD WHERE DocEntry = ?"_s, {kDraftLine}).toString(), kDraft);
    }
}

TEST_P(EnquiryDocumentServer, CompanyCreatorAndSalesmanComeFromTheSession)
{
    const QString id = u"E0C20000-0000-4000-8000-000000000002"_s;
    const QString lineId = u"E0C21000-0000-4000-8000-000000000002"_s;
    // One call carries the header, its line and the line's configuration row, each pointing at the
    // one before it.
    ASSERT_TRUE(accepted(update({{u"OIDD"_s, u"DocEntry"_s, newHeader(id)}, {u"OIPD"_s, u"DocEntry"_s, newLine(lineId, id)},
                                 {u"OIPD3"_s, u"DatarowID"_s, newConfig(u"E0C30000-0000-4000-8000-000000000002"_s, lineId, id)}})));
    EXPECT_EQ(srv.scalar(u"SELECT CorpGUID FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), me.corpGuid);
    EXPECT_EQ(srv.scalar(u"SELECT CreMan FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), me.userGuid);
    EXPECT_EQ(srv.scalar(u"SELECT SalesMan FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), me.userGuid);
    EXPECT_EQ(srv.scalar(u"SELECT CreMan FROM OIPD WHERE DocEntry = ?"_s, {lineId}).toString(), me.userGuid);
    EXPECT_EQ(srv.scalar(u"SELECT CreMan FROM OIPD3 WHERE DocEntry = ?"_s, {lineId}).toString(), me.userGuid);
    // PlateNum is never sent; it is expected to come from the vehicle named by KQOwnID.
    EXPECT_EQ(srv.scalar(u"SELECT PlateNum FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), u"粤A12345"_s);
}

TEST_P(EnquiryDocumentServer, ANewLineIsLinkedToNoSolution)
{
    const QString id = u"E0C20000-0000-4000-8000-000000000003"_s;
    const QString lineId = u"E0C21000-0000-4000-8000-000000000003"_s;
    ASSERT_TRUE(accepted(update({{u"OIDD"_s, u"DocEntry"_s, newHeader(id)}, {u"OIPD"_s, u"DocEntry"_s, newLine(lineId, id)}})));
    for (const QString& column : {u"LastKind"_s, u"NextKind"_s}) {
        const QVariant kind = srv.scalar(u"SELECT "_s + column + u" FROM OIPD WHERE DocEntry = ?"_s, {lineId});
        // The null check comes first, so a missing value is reported as missing rather than as a
        // mismatched number.
        EXPECT_FALSE(kind.isNull()) << column.toStdString();
        EXPECT_EQ(kind.toInt(), -1) << column.toStdString();
    }
    // A later change of the line leaves the link kinds alone.
    ASSERT_TRUE(accepted(update({{u"OIPD"_s, u"DocEntry"_s, lineNum(lineId, id, 1, 3)}})));
    EXPECT_EQ(srv.scalar(u"SELECT LastKind FROM OIPD WHERE DocEntry = ?"_s, {lineId}).toInt(), -1);
}

TEST_P(EnquiryDocumentServer, SubmissionMovesADraftToLiveTogetherWithItsLines)
{
    // Submission is an ordinary update of the draft header and its line in one call. The header
    // moves from draft and not submitted to live and pending, and the line moves to pending.
    const rpc::Value header = delta({2}, images({u"DocEntry"_s, u"InqStats"_s, u"Status"_s},
                                                {{kDraft, codes::pstNotSubmitted, codes::recDraft},
                                                 {kDraft, codes::pstPending, codes::recLive}}));
    const rpc::Value lines = delta({2}, images({u"InquiryID"_s, u"DocEntry"_s, u"InqStats"_s},
                                               {{kDraft, kDraftLine, codes::pstNotSubmitted},
                                                {kDraft, kDraftLine, codes::pstPending}}));
    ASSERT_TRUE(accepted(update({{u"OIDD"_s, u"DocEntry"_s, header}, {u"OIPD"_s, u"DocEntry"_s, lines}})));
    EXPECT_EQ(srv.scalar(u"SELECT InqStats FROM OIPD WHERE DocEntry = ?"_s, {kDraftLine}).toString(), codes::pstPending);
    // Action 15 releases a submitted enquiry by InquiryID, and the test expects it to stamp
    // CmplDate.
    ASSERT_TRUE(accepted(action(15, {{u"InquiryID"_s, kDraft}})));
    EXPECT_FALSE(srv.scalar(u"SELECT CmplDate FROM OIDD WHERE DocEntry = ?"_s, {kDraft}).isNull());
    // From now on its lines stay as they are.
    EXPECT_EQ(update({{u"OIPD"_s, u"DocEntry"_s, lineNum(kDraftLine, kDraft, 1, 2)}}).text(u"Message"), kNotSubmittedText);
}

TEST_P(EnquiryDocumentServer, NumberingGivesEachNewEnquiryItsOwnNumberOnce)
{
    const QString a = u"E0C20000-0000-4000-8000-00000000000A"_s;
    const QString b = u"E0C20000-0000-4000-8000-00000000000B"_s;
    ASSERT_TRUE(accepted(update({{u"OIDD"_s, u"DocEntry"_s, newHeader(a)}})));
    ASSERT_TRUE(accepted(update({{u"OIDD"_s, u"DocEntry"_s, newHeader(b)}})));
    // Action 10 numbers an enquiry and sets the status given. Each header was saved in its own
    // call before being numbered.
    ASSERT_TRUE(accepted(action(10, {{u"InquiryDocEntry"_s, a}, {u"InquiryStatus"_s, codes::recDraft}})));
    ASSERT_TRUE(accepted(action(10, {{u"InquiryDocEntry"_s, b}, {u"InquiryStatus"_s, codes::recDraft}})));
    const QString numA = srv.scalar(u"SELECT DocNum FROM OIDD WHERE DocEntry = ?"_s, {a}).toString();
    const QString numB = srv.scalar(u"SELECT DocNum FROM OIDD WHERE DocEntry = ?"_s, {b}).toString();
    // The number must start with XJ and today's date as yyMMdd, and b, numbered second, must get
    // the next serial after a. E.g. if numA's serial part reads 7, numB's must read 8.
    const QString prefix = u"XJ"_s + QDate::currentDate().toString(u"yyMMdd"_s);
    EXPECT_TRUE(numA.startsWith(prefix)) << numA.toStdString();
    EXPECT_EQ(numB.mid(prefix.size()).toInt(), numA.mid(prefix.size()).toInt() + 1);
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {a}).toString(), codes::recDraft);

    // Repeated: the same number; another status or a live status without a submission: refused.
    EXPECT_TRUE(accepted(action(10, {{u"InquiryDocEntry"_s, a}, {u"InquiryStatus"_s, codes::recDraft}})));
    EXPECT_EQ(srv.scalar(u"SELECT DocNum FROM OIDD WHERE DocEntry = ?"_s, {a}).toString(), numA);
    // A live status without a submission, another company's enquiry and an unknown status code are
    // each refused.
    EXPECT_FALSE(accepted(action(10, {{u"InquiryDocEntry"_s, a}, {u"InquiryStatus"_s, codes::recLive}})));
    EXPECT_FALSE(accepted(action(10, {{u"InquiryDocEntry"_s, kTheirs}, {u"InquiryStatus"_s, codes::recDraft}})));
    EXPECT_FALSE(accepted(action(10, {{u"InquiryDocEntry"_s, a}, {u"InquiryStatus"_s, u"x"_s}})));
    // Releasing needs a submitted enquiry.
    EXPECT_FALSE(accepted(action(15, {{u"InquiryID"_s, a}})));
    EXPECT_FALSE(accepted(action(15, {{u"InquiryID"_s, kTheirs}})));
}

TEST_P(EnquiryDocumentServer, LockIsTakenOnlyWhenFreeLapsedOrOwnAndReleasedOnlyByItsHolder)
{
    const QString colleagueKey = srv.login(colleague);
    // DataAction 18 reads the lock of kDraft. An empty Dataset0 means no holder; otherwise the
    // result is the LockMan of its first row.
    auto holder = [&](const QString& k) {
        ParamText p;
        p.add(u"DataAction"_s, 18).add(u"DocEntry"_s, kDraft).add(u"ResultDataset"_s, 1);
        const rpc::Record r = getData(p, k);
        const rpc::Table& t = r.find(u"Dataset0")->table();
        return t.rows.isEmpty() ? QString() : t.rows[0][t.fieldIndex(u"LockMan")].toText();
    };
    EXPECT_EQ(holder(key), QString());
    // LockKind 1 takes the lock and LockKind 0 releases it.
    ASSERT_TRUE(accepted(action(19, {{u"DocEntry"_s, kDraft}, {u"LockKind"_s, u"1"_s}})));
    EXPECT_EQ(holder(colleagueKey), me.userGuid);
    const rpc::Record refused = action(19, {{u"DocEntry"_s, kDraft}, {u"LockKind"_s, u"1"_s}}, colleagueKey);
    EXPECT_FALSE(accepted(refused));
    EXPECT_EQ(refused.text(u"Message"), kLocked);
    // The colleague's save of the enquiry is refused as well, its release changes nothing.
    EXPECT_EQ(update({{u"OIPD"_s, u"DocEntry"_s, lineNum(kDraftLine, kDraft, 1, 3)}}, colleagueKey).text(u"Message"), kLocked);
    // A release by someone who does not hold the lock is accepted, yet the holder stays unchanged.
    EXPECT_TRUE(accepted(action(19, {{u"DocEntry"_s, kDraft}, {u"LockKind"_s, u"0"_s}}, colleagueKey)));
    EXPECT_EQ(holder(key), me.userGuid);
    // The holder renews and saves.
    EXPECT_TRUE(accepted(action(19, {{u"DocEntry"_s, kDraft}, {u"LockKind"_s, u"1"_s}})));
    EXPECT_TRUE(accepted(update({{u"OIPD"_s, u"DocEntry"_s, lineNum(kDraftLine, kDraft, 1, 3)}})));

    // Without keep-alive the lock lapses and the colleague gets it.
    srv.exec(u"UPDATE OIDDLock SET LockTime = LockTime - 31000"_s);
    EXPECT_EQ(holder(key), QString());
    EXPECT_TRUE(accepted(action(19, {{u"DocEntry"_s, kDraft}, {u"LockKind"_s, u"1"_s}}, colleagueKey)));
    EXPECT_EQ(holder(key), colleague.userGuid);
    EXPECT_TRUE(accepted(action(19, {{u"DocEntry"_s, kDraft}, {u"LockKind"_s, u"0"_s}}, colleagueKey)));
    EXPECT_EQ(holder(key), QString());

    // Only own enquiries, and only the two kinds.
    EXPECT_FALSE(accepted(action(19, {{u"DocEntry"_s, kTheirs}, {u"LockKind"_s, u"1"_s}})));
    // Only LockKind 0 and 1 are accepted.
    EXPECT_FALSE(accepted(action(19, {{u"DocEntry"_s, kDraft}, {u"LockKind"_s, u"2"_s}})));
}

// Instantiates the parameterised suite, which is where the GetParam call in SetUp gets its
// database.
ORVANE_ON_BOTH_DATABASES(EnquiryDocumentServer);

}  // namespace
