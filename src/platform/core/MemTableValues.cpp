/*
 * Converts loosely typed values into the table's field types and back. The `integerOf`, `floatOf`,
 * `moneyOf`, `boolOf` and `parseDateTimeText` helpers each return an empty result when a value
 * cannot be represented, rather than guessing. `toCellValue` uses them to turn any incoming value
 * into the stored form for a field type, while `textOf` renders stored values for display.
 * `MemField` is a handle made of a table pointer and a column index; its accessors read the
 * table's current row and fall back to zero, false or empty when the cell is null or cannot be
 * converted.
 */
#include "platform/core/MemTable_p.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------------------------------------------
// Field types and values


namespace memtable_detail {



bool isNullCell(const QVariant& v)
{
    // An invalid variant (no value at all) and a null-typed variant both count as an empty cell.
    return !v.isValid() || v.isNull();
}

// Date-times typed as text: ISO with or without the T and milliseconds, or a date alone.
QDateTime parseDateTimeText(const QString& text)
{
    const QString t = text.trimmed();
    // The first format that matches the whole text wins, and `fromString` needs every character to
    // match, so the forms with milliseconds are listed before the shorter ones.
    static const char* const formats[] = {
        "yyyy-MM-dd'T'HH:mm:ss.zzz", "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
        "yyyy-MM-dd HH:mm",        "yyyy/M/d H:mm:ss",    "yyyy/M/d H:mm",          "yyyy/M/d",
    };
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    // A date with no time becomes the start of that day.
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return d.startOfDay();
    return {};
}

std::optional<qint64> integerOf(const QVariant& v)
{
    // Booleans count as 1 or 0. Doubles are rounded half away from zero through `llround` (2.5 to
    // 3, -2.5 to -3), and non-finite values or values beyond about ±9.2e18 are refused because
    // they do not fit in qint64.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return v.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // Unsigned values above the qint64 maximum are refused instead of wrapping to a negative
        // number.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            return std::nullopt;
        return qint64(std::llround(d));
    }
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Money>()) {
        const Money m = v.value<Money>();
        // Adding half a unit before the truncating division rounds half away from zero, so an
        // amount of 1.5 gives 2 and -1.5 gives -2.
        return (m.units() >= 0 ? m.units() + Money::Scale / 2 : m.units() - Money::Scale / 2) / Money::Scale;
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed();
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        // Text that is not a plain integer is tried as an amount next, so "12.5" becomes 13
        // through the Money branch above.
        if (const auto m = Money::parse(t))
            return integerOf(QVariant::fromValue(*m));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> floatOf(const QVariant& v)
{
    // Money is a custom type, so it is checked before the switch on built-in type ids.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // C form only: the system locale never decides how a number reads.
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Bool falls into the integer branch, so true becomes an amount of 1. Doubles go through
// `fromDouble`, which refuses non-finite or out-of-range values.
std::optional<Money> moneyOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return Money::fromInteger(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(v.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Money::parse(v.toString());
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        // The words are matched after trimming and lowercasing, so " YES " is true. Any other word
        // is refused, not read as false.
        const QString t = v.toString().trimmed().toLower();
        if (t == u"true" || t == u"t" || t == u"yes" || t == u"y" || t == u"1")
            return true;
        if (t == u"false" || t == u"f" || t == u"no" || t == u"n" || t == u"0")
            return false;
        return std::nullopt;
    }
    // Other types count as true when their integer value is nonzero, after rounding, so 0.4 is
    // false and 0.5 is true.
    if (const auto n = integerOf(v))
        return *n != 0;
    return std::nullopt;
}

QString floatText(double d)
{
    // Shortest text that reads back as the same number, C form.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString dateTimeText(const QDateTime& dt)
{
    // Seconds only, so displayed text drops the milliseconds that the stream format keeps.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString textOf(const QVariant& v)
{
    // Null cells render as an empty string. Bools render as "True" or "False", and byte arrays are
    // decoded as UTF-8.
    if (isNullCell(v))
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(v.toDouble());
    case QMetaType::QDateTime:
        return dateTimeText(v.toDateTime());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Text fields treat null and "" alike when deciding whether a row changed: a user who clears a remark that
// never had one has changed nothing.
bool cellsEqual(FieldType type, const QVariant& a, const QVariant& b)
{
    const bool an = isNullCell(a), bn = isNullCell(b);
    // For text and blob fields, null and empty are equal. For every other type, null equals only
    // null. When both cells hold values, the variants' own equality decides.
    if (isTextFieldType(type) || type == FieldType::Blob) {
        if (an || bn) {
            const bool aEmpty = an || (type == FieldType::Blob ? a.toByteArray().isEmpty() : a.toString().isEmpty());
            const bool bEmpty = bn || (type == FieldType::Blob ? b.toByteArray().isEmpty() : b.toString().isEmpty());
            return aEmpty && bEmpty;
        }
    } else if (an || bn) {
        return an && bn;
    }
    return a == b;
}

bool textEquals(const QString& a, const QString& b, bool caseInsensitive, bool partial)
{
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // With `partial`, `b` only has to be a prefix of `a`, so "abcd" matches "ab", but "ab" does
    // not match "abcd".
    return partial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
}

}  // namespace memtable_detail

using namespace memtable_detail;


// Returns an empty variant for a null cell and no result when the value cannot be converted, so
// callers can tell a deliberate null from a refusal.
std::optional<QVariant> toCellValue(FieldType type, const QVariant& value)
{
    if (isNullCell(value))
        return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    // Blank text sent to a non-text, non-blob field becomes null, so clearing a number in a form
    // stores null instead of being refused.
    if (isText && !isTextFieldType(type) && type != FieldType::Blob && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        if (isText)
            return value;
        // Non-text values are stored in text fields as their display text from `textOf`.
        return QVariant(textOf(value));
    case FieldType::Integer: {
        const auto n = integerOf(value);
        // Out-of-range integers are refused, not clamped, so 3000000000 gives no result for an
        // Integer field.
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
            return std::nullopt;
        return QVariant(int(*n));
    }
    case FieldType::LargeInt: {
        const auto n = integerOf(value);
        if (!n)
            return std::nullopt;
        return QVariant(qlonglong(*n));
    }
    case FieldType::Float: {
        const auto d = floatOf(value);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    case FieldType::Currency: {
        const auto m = moneyOf(value);
        if (!m)
            return std::nullopt;
        return QVariant::fromValue(*m);
    }
    case FieldType::Boolean: {
        const auto b = boolOf(value);
        if (!b)
            return std::nullopt;
        return QVariant(*b);
    }
    case FieldType::DateTime: {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? std::optional<QVariant>(value) : std::nullopt;
        if (value.typeId() == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay());
        if (isText || value.typeId() == QMetaType::QByteArray) {
            const QDateTime dt = parseDateTimeText(value.toString());
            if (!dt.isValid())
                return std::nullopt;
            return QVariant(dt);
        }
        return std::nullopt;
    }
    case FieldType::Blob:
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        // Text put into a blob field is stored as its UTF-8 bytes.
        if (isText)
            return QVariant(value.toString().toUtf8());
        return std::nullopt;
    }
    // Reached only for a type value outside the enumerators handled above.
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------------
// MemField

bool MemField::isValid() const
{
    // The handle stays valid only while its index is below the table's current field count. Once
    // it is out of range, every accessor returns its default and `setValue` returns false.
    return m_table && m_index >= 0 && m_index < m_table->fieldCount();
}

QString MemField::name() const
{
    return isValid() ? m_table->m_fields[m_index].name : QString();
}

FieldType MemField::type() const
{
    return isValid() ? m_table->m_fields[m_index].type : FieldType::String;
}

int MemField::size() const
{
    return isValid() ? m_table->m_fields[m_index].size : 0;
}

QVariant MemField::value() const
{
    // Reads the cell of the table's current row, so the same handle yields a different value after
    // the table moves to another row.
    return isValid() ? m_table->cell(m_table->m_current, m_index) : QVariant();
}

bool MemField::isNull() const
{
    return isNullCell(value());
}

QString MemField::asString() const
{
    return textOf(value());
}

int MemField::asInteger() const
{
    const qint64 n = asLargeInt();
    // Large values are clamped into int range instead of wrapped, so 5000000000 gives 2147483647.
    return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 MemField::asLargeInt() const
{
    const QVariant v = value();
    if (isNullCell(v))
        return 0;
    // A value that cannot be read as an integer gives 0, the same result as a null cell.
    return integerOf(v).value_or(0);
}

double MemField::asFloat() const
{
    const QVariant v = value();
    if (isNullCell(v))
        return 0.0;
    return floatOf(v).value_or(0.0);
}

Money MemField::asCurrency() const
{
    const QVariant v = value();
    if (isNullCell(v))
        return Money();
    return moneyOf(v).value_or(Money());
}

bool MemField::asBoolean() const
{
    const QVariant v = value();
    if (isNullCell(v))
        return false;
    return boolOf(v).value_or(false);
}

QDateTime MemField::asDateTime() const
{
    const QVariant v = value();
    // A null cell matches none of the type checks and falls through to an invalid QDateTime. Text
    // is read with the same formats as `toCellValue`.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString)
        return parseDateTimeText(v.toString());
    return {};
}

QByteArray MemField::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // Anything other than a byte array is returned as the UTF-8 bytes of its display text.
    return asString().toUtf8();
}

bool MemField::setValue(const QVariant& value) const
{
    if (!isValid())
        return false;
    // Passes this field's index to the table's own `setValue` and returns its result.
    return m_table->setValue(m_index, value);
}

