// What the dashboard shows, from a row of figures and without a window: the deal-rate chart (slices and title),
// the greeting, the money and count texts, and a row that is missing, null or unreadable reading as zeros.

#include "dashboard/DashboardFigures.h"
#include "platform/core/MemTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace dashboard;

namespace {

struct ChartCase {
    const char* name;
    qint64 totalPri;
    qint64 totalPart;
    QString title;
    qint64 dealt;
    qint64 open;
};

class DealChartTest : public ::testing::TestWithParam<ChartCase> {};

}  // namespace

TEST_P(DealChartTest, SlicesAndTitle)
{
    const ChartCase& c = GetParam();
    const DealChart chart = dealChart(c.totalPri, c.totalPart);
    EXPECT_EQ(chart.title, c.title);
    EXPECT_EQ(chart.dealt, c.dealt);
    EXPECT_EQ(chart.open, c.open);
    // Both slices are checked for being non-negative as well as for exact values. This holds for
    // every row, including the negative and over-dealt inputs, where the slices are clamped rather
    // than passed through.
    EXPECT_GE(chart.dealt, 0);
    EXPECT_GE(chart.open, 0);
}

// The title rate is totalPart over totalPri, shown with two decimals: 3 of 12 gives 25.00% and 1
// of 3 gives 33.33%. Sometimes no rate is shown: when nothing is dealt, or either figure is zero
// or negative. The title is then a bare "0%" with no decimals, and the slices become 0 and 100
// rather than 0 and the quoted count. For example, 12 quoted and 0 dealt gives open 100, not 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealChartTest,
    ::testing::Values(ChartCase{"QuarterDealt", 12, 3, u"成交率 25.00%"_s, 3, 9},
                      ChartCase{"ThirdRoundsToTwoDecimals", 3, 1, u"成交率 33.33%"_s, 1, 2},
                      ChartCase{"AllDealt", 7, 7, u"成交率 100.00%"_s, 7, 0},
                      ChartCase{"NothingDealt", 12, 0, u"成交率 0%"_s, 0, 100},
                      ChartCase{"NothingQuoted", 0, 5, u"成交率 0%"_s, 0, 100},
                      ChartCase{"EmptyRow", 0, 0, u"成交率 0%"_s, 0, 100},
                      // More purchased than quoted would give a negative "未成交数" slice: shown as a full deal.
                      ChartCase{"MoreDealtThanQuoted", 5, 8, u"成交率 100.00%"_s, 5, 0},
                      ChartCase{"NegativeQuoted", -4, 2, u"成交率 0%"_s, 0, 100},
                      ChartCase{"NegativeDealt", 4, -2, u"成交率 0%"_s, 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The account name is compared against "keepr" without regard to case, so both spellings get the
// administrator text. A near name such as "keeper" is greeted by its display name like any other
// user.
TEST(DashboardTexts, GreetingNamesTheAdministratorAccountAsSuchAndOthersByName)
{
    EXPECT_EQ(greeting(u"keepr"_s, u"陈志明"_s), u"欢迎[管理员]用户登录"_s);
    EXPECT_EQ(greeting(u"KEEPR"_s, u"陈志明"_s), u"欢迎[管理员]用户登录"_s);
    EXPECT_EQ(greeting(u"lihua"_s, u"李华"_s), u"欢迎[李华]用户登录"_s);
    EXPECT_EQ(greeting(u"keeper"_s, u"王强"_s), u"欢迎[王强]用户登录"_s);
}

// Money::parse returns something that is dereferenced directly, which these inputs allow.
// moneyText always shows two decimals with no digit grouping, so 88888888 stays ungrouped. Half a
// cent rounds up (0.005 gives 0.01), the minus sign is kept, and a default-constructed Money reads
// as 0.00.
TEST(DashboardTexts, MoneyHasTwoDecimalsWithoutGroupingAndCountsGoWithTheirWords)
{
    EXPECT_EQ(moneyText(*Money::parse(u"1234.5"_s)), u"1234.50"_s);
    EXPECT_EQ(moneyText(*Money::parse(u"88888888"_s)), u"88888888.00"_s);
    EXPECT_EQ(moneyText(*Money::parse(u"0.005"_s)), u"0.01"_s);
    EXPECT_EQ(moneyText(Money()), u"0.00"_s);
    EXPECT_EQ(moneyText(*Money::parse(u"-20.1"_s)), u"-20.10"_s);
    EXPECT_EQ(carsAndParts(2, 5), u"2 辆车 5 项配件"_s);
}

TEST(DashboardTexts, EveryLabelComesFromItsField)
{
    // Every field gets its own distinct value, so a label that reads a neighbouring field would
    // show a wrong number. Money values must be wrapped in QVariant, while counts go in as plain
    // integers.
    const FigureRow row = FigureRow::fromValues({
        {u"TotalMoney"_s, QVariant::fromValue(*Money::parse(u"1234.5"_s))},
        {u"Balance"_s, QVariant::fromValue(*Money::parse(u"300"_s))},
        {u"InputCar"_s, 6},
        {u"InCarCom"_s, 4},
        {u"TotalPri"_s, 12},
        {u"TotalPart"_s, 3},
        {u"Car1"_s, 14},
        {u"Car2"_s, 38},
        {u"Car3"_s, 420},
        {u"TotalEnqCarNum"_s, 1},
        {u"TotalEnqCarComNum"_s, 3},
        {u"TotalPurCarNum"_s, 2},
        {u"TotalPurCarComNum"_s, 4},
        {u"TotalPurMoney"_s, QVariant::fromValue(*Money::parse(u"99.9"_s))},
        {u"TotalPrePurCarNum"_s, 7},
        {u"TotalPrePurCarComNum"_s, 11},
        {u"TotalPrePurMoney"_s, QVariant::fromValue(*Money::parse(u"1500"_s))},
        {u"TotalStockPurCarNum"_s, 3},
        {u"TotalStockPurCarComNum"_s, 5},
        {u"TotalStockPurMoney"_s, QVariant::fromValue(*Money::parse(u"640.25"_s))},
        {u"TotalDlvrPurCarNum"_s, 4},
        {u"TotalDlvrPurCarComNum"_s, 8},
        {u"TotalDlvrPurMoney"_s, QVariant::fromValue(*Money::parse(u"2200.4"_s))},
    });
    // The chart inside the texts comes from TotalPri 12 and TotalPart 3, the same inputs as the
    // QuarterDealt case above.
    const DashboardTexts t = dashboardTexts(row);
    EXPECT_EQ(t.lbTotalMoney, u"1234.50"_s);
    EXPECT_EQ(t.lbBalance, u"300.00"_s);
    EXPECT_EQ(t.lbInputCar, u"6"_s);
    EXPECT_EQ(t.lbInCar, u"4"_s);
    EXPECT_EQ(t.lbTotalPri, u"12"_s);
    EXPECT_EQ(t.lbTotalPart, u"3"_s);
    // The three car counts are joined only so that one assertion covers all three.
    EXPECT_EQ(t.lbCar1 + u'/' + t.lbCar2 + u'/' + t.lbCar3, u"14/38/420"_s);
    // lbl18 is built from the TotalEnq pair and lbl21 from the TotalPur pair. Both go through the
    // same cars-and-parts text.
    EXPECT_EQ(t.lbl18, u"1 辆车 3 项配件"_s);
    EXPECT_EQ(t.lbl21, u"2 辆车 4 项配件"_s);
    EXPECT_EQ(t.lbl20, u"99.90"_s);
    // The pre-purchase figures are split over three labels: cars, parts and money. The stock and
    // delivery trios below follow the same shape.
    EXPECT_EQ(QStringList({t.lbl11, t.lbl12, t.lbl15}), QStringList({u"7 辆车"_s, u"11 项配件"_s, u"1500.00"_s}));
    EXPECT_EQ(QStringList({t.lbl13, t.lbl14, t.lbl16}), QStringList({u"3 辆车"_s, u"5 项配件"_s, u"640.25"_s}));
    EXPECT_EQ(QStringList({t.lbl8, t.lbl9, t.lbl10}), QStringList({u"4 辆车"_s, u"8 项配件"_s, u"2200.40"_s}));
    EXPECT_EQ(t.chart.title, u"成交率 25.00%"_s);
    EXPECT_EQ(t.chart.dealt, 3);
    EXPECT_EQ(t.chart.open, 9);
}

TEST(DashboardTexts, MissingNullAndUnreadableValuesReadAsZero)
{
    // No row at all: a failed or empty load.
    MemTable empty;
    // The fields are declared but the record list is empty, so the table has columns and no row.
    empty.loadFrom({{u"TotalPri"_s, FieldType::Integer}, {u"TotalMoney"_s, FieldType::Currency}}, {});
    // A table with no record gives an empty FigureRow, and every lookup on it reads as zero.
    const FigureRow none = FigureRow::fromTable(empty);
    EXPECT_TRUE(none.isEmpty());
    const DashboardTexts zero = dashboardTexts(none);
    EXPECT_EQ(zero.lbTotalMoney, u"0.00"_s);
    EXPECT_EQ(zero.lbTotalPri, u"0"_s);
    EXPECT_EQ(zero.lbl18, u"0 辆车 0 项配件"_s);
    EXPECT_EQ(zero.lbl8, u"0 辆车"_s);
    EXPECT_EQ(zero.chart.title, u"成交率 0%"_s);
    EXPECT_EQ(zero.chart.open, 100);

    // A row with nulls, texts and a fraction.
    MemTable odd;
    // All four figure columns are strings, so counts and money must be read from text. "8" reads
    // as 8, "abc" as 0, and "2.6" as 3 (rounded, not cut off). "12,5" is not readable money and
    // gives a zero Money. Balance is a currency column holding a null QVariant.
    odd.loadFrom({{u"TotalPri"_s, FieldType::String, 20},
                  {u"TotalPart"_s, FieldType::String, 20},
                  {u"InputCar"_s, FieldType::String, 20},
                  {u"TotalMoney"_s, FieldType::String, 20},
                  {u"Balance"_s, FieldType::Currency}},
                 {{u"8"_s, u"abc"_s, u"2.6"_s, u"12,5"_s, QVariant()}});
    const FigureRow row = FigureRow::fromTable(odd);
    EXPECT_EQ(row.count(u"TotalPri"_s), 8);
    EXPECT_EQ(row.count(u"TotalPart"_s), 0);
    EXPECT_EQ(row.count(u"InputCar"_s), 3);
    // A field the table does not have reads as 0 rather than failing.
    EXPECT_EQ(row.count(u"NoSuchField"_s), 0);
    EXPECT_EQ(row.money(u"TotalMoney"_s), Money());
    EXPECT_EQ(row.money(u"Balance"_s), Money());
    const DashboardTexts t = dashboardTexts(row);
    // TotalPart reads as 0, so the chart falls back to "0%" even though TotalPri is 8.
    EXPECT_EQ(t.chart.title, u"成交率 0%"_s);
    EXPECT_EQ(t.lbBalance, u"0.00"_s);
}
