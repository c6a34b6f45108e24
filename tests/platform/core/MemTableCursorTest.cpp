// The table's cursor, field access, editing states, locate, bookmarks and the held-back signals.

#include "platform/core/MemTable.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Parts: code, name, price, quantity, in stock.
void makeParts(MemTable& t, int rows)
{
    // Fields are cleared first so the helper can be called on a table that already has a layout.
    t.clearFields();
    t.addField(QStringLiteral("PartCode"), FieldType::String, 20);
    t.addField(QStringLiteral("PartName"), FieldType::String, 100);
    t.addField(QStringLiteral("Price"), FieldType::Currency);
    t.addField(QStringLiteral("Num"), FieldType::Integer);
    t.addField(QStringLiteral("InStock"), FieldType::Boolean);
    t.createTable();
    // Row i gets code Pi, price i.5, Num i and InStock true for even i. Three rows therefore give
    // prices 1.5, 2.5 and 3.5, and only P2 is in stock.
    for (int i = 1; i <= rows; ++i)
        t.appendRecord({QStringLiteral("P%1").arg(i), QStringLiteral("配件%1").arg(i), QStringLiteral("%1.5").arg(i), i,
                        i % 2 == 0});
    // Leaves the cursor on row 1, which several tests rely on without moving it themselves.
    t.first();
}

}  // namespace

// Covers the dataset cursor conventions: recNo counts from 1, bof is true on the first row after
// first(), and eof becomes true when next() is called on the last row.
TEST(MemTableCursor, WalksRowsWithEofAndBofRules)
{
    MemTable t;
    makeParts(t, 3);
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());

    QStringList seen;
    for (t.first(); !t.eof(); t.next())
        seen << t.fieldByName(u"PartCode").asString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}));
    // Once the walk ends, the cursor stays on row 3 with eof set instead of moving to a position
    // past the end.
    EXPECT_EQ(t.recNo(), 3);  // Next past the end leaves the cursor on the last row

    t.last();
    // last() also sets eof, so a backward walk can start from it.
    EXPECT_TRUE(t.eof());
    t.prior();
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_FALSE(t.eof());
    t.prior();
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 1);

    // moveBy returns the number of rows actually moved. From row 1 with three rows, a request for
    // 5 moves only 2 and sets eof.
    EXPECT_EQ(t.moveBy(5), 2);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.moveBy(-1), -1);
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_TRUE(t.setRecNo(3));
    // setRecNo refuses positions outside 1 to recordCount and leaves the cursor where it was.
    EXPECT_FALSE(t.setRecNo(4));
    EXPECT_FALSE(t.setRecNo(0));
    EXPECT_EQ(t.recNo(), 3);
}

// A table with no fields or rows reports both bof and eof, has recNo 0, reads any field as an
// empty value, and ignores append while closed.
TEST(MemTableCursor, EmptyAndClosedTablesAreSafeToReadAndWalk)
{
    MemTable t;
    EXPECT_FALSE(t.active());
    t.first();
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 0);
    EXPECT_EQ(t.fieldByName(u"Anything").asString(), QString());
    t.append();  // closed: nothing happens
    EXPECT_EQ(t.recordCount(), 0);

    makeParts(t, 0);
    EXPECT_TRUE(t.active());
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    t.deleteRecord();
    EXPECT_FALSE(t.setValue(u"PartCode", QStringLiteral("X")));  // no row to write
    // edit() on an active table with no rows starts an insert. cancel() then takes that row away
    // again, bringing the count back to 0.
    t.edit();  // a dataset without rows starts a new one
    EXPECT_EQ(t.state(), MemTable::State::Insert);
    EXPECT_EQ(t.recordCount(), 1);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 0);
}

// Field lookup ignores case, and addField refuses a duplicate name by returning -1.
TEST(MemTableFields, LookupIsCaseInsensitiveAndMissingFieldsReadAsNull)
{
    MemTable t;
    makeParts(t, 2);
    EXPECT_EQ(t.fieldIndex(u"partname"), 1);
    EXPECT_EQ(t.fieldIndex(u"PARTNAME"), 1);
    EXPECT_EQ(t.addField(QStringLiteral("partcode"), FieldType::String), -1);  // already there

    // A field that does not exist gives an invalid handle whose readers return null, empty, zero,
    // false or an invalid date and whose writes fail. Callers can read fields without checking
    // first.
    const MemField missing = t.fieldByName(u"NoSuchField");
    EXPECT_FALSE(missing.isValid());
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.asString(), QString());
    EXPECT_EQ(missing.asInteger(), 0);
    EXPECT_EQ(missing.asCurrency(), Money());
    EXPECT_FALSE(missing.asBoolean());
    EXPECT_FALSE(missing.asDateTime().isValid());
    EXPECT_FALSE(missing.setValue(1));
    EXPECT_FALSE(t.value(u"NoSuchField").isValid());
    // value(row, field) with a row number past the table gives an invalid QVariant instead of
    // failing.
    EXPECT_FALSE(t.value(99, u"PartCode").isValid());
}

// Each field is written in one type and read back in others.
TEST(MemTableFields, TolerantReadersConvertBetweenTypes)
{
    MemTable t;
    t.setFieldDefs({{QStringLiteral("Txt"), FieldType::String, 20},
                    {QStringLiteral("Amount"), FieldType::Currency, 0},
                    {QStringLiteral("Qty"), FieldType::Float, 0},
                    {QStringLiteral("Flag"), FieldType::Boolean, 0},
                    {QStringLiteral("When"), FieldType::DateTime, 0},
                    {QStringLiteral("Big"), FieldType::LargeInt, 0}});
    t.createTable();
    t.append();
    // The text " 42 " is stored as written and later read as the integer 42, so the integer reader
    // trims blanks.
    EXPECT_TRUE(t.fieldByName(u"Txt").setAsString(QStringLiteral(" 42 ")));
    EXPECT_TRUE(t.fieldByName(u"Amount").setAsString(QStringLiteral("12345.5")));
    EXPECT_TRUE(t.fieldByName(u"Qty").setAsFloat(2.5));
    EXPECT_TRUE(t.fieldByName(u"Flag").setAsString(QStringLiteral("True")));
    EXPECT_TRUE(t.fieldByName(u"When").setAsString(QStringLiteral("2026-12-12 09:30:00")));
    EXPECT_TRUE(t.fieldByName(u"Big").setAsInteger(9000000000LL));
    EXPECT_TRUE(t.post());

    EXPECT_EQ(t.fieldByName(u"Txt").asInteger(), 42);
    EXPECT_EQ(t.fieldByName(u"Amount").asString(), QStringLiteral("12345.5"));
    // 12345.5 becomes 123455000 units, which means Money keeps ten thousand units per whole
    // amount.
    EXPECT_EQ(t.fieldByName(u"Amount").asCurrency(), Money::fromUnits(123455000));
    // Integer reads round half away from zero: 12345.5 gives 12346 here and the float 2.5 gives 3
    // below.
    EXPECT_EQ(t.fieldByName(u"Amount").asInteger(), 12346);  // rounded half away from zero
    EXPECT_EQ(t.fieldByName(u"Qty").asString(), QStringLiteral("2.5"));
    EXPECT_EQ(t.fieldByName(u"Qty").asInteger(), 3);
    EXPECT_TRUE(t.fieldByName(u"Flag").asBoolean());
    EXPECT_EQ(t.fieldByName(u"Flag").asString(), QStringLiteral("True"));
    EXPECT_EQ(t.fieldByName(u"When").asDateTime(), QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
    EXPECT_EQ(t.fieldByName(u"When").asString(), QStringLiteral("2026-12-12 09:30:00"));
    EXPECT_EQ(t.fieldByName(u"Big").asLargeInt(), 9000000000LL);
    // Date text is accepted with a space or a T and with milliseconds. A date alone reads back as
    // midnight, while unparseable text is refused.
    EXPECT_TRUE(t.fieldByName(u"When").setAsString(QStringLiteral("2026-12-12T09:30:00.250")));
    EXPECT_EQ(t.fieldByName(u"When").asDateTime(), QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0, 250)));
    EXPECT_TRUE(t.fieldByName(u"When").setAsString(QStringLiteral("2026-12-12")));
    EXPECT_EQ(t.fieldByName(u"When").asString(), QStringLiteral("2026-12-12 00:00:00"));
    EXPECT_FALSE(t.fieldByName(u"When").setAsString(QStringLiteral("12/12/2026 x")));

    // A value that does not fit is refused and the cell keeps its value; an empty text clears a number.
    EXPECT_FALSE(t.fieldByName(u"Amount").setAsString(QStringLiteral("abc")));
    EXPECT_FALSE(t.fieldByName(u"Big").setAsString(QStringLiteral("1e2")));
    EXPECT_EQ(t.fieldByName(u"Amount").asString(), QStringLiteral("12345.5"));
    EXPECT_TRUE(t.fieldByName(u"Amount").setAsString(QString()));
    EXPECT_TRUE(t.fieldByName(u"Amount").isNull());
    // The values were posted before the later writes, so cancel restores the posted 12345.5 and
    // drops the null written in edit mode.
    t.cancel();
    EXPECT_EQ(t.fieldByName(u"Amount").asString(), QStringLiteral("12345.5"));
}

// Covers append, insert, edit, cancel and delete, with the spy recording state changes along the
// way.
TEST(MemTableEditing, AppendInsertEditPostCancelDelete)
{
    MemTable t;
    makeParts(t, 2);
    QSignalSpy states(&t, &MemTable::stateChanged);

    // append adds a row at the end and puts the cursor on it as row 3. cancel removes it again.
    t.append();
    EXPECT_EQ(t.state(), MemTable::State::Insert);
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.recNo(), 3);
    t.fieldByName(u"PartCode").setAsString(QStringLiteral("P9"));
    t.cancel();
    EXPECT_EQ(t.state(), MemTable::State::Browse);
    EXPECT_EQ(t.recordCount(), 2);

    t.setRecNo(2);
    // insert places the new row before the current one, so inserting at row 2 gives the order P1,
    // PX, P2.
    t.insert();  // before the current row
    t.fieldByName(u"PartCode").setAsString(QStringLiteral("PX"));
    t.post();
    QStringList order;
    for (t.first(); !t.eof(); t.next())
        order << t.fieldByName(u"PartCode").asString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("P1"), QStringLiteral("PX"), QStringLiteral("P2")}));

    t.first();
    t.edit();
    t.fieldByName(u"PartName").setAsString(QStringLiteral("改过"));
    t.cancel();
    EXPECT_EQ(t.fieldByName(u"PartName").asString(), QStringLiteral("配件1"));

    // Moving the cursor posts a pending edit, as a dataset does.
    t.fieldByName(u"PartName").setAsString(QStringLiteral("刹车片"));  // writing while browsing enters edit mode
    EXPECT_EQ(t.state(), MemTable::State::Edit);
    t.next();
    EXPECT_EQ(t.state(), MemTable::State::Browse);
    t.first();
    EXPECT_EQ(t.fieldByName(u"PartName").asString(), QStringLiteral("刹车片"));

    // Row 2 is PX. Deleting it leaves the cursor on the next row, P2, which moves up to row 2.
    t.setRecNo(2);
    t.deleteRecord();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.fieldByName(u"PartCode").asString(), QStringLiteral("P2"));  // the next row takes its place
    t.last();
    t.deleteRecord();
    EXPECT_EQ(t.recNo(), 1);  // deleting the last row moves to the new last one
    EXPECT_FALSE(states.isEmpty());
}

// copyFrom takes the field definitions and only the rows the source's filter shows.
TEST(MemTableEditing, EmptyTableKeepsDefinitionsAndCopyFromTakesShownRows)
{
    MemTable source;
    makeParts(source, 4);
    // InStock=1 keeps the even rows, P2 and P4, so the copy has 2 rows. Its first row costs 2.5,
    // which is 25000 units.
    source.setFilterText(QStringLiteral("InStock=1"));
    source.setFiltered(true);

    MemTable copy;
    copy.setLocaleId(MemTable::ChineseLocaleId);
    copy.copyFrom(source);
    EXPECT_EQ(copy.fieldDefs(), source.fieldDefs());
    EXPECT_EQ(copy.recordCount(), 2);
    EXPECT_EQ(copy.recNo(), 1);
    EXPECT_EQ(copy.fieldByName(u"PartCode").asString(), QStringLiteral("P2"));
    EXPECT_EQ(copy.fieldByName(u"Price").asCurrency(), Money::fromUnits(25000));

    // emptyTable removes the rows but keeps the table open with its 5 field definitions.
    copy.emptyTable();
    EXPECT_TRUE(copy.active());
    EXPECT_EQ(copy.recordCount(), 0);
    EXPECT_EQ(copy.fieldCount(), 5);
}

// loadFrom converts each cell to its field's type: the Currency text becomes a Money value. A null
// or unreadable cell is stored as null.
TEST(MemTableEditing, LoadFromConvertsCellsAndStandsOnTheFirstRow)
{
    MemTable t;
    t.loadFrom({{QStringLiteral("DocEntry"), FieldType::Guid, 36},
                {QStringLiteral("OrderAmount"), FieldType::Currency, 0},
                {QStringLiteral("Credate"), FieldType::DateTime, 0}},
               {{QStringLiteral("9F8E7D6C-5B4A-4392-8170-6F5E4D3C2B1A"), QStringLiteral("1280.5"),
                 QDateTime(QDate(2026, 12, 12), QTime(9, 30))},
                {QStringLiteral("A0000000-0000-4000-8000-000000000001"), QVariant(), QStringLiteral("garbage")}});
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.value(u"OrderAmount").metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(t.fieldByName(u"OrderAmount").asString(), QStringLiteral("1280.5"));
    t.next();
    EXPECT_TRUE(t.fieldByName(u"OrderAmount").isNull());
    EXPECT_TRUE(t.fieldByName(u"Credate").isNull());  // unreadable becomes null, not a crash
}

// Loading with the table's own fieldDefs() keeps the field list intact while the rows are
// replaced.
TEST(MemTableEditing, LoadFromTheTablesOwnFieldsKeepsThem)
{
    MemTable t;
    makeParts(t, 2);
    const QList<RowValues> rows{{QStringLiteral("Q1"), QStringLiteral("滤清器"), QStringLiteral("12.5"), 3, true}};
    t.loadFrom(t.fieldDefs(), rows);
    ASSERT_EQ(t.fieldDefs().size(), 5);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(u"PartName").asString(), QStringLiteral("滤清器"));
}

// The cursor starts on row 2, and PartialKey later finds row 1, so a search covers the whole table
// rather than starting at the cursor.
TEST(MemTableLocate, FindsByOneOrSeveralFieldsWithOptions)
{
    MemTable t;
    makeParts(t, 5);
    t.setRecNo(2);

    EXPECT_TRUE(t.locate(u"PartCode", QStringLiteral("P4")));
    EXPECT_EQ(t.recNo(), 4);
    // By default a match must be exact and case-sensitive. A failed locate leaves the cursor on
    // row 4.
    EXPECT_FALSE(t.locate(u"PartCode", QStringLiteral("p3")));  // exact by default
    EXPECT_EQ(t.recNo(), 4);                                    // not found: the cursor stays
    EXPECT_TRUE(t.locate(u"partcode", QStringLiteral("p3"), MemTable::CaseInsensitive));
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_TRUE(t.locate(u"PartName", QStringLiteral("配件"), MemTable::PartialKey));
    EXPECT_EQ(t.recNo(), 1);
    // All given fields must match. Num 4 is even, so InStock is true there. Num 3 is odd, so the
    // second search fails.
    EXPECT_TRUE(t.locate({QStringLiteral("Num"), QStringLiteral("InStock")}, {4, true}));
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_FALSE(t.locate({QStringLiteral("Num"), QStringLiteral("InStock")}, {3, true}));
    // The text 5.5 matches the Currency cell of row 5 by value.
    EXPECT_TRUE(t.locate(u"Price", QStringLiteral("5.5")));
    EXPECT_EQ(t.recNo(), 5);
    EXPECT_FALSE(t.locate(u"Missing", 1));
    // findRow returns a 0-based row index, so P2 is 1, while recNo counts from 1.
    EXPECT_EQ(t.findRow({QStringLiteral("PartCode")}, {QStringLiteral("P2")}), 1);
}

// Bookmark mark = P2. After sorting by Num descending the order is P3, P2, P1, and the bookmark
// finds P2 at its new position, row 2.
TEST(MemTableBookmarks, SurviveSortAndFailWhenTheRowIsGone)
{
    MemTable t;
    makeParts(t, 3);
    t.setRecNo(2);
    const MemTable::Bookmark mark = t.bookmark();
    t.sortOn(QStringLiteral("Num DESC"));
    t.first();
    EXPECT_TRUE(t.gotoBookmark(mark));
    EXPECT_EQ(t.fieldByName(u"PartCode").asString(), QStringLiteral("P2"));
    EXPECT_EQ(t.recNo(), 2);
    // Deleting the row makes its bookmark invalid. A bookmark of 0 is refused as well.
    t.deleteRecord();
    EXPECT_FALSE(t.bookmarkValid(mark));
    EXPECT_FALSE(t.gotoBookmark(mark));
    EXPECT_FALSE(t.gotoBookmark(0));
}

// disableControls nests. Signals are held back until the matching last enableControls.
TEST(MemTableSignals, DisabledControlsHoldBackSignalsUntilTheLastEnable)
{
    MemTable t;
    makeParts(t, 2);
    QSignalSpy resets(&t, &MemTable::rowsReset);
    QSignalSpy rowChanges(&t, &MemTable::rowChanged);
    QSignalSpy current(&t, &MemTable::currentRowChanged);

    t.disableControls();
    t.disableControls();
    for (int i = 0; i < 5; ++i)
        t.appendRecord({QStringLiteral("N%1").arg(i)});
    t.first();
    t.fieldByName(u"PartName").setAsString(QStringLiteral("x"));
    t.post();
    // This enable only undoes the second disable, so nothing has been emitted yet.
    t.enableControls();
    EXPECT_EQ(resets.count() + rowChanges.count() + current.count(), 0);
    // On the last enable the held-back changes come out as one rowsReset and one
    // currentRowChanged, with no separate rowChanged for each row touched.
    t.enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(rowChanges.count(), 0);
    EXPECT_EQ(current.count(), 1);
    EXPECT_FALSE(t.controlsDisabled());
    t.enableControls();  // one too many does no harm
}

// fieldChanged carries a 0-based row and field index: Num on the first row gives (0, 3).
TEST(MemTableSignals, FieldChangesAndCursorMovesAreAnnounced)
{
    MemTable t;
    makeParts(t, 2);
    QSignalSpy fields(&t, &MemTable::fieldChanged);
    QSignalSpy current(&t, &MemTable::currentRowChanged);
    QSignalSpy active(&t, &MemTable::activeChanged);

    t.fieldByName(u"Num").setAsInteger(7);
    ASSERT_EQ(fields.count(), 1);
    EXPECT_EQ(fields.at(0).at(0).toInt(), 0);
    EXPECT_EQ(fields.at(0).at(1).toInt(), 3);
    // Writing the value the cell already has emits nothing.
    t.fieldByName(u"Num").setAsInteger(7);  // same value: no signal
    EXPECT_EQ(fields.count(), 1);
    // cancel emits fieldChanged again for the restored cell, so bound controls show 1 again.
    t.cancel();  // the value goes back, and bound controls hear of it
    ASSERT_EQ(fields.count(), 2);
    EXPECT_EQ(fields.at(1).at(1).toInt(), 3);
    EXPECT_EQ(t.fieldByName(u"Num").asInteger(), 1);

    // currentRowChanged carries the 0-based index of the new row, and close emits
    // activeChanged(false).
    t.next();
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 1);
    t.close();
    ASSERT_EQ(active.count(), 1);
    EXPECT_FALSE(active.at(0).at(0).toBool());
}
