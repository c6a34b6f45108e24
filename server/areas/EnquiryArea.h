#pragma once

#include "platform/core/Vocabulary.h"
// The enquiry area of the server: the car-model enquiries of the companies ("GetInquiryDocumentsNew"), their
// tables and the demo enquiries. The wizard and the enquiry actions register their own actions of the same
// business here, next to the list's.

#include <QString>

namespace server {

class Registry;
struct CallContext;

void registerEnquiryArea(Registry& r);

namespace enquiry {

inline const QString kBusiness = QStringLiteral("GetInquiryDocumentsNew");

// Tables: headers, lines, the chosen configuration values of a line, and the suppliers' quotations.
inline const QString kHeaders = QStringLiteral("OIDD");
inline const QString kLines = QStringLiteral("OIPD");
inline const QString kConfig = QStringLiteral("OIPD3");
inline const QString kQuotes = QStringLiteral("OIPQ");

// Code values the enquiry tables hold (the ids of the platform's code tables).
namespace codes {
using domain::codes::recNew;
using domain::codes::recDraft;
using domain::codes::recLive;
using domain::codes::recDeleted;
using domain::codes::recVoided;
using domain::codes::invNone;
using domain::codes::invOrdinary;
using domain::codes::invVat;
using domain::codes::ssHasSolution;
using domain::codes::pstCancelled;
using domain::codes::pstNotSubmitted;
using domain::codes::pstPending;
using domain::codes::pstConfirmed;
using domain::codes::pqNew;
using domain::codes::pqUsed;
using domain::codes::pqGenuine;
using domain::codes::pqOESupplier;
using domain::codes::pqDomestic;
inline const QString fgEnquiryPart = QStringLiteral("07FA3EE5-7170-4D1C-A531-D5F5F9DC2778");
inline const QString fgCarModel = QStringLiteral("A7B00017-BD2A-41D6-B2A6-64C97727B89C");
}  // namespace codes

// The most documents one page or one details request may name.
constexpr int kMaxPageSize = 100;

// Either of these rights lets the caller work with the company's enquiries.
inline const QStringList enquiryRights{::rights::priceManage, ::rights::enquiryPrices};

// Whether the caller may work with the company's enquiries: either enquiry right, as held now.
bool mayUseEnquiries(CallContext& c);

}  // namespace enquiry

}  // namespace server
