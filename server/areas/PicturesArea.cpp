// Pictures of documents ("GetImageList"): a picture is a pair of uploaded files, a large one (side up to 1000,
// carrying the remark) and a 100 × 100 thumbnail, registered under a document and its file group with a link
// number. The gallery lists a document's links (1), the pairs of links (2 and, for the vehicle pictures of an
// enquiry, 7); the upload registers a pair (4); the owning company changes a pair's remark (3).
//
// A pair is seen by its own company and by the companies that share its document: the document's file-link kind
// (server/FileAccess.h) decides, and both files of a registered pair are linked to the document so that they are
// downloaded by the same companies. Only files the caller's company uploaded can be registered, each only once.

#include "platform/core/FileGroups.h"
#include "platform/core/Guid.h"
#include "platform/core/ParamText.h"
#include "server/FileAccess.h"
#include "server/JpegCheck.h"
#include "server/ReplyTables.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/ChatShared.h"
#include "server/areas/DeliveryTables.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PictureAccess.h"
#include "server/areas/PurchasingArea.h"
#include "server/areas/ReturnsArea.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSqlQuery>

namespace server {

namespace pictures {

namespace {

using namespace Qt::StringLiterals;

struct Rules {
    QMutex lock;
    QHash<QString, PartyRule> parties;
    EnquiryOfLine enquiryOfLine;
};

Rules& rules()
{
    static Rules r;
    return r;
}

}  // namespace

void setPartyRule(const QString& fileGroup, PartyRule rule)
{
    QMutexLocker l(&rules().lock);
    if (rule)
        rules().parties.insert(fileGroup, std::move(rule));
    else
        rules().parties.remove(fileGroup);
}

void setEnquiryOfLine(EnquiryOfLine lookup)
{
    QMutexLocker l(&rules().lock);
    rules().enquiryOfLine = std::move(lookup);
}

namespace {

Party partyOf(QSqlDatabase& db, const QString& corp, const QString& docId, const QString& group)
{
    PartyRule rule;
    {
        QMutexLocker l(&rules().lock);
        rule = rules().parties.value(group);
    }
    return rule ? rule(db, corp, docId) : Party::Customer;
}

EnquiryOfLine enquiryLookup()
{
    QMutexLocker l(&rules().lock);
    return rules().enquiryOfLine;
}

// The document of each picture group: its table and key. The company that owns the document is the customer; the
// platform's own company is the platform; any other company that attached a picture to it (it shares the
// document) supplies it.
struct DocumentTable {
    QString group, table, key;
};

const QList<DocumentTable>& documentTables()
{
    static const QList<DocumentTable> tables{
        {filegroups::fgEnquiryPart, enquiry::kLines, u"DocEntry"_s},
        {filegroups::fgCarModel, enquiry::kHeaders, u"DocEntry"_s},
        {filegroups::fgPurchasePart, purchasing::kOrderLines, u"DatarowID"_s},
        {filegroups::fgPurchaseOrder, purchasing::kOrders, u"DocEntry"_s},
        {filegroups::fgDeliveryNote, delivery::kNotes, u"DocEntry"_s},
        {filegroups::fgReturnPart, returns::kApplications, u"DatarowID"_s},
    };
    return tables;
}

PartyRule documentOwnerRule(const DocumentTable& t)
{
    const QString sql = u"SELECT CorpGUID FROM "_s + t.table + u" WHERE "_s + t.key + u" = ?"_s;
    return [sql](QSqlDatabase& db, const QString& corp, const QString& docId) {
        if (corp == chat::kPlatformCorp)
            return Party::Platform;
        QSqlQuery q = exec(db, sql, {docId});
        if (!q.next() || q.value(0).toString() == corp)
            return Party::Customer;
        return Party::Supplier;
    };
}

// A purchase line names the enquiry line it was bought from; the vehicle pictures are the enquiry's.
QString enquiryOfEnquiryLine(QSqlDatabase& db, const QString& enquiryLineId)
{
    if (!guid::isGuidText(enquiryLineId))
        return {};
    QSqlQuery q = exec(db, u"SELECT InquiryID FROM "_s + enquiry::kLines + u" WHERE DocEntry = ?"_s, {enquiryLineId});
    return q.next() ? q.value(0).toString() : QString();
}

}  // namespace

void installDocumentRules()
{
    for (const DocumentTable& t : documentTables())
        setPartyRule(t.group, documentOwnerRule(t));
    setEnquiryOfLine(&enquiryOfEnquiryLine);
}

}  // namespace pictures

namespace {

using namespace Qt::StringLiterals;
using pictures::Party;

using namespace server::fields;

const QString kPicturesBadInput = u"传入参数不正确。"_s;
const QString& kPicturesRefused = domain::refusals::noRight;
const QString kPicturesBusiness = u"GetImageList"_s;

QString picturesBound(const QString& text)
{
    return text.isNull() ? u""_s : text;
}

// The (document, group) pairs named by "DocID", "DocID2", "DocID3" and their "FilGrpID…"; empty pairs are left out.
QList<std::pair<QString, QString>> namedDocuments(const CallContext& c)
{
    QList<std::pair<QString, QString>> out;
    for (const QString& suffix : {u""_s, u"2"_s, u"3"_s}) {
        const QString doc = c.params.value(QString(u"DocID"_s + suffix)).trimmed();
        const QString group = c.params.value(QString(u"FilGrpID"_s + suffix)).trimmed();
        if (!doc.isEmpty() && !group.isEmpty())
            out.append({doc, group});
    }
    return out;
}

// The caller sees a pair of its own company, or of a document its company shares.
bool visible(CallContext& c, const QString& owner, const QString& docId, const QString& group)
{
    if (owner == c.session.corpGuid)
        return true;
    const FileShareCheck* shares = c.registry.fileLinkKind(group);
    return shares && (*shares)(c.db, docId, c.session.corpGuid);
}

// The link numbers of a document that the caller may see, in registration order.
QStringList visibleLinks(CallContext& c, const QString& docId, const QString& group)
{
    QStringList out;
    QSqlQuery q = exec(c.db,
                       u"SELECT LinkNum, CorpGUID FROM ImagePairs WHERE DocID = ? AND FilGrpID = ? "
                       u"ORDER BY Credate, LinkNum"_s,
                       {picturesBound(docId), picturesBound(group)});
    while (q.next())
        if (visible(c, q.value(1).toString(), docId, group))
            out << q.value(0).toString();
    return out;
}

rpc::Table linkTable(const QStringList& links)
{
    rpc::Table t;
    t.fields = {{u"FileID"_s, G, 36}};
    for (const QString& l : links)
        t.rows.append({rpc::Value(l)});
    return t;
}

// DataAction 1: the links of the named documents; for a purchase line also those of the vehicle pictures of
// the enquiry it was quoted from.
rpc::Record listLinks(CallContext& c)
{
    QStringList links;
    for (const auto& [doc, group] : namedDocuments(c))
        for (const QString& l : visibleLinks(c, doc, group))
            if (!links.contains(l))
                links << l;
    QStringList vehicleLinks;
    const QString line = c.params.value(u"DocID2").trimmed();
    if (c.params.value(u"FilGrpID").trimmed() == filegroups::fgPurchasePart && !line.isEmpty()) {
        const pictures::EnquiryOfLine lookup = pictures::enquiryLookup();
        const QString enquiry = lookup ? lookup(c.db, line) : QString();
        if (!enquiry.isEmpty())
            vehicleLinks = visibleLinks(c, enquiry, filegroups::fgCarModel);
    }
    return okReply({linkTable(links), linkTable(vehicleLinks)});
}

// DataAction 2 and 7: the small and the large pictures of the links "DocEntry1…n" that the caller may see; for 2
// only those of the named groups.
rpc::Record listPairs(CallContext& c, bool byGroup)
{
    const std::optional<qint64> count = c.params.integer(u"DocEntryCount");
    if (!count || *count < 0 || *count > 10000)
        return failReply(kPicturesBadInput);
    QStringList groups;
    if (byGroup)
        for (const QString& key : {u"FilGrpID"_s, u"FilGrpID2"_s, u"FilGrpID3"_s})
            if (const QString g = c.params.value(key).trimmed(); !g.isEmpty())
                groups << g;

    rpc::Table small;
    small.fields = {{u"DocEntry"_s, G, 36}, {u"FilGrpID"_s, G, 36}, {u"CorpKind"_s, FieldType::Integer, 0},
                    {u"Name"_s, S, 200},    {u"LinkNum"_s, G, 36}};
    rpc::Table large;
    large.fields = {{u"LinkNum"_s, G, 36},  {u"DocEntry"_s, G, 36},  {u"Remark"_s, FieldType::Memo, 0},
                    {u"Credate"_s, FieldType::DateTime, 0}, {u"Name"_s, S, 200}, {u"CreManName"_s, S, 50},
                    {u"FileSize"_s, FieldType::Integer, 0}, {u"CorpID"_s, G, 36}};
    QStringList seen;
    for (qint64 i = 1; i <= *count; ++i) {
        const QString link = c.params.value(QString(u"DocEntry"_s + QString::number(i))).trimmed();
        if (!guid::isGuidText(link) || seen.contains(link))
            continue;
        seen << link;
        QSqlQuery q = exec(c.db,
                           u"SELECT p.LinkNum, p.CorpGUID, p.DocID, p.FilGrpID, p.SmallID, p.LargeID, p.Name, "
                           u"p.Remark, p.Credate, COALESCE(u.UserShowName, u.UserName, ''), f.FileSize "
                           u"FROM ImagePairs p JOIN Files f ON f.FileID = p.LargeID "
                           u"LEFT JOIN Users u ON u.UserGUID = p.UserGUID WHERE p.LinkNum = ?"_s,
                           {link});
        if (!q.next())
            continue;
        const QString owner = q.value(1).toString();
        const QString doc = q.value(2).toString();
        const QString group = q.value(3).toString();
        if ((byGroup && !groups.contains(group)) || !visible(c, owner, doc, group))
            continue;
        // The owner's part in the document decides the list the picture is shown in.
        const Party ownerParty = pictures::partyOf(c.db, owner, doc, group);
        small.rows.append({rpc::Value(q.value(4).toString()), rpc::Value(group), rpc::Value(qint64(int(ownerParty))),
                           rpc::Value(q.value(6).toString()), rpc::Value(link)});
        large.rows.append({rpc::Value(link), rpc::Value(q.value(5).toString()), rpc::Value(q.value(7).toString()),
                           fromSqlValue(q.value(8), FieldType::DateTime), rpc::Value(q.value(6).toString()),
                           rpc::Value(q.value(9).toString()), rpc::Value(q.value(10).toLongLong()),
                           rpc::Value(owner)});
    }
    return okReply({small, large});
}

// A file the caller's company uploaded and that no pair uses yet. The file's row is locked until the pair is
// stored, so a second registration of the file waits and then finds it used.
bool freeOwnFile(CallContext& c, const QString& fileId)
{
    if (!guid::isGuidText(fileId))
        return false;
    QSqlQuery own = exec(c.db, u"SELECT 1 FROM Files WHERE FileID = ? AND CorpGUID = ?"_s + forUpdate(c.db),
                         {fileId, c.session.corpGuid});
    if (!own.next())
        return false;
    QSqlQuery used = exec(c.db, u"SELECT 1 FROM ImagePairs WHERE LargeID = ? OR SmallID = ?"_s, {fileId, fileId});
    return !used.next();
}

// Whether a file the caller's company uploaded is, byte for byte, a picture of a document as the client makes it,
// whatever kind it was uploaded under: one JPEG picture within the sides of the large picture, with nothing after
// its end. Empty when it is, else the refusal. A stored file never changes, so it is checked before the pair's
// transaction begins, and holds none.
QString documentPictureRefusal(CallContext& c, const QString& fileId)
{
    if (!guid::isGuidText(fileId))
        return kPicturesBadInput;
    QSqlQuery own = exec(c.db, u"SELECT 1 FROM Files WHERE FileID = ? AND CorpGUID = ?"_s, {fileId, c.session.corpGuid});
    const bool isOwn = own.next();
    own.finish();
    if (!isOwn)
        return kPicturesBadInput;
    QFile f(uploadedFilePath(c.options.filesDir, fileId));
    if (!f.open(QIODevice::ReadOnly) || f.size() > c.options.maxUploadBytes)
        return kPicturesBadInput;
    const QByteArray bytes = f.readAll();
    holdNothing(c.db);
    const JpegCheck check = checkJpeg(bytes, kDocumentPictureBounds);
    if (check.verdict != JpegCheck::Verdict::Picture)
        return jpegRefusal(check.verdict);
    if (check.length != bytes.size())
        return notJpegRefusal();
    return {};
}

// DataAction 4: registers an uploaded pair under a document. Name and remark are the large upload's title and
// content.
rpc::Record registerPair(CallContext& c)
{
    const QString large = c.params.value(u"LargeID").trimmed();
    const QString smallId = c.params.value(u"SmallID").trimmed();
    const QString link = c.params.value(u"LinkNum").trimmed();
    const QString doc = c.params.value(u"DocID").trimmed();
    const QString group = c.params.value(u"FilGrpID").trimmed();
    if (large == smallId || !guid::isGuidText(link) || !guid::isGuidText(doc) || !filegroups::isFileGroup(group))
        return failReply(kPicturesBadInput);
    for (const QString& file : {large, smallId})
        if (const QString why = documentPictureRefusal(c, file); !why.isEmpty())
            return failReply(why);
    WriteTransaction t(c.db);
    // The files in one order whichever is the large one, so two registrations of one pair cannot wait on each other.
    for (const QString& file : large < smallId ? QStringList{large, smallId} : QStringList{smallId, large})
        if (!freeOwnFile(c, file))
            return failReply(kPicturesBadInput);
    lockName(c.db, u"ImagePairs/"_s + link);
    QSqlQuery taken = exec(c.db, u"SELECT 1 FROM ImagePairs WHERE LinkNum = ?"_s, {link});
    if (taken.next())
        return failReply(kPicturesBadInput);
    taken.finish();
    // Where the document's kind is known, the caller must share the document, and both files are served to the
    // companies that share it; otherwise the pictures stay the caller's own.
    if (c.registry.fileLinkKind(group)) {
        for (const QString& file : {large, smallId})
            if (const QString why = linkFile(c.db, c.registry, c.session, file, group, doc); !why.isEmpty())
                return failReply(why);
    }
    QSqlQuery f = exec(c.db, u"SELECT Title, PostContent FROM Files WHERE FileID = ?"_s, {large});
    f.next();
    exec(c.db,
         u"INSERT INTO ImagePairs (LinkNum, CorpGUID, UserGUID, DocID, FilGrpID, LargeID, SmallID, Name, Remark, "
         u"Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {link, c.session.corpGuid, c.session.userGuid, doc, group, large, smallId, picturesBound(f.value(0).toString()),
          picturesBound(::ParamText::restoreLineBreaks(f.value(1).toString())), nowText()});
    t.commit();
    return okReply();
}

// DataAction 3: the remark of a pair, named by its large file; only the owning company may change it.
rpc::Record changeRemark(CallContext& c)
{
    const QString large = c.params.value(u"DocEntry").trimmed();
    if (!guid::isGuidText(large))
        return failReply(kPicturesBadInput);
    WriteTransaction t(c.db);
    QSqlQuery q = exec(c.db, u"SELECT CorpGUID FROM ImagePairs WHERE LargeID = ?"_s, {large});
    if (!q.next())
        return failReply(kPicturesBadInput);
    if (q.value(0).toString() != c.session.corpGuid)
        return failReply(kPicturesRefused);
    q.finish();
    exec(c.db, u"UPDATE ImagePairs SET Remark = ? WHERE LargeID = ? AND CorpGUID = ?"_s,
         {picturesBound(::ParamText::restoreLineBreaks(c.params.value(u"Remark").trimmed())), large, c.session.corpGuid});
    t.commit();
    return okReply();
}

}  // namespace

void registerPicturesArea(Registry& r)
{
    pictures::installDocumentRules();
    r.addTable({u"ImagePairs"_s,
                {{u"LinkNum"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"DocID"_s, G, 36},
                 {u"FilGrpID"_s, G, 36},
                 {u"LargeID"_s, G, 36},
                 {u"SmallID"_s, G, 36},
                 {u"Name"_s, S, 200},
                 {u"Remark"_s, FieldType::Memo, 0},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"LinkNum"_s,
                u"CorpGUID"_s,
                // A document's pictures, counted from the index alone (the links in order, so their distinct
                // count needs no table of its own).
                {u"DROP INDEX IF EXISTS IX_ImagePairs_Doc"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_ImagePairs_DocLink ON ImagePairs (DocID, FilGrpID, LinkNum)"_s,
                 u"CREATE UNIQUE INDEX IF NOT EXISTS UX_ImagePairs_Large ON ImagePairs (LargeID)"_s,
                 u"CREATE UNIQUE INDEX IF NOT EXISTS UX_ImagePairs_Small ON ImagePairs (SmallID)"_s}});
    r.addBusiness(kPicturesBusiness, 1, &listLinks);
    r.addBusiness(kPicturesBusiness, 2, [](CallContext& c) { return listPairs(c, true); });
    r.addBusiness(kPicturesBusiness, 3, &changeRemark);
    r.addBusiness(kPicturesBusiness, 4, &registerPair);
    r.addBusiness(kPicturesBusiness, 7, [](CallContext& c) { return listPairs(c, false); });
}

}  // namespace server
