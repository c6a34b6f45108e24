#pragma once
// Record ids are GUID texts: 36 characters, upper-case hexadecimal in the groups 8-4-4-4-12, no braces.
// Every id comparison in the program is exact and case-sensitive.

#include <QString>
#include <QStringView>
#include <QUuid>

namespace guid {

inline QString newGuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// True for exactly 36 characters with hyphens at 8, 13, 18 and 23 and hexadecimal digits elsewhere. Lower-case
// digits pass only when allowed: an id that is not upper case will not match the stored one.
inline bool isGuidText(QStringView text, bool allowLowerCase = false)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
            continue;
        }
        const bool digit = c >= u'0' && c <= u'9';
        const bool upper = c >= u'A' && c <= u'F';
        const bool lower = c >= u'a' && c <= u'f';
        if (!(digit || upper || (allowLowerCase && lower)))
            return false;
    }
    return true;
}

}  // namespace guid
