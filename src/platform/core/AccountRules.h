#pragma once
// The rules of login account names and passwords. The client checks them before it sends a user record or a
// password; the server applies the same rules again to what arrives.

#include <QString>

namespace accounts {

// Account names and passwords are at most this long.
inline constexpr int kMaxNameLength = 50;
inline constexpr int kMaxPasswordLength = 50;
// A password has at least this many characters once the blanks around it are left out.
inline constexpr int kMinPasswordLength = 6;

// 3 when the text holds an ASCII letter and an ASCII digit, 1 when it holds digits but no letter, 2 otherwise.
// Other characters neither count nor block.
int charClassMask(const QString& text);

// True when every character is an ASCII letter or digit (also for an empty text).
bool isAlphaNumeric(const QString& text);

enum class NameVerdict { Ok, Missing, NotAlphaNumeric, TooLong };
// The account name after trimming: given, ASCII letters and digits only, at most kMaxNameLength.
NameVerdict checkAccountName(const QString& name);

enum class PasswordVerdict { Ok, TooShort, NeedsLetterAndDigit, TooLong };
// At least kMinPasswordLength characters after trimming, at most kMaxPasswordLength, with at least one ASCII letter
// and one ASCII digit (charClassMask 3).
PasswordVerdict checkPassword(const QString& password);
inline bool isPasswordAcceptable(const QString& password) { return checkPassword(password) == PasswordVerdict::Ok; }

}  // namespace accounts
