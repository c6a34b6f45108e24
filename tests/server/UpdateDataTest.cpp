// UpdateData: change logs are applied to allow-listed tables only, to the caller's company's rows only, with every
// value bound, all or nothing; a repeated request id is answered from the first answer.

#include "tests/server/ServerPaths.h"
#include "TestArea.h"
#include "platform/core/RpcTable.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// kDoc1 and kDoc2 are keys the caller's company writes. kForeign is the other company's row,
// inserted in SetUp with Qty 7, and the tests check it stays untouched.
const QString kDoc1 = u"A0000000-0000-4000-8000-000000000001"_s;
const QString kDoc2 = u"A0000000-0000-4000-8000-000000000002"_s;
const QString kForeign = u"B0000000-0000-4000-8000-00000000000F"_s;

// Builds the row images of a change log. Each column's type is chosen from its name: Qty is
// Integer, Amount is Currency, DocEntry and CorpGUID are Guid, and any other name is String.
rpc::Table images(const QStringList& columns, const QList<QList<rpc::Value>>& rows)
{
    rpc::Table t;
    for (const QString& c : columns) {
        FieldType type = FieldType::String;
        if (c == u"Qty")
            type = FieldType::Integer;
        else if (c == u"Amount")
            type = FieldType::Currency;
        else if (c == u"DocEntry" || c == u"CorpGUID")
            type = FieldType::Guid;
        // Guid columns are declared 36 long and strings 50, wider than DocNum's 20, so any length
        // refusal comes from the server's own column definitions.
        t.fields.append({c, type, type == FieldType::Guid ? 36 : (type == FieldType::String ? 50 : 0)});
    }
    t.rows = rows;
    return t;
}

// An action code of 1 inserts one row image and 3 deletes one. An update, 2, takes two consecutive
// images, old then new, so actions {2, 3} need three rows.
rpc::Value delta(QList<int> actions, const rpc::Table& t)
{
    return rpc::deltaToValue(rpc::Delta{actions, t});
}

class UpdateDataTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    // Two accounts in different companies, both with the user name keepr. Only me is logged in
    // here; other's key is taken later, in the tests that need it.
    void SetUp() override
    {
        srv.options().database = GetParam();
        srv.options().registerAreas = servertest::registerTestArea;
        ASSERT_TRUE(srv.start());
        me = srv.addAccount(u"3100000001"_s, u"keepr"_s, u"Pw-1"_s);
        other = srv.addAccount(u"3100000002"_s, u"keepr"_s, u"Pw-2"_s);
        key = srv.login(me);
        ASSERT_FALSE(key.isEmpty());
        srv.exec(u"INSERT INTO TDOC (DocEntry, CorpGUID, DocNum, Qty, Secret) VALUES (?, ?, 'THEIRS', 7, 's')"_s,
                 {kForeign, other.corpGuid});
    }

    // Numbers each log from 0 into TableName, KeyField and Delta parameters and sets UpdateCount
    // to the number of logs. A refusal comes back as Result false with a Message, not as a
    // protocol error, so any protocol error fails the test here.
    rpc::Record update(const QList<std::tuple<QString, QString, rpc::Value>>& logs, const rpc::Value& id = {})
    {
        rpc::Record p;
        for (qsizetype i = 0; i < logs.size(); ++i) {
            p.set(u"TableName"_s + QString::number(i), std::get<0>(logs[i]));
            p.set(u"KeyField"_s + QString::number(i), std::get<1>(logs[i]));
            p.set(u"Delta"_s + QString::number(i), std::get<2>(logs[i]));
        }
        p.set(u"UpdateCount"_s, qint64(logs.size()));
        p.set(u"SessionKey"_s, key);
        const rpc::Reply r = srv.call(kBusiness, u"UpdateData"_s, p, id);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    rpc::Value insertDoc(const QString& doc, const QString& num, qint64 qty = 1)
    {
        // A single insert of DocEntry, DocNum and Qty.
        return delta({1}, images({u"DocEntry"_s, u"DocNum"_s, u"Qty"_s}, {{doc, num, qty}}));
    }

    ServerFixture srv;
    ServerFixture::Account me, other;
    QString key;
};

ORVANE_ON_BOTH_DATABASES(UpdateDataTest);

} // namespace

TEST_P(UpdateDataTest, InsertUpdateDeleteAreAppliedToTheCallersRows)
{
    // Two inserts in one log. The second row's Amount is null.
    ASSERT_TRUE(update({{u"TDOC"_s, u"DocEntry"_s,
                         delta({1, 1}, images({u"DocEntry"_s, u"DocNum"_s, u"Qty"_s, u"Amount"_s},
                                              {{kDoc1, u"D-1", 2, Money::fromUnits(12805000)},
                                               {kDoc2, u"D-2", 3, rpc::Value()}}))}})
                    .boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 2);
    // Amounts are stored as whole ten-thousandths.
    EXPECT_EQ(srv.scalar(u"SELECT Amount FROM TDOC WHERE DocEntry = ?"_s, {kDoc1}).toLongLong(), 12805000);

    // An update writes only what changed; a delete removes the row.
    srv.exec(u"UPDATE TDOC SET Remark = 'set elsewhere' WHERE DocEntry = ?"_s, {kDoc1});
    // Rows one and two are kDoc1's old and new image: Qty goes from 2 to 5 and Remark is null in
    // both, so the remark set elsewhere must survive. Row three deletes kDoc2.
    const rpc::Table t = images({u"DocEntry"_s, u"DocNum"_s, u"Qty"_s, u"Remark"_s},
                                {{kDoc1, u"D-1", 2, rpc::Value()}, {kDoc1, u"D-1", 5, rpc::Value()}, {kDoc2, u"D-2", 3, rpc::Value()}});
    ASSERT_TRUE(update({{u"TDOC"_s, u"DocEntry"_s, delta({2, 3}, t)}}).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT Qty FROM TDOC WHERE DocEntry = ?"_s, {kDoc1}).toInt(), 5);
    EXPECT_EQ(srv.scalar(u"SELECT Remark FROM TDOC WHERE DocEntry = ?"_s, {kDoc1}).toString(), u"set elsewhere");
    EXPECT_EQ(srv.count(u"TDOC"_s, u"DocEntry = ?"_s, {kDoc2}), 0);
}

TEST_P(UpdateDataTest, RefusalsApplyNothing)
{
    struct Case {
        const char* name;
        QList<std::tuple<QString, QString, rpc::Value>> logs;
        QString message;
    };
    // Cases that put this valid insert before a bad log show that a refusal of log 1 also undoes
    // log 0.
    const rpc::Value good = insertDoc(kDoc1, u"GOOD"_s);
    rpc::Table textQty = images({u"DocEntry"_s, u"DocNum"_s}, {{kDoc2, u"abc"}});
    // The column is still typed String and holds "abc", but it goes under Qty, an integer column
    // of TDOC.
    textQty.fields[1].name = u"Qty"_s; // a text column the client calls Qty
    const Case cases[] = {
        {"table_not_on_the_list", {{u"Users"_s, u"UserGUID"_s, good}}, u"不允许修改的数据表：Users"_s},
        {"other_key_field", {{u"TDOC"_s, u"DocNum"_s, good}}, u"不允许修改的数据表：TDOC"_s},
        {"column_not_on_the_list",
         {{u"TDOC"_s, u"DocEntry"_s, good},
          {u"TDOC"_s, u"DocEntry"_s,
           delta({1}, images({u"DocEntry"_s, u"Secret"_s}, {{kDoc2, u"x"}}))}},
         u"不允许修改的字段：Secret"_s},
        {"company_column_of_another_company",
         {{u"TDOC"_s, u"DocEntry"_s, delta({1}, images({u"DocEntry"_s, u"CorpGUID"_s}, {{kDoc2, other.corpGuid}}))}},
         u"不能修改其他企业的数据。"_s},
        {"update_of_another_companys_row",
         {{u"TDOC"_s, u"DocEntry"_s,
           delta({2}, images({u"DocEntry"_s, u"Qty"_s}, {{kForeign, 7}, {kForeign, 99}}))}},
         u"记录不存在或不属于当前企业："_s + kForeign},
        {"delete_of_another_companys_row",
         {{u"TDOC"_s, u"DocEntry"_s, delta({3}, images({u"DocEntry"_s}, {{kForeign}}))}},
         u"记录不存在或不属于当前企业："_s + kForeign},
        // Answered as any key the caller cannot use: nothing tells that another company has a row under it.
        {"insert_over_another_companys_row", {{u"TDOC"_s, u"DocEntry"_s, insertDoc(kForeign, u"MINE"_s)}},
         u"记录不存在或不属于当前企业："_s + kForeign},
        {"key_changed_by_update",
         {{u"TDOC"_s, u"DocEntry"_s, good},
          {u"TDOC"_s, u"DocEntry"_s, delta({2}, images({u"DocEntry"_s}, {{kDoc1}, {kForeign}}))}},
         u"不能修改主键：DocEntry"_s},
        {"no_key_column", {{u"TDOC"_s, u"DocEntry"_s, delta({1}, images({u"DocNum"_s}, {{u"x"}}))}},
         u"修改记录缺少主键字段：DocEntry"_s},
        {"text_in_an_integer_column", {{u"TDOC"_s, u"DocEntry"_s, delta({1}, textQty)}}, u"字段内容类型不正确：Qty"_s},
        {"text_longer_than_its_column",
         {{u"TDOC"_s, u"DocEntry"_s, insertDoc(kDoc2, QString(21, u'x'))}}, u"字段内容超过长度限制：DocNum"_s},
        {"malformed_change_log", {{u"TDOC"_s, u"DocEntry"_s, rpc::Value(u"[1]")}}, u"修改记录格式不正确：TDOC"_s},
    };
    // Each case is checked twice: the caller's company has no row, and the foreign row still has
    // Qty 7.
    for (const Case& c : cases) {
        const rpc::Record r = update(c.logs);
        EXPECT_FALSE(r.boolean(u"Result")) << c.name;
        EXPECT_EQ(r.text(u"Message"), c.message) << c.name;
        EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 0) << c.name << ": nothing applied";
        EXPECT_EQ(srv.scalar(u"SELECT Qty FROM TDOC WHERE DocEntry = ?"_s, {kForeign}).toInt(), 7) << c.name;
    }
    // After all the cases only the foreign row from SetUp is left.
    EXPECT_EQ(srv.count(u"TDOC"_s), 1);
}

TEST_P(UpdateDataTest, BadCountsAreRefused)
{
    // Log 0 is valid in every pass, so each refusal comes from the count alone: 0, 65, a text, and
    // a count that is missing.
    for (const rpc::Value& count : {rpc::Value(qint64(0)), rpc::Value(qint64(65)), rpc::Value(u"x"), rpc::Value()}) {
        rpc::Record p{{u"TableName0"_s, u"TDOC"}, {u"KeyField0"_s, u"DocEntry"}, {u"Delta0"_s, insertDoc(kDoc1, u"N"_s)},
                      {u"SessionKey"_s, key}};
        if (!count.isNull())
            p.set(u"UpdateCount"_s, count);
        const rpc::Reply r = srv.call(kBusiness, u"UpdateData"_s, p);
        ASSERT_FALSE(r.isError());
        EXPECT_FALSE(r.result.record().boolean(u"Result"));
    }
    // A count beyond the logs sent names a log that is not there.
    rpc::Record p{{u"TableName0"_s, u"TDOC"}, {u"KeyField0"_s, u"DocEntry"}, {u"Delta0"_s, insertDoc(kDoc1, u"N"_s)},
                  {u"UpdateCount"_s, 2}, {u"SessionKey"_s, key}};
    EXPECT_FALSE(srv.call(kBusiness, u"UpdateData"_s, p).result.record().boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 0);
}

TEST_P(UpdateDataTest, SqlShapedValuesAreStoredAsText)
{
    // DocNum gets only the first 20 characters of the text, so the length check does not refuse it
    // first.
    const QString evil = u"x'); DROP TABLE TDOC;--"_s;
    const QString evilRemark = u"1; DELETE FROM TDOC WHERE '1'='1"_s;
    ASSERT_TRUE(update({{u"TDOC"_s, u"DocEntry"_s,
                         delta({1}, images({u"DocEntry"_s, u"DocNum"_s, u"Remark"_s}, {{kDoc1, evil.left(20), evilRemark}}))}})
                    .boolean(u"Result"));
    // Two rows means the foreign row plus the new one; TDOC is neither dropped nor emptied.
    EXPECT_EQ(srv.count(u"TDOC"_s), 2);
    EXPECT_EQ(srv.scalar(u"SELECT DocNum FROM TDOC WHERE DocEntry = ?"_s, {kDoc1}).toString(), evil.left(20));
    EXPECT_EQ(srv.scalar(u"SELECT Remark FROM TDOC WHERE DocEntry = ?"_s, {kDoc1}).toString(), evilRemark);

    // A key that looks like SQL is just a key that matches nothing.
    const rpc::Record r = update({{u"TDOC"_s, u"DocEntry"_s,
                                   delta({3}, images({u"DocEntry"_s}, {{u"' OR '1'='1"}}))}});
    // The delete finds no row of the caller's under that key and is refused.
    EXPECT_FALSE(r.boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TDOC"_s), 2);
}

TEST_P(UpdateDataTest, DisplayColumnsOnTheListAreDropped)
{
    ASSERT_TRUE(update({{u"TDOC"_s, u"DocEntry"_s,
                         delta({1}, images({u"DocEntry"_s, u"DocNum"_s, u"ShowName"_s}, {{kDoc1, u"N1", u"shown only"}}))}})
                    .boolean(u"Result"));
    // The row is stored with its DocNum, while ShowName caused no refusal.
    EXPECT_EQ(srv.count(u"TDOC"_s, u"DocEntry = ? AND DocNum = 'N1'"_s, {kDoc1}), 1);
}

TEST_P(UpdateDataTest, ChangeLogOfAMemTableIsApplied)
{
    MemTable mt;
    mt.setFieldDefs({{u"DocEntry"_s, FieldType::Guid, 36}, {u"DocNum"_s, FieldType::String, 20},
                     {u"Qty"_s, FieldType::Integer, 0}, {u"Amount"_s, FieldType::Currency, 0}});
    mt.createTable();
    // With change recording on, the two appends below go into the change log as inserts.
    mt.setChangeRecording(true);
    // The amount travels as Money in a QVariant and is stored as the same 99900 units.
    mt.appendRecord({kDoc1, u"M-1"_s, 4, QVariant::fromValue(Money::fromUnits(99900))});
    mt.appendRecord({kDoc2, u"M-2"_s, 1, QVariant()});
    ASSERT_TRUE(update({{u"TDOC"_s, u"DocEntry"_s, rpc::changeLogToDelta(mt.changeLog())}}).boolean(u"Result"));
    // After commitChanges the next log holds only the delete. If the inserts were still in it, the
    // second call would meet its own rows and be refused.
    mt.commitChanges();
    ASSERT_TRUE(mt.locate(u"DocEntry", kDoc2));
    mt.deleteRecord();
    ASSERT_TRUE(update({{u"TDOC"_s, u"DocEntry"_s, rpc::changeLogToDelta(mt.changeLog())}}).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 1);
    EXPECT_EQ(srv.scalar(u"SELECT Amount FROM TDOC WHERE DocEntry = ?"_s, {kDoc1}).toLongLong(), 99900);
}

// ---- request-id replay ----------------------------------------------------------------------------------------

TEST_P(UpdateDataTest, SameRequestIdIsAppliedOnce)
{
    const rpc::Value id(u"C1D2E3F4-A5B6-4C7D-8E9F-0A1B2C3D4E5F");
    const auto logs = QList<std::tuple<QString, QString, rpc::Value>>{{u"TDOC"_s, u"DocEntry"_s, insertDoc(kDoc1, u"R-1"_s)}};
    // The same id is passed on both calls; the second must return the first answer unchanged and
    // add no row.
    const rpc::Record first = update(logs, id);
    ASSERT_TRUE(first.boolean(u"Result"));
    const rpc::Record again = update(logs, id);
    EXPECT_EQ(again, first);
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 1);

    // After a re-login (a new session key) the retried call is still the same user's: answered from the record.
    key = srv.login(me);
    EXPECT_TRUE(update(logs, id).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 1);

    // A new id is a new call: the same insert now meets its own row.
    const rpc::Record fresh = update(logs, rpc::Value(u"D1D2E3F4-A5B6-4C7D-8E9F-0A1B2C3D4E5F"));
    // With a new id the insert runs again and meets the row the first call made.
    EXPECT_FALSE(fresh.boolean(u"Result"));
    EXPECT_EQ(fresh.text(u"Message"), u"记录已存在："_s + kDoc1);
}

TEST_P(UpdateDataTest, AnswerLostAfterTheWriteThenRetriedIsAppliedOnce)
{
    const rpc::Request req{rpc::Value(u"AB12E3F4-A5B6-4C7D-8E9F-0A1B2C3D4E5F"), u"UpdateData"_s,
                           rpc::Record{{u"TableName0"_s, u"TDOC"},
                                       {u"KeyField0"_s, u"DocEntry"},
                                       {u"Delta0"_s, insertDoc(kDoc1, u"L-1"_s)},
                                       {u"UpdateCount"_s, 1},
                                       {u"SessionKey"_s, key}}};
    // The server applies the write but the answer never reaches the client, so postCall gets no
    // reply.
    srv.faults().dropNextAnswers(1);
    EXPECT_FALSE(testsupport::postCall(srv.baseUrl(), kBusiness, req).reply);
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 1); // it was applied
    // The retry sends the same request, id included. It is answered with success from the stored
    // answer rather than refused because the row already exists.
    const testsupport::RawResult retry = testsupport::postCall(srv.baseUrl(), kBusiness, req);
    ASSERT_TRUE(retry.reply);
    EXPECT_TRUE(retry.reply->result.record().boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 1);
}

TEST_P(UpdateDataTest, ReplayIsPerUserAndRefusalsAreNotKept)
{
    const rpc::Value id(u"E1D2E3F4-A5B6-4C7D-8E9F-0A1B2C3D4E5F");
    // A refused call is not recorded: once the cause is gone, the same id goes through.
    srv.exec(u"INSERT INTO TDOC (DocEntry, CorpGUID, DocNum) VALUES (?, ?, 'X')"_s, {kDoc1, me.corpGuid});
    const auto logs = QList<std::tuple<QString, QString, rpc::Value>>{{u"TDOC"_s, u"DocEntry"_s, insertDoc(kDoc1, u"R-1"_s)}};
    // This first call is refused because kDoc1 already exists. Once the row is removed, the same
    // id runs and succeeds.
    EXPECT_FALSE(update(logs, id).boolean(u"Result"));
    srv.exec(u"DELETE FROM TDOC WHERE DocEntry = ?"_s, {kDoc1});
    EXPECT_TRUE(update(logs, id).boolean(u"Result"));

    // Another user sending the same id does not get this user's answer; the row is another company's to them.
    key = srv.login(other);
    // Other's company does not own kDoc1, so the row is refused as another company's; it is not
    // answered from me's stored answer.
    const rpc::Record theirs = update(logs, id);
    EXPECT_FALSE(theirs.boolean(u"Result"));
    EXPECT_EQ(theirs.text(u"Message"), u"记录不存在或不属于当前企业："_s + kDoc1);
}

TEST_P(UpdateDataTest, AWriteIsReplayedWhateverElseTheUserDidMeanwhile)
{
    // Reads are not recorded, so hundreds of them push nothing out; the write's record stays for its window.
    const rpc::Value id(u"W1D2E3F4-A5B6-4C7D-8E9F-0A1B2C3D4E5F");
    const auto logs = QList<std::tuple<QString, QString, rpc::Value>>{{u"TDOC"_s, u"DocEntry"_s, insertDoc(kDoc1, u"W-1"_s)}};
    ASSERT_TRUE(update(logs, id).boolean(u"Result"));
    const rpc::Record read{{u"BusinessName"_s, u"TestDocs"}, {u"Params"_s, u"DataAction=1\r\n"}, {u"SessionKey"_s, key}};
    // Each of the 600 reads has its own id. The check after the loop shows that none of them was
    // recorded.
    for (int i = 0; i < 600; ++i)
        ASSERT_FALSE(srv.server().handle(kBusiness, rpc::Request{rpc::Value(u"R-%1"_s.arg(i)), u"GetData"_s, read}).isError());
    EXPECT_EQ(srv.server().replay().count(me.userGuid), 1);
    EXPECT_TRUE(update(logs, id).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 1);
}

TEST_P(UpdateDataTest, RequestIdsHaveABoundedLength)
{
    const auto logs = QList<std::tuple<QString, QString, rpc::Value>>{{u"TDOC"_s, u"DocEntry"_s, insertDoc(kDoc1, u"L-1"_s)}};
    rpc::Record p{{u"TableName0"_s, u"TDOC"}, {u"KeyField0"_s, u"DocEntry"}, {u"Delta0"_s, std::get<2>(logs[0])},
                  {u"UpdateCount"_s, 1}, {u"SessionKey"_s, key}};
    // An id of 129 characters is refused as a protocol error, -32600, before anything is applied
    // or recorded; 128 characters are accepted.
    const rpc::Reply refused = srv.call(kBusiness, u"UpdateData"_s, p, rpc::Value(QString(129, u'x')));
    ASSERT_TRUE(refused.isError());
    EXPECT_EQ(refused.errorCode, -32600);
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 0);
    EXPECT_EQ(srv.server().replay().count(), 0);
    EXPECT_TRUE(srv.call(kBusiness, u"UpdateData"_s, p, rpc::Value(QString(128, u'x'))).result.record().boolean(u"Result"));
}

TEST_P(UpdateDataTest, StoredAnswersAreBoundedInBytesAndStillAnswerARetry)
{
    server::ReplayStore::Limits limits;
    // The answer holds 10000 characters, more than the 4096 bytes each user's stored answers may
    // take.
    limits.bytesPerScope = 4096;
    srv.server().replay().setLimits(limits);
    auto bigWrite = [&](const QString& doc, const rpc::Value& id) {
        const QString params = u"DocEntry="_s + doc + u"\r\nRemark=0123456789\r\nTimes=1000\r\n"_s;
        return srv.call(kBusiness, u"GetData"_s,
                        {{u"BusinessName"_s, u"TestBigWrite"}, {u"Params"_s, params}, {u"SessionKey"_s, key}}, id);
    };
    const rpc::Reply first = bigWrite(kDoc1, rpc::Value(u"B-1"));
    ASSERT_TRUE(first.result.record().boolean(u"Result"));
    EXPECT_EQ(first.result.record().find(u"Dataset0")->table().rows[0][0].toText().size(), 10000);
    // The retry is not applied again; beyond the bound it is answered with the outcome alone.
    const rpc::Record again = bigWrite(kDoc1, rpc::Value(u"B-1")).result.record();
    EXPECT_TRUE(again.boolean(u"Result"));
    EXPECT_EQ(again.text(u"Message"), u"已保存");
    EXPECT_FALSE(again.find(u"Dataset0"));
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 1);
    // ReplayRecords keeps each stored answer's size in Bytes; the sum for this user stays within
    // the limit.
    EXPECT_LE(srv.scalar(u"SELECT SUM(Bytes) FROM ReplayRecords WHERE Scope = ?"_s, {me.userGuid}).toLongLong(), 4096);
}

TEST_P(UpdateDataTest, ConcurrentRepostsOfOneCallApplyOnce)
{
    srv.faults().setDelayMs(0);
    const rpc::Request req{rpc::Value(u"F1D2E3F4-A5B6-4C7D-8E9F-0A1B2C3D4E5F"), u"UpdateData"_s,
                           rpc::Record{{u"TableName0"_s, u"TDOC"},
                                       {u"KeyField0"_s, u"DocEntry"},
                                       {u"Delta0"_s, insertDoc(kDoc1, u"C-1"_s)},
                                       {u"UpdateCount"_s, 1},
                                       {u"SessionKey"_s, key}}};
    // Six threads post the same request, same id, at once. Every one gets success, yet one row is
    // inserted.
    std::vector<std::thread> threads;
    std::vector<rpc::Reply> replies(6);
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&, i] { replies[size_t(i)] = srv.server().handle(kBusiness, req); });
    for (auto& t : threads)
        t.join();
    for (const rpc::Reply& r : replies)
        EXPECT_TRUE(r.result.record().boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 1);
}

TEST_P(UpdateDataTest, ParallelWritersAllSucceed)
{
    // Writers on several handler threads at once wait for each other instead of failing on a busy database.
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                // Each key is unique: the thread number is padded to 3 digits and the item to 2,
                // so thread 2, item 4 gives A0000000-0000-4000-8000-000000000204. The key also
                // serves as the request id, so no two calls share an id.
                const QString doc = u"A0000000-0000-4000-8000-0000000%1%2"_s.arg(t, 3, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
                const rpc::Request req{rpc::Value(doc), u"UpdateData"_s,
                                       rpc::Record{{u"TableName0"_s, u"TDOC"},
                                                   {u"KeyField0"_s, u"DocEntry"},
                                                   {u"Delta0"_s, insertDoc(doc, u"P"_s)},
                                                   {u"UpdateCount"_s, 1},
                                                   {u"SessionKey"_s, key}}};
                if (srv.server().handle(kBusiness, req).result.record().boolean(u"Result"))
                    ++ok;
            }
        });
    for (auto& t : threads)
        t.join();
    // 8 threads of 5 writes each: 40 successes and 40 rows.
    EXPECT_EQ(ok.load(), 40);
    EXPECT_EQ(srv.count(u"TDOC"_s, u"CorpGUID = ?"_s, {me.corpGuid}), 40);
}
