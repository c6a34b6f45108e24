// The filter text the forms build, the structured filter, and sorting with the Chinese collation.

#include "platform/core/MemTable.h"

#include <gtest/gtest.h>

namespace {

// Five rows are loaded, covering a quote inside a name, names differing only in case, and a
// literal containing AND. Prices include a null, and DefPrcID mixes null, empty and filled values.
void makeBrands(MemTable& t)
{
    t.loadFrom({{QStringLiteral("rowid"), FieldType::Integer, 0},
                {QStringLiteral("Brand"), FieldType::String, 50},
                {QStringLiteral("CarTypeName"), FieldType::String, 50},
                {QStringLiteral("Price"), FieldType::Currency, 0},
                {QStringLiteral("DefPrcID"), FieldType::String, 36}},
               {{1, QStringLiteral("张"), QStringLiteral("O'Neil GT"), QStringLiteral("10"), QVariant()},
                {2, QStringLiteral("李"), QStringLiteral("Civic"), QStringLiteral("20.5"), QStringLiteral("X")},
                {3, QStringLiteral("王"), QStringLiteral("O'Neil GT"), QStringLiteral("30"), QString()},
                {4, QStringLiteral("安"), QStringLiteral("Civic AND more"), QStringLiteral("40"), QStringLiteral("Y")},
                {5, QStringLiteral("赵"), QStringLiteral("civic"), QVariant(), QVariant()}});
}

// Walks the currently visible rows from the first and collects one field as text. This moves the
// cursor, so it ends on the last row.
QStringList column(MemTable& t, QStringView field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.fieldByName(field).asString();
    return out;
}

}  // namespace

// The parser accepts only conditions joined by AND, in either case, with the value either quoted
// or a number. A doubled quote inside a literal stands for one quote, and an empty text gives zero
// conditions.
TEST(MemTableFilterParser, ParsesTheFormsOfTheForms)
{
    struct Case {
        const char* name;
        QString text;
        int conditions;
    };
    const Case ok[] = {
        {"one number", QStringLiteral("CanPch=1"), 1},
        {"AND upper", QStringLiteral("IsEftv=1 AND InquiryID='A0000000-0000-4000-8000-000000000001'"), 2},
        {"and lower with range", QStringLiteral("rowid>=5 and rowid<=8"), 2},
        {"not equal empty", QStringLiteral("sele=1 and CanPch=1 and DefPrcID<>''"), 3},
        {"leading blank", QStringLiteral(" ConfigID='X'"), 1},
        {"doubled quote", QStringLiteral("CarTypeName='O''Neil GT'"), 1},
        {"AND inside quotes", QStringLiteral("CarTypeName='Civic AND more'"), 1},
        {"empty", QString(), 0},
    };
    for (const Case& c : ok) {
        QString error;
        const auto parsed = MemTable::parseFilter(c.text, &error);
        ASSERT_TRUE(parsed.has_value()) << c.name << ": " << error.toStdString();
        EXPECT_EQ(parsed->size(), c.conditions) << c.name;
    }
    // The parsed value is unescaped, so the doubled quote comes back as one.
    const auto quoted = MemTable::parseFilter(QStringLiteral("CarTypeName='O''Neil'"));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->at(0).value.toString(), QStringLiteral("O'Neil"));
    const auto range = MemTable::parseFilter(QStringLiteral("rowid>=5"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->at(0).op, MemTable::FilterOp::GreaterOrEqual);
    // A number without quotes is parsed as a number, so value.toLongLong() gives 5.
    EXPECT_EQ(range->at(0).value.toLongLong(), 5);

    // Text it cannot parse, including OR or anything left after the last condition, returns no
    // value and fills the error text.
    const Case bad[] = {
        {"unclosed quote", QStringLiteral("Brand='abc"), 0},
        {"no operator", QStringLiteral("Brand"), 0},
        {"dangling AND", QStringLiteral("a=1 AND"), 0},
        {"OR is not ours", QStringLiteral("a=1 OR b=2"), 0},
        {"injected tail", QStringLiteral("Brand='x' garbage"), 0},
    };
    for (const Case& c : bad) {
        QString error;
        EXPECT_FALSE(MemTable::parseFilter(c.text, &error).has_value()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(MemTableFilter, FiltersByTextNumbersAndQuotesSafely)
{
    MemTable t;
    makeBrands(t);
    t.setFiltered(true);

    struct Case {
        const char* name;
        QString filter;
        QStringList rowids;
    };
    // Expected rowids for each filter over the five rows of makeBrands.
    const Case cases[] = {
        {"range on numbers", QStringLiteral("rowid>=2 and rowid<=4"),
         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
        {"quoted value with a quote",
         QStringLiteral("CarTypeName=") + MemTable::quoteFilterValue(QStringLiteral("O'Neil GT")),
         {QStringLiteral("1"), QStringLiteral("3")}},
        {"case-sensitive text", QStringLiteral("CarTypeName='Civic'"), {QStringLiteral("2")}},
        {"AND inside the literal", QStringLiteral("CarTypeName='Civic AND more'"), {QStringLiteral("4")}},
        {"not empty: null counts as empty", QStringLiteral("DefPrcID<>''"), {QStringLiteral("2"), QStringLiteral("4")}},
        {"money compares by value", QStringLiteral("Price>20"), {QStringLiteral("2"), QStringLiteral("3"),
                                                                  QStringLiteral("4")}},
        {"null number matches no comparison", QStringLiteral("Price<=10"), {QStringLiteral("1")}},
        {"unknown field shows nothing", QStringLiteral("Nope=1"), {}},
        {"bad text shows nothing", QStringLiteral("rowid='1"), {}},
        {"empty filter shows all", QString(),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}},
    };
    for (const Case& c : cases) {
        t.setFilterText(c.filter);
        EXPECT_EQ(column(t, u"rowid"), c.rowids) << c.name;
    }

    t.setFilterText(QStringLiteral("rowid>=4"));
    EXPECT_EQ(t.recordCount(), 2);
    // Turning the filter off shows all five rows again and puts the cursor on row 1.
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.recNo(), 1);
}

// setFilterConditions gives the same conditions without building a text, so the value needs no
// quoting.
TEST(MemTableFilter, StructuredConditionsAndPostedRowsLeavingTheFilter)
{
    MemTable t;
    makeBrands(t);
    t.setFilterConditions({{QStringLiteral("CarTypeName"), MemTable::FilterOp::Equal, QStringLiteral("O'Neil GT")}});
    t.setFiltered(true);
    EXPECT_EQ(column(t, u"rowid"), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

    // A new row shows while being typed even if it does not match; after posting the filter decides.
    t.append();
    EXPECT_EQ(t.recordCount(), 3);
    t.fieldByName(u"CarTypeName").setAsString(QStringLiteral("Other"));
    // After the post the filter applies to the new row, and "Other" does not match, so the count
    // goes from 3 back to 2.
    t.post();
    EXPECT_EQ(t.recordCount(), 2);

    t.first();
    t.fieldByName(u"CarTypeName").setAsString(QStringLiteral("Changed"));
    t.post();
    // Editing rowid 1 so it no longer matches removes it from the view, and the cursor lands on
    // rowid 3.
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(u"rowid").asInteger(), 3);
}

TEST(MemTableSort, ChineseCollationOrdersByPinyin)
{
    MemTable t;
    makeBrands(t);
    t.setLocaleId(MemTable::ChineseLocaleId);
    // With the Chinese locale set, Brand sorts by pinyin order.
    t.sortOn(QStringLiteral("Brand"));
    // an, li, wang, zhang, zhao
    EXPECT_EQ(column(t, u"Brand"), (QStringList{QStringLiteral("安"), QStringLiteral("李"), QStringLiteral("王"),
                                                QStringLiteral("张"), QStringLiteral("赵")}));
    // The true flag sorts descending, so the last name in pinyin order comes first.
    t.sort({{QStringLiteral("Brand"), true}});
    EXPECT_EQ(column(t, u"Brand").first(), QStringLiteral("赵"));
}

TEST(MemTableSort, SortsMoneyByValueNullsFirstAndKeepsTiesStable)
{
    MemTable t;
    makeBrands(t);
    // A null price sorts before every value, which puts rowid 5 first.
    t.sortOn(QStringLiteral("Price"));
    EXPECT_EQ(column(t, u"rowid"), (QStringList{QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2"),
                                                QStringLiteral("3"), QStringLiteral("4")}));
    // Semicolons separate sort keys. Rows 1 and 3 share the name "O'Neil GT", so rowid DESC puts 3
    // first.
    t.sortOn(QStringLiteral("CarTypeName;rowid DESC"));
    const QStringList names = column(t, u"rowid");
    // Equal names keep the second key's order: 3 before 1.
    EXPECT_LT(names.indexOf(QStringLiteral("3")), names.indexOf(QStringLiteral("1")));
}

TEST(MemTableFilter, InsertCancelAndDeleteInsideAFilteredViewKeepTheCursorOnTheRightRow)
{
    MemTable t;
    makeBrands(t);
    // Under rowid>=2 the visible rows are 2, 3, 4 and 5, so rowid 4 is visible row 3.
    t.setFilterText(QStringLiteral("rowid>=2"));
    t.setFiltered(true);
    ASSERT_TRUE(t.locate(u"rowid", 4));
    EXPECT_EQ(t.recNo(), 3);

    // The new row takes row 3 of the view. The count of 5 includes it even though it has not been
    // posted.
    t.insert();  // before row 4
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_EQ(t.recordCount(), 5);
    t.cancel();
    EXPECT_EQ(t.fieldByName(u"rowid").asInteger(), 4);  // back on the row the new one stood before

    t.insert();
    t.fieldByName(u"rowid").setAsInteger(9);
    // Rowid 9 passes the filter and stays where it was inserted, before rowid 4.
    t.post();
    EXPECT_EQ(column(t, u"rowid"), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9"),
                                                QStringLiteral("4"), QStringLiteral("5")}));

    ASSERT_TRUE(t.locate(u"rowid", 9));
    // After the delete the cursor moves to the row that followed, rowid 4. Without the filter only
    // rows 1 to 5 are left.
    t.deleteRecord();
    EXPECT_EQ(t.fieldByName(u"rowid").asInteger(), 4);
    t.setFiltered(false);
    EXPECT_EQ(column(t, u"rowid"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                QStringLiteral("4"), QStringLiteral("5")}));
}

namespace {

// A detail table as a card list has it: rows of several parents, picked per parent by equality on the link.
void makeLines(MemTable& t)
{
    // Row 4 has a null link, which the tests treat as the parent with the empty key.
    t.loadFrom({{QStringLiteral("rowid"), FieldType::Integer, 0},
                {QStringLiteral("Link"), FieldType::String, 36},
                {QStringLiteral("Qty"), FieldType::Integer, 0}},
               {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 2}, {3, QStringLiteral("A"), 3},
                {4, QVariant(), 4}, {5, QStringLiteral("C"), 5}, {6, QStringLiteral("A"), 6}});
}

QStringList linkedRows(MemTable& t, const QString& link)
{
    // Replaces any earlier conditions with a single equality on Link, then switches filtering on.
    t.setFilterConditions({{QStringLiteral("Link"), MemTable::FilterOp::Equal, link}});
    t.setFiltered(true);
    return column(t, u"rowid");
}

// The same rows found the plain way: every row of the unfiltered table read.
QStringList scannedRows(MemTable& t, const QString& link)
{
    // Switches the filter off before the scan. A filter left on from linkedRows would otherwise
    // hide rows.
    t.setFiltered(false);
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        if (t.fieldByName(u"Link").asString() == link)
            out << t.fieldByName(u"rowid").asString();
    return out;
}

// Checks each parent twice, comparing the filtered result with a full scan. The empty link,
// matching the null row, and Z, matching nothing, are included.
void expectLinkedRowsRight(MemTable& t, const char* step)
{
    // Each parent twice over, as a list built again after scrolling asks for them.
    for (int round = 0; round < 2; ++round)
        for (const QString& link : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QString(),
                                   QStringLiteral("Z")}) {
            const QStringList expected = scannedRows(t, link);
            EXPECT_EQ(linkedRows(t, link), expected) << step << " link '" << link.toStdString() << "'";
        }
}

}  // namespace

TEST(MemTableFilter, PerParentRowsStayRightAcrossAppendDeleteEditSortAndReload)
{
    MemTable t;
    makeLines(t);
    expectLinkedRowsRight(t, "loaded");
    EXPECT_EQ(linkedRows(t, QStringLiteral("A")), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")}));
    EXPECT_EQ(linkedRows(t, QString()), QStringList{QStringLiteral("4")});

    // Another condition beside the link still holds.
    t.setFilterConditions({{QStringLiteral("Link"), MemTable::FilterOp::Equal, QStringLiteral("A")},
                           {QStringLiteral("Qty"), MemTable::FilterOp::Greater, 2}});
    EXPECT_EQ(column(t, u"rowid"), (QStringList{QStringLiteral("3"), QStringLiteral("6")}));

    t.setFiltered(false);
    t.appendRecord({7, QStringLiteral("B"), 7});
    expectLinkedRowsRight(t, "appended");
    EXPECT_EQ(linkedRows(t, QStringLiteral("B")), (QStringList{QStringLiteral("2"), QStringLiteral("7")}));

    // A row added while the list is filtered on its parent, then one inserted before the first row.
    linkedRows(t, QStringLiteral("C"));
    t.append();
    t.fieldByName(u"rowid").setAsInteger(8);
    t.fieldByName(u"Link").setAsString(QStringLiteral("C"));
    t.post();
    t.setFiltered(false);
    t.first();
    // The insert on the unfiltered first row places rowid 9 before rowid 1, so parent A then lists
    // 9, 1, 3, 6.
    t.insert();
    t.fieldByName(u"rowid").setAsInteger(9);
    t.fieldByName(u"Link").setAsString(QStringLiteral("A"));
    t.post();
    expectLinkedRowsRight(t, "appended and inserted");
    EXPECT_EQ(linkedRows(t, QStringLiteral("A")),
              (QStringList{QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")}));

    // Deleting a row moves every row after it.
    linkedRows(t, QStringLiteral("A"));
    t.locate(u"rowid", 1);
    t.deleteRecord();
    expectLinkedRowsRight(t, "deleted");
    // With rowid 1 deleted, every later row shifts down. C must still list 5 and 8.
    EXPECT_EQ(linkedRows(t, QStringLiteral("C")), (QStringList{QStringLiteral("5"), QStringLiteral("8")}));

    // A row moved to another parent; an edit of the link given up; an edit of another field.
    linkedRows(t, QStringLiteral("A"));
    t.locate(u"rowid", 3);
    // Moving rowid 3 from A to C must take it out of A's rows and add it to C's.
    t.fieldByName(u"Link").setAsString(QStringLiteral("C"));
    t.post();
    linkedRows(t, QStringLiteral("B"));
    t.first();
    t.fieldByName(u"Link").setAsString(QStringLiteral("Z"));
    // The link edit is cancelled, so the row stays with parent B and Z stays empty.
    t.cancel();
    // Writes a cell through setCell instead of the field and post path, so that write path is
    // checked too.
    t.setCell(0, 2, 70);
    expectLinkedRowsRight(t, "edited");
    EXPECT_EQ(linkedRows(t, QStringLiteral("C")), (QStringList{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("8")}));
    EXPECT_EQ(linkedRows(t, QStringLiteral("Z")), QStringList{});

    t.setFiltered(false);
    // The true flag sorts Qty descending, and each parent's rows follow the new order.
    t.sort({{QStringLiteral("Qty"), true}});
    expectLinkedRowsRight(t, "sorted");
    EXPECT_EQ(linkedRows(t, QStringLiteral("A")), (QStringList{QStringLiteral("6"), QStringLiteral("9")}));

    // Reloaded with other rows under the filter left on, then emptied and filled again.
    makeLines(t);
    EXPECT_EQ(t.recordCount(), 3);
    expectLinkedRowsRight(t, "reloaded");
    // emptyTable under a filter must leave every parent with no rows. After appending with the
    // filter off, A has only rowid 10.
    t.emptyTable();
    expectLinkedRowsRight(t, "emptied");
    t.setFiltered(false);
    t.appendRecord({10, QStringLiteral("A"), 1});
    expectLinkedRowsRight(t, "filled again");
    EXPECT_EQ(linkedRows(t, QStringLiteral("A")), QStringList{QStringLiteral("10")});
}
