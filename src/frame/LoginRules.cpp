/*
 * Reads the reserved company account from the user's INI settings and checks login input against
 * it. Input passes only when all three entries are non-blank after trimming and the trimmed
 * company account differs from the reserved one.
 */
#include "frame/LoginRules.h"

#include <QSettings>

namespace login {

QString specialCorpAccount()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("orvane"), QStringLiteral("orvane"));
    const QString value = settings.value(QStringLiteral("Login/SpecialCorpAccount"), kDefaultSpecialCorpAccount)
                              .toString()
                              .trimmed();
    // A key that is present but blank or only spaces also falls back to the default, so the check
    // never compares against an empty account.
    return value.isEmpty() ? kDefaultSpecialCorpAccount : value;
}

bool isLoginInputAcceptable(const QString& corpAccount, const QString& userAccount, const QString& password,
                            const QString& specialAccount)
{
    if (corpAccount.trimmed().isEmpty() || userAccount.trimmed().isEmpty() || password.trimmed().isEmpty())
        return false;
    // Trimming here means " X " with spaces still matches a reserved "X"; the caller's strings are
    // not changed.
    return corpAccount.trimmed() != specialAccount;
}

}  // namespace login
