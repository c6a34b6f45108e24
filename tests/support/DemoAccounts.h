#pragma once
// Logins of the server's --demo data, as the README lists them.

#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QString>

namespace testsupport::demo {

inline const QString kCorp = QStringLiteral("3100000001");
inline const QString kAdmin = QStringLiteral("keepr");
inline const QString kAdminPassword = QStringLiteral("Keepr2026");
inline const QString kUser = QStringLiteral("lihua");
inline const QString kUserPassword = QStringLiteral("Lihua2026");
// The ids the demo data gives the first company (the workshop) and its user "lihua".
inline const QString& kCorpGuid = server::demo::kWorkshop;
inline const QString& kUserGuid = server::demo::kLihua;

inline const QString kCorp2 = QStringLiteral("3100000002");
inline const QString kCorp2AdminPassword = QStringLiteral("Chenghu2026");

// The platform's company and the login of its service user, who answers the service chats of every company.
inline const QString kPlatformCorp = QStringLiteral("3100000000");
inline const QString kPlatformStaff = QStringLiteral("kefu");
inline const QString kPlatformStaffPassword = QStringLiteral("Kefu2026");
inline const QString& kServiceUserGuid = domain::codes::userDefaultService;

}  // namespace testsupport::demo
