/*
 * Answers whether the caller holds rights by querying UserRights on each call, joined to an
 * enabled user, with the session's administrator flag short-circuiting to held. The CallContext
 * overloads first use the gate's rights read from the start of the call, and fall back to a
 * database read for any right the gate did not ask about.
 */
#include "server/RightCheck.h"

#include "server/Store.h"

#include <algorithm>

namespace server {

using namespace Qt::StringLiterals;

QString rightHeldSql()
{
    // The fragment refers to alias "r", so every statement that appends it must name UserRights as
    // r.
    return u"r.Enabled = 1 AND EXISTS (SELECT 1 FROM Users u WHERE u.UserGUID = r.UserGUID AND u.Enabled = 1)"_s;
}

bool holdsRightNow(QSqlDatabase db, const Session& session, const QString& rightId)
{
    if (session.isAdmin)
        return true;
    QSqlQuery q = exec(db,
                       u"SELECT 1 FROM UserRights r WHERE r.UserGUID = ? AND r.CorpGUID = ? AND r.RightID = ? AND "_s
                           + rightHeldSql(),
                       {session.userGuid, session.corpGuid, rightId}, kept::Plan::Either);
    return q.next();
}

QSet<QString> heldRightsNow(QSqlDatabase db, const Session& session, const QStringList& rightIds)
{
    if (session.isAdmin)
        return QSet<QString>(rightIds.begin(), rightIds.end());
    QSet<QString> held;
    // Returning early avoids building "IN ()", which is not valid SQL.
    if (rightIds.isEmpty())
        return held;
    QVariantList values{session.userGuid, session.corpGuid};
    for (const QString& id : rightIds)
        values << id;
    // Takes one placeholder per id, bound after user and corp in list order: three ids give "IN
    // (?, ?, ?)".
    QSqlQuery q = exec(db,
                       u"SELECT r.RightID FROM UserRights r WHERE r.UserGUID = ? AND r.CorpGUID = ? AND r.RightID IN ("_s
                           + QStringList(rightIds.size(), u"?"_s).join(u", "_s) + u") AND "_s + rightHeldSql(),
                       values, kept::Plan::Either);
    while (q.next())
        held.insert(q.value(0).toString());
    return held;
}

bool holdsRightNow(const CallContext& c, const QString& rightId)
{
    if (c.gateRights && c.gateRights->asked.contains(rightId))
        return c.gateRights->held.contains(rightId);
    return holdsRightNow(c.db, c.session, rightId);
}

QSet<QString> heldRightsNow(const CallContext& c, const QStringList& rightIds)
{
    // If any id was not asked by the gate, the whole list is read from the database again.
    const bool read = c.gateRights && std::all_of(rightIds.begin(), rightIds.end(), [&](const QString& id) {
                          return c.gateRights->asked.contains(id);
                      });
    if (!read)
        return heldRightsNow(c.db, c.session, rightIds);
    QSet<QString> held;
    for (const QString& id : rightIds)
        if (c.gateRights->held.contains(id))
            held.insert(id);
    return held;
}

} // namespace server
