#pragma once
// Whether the caller holds a right now. Rights are read from the database on every call, not from the session, so
// a right withdrawn (or a user disabled) meanwhile counts at once, not only at the user's next login.

#include "server/Registry.h"
#include "server/Session.h"

#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QString>

namespace server {

// When a row "r" of UserRights counts as held: the right enabled, for a user who is enabled.
QString rightHeldSql();

// The company's administrator account, or an enabled user of the session's company who holds the right enabled.
bool holdsRightNow(QSqlDatabase db, const Session& session, const QString& rightId);
// Which of `rightIds` the caller holds now, read in one statement (the administrator holds them all).
QSet<QString> heldRightsNow(QSqlDatabase db, const Session& session, const QStringList& rightIds);

// The same for the caller of a business: a right the gate read at the start of this call (one the business
// declares) is answered from that read, any other is read now.
bool holdsRightNow(const CallContext& c, const QString& rightId);
QSet<QString> heldRightsNow(const CallContext& c, const QStringList& rightIds);

} // namespace server
