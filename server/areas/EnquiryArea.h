#pragma once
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
inline const QString recNew = QStringLiteral("C15925ED-E4ED-4A64-A4A7-5BAF233BEA9D");
inline const QString recDraft = QStringLiteral("42AC2BA1-E924-4DB5-8BBD-84CD9EA64A08");
inline const QString recLive = QStringLiteral("DB967F69-EF28-4B50-A773-099C1F10F9CF");
inline const QString recDeleted = QStringLiteral("63A1E583-7503-4465-947F-1592AA1FA87D");
inline const QString recVoided = QStringLiteral("F107ACEB-1DDB-44C1-A99E-CF04C7E07B5E");
inline const QString invNone = QStringLiteral("B71D9B92-7677-48FA-8FED-0FFEEC363E6C");
inline const QString invOrdinary = QStringLiteral("692AA887-893F-4F11-9EEF-F43E3C78473F");
inline const QString invVat = QStringLiteral("BF90CC6F-1D4D-4713-9442-F41A065B8918");
inline const QString ssHasSolution = QStringLiteral("133009F2-A397-47B0-AEB5-6645436E8796");
inline const QString pstCancelled = QStringLiteral("01E723C1-5B2D-46D7-ACD2-A811DEB43A14");
inline const QString pstNotSubmitted = QStringLiteral("3252B822-F51B-4AE6-907C-05990A311153");
inline const QString pstPending = QStringLiteral("F1087F12-3098-4AC1-BB8D-35BF50659EE7");
inline const QString pstConfirmed = QStringLiteral("2C1D71A2-E5E1-4778-A23D-EFA8855E1C64");
inline const QString pqNew = QStringLiteral("D60F2B01-550D-4FD9-B6AC-E944D3546390");
inline const QString pqUsed = QStringLiteral("67C20AF6-E447-4B46-8D27-CC8D77FD2727");
inline const QString pqGenuine = QStringLiteral("AF7BF6D2-30C8-49B6-B6C6-7D71FAAD9D05");
inline const QString pqOESupplier = QStringLiteral("F4756355-B17D-4F08-8B0C-73D72FC07614");
inline const QString pqDomestic = QStringLiteral("E8FABB86-F822-4990-867C-F64E3E3392E2");
inline const QString fgEnquiryPart = QStringLiteral("07FA3EE5-7170-4D1C-A531-D5F5F9DC2778");
inline const QString fgCarModel = QStringLiteral("A7B00017-BD2A-41D6-B2A6-64C97727B89C");
}  // namespace codes

// The most documents one page or one details request may name.
constexpr int kMaxPageSize = 100;

// Whether the caller may work with the company's enquiries: either enquiry right, as held now.
bool mayUseEnquiries(CallContext& c);

}  // namespace enquiry

}  // namespace server
