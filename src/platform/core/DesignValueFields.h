#pragma once
// The value fields of a custom-information record, "info1" … "info30": one naming rule for the client's value
// table and the server's stored columns.

#include <QString>
#include <QStringView>

namespace designvalues {

inline constexpr int kFieldCount = 30;

// "info1" … "info30".
QString fieldName(int number);
// 1 … 30 for a value field name in any letter case; 0 for anything else ("info01", "info31", "RecordGUID").
int fieldNumber(QStringView name);

}  // namespace designvalues
