#pragma once
// The enquiry wizard's lookups and the enquiry list's single actions ("GetPreviewDocuments",
// "GetInquiryDocumentsNew" 6–9, 21, 23) and the copy of a copied enquiry's pictures ("GetCopyInquiryDoc"), with
// what they share: the quoted id lists the client sends and the ownership checks of enquiries and their lines.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace server {

class Registry;

void registerEnquiryWizardLookups(Registry& r);
void registerEnquiryCopyPictures(Registry& r);
void seedEnquiryWizardDemo(QSqlDatabase& db, const struct ServerOptions& options);
void seedEnquirySerialCounters(QSqlDatabase& db, const struct ServerOptions& options);

namespace enquiry {

// The refusal of a parameter that is missing or malformed, naming its key.
inline QString badParam(const QString& key)
{
    return QStringLiteral("参数格式错误：") + key;
}

// The most ids one list may name.
constexpr int kMaxListedIds = 500;

// An id list as the client sends it: ids joined by ",", each one in single quotes or bare ('A','B' or A or 'A').
// Every item must be a GUID text; nullopt for anything else (a quote inside an id, an empty item, more than
// kMaxListedIds ids), so the list is only ever bound, never taken into SQL text. An empty text is an empty list.
std::optional<QStringList> idList(const QString& text);

// "?, ?, …" for n values.
QString marks(qsizetype n);

// The company's next enquiry number ("XJ" + yyMMdd + four digits), counted per day.
QString nextDocNum(QSqlDatabase db, const QString& corp);

// The ids of the list that name an enquiry (OIDD) or an enquiry line (OIPD) of the company, in the list's order.
QStringList ownEnquiries(QSqlDatabase db, const QString& corp, const QStringList& ids);
QStringList ownLines(QSqlDatabase db, const QString& corp, const QStringList& ids);

}  // namespace enquiry

}  // namespace server
