#pragma once
// Who may see and add pictures of a document. A picture pair belongs to a document (an enquiry line, a purchase
// order, a return application, …) named by its id and file group. The area that owns a kind of document tells
// the picture area, for its file group, which part a company plays in one of its documents; a company that plays
// none sees none of the document's pictures. Until a group has a rule, a company sees only its own pictures.

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace server::pictures {

// The part a company plays in a document, as the gallery sorts the pictures: customer, supplier or platform.
enum class Party { Customer = 0, Supplier = 1, Platform = 2 };

// The company's part in the document; nullopt when the company has no part in it (or the document is unknown).
using DocumentRule = std::function<std::optional<Party>(QSqlDatabase& db, const QString& corpGuid, const QString& docId)>;

// Set by the document's area when it registers; a second call for the same group replaces the first.
void setDocumentRule(const QString& fileGroup, DocumentRule rule);

// The enquiry whose vehicle pictures go with an enquiry part line (the car-model pictures of a purchase-part
// gallery); empty when unknown. Set by the enquiry area.
using EnquiryOfLine = std::function<QString(QSqlDatabase& db, const QString& enquiryLineId)>;
void setEnquiryOfLine(EnquiryOfLine lookup);

// Whether the company may see the stored file: it uploaded it, or the file is a picture of a document the
// company has a part in. Used by the download rule.
bool companyMaySeeFile(QSqlDatabase& db, const QString& corpGuid, const QString& fileId);

}  // namespace server::pictures
