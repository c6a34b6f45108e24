#pragma once
// Checks shared by the login-user and rights businesses. Rights are read from the database on every call, so a
// withdrawn right takes effect at once, not only at the user's next login.

#include "server/Registry.h"

#include <QSqlDatabase>
#include <QString>

namespace server::users {

// The company's administrator account, or a user who holds the right now.
bool holdsRightNow(CallContext& c, const QString& rightId);
// The user belongs to the caller's company. `locked`: for a write that decides on it, the user's row is locked
// until the write commits (a delete of the user waits, or was first and is seen).
bool isCompanyUser(CallContext& c, const QString& userGuid, bool locked = false);
// The stored account name of a user of the caller's company; empty when there is none.
QString accountOf(CallContext& c, const QString& userGuid, bool locked = false);
// The name under which the writes that decide whether a company's account name is free wait for each other.
QString accountNamesLock(const QString& corpGuid);
// The next login-user number of a company ("0001", "0002", …), counted once across server processes.
QString nextUserDocNum(QSqlDatabase db, const QString& corp);

}  // namespace server::users
