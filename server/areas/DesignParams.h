#pragma once
// The strict reading of the custom-information values the client sends as SQL-shaped text: quoted literal lists
// ('a','it''s','') and assignments (info3='red',info5='1'). Nothing of this text ever reaches SQL: it is parsed
// into plain values here, field names are limited to info1 … info30, and the values are bound.

#include "platform/core/DesignValueFields.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace server::design {

constexpr int kValueFields = designvalues::kFieldCount;

// 1 … 30 for "info1" … "info30" in any letter case; 0 for anything else ("info01", "info31", "RecordGUID").
inline int valueFieldNumber(QStringView name) { return designvalues::fieldNumber(name); }
// The stored column of a value field number.
inline QString valueColumn(int number) { return designvalues::fieldName(number); }

// A list of quoted literals separated by "," without blanks; the quotes doubled inside a literal stand for one.
// nullopt for anything else (an unquoted word, a missing quote, a blank, a trailing comma). The character 11,
// which stands for a line break in a parameter value, becomes a line break again.
std::optional<QStringList> parseQuotedList(QStringView text);

// Assignments "infoN='…'" separated by ","; each value field at most once. An empty text gives no assignments.
// nullopt for any other field name, a repeated field, or text that is not exactly this shape.
std::optional<QMap<int, QString>> parseAssignments(QStringView text);

// Ids are GUID texts in upper case without braces.
bool isId(QStringView text);

}  // namespace server::design
