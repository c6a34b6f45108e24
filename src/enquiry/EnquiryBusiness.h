#pragma once
// The business of the enquiry documents. The list, the guide, the solutions, the batch purchase and the picture
// copy call it, each with DataActions of its own.

#include <QString>

namespace enquirydocs {

inline const QString kEnquiryBusiness = QStringLiteral("GetInquiryDocumentsNew");

}  // namespace enquirydocs
