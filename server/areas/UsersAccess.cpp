#include "server/areas/UsersAccess.h"

#include "server/RightCheck.h"
#include "server/Store.h"

namespace server::users {

using namespace Qt::StringLiterals;

bool holdsRightNow(CallContext& c, const QString& rightId)
{
    return server::holdsRightNow(c.db, c.session, rightId);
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

bool isAdministratorName(const QString& account)
{
    return account.trimmed().compare(u"keepr", Qt::CaseInsensitive) == 0;
}

bool isGuidText(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const QChar ch = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (ch != u'-')
                return false;
        } else if (!((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace server::users
