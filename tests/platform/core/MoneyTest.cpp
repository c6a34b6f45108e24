// Money: parsing and printing without the locale, the wire's four places, and the rounding rules.

#include "platform/core/Money.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>

namespace {

// Switches the program's default locale (and LC_NUMERIC) to German, whose decimal point is a comma and whose
// grouping is a point, for one test.
class GermanLocale {
public:
    // The current default is kept so that the destructor can restore it; LC_NUMERIC is reset to
    // "C" instead.
    GermanLocale() : m_saved(QLocale())
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // std::setlocale returns null when the locale is not installed; the test only asserts on
        // the Qt side of the switch.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~GermanLocale()
    {
        QLocale::setDefault(m_saved);
        std::setlocale(LC_NUMERIC, "C");
    }

private:
    QLocale m_saved;
};

// A case with no units must be refused by Money::parse.
struct ParseCase {
    const char* name;
    QString text;
    std::optional<std::int64_t> units;
};

// A unit is a ten-thousandth, so "12.3" is 123000 and "1.00005" is 10000.5 units, rounded away
// from zero to 10001. The int64 limit 9223372036854775807 units is 922337203685477.5807, so both
// one unit more and the whole amount 922337203685479 are refused.
const ParseCase kParseCases[] = {
    {"whole", QStringLiteral("12"), 120000},
    {"decimals", QStringLiteral("12.3"), 123000},
    {"negative below one", QStringLiteral("-0.5"), -5000},
    {"plus sign", QStringLiteral("+3"), 30000},
    {"leading point", QStringLiteral(".5"), 5000},
    {"trailing point", QStringLiteral("5."), 50000},
    {"blanks around", QStringLiteral("  7.25 "), 72500},
    {"four places", QStringLiteral("12.3400"), 123400},
    {"fifth place rounds up", QStringLiteral("1.00005"), 10001},
    {"fifth place rounds away from zero", QStringLiteral("-1.00005"), -10001},
    {"fifth place below half", QStringLiteral("1.000049"), 10000},
    {"exponent refused", QStringLiteral("1e2"), std::nullopt},
    {"grouping refused", QStringLiteral("1,000"), std::nullopt},
    {"comma decimal refused", QStringLiteral("12,5"), std::nullopt},
    {"currency symbol refused", QStringLiteral("¥12"), std::nullopt},
    {"garbage refused", QStringLiteral("abc"), std::nullopt},
    {"empty refused", QString(), std::nullopt},
    {"lone sign refused", QStringLiteral("-"), std::nullopt},
    {"lone point refused", QStringLiteral("."), std::nullopt},
    {"two points refused", QStringLiteral("1.2.3"), std::nullopt},
    {"inner blank refused", QStringLiteral("1 000"), std::nullopt},
    {"out of range refused", QStringLiteral("99999999999999999999"), std::nullopt},
    {"largest whole amount", QStringLiteral("922337203685477"), 9223372036854770000LL},
    {"largest amount", QStringLiteral("922337203685477.5807"), 9223372036854775807LL},
    {"one unit past the largest refused", QStringLiteral("922337203685477.5808"), std::nullopt},
    {"last whole digit past the limit refused", QStringLiteral("922337203685479"), std::nullopt},
    {"last whole digit past the limit refused negative", QStringLiteral("-922337203685479"), std::nullopt},
};

void expectParseTable()
{
    for (const ParseCase& c : kParseCases) {
        const auto m = Money::parse(c.text);
        // ASSERT ends the loop at the first case whose success or refusal is wrong, and c.name
        // tells which case it was.
        ASSERT_EQ(m.has_value(), c.units.has_value()) << c.name;
        if (m) {
            EXPECT_EQ(m->units(), *c.units) << c.name;
        }
    }
}

void expectFormatTable()
{
    // 123455000 units divided by 10000 is 12345.5.
    const Money m = Money::fromUnits(123455000);  // 12345.5
    EXPECT_EQ(m.toString(), QStringLiteral("12345.5"));
    EXPECT_EQ(m.toFixed(2), QStringLiteral("12345.50"));
    // Wire text always has four places, while toString trims zeros and toFixed pads to the places
    // asked for.
    EXPECT_EQ(m.toWireText(), QStringLiteral("12345.5000"));
    EXPECT_EQ(Money().toString(), QStringLiteral("0"));
    EXPECT_EQ(Money().toFixed(2), QStringLiteral("0.00"));
    EXPECT_EQ(Money::fromUnits(-2500).toString(), QStringLiteral("-0.25"));
    EXPECT_EQ(Money::fromUnits(-2500).toWireText(), QStringLiteral("-0.2500"));
    EXPECT_EQ(Money::fromUnits(30000).toString(), QStringLiteral("3"));
    // 12345 units is 1.2345, and the remaining 45 is below half of a hundredth, so it rounds down;
    // 12350 units is 1.235, which rounds up to 1.24.
    EXPECT_EQ(Money::fromUnits(12345).toFixed(2), QStringLiteral("1.23"));
    EXPECT_EQ(Money::fromUnits(12350).toFixed(2), QStringLiteral("1.24"));    // half away from zero
    EXPECT_EQ(Money::fromUnits(-12350).toFixed(2), QStringLiteral("-1.24"));
    // -40 units is -0.004; it rounds to zero and is printed without a sign.
    EXPECT_EQ(Money::fromUnits(-40).toFixed(2), QStringLiteral("0.00"));     // no "-0.00"
    EXPECT_EQ(Money::fromUnits(123400).toWireText(), QStringLiteral("12.3400"));
    EXPECT_EQ(Money::fromUnits(1234567890123LL).toString(), QStringLiteral("123456789.0123"));
}

}  // namespace

TEST(Money, ParsesTextWithoutTheLocale)
{
    expectParseTable();
    bool ok = true;
    // With an ok pointer, a failed parse returns a zero Money and clears ok.
    EXPECT_EQ(Money::parse(u"garbage", &ok), Money());
    EXPECT_FALSE(ok);
    EXPECT_EQ(Money::parse(u"2.5", &ok), Money::fromUnits(25000));
    EXPECT_TRUE(ok);
}

TEST(Money, FormatsPlainFixedAndWireTexts)
{
    expectFormatTable();
}

TEST(Money, IgnoresAGermanDefaultLocaleAndLcNumeric)
{
    GermanLocale german;
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    expectParseTable();
    expectFormatTable();
    // fromDouble returns an optional, and printing still uses a point under the German locale.
    EXPECT_EQ(Money::fromDouble(12345.5)->toString(), QStringLiteral("12345.5"));
}

TEST(Money, ArithmeticIsExactAndRoundsHalfAwayFromZero)
{
    const Money price = *Money::parse(u"19.99");
    EXPECT_EQ((price * 3).toString(), QStringLiteral("59.97"));
    EXPECT_EQ((price + *Money::parse(u"0.01")).toString(), QStringLiteral("20"));
    EXPECT_EQ((price - price).isZero(), true);
    // 0.1 + 0.2 is 0.3 here, unlike with doubles.
    EXPECT_EQ(*Money::parse(u"0.1") + *Money::parse(u"0.2"), *Money::parse(u"0.3"));
    EXPECT_EQ(price.multipliedBy(1.5).toWireText(), QStringLiteral("29.9850"));
    // One unit times 0.5 is half a unit, which rounds away from zero to 1 (or -1 for a negative
    // amount); 3 units times 0.1 is 0.3 of a unit, which rounds to 0.
    EXPECT_EQ(Money::fromUnits(1).multipliedBy(0.5).units(), 1);    // 0.00005 -> 0.0001
    EXPECT_EQ(Money::fromUnits(-1).multipliedBy(0.5).units(), -1);
    EXPECT_EQ(Money::fromUnits(3).multipliedBy(0.1).units(), 0);    // 0.00003 -> 0
    EXPECT_EQ(Money::fromInteger(3).multipliedBy(0.1), *Money::parse(u"0.3"));
    // The product 1000000500000 comes out exact at this size.
    EXPECT_EQ(Money::fromInteger(1000000).multipliedBy(1000000.5).toString(), QStringLiteral("1000000500000"));
    EXPECT_EQ(Money::fromDouble(0.00005)->units(), 1);
    // The double nearest 2.675 lies a little below it, but it becomes 26750 units first, and
    // toFixed then rounds that half away from zero.
    EXPECT_EQ(Money::fromDouble(2.675)->toFixed(2), QStringLiteral("2.68"));  // 26750 units, then half away
    EXPECT_FALSE(Money::fromDouble(std::numeric_limits<double>::infinity()));
    // Infinity, and 1e300 (far beyond the int64 range of units), both give an empty optional.
    EXPECT_FALSE(Money::fromDouble(1e300));
    EXPECT_LT(Money::fromUnits(-1), Money());
    // 126000 units is 12.6, which rounds to 13 at zero places.
    EXPECT_EQ(Money::fromUnits(126000).rounded(0).toString(), QStringLiteral("13"));
}

TEST(Money, TravelsInAVariant)
{
    // Comparing the variants follows the Money values inside them: 5 units equals 5 units but not
    // 6.
    const QVariant v = QVariant::fromValue(Money::fromUnits(5));
    EXPECT_EQ(v.value<Money>(), Money::fromUnits(5));
    EXPECT_TRUE(v == QVariant::fromValue(Money::fromUnits(5)));
    EXPECT_FALSE(v == QVariant::fromValue(Money::fromUnits(6)));
}
