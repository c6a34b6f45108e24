#pragma once
// The businesses of the purchasing documents. The order list and detail, the delivery notes, the cart and the
// payment dialogs call them, each with DataActions of its own.

#include <QString>

namespace purchasingdocs {

inline const QString kPurchaseBusiness = QStringLiteral("GetPurchaseDocumentsNew");
inline const QString kDeliveryBusiness = QStringLiteral("GetDeliveryDocumentsNew");
inline const QString kPaymentBusiness = QStringLiteral("GetPaymentOnline");

}  // namespace purchasingdocs
