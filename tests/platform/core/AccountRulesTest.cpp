// The account-name and password rules that the client checks before sending and the server checks again, and
// the administrator account that holds every right.

#include "platform/core/AccountRules.h"
#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;
using accounts::NameVerdict;
using accounts::PasswordVerdict;

// Table of cases: each row's name is streamed with a failure, so a failing row names itself.
TEST(AccountRules, Passwords)
{
    struct Case {
        const char* name;
        QString password;
        PasswordVerdict expected;
    };
    // Limits traced: six characters pass and five fail; " abc12 " is seven characters but counts
    // five once the blanks around it are trimmed; 49 letters plus one digit make fifty and pass,
    // while fifty letters plus one digit make 51 and are too long.
    const Case cases[] = {
        {"letters and digits", u"Keepr2026"_s, PasswordVerdict::Ok},
        {"six exactly", u"abc123"_s, PasswordVerdict::Ok},
        {"five", u"abc12"_s, PasswordVerdict::TooShort},
        {"six with blanks around counts five", u" abc12 "_s, PasswordVerdict::TooShort},
        {"empty", QString(), PasswordVerdict::TooShort},
        {"letters only", u"abcdefg"_s, PasswordVerdict::NeedsLetterAndDigit},
        {"digits only", u"1234567"_s, PasswordVerdict::NeedsLetterAndDigit},
        {"full-width digits are no digits", u"abcdef１２"_s, PasswordVerdict::NeedsLetterAndDigit},
        {"other characters neither count nor block", u"Demo#Keepr1"_s, PasswordVerdict::Ok},
        {"fifty", QString(49, u'a') + u"1"_s, PasswordVerdict::Ok},
        {"fifty-one", QString(50, u'a') + u"1"_s, PasswordVerdict::TooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accounts::checkPassword(c.password), c.expected) << c.name;
}

TEST(AccountRules, AccountNames)
{
    struct Case {
        const char* name;
        QString account;
        NameVerdict expected;
    };
    // Blanks around a name are trimmed before the checks, so a name of blanks alone is Missing
    // rather than NotAlphaNumeric; fifty characters pass and 51 are too long.
    const Case cases[] = {
        {"letters and digits", u"wang5"_s, NameVerdict::Ok},
        {"blanks around are left out", u"  lihua "_s, NameVerdict::Ok},
        {"blank", u"   "_s, NameVerdict::Missing},
        {"inner blank", u"li hua"_s, NameVerdict::NotAlphaNumeric},
        {"Chinese", u"李华"_s, NameVerdict::NotAlphaNumeric},
        {"punctuation", u"li.hua"_s, NameVerdict::NotAlphaNumeric},
        {"fifty", QString(50, u'a'), NameVerdict::Ok},
        {"fifty-one", QString(51, u'a'), NameVerdict::TooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accounts::checkAccountName(c.account), c.expected) << c.name;
}

// The administrator name matches in any letter case and with blanks around it, but not with extra
// characters, and an empty name never matches.
TEST(AccountRules, TheAdministratorAccountInAnyLetterCase)
{
    EXPECT_TRUE(rights::isAdministratorAccount(u"keepr"_s));
    EXPECT_TRUE(rights::isAdministratorAccount(u"KeePR"_s));
    EXPECT_TRUE(rights::isAdministratorAccount(u" keepr "_s));
    EXPECT_FALSE(rights::isAdministratorAccount(u"keepr1"_s));
    EXPECT_FALSE(rights::isAdministratorAccount(QString()));
}

TEST(RightIds, DistinctIdsInTheProgramsForm)
{
    // Rights are compared exactly: an id in lower case or a second right with the same id would never be granted.
    const QStringList all = rights::all();
    // The set drops duplicates, so equal sizes mean no id appears twice; each id must also pass
    // isGuidText.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
    for (const QString& id : all)
        EXPECT_TRUE(guid::isGuidText(id)) << id.toStdString();
}
