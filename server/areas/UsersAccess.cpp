/*
 * Helpers the user areas share: a forwarded right check, a user's account name looked up only
 * within the caller's company, the lock name that account-name saves of one company wait on, and
 * the company's next user number.
 */
#include "server/areas/UsersAccess.h"

#include "server/RightCheck.h"
#include "server/Store.h"

#include <algorithm>

namespace server::users {

using namespace Qt::StringLiterals;

bool holdsRightNow(CallContext& c, const QString& rightId)
{
    return server::holdsRightNow(c, rightId);
}

bool isCompanyUser(CallContext& c, const QString& userGuid, bool locked)
{
    return !accountOf(c, userGuid, locked).isEmpty();
}

QString accountOf(CallContext& c, const QString& userGuid, bool locked)
{
    if (userGuid.isEmpty())
        return {};
    // Filtering by the caller's company makes another company's user read as missing; with locked,
    // the appended lock holds the row until the write commits.
    QSqlQuery q = exec(c.db,
                       u"SELECT UserAccount FROM Users WHERE UserGUID = ? AND CorpGUID = ?"_s
                           + (locked ? forUpdate(c.db) : QString()),
                       {userGuid, c.session.corpGuid});
    return q.next() ? q.value(0).toString() : QString();
}

QString accountNamesLock(const QString& corpGuid)
{
    return u"Users.UserAccount/"_s + corpGuid;
}

QString nextUserDocNum(QSqlDatabase db, const QString& corp)
{
    // The counter starts after the largest number in use, so databases made before it keep their numbers.
    const qint64 next = nextNumber(db, u"UserDetails.DocNum/"_s + corp, [&db, &corp] {
        QSqlQuery q = exec(db, u"SELECT DocNum FROM UserDetails WHERE CorpGUID = ?"_s, {corp});
        qint64 last = 0;
        // Numbers are stored as text; one that does not parse counts as 0 and never raises the
        // maximum.
        while (q.next())
            last = std::max(last, q.value(0).toString().toLongLong());
        return last;
    });
    // Padded to four digits: 7 gives "0007", while 12345 keeps all five.
    return u"%1"_s.arg(next, 4, 10, QChar(u'0'));
}

}  // namespace server::users
