/*
 * Maps value field numbers to their names and back.
 */
#include "platform/core/DesignValueFields.h"

namespace designvalues {

QString fieldName(int number)
{
    return QStringLiteral("info") + QString::number(number);
}

int fieldNumber(QStringView name)
{
    if (name.size() < 5 || name.size() > 6 || !name.startsWith(u"info", Qt::CaseInsensitive))
        return 0;
    const QStringView digits = name.mid(4);
    // A leading zero is refused so that each number has a single spelling: "info01" gives 0.
    if (digits.front() == u'0')
        return 0;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return 0;
    const int n = digits.toInt();
    return n >= 1 && n <= kFieldCount ? n : 0;
}

}  // namespace designvalues
