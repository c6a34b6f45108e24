#pragma once
// Who may download an uploaded file. A file is served to the company that uploaded it, and to every company that
// shares a document or conversation the file belongs to: an enquiry line's pictures to the suppliers it was sent
// to, a chat topic's files to its members. An area declares the kinds of document it owns with
// Registry::addFileLinkKind (how to tell that a company shares one) and ties a file to one of its documents with
// linkFile when it stores the picture or attachment. A file uploaded before login belongs to no company and is
// served to nobody through Download.
//
//     r.addFileLinkKind(fgEnquiryPart, [](QSqlDatabase& db, const QString& lineId, const QString& corp) {
//         return enquiryLineVisibleTo(db, lineId, corp);
//     });
//     …
//     if (QString why = linkFile(ctx.db, ctx.registry, ctx.session, fileId, fgEnquiryPart, lineId); !why.isEmpty())
//         return failReply(why);

#include "server/Registry.h"

#include <QString>

namespace server {

// Where an uploaded file's bytes are kept; `fileId` must have been checked as a GUID text.
QString uploadedFilePath(const QString& filesDir, const QString& fileId);

// The table of links, registered with the platform's own tables.
void registerFileLinks(Registry& r);

// Ties a file to a document of a registered kind. The file must be one the caller's company uploaded and the
// document one the caller's company may see; empty when linked (linking twice changes nothing), otherwise the
// refusal text.
QString linkFile(QSqlDatabase db, const Registry& registry, const Session& session, const QString& fileId,
                 const QString& kind, const QString& linkId);

// The caller's company uploaded the file, or shares a document or conversation it is linked to.
bool maySeeFile(QSqlDatabase db, const Registry& registry, const Session& session, const QString& fileId);

} // namespace server
