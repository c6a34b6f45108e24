#pragma once
// Checks shared by the login-user and rights businesses. Rights are read from the database on every call, so a
// withdrawn right takes effect at once, not only at the user's next login.

#include "server/Registry.h"

#include <QSqlDatabase>
#include <QString>

namespace server::users {

// The company's administrator account, or a user who holds the right now.
bool holdsRightNow(CallContext& c, const QString& rightId);
// The user belongs to the caller's company.
bool isCompanyUser(CallContext& c, const QString& userGuid);
// The stored account name of a user of the caller's company; empty when there is none.
QString accountOf(CallContext& c, const QString& userGuid);
// The next login-user number of a company ("0001", "0002", …), counted once across server processes.
QString nextUserDocNum(QSqlDatabase db, const QString& corp);

}  // namespace server::users
