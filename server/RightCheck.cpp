#include "server/RightCheck.h"

#include "server/Store.h"

namespace server {

using namespace Qt::StringLiterals;

bool holdsRightNow(QSqlDatabase db, const Session& session, const QString& rightId)
{
    if (session.isAdmin)
        return true;
    QSqlQuery q = exec(db,
                       u"SELECT 1 FROM UserRights r JOIN Users u ON u.UserGUID = r.UserGUID "
                       u"WHERE r.UserGUID = ? AND r.CorpGUID = ? AND r.RightID = ? AND r.Enabled = 1 AND u.Enabled = 1"_s,
                       {session.userGuid, session.corpGuid, rightId});
    return q.next();
}

} // namespace server
