/*
 * Checks login names and passwords against ASCII letter and digit classes and returns, as a
 * verdict, the first rule each one breaks.
 */
#include "platform/core/AccountRules.h"

namespace accounts {

namespace {
bool isAsciiLetter(char16_t u) { return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'); }
bool isAsciiDigit(char16_t u) { return u >= u'0' && u <= u'9'; }
}  // namespace

int charClassMask(const QString& text)
{
    bool letter = false;
    bool digit = false;
    for (const QChar c : text) {
        letter = letter || isAsciiLetter(c.unicode());
        digit = digit || isAsciiDigit(c.unicode());
    }
    // For example, "abc1" gives 3 and "123" gives 1, while "" or "é!" give 2 because no class was
    // seen.
    if (letter && digit)
        return 3;
    return digit ? 1 : 2;
}

bool isAlphaNumeric(const QString& text)
{
    for (const QChar c : text)
        if (!isAsciiLetter(c.unicode()) && !isAsciiDigit(c.unicode()))
            return false;
    return true;
}

NameVerdict checkAccountName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return NameVerdict::Missing;
    // This runs before the length check, so a long name that holds a blank reports
    // NotAlphaNumeric.
    if (!isAlphaNumeric(trimmed))
        return NameVerdict::NotAlphaNumeric;
    if (trimmed.size() > kMaxNameLength)
        return NameVerdict::TooLong;
    return NameVerdict::Ok;
}

PasswordVerdict checkPassword(const QString& password)
{
    // The minimum is counted without the surrounding blanks but the maximum on the whole text, so
    // "  ab1  " is TooShort although it is seven characters long.
    if (password.trimmed().size() < kMinPasswordLength)
        return PasswordVerdict::TooShort;
    if (password.size() > kMaxPasswordLength)
        return PasswordVerdict::TooLong;
    if (charClassMask(password) != 3)
        return PasswordVerdict::NeedsLetterAndDigit;
    return PasswordVerdict::Ok;
}

}  // namespace accounts
