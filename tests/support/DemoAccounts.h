#pragma once
// Logins of the server's --demo data.

#include <QString>

namespace testsupport::demo {

inline const QString kCorp = QStringLiteral("3100000001");
inline const QString kAdmin = QStringLiteral("keepr");
inline const QString kAdminPassword = QStringLiteral("Demo#Keepr1");
inline const QString kUser = QStringLiteral("lihua");
inline const QString kUserPassword = QStringLiteral("Demo#Lihua1");

}  // namespace testsupport::demo
