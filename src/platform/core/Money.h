#pragma once
// Amounts of money as fixed-point numbers with four decimals (an int64 of ten-thousandths).
//
// Every text conversion here is our own and never goes through QLocale or the C library, so amounts read and
// print the same whatever the system's or the program's locale says: a point as decimal separator, no currency
// symbol, no digit grouping.

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr std::int64_t Scale = 10000;  // four decimals

    constexpr Money() = default;

    // Exact constructors.
    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromInteger(std::int64_t whole) { return Money(whole * Scale); }
    // Rounds half away from zero to four decimals (1.00005 -> 1.0001, -1.00005 -> -1.0001). Not finite or
    // out of range gives nullopt.
    static std::optional<Money> fromDouble(double value);

    // Parses "12", "12.3", "-0.5", "+3", ".5", "5." (blanks around are ignored). More than four decimals are
    // rounded half away from zero. Refused (nullopt): empty text, grouping ("1,000"), a comma as decimal point,
    // exponents ("1e2"), currency symbols, several points or signs, anything else, and values beyond the range.
    static std::optional<Money> parse(QStringView text);
    // Same, with an ok flag; gives zero when refused.
    static Money parse(QStringView text, bool* ok);

    // The wire form: a decimal text with exactly four places ("12.3400", "-0.5000"). fromWireText accepts what
    // parse accepts, so an older peer sending fewer places still reads.
    QString toWireText() const;
    static std::optional<Money> fromWireText(QStringView text) { return parse(text); }

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Scale); }
    constexpr bool isZero() const { return m_units == 0; }

    // Plain text: no grouping, no trailing zeros, no trailing point ("12345.5", "-0.25", "3", "0").
    QString toString() const;
    // Fixed decimals (0..4), rounded half away from zero: toFixed(2) gives "12345.50"; the "0.00" format of sums.
    QString toFixed(int decimals) const;
    // Rounded half away from zero to the given number of decimals (0..4).
    Money rounded(int decimals) const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    Money& operator+=(Money o) { m_units += o.m_units; return *this; }
    Money& operator-=(Money o) { m_units -= o.m_units; return *this; }
    // Price times a whole quantity: exact.
    constexpr Money operator*(std::int64_t quantity) const { return Money(m_units * quantity); }
    // Price times a fractional quantity (weights, lengths): the exact product rounded half away from zero to
    // four decimals. The quantity counts to six decimals, so 0.1 is 0.1 and not 0.1000000000000000055.
    Money multipliedBy(double quantity) const;

    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool operator==(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
