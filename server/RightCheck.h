#pragma once
// Whether the caller holds a right now. Rights are read from the database on every call, not from the session, so
// a right withdrawn (or a user disabled) meanwhile counts at once, not only at the user's next login.

#include "server/Session.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

// The company's administrator account, or an enabled user of the session's company who holds the right enabled.
bool holdsRightNow(QSqlDatabase db, const Session& session, const QString& rightId);

} // namespace server
