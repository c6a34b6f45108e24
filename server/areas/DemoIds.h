#pragma once
// The ids the demo data gives its companies and users. The demo seeds of every area and the tests that read the
// demo data name them from here.

#include "platform/core/Vocabulary.h"

#include <QString>

namespace server::demo {

// The workshop (企业账户 3100000001) and the parts dealer (3100000002).
inline const QString kWorkshop = QStringLiteral("5B0F3C2E-8A41-4D6B-9E27-3C1A7F4D2B60");
inline const QString kDealer = QStringLiteral("8C2D4E6F-1A3B-4C5D-8E7F-9A0B1C2D3E4F");
// The workshop's administrator "keepr" and its user "lihua"; the dealer's administrator "keepr".
inline const QString kWorkshopKeepr = QStringLiteral("0D6A2F14-3B5C-4E7D-9F80-1A2B3C4D5E01");
inline const QString kLihua = QStringLiteral("0D6A2F14-3B5C-4E7D-9F80-1A2B3C4D5E02");
inline const QString kDealerKeepr = QStringLiteral("0D6A2F14-3B5C-4E7D-9F80-1A2B3C4D5E03");
// The platform company and its service user "kefu".
inline const QString& kPlatform = domain::codes::corpPlatform;
inline const QString& kServiceUser = domain::codes::userDefaultService;
// The platform's after-sales staff who decide on and receive returns; they never log in.
inline const QString kAfterSalesApprover = QStringLiteral("0D6A2F14-3B5C-4E7D-9F80-1A2B3C4D5E91");
inline const QString kAfterSalesReceiver = QStringLiteral("0D6A2F14-3B5C-4E7D-9F80-1A2B3C4D5E92");

}  // namespace server::demo
