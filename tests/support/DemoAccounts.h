#pragma once
// Logins of the server's --demo data, as the README lists them.

#include <QString>

namespace testsupport::demo {

inline const QString kCorp = QStringLiteral("3100000001");
inline const QString kAdmin = QStringLiteral("keepr");
inline const QString kAdminPassword = QStringLiteral("Keepr2026");
inline const QString kUser = QStringLiteral("lihua");
inline const QString kUserPassword = QStringLiteral("Lihua2026");

inline const QString kCorp2 = QStringLiteral("3100000002");
inline const QString kCorp2AdminPassword = QStringLiteral("Chenghu2026");

}  // namespace testsupport::demo
