#pragma once
// Logins of the server's --demo data, as the README lists them.

#include <QString>

namespace testsupport::demo {

inline const QString kCorp = QStringLiteral("3100000001");
inline const QString kAdmin = QStringLiteral("keepr");
inline const QString kAdminPassword = QStringLiteral("Keepr2026");
inline const QString kUser = QStringLiteral("lihua");
inline const QString kUserPassword = QStringLiteral("Lihua2026");
// The ids the demo data gives the first company (the workshop) and its user "lihua".
inline const QString kCorpGuid = QStringLiteral("5B0F3C2E-8A41-4D6B-9E27-3C1A7F4D2B60");
inline const QString kUserGuid = QStringLiteral("0D6A2F14-3B5C-4E7D-9F80-1A2B3C4D5E02");

inline const QString kCorp2 = QStringLiteral("3100000002");
inline const QString kCorp2AdminPassword = QStringLiteral("Chenghu2026");

// The platform's company and the login of its service user, who answers the service chats of every company.
inline const QString kPlatformCorp = QStringLiteral("3100000000");
inline const QString kPlatformStaff = QStringLiteral("kefu");
inline const QString kPlatformStaffPassword = QStringLiteral("Kefu2026");
inline const QString kServiceUserGuid = QStringLiteral("683CCAE4-37E5-49A4-8799-B87825A349DD");

}  // namespace testsupport::demo
