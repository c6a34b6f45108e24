#pragma once
// One-letter names of the field types, for the column lists of the reply tables the areas declare
// (`using namespace server::fields;`). One set for every area: the areas compile in unity batches, where a set of
// their own in each file would clash.

#include "platform/core/FieldTypes.h"

namespace server::fields {

inline constexpr FieldType S = FieldType::String;
inline constexpr FieldType M = FieldType::Memo;
inline constexpr FieldType I = FieldType::Integer;
inline constexpr FieldType L = FieldType::LargeInt;
inline constexpr FieldType C = FieldType::Currency;
inline constexpr FieldType B = FieldType::Boolean;
inline constexpr FieldType D = FieldType::DateTime;
inline constexpr FieldType G = FieldType::Guid;

}  // namespace server::fields
