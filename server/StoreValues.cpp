// The values of the stored rows: what a call's value is in SQL and back, amounts, times and ids.

#include "server/Store.h"

#include <QDateTime>
#include <QUuid>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace server {

// Wall-clock milliseconds since the epoch; the schema's next statistics refresh is timed by adding
// kStatisticsEveryMs to it.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}
QVariant toSqlValue(const rpc::Value& v, FieldType type)
{
    // A null value becomes a string-typed null whatever the field's type, so the bind still
    // carries a type.
    if (v.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return qlonglong(v.toInteger());
    case FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    case FieldType::Float:
        return v.toDouble();
    // A value that cannot be read as money is stored as a null integer instead of failing the
    // call.
    case FieldType::Currency: {
        const std::optional<Money> m = moneyFromValue(v);
        return m ? moneyToSql(*m) : QVariant(QMetaType::fromType<qlonglong>());
    }
    case FieldType::DateTime:
        // Text that is not a date time is stored as sent.
        return v.isDateTime() ? rpc::dateTimeToWire(v.dateTime()) : v.toText();
    case FieldType::Blob:
        // Text sent for a blob is stored as its UTF-8 bytes.
        return v.isBytes() ? v.bytes() : v.toText().toUtf8();
    default:
        return v.toText();
    }
}

rpc::Value fromSqlValue(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return rpc::Value();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        return rpc::Value(v.toString());
    case FieldType::Integer:
    case FieldType::LargeInt:
        return rpc::Value(qint64(v.toLongLong()));
    case FieldType::Boolean:
        // Both forms count as true: a nonzero integer, or the text "true" in any case (for "TRUE",
        // toLongLong gives 0 but the comparison matches).
        return rpc::Value(v.toLongLong() != 0 || v.toString().compare(u"true", Qt::CaseInsensitive) == 0);
    case FieldType::Float:
        return rpc::Value(v.toDouble());
    case FieldType::Currency: {
        const std::optional<Money> m = moneyFromSql(v);
        return m ? rpc::Value(*m) : rpc::Value();
    }
    case FieldType::DateTime: {
        const QString s = v.toString();
        // Stored as the wire writes it, and read here only to be written again: the offset of its period is enough.
        if (auto dt = rpc::fixedOffsetDateTimeFromWire(s))
            return rpc::Value(*dt);
        // Fallbacks: ISO with milliseconds, then the space-separated form, both read as local
        // time; anything else comes back null.
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            return rpc::Value();
        dt.setTimeSpec(Qt::LocalTime);
        return rpc::Value(dt);
    }
    case FieldType::Blob:
        return rpc::Value(v.toByteArray());
    }
    // A field type with no case above reads as null.
    return rpc::Value();
}

std::optional<Money> moneyFromValue(const rpc::Value& v)
{
    if (v.isCurrency())
        return v.currency();
    if (v.isText())
        return Money::parse(v.text());
    if (v.isInteger()) {
        const qint64 whole = v.toInteger();
        // The limits are divided by Money::Scale rather than whole being multiplied, so the range
        // check itself cannot overflow.
        if (whole > std::numeric_limits<qint64>::max() / Money::Scale
            || whole < std::numeric_limits<qint64>::min() / Money::Scale)
            return std::nullopt;
        return Money::fromInteger(whole);
    }
    if (v.isFloat())
        return Money::fromDouble(v.floatValue());
    return std::nullopt;
}

QVariant moneyToSql(Money m)
{
    // Money is stored as its raw integer units, which suit the BIGINT currency columns.
    return qlonglong(m.units());
}

std::optional<Money> moneyFromSql(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Any integer type is already in units and is taken unscaled.
        return Money::fromUnits(v.toLongLong());
    case QMetaType::Double: {
        // Still ten-thousandths: only a value SQL made a float of (an average) comes here; round it to a unit once.
        const double units = v.toDouble();
        // 9.2e18 sits just under the qint64 maximum (about 9.223e18), so llround cannot leave its
        // range; NaN and infinities are refused.
        if (!std::isfinite(units) || std::fabs(units) >= 9.2e18)
            return std::nullopt;
        return Money::fromUnits(std::llround(units));
    }
    default: {
        // A driver that hands integers over as text.
        bool ok = false;
        const qlonglong units = v.toString().toLongLong(&ok);
        if (ok)
            return Money::fromUnits(units);
        return std::nullopt;
    }
    }
}

QString nowText()
{
    // The current local time in the wire's text form, as stored in Credate columns.
    return rpc::dateTimeToWire(QDateTime::currentDateTime());
}

QString newGuid()
{
    // A random id in uppercase without braces, the form download's pattern requires of a file id.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString fixedGuid(const QString& name)
{
    // A version 5 id: the same name always gives the same id, in newGuid's uppercase form.
    static const QUuid space(QStringLiteral("{6F3C2A10-9B7D-4E58-A1C4-2D9E8B7F6A01}"));
    return QUuid::createUuidV5(space, name).toString(QUuid::WithoutBraces).toUpper();
}


} // namespace server
