#include "server/areas/UsersAccess.h"

#include "server/RightCheck.h"
#include "server/Store.h"

namespace server::users {

using namespace Qt::StringLiterals;

bool holdsRightNow(CallContext& c, const QString& rightId)
{
    return server::holdsRightNow(c, rightId);
}

bool isCompanyUser(CallContext& c, const QString& userGuid)
{
    return !accountOf(c, userGuid).isEmpty();
}

QString accountOf(CallContext& c, const QString& userGuid)
{
    if (userGuid.isEmpty())
        return {};
    QSqlQuery q = exec(c.db, u"SELECT UserAccount FROM Users WHERE UserGUID = ? AND CorpGUID = ?"_s,
                       {userGuid, c.session.corpGuid});
    return q.next() ? q.value(0).toString() : QString();
}

}  // namespace server::users
