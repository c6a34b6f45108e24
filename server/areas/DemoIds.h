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

// A company the demo documents are made for. Both demo companies get the same documents in the same states (the
// seeds of the areas run once per company); `base` keeps their fixed ids and document numbers apart: the number
// of a demo document (order 5, quotation 12, ...) becomes base + n in the ids and numbers made from it. The
// workshop's base is 0, so its documents keep the ids they have always had.
struct DemoCompany {
    const QString& corp;
    const QString& admin;  // its administrator "keepr"
    const QString& user;   // who makes most of its documents (the workshop's "lihua"; the dealer has only keepr)
    int base;
    const char16_t* name;     // the full name, as on its bank accounts
    const char16_t* linkman;  // the contact its orders name
    const char16_t* phone;
    const char16_t* address;  // where its orders are delivered
    // A key of a demo row that is not numbered (ledger rows, closings, withdrawals): the workshop's as it has
    // always been, the other company's with its id in front.
    QString key(const QString& k) const { return base == 0 ? k : corp + u'/' + k; }
    int n(int number) const { return base + number; }
};

inline const DemoCompany kWorkshopDemo{kWorkshop, kWorkshopKeepr, kLihua, 0,
                                       u"青枫示范汽车维修有限公司", u"陈志明", u"13800138000",
                                       u"广东省广州市天河区黄埔大道西100号"};
inline const DemoCompany kDealerDemo{kDealer, kDealerKeepr, kDealerKeepr, 500,
                                     u"澄湖汽配商行", u"周立新", u"13900139000",
                                     u"广东省佛山市南海区桂城南海大道北218号"};
inline const DemoCompany* const kDemoCompanies[] = {&kWorkshopDemo, &kDealerDemo};
// The dealer's first demo documents (an enquiry, its quotation and an order on it), made before it had the whole
// set: numbered among the workshop's, where they have always been.
inline const DemoCompany kDealerFirstDemo{kDealer, kDealerKeepr, kDealerKeepr, 0,
                                          u"澄湖汽配商行", u"周立新", u"13900139000",
                                          u"广东省佛山市南海区桂城南海大道北218号"};

}  // namespace server::demo
