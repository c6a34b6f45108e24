// The pictures a copied enquiry takes over from its source ("GetCopyInquiryDoc"): the links of the source's
// vehicle pictures (1) and of its lines' pictures (3), the small and large pictures of those links (2), and the
// copy of the ticked pictures onto the new enquiry and its lines (4).
//
// Decisions this area makes:
// - Only the caller's company's own pictures (the customer's) of its own enquiries and lines are listed and
//   copied: the documents named are looked up within the company, and a picture of another company, or of a
//   document the request did not name, is left out of a list and refuses a copy.
// - The ids come as lists, quoted ('A','B') or bare (A); both are read the same, strictly (every item a GUID)
//   and bound, never taken into SQL text.
// - A copy is a new picture of the target: both files are copied into new files of the company, so the copy and
//   the source can each be removed or changed without touching the other, and registered under a new link number
//   with the source's name and remark. The target is an enquiry of the company for the vehicle group and a line of
//   the company for the line group, never the picture's own document.
// - A copy request is applied as a whole or not at all. A picture already copied to the same target is not copied
//   again, so a request resent after a lost answer adds nothing.

#include "server/areas/EnquiryWizard.h"

#include "platform/core/Guid.h"
#include "server/FileAccess.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/FieldLetters.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry;

using namespace server::fields;

const QString kBusinessName = u"GetCopyInquiryDoc"_s;
const QString kCopies = u"ImageCopies"_s;

struct Refusal {
    QString key;
};

// The documents of the list that the company owns in the group's kind: enquiries for the vehicle pictures,
// enquiry lines for the line pictures.
QStringList ownDocuments(CallContext& c, const QString& group, const QStringList& ids)
{
    if (group == codes::fgCarModel)
        return ownEnquiries(c.db, c.session.corpGuid, ids);
    if (group == codes::fgEnquiryPart)
        return ownLines(c.db, c.session.corpGuid, ids);
    throw Refusal{u"FilGrpID"_s};
}

QString group(CallContext& c)
{
    const QString g = c.params.value(u"FilGrpID").trimmed();
    if (g != codes::fgCarModel && g != codes::fgEnquiryPart)
        throw Refusal{u"FilGrpID"_s};
    return g;
}

QStringList namedDocuments(CallContext& c, const QString& g)
{
    const std::optional<QStringList> ids = idList(c.params.value(u"DocID"));
    if (!ids)
        throw Refusal{u"DocID"_s};
    return ownDocuments(c, g, *ids);
}

// 1 and 3: the link numbers of the company's own pictures of the named documents, in registration order.
rpc::Record links(CallContext& c)
{
    try {
        const QString g = group(c);
        const QStringList docs = namedDocuments(c, g);
        rpc::Table t;
        t.fields = {{u"FileID"_s, G, 36}};
        if (docs.isEmpty())
            return okReply({t});
        const lists::Subquery own = lists::ownKeys(u"ImagePairs"_s, u"DocID"_s, c.session.corpGuid, docs);
        QSqlQuery q = exec(c.db,
                           u"SELECT LinkNum AS FileID FROM ImagePairs WHERE FilGrpID = ? AND "_s + own.sql
                               + u" ORDER BY Credate, LinkNum"_s,
                           QVariantList{g} + own.values);
        return okReply({tableFromQuery(q, c.registry, {}, t.fields)});
    } catch (const Refusal& r) {
        return failReply(badParam(r.key));
    }
}

// 2: the small pictures (Dataset0) and the large pictures (Dataset1) of the links DocEntry1…DocEntryN.
rpc::Record copiedPictures(CallContext& c)
{
    try {
        const QString g = group(c);
        const QStringList docs = namedDocuments(c, g);
        const std::optional<qint64> count = c.params.integer(u"DocEntryCount");
        if (!count || *count < 0 || *count > kMaxListedIds)
            throw Refusal{u"DocEntryCount"_s};
        QStringList linkIds;
        for (qint64 i = 1; i <= *count; ++i) {
            const QString key = u"DocEntry"_s + QString::number(i);
            const QString link = c.params.value(key).trimmed();
            if (!guid::isGuidText(link))
                throw Refusal{key};
            if (!linkIds.contains(link))
                linkIds << link;
        }
        rpc::Table small;
        small.fields = {{u"DocEntry"_s, G, 36}, {u"Name"_s, S, 200}, {u"LinkNum"_s, G, 36},
                        {u"DocID"_s, G, 36},    {u"FileID"_s, G, 36}, {u"CorpKind"_s, I, 0}};
        rpc::Table large;
        large.fields = {{u"LinkNum"_s, G, 36},  {u"FileID"_s, G, 36},      {u"DocEntry"_s, G, 36},
                        {u"Credate"_s, FieldType::DateTime, 0}, {u"name"_s, S, 200}, {u"CreManName"_s, S, 50},
                        {u"FileSize"_s, I, 0},   {u"Remark"_s, FieldType::Memo, 0}, {u"CorpID"_s, G, 36}};
        for (const QString& link : std::as_const(linkIds)) {
            QSqlQuery q = exec(c.db,
                               u"SELECT p.SmallID, p.Name, p.DocID, p.LargeID, p.Credate, "
                               u"COALESCE(u.UserShowName, u.UserName, ''), COALESCE(f.FileSize, 0), p.Remark, p.CorpGUID "
                               u"FROM ImagePairs p LEFT JOIN Files f ON f.FileID = p.LargeID "
                               u"LEFT JOIN Users u ON u.UserGUID = p.UserGUID "
                               u"WHERE p.LinkNum = ? AND p.FilGrpID = ? AND p.CorpGUID = ?"_s,
                               {link, g, c.session.corpGuid});
            if (!q.next() || !docs.contains(q.value(2).toString()))
                continue;
            const QString smallId = q.value(0).toString();
            const QString largeId = q.value(3).toString();
            small.rows.append({rpc::Value(smallId), rpc::Value(q.value(1).toString()), rpc::Value(link),
                               rpc::Value(q.value(2).toString()), rpc::Value(smallId), rpc::Value(qint64(0))});
            large.rows.append({rpc::Value(link), rpc::Value(largeId), rpc::Value(largeId),
                               fromSqlValue(q.value(4), FieldType::DateTime), rpc::Value(q.value(1).toString()),
                               rpc::Value(q.value(5).toString()), rpc::Value(q.value(6).toLongLong()),
                               rpc::Value(q.value(7).toString()), rpc::Value(q.value(8).toString())});
        }
        return okReply({small, large});
    } catch (const Refusal& r) {
        return failReply(badParam(r.key));
    }
}

// ---- the copy --------------------------------------------------------------------------------------------------

struct CopyItem {
    QString target;
    QString smallId;
    QString largeId;
    QString link;      // the source pair
    QString name;
    QString remark;
};

// The pair the item names, checked: the company's own picture of the group, of one of its own documents, and a
// target of the company that is not the picture's own document.
CopyItem checkedItem(CallContext& c, const QString& g, int k)
{
    const QString n = QString::number(k);
    CopyItem item{c.params.value(QString(u"DocID"_s + n)).trimmed(), c.params.value(QString(u"SmallID"_s + n)).trimmed(),
                  c.params.value(QString(u"LargeID"_s + n)).trimmed(), {}, {}, {}};
    if (!guid::isGuidText(item.target) || ownDocuments(c, g, {item.target}).isEmpty())
        throw Refusal{u"DocID"_s + n};
    if (!guid::isGuidText(item.smallId))
        throw Refusal{u"SmallID"_s + n};
    if (!guid::isGuidText(item.largeId))
        throw Refusal{u"LargeID"_s + n};
    QSqlQuery q = exec(c.db,
                       u"SELECT LinkNum, DocID, Name, Remark FROM ImagePairs WHERE SmallID = ? AND LargeID = ? "
                       u"AND FilGrpID = ? AND CorpGUID = ?"_s,
                       {item.smallId, item.largeId, g, c.session.corpGuid});
    if (!q.next())
        throw Refusal{u"SmallID"_s + n};
    const QString source = q.value(1).toString();
    if (source == item.target || ownDocuments(c, g, {source}).isEmpty())
        throw Refusal{u"DocID"_s + n};
    item.link = q.value(0).toString();
    item.name = q.value(2).toString();
    item.remark = q.value(3).toString();
    return item;
}

// Copies a stored file into a new file of the caller's company; answers the new id.
QString copyFile(CallContext& c, const QString& fileId, QStringList& written)
{
    const QString dir = c.options.filesDir + u"/uploads/"_s;
    QFile from(dir + fileId);
    if (!from.open(QIODevice::ReadOnly))
        throw DbError("a picture file to copy is missing");
    const QByteArray bytes = from.readAll();
    const QString newId = newGuid();
    QSaveFile to(dir + newId);
    if (!to.open(QIODevice::WriteOnly) || to.write(bytes) != bytes.size() || !to.commit())
        throw DbError("cannot store a copied picture file");
    written << dir + newId;
    exec(c.db,
         u"INSERT INTO Files (FileID, CorpGUID, UserGUID, KindID, Title, FileName, PostContent, FileSize, Credate) "
         u"SELECT ?, ?, ?, KindID, Title, FileName, PostContent, FileSize, ? FROM Files WHERE FileID = ?"_s,
         {newId, c.session.corpGuid, c.session.userGuid, nowText(), fileId});
    return newId;
}

// 4: DocID0…, SmallID0…, LargeID0… (ItemCount of them) copied into the group FilGrpID.
rpc::Record copyPictures(CallContext& c)
{
    QList<CopyItem> items;
    QString g;
    try {
        g = group(c);
        const std::optional<qint64> count = c.params.integer(u"ItemCount");
        if (!count || *count < 0 || *count > kMaxListedIds)
            throw Refusal{u"ItemCount"_s};
        for (int k = 0; k < int(*count); ++k)
            items << checkedItem(c, g, k);
    } catch (const Refusal& r) {
        return failReply(badParam(r.key));
    }

    QStringList written;
    try {
        WriteTransaction t(c.db);
        for (const CopyItem& item : std::as_const(items)) {
            // A copy made meanwhile by another call is found here, not made twice.
            lockName(c.db, u"ImageCopies/"_s + item.link + u'/' + item.target);
            QSqlQuery done = exec(c.db, u"SELECT 1 FROM ImageCopies WHERE SourceLink = ? AND TargetDoc = ?"_s,
                                  {item.link, item.target});
            if (done.next())
                continue;
            const QString large = copyFile(c, item.largeId, written);
            const QString small = copyFile(c, item.smallId, written);
            if (c.registry.fileLinkKind(g)) {
                for (const QString& file : {large, small})
                    if (const QString why = linkFile(c.db, c.registry, c.session, file, g, item.target); !why.isEmpty())
                        throw DbError("a copied picture could not be linked to its document");
            }
            const QString link = newGuid();
            exec(c.db,
                 u"INSERT INTO ImagePairs (LinkNum, CorpGUID, UserGUID, DocID, FilGrpID, LargeID, SmallID, Name, Remark, "
                 u"Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {link, c.session.corpGuid, c.session.userGuid, item.target, g, large, small, item.name, item.remark,
                  nowText()});
            exec(c.db,
                 u"INSERT INTO ImageCopies (RowID, CorpGUID, SourceLink, TargetDoc, NewLink, Credate) "
                 u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {newGuid(), c.session.corpGuid, item.link, item.target, link, nowText()});
        }
        t.commit();
    } catch (...) {
        // Nothing of the request stays: neither rows nor the files written for it.
        for (const QString& path : std::as_const(written))
            QFile::remove(path);
        throw;
    }
    return okReply();
}

}  // namespace

void registerEnquiryCopyPictures(Registry& r)
{
    r.addTable({kCopies,
                {{u"RowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"SourceLink"_s, G, 36},
                 {u"TargetDoc"_s, G, 36},
                 {u"NewLink"_s, G, 36},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"RowID"_s,
                u"CorpGUID"_s,
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_ImageCopies ON ImageCopies (SourceLink, TargetDoc)"_s}});
    r.addBusiness(kBusinessName, 1, &links);
    r.addBusiness(kBusinessName, 2, &copiedPictures);
    r.addBusiness(kBusinessName, 3, &links);
    r.addBusiness(kBusinessName, 4, &copyPictures);
}

}  // namespace server
