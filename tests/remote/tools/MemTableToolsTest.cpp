// SetupMemTable and RtcDataSetToMemTable.
#include "platform/core/MemTable.h"
#include "remote/uTools.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(SetupMemTable, ClosedWithTheChineseCollation)
{
    // The table is created and given a row first. SetupMemTable must then close it, whatever it
    // held, and set locale id 2052.
    MemTable table;
    table.addField(QStringLiteral("DocEntry"), FieldType::Integer);
    table.createTable();
    table.appendRecord({1});
    SetupMemTable(table);
    EXPECT_FALSE(table.active());
    EXPECT_EQ(table.localeId(), 2052);
}

TEST(RtcDataSetToMemTable, ReplacesDefinitionsAndRowsCursorOnFirstRow)
{
    // The target starts with its own field and a row, so the checks below prove both are replaced,
    // not merged.
    MemTable target;
    target.addField(QStringLiteral("Old"), FieldType::String, 10);
    target.createTable();
    target.appendRecord({QStringLiteral("stale")});

    rpc::Table source;
    source.fields = {{QStringLiteral("DocEntry"), rpc::FieldType::Integer, 0},
                     {QStringLiteral("Name"), rpc::FieldType::String, 50},
                     {QStringLiteral("Price"), rpc::FieldType::Currency, 0}};
    // The price goes in as 1280500 currency units and must come out as Money of the same 1280500
    // units. The second row's Name is a null value.
    source.rows = {{rpc::Value(7), rpc::Value(QStringLiteral("刹车片")), rpc::Value(rpc::Currency::fromUnits(1280500))},
                   {rpc::Value(8), rpc::Value(), rpc::Value(rpc::Currency::fromUnits(0))}};

    // Attached views learn of the new content through one of the two refresh signals.
    QSignalSpy structure(&target, &MemTable::structureChanged);
    QSignalSpy resets(&target, &MemTable::rowsReset);
    RtcDataSetToMemTable(source, target);

    EXPECT_TRUE(target.active());
    ASSERT_EQ(target.fieldCount(), 3);
    EXPECT_FALSE(target.hasField(u"Old"));
    EXPECT_EQ(target.recordCount(), 2);
    // After loading, the cursor rests on record 1. The lookup "docentry" shows that field names
    // match regardless of case.
    EXPECT_EQ(target.recNo(), 1);
    EXPECT_EQ(target.fieldByName(u"docentry").asInteger(), 7);
    EXPECT_EQ(target.fieldByName(u"Name").asString(), QStringLiteral("刹车片"));
    EXPECT_EQ(target.fieldByName(u"Price").asCurrency(), Money::fromUnits(1280500));
    // Controls must be enabled again after the load, or attached views would not follow it.
    EXPECT_FALSE(target.controlsDisabled());
    EXPECT_GE(structure.count() + resets.count(), 1);

    target.next();
    EXPECT_TRUE(target.fieldByName(u"Name").isNull());
}

TEST(RtcDataSetToMemTable, AnEmptyReplyTableLeavesAnOpenEmptyTable)
{
    MemTable target;
    rpc::Table source;
    // With field definitions only, the table must still open, holding no rows and at end of file.
    source.fields = {{QStringLiteral("PartGuid"), rpc::FieldType::Guid, 36}};
    RtcDataSetToMemTable(source, target);
    EXPECT_TRUE(target.active());
    EXPECT_EQ(target.recordCount(), 0);
    EXPECT_TRUE(target.eof());
    EXPECT_FALSE(target.controlsDisabled());
}
