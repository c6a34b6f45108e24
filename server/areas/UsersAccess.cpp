#include "server/areas/UsersAccess.h"

#include "server/Store.h"

namespace server::users {

using namespace Qt::StringLiterals;

bool holdsRightNow(CallContext& c, const QString& rightId)
{
    if (c.session.isAdmin)
        return true;
    QSqlQuery q = exec(c.db,
                       u"SELECT 1 FROM UserRights r JOIN Users u ON u.UserGUID = r.UserGUID "
                       u"WHERE r.UserGUID = ? AND r.CorpGUID = ? AND r.RightID = ? AND r.Enabled = 1 AND u.Enabled = 1"_s,
                       {c.session.userGuid, c.session.corpGuid, rightId});
    return q.next();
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
