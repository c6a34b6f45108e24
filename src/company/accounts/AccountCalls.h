#pragma once
// The calls the company's bank-account and delivery-address dialogs send (their texts are in
// company/RecordTexts.h).

#include "company/RecordTexts.h"

#include <QString>

namespace accounts {

inline const QString kBankBusiness = QStringLiteral("GetCompanyBank");
inline const QString kAddressBusiness = QStringLiteral("GetCompanyDlvAddress");
constexpr int kBankListAction = 3;
constexpr int kAddressListAction = 31;
constexpr int kDeleteAction = 5;
constexpr int kDefaultFlagAction = 7;

}  // namespace accounts
