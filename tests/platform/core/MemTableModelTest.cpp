// The item model over a table: texts a user reads, raw values for sorting, edits, and following the table.

#include "platform/core/MemTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <gtest/gtest.h>

namespace {

// Builds three orders with five typed fields; the Currency amounts are given as text, and CG3
// leaves its date, flag and quantity as null QVariants so that empty cells can be checked.
void makeOrders(MemTable& t)
{
    t.loadFrom({{QStringLiteral("DocNum"), FieldType::String, 20},
                {QStringLiteral("OrderAmount"), FieldType::Currency, 0},
                {QStringLiteral("Credate"), FieldType::DateTime, 0},
                {QStringLiteral("IsPriority"), FieldType::Boolean, 0},
                {QStringLiteral("Qty"), FieldType::Float, 0}},
               {{QStringLiteral("CG1"), QStringLiteral("12345.5"), QDateTime(QDate(2026, 12, 12), QTime(9, 30)), true, 2.5},
                {QStringLiteral("CG2"), QStringLiteral("900"), QDateTime(QDate(2026, 1, 2), QTime(0, 0)), false, 1.0},
                {QStringLiteral("CG3"), QStringLiteral("1000.25"), QVariant(), QVariant(), QVariant()}});
}

}  // namespace

TEST(MemTableModel, ShowsPlainMoneyDatesAndChecksAndGivesRawValues)
{
    MemTable t;
    makeOrders(t);
    MemTableModel model(&t);
    // In Fatal mode the tester aborts the test on any structural inconsistency in the model,
    // including ones raised later by its signals.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("12345.5"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("900"));
    // A time other than midnight is shown with minutes, while row 1 at 00:00 shows only the date,
    // and the null date of row 2 shows as an empty string.
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("2026-12-12 09:30"));
    EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("2026-01-02"));
    EXPECT_EQ(model.index(2, 2).data().toString(), QString());
    EXPECT_EQ(model.index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.index(0, 4).data().toString(), QStringLiteral("2.5"));
    // Money keeps four places, so 12345.5 is 123455000 units; CellValueRole gives the Money itself
    // and RawValueRole a double a proxy can compare.
    EXPECT_EQ(model.index(0, 1).data(MemTableModel::CellValueRole).value<Money>(), Money::fromUnits(123455000));
    EXPECT_EQ(model.index(0, 1).data(MemTableModel::RawValueRole).toDouble(), 12345.5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("OrderAmount"));

    // Before this call the display trims trailing zeros ("900"); with two decimals set, every
    // amount is padded, so 900 shows as "900.00".
    model.setMoneyDecimals(2);
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("900.00"));

    // Sorting by the raw role orders amounts by value, not by their text ("900" < "1000.25" < "12345.5").
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Sorted by display text, "1000.25" would come before "900"; the raw doubles put 900 first.
    proxy.setSortRole(MemTableModel::RawValueRole);
    proxy.sort(1);
    EXPECT_EQ(proxy.index(0, 0).data().toString(), QStringLiteral("CG2"));
    EXPECT_EQ(proxy.index(1, 0).data().toString(), QStringLiteral("CG3"));
    EXPECT_EQ(proxy.index(2, 0).data().toString(), QStringLiteral("CG1"));
}

TEST(MemTableModel, ChosenColumnsCaptionsAndEditsWriteTheTable)
{
    MemTable t;
    makeOrders(t);
    MemTableModel model(&t);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Field names match without regard to case ("docnum" finds DocNum), and the columns follow the
    // given order, so column 1 is OrderAmount and column 2 is IsPriority.
    model.setColumns({QStringLiteral("docnum"), QStringLiteral("OrderAmount"), QStringLiteral("IsPriority")});
    model.setHeaderCaption(QStringLiteral("DocNum"), QStringLiteral("单号"));
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("单号"));

    // Columns start read-only: the flags lack ItemIsEditable and setData refuses the edit.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("1")));
    model.setColumnEditable(QStringLiteral("OrderAmount"), true);
    model.setColumnEditable(QStringLiteral("IsPriority"), true);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    // An editable Boolean column is offered as a check box rather than as editable text.
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Model row 2 becomes table record 3, so recNo counts from one; the edit is posted and the
    // table is back in Browse, with "77.70" stored as 77.7.
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("77.70")));
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(t.recNo(), 3);  // the edit moved the shared cursor there
    EXPECT_EQ(t.state(), MemTable::State::Browse);
    EXPECT_EQ(t.fieldByName(u"OrderAmount").asString(), QStringLiteral("77.7"));
    // Text that does not parse as money is refused and the cell keeps its value.
    EXPECT_FALSE(model.setData(model.index(2, 1), QStringLiteral("not money")));
    EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("77.7"));
    // A CheckStateRole write stores the Boolean; t.value takes a zero-based row here.
    EXPECT_TRUE(model.setData(model.index(1, 2), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(t.value(1, u"IsPriority").toBool());
}

TEST(MemTableModel, FollowsTheTableAndSharesItsCursor)
{
    MemTable t;
    makeOrders(t);
    MemTableModel a(&t);
    // Both models read the same table and therefore the same cursor.
    MemTableModel b(&t);
    QAbstractItemModelTester testerA(&a, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy currentB(&b, &MemTableModel::currentRowChanged);

    // Moving the current row through a moves the table's cursor, so b reports row 2 and emits
    // currentRowChanged with it.
    a.setCurrentRow(2);
    EXPECT_EQ(b.currentRow(), 2);
    ASSERT_FALSE(currentB.isEmpty());
    EXPECT_EQ(currentB.last().at(0).toInt(), 2);

    t.appendRecord({QStringLiteral("CG4")});
    EXPECT_EQ(a.rowCount(), 4);
    // The filter text and the switch are separate steps; only once filtering is on does the model
    // show just the CG4 row.
    t.setFilterText(QStringLiteral("DocNum='CG4'"));
    t.setFiltered(true);
    EXPECT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.index(0, 0).data().toString(), QStringLiteral("CG4"));

    // While controls are disabled the model keeps what it announced; one refresh brings it up to date.
    t.disableControls();
    t.setFiltered(false);
    t.emptyTable();
    EXPECT_EQ(a.rowCount(), 1);
    // The model still claims the one row it announced, but that row now reads empty because the
    // table behind it is empty.
    EXPECT_EQ(a.index(0, 0).data().toString(), QString());
    t.enableControls();
    EXPECT_EQ(a.rowCount(), 0);

    // Loading a new structure changes the column count as well as the rows.
    t.loadFrom({{QStringLiteral("Only"), FieldType::Integer, 0}}, {{1}, {2}});
    EXPECT_EQ(a.columnCount(), 1);
    EXPECT_EQ(a.rowCount(), 2);
    t.close();
    EXPECT_EQ(a.rowCount(), 0);
}
