// A result table into the in-memory table and back, and the in-memory table's change log as UpdateData's Delta:
// the change log a form makes must be exactly the example the server reads.

#include "platform/core/RpcCodec.h"
#include "platform/core/RpcTable.h"
#include "tests/support/WireExamples.h"

#include <gtest/gtest.h>

using namespace rpc;
using namespace Qt::StringLiterals;

using testsupport::wireExample;

TEST(MemTableWire, ReplyTableCopiesIntoMemTableAndBack)
{
    auto reply = decodeReplyJson(wireExample("getdata.reply.json"));
    ASSERT_TRUE(reply) << reply.error.toStdString();
    // The reply's result record carries the dataset under the member Dataset0; `.table()` reads it
    // as a table.
    const Table& table = reply->result.record().value(u"Dataset0").table();

    MemTable mt;
    tableToMemTable(table, mt);
    ASSERT_TRUE(mt.active());
    EXPECT_EQ(mt.fieldDefs(), table.fields);
    EXPECT_EQ(mt.recordCount(), 1);
    // The copy leaves the cursor on the first of its one records.
    EXPECT_EQ(mt.recNo(), 1);
    EXPECT_EQ(mt.fieldByName(u"DocNum").asString(), u"CG20261212001");
    EXPECT_EQ(mt.fieldByName(u"PartNum").asInteger(), 3);
    EXPECT_EQ(mt.fieldByName(u"OrderAmount").asCurrency(), Money::fromUnits(12805000));
    EXPECT_EQ(mt.fieldByName(u"Credate").asDateTime(), QDateTime(QDate(2026, 12, 12), QTime(9, 30), Qt::LocalTime));
    EXPECT_FALSE(mt.fieldByName(u"IsPriority").asBoolean());
    // A null cell stays null after the copy, not an empty text.
    EXPECT_TRUE(mt.fieldByName(u"Remark").isNull());

    // Copying back must give a table equal to the decoded one, fields and cells alike, so nothing
    // is lost either way.
    EXPECT_EQ(memTableToTable(mt), table);
}

TEST(MemTableWire, EmptyReplyTableLeavesAnOpenEmptyTable)
{
    Table t;
    t.fields = {{u"DocEntry"_s, FieldType::Guid, 36}};
    MemTable mt;
    tableToMemTable(t, mt);
    // A table with fields but no rows still ends up open, with its one column defined.
    EXPECT_TRUE(mt.active());
    EXPECT_EQ(mt.recordCount(), 0);
    EXPECT_EQ(mt.fieldCount(), 1);
}

TEST(MemTableWire, RecordedChangesAreTheSharedDeltaExample)
{
    auto request = decodeRequestJson(wireExample("updatedata.request.json"));
    ASSERT_TRUE(request) << request.error.toStdString();
    const Value golden = request->params.value(u"Delta0");

    MemTable mt;
    mt.setFieldDefs({{u"DocEntry"_s, FieldType::Guid, 36},
                     {u"PartName"_s, FieldType::String, 100},
                     {u"Quantity"_s, FieldType::Integer, 0}});
    // The field definitions are set first, so each appended record below fills three columns in
    // that order.
    mt.createTable();
    mt.appendRecord({u"A0000000-0000-4000-8000-000000000002"_s, u"机油滤清器"_s, 1});
    mt.appendRecord({u"A0000000-0000-4000-8000-000000000003"_s, u"火花塞"_s, 4});
    // Recording starts only after the two base rows, so the log holds just the append, the edit
    // and the delete that follow.
    mt.setChangeRecording(true);

    mt.appendRecord({u"A0000000-0000-4000-8000-000000000001"_s, u"刹车片"_s, 2});
    ASSERT_TRUE(mt.locate(u"DocEntry", u"A0000000-0000-4000-8000-000000000002"_s));
    mt.fieldByName(u"Quantity").setAsInteger(4);
    // The quantity change goes into the table, and so into the log, only through a successful
    // post.
    ASSERT_TRUE(mt.post());
    ASSERT_TRUE(mt.locate(u"DocEntry", u"A0000000-0000-4000-8000-000000000003"_s));
    mt.deleteRecord();

    const Value delta = changeLogToDelta(mt.changeLog());
    // On a mismatch, both sides are printed as JSON to show where they differ.
    EXPECT_EQ(delta, golden) << encodeValueJson(delta).constData() << "\n" << encodeValueJson(golden).constData();

    // Reading the example back must give the same actions and rows the table logged, so the
    // conversion holds both ways.
    auto back = changeLogFromDelta(golden);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->actions, mt.changeLog().actions);
    EXPECT_EQ(back->rows, mt.changeLog().rows);
}
