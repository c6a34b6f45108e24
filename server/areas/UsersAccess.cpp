#include "server/areas/UsersAccess.h"

#include "server/RightCheck.h"
#include "server/Store.h"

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

}  // namespace server::users
