/*
 * Stores which documents an uploaded file belongs to and decides who may download it.
 * registerFileLinks declares the FileLinks table, with a unique index on file, kind and document.
 * linkFile checks that the caller's company owns the file and passes the kind's share check, then
 * adds the link once. maySeeFile grants the owning company and otherwise asks each linked kind's
 * share check again, taking the checks from the Registry by kind name.
 */
#include "server/FileAccess.h"

#include "server/Store.h"

#include <QSqlQuery>

namespace server {

using namespace Qt::StringLiterals;

QString uploadedFilePath(const QString& filesDir, const QString& fileId)
{
    // The id is appended unchanged, so the caller must have checked it: directory "/data" and id X
    // give "/data/uploads/X".
    return filesDir + u"/uploads/"_s + fileId;
}

void registerFileLinks(Registry& r)
{
    const auto G = FieldType::Guid;
    // CorpGUID is the company that made the link; the link is checked when made, and the share check of its kind
    // is asked again at each download, so a supplier who no longer shares the document no longer gets the file.
    r.addTable({u"FileLinks"_s,
                {{u"RowID"_s, G, 36},
                 {u"FileID"_s, G, 36},
                 {u"LinkKind"_s, FieldType::String, 50},
                 {u"LinkID"_s, FieldType::String, 50},
                 {u"CorpGUID"_s, G, 36},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"RowID"_s,
                u"CorpGUID"_s,
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_FileLinks ON FileLinks (FileID, LinkKind, LinkID)"_s}});
}

QString linkFile(QSqlDatabase db, const Registry& registry, const Session& session, const QString& fileId,
                 const QString& kind, const QString& linkId)
{
    const FileShareCheck* check = registry.fileLinkKind(kind);
    // An unregistered kind and an empty document id get the same refusal as a failed share check.
    if (!check || linkId.isEmpty())
        return u"文件所属单据不正确。"_s;
    QSqlQuery f = exec(db, u"SELECT 1 FROM Files WHERE FileID = ? AND CorpGUID = ?"_s, {fileId, session.corpGuid});
    if (!f.next())
        return u"文件不存在。"_s;
    if (!(*check)(db, linkId, session.corpGuid))
        return u"文件所属单据不正确。"_s;
    // Looked up first so that linking twice inserts nothing and returns empty; the unique index
    // would refuse a second row.
    QSqlQuery has = exec(db, u"SELECT 1 FROM FileLinks WHERE FileID = ? AND LinkKind = ? AND LinkID = ?"_s,
                         {fileId, kind, linkId});
    if (!has.next())
        exec(db, u"INSERT INTO FileLinks (RowID, FileID, LinkKind, LinkID, CorpGUID, Credate) VALUES (?, ?, ?, ?, ?, ?)"_s,
             {newGuid(), fileId, kind, linkId, session.corpGuid, nowText()});
    return {};
}

bool maySeeFile(QSqlDatabase db, const Registry& registry, const Session& session, const QString& fileId)
{
    QSqlQuery f = exec(db, u"SELECT CorpGUID FROM Files WHERE FileID = ?"_s, {fileId});
    if (!f.next())
        return false;
    const QString owner = f.value(0).toString();
    // An empty owner never matches, so a file with no company can only be reached through a link.
    if (!owner.isEmpty() && owner == session.corpGuid)
        return true;
    QSqlQuery links = exec(db, u"SELECT LinkKind, LinkID FROM FileLinks WHERE FileID = ?"_s, {fileId});
    while (links.next()) {
        // A link of a kind no longer registered grants nothing, and each link's check runs at
        // every call.
        const FileShareCheck* check = registry.fileLinkKind(links.value(0).toString());
        if (check && (*check)(db, links.value(1).toString(), session.corpGuid))
            return true;
    }
    return false;
}

} // namespace server
