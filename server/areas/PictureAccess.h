#pragma once
// Which list of the gallery a picture goes to. Who may see a document's pictures is the document's file-link
// kind (Registry::addFileLinkKind, see server/FileAccess.h): the area that owns a kind of document registers it
// for its file group, and the picture area links both files of a pair to the document so that they are served to
// every company that shares it. This header adds the one thing the gallery needs beyond that: the part the
// uploading company plays in the document (customer, supplier or the platform).

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace server::pictures {

enum class Party { Customer = 0, Supplier = 1, Platform = 2 };

// The company's part in the document. Without a rule for the group every picture counts as the customer's.
using PartyRule = std::function<Party(QSqlDatabase& db, const QString& corpGuid, const QString& docId)>;

// A null rule removes it.
void setPartyRule(const QString& fileGroup, PartyRule rule);

// The enquiry whose vehicle pictures go with an enquiry part line (the second tab of a purchase-part gallery);
// empty when unknown.
using EnquiryOfLine = std::function<QString(QSqlDatabase& db, const QString& enquiryLineId)>;
void setEnquiryOfLine(EnquiryOfLine lookup);

// The rules of the server's own documents (every picture group): the company that owns the document is the
// customer, the platform's company the platform, any other the supplier; a purchase line's vehicle pictures are
// those of the enquiry of the enquiry line it names. The server installs them when it registers its areas.
void installDocumentRules();

}  // namespace server::pictures
