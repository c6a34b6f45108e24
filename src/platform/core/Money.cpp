#include "platform/core/Money.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();

// Divides by 10^places, rounding half away from zero.
std::int64_t divRound(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t q = value / divisor;
    const std::int64_t r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

QString digitsText(std::int64_t units, int decimals)
{
    // units is scaled by 10^decimals here.
    const bool negative = units < 0;
    // Work with unsigned to cover INT64_MIN.
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    const std::uint64_t scale = std::uint64_t(pow10(decimals));
    const std::uint64_t whole = magnitude / scale;
    const std::uint64_t frac = magnitude % scale;
    QString text = QString::number(whole);
    if (decimals > 0) {
        QString f = QString::number(frac);
        while (f.size() < decimals)
            f.prepend(QLatin1Char('0'));
        text += QLatin1Char('.') + f;
    }
    if (negative && magnitude != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

}  // namespace

std::optional<Money> Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double scaled = std::round(value * double(Scale));  // std::round: half away from zero
    if (scaled >= 9.2e18 || scaled <= -9.2e18)
        return std::nullopt;
    return Money(std::int64_t(scaled));
}

std::optional<Money> Money::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        if (whole > (kMaxUnits / Scale) / 10)
            return std::nullopt;
        whole = whole * 10 + (t[i].unicode() - u'0');
        ++wholeDigits;
    }
    // Up to four decimals are exact; one more decides the rounding; the rest only matter for "exactly half",
    // which cannot happen once a fifth digit exists beyond it, so they are checked for being digits only.
    std::int64_t frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            const int digit = t[i].unicode() - u'0';
            if (fracDigits < 4) {
                frac = frac * 10 + digit;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = digit;
            }
            // further digits: beyond the rounding digit, no influence on half-away-from-zero rounding
        }
        if (wholeDigits == 0 && fracDigits == 0)
            return std::nullopt;
    } else if (wholeDigits == 0) {
        return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    // The digit loop only keeps the whole part below ten times the limit; the last digit may still overflow.
    if (whole > (kMaxUnits - frac) / Scale)
        return std::nullopt;
    std::int64_t units = whole * Scale + frac;
    if (roundDigit >= 5) {
        if (units == kMaxUnits)
            return std::nullopt;
        ++units;
    }
    return Money(negative ? -units : units);
}

Money Money::parse(QStringView text, bool* ok)
{
    const auto m = parse(text);
    if (ok)
        *ok = m.has_value();
    return m.value_or(Money());
}

QString Money::toWireText() const
{
    return digitsText(m_units, 4);
}

QString Money::toString() const
{
    QString text = digitsText(m_units, 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const std::int64_t step = pow10(4 - decimals);
    return Money(divRound(m_units, step) * step);
}

QString Money::toFixed(int decimals) const
{
    if (decimals > 4)
        decimals = 4;
    if (decimals < 0)
        decimals = 0;
    const std::int64_t step = pow10(4 - decimals);
    return digitsText(divRound(m_units, step), decimals);
}

Money Money::multipliedBy(double quantity) const
{
    // Take the quantity with six decimals (every quantity a form types fits), as an integer of millionths, and
    // multiply exactly in 128 bits: price units × quantity millionths, scaled back with half-away-from-zero
    // rounding. So 0.1 counts as 0.1 and not as 0.1000000000000000055.
    if (!std::isfinite(quantity) || std::fabs(quantity) >= 1e12) {
        // Beyond any real quantity: the double product is as good as anything.
        return fromDouble(toDouble() * quantity).value_or(Money());
    }
    const __int128 millionths = (__int128)std::llround(quantity * 1e6);
    const __int128 product = (__int128)m_units * millionths;
    const __int128 divisor = 1000000;
    __int128 q = product / divisor;
    const __int128 r = product % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += product < 0 ? -1 : 1;
    if (q > (__int128)kMaxUnits || q < -(__int128)kMaxUnits)
        return fromDouble(toDouble() * quantity).value_or(Money());
    return Money(std::int64_t(q));
}
