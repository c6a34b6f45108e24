/*
 * Translates field types to and from their wire names through one table, and sorts them into text
 * and numeric kinds.
 */
#include "platform/core/FieldTypes.h"

namespace {

struct TypeName {
    FieldType type;
    const char16_t* name;
};
// Each type appears once, so both lookups find at most one entry.
constexpr TypeName kTypeNames[] = {
    {FieldType::String, u"string"},     {FieldType::Memo, u"memo"},         {FieldType::Integer, u"integer"},
    {FieldType::LargeInt, u"largeint"}, {FieldType::Float, u"float"},       {FieldType::Currency, u"currency"},
    {FieldType::Boolean, u"boolean"},   {FieldType::DateTime, u"datetime"}, {FieldType::Blob, u"blob"},
    {FieldType::Guid, u"guid"},
};

}  // namespace

QString fieldTypeName(FieldType type)
{
    for (const auto& t : kTypeNames)
        if (t.type == type)
            return QString::fromUtf16(t.name);
    // Reached only for a value outside the table; such a value is named as a string field.
    return QStringLiteral("string");
}

std::optional<FieldType> fieldTypeFromName(QStringView name)
{
    for (const auto& t : kTypeNames)
        if (name == QStringView(t.name))
            return t.type;
    return std::nullopt;
}

bool isTextFieldType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::Guid;
}

bool isNumericFieldType(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float ||
           type == FieldType::Currency;
}
