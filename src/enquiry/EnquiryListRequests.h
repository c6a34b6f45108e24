#pragma once
// The enquiry list's own lines of the paged requests (business "GetInquiryDocumentsNew"): the list kind and
// status every request repeats, and the key lines of the details request built from a page's id rows.

#include "enquiry/EnquiryBusiness.h"
#include "platform/core/ParamText.h"

class MemTable;

namespace enquirylist {

inline const QString& kBusiness = enquirydocs::kEnquiryBusiness;
constexpr int kPageSize = 10;
inline const QString kOwnList = QStringLiteral("0");
inline const QString kVoidedList = QStringLiteral("1");

// "DocKind=" and "InqStats=".
ParamText listLines(const QString& docKind, const QString& docStatus);
// Per id row i (from 1): "KQOwnID<i>=", then "CarIDB<k>=" for a workshop's own car model (CarType not 0) or
// "CarIDA<j>=" for a library model, then "IqryDocEntry<i>="; after the rows the three counters.
ParamText detailKeys(MemTable& pageIds);
// "IsCanLookPrice=1" for a user who may see prices (the server decides again from the user's rights).
ParamText detailTail(bool canLookPrice);

}  // namespace enquirylist
